#pragma once

// The song's side of playback for the editor's tests: a clock the test moves by
// hand and a soundtrack that hands it over, in place of the sound module.
#include "EditorFixture.h"
#include "model/BeatTiming.h"
#include "sound/Soundtrack.h"
#include "tests/support/ApplicationProbe.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dover::test {

// A clock the test moves by hand, keeping what playback asked of it. Read in
// µs it is `Fraction` µs past `Time`, and each such read finds it `Busy` µs
// further on (the time playback's work takes).
class FakeClock : public PlaybackClock {
public:
    mutable SongTime Time = 0;
    mutable std::int64_t Fraction = 0;
    std::int64_t Busy = 0;
    bool IsRunning = false;
    std::vector<SongTime> Seeks;

    SongTime Now() const override { return Time; }
    std::int64_t NowMicros() const override {
        const std::int64_t now = Micros();
        SetMicros(now + Busy);
        return now;
    }
    std::int64_t Micros() const { return Time * 1000 + Fraction; }
    void SetMicros(std::int64_t micros) const {
        Time = micros / 1000;
        Fraction = micros % 1000;
    }
    void Start() override { IsRunning = true; }
    void Pause() override { IsRunning = false; }
    void Seek(SongTime time) override {
        Time = time;
        Fraction = 0;
        Seeks.push_back(time);
    }
    bool Running() const override { return IsRunning; }
};

class FakeSoundtrack : public Soundtrack {
public:
    FakeClock Clock;
    int Clicks = 0;
    QString Silence;

    QString Failure;

    SongReady Ready(const QString&) override { return {&Clock, Silence}; }
    void Click() override { ++Clicks; }
    QString Problem() const override { return Failure; }
};

// The editor's animation made of frames lasting `durations` (0: the frame
// time, 95 here, whose period is 100 ms), with the fake soundtrack in place of
// the sound module.
inline void UseTimedFrames(Editor& ed, const std::vector<FrameDuration>& durations,
                           FakeSoundtrack& track) {
    auto parts = Inside(ed.App);
    parts.Document.SetFrameTime(95);
    for (std::size_t i = 1; i < durations.size(); ++i) {
        parts.Frames.AppendEmptyFrame();
    }
    for (std::size_t i = 0; i < durations.size(); ++i) {
        parts.Frames.SetDurations(i, 1, durations[i]);
    }
    parts.Player.SetSoundtrack(&track);
}

} // namespace dover::test
