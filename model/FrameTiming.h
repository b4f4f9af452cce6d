#pragma once

// How long each frame is shown. A frame either has a duration of its own, or
// follows the frame time: the editor's frame-time field, read when playback or
// the preview starts, which shows such a frame for the playback period, the
// frame time plus 5 ms. The effective duration of a frame is its own, else that
// period; playback, the 3D preview, the cube link, the exported duration tables
// and GIF files all use it.

#include "model/UnsetAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace dover {

// Milliseconds one frame is shown, 1 to 65535 (a little over a minute): the
// width of the uint16_t duration tables the firmware reads; or
// FollowsFrameTime.
using FrameDuration = std::uint16_t;

// Durations one a frame, as the animation and the files read for it hold them.
using DurationBuffer = std::vector<FrameDuration, UnsetAllocator<FrameDuration>>;

// The frame has no duration of its own: it is shown for the playback period.
inline constexpr FrameDuration FollowsFrameTime = 0;
inline constexpr FrameDuration MinFrameDuration = 1;
inline constexpr FrameDuration MaxFrameDuration = 65535;

// The frame-time field's value when the program starts, and what the playback
// period adds to the frame time.
inline constexpr int DefaultFrameTime = 100;
inline constexpr int FramePeriodExtra = 5;
// The largest frame time whose period a duration table can hold.
inline constexpr int MaxTableFrameTime = MaxFrameDuration - FramePeriodExtra;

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

// The playback period of a frame time (0 or more), as a duration: held at
// MaxFrameDuration where a table cannot say more.
constexpr FrameDuration PeriodDuration(long long frameTime) {
    return ClampedDuration(frameTime + FramePeriodExtra);
}

// What the outputs write for frames that follow the frame time when nothing
// else says: the period of the field's start value, 105 ms.
inline constexpr FrameDuration DefaultFrameDuration = PeriodDuration(DefaultFrameTime);

// The effective duration of each of `count` frames: `own` holds one a frame,
// or nothing when none has a duration of its own.
inline std::vector<FrameDuration> EffectiveDurations(std::span<const FrameDuration> own,
                                                     std::size_t count, FrameDuration period) {
    if (own.empty()) {
        return std::vector<FrameDuration>(count, period);
    }
    std::vector<FrameDuration> durations(own.begin(), own.end());
    std::replace(durations.begin(), durations.end(), FollowsFrameTime, period);
    return durations;
}

// Whether any of `durations` is a duration of its own.
inline bool AnyOwnDuration(std::span<const FrameDuration> durations) {
    // One pass the compiler runs many at a time, without an early exit.
    FrameDuration any = 0;
    for (FrameDuration duration : durations) {
        any = static_cast<FrameDuration>(any | duration);
    }
    return any != FollowsFrameTime;
}

// The whole animation's length in milliseconds.
inline std::uint64_t TotalDuration(std::span<const FrameDuration> durations) {
    return std::accumulate(durations.begin(), durations.end(), std::uint64_t{0});
}

} // namespace dover
