#pragma once

// What the benchmarks of the frame strip and the time view share: a million
// made-up frames, the baseline of a widget of the views' size whose paint only
// fills its background, and the timing of repaints after a change.
#include "bench/MedianTime.h"
#include "editor/FrameStrip.h"

#include <QPainter>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace dover::bench {

// The views' width: a full-HD window.
inline constexpr int ViewWidth = 1600;
inline constexpr std::size_t Million = 1'000'000;

// A million frames made up from their index, each different, about half the
// LEDs lit; 50 to 249 ms each.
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

// Shows `widget` and waits until it is on the screen.
inline void ShowExposed(QWidget& widget) {
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        std::fprintf(stderr, "the window was not shown\n");
    }
}

// The median time of `calls` repaints of `painted`, a part of `widget` (shown
// first), each after `change` with the call's number.
inline double RepaintMs(QWidget& widget, QWidget& painted, int calls,
                        const std::function<void(int)>& change) {
    ShowExposed(widget);
    int call = 0;
    return MedianMs(calls, [&] {
        change(call++);
        painted.repaint();
    });
}

// One figure: a change before each repaint, by name.
struct RepaintCase {
    const char* name;
    std::function<void(int)> change;
};

// The baseline: the median repaint of a widget of `size` whose paint only
// fills its background, printed as `empty_paint_<w>x<h>_baseline`.
inline double EmptyPaintBaseline(QSize size, int calls) {
    class BackgroundOnly : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::black);
        }
    };
    BackgroundOnly empty;
    empty.resize(size);
    const double baseline = RepaintMs(empty, empty, calls, [](int) {});
    empty.hide();
    std::printf("empty_paint_%dx%d_baseline: %.3f ms (1.00 vs baseline)\n", empty.width(),
                empty.height(), baseline);
    return baseline;
}

} // namespace dover::bench
