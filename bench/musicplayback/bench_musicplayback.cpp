// Playback with a song: how late each frame boundary is shown.
//
//   simulated: 5 minutes of playback against a clock the benchmark moves
//     itself (in µs, started off a whole millisecond), to each wake-up
//     playback asks for: the worst lateness the playback's own arithmetic
//     adds (0 when it follows the clock exactly), and the time a wake-up
//     takes;
//   real: playback in the editor's own event loop against a silent clock (the
//     steady clock, as with no sound device) for 30 s (--seconds N; 3 s with
//     --short; 5 real minutes are --seconds 300): each frame's lateness from
//     its start on the clock to its picture shown, worst, 99th percentile and
//     median, against the goal of 5 ms and against the baseline: a bare
//     precise Qt timer set to the same boundaries in the same loop, doing
//     nothing.
//
// The frames last 20 to 61 ms (a song's 16ths and 8ths), 5 minutes of them.
// Prints `name: value (ratio vs baseline)`.
#include "app/Application.h"
#include "bench/MedianTime.h"
#include "sound/Soundtrack.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace dover;

namespace {

constexpr double GoalMs = 5.0;

std::int64_t SteadyMicros() {
    return SilentClock::SteadyMicroseconds();
}

// The steady clock, readable in µs too.
class SteadyClock : public PlaybackClock {
public:
    SongTime Now() const override { return NowMicros() / 1000; }
    std::int64_t NowMicros() const override {
        return Running() ? At + (SteadyMicros() - Base) : At;
    }
    void Start() override {
        Base = SteadyMicros();
        IsRunning = true;
    }
    void Pause() override {
        At = NowMicros();
        IsRunning = false;
    }
    void Seek(SongTime time) override {
        At = time * 1000;
        Base = SteadyMicros();
    }
    bool Running() const override { return IsRunning; }

private:
    std::int64_t At = 0;
    std::int64_t Base = 0;
    bool IsRunning = false;
};

// A clock moved by hand, in µs.
class HandClock : public PlaybackClock {
public:
    std::int64_t Micros = 0;
    SongTime Now() const override { return Micros / 1000; }
    std::int64_t NowMicros() const override { return Micros; }
    void Start() override {}
    void Pause() override {}
    void Seek(SongTime time) override { Micros = time * 1000; }
    bool Running() const override { return true; }
};

class BenchSoundtrack : public Soundtrack {
public:
    explicit BenchSoundtrack(PlaybackClock& clock) : Clock(clock) {}
    SongReady Ready(const QString&) override { return {&Clock, QString()}; }
    void Click() override {}
    PlaybackClock& Clock;
};

struct Lateness {
    double worst = 0, p99 = 0, median = 0;
    std::size_t count = 0;
};

Lateness Summary(std::vector<double> late) {
    Lateness summary;
    summary.count = late.size();
    if (late.empty()) {
        return summary;
    }
    std::sort(late.begin(), late.end());
    summary.worst = late.back();
    summary.p99 = late[late.size() * 99 / 100];
    summary.median = late[late.size() / 2];
    return summary;
}

void Print(const char* name, double value, const char* unit, double baseline) {
    std::printf("%s: %.4f %s (%.4f vs baseline)\n", name, value, unit, value / baseline);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    bench::ReadShortMode(argc, argv);
    int seconds = bench::RoundsOf(30, 3);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--seconds"));
        at >= 0 && at + 1 < arguments.size()) {
        seconds = std::max(1, arguments[at + 1].toInt());
    }

    test::ScriptedDialogs dialogs;
    Application app(dialogs);
    if (!app.StartUp()) {
        return 1;
    }
    auto parts = Inside(app);

    // 5 minutes of frames of 20 to 61 ms, each with LEDs lit.
    std::vector<FrameDuration> durations;
    SongTime length = 0;
    for (std::size_t i = 0; length < 5 * 60 * 1000; ++i) {
        durations.push_back(static_cast<FrameDuration>(20 + (i * 7) % 42));
        length += durations.back();
    }
    std::vector<std::uint8_t> bytes(durations.size() * FrameBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(37 * i + 11);
    }
    parts.Frames.ReplaceFrames(std::span<const std::uint8_t>(bytes),
                               std::span<const FrameDuration>(durations));
    parts.Document.SetCurrentFrame(0);
    parts.Document.SetAudio({QStringLiteral("/bench/song.ogg"), 0, {}});
    std::vector<SongTime> starts{0};
    for (FrameDuration d : durations) {
        starts.push_back(starts.back() + d);
    }
    std::printf("# %zu frames, %.1f s; real run %d s\n", durations.size(),
                static_cast<double>(length) / 1000.0, seconds);

