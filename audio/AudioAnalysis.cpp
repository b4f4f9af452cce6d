#include "audio/AudioAnalysis.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <memory>
#include <sndfile.h>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::AudioAnalysis)
};

// The sizes of aubio's own tools at 44.1 kHz, kept in time at other rates (a
// power of two near): the tempo tracker on windows of 1024 samples every 512,
// the onsets on windows of 512 every 256.
constexpr double ToolRate = 44100;
constexpr double ToolHop = 512;

std::size_t TempoHopAt(int sampleRate) {
    const double wanted = ToolHop * sampleRate / ToolRate;
    std::size_t hop = 64;
    while (hop < 2048 && static_cast<double>(hop) * 1.5 < wanted) {
        hop *= 2;
    }
    return hop;
}
// Where a beat the tracker places is moved to an onset: the tracker's beats
// fall on its own grid of hops, the onsets on the sound itself.
constexpr SongTime SnapToOnset = 40;
// A faint noise (about -45 dB) added for the tracker alone: digital silence
// between sparse clicks otherwise throws its tempo estimate off.
constexpr float Dither = 1e-2f;
// How far from a whole number of beats a gap may be to be filled with them.
constexpr double GapTolerance = 0.08;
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

SongTime Milliseconds(double seconds) {
    return static_cast<SongTime>(std::llround(seconds * 1000.0));
}

// Why the file cannot be read before libsndfile is asked, or an empty text.
QString FileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return Texts::tr("файла нет");
    }
    if (!info.isFile()) {
        return Texts::tr("это не файл");
    }
    if (info.size() == 0) {
        return Texts::tr("файл пуст (0 байт)");
    }
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        return Texts::tr("файл не читается: %1").arg(file.errorString());
    }
    return {};
}

QString NotSound() {
    return Texts::tr("это не звук, который программа читает (WAV, FLAC, OGG, MP3), или файл "
                     "повреждён: %1")
        .arg(QString::fromUtf8(sf_strerror(nullptr)));
}

} // namespace

struct BeatTracker::Aubio {
    aubio_tempo_t* tempo = nullptr;
    aubio_onset_t* onset = nullptr;
    fvec_t* input = nullptr;
    fvec_t* onsetInput = nullptr;
    fvec_t* output = nullptr;
    fvec_t* onsetOutput = nullptr;
    std::uint32_t noise = 1;
};

BeatTracker::BeatTracker(int sampleRate, bool beats, bool onsets)
    : State(new Aubio), HopSize(TempoHopAt(sampleRate)), OnsetHop(HopSize / 2) {
    const auto rate = static_cast<uint_t>(sampleRate);
    const auto hop = static_cast<uint_t>(HopSize);
    const auto onsetHop = static_cast<uint_t>(OnsetHop);
    if (beats) {
        State->tempo = new_aubio_tempo("default", 2 * hop, hop, rate);
    }
    // The beats are moved onto onsets, so the onsets are found for them too.
    State->onset = new_aubio_onset("default", 2 * onsetHop, onsetHop, rate);
    KeepOnsets = onsets;
    State->input = new_fvec(hop);
    State->onsetInput = new_fvec(onsetHop);
    State->output = new_fvec(1);
    State->onsetOutput = new_fvec(1);
}

BeatTracker::~BeatTracker() {
    if (State->tempo != nullptr) {
        del_aubio_tempo(State->tempo);
    }
    if (State->onset != nullptr) {
        del_aubio_onset(State->onset);
    }
    for (fvec_t* vector : {State->input, State->onsetInput, State->output, State->onsetOutput}) {
        if (vector != nullptr) {
            del_fvec(vector);
        }
    }
    delete State;
}

bool BeatTracker::Valid() const {
    return State->onset != nullptr && State->input != nullptr && State->onsetInput != nullptr &&
           State->output != nullptr && State->onsetOutput != nullptr;
}

void BeatTracker::Feed(const float* samples, std::size_t count) {
    while (count > 0) {
        const std::size_t take = std::min<std::size_t>(count, OnsetHop - Filled % OnsetHop);
        std::copy_n(samples, take, State->input->data + Filled);
        Filled += take;
        samples += take;
        count -= take;
        if (Filled % OnsetHop == 0) {
            Hop();
            Filled %= HopSize;
        }
    }
}

void BeatTracker::Finish() {
    if (Filled % OnsetHop != 0) {
        const std::size_t end = (Filled / OnsetHop + 1) * OnsetHop;
        std::fill(State->input->data + Filled, State->input->data + end, 0.0f);
        Filled = end;
        Hop();
    }
    if (Filled % HopSize != 0) {
        std::fill(State->input->data + Filled, State->input->data + HopSize, 0.0f);
        Filled = HopSize;
        Hop();
    }
    Filled = 0;
    SnapBeats();
    if (!KeepOnsets) {
        Onsets.clear();
    }
}

