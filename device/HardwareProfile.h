#pragma once

// How a user's cube is wired to its Arduino: the hardware profile, read from
// and written to a `*.cube.json` file. Pure rules: reading checks every field
// and names the one that is wrong; nothing here touches a file or a port.
//
//   {
//     "format": "dover444-hardware", "version": 1,
//     "board": "uno",
//     "layers": ["A0", "A1", "A2", "A3"],
//     "layerActive": "high",
//     "columns": [0, 1, ..., 15],
//     "shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},
//     "columnActive": "high"
//   }

#include "device/DeviceFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace dover {

// An Arduino pin by its number: 0-13 are D0-D13 (D0-D7 on port D, D8-D13 on
// port B), 14-19 are A0-A5 (port C).
using ArduinoPin = std::uint8_t;
inline constexpr int ArduinoPinCount = 20;

// "D7", "A3"; an empty string for a number outside 0-19.
QString PinName(int pin);
// The pin a name gives ("D0"-"D13", "A0"-"A5", exactly so), or nothing.
std::optional<ArduinoPin> PinFromName(const QString& name);

// Every board is an ATmega328P at 16 MHz; they differ in the bootloader's rate.
enum class Board : std::uint8_t { Uno, Nano, NanoOld };
QString BoardId(Board board);    // "uno", "nano", "nano-old"
int BootloaderBaud(Board board); // 115200, or 57600 for nano-old

// The level of an output that lights: a layer's switch, or a column's LED.
enum class ActiveLevel : std::uint8_t { High, Low };

// A chain of 74HC595 feeding the columns. Output 0 is Q0 of the register
// nearest the board, output 8 Q0 of the next; the last bit shifted before the
// latch lands on output 0.
struct ShiftChain {
    ArduinoPin data = 11;
    ArduinoPin clock = 13;
    ArduinoPin latch = 10;
    int registers = 2; // 1 to MaxShiftRegisters
    bool operator==(const ShiftChain&) const = default;
};
inline constexpr int MaxShiftRegisters = 4;

struct HardwareProfile {
    Board board = Board::Uno;
    // Layers A (top) to D (bottom): the pin of each.
    std::array<ArduinoPin, 4> layers{14, 15, 16, 17};
    ActiveLevel layerActive = ActiveLevel::High;
    // Column k = 4 * row + column of every layer: an Arduino pin, or with a
    // chain (shift set) an output of the chain, 0 to 8 * registers - 1.
    std::array<std::uint8_t, 16> columns{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ActiveLevel columnActive = ActiveLevel::High;
    std::optional<ShiftChain> shift = ShiftChain{};
    bool operator==(const HardwareProfile&) const = default;
};

// Today's wiring (firmware/CubeWiring.h): two 74HC595 on the SPI pins (D11
// data, D13 clock, D10 latch), output k = column k, layers on A0-A3, both
// active high. The default-constructed profile is this one.
HardwareProfile DefaultHardwareProfile();

// What reading a profile found: the profile, or the failure naming the field
// at fault ("columns[3]", "shift.latch", "version") and what is wrong with it,
// its message "columns[3]: ..." in one line.
using ProfileRead = DeviceExpected<HardwareProfile>;

// Reads and checks a profile file's bytes (any size; never throws).
ProfileRead ReadHardwareProfile(const QByteArray& json);
// The same checks on a profile already in memory (pins twice, chain outputs
// beyond the chain...). The profile itself when it is good.
ProfileRead CheckHardwareProfile(const HardwareProfile& profile);
// Whether the receiver (which needs D0/D1 for the serial line) can run with
// it: the profile, or the failure of the column/layer on D0 or D1.
ProfileRead CheckForReceiver(const HardwareProfile& profile);

// The profile as a file, readable by ReadHardwareProfile.
QByteArray WriteHardwareProfile(const HardwareProfile& profile);

// The pin table as lines of text: each layer and column with its pin (or
// chain output), the chain's pins and the active levels.
QStringList PinTableLines(const HardwareProfile& profile);

} // namespace dover
