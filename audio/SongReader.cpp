// Songs decoded with libsndfile and their beats found with aubio. Built as a
// module of its own (dover_song_reader), which the program loads the first
// time a song is read or probed, so that libsndfile, aubio and the codec
// libraries they pull in are not loaded at start-up.
#include "audio/SongReader.h"

#include "audio/BeatTracker.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <memory>
#include <sndfile.h>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::AudioAnalysis)
};

// Frames decoded at a time.
constexpr sf_count_t BlockFrames = 8192;

struct SoundFile {
    SNDFILE* file = nullptr;
    ~SoundFile() {
        if (file != nullptr) {
            sf_close(file);
        }
    }
};

QString NotSound() {
    return Texts::tr("это не звук, который программа читает (WAV, FLAC, OGG, MP3), или файл "
                     "повреждён: %1")
        .arg(QString::fromUtf8(sf_strerror(nullptr)));
}

} // namespace

AudioProbe ProbeSong(const QString& path) {
    AudioProbe probe;
    SF_INFO info{};
    SoundFile sound;
    sound.file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound.file == nullptr) {
        probe.problem = NotSound();
    } else if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) {
        probe.problem = Texts::tr("в файле нет звука (0 с)");
    } else {
        probe.sampleRate = info.samplerate;
        probe.channels = info.channels;
        probe.length = info.frames * 1000 / info.samplerate;
    }
    return probe;
}

AudioAnalysis ReadSong(const QString& path, const AnalysisOptions& options,
                       const AnalysisProgress& progress, const std::atomic<bool>* cancel) {
    AudioAnalysis result;
    SF_INFO info{};
    SoundFile sound;
    sound.file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound.file == nullptr) {
        result.problem = NotSound();
        return result;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        result.problem = Texts::tr("в файле нет звука");
        return result;
    }
    result.sampleRate = info.samplerate;
    result.channels = info.channels;
    std::unique_ptr<BeatTracker> tracker;
    if (options.beats || options.onsets) {
        tracker = std::make_unique<BeatTracker>(info.samplerate, options.beats, options.onsets);
        if (!tracker->Valid()) {
            result.problem = Texts::tr("не хватает памяти, чтобы искать доли");
            return result;
        }
    }
    // A declared length (it may be wrong, or unknown for some formats) only
    // guides the progress.
    const std::int64_t declared = info.frames > 0 ? info.frames : 0;
    if (options.waveform) {
        result.waveform.Reserve(declared);
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * channels);
    std::vector<float> mono(static_cast<std::size_t>(BlockFrames));
    int reported = -1;
    // The samples after which the first part is handed over; 0: never (a
    // song no longer than that part is soon read whole).
    const std::int64_t firstPartSamples =
        options.firstPart && options.waveform ? options.firstPartMs * info.samplerate / 1000 : 0;
    const bool handsFirstPart = firstPartSamples > 0 && declared > firstPartSamples;
    bool firstPartHanded = false;
    // Until the first part is handed over, its samples wait here for the
    // beat tracker (aubio costs ten times the decode): the first screen then
    // costs only its decode and summary.
    std::vector<float> held;
    const bool holds = handsFirstPart && tracker != nullptr;
    if (holds) {
        held.reserve(static_cast<std::size_t>(firstPartSamples) + mono.size());
    }
    const auto feedHeld = [&held, &tracker] {
        if (tracker && !held.empty()) {
            tracker->Feed(held.data(), held.size());
        }
        held = {};
    };
    for (;;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return result;
        }
        const sf_count_t got = sf_readf_float(sound.file, block.data(), BlockFrames);
        if (got <= 0) {
            break;
        }
        const auto frames = static_cast<std::size_t>(got);
        if (channels == 1) {
            std::copy_n(block.data(), frames, mono.data());
        } else {
            const float scale = 1.0f / static_cast<float>(channels);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (std::size_t c = 0; c < channels; ++c) {
                    sum += block[f * channels + c];
                }
                mono[f] = sum * scale;
            }
        }
        if (options.waveform) {
            result.waveform.Append(mono.data(), frames);
        }
        if (holds && !firstPartHanded) {
            held.insert(held.end(), mono.data(), mono.data() + frames);
        } else if (tracker) {
            tracker->Feed(mono.data(), frames);
        }
        result.samples += got;
        if (handsFirstPart && !firstPartHanded && result.samples >= firstPartSamples) {
            firstPartHanded = true;
            AudioAnalysis first;
            first.partial = true;
            first.sampleRate = result.sampleRate;
            first.channels = result.channels;
            first.samples = result.samples;
            first.waveform = result.waveform;
            first.waveform.Finish();
            options.firstPart(first);
            feedHeld();
        }
        if (progress && declared > 0) {
            const int permille =
                static_cast<int>(std::min<std::int64_t>(1000, result.samples * 1000 / declared));
            if (permille != reported) {
                reported = permille;
                progress(permille);
            }
        }
    }
    if (sf_error(sound.file) != SF_ERR_NO_ERROR) {
        result.problem =
            Texts::tr("файл повреждён после %1: %2")
                .arg(SongTimeText(result.Length()), QString::fromUtf8(sf_strerror(sound.file)));
    } else if (result.samples == 0) {
        result.problem = Texts::tr("в файле нет звука (0 с)");
    }
    result.waveform.Finish();
    if (tracker) {
        feedHeld(); // a song shorter than its header said
        tracker->Finish();
        result.tempo = tracker->Tempo();
        result.beats = std::move(tracker->Beats);
        result.onsets = std::move(tracker->Onsets);
    }
    if (progress) {
        progress(1000);
    }
    return result;
}

} // namespace dover

// The entries the program looks up when it loads this module.
extern "C" DOVER_SONG_READER_EXPORT void DoverProbeSong(const QString& path,
                                                        dover::AudioProbe& probe) {
    probe = dover::ProbeSong(path);
}

extern "C" DOVER_SONG_READER_EXPORT void DoverReadSong(const QString& path,
                                                       const dover::AnalysisOptions& options,
                                                       const dover::AnalysisProgress& progress,
                                                       const std::atomic<bool>* cancel,
                                                       dover::AudioAnalysis& analysis) {
    analysis = dover::ReadSong(path, options, progress, cancel);
}
