#include "model/Transforms.h"

#include "model/LedAddressing.h"
#include "model/Registry.h"
#include "model/TextSource.h"

#include <array>
#include <cassert>
#include <cstring>

namespace dover {

namespace {

// The LEDs of one plane, as masks of the word.
constexpr FrameBits FirstColumn = 0x1111'1111'1111'1111; // c = 0
constexpr FrameBits LastColumn = 0x8888'8888'8888'8888;  // c = 3
constexpr FrameBits FirstRow = 0x000F'000F'000F'000F;    // r = 0
constexpr FrameBits LastRow = 0xF000'F000'F000'F000;     // r = 3
constexpr FrameBits TopLayer = 0xFFFF;                   // L = 0
constexpr int LayerBits = 16;

// Swaps every bit of `mask` with the bit `distance` places above it.
constexpr FrameBits DeltaSwap(FrameBits bits, FrameBits mask, int distance) {
    const FrameBits t = ((bits >> distance) ^ bits) & mask;
    return bits ^ t ^ (t << distance);
}

// A 4x4 transpose of two of the coordinates, in two swaps: the off-diagonal
// 2x2 blocks change places, then the off-diagonal bits within each block.
// (r, c) -> (c, r) in every layer.
constexpr FrameBits TransposeRowsColumns(FrameBits bits) {
    bits = DeltaSwap(bits, 0x00CC'00CC'00CC'00CC, 6);
    return DeltaSwap(bits, 0x0A0A'0A0A'0A0A'0A0A, 3);
}
// (L, r) -> (r, L) in every column.
constexpr FrameBits TransposeLayersRows(FrameBits bits) {
    bits = DeltaSwap(bits, 0x0000'0000'FF00'FF00, 24);
    return DeltaSwap(bits, 0x0000'F0F0'0000'F0F0, 12);
}
// (L, c) -> (c, L) in every row.
constexpr FrameBits TransposeLayersColumns(FrameBits bits) {
    bits = DeltaSwap(bits, 0x0000'0000'CCCC'CCCC, 30);
    return DeltaSwap(bits, 0x0000'AAAA'0000'AAAA, 15);
}

// A shift as a transform of the registry, with or without wrap.
template <FrameBits (*Shift)(FrameBits, bool), bool Wrap> FrameBits Shifted(FrameBits bits) {
    return Shift(bits, Wrap);
}
template <int Layer> FrameBits FillOne(FrameBits bits) {
    return FillLayer(bits, Layer);
}
template <int Layer> FrameBits ClearOne(FrameBits bits) {
    return ClearLayer(bits, Layer);
}

using T = TransformId;
using G = TransformGroup;

constexpr std::array<TransformEntry, 30> TransformTable = {{
    {T::ShiftRight, "shift-right", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вправо"), "Ctrl+Right",
     G::Shift, Shifted<ShiftRight, false>, std::nullopt, T::WrapRight, true},
    {T::ShiftLeft, "shift-left", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть влево"), "Ctrl+Left",
     G::Shift, Shifted<ShiftLeft, false>, std::nullopt, T::WrapLeft, true},
    {T::ShiftFront, "shift-front", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вперёд"), "Ctrl+Down",
     G::Shift, Shifted<ShiftFront, false>, std::nullopt, T::WrapFront, true},
    {T::ShiftBack, "shift-back", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть назад"), "Ctrl+Up",
     G::Shift, Shifted<ShiftBack, false>, std::nullopt, T::WrapBack, true},
    {T::ShiftDown, "shift-down", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вниз"), "Ctrl+PgDown",
     G::Shift, Shifted<ShiftDown, false>, std::nullopt, T::WrapDown, true},
    {T::ShiftUp, "shift-up", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вверх"), "Ctrl+PgUp",
     G::Shift, Shifted<ShiftUp, false>, std::nullopt, T::WrapUp, true},
    {T::WrapRight, "wrap-right", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вправо с переносом"), "",
     G::Shift, Shifted<ShiftRight, true>, T::WrapLeft, T::WrapRight, false},
    {T::WrapLeft, "wrap-left", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть влево с переносом"), "",
     G::Shift, Shifted<ShiftLeft, true>, T::WrapRight, T::WrapLeft, false},
    {T::WrapFront, "wrap-front", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вперёд с переносом"), "",
     G::Shift, Shifted<ShiftFront, true>, T::WrapBack, T::WrapFront, false},
    {T::WrapBack, "wrap-back", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть назад с переносом"), "",
     G::Shift, Shifted<ShiftBack, true>, T::WrapFront, T::WrapBack, false},
    {T::WrapDown, "wrap-down", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вниз с переносом"), "",
     G::Shift, Shifted<ShiftDown, true>, T::WrapUp, T::WrapDown, false},
    {T::WrapUp, "wrap-up", QT_TRANSLATE_NOOP("Transforms", "Сдвинуть вверх с переносом"), "",
     G::Shift, Shifted<ShiftUp, true>, T::WrapDown, T::WrapUp, false},
    {T::RotateClockwise, "rotate-cw",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть по часовой стрелке (вид сверху)"), "Ctrl+R",
     G::Rotate, dover::RotateClockwise, T::RotateCounterClockwise, T::RotateClockwise, true},
    {T::RotateCounterClockwise, "rotate-ccw",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть против часовой стрелки (вид сверху)"),
     "Ctrl+Shift+R", G::Rotate, dover::RotateCounterClockwise, T::RotateClockwise,
     T::RotateCounterClockwise, true},
    {T::RotateForward, "rotate-forward",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть вокруг оси X: верх вперёд"), "", G::Rotate,
     dover::RotateForward, T::RotateBackward, T::RotateForward, true},
    {T::RotateBackward, "rotate-backward",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть вокруг оси X: верх назад"), "", G::Rotate,
     dover::RotateBackward, T::RotateForward, T::RotateBackward, true},
    {T::RotateRight, "rotate-right",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть вокруг оси Y: верх вправо"), "", G::Rotate,
     dover::RotateRight, T::RotateLeft, T::RotateRight, true},
    {T::RotateLeft, "rotate-left",
     QT_TRANSLATE_NOOP("Transforms", "Повернуть вокруг оси Y: верх влево"), "", G::Rotate,
     dover::RotateLeft, T::RotateRight, T::RotateLeft, true},
    {T::MirrorX, "mirror-x", QT_TRANSLATE_NOOP("Transforms", "Отразить по X (слева направо)"), "",
     G::Mirror, dover::MirrorX, T::MirrorX, T::MirrorX, true},
    {T::MirrorY, "mirror-y", QT_TRANSLATE_NOOP("Transforms", "Отразить по Y (спереди назад)"), "",
     G::Mirror, dover::MirrorY, T::MirrorY, T::MirrorY, true},
    {T::MirrorZ, "mirror-z", QT_TRANSLATE_NOOP("Transforms", "Отразить по Z (сверху вниз)"), "",
     G::Mirror, dover::MirrorZ, T::MirrorZ, T::MirrorZ, true},
    {T::Invert, "invert", QT_TRANSLATE_NOOP("Transforms", "Инвертировать"), "", G::Invert,
     dover::Invert, T::Invert, T::Invert, true},
    {T::FillLayerA, "fill-layer-a", QT_TRANSLATE_NOOP("Transforms", "Зажечь слой A"), "", G::Layer,
     FillOne<0>, std::nullopt, T::FillLayerA, true},
    {T::FillLayerB, "fill-layer-b", QT_TRANSLATE_NOOP("Transforms", "Зажечь слой B"), "", G::Layer,
     FillOne<1>, std::nullopt, T::FillLayerB, true},
    {T::FillLayerC, "fill-layer-c", QT_TRANSLATE_NOOP("Transforms", "Зажечь слой C"), "", G::Layer,
     FillOne<2>, std::nullopt, T::FillLayerC, true},
    {T::FillLayerD, "fill-layer-d", QT_TRANSLATE_NOOP("Transforms", "Зажечь слой D"), "", G::Layer,
     FillOne<3>, std::nullopt, T::FillLayerD, true},
    {T::ClearLayerA, "clear-layer-a", QT_TRANSLATE_NOOP("Transforms", "Погасить слой A"), "",
     G::Layer, ClearOne<0>, std::nullopt, T::ClearLayerA, true},
    {T::ClearLayerB, "clear-layer-b", QT_TRANSLATE_NOOP("Transforms", "Погасить слой B"), "",
     G::Layer, ClearOne<1>, std::nullopt, T::ClearLayerB, true},
    {T::ClearLayerC, "clear-layer-c", QT_TRANSLATE_NOOP("Transforms", "Погасить слой C"), "",
     G::Layer, ClearOne<2>, std::nullopt, T::ClearLayerC, true},
    {T::ClearLayerD, "clear-layer-d", QT_TRANSLATE_NOOP("Transforms", "Погасить слой D"), "",
     G::Layer, ClearOne<3>, std::nullopt, T::ClearLayerD, true},
}};

static_assert(InIdOrder<TransformEntry>(TransformTable), "TransformOf indexes the table by id");
static_assert(TransformTable.size() < 64, "a TransformSet has a bit for every transform");

} // namespace

FrameBits ShiftRight(FrameBits bits, bool wrap) {
    const FrameBits moved = (bits << 1) & ~FirstColumn;
    return wrap ? moved | ((bits & LastColumn) >> 3) : moved;
}

FrameBits ShiftLeft(FrameBits bits, bool wrap) {
    const FrameBits moved = (bits >> 1) & ~LastColumn;
    return wrap ? moved | ((bits & FirstColumn) << 3) : moved;
}

FrameBits ShiftFront(FrameBits bits, bool wrap) {
    const FrameBits moved = (bits << 4) & ~FirstRow;
    return wrap ? moved | ((bits & LastRow) >> 12) : moved;
}

FrameBits ShiftBack(FrameBits bits, bool wrap) {
    const FrameBits moved = (bits >> 4) & ~LastRow;
    return wrap ? moved | ((bits & FirstRow) << 12) : moved;
}

FrameBits ShiftDown(FrameBits bits, bool wrap) {
    const FrameBits moved = bits << LayerBits;
    return wrap ? moved | (bits >> (3 * LayerBits)) : moved;
}

FrameBits ShiftUp(FrameBits bits, bool wrap) {
    const FrameBits moved = bits >> LayerBits;
    return wrap ? moved | (bits << (3 * LayerBits)) : moved;
}

FrameBits MirrorX(FrameBits bits) {
    // Columns 0 1 | 2 3 change places as pairs, then within each pair.
    bits = ((bits >> 2) & 0x3333'3333'3333'3333) | ((bits & 0x3333'3333'3333'3333) << 2);
    return ((bits >> 1) & 0x5555'5555'5555'5555) | ((bits & 0x5555'5555'5555'5555) << 1);
}

FrameBits MirrorY(FrameBits bits) {
    bits = ((bits >> 8) & 0x00FF'00FF'00FF'00FF) | ((bits & 0x00FF'00FF'00FF'00FF) << 8);
    return ((bits >> 4) & 0x0F0F'0F0F'0F0F'0F0F) | ((bits & 0x0F0F'0F0F'0F0F'0F0F) << 4);
}

FrameBits MirrorZ(FrameBits bits) {
    bits = (bits >> 32) | (bits << 32);
    return ((bits >> 16) & 0x0000'FFFF'0000'FFFF) | ((bits & 0x0000'FFFF'0000'FFFF) << 16);
}

// Each quarter turn is a transpose of the two coordinates it mixes followed by
// a mirror of one of them.
FrameBits RotateClockwise(FrameBits bits) {
    return MirrorX(TransposeRowsColumns(bits));
}

FrameBits RotateCounterClockwise(FrameBits bits) {
    return MirrorY(TransposeRowsColumns(bits));
}

FrameBits RotateForward(FrameBits bits) {
    return MirrorY(TransposeLayersRows(bits));
}

FrameBits RotateBackward(FrameBits bits) {
    return MirrorZ(TransposeLayersRows(bits));
}

FrameBits RotateRight(FrameBits bits) {
    return MirrorX(TransposeLayersColumns(bits));
}

FrameBits RotateLeft(FrameBits bits) {
    return MirrorZ(TransposeLayersColumns(bits));
}

FrameBits Invert(FrameBits bits) {
    return ~bits;
}

FrameBits FillLayer(FrameBits bits, int layer) {
    assert(layer >= 0 && layer < LayerCount);
    return bits | (TopLayer << (LayerBits * layer));
}

FrameBits ClearLayer(FrameBits bits, int layer) {
    assert(layer >= 0 && layer < LayerCount);
    return bits & ~(TopLayer << (LayerBits * layer));
}

std::span<const TransformEntry> Transforms() {
    return TransformTable;
}

const TransformEntry& TransformOf(TransformId id) {
    return TransformTable[static_cast<std::size_t>(id)];
}

const TransformEntry* FindTransform(std::string_view key) {
    return FindByKey<TransformEntry>(TransformTable, key);
}

TransformSet TransformsThatChange(std::span<const std::uint8_t> bytes) {
    // The transforms not yet seen to change a frame; each leaves the list as
    // soon as one does, so that a frame costs only what is still unknown.
    std::array<const TransformEntry*, TransformTable.size()> unknown{};
    std::size_t unknownCount = 0;
    for (const TransformEntry& entry : TransformTable) {
        unknown[unknownCount++] = &entry;
    }
    TransformSet acting = 0;
    const std::size_t whole = bytes.size() - bytes.size() % FrameBytes;
    for (std::size_t at = 0; at < whole && unknownCount > 0; at += FrameBytes) {
        if (at > 0 &&
            std::memcmp(bytes.data() + at, bytes.data() + at - FrameBytes, FrameBytes) == 0) {
            continue;
        }
        Frame frame;
        std::memcpy(frame.data(), bytes.data() + at, FrameBytes);
        const FrameBits bits = BitsOfFrame(frame);
        for (std::size_t i = 0; i < unknownCount;) {
            if (unknown[i]->Apply(bits) != bits) {
                acting |= TransformBit(unknown[i]->Id);
                unknown[i] = unknown[--unknownCount];
            } else {
                ++i;
            }
        }
    }
    return acting;
}

void ApplyToFrames(const TransformEntry& transform, std::span<std::uint8_t> bytes) {
    ApplyToFrames(transform.Apply, bytes);
}

void ApplyToFrames(FrameBits (*apply)(FrameBits), std::span<std::uint8_t> bytes) {
    const std::size_t whole = bytes.size() - bytes.size() % FrameBytes;
    for (std::size_t at = 0; at < whole; at += FrameBytes) {
        Frame frame;
        std::memcpy(frame.data(), bytes.data() + at, FrameBytes);
        frame = FrameOfBits(apply(BitsOfFrame(frame)));
        std::memcpy(bytes.data() + at, frame.data(), FrameBytes);
    }
}

} // namespace dover
