#pragma once

// Replacing a file without ever leaving it half written: the new content goes
// to a new file beside the old one, which takes the name only once all of it
// was written. Whatever fails (the folder cannot be written, the disk is full,
// a write falls short), the previous file stays as it was and the new one is
// removed.

#include "files/FileProblems.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

class QFileDevice;
class QIODevice;

namespace dover {

// `write` puts the new content on the device it is given and returns false
// when a write fell short. Each function's Failure is Unwritable and carries
// the system's reason.
using ContentWriter = std::function<bool(QIODevice&)>;
// Puts what was written to an open file on the disk before it takes its name;
// the Failure (Unwritable, the system's reason) when the disk did not take it.
using DiskSync = std::function<Expected<void>(QFileDevice&)>;

// fsync() where the system has one; nothing to wait for elsewhere.
Expected<void> SyncToDisk(QFileDevice& file);

// Also waits until the new content is on the disk before it takes the name,
// so even a crash of the system right after leaves the old or the new file,
// whole. For the user's own work. A name too long for QSaveFile (whose commit
// syncs by itself) is written through a short-named new file, which `sync`
// puts on the disk before the rename.
Expected<void> ReplaceFileSynced(const QString& path, const ContentWriter& write,
                                 const DiskSync& sync = SyncToDisk);
// Does not wait for the disk: for files that every save writes again. The
// new file keeps the permissions of the one it replaces; a write-protected
// file is not replaced. Both write through a symbolic link to the file it
// leads to, which is replaced in the same way.
Expected<void> ReplaceFile(const QString& path, const ContentWriter& write);

// Puts all of `bytes` on the device, going on after writes that take only a
// part; false when a write takes nothing or fails.
bool WriteAll(QIODevice& device, QByteArrayView bytes);

} // namespace dover
