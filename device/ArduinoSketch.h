#pragma once

// The animation as an Arduino sketch for those who want the source: a folder
// NAME holding NAME.ino (the player: the layers multiplexed from timer 2, a
// thousand refreshes a second), wiring.h (the hardware profile as pin
// constants a hobbyist can change) and animation.h (the frames and their
// durations as a PROGMEM table). It builds unmodified for an Uno or a Nano
// in the Arduino IDE 1.8 and with arduino-builder, using nothing but the
// Arduino core. MakeArduinoSketch is a pure function; SaveArduinoSketch
// writes what it made.

#include "device/FirmwareImage.h"
#include "device/HardwareProfile.h"
#include "model/FrameTiming.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace dover {

// A sketch name the Arduino IDE 1.8 takes, made from any text (an animation's
// file name without its extension, already in Latin letters): ASCII letters,
// digits and '_' (every other character one '_'), beginning with a letter
// ("cube_" put before one that does not), at most 63 characters; "cube" for
// an empty text.
QString SketchName(QStringView text);

// The flash the sketch's code takes on an ATmega328P with the Arduino core:
// about 1,730 bytes as arduino-builder makes it (the chain's wiring, the
// larger), rounded up with room for the IDE's compiler; each frame adds 10.
inline constexpr std::size_t SketchCodeBytes = 2048;
inline constexpr std::size_t SketchFrameBytes = 10;

struct SketchFile {
    QString path; // inside the output folder: "wave/wave.ino"
    QByteArray text;
};

// The sketch, or why none can be made (a bad profile, no frames, an
// animation that does not fit the flash: then with both numbers).
struct ArduinoSketch {
    QString name;
    std::vector<SketchFile> files; // NAME.ino first
    FlashUse use;
    QString problem;
    bool Ok() const { return problem.isEmpty(); }
};

// What the sketch is made from. `frames` holds whole 8-byte frames,
// `durations` the effective duration of each (ms, 1-65535); `animationFile`
// and `profileFile` (file names, either may be empty) are named in the
// sketch's comments.
struct SketchInput {
    QString name; // taken through SketchName
    HardwareProfile profile;
    std::span<const std::uint8_t> frames;
    std::span<const FrameDuration> durations;
    QString animationFile;
    QString profileFile;
};
ArduinoSketch MakeArduinoSketch(const SketchInput& input);

// Whether writing the sketch into `folder` would replace something: the
// folder `folder`/NAME exists.
bool SketchExists(const ArduinoSketch& sketch, const QString& folder);

// Writes the sketch's files into `folder` (made when missing) as
// `folder`/NAME/...: a new NAME folder is written whole beside its place and
// then renamed into it, so a failure leaves nothing; into an existing one
// (only when `replace`) each file replaces its old copy whole, other files
// stay. The failure says why nothing, or not all, was written.
DeviceExpected<void> SaveArduinoSketch(const ArduinoSketch& sketch, const QString& folder,
                                       bool replace);

} // namespace dover
