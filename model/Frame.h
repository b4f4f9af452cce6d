#pragma once

// One state of the whole cube: 64 bits, one per LED; a set bit is a lit LED.
// LED n is bit LedBit(n) of byte LedByte(n) (LedAddressing.h).

#include "model/UnsetAllocator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dover {

inline constexpr std::size_t FrameBytes = 8;

using Frame = std::array<std::uint8_t, FrameBytes>;

// Frames back to back, as the animation and the files read for it hold them.
using FrameBuffer = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

} // namespace dover
