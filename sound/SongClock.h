#pragma once

// The clock of a song that sounds: the player's position, smoothed. Players
// report their position coarsely (every few tens of ms); between reports the
// clock runs on a steady clock, and each report pulls it gently back in step,
// so frames chosen by it neither stutter nor drift.

#include "model/BeatTiming.h"
#include "sound/SoundModule.h"

#include <cstdint>
#include <functional>

namespace dover {

class SongClock : public PlaybackClock {
public:
    // Beyond this the clock jumps to a report instead of easing towards it
    // (a seek, a stall of the player).
    static constexpr std::int64_t JumpMicros = 80'000;
    // A song that has not sounded this long after Start runs on the steady
    // clock (a player that stalls or fails quietly does not stop the frames).
    static constexpr std::int64_t WaitMicros = 300'000;

    // `output` sounds the song; `steady` is SilentClock's kind of source.
    SongClock(SongOutput& output, SilentClock::Source steady = &SilentClock::SteadyMicroseconds);

    SongTime Now() const override;
    std::int64_t NowMicros() const override;
    void Start() override;
    void Pause() override;
    void Seek(SongTime time) override;
    bool Running() const override { return IsRunning; }

private:
    // Takes in a report newer than the last one taken.
    void Follow(std::int64_t now) const;

    SongOutput& Output;
    SilentClock::Source Micros;
    bool IsRunning = false;
    // The song time, in µs, at steady time Base; while paused, where it stands.
    mutable std::int64_t AtMicros = 0;
    mutable std::int64_t Base = 0;
    // Since when the song is asked to sound; reports older than it are stale.
    std::int64_t Since = 0;
    mutable bool Waiting = false; // started, no report since
    mutable PositionReport Taken;
    mutable std::int64_t Last = 0; // the time told last: the clock never goes back
};

} // namespace dover
