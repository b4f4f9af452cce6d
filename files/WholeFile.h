#pragma once

// Reading an outside file whole, after the checks every such read makes
// before it takes a byte: something is there, it is no folder, it is a
// regular file (a named pipe would keep the program waiting for a writer, a
// device has no size to check), and it is within the size limit.

#include "files/FileProblems.h"

#include <QByteArray>
#include <QString>

class QFile;
class QFileInfo;

namespace dover {

// Whether the file can be read: the Failure (Missing, Folder, NotAFile or
// TooLarge) when it cannot.
Expected<void> CheckRegularFile(const QFileInfo& info, qint64 limit);
// Makes those checks and opens `file` (named already) for reading; the
// Failure (those, or Unreadable) when it cannot be.
Expected<void> OpenRegularFile(QFile& file, qint64 limit);

// The whole file, or the Failure (those, Unreadable, or TooLarge when it grew
// past the limit while it was read).
Expected<QByteArray> ReadWholeFile(const QString& path, qint64 limit);

} // namespace dover
