#pragma once

// How long each frame is shown: a whole number of milliseconds, one per frame,
// kept beside the frames in playing order.

#include <cstdint>
#include <numeric>
#include <span>

namespace dover {

// Milliseconds one frame is shown, 1 to 65535 (a little over a minute): the
// width of the uint16_t duration tables the firmware reads. A longer time
// given by the user is held at MaxFrameDuration.
using FrameDuration = std::uint16_t;

inline constexpr FrameDuration MinFrameDuration = 1;
inline constexpr FrameDuration MaxFrameDuration = 65535;
// What a frame lasts when nothing else says: the frame-time field's first value.
inline constexpr FrameDuration DefaultFrameDuration = 100;

// A requested time held inside MinFrameDuration..MaxFrameDuration.
constexpr FrameDuration ClampedDuration(long long milliseconds) {
    if (milliseconds < MinFrameDuration) {
        return MinFrameDuration;
    }
    if (milliseconds > MaxFrameDuration) {
        return MaxFrameDuration;
    }
    return static_cast<FrameDuration>(milliseconds);
}

// The whole animation's length in milliseconds.
inline std::uint64_t TotalDuration(std::span<const FrameDuration> durations) {
    return std::accumulate(durations.begin(), durations.end(), std::uint64_t{0});
}

} // namespace dover
