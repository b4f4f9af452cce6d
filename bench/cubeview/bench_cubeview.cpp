// The live 3D view's redraw at 600 x 600 on a real X display (run under Xvfb):
// the median time of a synchronous repaint, painted into the window's backing
// store and flushed to the display, for a frame with half the LEDs lit, for
// one with all of them lit and while the cube is being turned, against the
// baseline of a widget of the same size whose paint only fills its background
// (goal: under 8 ms).
//
// Prints `name: value (ratio vs baseline)`.
#include "bench/MedianTime.h"
#include "model/Transforms.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

using namespace dover;
using dover::bench::MedianMs;

namespace {

constexpr int Side = 600;
int Calls = 300; // fewer in the short mode

// The baseline: the same size, the same window system, an empty picture.
class BackgroundOnly : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(12, 12, 16));
    }
};

double RepaintMs(QWidget& widget, const std::function<void(int)>& change) {
    widget.resize(Side, Side);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        std::fprintf(stderr, "the window was not shown\n");
    }
    int call = 0;
    return MedianMs(Calls, [&] {
        change(call++);
        widget.repaint();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    bench::ReadShortMode(argc, argv);
    Calls = bench::RoundsOf(Calls, 3);
    QApplication qt(argc, argv);
    BackgroundOnly empty;
    const double baseline = RepaintMs(empty, [](int) {});
    empty.hide();
    std::printf("empty_paint_600_baseline: %.3f ms (1.00 vs baseline)\n", baseline);

    CubeView view;
    // The frame changes between redraws, as it does while an animation plays.
    const double half = RepaintMs(view, [&](int call) {
        view.ShowFrame(FrameOfBits(call % 2 ? 0x5A5A'A5A5'5A5A'A5A5 : 0xA5A5'5A5A'A5A5'5A5A));
    });
    std::printf("cube_view_redraw_600_half_lit: %.3f ms (%.2f vs baseline)\n", half,
                half / baseline);
    const double all = RepaintMs(view, [&](int call) {
        view.ShowFrame(FrameOfBits(call % 2 ? ~FrameBits{0} : ~FrameBits{0} >> 1));
    });
    std::printf("cube_view_redraw_600_all_lit: %.3f ms (%.2f vs baseline)\n", all, all / baseline);
    // Dragging: the angle changes by a degree each redraw, so sprites of new
    // sizes are made as the LEDs come nearer or go farther.
    const double turning = RepaintMs(view, [&](int call) {
        view.SetViewAngle({DefaultCubeViewAngle.Yaw + call, DefaultCubeViewAngle.Pitch, 1});
    });
    std::printf("cube_view_redraw_600_while_turning: %.3f ms (%.2f vs baseline)\n", turning,
                turning / baseline);
    return 0;
}
