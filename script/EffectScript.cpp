/*
 * Loads the script engine module on first use and runs effect scripts through its one entry,
 * turning a failed load into an error output with no frames. ScriptRun makes the same call on a
 * worker thread with a shared cancel flag and posts the result back to its own thread by a queued
 * call. A generation counter lets only the latest Start set Output and emit Finished. Stop must
 * join the old worker before a new one is made or the object ends, since the worker holds `this`.
 */
#include "script/EffectScript.h"

#include "modules/ModuleLoader.h"
#include "script/ScriptEngine.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Script)
};

// The script engine's module, loaded once, by the first run.
struct EngineModule {
    ScriptEngineEntry entry = nullptr;
    QString problem; // why there is no entry
};

// The static initializer runs once, thread-safely by C++ rules; a failed load is kept as well, so
// later runs do not retry and report the same problem.
const EngineModule& LoadedEngine() {
    static const EngineModule loaded = [] {
        EngineModule module;
        QFunctionPointer entry = nullptr;
        const ModuleLoad load =
            LoadModule(ModulePlaces(DOVER_SCRIPT_ENGINE_INSTALLED, DOVER_SCRIPT_ENGINE_BUILT),
                       {{ScriptEngineEntryName, &entry}});
        module.entry = reinterpret_cast<ScriptEngineEntry>(entry);
        // The problem is shown only when the entry is null; with no error text, the place of the
        // load is reported instead.
        module.problem = load.error.isEmpty() ? load.place : load.error;
        return module;
    }();
    return loaded;
}

} // namespace

QString ScriptError::Text() const {
    // A line of 0 or below means no line is to blame, so the bare message is returned.
    if (line <= 0) {
        return message;
    }
    return Texts::tr("строка %1, столбец %2: %3").arg(line).arg(column).arg(message);
}
ScriptOutput RunEffectScript(const QString& code, const ScriptSettings& settings,
                             const std::atomic<bool>* cancel) {
    const EngineModule& engine = LoadedEngine();
    ScriptOutput output;
    if (engine.entry == nullptr) {
        output.error.stop = ScriptStop::Error;
        output.error.message =
            Texts::tr("Скрипты не выполняются: не загружен модуль %1").arg(engine.problem);
        return output;
    }
    engine.entry(code, settings, cancel, output);
    return output;
}

ScriptRun::ScriptRun(QObject* parent) : QObject(parent) {}

ScriptRun::~ScriptRun() {
    Stop();
}

void ScriptRun::Stop() {
    if (Worker) {
        // Setting the shared flag makes the watchdog in RunEffectScript interrupt the script, and
        // the join then waits for it, so no worker outlives this object.
        Cancel->store(true);
        Worker->join();
        Worker.reset();
    }
}

void ScriptRun::Start(const QString& code, const ScriptSettings& settings) {
    Stop();
    Busy = true;
    Cancel = std::make_shared<std::atomic<bool>>(false);
    // Stop has joined the old worker, but its queued call may still arrive after this Start; the
    // generation it carries tells that stale result from the current one.
    const unsigned generation = ++Generation;
    // The worker takes its own copies of code and settings, and a shared pointer to the flag, so
    // replacing Cancel later leaves this run's flag alive.
    Worker = std::make_unique<std::thread>([this, code, settings, generation, cancel = Cancel] {
        auto output = std::make_shared<ScriptOutput>(RunEffectScript(code, settings, cancel.get()));
        QMetaObject::invokeMethod(
            this,
            [this, output, generation] {
                // A stale result is dropped; Busy stays as the newer Start set it.
                if (generation != Generation) {
                    return;
                }
                Output = std::move(*output);
                Busy = false;
                emit Finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace dover
