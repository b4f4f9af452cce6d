// What keeping unsaved work costs the GUI, on an animation of 1,000,000
// frames, each with a duration of its own (10 MB to keep), on Qt's offscreen
// platform:
//   - the longest the event loop is held up while the recovery file is
//     written after one LED toggle (a 1 ms timer's largest gap, from 100 ms
//     after the toggle, when its own repaint is over, until the file is on
//     the disk), against one plain copy of the animation's bytes and
//     durations (the baseline), and against the same timer's largest gap over
//     the same time after the same toggle in an editor that keeps nothing
//     (goal: under 16 ms);
//   - how long the file takes: from the change to the file written, synced
//     and renamed (the write delay included), and the write alone, against a
//     plain unsynced write of the same bytes.
// Each figure is the median of 7 rounds (the largest gap: also the worst).
#include "app/Application.h"
#include "bench/MedianTime.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace dover;
using dover::bench::Median;

namespace {

constexpr std::size_t Frames = 1'000'000;
int Rounds = 7; // fewer in the short mode

// Runs the event loop until `done` holds, with a 1 ms timer beside it; the
// largest gap between two of its ticks, in ms.
template <typename Done> double LargestGap(Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 largest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        largest = std::max(largest, now - last);
        last = now;
    });
    tick.start(1);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    largest = std::max(largest, clock.nsecsElapsed() - last);
    return static_cast<double>(largest) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    bench::ReadShortMode(argc, argv);
    Rounds = bench::RoundsOf(Rounds);
    QApplication qt(argc, argv);
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("recovery"));
    test::ScriptedDialogs dialogs;
    Application app(dialogs, nullptr, folder);
    Application unkept(dialogs);
    if (!app.StartUp() || !unkept.StartUp()) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    FrameBuffer bytes(Frames * FrameBytes);
    DurationBuffer durations(Frames);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    for (std::size_t i = 0; i < Frames; ++i) {
        durations[i] = static_cast<FrameDuration>(1 + i % 500);
    }
    for (Application* editor : {&app, &unkept}) {
        Inside(*editor).Frames.ReplaceFrames(bytes, durations);
        Inside(*editor).Display.ShowFrame();
    }

    // The baseline: one plain copy of what the keeper copies.
    const double copy = bench::MedianMs(Rounds, [&] {
        const auto all = Inside(app).Frames.AllBytes();
        const auto times = Inside(app).Frames.AllDurations();
        std::vector<std::uint8_t> frames(all.size());
        std::vector<FrameDuration> own(times.size());
        std::memcpy(frames.data(), all.data(), all.size());
        std::memcpy(own.data(), times.data(), times.size_bytes());
    });
    // A plain write of the same bytes, without a sync.
    const QString plainPath = data.filePath(QStringLiteral("plain"));
    const double plain = bench::MedianMs(Rounds, [&] {
        QFile file(plainPath);
        file.open(QIODevice::WriteOnly);
        const auto all = Inside(app).Frames.AllBytes();
        const auto times = Inside(app).Frames.AllDurations();
        file.write(reinterpret_cast<const char*>(all.data()), static_cast<qint64>(all.size()));
        file.write(reinterpret_cast<const char*>(times.data()),
                   static_cast<qint64>(times.size_bytes()));
    });

    std::vector<double> gaps;
    std::vector<double> idleGaps;
    std::vector<double> kept;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer took;
        Inside(app).Canvas.ClickLed(round % 64);
        took.start();
        QTest::qWait(100);
        gaps.push_back(LargestGap([&] { return !Inside(app).Recovery.IsBusy(); }));
        kept.push_back(static_cast<double>(took.nsecsElapsed()) / 1e6);
        // The same toggle and time in the editor that keeps nothing.
        const qint64 span = took.nsecsElapsed();
        Inside(unkept).Canvas.ClickLed(round % 64);
        QElapsedTimer idle;
        idle.start();
        QTest::qWait(100);
        idleGaps.push_back(LargestGap([&] { return idle.nsecsElapsed() >= span; }));
    }
    const double delay = static_cast<double>(Inside(app).Recovery.WriteDelay.count());
    const double gap = Median(gaps);
    std::printf("animation kept: %zu frames with durations, %.1f MiB in the file\n", Frames,
                static_cast<double>(Frames * (FrameBytes + 2)) / (1024.0 * 1024.0));
    std::printf("baseline, one copy of the bytes and durations: %.3f ms\n", copy);
    std::printf("largest event-loop gap while keeping: %.3f ms median, %.3f ms worst "
                "(%.2f vs copy; keeping nothing %.3f ms median, %.3f ms worst)\n",
                gap, *std::max_element(gaps.begin(), gaps.end()), gap / copy, Median(idleGaps),
                *std::max_element(idleGaps.begin(), idleGaps.end()));
    const double written = Median(kept);
    std::printf("change to file on the disk: %.1f ms (write delay %.0f ms included)\n", written,
                delay);
    std::printf("the write alone (synced, renamed): %.1f ms (%.2f vs a plain unsynced write of "
                "%.1f ms)\n",
                written - delay, (written - delay) / plain, plain);
    unkept.ShutDown();
    app.ShutDown();
    return 0;
}
