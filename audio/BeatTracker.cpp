// Beats and onsets with aubio, for the song reader's module.
#include "audio/BeatTracker.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <cstdint>

namespace dover {

namespace {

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
SongTime Milliseconds(double seconds) {
    return static_cast<SongTime>(std::llround(seconds * 1000.0));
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

} // namespace dover
