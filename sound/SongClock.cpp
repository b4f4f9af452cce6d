#include "sound/SongClock.h"

#include <algorithm>
#include <cstdlib>

namespace dover {

SongClock::SongClock(SongOutput& output, SilentClock::Source steady)
    : Output(output), Micros(steady) {}

void SongClock::Follow(std::int64_t now) const {
    const PositionReport report = Output.LastReport();
    if (report == Taken || report.steadyMicros < Since || report.steadyMicros > now) {
        return;
    }
    Taken = report;
    const std::int64_t reported = report.position * 1000;
    if (Waiting) {
        // The song has begun: the clock starts from where it was heard.
        Waiting = false;
        AtMicros = reported;
        Base = report.steadyMicros;
        Last = 0;
        return;
    }
    const std::int64_t error = reported - (AtMicros + (report.steadyMicros - Base));
    if (std::abs(error) > JumpMicros) {
        AtMicros = reported;
        Base = report.steadyMicros;
        Last = 0;
    } else {
        // A quarter of the way each report: the reports' own jitter averages out.
        AtMicros += error / 4;
    }
}

SongTime SongClock::Now() const {
    return NowMicros() / 1000;
}

std::int64_t SongClock::NowMicros() const {
    if (!IsRunning) {
        return AtMicros;
    }
    const std::int64_t now = Micros();
    Follow(now);
    if (Waiting) {
        if (now - Since < WaitMicros) {
            return AtMicros;
        }
        Waiting = false; // no word from the player: on the steady clock
        Base = now;
    }
    Last = std::max(Last, AtMicros + (now - Base));
    return Last;
}

void SongClock::Start() {
    if (IsRunning) {
        return;
    }
    IsRunning = true;
    Since = Micros();
    Base = Since;
    Waiting = true;
    Last = 0;
    Output.Play();
}

void SongClock::Pause() {
    if (!IsRunning) {
        return;
    }
    AtMicros = Now() * 1000;
    IsRunning = false;
    Output.Pause();
}

void SongClock::Seek(SongTime time) {
    AtMicros = std::max<SongTime>(time, 0) * 1000;
    Since = Micros();
    Base = Since;
    Last = 0;
    Waiting = IsRunning;
    Output.Seek(std::max<SongTime>(time, 0));
    if (IsRunning) {
        // A song that played to its end has stopped: it plays again from here.
        Output.Play();
    }
}

} // namespace dover
