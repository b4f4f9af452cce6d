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

#include <QMap>
#include <QString>
#include <QStringList>

namespace dover {

// Runs upload with what the command line's table parsed: its input (empty
// when none) and its options by long name (--hardware, --port, --kind,
// --baud); `usage` is its synopsis, shown when the words make no upload.
// Needs a QCoreApplication.
int RunUploadCommand(const QString& input, const QMap<QString, QStringList>& given,
                     const QString& usage);

// Why --kind cannot take `value` (empty when it can).
QString CheckUploadKind(const QString& value);

// The command's text in --help and the manual page.
QString UploadCommandHelp();

} // namespace dover
