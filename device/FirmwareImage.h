#pragma once

// Firmware made for the user's cube without a compiler: the prebuilt receiver
// and player images (built from firmware/ with avr-gcc and carried by the
// program) with a hardware profile, and for the player an animation, written
// into them, given out as Intel HEX for avrdude.

#include "device/HardwareProfile.h"
#include "model/FrameTiming.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dover {

enum class FirmwareKind : std::uint8_t { Player, Receiver };

// The flash an ATmega328P leaves to a program beside optiboot's 512 bytes.
inline constexpr std::size_t FlashCapacity = 32256;

// How much of the flash an image takes: the program with its profile and,
// for the player, the animation's table.
struct FlashUse {
    std::size_t bytes = 0;
    std::size_t capacity = FlashCapacity;
    bool Fits() const { return bytes <= capacity; }
};

// "Анимация займёт N байт из M".
QString FlashUseText(const FlashUse& use);

// Whether this build carries the prebuilt images (it does when built with
// the firmware); without them MakeFirmwareHex says so.
bool FirmwareImagesCarried();

// The flash the image would take. `frames` holds whole 8-byte frames,
// `durations` the effective duration of each (ms, 1-65535); both are
// ignored for the receiver.
FlashUse MeasureFlash(FirmwareKind kind, std::span<const std::uint8_t> frames,
                      std::span<const FrameDuration> durations);

// An image ready for avrdude, or why none could be made (a profile the kind
// cannot use, an animation that does not fit, no images in this build): then
// `hex` is empty and `problem` says what is wrong, with both numbers when it
// does not fit.
struct FirmwareHex {
    QByteArray hex; // Intel HEX text
    FlashUse use;
    QString problem;
    bool Ok() const { return problem.isEmpty(); }
};
FirmwareHex MakeFirmwareHex(FirmwareKind kind, const HardwareProfile& profile,
                            std::span<const std::uint8_t> frames,
                            std::span<const FrameDuration> durations);

// The same as raw flash bytes from address 0 (for tests and the simulator).
struct FirmwareBytes {
    QByteArray flash;
    FlashUse use;
    QString problem;
};
FirmwareBytes MakeFirmwareBytes(FirmwareKind kind, const HardwareProfile& profile,
                                std::span<const std::uint8_t> frames,
                                std::span<const FrameDuration> durations);

// The player's animation tables: plain (per frame its duration, 2 bytes low
// first, then its 8 bytes) and packed (device/FramePacking.h). The image
// carries whichever is smaller.
std::vector<std::uint8_t> PlainFrameTable(std::span<const std::uint8_t> frames,
                                          std::span<const FrameDuration> durations);
std::vector<std::uint8_t> PackedFrameTable(std::span<const std::uint8_t> frames,
                                           std::span<const FrameDuration> durations);

// Intel HEX of `bytes` placed from `address`: data records of 16 bytes
// (extended segment address records past 64 KiB), then the end record.
QByteArray IntelHex(std::span<const std::uint8_t> bytes, std::uint32_t address = 0);

} // namespace dover
