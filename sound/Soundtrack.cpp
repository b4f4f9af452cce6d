/*
 * Plays a song through a sound module that is loaded the first time a song is readied, and falls
 * back to a silent clock with a reason when it cannot. The module is looked up once and its result
 * is cached. The song output and the clock that follows it are created on the first Ready that
 * finds a device, and are kept afterwards. A song is opened only when its path changes.
 */
#include "sound/Soundtrack.h"

#include "modules/ModuleLoader.h"

#include <QCoreApplication>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Soundtrack)
};

// The sound module, loaded once, by the first song played.
struct SoundModule {
    const SoundModuleEntry* entry = nullptr;
    QString problem; // why there is no entry
};

// Set inside LoadedModule's initializer, so it stays false until the first Ready runs.
bool Loaded = false;

const SoundModule& LoadedModule() {
    // A function-local static: the load runs once, and a failed load is never retried.
    static const SoundModule loaded = [] {
        Loaded = true;
        SoundModule module;
        QFunctionPointer entry = nullptr;
        const ModuleLoad load =
            LoadModule(ModulePlaces(DOVER_SOUND_PLAYER_INSTALLED, DOVER_SOUND_PLAYER_BUILT),
                       {{SoundModuleEntryName, &entry}});
        if (entry != nullptr) {
            module.entry = reinterpret_cast<SoundModuleEntryFunction>(entry)();
        }
        // With no error the place is kept instead, so the "not loaded" message still names
        // something.
        module.problem = load.error.isEmpty() ? load.place : load.error;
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
    // Both clocks are paused first, so whichever clock is returned starts from a stop.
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
    // Reopening only on a new path keeps the same song's output and position across calls.
    if (path != OpenPath) {
        Output->Open(path);
        OpenPath = path;
    }
    // A failed open shows here as the Failed state, so it is reported at once.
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
