#pragma once

// The cube's wiring tests: plain frames that light the whole cube, nothing,
// one layer after the other, or one column (the four LEDs above each other)
// after the other. A wrong register output, a swapped layer or a dead LED
// shows at once.

#include "model/Frame.h"

#include <vector>

namespace dover {

enum class TestPattern {
    AllOn,   // one frame, every LED lit
    AllOff,  // one frame, every LED dark
    Layers,  // four frames: layer A (top) to D (bottom), each fully lit alone
    Columns, // sixteen frames: column 4r + c (r from the back, c from the left) lit alone
};

// The frames of `pattern`, in the order the cube shows them.
std::vector<Frame> TestPatternFrames(TestPattern pattern);

} // namespace dover
