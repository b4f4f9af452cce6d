// The frame strip's repaint over an animation of a million frames, at 1600
// pixels wide (a full-HD window), with the strip scrolled to the start, the
// middle, the end and following a played frame that jumps about, against the
// baseline of a widget of the same size whose paint only fills its background
// (goal: under 8 ms), with both thumbnail styles: the four layers and the cube
// as the 3D view draws it. Every frame differs, so the cube thumbnails of a
// strip scrolled or following playback are drawn afresh, not found in the
// strip's cache. Run offscreen or under Xvfb; `--short` runs fewer repaints,
// for CI.
//
// Prints `name: value (ratio vs baseline)`.
#include "bench/MedianTime.h"
#include "editor/FrameStrip.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace dover;
using dover::bench::MedianMs;

namespace {

constexpr int Width = 1600;
constexpr std::size_t Million = 1'000'000;

// Frames made up from their index, about half the LEDs lit, each different.
class MadeUpFrames : public FrameSource {
public:
    std::size_t FrameCount() const override { return Million; }
    Frame FrameAt(std::size_t index) const override {
        std::uint64_t bits = (index + 1) * 0x9E3779B97F4A7C15ULL;
        bits ^= bits >> 31;
        bits *= 0xBF58476D1CE4E5B9ULL;
        bits ^= bits >> 29;
        Frame frame{};
        for (std::size_t byte = 0; byte < FrameBytes; ++byte) {
            frame[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
        }
        return frame;
    }
    FrameDuration EffectiveDuration(std::size_t index) const override {
        return static_cast<FrameDuration>(50 + index % 200);
    }
};

class BackgroundOnly : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

double RepaintMs(QWidget& widget, QWidget& painted, int calls,
                 const std::function<void(int)>& change) {
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        std::fprintf(stderr, "the window was not shown\n");
    }
    int call = 0;
    return MedianMs(calls, [&] {
        change(call++);
        painted.repaint();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int calls = brief ? 30 : 300;

    MadeUpFrames frames;
    FrameSelection selection(Million);
    selection.Click(10);
    selection.ExtendTo(20);
    for (const ThumbnailStyle style : {ThumbnailStyle::Layers, ThumbnailStyle::Cube}) {
        // The layers keep the names of the strip's first figures.
        const char* const styleName = style == ThumbnailStyle::Cube ? "_cube" : "";
        FrameStrip strip(frames, selection);
        // The cube as the editor draws it in the strip.
        strip.SetCubePainter([sprites = std::make_shared<CubeSprites>()](
                                 QPainter& painter, const QRect& area, const Frame& frame) {
            painter.save();
            painter.translate(area.topLeft());
            PaintCube(painter, CubeProjection(QSizeF(area.size()), DefaultCubeViewAngle), frame,
                      *sprites, false);
            painter.restore();
        });
        strip.SetThumbnailStyle(style);
        strip.resize(Width, strip.sizeHint().height());
        strip.show();
        if (!QTest::qWaitForWindowExposed(&strip)) {
            std::fprintf(stderr, "the window was not shown\n");
        }
        strip.hide();

        BackgroundOnly empty;
        empty.resize(strip.viewport()->size());
        const double baseline = RepaintMs(empty, empty, calls, [](int) {});
        empty.hide();
        std::printf("empty_paint_%dx%d_baseline: %.3f ms (1.00 vs baseline)\n", empty.width(),
                    empty.height(), baseline);

        QScrollBar* bar = strip.horizontalScrollBar();
        const struct {
            const char* name;
            std::function<void(int)> change;
        } cases[] = {
            {"start", [&](int) { bar->setValue(0); }},
            {"middle", [&](int) { bar->setValue(bar->maximum() / 2); }},
            {"end", [&](int) { bar->setValue(bar->maximum()); }},
            // Each repaint a page further on, as a drag of the scroll bar's handle.
            {"scrolling",
             [&](int call) { bar->setValue(call * bar->pageStep() * 97 % bar->maximum()); }},
            // A played frame far from the last, which the strip scrolls to.
            {"following_playback",
             [&](int call) {
                 strip.SetPlayedFrame(static_cast<std::size_t>(call) * 104'729 % Million);
             }},
        };
        for (const auto& [name, change] : cases) {
            const double ms = RepaintMs(strip, *strip.viewport(), calls, change);
            std::printf("frame_strip%s_repaint_1M_%s: %.3f ms (%.2f vs baseline)\n", styleName,
                        name, ms, ms / baseline);
        }
        strip.hide();
    }
    return 0;
}
