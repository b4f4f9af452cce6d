#include "sound/Soundtrack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Soundtrack)
};

QString ProgramFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// The sound module, loaded once: installed beside the program
// (DOVER_SOUND_PLAYER_INSTALLED, relative to the program's folder), or where
// the build made it.
struct SoundModule {
    const SoundModuleEntry* entry = nullptr;
    QString problem; // why there is no entry
};

bool Loaded = false;

const SoundModule& LoadedModule() {
    static const SoundModule loaded = [] {
        Loaded = true;
        SoundModule module;
        const QStringList places = {
            QDir(ProgramFolder()).filePath(QStringLiteral(DOVER_SOUND_PLAYER_INSTALLED)),
            QStringLiteral(DOVER_SOUND_PLAYER_BUILT)};
        for (const QString& place : places) {
            if (!QFileInfo::exists(place)) {
                continue;
            }
            QLibrary library(place);
            const auto entry = reinterpret_cast<SoundModuleEntryFunction>(
                library.resolve(SoundModuleEntryName)); // stays loaded
            if (entry != nullptr) {
                module.entry = entry();
                return module;
            }
            module.problem = library.errorString();
            return module;
        }
        module.problem = places.front();
        return module;
    }();
    return loaded;
}

} // namespace

ModuleSoundtrack::ModuleSoundtrack() = default;

ModuleSoundtrack::~ModuleSoundtrack() {
    // The clock refers to the output: it goes first.
    Clock.reset();
    Output.reset();
}

bool ModuleSoundtrack::ModuleLoaded() {
    return Loaded;
}

SongReady ModuleSoundtrack::Ready(const QString& path) {
    if (Clock && Clock->Running()) {
        Clock->Pause();
    }
    Silent.Pause();
    const SoundModule& module = LoadedModule();
    if (module.entry == nullptr) {
        return {&Silent,
                Texts::tr("Музыка без звука: не загружен модуль звука %1").arg(module.problem)};
    }
    if (!module.entry->HasOutputDevice()) {
        return {&Silent, Texts::tr("Музыка без звука: нет устройства вывода")};
    }
    if (!Output) {
        Output.reset(module.entry->MakeSongOutput());
        Clock = std::make_unique<SongClock>(*Output);
    }
    if (path != OpenPath) {
        Output->Open(path);
        OpenPath = path;
    }
    if (const QString problem = Problem(); !problem.isEmpty()) {
        return {&Silent, problem};
    }
    return {Clock.get(), QString()};
}

QString ModuleSoundtrack::Problem() const {
    if (Output && Output->State() == SongOutput::Status::Failed) {
        return Texts::tr("Музыка без звука: песня не воспроизводится (%1)").arg(Output->Problem());
    }
    return {};
}

void ModuleSoundtrack::Click() {
    if (Output) {
        Output->Click();
    }
}

} // namespace dover
