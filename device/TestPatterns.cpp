/*
 * Builds the wiring-test frames. AllOn and AllOff each give one frame. Layers lights all sixteen
 * cells of one layer per frame, and Columns lights all layers of one cell per frame; both set each
 * LED through WithLed.
 */
#include "device/TestPatterns.h"

#include "model/LedAddressing.h"

namespace dover {

std::vector<Frame> TestPatternFrames(TestPattern pattern) {
    std::vector<Frame> frames;
    switch (pattern) {
    case TestPattern::AllOn:
        frames.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        break;
    case TestPattern::AllOff:
        frames.push_back(Frame{});
        break;
    case TestPattern::Layers:
        for (int layer = 0; layer < LayerCount; ++layer) {
            Frame frame{};
            for (int cell = 0; cell < 16; ++cell) {
                // Cell splits into row cell / 4 and column cell % 4. The Columns case uses the
                // same split with the loops swapped.
                frame = WithLed(frame, LedNumber(layer, cell / 4, cell % 4), true);
            }
            frames.push_back(frame);
        }
        break;
    case TestPattern::Columns:
        for (int cell = 0; cell < 16; ++cell) {
            Frame frame{};
            for (int layer = 0; layer < LayerCount; ++layer) {
                frame = WithLed(frame, LedNumber(layer, cell / 4, cell % 4), true);
            }
            frames.push_back(frame);
        }
        break;
    }
    return frames;
}

} // namespace dover
