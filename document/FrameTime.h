#pragma once

// The frame time as the user types it: digits only, read as a decimal
// number of milliseconds, an empty field reading as 0. What a field can hold
// is limited to MaxTableFrameTime, the largest frame time whose period a
// duration table can keep, so the status bar, playback and the exports
// always agree.

#include "model/FrameTiming.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace dover {

// The largest frame time the field takes.
inline constexpr std::uint32_t MaxFieldFrameTime = MaxTableFrameTime;

// The largest frame time a document keeps: its period still fits an int,
// the widest interval a window timer takes.
inline constexpr std::uint32_t MaxFrameTime = 2147483647u - FramePeriodExtra;

// `text` without anything but the digits 0 to 9 (what the field lets
// through, typed or pasted).
QString FrameTimeDigits(QStringView text);

// The frame time of a field's text: nothing when it holds anything but digits
// or more than MaxFieldFrameTime.
std::optional<std::uint32_t> FieldFrameTime(QStringView text);

// The frame time of any text: its leading digits, held at MaxFrameTime (an
// empty or non-digit text reads as 0).
std::uint32_t FrameTimeOfText(QStringView text);

// The playback period of a frame time, in milliseconds: the frame time plus
// 5, held at the longest interval an int holds.
constexpr int PeriodOfFrameTime(std::uint32_t frameTime) {
    const std::uint64_t period = std::uint64_t{frameTime} + FramePeriodExtra;
    return period > 2147483647u ? 2147483647 : static_cast<int>(period);
}

} // namespace dover
