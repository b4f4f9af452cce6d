// The perspective canvas at 300 %: an LED toggled (the undo step, the frame
// drawn at the scale from its texts and sprites, the view's picture) and the
// canvas view repainted, against the baseline of a widget of the same size
// whose paint only fills its background (goal: under 8 ms). The same at
// 100 % for comparison. Run offscreen or under Xvfb; `--short` runs a few
// rounds, for CI.
//
// Prints `name: value (ratio vs baseline)`.
#include "app/Application.h"
#include "bench/MedianTime.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace dover;
using dover::bench::MedianMs;
using dover::bench::ReadShortMode;
using dover::bench::RoundsOf;

namespace {

class BackgroundOnly : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

// One click's work at `zoom`: LED `call % 64` toggled through the layer
// editor, shown, and the canvas view repainted.
double ClickAndRepaintMs(Application& app, double zoom, int calls) {
    Inside(app).Space.SetZoom(zoom);
    Inside(app).Display.Flush();
    QWidget* view = Inside(app).Ui.Widget(CanvasView);
    int call = 0;
    return MedianMs(calls, [&] {
        Inside(app).Canvas.ClickLed(call++ % 64);
        Inside(app).Display.Flush();
        view->repaint();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    ReadShortMode(argc, argv);
    const int calls = RoundsOf(300, 10);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    test::ScriptedDialogs questions;
    Application app(questions);
    if (!app.StartUp()) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(Inside(app).Window.get())) {
        std::fprintf(stderr, "the window was not shown\n");
    }
    Inside(app).Space.SetZoom(3.0);
    const QSize size = Inside(app).Ui.Widget(CanvasView)->size();

    BackgroundOnly empty;
    empty.resize(size);
    empty.show();
    if (!QTest::qWaitForWindowExposed(&empty)) {
        std::fprintf(stderr, "the window was not shown\n");
    }
    const double baseline = MedianMs(calls, [&] { empty.repaint(); });
    empty.hide();
    std::printf("empty_paint_%dx%d_baseline: %.3f ms (1.00 vs baseline)\n", size.width(),
                size.height(), baseline);

    for (const double zoom : {3.0, 1.0}) {
        const double ms = ClickAndRepaintMs(app, zoom, calls);
        std::printf("canvas_click_and_repaint_%d_percent: %.3f ms (%.2f vs baseline)\n",
                    static_cast<int>(zoom * 100), ms, ms / baseline);
    }
    // Drawing the zoomed picture's texts and sprites anew, as a change of
    // zoom or of screen does.
    int round = 0;
    const double redraw = MedianMs(
        RoundsOf(50, 3), [&] { Inside(app).Canvas.SetScale(round++ % 2 == 0 ? 2.9 : 3.0, 1.0); });
    std::printf("canvas_scale_change_300_percent: %.3f ms (%.2f vs baseline)\n", redraw,
                redraw / baseline);
    app.ShutDown();
    return 0;
}