    // Simulated: the clock put at each wake-up asked for, over the 5 minutes.
    {
        HandClock clock;
        BenchSoundtrack track(clock);
        parts.Player.SetSoundtrack(&track);
        parts.Player.TogglePlay();
        std::int64_t worst = 0;
        std::size_t wakes = 0;
        QElapsedTimer timer;
        timer.start();
        clock.Micros = 437; // a start off the whole millisecond
        while (clock.Micros < length * 1000) {
            parts.Player.PlaybackTick();
            ++wakes;
            // A frame whose start has passed but that is not shown yet is
            // late by the time since its start; one shown is late by the
            // time its wake-up came after the start.
            const auto due = static_cast<std::size_t>(
                std::upper_bound(starts.begin(), starts.end(), clock.Micros / 1000) -
                starts.begin() - 1);
            if (wakes > 1) { // the first shows the first frame, at no start
                worst = std::max(worst, clock.Micros - starts[due] * 1000);
            }
            if (parts.Display.ShownIndex() != due) {
                worst = std::numeric_limits<std::int64_t>::max();
            }
            clock.Micros += parts.Player.NextWaitMicros();
        }
        const double perWake =
            static_cast<double>(timer.nsecsElapsed()) / 1e6 / static_cast<double>(wakes);
        parts.Player.TogglePlay();
        std::printf("simulated_5min_wakes: %zu\n", wakes);
        Print("simulated_5min_worst_late", static_cast<double>(worst) / 1000.0, "ms", GoalMs);
        Print("simulated_wake_cost_mean", perWake, "ms", GoalMs);
    }

    // Real: the editor's event loop against the steady clock.
    SteadyClock clock;
    std::vector<double> late;
    const int viewer = parts.Display.AddFrameViewer([&](const ShownFrame& shown) {
        if (parts.Player.SongClock() == &clock) {
            late.push_back(static_cast<double>(clock.NowMicros() - starts[shown.Index] * 1000) /
                           1000.0);
        }
    });
    {
        BenchSoundtrack track(clock);
        parts.Player.SetSoundtrack(&track);
        parts.Player.TogglePlay();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        parts.Player.TogglePlay();
        parts.Player.SetSoundtrack(&parts.Sound);
    }
    parts.Display.RemoveFrameViewer(viewer);
    if (!late.empty()) {
        late.erase(late.begin()); // the first frame: shown at the start, not at a boundary
    }
    const Lateness played = Summary(late);

    // Baseline: a bare precise timer set to the same boundaries, in the same loop.
    std::vector<double> bare;
    {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        const std::int64_t origin = SteadyMicros();
        std::size_t next = 1;
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            const std::int64_t now = SteadyMicros() - origin;
            while (next < starts.size() && starts[next] * 1000 <= now) {
                ++next;
            }
            bare.push_back(static_cast<double>(now - starts[next - 1] * 1000) / 1000.0);
            if (now >= std::int64_t{seconds} * 1'000'000) {
                loop.quit();
                return;
            }
            timer.start(static_cast<int>((starts[next] * 1000 - now + 999) / 1000));
        });
        timer.start(static_cast<int>(starts[1]));
        loop.exec();
    }
    const Lateness baseline = Summary(bare);

    std::printf("real_frames_shown: %zu\n", played.count);
    Print("real_worst_late_vs_goal", played.worst, "ms", GoalMs);
    Print("real_worst_late_vs_bare_timer", played.worst, "ms", std::max(baseline.worst, 0.001));
    Print("real_p99_late", played.p99, "ms", GoalMs);
    Print("real_median_late", played.median, "ms", GoalMs);
    Print("bare_timer_worst_late_baseline", baseline.worst, "ms", std::max(baseline.worst, 0.001));
    Print("bare_timer_median_late", baseline.median, "ms", std::max(baseline.worst, 0.001));
    app.ShutDown();
    return played.count > 0 ? 0 : 1;
}
