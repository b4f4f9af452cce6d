#pragma once

// The firmware tables exported beside every saved animation: the C file and
// the assembler file of the "c" and "asm" export profiles (ExportProfiles.h),
// named after the saved file.

#include "files/ExportProfiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace dover {

enum class FirmwareTable { C, Assembler };

// The saved path less its extension (".444", or ".d444" for a project); the
// dot before it stays (".../wave.444" -> ".../wave."). A file part without a
// dot gets one (".../wave" -> ".../wave.").
QString ExportBasePath(const QString& savedPath);
// The file a table goes to: the base path followed by "c" or "asm".
QString TablePath(FirmwareTable table, const QString& savedPath);
// The name the tables are known by after "effect_": the file part of the base
// path with every dot removed ("my.anim." -> "myanim"). When that is not made
// of ASCII letters, digits and '_' alone, its Cyrillic letters are written in
// Latin ones (GOST 7.79-2000 system B) and then every other character becomes
// '_' ("rain-2" -> "rain_2", "волна" -> "volna"), so the tables always compile.
QString EffectName(const QString& basePath);
// The effect name as the tables spell it (ASCII).
QByteArray EffectNameBytes(const QString& basePath);
// "effect_" followed by the effect name: the array and label name.
QByteArray TableName(QByteArrayView effect);
// The array and label name of an export written to `exportPath` (any
// profile's extension): what the export preview shows and the file holds.
QByteArray ExportTableName(const QString& exportPath);

// The export profile of a table.
const ExportProfile& TableProfile(FirmwareTable table);
// Replaces the file at `path` with the table of the animation `bytes` under
// the name effect_`effect` (ReplaceFile: a failure leaves the previous file as
// it was; not waited onto the disk, since every save writes the tables again).
// The Failure (Unwritable) carries the system's reason.
Expected<void> SaveTableFile(FirmwareTable table, const QString& path, QByteArrayView effect,
                             std::span<const std::uint8_t> bytes);

// Whether a file beginning with `head` is a table this program wrote, and so
// may be replaced without asking. A C table begins with the include line, an
// empty line and "const unsigned char effect_"; an assembler table begins with
// a line "effect_..." ended by CR LF, followed by two tabs and "dt 0x".
bool IsExportedTable(FirmwareTable table, QByteArrayView head);

// A file that could not be written, and why (Unwritable, the system's reason).
struct WriteFailure {
    QString Path;
    Failure Why;
    bool operator==(const WriteFailure&) const = default;
};

// Asked before an existing file that is not one of our tables is replaced;
// true lets the table replace it.
using MayReplace = std::function<bool(const QString& path)>;

// Writes the C and the assembler table of the animation `bytes` beside the
// saved file `savedPath` (a .444 or a project file). Nothing there, a folder (the
// write fails and says so) or one of our own earlier tables is replaced
// without asking; anything else only when `mayReplace` agrees. A table whose
// path is the saved file's own is not written. One table's
// failure does not stop the other; returns the files that failed.
QList<WriteFailure> ExportFirmwareTables(const QString& savedPath,
                                         std::span<const std::uint8_t> bytes,
                                         const MayReplace& mayReplace);

} // namespace dover
