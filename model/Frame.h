#pragma once

// One state of the whole cube: 64 bits, one per LED; a set bit is a lit LED.
// LED n is bit LedBit(n) of byte LedByte(n) (LedAddressing.h).

#include <array>
#include <cstddef>
#include <cstdint>

namespace dover {

inline constexpr std::size_t FrameBytes = 8;

using Frame = std::array<std::uint8_t, FrameBytes>;

} // namespace dover
