#include "files/ReplaceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif
#include <system_error>

namespace dover {

namespace {

// rw-r--r--, for a file that did not exist before.
constexpr QFileDevice::Permissions NewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::ReadOther;

std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The longest file name QSaveFile can replace: it needs seven bytes more for
// the new file's name, within the file systems' 255.
constexpr qsizetype LongestSaveFileName = 255 - 7;

// The file that writing to `path` reaches: `path` itself, or the end of its
// chain of symbolic links (which need not exist yet). A chain that does not end
// is left to the rename to refuse.
QString LinkTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.isSymLink() ? path : info.filePath();
}

// A write that failed, for the system's `reason`.
Failure Unwritable(QString reason) {
    return Failure::Because(FileProblem::Unwritable, std::move(reason));
}

// Swaps the files `from` and `to` in one step, where the system can (Linux,
// with both files there): readers of `to` see the old file or the new one,
// never neither. Where a rename over an existing file would make ext4 place
// all of the new file on the disk at once (its guard for files renamed
// without a sync), the swap does not, and the old file then goes with the
// name `from`. False when the files could not be swapped; nothing changed.
bool ExchangeFiles(const QString& from, const QString& to) {
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), RENAME_EXCHANGE) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// Writes a new file with a short name of its own beside the file `path` leads
// to, and renames it over that file once it is whole (and, with a `sync`, on
// the disk). A name as long as the file system allows can so still be replaced.
Expected<void> ReplaceThroughNewFile(const QString& path, const ContentWriter& write,
                                     const DiskSync& sync) {
    // A symbolic link stays a link: the file it leads to takes the content.
    const QString target = LinkTarget(path);
    // A rename would go over a write-protected file as if it were not; the
    // protection is the user's word that the file stays.
    const QFileInfo old(target);
    if (old.isFile() && !old.isWritable()) {
        return Unwritable(
            QCoreApplication::translate("dover::ReplaceFile", "он защищён от записи"));
    }
    QTemporaryFile file(old.absolutePath() + QLatin1String("/.dover444-XXXXXX"));
    if (!file.open()) {
        return Unwritable(file.errorString());
    }
    if (!write(file) || !file.flush()) {
        return Unwritable(file.errorString()); // the new file is removed with `file`
    }
    file.setPermissions(old.isFile() ? old.permissions() : NewFilePermissions);
    if (sync) {
        if (Expected<void> synced = sync(file); !synced) {
            return synced;
        }
    }
    file.close();
    // Only a regular file is swapped out: a folder of that name must not
    // move away under a hidden name; the rename below refuses it.
    if (old.isFile() && !old.isSymLink() && ExchangeFiles(file.fileName(), target)) {
        return {}; // `file` now names the old content, and takes it away
    }
    std::error_code error;
    std::filesystem::rename(NativePath(file.fileName()), NativePath(target), error);
    if (error) {
        return Unwritable(QString::fromStdString(error.message()));
    }
    file.setAutoRemove(false); // it has the new name now
    return {};
}

} // namespace

Expected<void> SyncToDisk(QFileDevice& file) {
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        return Unwritable(QString::fromLocal8Bit(std::strerror(errno)));
    }
#else
    Q_UNUSED(file);
#endif
    return {};
}

bool WriteAll(QIODevice& device, QByteArrayView bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 put = device.write(bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            return false;
        }
        done += put;
    }
    return true;
}

Expected<void> ReplaceFileSynced(const QString& path, const ContentWriter& write,
                                 const DiskSync& sync) {
    // QSaveFile names its new file after the old one with seven characters
    // more; a name too long for that takes the short-named way, synced.
    if (QFile::encodeName(QFileInfo(LinkTarget(path)).fileName()).size() > LongestSaveFileName) {
        return ReplaceThroughNewFile(path, write, sync);
    }
    QSaveFile file(path);
    // Unbuffered: a write that falls short is seen here, not lost in a final
    // flush whose failure the commit would not notice.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return Unwritable(file.errorString());
    }
    if (!write(file)) {
        Failure failure = Unwritable(file.errorString());
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        return Unwritable(file.errorString());
    }
    return {};
}

Expected<void> ReplaceFile(const QString& path, const ContentWriter& write) {
    return ReplaceThroughNewFile(path, write, nullptr);
}

} // namespace dover
