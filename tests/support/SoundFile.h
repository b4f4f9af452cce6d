#pragma once

// Songs the tests and benchmarks write for themselves, with libsndfile (the
// target that includes this links PkgConfig::SNDFILE).
#include <QFile>
#include <QString>

#include <cstddef>
#include <sndfile.h>
#include <vector>

namespace dover::test {

// `signal` (mono samples, -1 to 1) written to `path` at `rate` samples a
// second in libsndfile's `format`, the same in each of `channels`; false when
// the file cannot be made or written whole.
inline bool WriteSoundFile(const QString& path, const std::vector<float>& signal, int rate,
                           int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int channels = 1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<float> frames;
    frames.reserve(signal.size() * static_cast<std::size_t>(channels));
    for (float sample : signal) {
        for (int c = 0; c < channels; ++c) {
            frames.push_back(sample);
        }
    }
    const auto count = static_cast<sf_count_t>(signal.size());
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    sf_close(file);
    return written;
}

} // namespace dover::test
