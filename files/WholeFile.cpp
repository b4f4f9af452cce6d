#include "files/WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::WholeFile)
};

} // namespace

QString RegularFileProblem(const QFileInfo& info, qint64 limit) {
    if (!info.exists()) {
        return Texts::tr("такого файла нет");
    }
    if (info.isDir()) {
        return Texts::tr("это папка, а не файл");
    }
    if (!info.isFile()) {
        return Texts::tr("это не обычный файл, а устройство, канал или сокет");
    }
    if (info.size() > limit) {
        return Texts::tr("файл слишком большой (%1 байт): читаются файлы не больше %2 МБ")
            .arg(info.size())
            .arg(limit / (1024 * 1024));
    }
    return {};
}

QString OpenRegularFile(QFile& file, qint64 limit) {
    if (QString problem = RegularFileProblem(QFileInfo(file.fileName()), limit);
        !problem.isEmpty()) {
        return problem;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Texts::tr("файл не читается: %1").arg(file.errorString());
    }
    return {};
}

WholeFile ReadWholeFile(const QString& path, qint64 limit) {
    WholeFile whole;
    QFile file(path);
    whole.problem = OpenRegularFile(file, limit);
    if (!whole.problem.isEmpty()) {
        return whole;
    }
    whole.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        whole.problem = Texts::tr("файл не читается: %1").arg(file.errorString());
    } else if (whole.bytes.size() > limit) {
        whole.problem =
            Texts::tr("файл вырос во время чтения больше %1 МБ").arg(limit / (1024 * 1024));
    }
    if (!whole.problem.isEmpty()) {
        whole.bytes.clear();
    }
    return whole;
}

} // namespace dover
