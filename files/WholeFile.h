#pragma once

// Reading an outside file whole, after the checks every such read makes
// before it takes a byte: something is there, it is no folder, it is a
// regular file (a named pipe would keep the program waiting for a writer, a
// device has no size to check), and it is within the size limit.

#include <QByteArray>
#include <QString>

class QFile;
class QFileInfo;

namespace dover {

// Why the file cannot be read, as a sentence for the user; empty when it can.
QString RegularFileProblem(const QFileInfo& info, qint64 limit);
// Makes those checks and opens `file` (named already) for reading: the
// sentence for the user when it cannot be, empty when it is open.
QString OpenRegularFile(QFile& file, qint64 limit);

struct WholeFile {
    QByteArray bytes;
    QString problem; // empty when `bytes` is the whole file
};

WholeFile ReadWholeFile(const QString& path, qint64 limit);

} // namespace dover
