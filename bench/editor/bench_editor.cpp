// Timing of the editor's two hot handlers and of the playback clock, on Qt's
// offscreen platform:
//   - a canvas click (HandleCanvasEvent) and a playback tick (PlaybackTick),
//     median over many calls, against painting the canvas view once, which
//     follows each of them (goal: each under 0.5 ms);
//   - the playback period, mean and largest deviation over 200 ticks at 105 ms
//     and at 5 ms, against the period set (goal: mean within 0.5 ms, largest
//     deviation under 3 ms).
//   - on an animation of 1,000,000 frames: an LED toggle, an undo and a redo
//     (median, goal: each under 0.5 ms, against the same repaint baseline);
//     inserting, deleting and duplicating one frame near the start (median,
//     goal: at most 2x one memmove of the whole store, measured here);
//     10,000 toggles, each its own undo step, and what they add to the
//     process (goal: under 1 MiB; the ratio is against one copy of the
//     animation, which no step may hold);
//   - on the same animation, a transform over every frame through the menu's
//     road (the command pushed, its redo, the display shown with every
//     action's state), and its undo, median, for a quarter turn (undone by
//     its inverse), a shift without wrap (undone from the frames it kept) and
//     a layer lit, against one bare pass of the transform over the store
//     (goal: each at most 50 ms); then the same over a selection of 500,000
//     frames (one run, then two apart), per frame against the transform over
//     every frame (goal: at most 1.2 times);
//   - the live 3D view's window at 600 x 600 following a playback tick: the
//     tick and the view's repaint, against the tick with the window closed
//     (goal: the repaint under 8 ms).
// Pass --no-period to leave out the 25 s of the period runs.
#include "app/Application.h"
#include "bench/MedianTime.h"
#include "model/Transforms.h"
#include "tests/soak/ResidentMemory.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace dover;
using dover::bench::Median;
using dover::bench::MedianMs;

namespace {

void Print(const char* name, double value, const char* unit, double baseline) {
    std::printf("%s: %.4f %s (%.4f vs baseline)\n", name, value, unit, value / baseline);
}

struct PeriodFigures {
    double mean = 0;
    double maxDeviation = 0;
    int over3ms = 0; // intervals off by more than 3 ms: a busy machine shows here
};

// Plays with the frame-time text `frameTime` and times `intervals` tick-to-tick
// intervals through the real event loop.
PeriodFigures MeasurePeriod(Application& app, const QString& frameTime, int intervals) {
    Inside(app).Ui.SetText(FrameTimeField, frameTime);
    Inside(app).Ui.SetChecked(PlayButton, true);
    Inside(app).Player.TogglePlay();
    const double period = Inside(app).Player.WindowTimer().interval();

    std::vector<qint64> stamps;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    const QMetaObject::Connection stamp =
        QObject::connect(&Inside(app).Player.WindowTimer(), &QTimer::timeout, &loop, [&] {
            stamps.push_back(clock.nsecsElapsed());
            if (static_cast<int>(stamps.size()) > intervals) {
                loop.quit();
            }
        });
    loop.exec();
    QObject::disconnect(stamp);
    Inside(app).Ui.SetChecked(PlayButton, false);
    Inside(app).Player.TogglePlay();

    PeriodFigures figures;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const double ms = static_cast<double>(stamps[i] - stamps[i - 1]) / 1e6;
        figures.mean += ms;
        figures.maxDeviation = std::max(figures.maxDeviation, std::abs(ms - period));
        figures.over3ms += std::abs(ms - period) > 3.0 ? 1 : 0;
    }
    figures.mean /= intervals;
    return figures;
}

