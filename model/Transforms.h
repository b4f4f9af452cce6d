#pragma once

// Transforms of a whole frame: shifts, rotations, mirrors, inversion and
// filling or clearing a layer. Each is a pure function over the frame taken as
// one 64-bit word (FrameBits), written with a few shifts and masks, so that one
// costs a few nanoseconds and a million frames a few milliseconds.
//
// Coordinates as everywhere: x = column c (0 left), y = row r (0 back),
// z = layer L (0 top); LED n = 16L + 4r + c is bit n of the word.
//
// The registry (Transforms()) lists every transform with its menu text, its
// shortcut and the transform that undoes it, so that menus and undo commands
// are made from the table rather than from one branch per transform.

#include "model/Frame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dover {

// A frame as one word: LED n is bit n (= bit n mod 8 of byte n div 8).
using FrameBits = std::uint64_t;

constexpr FrameBits BitsOfFrame(const Frame& frame) {
    FrameBits bits = 0;
    for (std::size_t byte = 0; byte < FrameBytes; ++byte) {
        bits |= FrameBits{frame[byte]} << (8 * byte);
    }
    return bits;
}

constexpr Frame FrameOfBits(FrameBits bits) {
    Frame frame{};
    for (std::size_t byte = 0; byte < FrameBytes; ++byte) {
        frame[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
    }
    return frame;
}

constexpr FrameBits LedMask(int led) {
    return FrameBits{1} << led;
}

// Shifts by one LED. `wrap`: the plane that leaves on one side comes back on
// the other; otherwise it is lost and a dark plane enters.
FrameBits ShiftRight(FrameBits bits, bool wrap); // c + 1 (+x)
FrameBits ShiftLeft(FrameBits bits, bool wrap);  // c - 1
FrameBits ShiftFront(FrameBits bits, bool wrap); // r + 1 (+y, towards the viewer)
FrameBits ShiftBack(FrameBits bits, bool wrap);  // r - 1
FrameBits ShiftDown(FrameBits bits, bool wrap);  // L + 1 (+z, one layer down)
FrameBits ShiftUp(FrameBits bits, bool wrap);    // L - 1

// Quarter turns about the cube's centre.
// About the vertical axis, seen from the top: (L, r, c) -> (L, c, 3 - r).
FrameBits RotateClockwise(FrameBits bits);
FrameBits RotateCounterClockwise(FrameBits bits); // (L, r, c) -> (L, 3 - c, r)
// About the x axis, the top turning to the front: (L, r, c) -> (r, 3 - L, c).
FrameBits RotateForward(FrameBits bits);
FrameBits RotateBackward(FrameBits bits); // (L, r, c) -> (3 - r, L, c)
// About the y axis, the top turning to the right (clockwise seen from the
// front): (L, r, c) -> (c, r, 3 - L).
FrameBits RotateRight(FrameBits bits);
FrameBits RotateLeft(FrameBits bits); // (L, r, c) -> (3 - c, r, L)

FrameBits MirrorX(FrameBits bits); // c -> 3 - c
FrameBits MirrorY(FrameBits bits); // r -> 3 - r
FrameBits MirrorZ(FrameBits bits); // L -> 3 - L

FrameBits Invert(FrameBits bits);
// Every LED of layer `layer` (0 to 3) lit, or dark; the other layers unchanged.
FrameBits FillLayer(FrameBits bits, int layer);
FrameBits ClearLayer(FrameBits bits, int layer);

enum class TransformId : std::uint8_t {
    ShiftRight,
    ShiftLeft,
    ShiftFront,
    ShiftBack,
    ShiftDown,
    ShiftUp,
    WrapRight,
    WrapLeft,
    WrapFront,
    WrapBack,
    WrapDown,
    WrapUp,
    RotateClockwise,
    RotateCounterClockwise,
    RotateForward,
    RotateBackward,
    RotateRight,
    RotateLeft,
    MirrorX,
    MirrorY,
    MirrorZ,
    Invert,
    FillLayerA,
    FillLayerB,
    FillLayerC,
    FillLayerD,
    ClearLayerA,
    ClearLayerB,
    ClearLayerC,
    ClearLayerD,
};

// The menu sections, in menu order.
enum class TransformGroup : std::uint8_t { Shift, Rotate, Mirror, Invert, Layer };

// The context under which the transforms' texts are translated.
inline constexpr char TransformContext[] = "Transforms";

struct TransformEntry {
    TransformId Id;
    // A stable name, for settings and tests: "shift-right", "rotate-cw", ...
    std::string_view Key;
    // The menu text: a Russian source text, to be translated under
    // TransformContext.
    const char* Text;
    // The shortcut in QKeySequence's portable text ("Ctrl+Right"), or "".
    const char* Shortcut;
    TransformGroup Group;
    FrameBits (*Apply)(FrameBits);
    // The transform that restores every frame this one was applied to; none
    // when a plane is lost (a shift without wrap) or overwritten (a layer
    // filled or cleared). Undo of an invertible transform over all frames
    // applies it instead of keeping the frames.
    std::optional<TransformId> Inverse;
    // For a shift without wrap: the same shift with wrap, which the menu's
    // "С переносом" check selects. Every other transform: its own id.
    TransformId Wrapped;
    // Whether the menu shows it as an item of its own; the wrapping shifts
    // are reached through Wrapped instead.
    bool MenuItem;
};

// Every transform, in TransformId order (which is also menu order).
std::span<const TransformEntry> Transforms();
const TransformEntry& TransformOf(TransformId id);
// The transform named `key`, or nullptr.
const TransformEntry* FindTransform(std::string_view key);

// A set of transforms: bit i stands for the transform of TransformId i.
using TransformSet = std::uint64_t;

constexpr TransformSet TransformBit(TransformId id) {
    return TransformSet{1} << static_cast<int>(id);
}

// The transforms that would change at least one whole frame of `bytes`, the
// ones a menu offers. A run of equal frames is looked at once, and the scan
// stops as soon as every transform is known to change something, so an
// animation that is not made of symmetric frames costs a few frames.
TransformSet TransformsThatChange(std::span<const std::uint8_t> bytes);

// Applies `transform` to every whole frame in `bytes`, in place. Bytes after
// the last whole frame are left alone.
void ApplyToFrames(const TransformEntry& transform, std::span<std::uint8_t> bytes);
void ApplyToFrames(FrameBits (*apply)(FrameBits), std::span<std::uint8_t> bytes);

} // namespace dover
