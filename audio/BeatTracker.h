#pragma once

// Part of the song reader's module (dover_song_reader): only the module, and
// tests that link its sources, use it; the program reaches it through
// AnalyseAudio.

#include "model/BeatTiming.h"

#include <cstddef>
#include <vector>

namespace dover {

// Beat and onset detection fed a block at a time: aubio's tempo and onset
// objects with their default methods and the sizes of aubio's own tools. At
// the end the beats are mended: none before the first onset, a beat the
// tracker skipped put back, each moved onto the onset within 40 ms of it.
class BeatTracker {
public:
    BeatTracker(int sampleRate, bool beats, bool onsets);
    ~BeatTracker();
    BeatTracker(const BeatTracker&) = delete;
    BeatTracker& operator=(const BeatTracker&) = delete;

    void Feed(const float* samples, std::size_t count);
    // Pads the last part-filled hop with silence.
    void Finish();
    bool Valid() const;

    std::vector<SongTime> Beats;
    std::vector<SongTime> Onsets;
    // Beats a minute, from the median gap of the beats; 0: too few beats.
    double Tempo() const;
    double Period() const;

private:
    void Hop();
    void SnapBeats();

    struct Aubio;
    Aubio* State;
    std::size_t HopSize;  // the tempo tracker's
    std::size_t OnsetHop; // the onsets', half of it
    std::size_t Filled = 0;
    bool KeepOnsets = true;
};

} // namespace dover
