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
#include "bench/FrameViewBench.h"
#include "editor/FrameStrip.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <cstdio>
#include <memory>

using namespace dover;
using namespace dover::bench;

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    ReadShortMode(argc, argv);
    const int calls = RoundsOf(300, 30);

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
        strip.resize(ViewWidth, strip.sizeHint().height());
        ShowExposed(strip);
        strip.hide();
        const double baseline = EmptyPaintBaseline(strip.viewport()->size(), calls);

        QScrollBar* bar = strip.horizontalScrollBar();
        const RepaintCase cases[] = {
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
