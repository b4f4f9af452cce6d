#include "modules/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace dover {

QString ProgramFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QStringList ModulePlaces(const char* installed, const char* built) {
    return {QDir(ProgramFolder()).filePath(QString::fromUtf8(installed)), QString::fromUtf8(built)};
}

ModuleLoad LoadModule(const QStringList& places,
                      std::initializer_list<std::pair<const char*, QFunctionPointer*>> entries) {
    ModuleLoad load;
    for (const auto& [name, address] : entries) {
        *address = nullptr;
    }
    for (const QString& place : places) {
        if (!QFileInfo::exists(place)) {
            continue;
        }
        load.found = true;
        load.place = place;
        QLibrary library(place);
        for (const auto& [name, address] : entries) {
            *address = library.resolve(name);
            if (*address == nullptr) {
                load.error = library.errorString();
                for (const auto& [other, cleared] : entries) {
                    *cleared = nullptr;
                }
                return load;
            }
        }
        return load;
    }
    load.place = places.value(0);
    return load;
}

} // namespace dover
