#pragma once

// The commands for the user's cube, run without a window:
//
//   dover444 firmware IN --hardware HW.cube.json [--kind player|receiver] -o OUT.hex
//   dover444 hardware HW.cube.json
//   dover444 sketch IN --hardware HW.cube.json -o DIR [--force]
//
// `firmware` writes the player (the animation IN, each frame for its
// effective duration) or the receiver (no IN) for the wiring HW as Intel HEX,
// after saying how much of the flash it takes; `hardware` checks a profile
// and prints its pin table; `sketch` writes the Arduino sketch of the
// animation IN for the wiring HW into DIR/NAME (NAME from IN's file name; an
// existing DIR/NAME only with --force). Each gets what the command line's table parsed
// (its input, empty when none; its options by long name; its synopsis for a
// refusal) and returns the exit status: 0 done, 1 failed (the file and the
// reason on stderr, nothing written), 2 called wrongly.

#include "device/FirmwareImage.h"
#include "device/HardwareProfile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace dover {

int RunFirmwareCommand(const QString& input, const QMap<QString, QStringList>& given,
                       const QString& usage);
int RunHardwareCommand(const QString& input);
int RunSketchCommand(const QString& input, const QMap<QString, QStringList>& given, bool force);

// The texts of the two commands in --help and the manual page.
QString FirmwareCommandHelp();
QString HardwareCommandHelp();
QString SketchCommandHelp();

// The profile at `path`, checked; the file and the problem (naming the field
// at fault) on stderr when it cannot be used.
std::optional<HardwareProfile> LoadHardwareProfile(const QString& path);

// An image made for a profile, and the profile.
struct MadeFirmware {
    FirmwareHex image;
    HardwareProfile profile;
};
// Reads the profile at `hardware` (its problem naming the field) and, for
// the player, the animation `input` (.444 or project), and makes the image;
// refused, with the file and the reason on stderr, when any of them fails or
// the image does not fit the flash. Needs a QCoreApplication.
std::optional<MadeFirmware> MakeFirmwareFor(FirmwareKind kind, const QString& hardware,
                                            const QString& input);

} // namespace dover
