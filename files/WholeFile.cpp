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

QString RegularFileProblem(const QFileInfo& info, qint64 limit) {
    if (!info.exists()) {
        return FileProblemText(FileProblem::Missing);
    }
    if (info.isDir()) {
        return FileProblemText(FileProblem::Folder);
    }
    if (!info.isFile()) {
        return FileProblemText(FileProblem::NotAFile);
    }
    if (info.size() > limit) {
        return FileProblemText(FileProblem::TooLarge, {info.size(), limit, {}});
    }
    return {};
}

QString OpenRegularFile(QFile& file, qint64 limit) {
    if (QString problem = RegularFileProblem(QFileInfo(file.fileName()), limit);
        !problem.isEmpty()) {
        return problem;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return FileProblemText(FileProblem::Unreadable, {0, 0, file.errorString()});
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
        whole.problem = FileProblemText(FileProblem::Unreadable, {0, 0, file.errorString()});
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
