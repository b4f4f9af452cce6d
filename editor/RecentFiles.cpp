#include "editor/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace dover {

namespace {

const QString Key = QStringLiteral("RecentFiles");

} // namespace

QStringList RecentFiles::Files() const {
    return Settings != nullptr ? Settings->value(Key).toStringList() : QStringList();
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(absolute);
    files.prepend(absolute);
    Store(files.mid(0, Kept));
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) {
        Store(files);
    }
}

void RecentFiles::Store(const QStringList& files) {
    if (Settings != nullptr) {
        Settings->setValue(Key, files);
    }
}

} // namespace dover
