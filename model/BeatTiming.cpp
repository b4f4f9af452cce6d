/*
 * Turns sorted beat marks into frame durations and answers which frame a clock time shows. The
 * beat functions pick marks with EveryNthMark and pass them to DurationsThrough as boundaries.
 * FrameSchedule turns durations into start times and looks a time up among them. SilentClock keeps
 * a paused song time in AtMicros and, while running, adds what its source has counted since Base.
 */
#include "model/BeatTiming.h"

#include <algorithm>
#include <chrono>

namespace dover {

namespace {

// Durations from `start` through the boundaries `ends`, each counted from
// where the one before really fell.
std::vector<FrameDuration> DurationsThrough(SongTime start, std::span<const SongTime> ends) {
    std::vector<FrameDuration> durations;
    durations.reserve(ends.size());
    SongTime at = start;
    for (SongTime end : ends) {
        // Measuring from `at`, not from the previous mark, means a clamped duration moves only its
        // own boundary, and the next frame makes up the difference.
        const FrameDuration duration = ClampedDuration(end - at);
        durations.push_back(duration);
        at += duration;
    }
    return durations;
}

} // namespace

std::vector<SongTime> EveryNthMark(std::span<const SongTime> marks, BeatStep step) {
    const auto n = static_cast<std::size_t>(step);
    std::vector<SongTime> chosen;
    // Picks indices 0, n, 2n and so on: five marks with step 2 give indices 0, 2 and 4, which is
    // size / n + 1 at most.
    chosen.reserve(marks.size() / n + 1);
    for (std::size_t i = 0; i < marks.size(); i += n) {
        chosen.push_back(marks[i]);
    }
    return chosen;
}

std::vector<FrameDuration> FitDurationsToBeats(std::span<const SongTime> marks, SongTime start,
                                               std::size_t count, BeatStep step) {
    // upper_bound skips a mark equal to `start`, so the first frame never ends where it begins.
    const auto after = std::upper_bound(marks.begin(), marks.end(), start);
    const std::vector<SongTime> chosen =
        EveryNthMark(marks.subspan(static_cast<std::size_t>(after - marks.begin())), step);
    const std::size_t fitted = std::min(count, chosen.size());
    return DurationsThrough(start, std::span(chosen).first(fitted));
}

bool MarkPassed(std::span<const SongTime> marks, SongTime heard, SongTime now) {
    // now + 1 is the fallback because it is later than `now`, so with no mark after `heard` the
    // result is false.
    return NextMarkAfter(marks, heard, now + 1) <= now;
}

SongTime NextMarkAfter(std::span<const SongTime> marks, SongTime time, SongTime none) {
    const auto next = std::upper_bound(marks.begin(), marks.end(), time);
    return next != marks.end() ? *next : none;
}

std::vector<FrameDuration> DurationsOnBeats(std::span<const SongTime> marks, SongTime from,
                                            SongTime to, BeatStep step) {
    const auto first = std::lower_bound(marks.begin(), marks.end(), from);
    // Both ends use lower_bound, so the range is [from, to). Marks {100, 200, 300} with from 100
    // and to 350 give a start of 100, ends {200, 300, 350} and durations 100, 100, 50.
    const auto last = std::lower_bound(first, marks.end(), to);
    std::vector<SongTime> chosen =
        EveryNthMark(marks.subspan(static_cast<std::size_t>(first - marks.begin()),
                                   static_cast<std::size_t>(last - first)),
                     step);
    if (chosen.empty()) {
        return {};
    }
    const SongTime start = chosen.front();
    chosen.erase(chosen.begin());
    chosen.push_back(to);
    return DurationsThrough(start, chosen);
}

FrameSchedule::FrameSchedule(std::span<const FrameDuration> durations) {
    Starts.reserve(durations.size() + 1);
    SongTime at = 0;
    for (FrameDuration duration : durations) {
        Starts.push_back(at);
        // Durations below MinFrameDuration are raised, so Starts strictly increases and Length
        // covers every frame.
        at += std::max<SongTime>(duration, MinFrameDuration);
    }
    Starts.push_back(at);
}

FrameSchedule::Shown FrameSchedule::At(SongTime clock, SongTime offset, bool loop) const {
    if (FrameCount() == 0) {
        return {0, clock, false};
    }
    const SongTime time = clock - offset;
    if (time < 0) {
        // The first frame shows until the clock reaches the second frame's start.
        return {0, Starts[1] + offset, true};
    }
    const SongTime length = Length();
    SongTime round = 0;
    SongTime within = time;
    if (time >= length) {
        if (!loop) {
            return {FrameCount() - 1, clock, false};
        }
        // Durations {100, 200} give Starts {0, 100, 300}. Clock 750 gives round 600 and within
        // 150, so frame 1 shows until 900.
        round = time / length * length;
        within = time - round;
    }
    // The last start at or before `within`.
    const auto next = std::upper_bound(Starts.begin(), Starts.end(), within);
    // within lies in [0, Length), so `next` is past Starts[0] and never end().
    const auto frame = static_cast<std::size_t>(next - Starts.begin()) - 1;
    return {frame, *next + round + offset, true};
}

SilentClock::SilentClock(Source source) : Micros(source) {}

std::int64_t SilentClock::SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SongTime SilentClock::Now() const {
    return NowMicros() / 1000;
}

std::int64_t SilentClock::NowMicros() const {
    return IsRunning ? AtMicros + (Micros() - Base) : AtMicros;
}

void SilentClock::Start() {
    if (!IsRunning) {
        // Calling Start again while running keeps Base, so no time is lost.
        Base = Micros();
        IsRunning = true;
    }
}

void SilentClock::Pause() {
    if (IsRunning) {
        AtMicros += Micros() - Base;
        IsRunning = false;
    }
}

void SilentClock::Seek(SongTime time) {
    AtMicros = time * 1000;
    // Resetting Base makes the sought time hold from now, whether the clock is running or paused.
    Base = Micros();
}

} // namespace dover
