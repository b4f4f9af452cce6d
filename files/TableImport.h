#pragma once

// Reading an animation back from a firmware table: any export profile that
// holds the frames (its own files are recognised by their first bytes, the
// others by their extension), or the arrays of bytes of any C source, 8 bytes
// a frame. Nothing is changed here: the caller gets how the file is read and
// the animation, or the Failure saying why there is none and, when a C source
// holds several arrays, the list to pick one from.

#include "files/ExportProfiles.h"

#include <QString>

#include <optional>

namespace dover {

// The largest table file that is read (a C table of 1,000,000 frames is about
// 60 MB).
inline constexpr qint64 MaxImportFileSize = qint64{512} * 1024 * 1024;

struct ImportRequest {
    const ExportProfile* profile = nullptr; // nullptr: recognised from the file
    // The layout options to undo. Nothing: the ones the file names (the h,
    // words and db profiles write theirs at the top), else none. Given ones
    // that differ from what the file names are refused.
    std::optional<ExportOptions> options;
    QString table; // the array to read, when a C source holds several
};

// How a table file is read, and what reading it gave (TableRead): the
// animation or its Failure, with the arrays to pick from.
struct ImportedTable : TableRead {
    const ExportProfile* profile = nullptr; // what it was read as
    ExportOptions options;                  // the layout options undone
    bool optionsNamed = false;              // the file says them (h, words, db)
};

// The profile a file is read as when none is asked for: the one whose own
// files begin like `head`; else by the extension of `fileName` (".asm" dt
// lines, ".s" .db lines, ".bin" and ".444" raw frames); else C arrays of bytes.
const ExportProfile& ImportProfileFor(QByteArrayView head, const QString& fileName);

// Reads the file content `content` (its name gives the extension).
ImportedTable ImportTables(QByteArrayView content, const QString& fileName,
                           const ImportRequest& request = {});
// The same for the file at `path`, read whole after the usual checks: the
// Failure of a file that cannot be read at all, else as above.
Expected<ImportedTable> ImportTableFile(const QString& path, const ImportRequest& request = {});

} // namespace dover
