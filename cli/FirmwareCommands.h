#pragma once

// The commands for the user's cube, run without a window:
//
//   dover444 firmware IN --hardware HW.cube.json [--kind player|receiver] -o OUT.hex
//   dover444 hardware HW.cube.json
//
// `firmware` writes the player (the animation IN, each frame for its
// effective duration) or the receiver (no IN) for the wiring HW as Intel HEX,
// after saying how much of the flash it takes; `hardware` checks a profile
// and prints its pin table. Each takes the words after its name and returns
// the exit status: 0 done, 1 failed (the file and the reason on stderr,
// nothing written), 2 called wrongly.

#include <QStringList>

namespace dover {

int RunFirmwareCommand(const QStringList& words);
int RunHardwareCommand(const QStringList& words);

} // namespace dover