// The edits on an animation of a million frames.
void BenchLongAnimation(Application& app, double repaint) {
    constexpr std::size_t Frames = 1'000'000;
    const int Calls = bench::RoundsOf(200, 3);
    std::vector<std::uint8_t> bytes(Frames * FrameBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 8);
    }
    Inside(app).Frames.ReplaceFrames(std::move(bytes));
    Inside(app).Frames.SetCurrentIndex(1);
    Inside(app).History.clear();
    Inside(app).Display.ShowFrame();

    // Baseline: one memmove of the whole store by one frame.
    std::vector<std::uint8_t> store(Frames * FrameBytes + FrameBytes, 1);
    const double memmove = MedianMs(
        Calls, [&] { std::memmove(store.data() + FrameBytes, store.data(), Frames * FrameBytes); });
    Print("memmove_of_1000000_frames_baseline", memmove, "ms", memmove);

    // Toggles through the canvas handler, then undone and redone one by one.
    const LedCell& led = Inside(app).Canvas.Cells()[static_cast<std::size_t>(CellEntry(1, 2, 3))];
    Inside(app).Ui.SetPointerPosition(QPoint(led.x + 8, led.y + 8));
    Print("1M_frames_toggle_median",
          MedianMs(Calls, [&] { Inside(app).Canvas.HandleCanvasEvent(); }), "ms", repaint);
    Print("1M_frames_undo_median", MedianMs(Calls, [&] { Inside(app).History.undo(); }), "ms",
          repaint);
    Print("1M_frames_redo_median", MedianMs(Calls, [&] { Inside(app).History.redo(); }), "ms",
          repaint);

    // Each frame operation timed alone, then undone outside the clock.
    const auto timedThenUndone = [&](const std::function<void()>& operation) {
        std::vector<double> times;
        QElapsedTimer clock;
        for (int i = 0; i < Calls; ++i) {
            Inside(app).Frames.SetCurrentIndex(1);
            clock.start();
            operation();
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            Inside(app).History.undo();
        }
        return Median(std::move(times));
    };
    Print("1M_frames_insert_median", timedThenUndone([&] { Inside(app).Edits.InsertEmptyFrame(); }),
          "ms", memmove);
    Print("1M_frames_delete_median", timedThenUndone([&] { Inside(app).Edits.DeleteFrame(); }),
          "ms", memmove);
    Print("1M_frames_duplicate_median",
          timedThenUndone([&] { Inside(app).Edits.DuplicateFrame(); }), "ms", memmove);
    // The same with a duration of its own on every other frame: the durations
    // move with the frames, 2 bytes a frame more.
    for (std::size_t f = 0; f < Frames; f += 2) {
        Inside(app).Frames.SetDurations(f, 1, 250);
    }
    Inside(app).History.clear();
    Print("1M_frames_with_durations_insert_median",
          timedThenUndone([&] { Inside(app).Edits.InsertEmptyFrame(); }), "ms", memmove);
    Print("1M_frames_with_durations_delete_median",
          timedThenUndone([&] { Inside(app).Edits.DeleteFrame(); }), "ms", memmove);
    Print("1M_frames_with_durations_duplicate_median",
          timedThenUndone([&] { Inside(app).Edits.DuplicateFrame(); }), "ms", memmove);
    Inside(app).Frames.SetDurations(0, Frames, FollowsFrameTime);

    // A transform over every frame (Ctrl+A, then the transform), and its
    // undo, through the real command; then the same over a selection of half
    // the frames, per frame against the whole animation's.
    Inside(app).Edits.SelectAllFrames();
    std::vector<std::uint8_t> copy(Inside(app).Frames.AllBytes().begin(),
                                   Inside(app).Frames.AllBytes().end());
    const int TransformCalls = bench::RoundsOf(15, 1);
    // The median time of the transform and of its undo, over what is selected.
    const auto transformed = [&](const TransformEntry& transform) {
        std::vector<double> done;
        std::vector<double> undone;
        QElapsedTimer clock;
        for (int i = 0; i < TransformCalls; ++i) {
            clock.start();
            Inside(app).Tools.Transform(transform);
            done.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            clock.start();
            Inside(app).History.undo();
            undone.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        return std::pair{Median(std::move(done)), Median(std::move(undone))};
    };
    std::vector<std::pair<const char*, double>> wholeMs;
    for (const char* key : {"rotate-cw", "shift-right", "fill-layer-b"}) {
        const TransformEntry& transform = *FindTransform(key);
        const double bare = MedianMs(TransformCalls, [&] { ApplyToFrames(transform, copy); });
        const auto [doneMs, undoneMs] = transformed(transform);
        wholeMs.emplace_back(key, doneMs);
        std::printf("1M_frames_%s_all_frames_bare_pass_baseline: %.3f ms (1.00 vs baseline)\n", key,
                    bare);
        std::printf("1M_frames_%s_all_frames_median: %.3f ms (%.2f vs baseline)\n", key, doneMs,
                    doneMs / bare);
        std::printf("1M_frames_%s_all_frames_undo_median: %.3f ms (%.2f vs baseline)\n", key,
                    undoneMs, undoneMs / bare);
    }
    // Half the frames selected: one run in the middle (a Shift range), then
    // two runs with a gap (a Ctrl+click more); per frame, against the whole.
    const std::size_t half = Frames / 2;
    for (const int runs : {1, 2}) {
        FrameSelection selection(Frames);
        if (runs == 1) {
            selection.Click(Frames / 4);
            selection.ExtendTo(Frames / 4 + half - 1);
        } else {
            // A Shift range, and a second one Ctrl+clicked frame by frame.
            selection.Click(Frames / 8);
            selection.ExtendTo(Frames / 8 + half / 2 - 1);
            for (std::size_t frame = Frames * 5 / 8; frame < Frames * 5 / 8 + half / 2; ++frame) {
                selection.Toggle(frame);
            }
        }
        Inside(app).Document.Select(selection);
        const std::size_t selected = Inside(app).Document.Selection().SelectedCount();
        for (const auto& [key, allMs] : wholeMs) {
            const auto [doneMs, undoneMs] = transformed(*FindTransform(key));
            const double perFrame = doneMs / static_cast<double>(selected);
            const double allPerFrame = allMs / static_cast<double>(Frames);
            std::printf(
                "selection_%zu_frames_%d_run%s_%s_median: %.3f ms, %.2f ns a frame (%.2f vs "
                "baseline all 1M frames, %.2f ns a frame)\n",
                selected, runs, runs == 1 ? "" : "s", key, doneMs, perFrame * 1e6,
                perFrame / allPerFrame, allPerFrame * 1e6);
            std::printf("selection_%zu_frames_%d_run%s_%s_undo_median: %.3f ms\n", selected, runs,
                        runs == 1 ? "" : "s", key, undoneMs);
        }
    }
    Inside(app).Edits.SelectCurrentFrame();
    Inside(app).History.clear();

    // 10,000 toggles, each its own step: what stays in the process.
    Inside(app).History.clear();
    for (int i = 0; i < bench::RoundsOf(1000, 10);
         ++i) { // the undo stack's list and the heap warmed up
        Inside(app).Canvas.HandleCanvasEvent();
    }
    Inside(app).History.clear();
    const std::int64_t before = test::ResidentBytes();
    for (int i = 0; i < bench::RoundsOf(10000, 100); ++i) {
        Inside(app).Canvas.HandleCanvasEvent();
    }
    const std::int64_t grown = test::ResidentBytes() - before;
    std::printf("10000_toggles_process_growth: %.1f KiB (%.5f vs baseline one animation, %.0f "
                "KiB; %d undo steps)\n",
                static_cast<double>(grown) / 1024, static_cast<double>(grown) / (Frames * 8.0),
                Frames * 8.0 / 1024, Inside(app).History.count());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    bench::ReadShortMode(argc, argv);
    const bool periods = !QCoreApplication::arguments().contains(QStringLiteral("--no-period"));
    QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());

    // Every question gets its default button; nothing is shown.
    test::ScriptedDialogs dialogs;
    Application app(dialogs);
    if (!app.StartUp()) {
        return 1;
    }
    const int Calls = bench::RoundsOf(2000, 20);

    // Baseline: painting the canvas view once, which the toolkit does after
    // every click and tick (rendered into an image: the offscreen platform
    // paints no screen).
    QWidget* view = Inside(app).Ui.Widget(CanvasView);
    QImage screen(view->size(), QImage::Format_RGB32);
    const double repaint = MedianMs(Calls, [&] { view->render(&screen); });
    Print("canvas_view_paint_baseline", repaint, "ms", repaint);

    const LedCell& led = Inside(app).Canvas.Cells()[static_cast<std::size_t>(CellEntry(3, 1, 2))];
    Inside(app).Ui.SetPointerPosition(QPoint(led.x + 8, led.y + 8));
    const double click = MedianMs(Calls, [&] { Inside(app).Canvas.HandleCanvasEvent(); });
    Print("canvas_click_median", click, "ms", repaint);

    // Four frames with LEDs lit, so that every tick changes the picture.
    std::vector<std::uint8_t> bytes(32);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(37 * i + 11);
    }
    Inside(app).Frames.ReplaceFrames(std::move(bytes));
    Inside(app).Ui.SetText(FrameLabel, FrameLabelText(3));
    Inside(app).Ui.SetText(FrameTimeField, QStringLiteral("100000"));
    Inside(app).Ui.SetChecked(PlayButton, true);
    Inside(app).Player.TogglePlay();
    const double tick = MedianMs(Calls, [&] { Inside(app).Player.PlaybackTick(); });
    Print("playback_tick_median", tick, "ms", repaint);
    Inside(app).Ui.SetChecked(PlayButton, false);
    Inside(app).Player.TogglePlay();

    // The live 3D view's window, following the ticks of the same four frames.
    Inside(app).Ui.SetChecked(PlayButton, true);
    Inside(app).Player.TogglePlay();
    app.ShowCubeView(true);
    app.CubeViewWindow()->resize(600, 600);
    QCoreApplication::processEvents();
    CubeView& cube = app.CubeViewWindow()->View();
    const double cubeTick = MedianMs(Calls, [&] {
        Inside(app).Player.PlaybackTick();
        cube.repaint();
    });
    std::printf("cube_window_600_tick_and_repaint_median: %.4f ms (%.4f vs baseline tick without "
                "the window, %.4f ms)\n",
                cubeTick, cubeTick / tick, tick);
    app.ShowCubeView(false);
    Inside(app).Ui.SetChecked(PlayButton, false);
    Inside(app).Player.TogglePlay();

    BenchLongAnimation(app, repaint);

    if (periods) {
        for (const auto& [name, text] :
             {std::pair{"period_105ms", "100"}, std::pair{"period_5ms", "0"}}) {
            const int intervals = bench::RoundsOf(200, 3);
            const PeriodFigures figures = MeasurePeriod(app, QString::fromLatin1(text), intervals);
            const double set = FramePeriod(QString::fromLatin1(text));
            std::printf("%s_mean: %.4f ms (%.5f vs baseline %.0f ms set)\n", name, figures.mean,
                        figures.mean / set, set);
            std::printf("%s_max_deviation: %.4f ms (%.5f vs baseline %.0f ms set)\n", name,
                        figures.maxDeviation, figures.maxDeviation / set, set);
            std::printf("%s_intervals_off_by_over_3ms: %d (%.3f vs baseline %d intervals)\n", name,
                        figures.over3ms, figures.over3ms / double(intervals), intervals);
        }
    }
    app.ShutDown();
    return 0;
}
