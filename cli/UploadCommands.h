#pragma once

// The command that writes firmware into the cube's Arduino:
//
//   dover444 upload [IN] --hardware HW.cube.json --port PORT
//                   [--kind player|receiver] [--baud N]
//
// IN is the animation the player is made for, or a finished Intel HEX image
// (.hex) written as it is; the receiver needs none. The upload runs avrdude
// (device/Upload.h). Exit status: 0 written, 1 failed (the reason on stderr;
// nothing was written when the board was not reached), 2 wrong usage.

#include <QString>
#include <QStringList>

namespace dover {

// `words` are the command line after "upload". Needs a QCoreApplication.
int RunUploadCommand(const QStringList& words);

// The help text of the command, for dover444 --help.
QString UploadCommandsHelp();

} // namespace dover
