#pragma once

// Finding the program's own modules: the parts that pull in large libraries
// (the script engine with Qt Qml, the song reader with libsndfile and aubio,
// the sound player with Qt Multimedia) are shared objects loaded the first
// time they are needed, so none of those libraries is loaded when the editor
// starts. A module is installed in a folder relative to the program's, or
// lies where the build put it.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace dover {

// The folder of the running program.
QString ProgramFolder();

// Where a module is looked for, in order: `installed` (relative to the
// program's folder), then `built` (absolute).
QStringList ModulePlaces(const char* installed, const char* built);

// What loading a module came to.
struct ModuleLoad {
    bool found = false; // one of the places held a file
    QString place;      // the file loaded, or the first place when none was found
    QString error;      // the loader's words when it was found but is no module of ours
    bool Loaded() const { return found && error.isEmpty(); }
};

// Loads the first of `places` that exists (it stays loaded) and resolves each
// of `entries` (a name and where its address goes). When any name is missing,
// every address is left null and `error` says why.
ModuleLoad LoadModule(const QStringList& places,
                      std::initializer_list<std::pair<const char*, QFunctionPointer*>> entries);

} // namespace dover
