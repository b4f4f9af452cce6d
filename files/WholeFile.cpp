#include "files/WholeFile.h"

#include "files/FileProblems.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::WholeFile)
};

} // namespace

Expected<void> CheckRegularFile(const QFileInfo& info, qint64 limit) {
    if (!info.exists()) {
        return Failure::Of(FileProblem::Missing);
    }
    if (info.isDir()) {
        return Failure::Of(FileProblem::Folder);
    }
    if (!info.isFile()) {
        return Failure::Of(FileProblem::NotAFile);
    }
    if (info.size() > limit) {
        return Failure::Of(FileProblem::TooLarge, {info.size(), limit, {}});
    }
    return {};
}

Expected<void> OpenRegularFile(QFile& file, qint64 limit) {
    if (Expected<void> checked = CheckRegularFile(QFileInfo(file.fileName()), limit); !checked) {
        return checked;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure::Of(FileProblem::Unreadable, {0, 0, file.errorString()});
    }
    return {};
}

Expected<QByteArray> ReadWholeFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (Expected<void> opened = OpenRegularFile(file, limit); !opened) {
        return opened.failure();
    }
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        return Failure::Of(FileProblem::Unreadable, {0, 0, file.errorString()});
    }
    if (bytes.size() > limit) {
        return Failure::Because(
            FileProblem::TooLarge,
            Texts::tr("файл вырос во время чтения больше %1 МБ").arg(limit / (1024 * 1024)));
    }
    return bytes;
}

} // namespace dover
