#pragma once

// The tests' own spelling of a plane of the cube, from the LED numbering alone
// (LED n = 16L + 4r + c), independent of the model's bit tricks.
#include "model/Transforms.h"

namespace dover::test {

// Every LED whose coordinate along `axis` ('x' column, 'y' row, 'z' layer) is
// `at`.
inline FrameBits PlaneOf(char axis, int at) {
    FrameBits plane = 0;
    for (int n = 0; n < 64; ++n) {
        const int coordinate = axis == 'x' ? n % 4 : axis == 'y' ? n / 4 % 4 : n / 16;
        if (coordinate == at) {
            plane |= LedMask(n);
        }
    }
    return plane;
}

} // namespace dover::test
