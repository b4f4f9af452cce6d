#pragma once

// Frames on the clipboard, in two forms: our own MIME type, which holds the
// frames' bytes as they are (with, in a second MIME type, the durations of
// frames that have their own), and the text a firmware author pastes into a
// table, one frame a line: "0x81,0x00,0x00,0x00,0x00,0x00,0x00,0x00,".

#include "model/FrameTiming.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dover {

inline constexpr char FramesMimeType[] = "application/x-dover444-frames";
// One uint16 a frame, little-endian: its own duration, or 0 for a frame that
// follows the frame time. Only beside FramesMimeType, and only when a copied
// frame has a duration of its own.
inline constexpr char DurationsMimeType[] = "application/x-dover444-durations";

// The most frames one paste takes (as many as the largest animation file).
inline constexpr std::size_t MaxPastedFrames = std::size_t{32} * 1024 * 1024;

// The text form of whole frames: each frame's 8 bytes as "0xNN," (uppercase
// digits), one frame a line, every line ending in LF.
QByteArray FramesText(std::span<const std::uint8_t> frames);

// The frames of a text: every line that is not blank must be a frame's line
// of one of the export profiles (their FrameLineForm): eight bytes written
// "0x" and one or two hex digits, separated by commas and blanks, bare ("0x81,
// 0x00, …," as the c table and the copy write), after "dt" (asm) or ".db"
// (db), or in braces ("{0x7E, …}," as the h header); or four layer words of up
// to four hex digits in braces (the words header). A comma after the last
// value and a comment after "//" or ";" are allowed. Nothing when any line is
// something else, or there is no frame, or too many.
std::optional<std::vector<std::uint8_t>> FramesFromText(QStringView text);

// The frames held in our MIME type's data: whole frames, at least one, at most
// MaxPastedFrames. Nothing otherwise.
std::optional<std::vector<std::uint8_t>> FramesFromMime(QByteArrayView data);

// The data of the durations' MIME type for the frames' `durations` (one a
// frame, as FrameStore::DurationBlock gives them).
QByteArray DurationsMime(std::span<const FrameDuration> durations);
// The durations of `frameCount` pasted frames from that data: one a frame, or
// none when the data is not exactly that (they then follow the frame time).
std::vector<FrameDuration> DurationsFromMime(QByteArrayView data, std::size_t frameCount);

} // namespace dover