void BeatTracker::SnapBeats() {
    // No beat before the first sound: the tracker counts on through a lead-in.
    const SongTime firstSound = Onsets.empty() ? 0 : Onsets.front() - SnapToOnset;
    if (Onsets.empty()) {
        Beats.clear();
    }
    Beats.erase(Beats.begin(), std::lower_bound(Beats.begin(), Beats.end(), firstSound));
    // A beat the tracker skipped: a gap of a whole number of the usual gaps
    // gets the beats it lacks.
    if (const double period = Period(); period > 0) {
        std::vector<SongTime> filled;
        for (std::size_t i = 0; i < Beats.size(); ++i) {
            if (i > 0) {
                const double gap = static_cast<double>(Beats[i] - Beats[i - 1]);
                const double beats = std::round(gap / period);
                if (beats >= 2 && beats <= 8 &&
                    std::abs(gap / beats - period) <= period * GapTolerance) {
                    for (int k = 1; k < static_cast<int>(beats); ++k) {
                        filled.push_back(Beats[i - 1] + std::llround(gap * k / beats));
                    }
                }
            }
            filled.push_back(Beats[i]);
        }
        Beats = std::move(filled);
    }
    for (SongTime& beat : Beats) {
        const auto next = std::lower_bound(Onsets.begin(), Onsets.end(), beat);
        SongTime best = SnapToOnset + 1;
        SongTime nearest = beat;
        for (auto at = next == Onsets.begin() ? next : next - 1; at != Onsets.end() && at <= next;
             ++at) {
            if (std::abs(*at - beat) < best) {
                best = std::abs(*at - beat);
                nearest = *at;
            }
        }
        beat = nearest;
    }
    Beats.erase(std::unique(Beats.begin(), Beats.end()), Beats.end());
}

void BeatTracker::Hop() {
    // The quarter of the window just filled goes to the onsets.
    std::copy_n(State->input->data + (Filled - OnsetHop), OnsetHop, State->onsetInput->data);
    aubio_onset_do(State->onset, State->onsetInput, State->onsetOutput);
    if (State->onsetOutput->data[0] != 0) {
        Onsets.push_back(Milliseconds(aubio_onset_get_last_s(State->onset)));
    }
    if (State->tempo != nullptr && Filled == HopSize) {
        for (std::size_t i = 0; i < HopSize; ++i) {
            State->noise = State->noise * 1664525u + 1013904223u;
            State->input->data[i] +=
                Dither * (static_cast<float>(State->noise >> 8) / 8388608.0f - 1.0f);
        }
        aubio_tempo_do(State->tempo, State->input, State->output);
        if (State->output->data[0] != 0) {
            Beats.push_back(Milliseconds(aubio_tempo_get_last_s(State->tempo)));
        }
    }
}

double BeatTracker::Tempo() const {
    const double period = Period();
    return period > 0 ? 60000.0 / period : 0;
}

double BeatTracker::Period() const {
    // The gap the marks keep: the median, steadier than the tracker's last
    // estimate.
    if (Beats.size() < 3) {
        return 0;
    }
    std::vector<SongTime> gaps;
    for (std::size_t i = 1; i < Beats.size(); ++i) {
        gaps.push_back(Beats[i] - Beats[i - 1]);
    }
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2),
                     gaps.end());
    return static_cast<double>(gaps[gaps.size() / 2]);
}

AudioProbe ProbeAudio(const QString& path) {
    AudioProbe probe;
    probe.problem = FileProblem(path);
    if (!probe.problem.isEmpty()) {
        return probe;
    }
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

AudioAnalysis AnalyseAudio(const QString& path, const AnalysisOptions& options,
                           const AnalysisProgress& progress, const std::atomic<bool>* cancel) {
    AudioAnalysis result;
    result.problem = FileProblem(path);
    if (!result.problem.isEmpty()) {
        return result;
    }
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
        if (tracker) {
            tracker->Feed(mono.data(), frames);
        }
        result.samples += got;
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

QString SongTimeText(SongTime time) {
    const SongTime minutes = time / 60000;
    const SongTime seconds = time / 1000 % 60;
    const SongTime millis = time % 1000;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes)
        .arg(seconds, 2, 10, QChar(u'0'))
        .arg(millis, 3, 10, QChar(u'0'));
}

} // namespace dover
