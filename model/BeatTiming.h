#pragma once

// Frames timed to music: the rules that turn a song's beat marks into frame
// durations, and the schedule that says which frame is shown at a moment of
// the song's clock. Times are whole milliseconds from the start of the song.

#include "model/FrameTiming.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace dover {

// A moment of the song, in milliseconds from its start.
using SongTime = std::int64_t;

// Which of the marks the frames' boundaries follow: every beat, every 2nd or
// 4th, or the onsets (taken one by one, as every beat).
enum class BeatStep : int { Every = 1, Second = 2, Fourth = 4 };

// Every `step`-th of `marks` (sorted ascending), starting with the first.
std::vector<SongTime> EveryNthMark(std::span<const SongTime> marks, BeatStep step);

// The durations that put the boundaries of `count` frames, the first of which
// starts at `start`, on consecutive marks of `marks` (sorted ascending) after
// `start`, every `step`-th of them: the first frame ends on the first mark
// later than `start`, each next one on the `step`-th mark after. Durations are
// held in 1..65535 ms, and every later boundary is counted from where the one
// before really fell, so a clamped frame puts no error into the rest. When the
// marks run out, the frames left get no duration: the result is shorter than
// `count`.
std::vector<FrameDuration> FitDurationsToBeats(std::span<const SongTime> marks, SongTime start,
                                               std::size_t count, BeatStep step = BeatStep::Every);

// One frame a mark for every `step`-th of the marks in [from, to), counted
// from the first in the range: each frame lasts until the next such mark, the
// last one until `to`. Durations are held in 1..65535 ms, each boundary counted
// from where the one before fell. Empty when no mark lies in the range.
std::vector<FrameDuration> DurationsOnBeats(std::span<const SongTime> marks, SongTime from,
                                            SongTime to, BeatStep step = BeatStep::Every);

// Whether a mark of `marks` (sorted ascending) lies after `heard` and no later
// than `now`: the metronome clicks once when playback has passed one or more
// marks since it last looked at `heard`.
bool MarkPassed(std::span<const SongTime> marks, SongTime heard, SongTime now);

// The first mark of `marks` (sorted ascending) after `time`, else `none`.
SongTime NextMarkAfter(std::span<const SongTime> marks, SongTime time, SongTime none);

// What a player of the song does at its beat marks besides showing frames:
// the metronome and B. The editor fills them; the full-window preview uses them.
struct BeatHooks {
    // The marks, sorted ascending, on the song's clock; valid until `tap` is
    // called.
    std::span<const SongTime> marks;
    // The metronome's click, set only when it is on: called once for one or
    // more marks passed; the wait for the next frame then ends at the next
    // mark too.
    std::function<void()> click;
    // B hit while the song plays: a mark at this time of the clock, one undo
    // step. Returns the marks as they are then, valid until the next call or
    // the end of the playing. The tapped mark does not click as it is tapped,
    // only when the song comes round to it again.
    std::function<std::span<const SongTime>(SongTime time)> tap;
};

// Where each frame starts on the song's clock: frames shown one after the
// other from time 0, each for its effective duration, again from the first
// after the last when looping.
class FrameSchedule {
public:
    FrameSchedule() = default;
    explicit FrameSchedule(std::span<const FrameDuration> durations);

    std::size_t FrameCount() const { return Starts.empty() ? 0 : Starts.size() - 1; }
    // How long the frames last together.
    SongTime Length() const { return Starts.empty() ? 0 : Starts.back(); }
    // When frame `index` (less than FrameCount) starts in the first round.
    SongTime StartOf(std::size_t index) const { return Starts[index]; }

    struct Shown {
        std::size_t frame = 0;
        // When the next frame starts, on the same clock as the time asked.
        SongTime nextBoundary = 0;
        // false: the time lies past the end and the schedule does not loop
        // (the last frame stays).
        bool playing = true;
    };
    // The frame shown at `clock` when the pictures run `offset` ms behind the
    // sound (a negative offset: ahead of it). Before the start the first frame
    // is shown.
    Shown At(SongTime clock, SongTime offset = 0, bool loop = true) const;
    // The clock time at which frame `index` begins (in the first round), with
    // the offset: where a seek to that frame puts the song.
    SongTime ClockOf(std::size_t index, SongTime offset = 0) const {
        return StartOf(index) + offset;
    }

private:
    std::vector<SongTime> Starts; // one a frame, then the end
};

// A clock that playback reads: the song's position when a sound device plays
// it, or a silent one that counts time itself when there is none.
class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    // The clock's time, in milliseconds of the song.
    virtual SongTime Now() const = 0;
    // The same time in microseconds, for clocks that count finer: a wake-up
    // set from whole milliseconds lands up to 1 ms off a frame's start.
    virtual std::int64_t NowMicros() const { return Now() * 1000; }
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Seek(SongTime time) = 0;
    virtual bool Running() const = 0;
};

// The clock with no sound: the time of a steady time source (microseconds,
// any origin) since it was started, plus where it was sought to; paused, it
// stands still.
class SilentClock : public PlaybackClock {
public:
    using Source = std::int64_t (*)(); // microseconds of a steady clock
    explicit SilentClock(Source source = &SteadyMicroseconds);

    SongTime Now() const override;
    std::int64_t NowMicros() const override;
    void Start() override;
    void Pause() override;
    void Seek(SongTime time) override;
    bool Running() const override { return IsRunning; }

    static std::int64_t SteadyMicroseconds();

private:
    Source Micros;
    std::int64_t Base = 0;     // the source's time that is song time `At`
    std::int64_t AtMicros = 0; // song time, in µs, at Base (or while paused)
    bool IsRunning = false;
};

} // namespace dover
