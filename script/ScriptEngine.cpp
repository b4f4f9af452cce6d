// The run of an effect script in Qt's own engine (QJSEngine), watched for
// time and memory. Built as a module of its own (dover_script_engine), which the
// program loads the first time a script runs, so that Qt Qml and what it pulls
// in are not loaded at start-up.
#include "script/ScriptEngine.h"

#include "model/LedAddressing.h"
#include "script/EffectScript.h"
#include "script/ScriptPrelude.h"
#include "script/ScriptRules.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QMetaObject>
#include <QRegularExpression>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Script)
};

// The name the user's code is evaluated under; Check compares an error's file name with it to tell
// the user's errors from the prelude's.
constexpr char ScriptFileName[] = "effect.js";
// How often the watchdog wakes to check the cancel flag, the time and the memory while the run
// goes on.
constexpr std::chrono::milliseconds WatchInterval{5};

// The program's resident memory in bytes, or 0 where it cannot be read.
std::int64_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    // The second field of statm is resident pages, so bytes are pages times the page size: 1000
    // pages of 4096 bytes give 4096000; a failed read gives 0, which turns the memory watch off.
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// The column of a line's first character that is not a blank, 1-based:
// the engine names the line of an error, not its column.
int FirstColumn(const QString& code, int line) {
    const QStringList lines = code.split(u'\n');
    // A line outside the code falls back to column 1 rather than failing.
    if (line < 1 || line > lines.size()) {
        return 1;
    }
    const QString& text = lines[line - 1];
    int column = 0;
    while (column < text.size() && text[column].isSpace()) {
        ++column;
    }
    // For "  x = 1" two blanks are skipped and column 3 is returned; a line of blanks only, or an
    // empty one, gives 1.
    return column < text.size() ? column + 1 : 1;
}

// Where `function name(` is defined in the code: {line, column}, or {0, 0}.
std::pair<int, int> DefinitionOf(const QString& code, const QString& name) {
    const QRegularExpression definition(QStringLiteral("\\bfunction\\s+%1\\s*\\(").arg(name));
    const QRegularExpressionMatch match = definition.match(code);
    if (!match.hasMatch()) {
        return {0, 0};
    }
    const QString before = code.left(match.capturedStart());
    // The line is the count of newlines before the match plus one.
    const auto line = static_cast<int>(before.count(u'\n')) + 1;
    const auto column =
        static_cast<int>(match.capturedStart() - (before.lastIndexOf(u'\n') + 1)) + 1;
    return {line, column};
}

// Copies a script value into plain data that FramesToMake, FrameFromReturn and DurationFromReturn
// read without the engine; items is false for array elements, so nesting is read one level deep
// only.
ReturnedValue Reduced(const QJSValue& value, bool items = true) {
    ReturnedValue out;
    // Truthiness is taken for every kind, not only booleans.
    out.truthy = value.toBool();
    if (value.isUndefined()) {
        out.kind = ReturnedValue::Kind::Undefined;
    } else if (value.isNull()) {
        out.kind = ReturnedValue::Kind::Null;
    } else if (value.isBool()) {
        out.kind = ReturnedValue::Kind::Boolean;
        out.number = out.truthy ? 1 : 0;
    } else if (value.isNumber()) {
        out.kind = ReturnedValue::Kind::Number;
        out.number = value.toNumber();
    } else if (value.isString()) {
        out.kind = ReturnedValue::Kind::String;
    } else if (value.isArray()) {
        out.kind = ReturnedValue::Kind::Array;
        const auto length =
            static_cast<std::uint32_t>(value.property(QStringLiteral("length")).toUInt());
        // Only the shapes a frame may have are read item by item; the count
        // alone names the others.
        if (items && (length == FrameBytes || length == LedCount)) {
            out.items.reserve(length);
            for (std::uint32_t i = 0; i < length; ++i) {
                out.items.push_back(Reduced(value.property(i), false));
            }
        } else {
            // Other arrays get empty items of the right count, so their length is known without
            // reading any element.
            out.items.resize(length);
        }
    } else if (value.isCallable()) {
        out.kind = ReturnedValue::Kind::Function;
    } else {
        out.kind = ReturnedValue::Kind::Object;
    }
    return out;
}

// What the watchdog and the run share.
struct Watch {
    std::mutex lock;
    std::condition_variable done;
    // Set only while Runner::Run's engine exists, and changed only under the lock, so Interrupt
    // never reaches an engine that is gone.
    QJSEngine* engine = nullptr;
    bool finished = false;
    ScriptStop stop = ScriptStop::None;

    // The first reason given is kept; later calls only interrupt the engine again.
    void Interrupt(ScriptStop why) {
        std::lock_guard<std::mutex> hold(lock);
        if (stop == ScriptStop::None) {
            stop = why;
        }
        if (engine != nullptr) {
            engine->setInterrupted(true);
        }
    }
    ScriptStop Stopped() {
        std::lock_guard<std::mutex> hold(lock);
        return stop;
    }
};

// Builds the message for a watchdog stop; ScriptTimeLimit of 2000 ms shows as 2 s and
// ScriptMemoryLimit as 256 MB.
ScriptError StopError(ScriptStop stop) {
    ScriptError error;
    error.stop = stop;
    switch (stop) {
    case ScriptStop::TimeLimit:
        error.message = Texts::tr("Скрипт остановлен: он выполнялся дольше %1 с")
                            .arg(ScriptTimeLimit.count() / 1000);
        break;
    case ScriptStop::MemoryLimit:
        error.message = Texts::tr("Скрипт остановлен: он занял больше %1 МБ памяти")
                            .arg(ScriptMemoryLimit / (1024 * 1024));
        break;
    case ScriptStop::Cancelled:
        error.message = Texts::tr("Скрипт остановлен");
        break;
    default:
        break;
    }
    return error;
}

class Runner {
public:
    Runner(const QString& code, const ScriptSettings& settings, Watch& watch)
        : Code(code), Settings(settings), Shared(watch) {}

    ScriptOutput Run() {
        // The engine lives on the worker thread's stack for the whole run, so all script calls
        // happen on that thread.
        QJSEngine engine; // no extensions: no console, no qsTr, no Qt, no timers
        {
            std::lock_guard<std::mutex> hold(Shared.lock);
            Shared.engine = &engine;
            // A stop that came before the engine existed is applied to it at once, so the run ends
            // at its first step.
            if (Shared.stop != ScriptStop::None) {
                engine.setInterrupted(true);
            }
        }
        Engine = &engine;
        MakeFrames();
        {
            std::lock_guard<std::mutex> hold(Shared.lock);
            // The engine is unhooked before it is destroyed at the end of Run, so a late Interrupt
            // finds null instead.
            Shared.engine = nullptr;
        }
        // A watchdog stop overrides whatever the run produced, even frames it finished.
        if (const ScriptStop stop = Shared.Stopped(); stop != ScriptStop::None) {
            Output.frames.clear();
            Output.durations.clear();
            Output.error = StopError(stop);
        }
        // Any error, from the script or from a rule, leaves no partial frames or durations behind.
        if (!Output.Ok()) {
            Output.frames.clear();
            Output.durations.clear();
        }
        return std::move(Output);
    }

private:
    // False when the value is a thrown error, which then becomes the output's.
    bool Check(const QJSValue& value, const QStringList& trace = {}) {
        // An error is either returned as an error value or left pending in the engine; both are
        // handled.
        if (!value.isError() && !Engine->hasError()) {
            return true;
        }
        // catchError also clears the engine's pending error, so later calls start clean.
        const QJSValue thrown = Engine->hasError() ? Engine->catchError() : value;
        ScriptError& error = Output.error;
        error.stop = ScriptStop::Error;
        error.line = thrown.property(QStringLiteral("lineNumber")).toInt();
        if (error.line == 0 && !trace.isEmpty()) {
            // "%entry:3:-1:file:effect.js"
            error.line = trace.front().section(u':', 1, 1).toInt();
        }
        // An error whose file is not effect.js, such as one in the prelude, would point into code
        // the user never wrote, so its line is dropped.
        if (!thrown.property(QStringLiteral("fileName"))
                 .toString()
                 .endsWith(QLatin1String(ScriptFileName)) &&
            thrown.isError()) {
            error.line = 0;
        }
        const int column = thrown.property(QStringLiteral("columnNumber")).toInt();
        // The engine's column is used when it has one; else the line's first non-blank column, and
        // 0 with no line.
        error.column = error.line > 0 ? (column > 0 ? column : FirstColumn(Code, error.line)) : 0;
        const QString name = thrown.property(QStringLiteral("name")).toString();
        const QString message = thrown.isError()
                                    ? thrown.property(QStringLiteral("message")).toString()
                                    : thrown.toString();
        if (name == QLatin1String("SyntaxError")) {
            error.message = Texts::tr("ошибка в записи скрипта: %1").arg(message);
        } else if (name == QLatin1String("RangeError")) {
            error.message = Texts::tr("значение вне допустимого: %1").arg(message);
        } else if (thrown.isError()) {
            error.message = Texts::tr("ошибка при выполнении: %1: %2").arg(name, message);
        } else {
            error.message = Texts::tr("скрипт бросил исключение: %1").arg(message);
        }
        return false;
    }

    void Fail(const QString& function, const QString& message) {
        ScriptError& error = Output.error;
        error.stop = ScriptStop::Error;
        // Points the error at where the named function is defined in the user's code, or at line
        // and column 0 when no definition matches.
        std::tie(error.line, error.column) = DefinitionOf(Code, function);
        error.message = message;
    }

    void MakeFrames() {
        QJSValue global = Engine->globalObject();
        // The prelude evaluates to a function, called with the global object, the seed and a
        // message text; it returns the helpers ledFrame and setPrevious.
        const QJSValue prelude =
            Engine->evaluate(QString::fromUtf8(ScriptPrelude), QStringLiteral("prelude.js"));
        if (!Check(prelude)) {
            return;
        }
        const QJSValue helpers = prelude.call(
            {global, QJSValue(static_cast<uint>(Settings.seed)),
             QJSValue(Texts::tr("слишком большой массив или строка: %1 элементов, можно не "
                                "больше %2"))});
        if (!Check(helpers)) {
            return;
        }
        QStringList trace;
        // The trace lets Check recover a line when the thrown value has none.
        if (!Check(Engine->evaluate(Code, QLatin1String(ScriptFileName), 1, &trace), trace)) {
            return;
        }
        const QJSValue led = global.property(QStringLiteral("led"));
        const QJSValue frame = global.property(QStringLiteral("frame"));
        const QJSValue duration = global.property(QStringLiteral("duration"));
        if (!led.isCallable() && !frame.isCallable()) {
            Output.error.stop = ScriptStop::Error;
            Output.error.message =
                Texts::tr("скрипт не определяет ни led(x, y, z, t), ни frame(t)");
            return;
        }
        const FramesSetting count =
            FramesToMake(Settings.frames, Reduced(global.property(QStringLiteral("frames"))));
        if (!count.problem.isEmpty()) {
            Fail(QString(), count.problem);
            return;
        }
        QJSValue ledFrame = helpers.property(QStringLiteral("ledFrame"));
        QJSValue setPrevious = helpers.property(QStringLiteral("setPrevious"));
        const bool timed = duration.isCallable();
        // The buffers are sized for every frame up front and filled by index; durations only when
        // duration() is defined.
        Output.frames.resize(static_cast<std::size_t>(count.frames) * FrameBytes);
        if (timed) {
            Output.durations.resize(static_cast<std::size_t>(count.frames));
        }
        for (int t = 0; t < count.frames; ++t) {
            // frame(t) wins when both are defined; led alone is turned into a frame by the
            // prelude's ledFrame.
            const QJSValue returned = frame.isCallable() ? QJSValue(frame).call({QJSValue(t)})
                                                         : ledFrame.call({led, QJSValue(t)});
            if (!Check(returned)) {
                return;
            }
            const FrameConversion made = FrameFromReturn(Reduced(returned), t);
            if (!made.problem.isEmpty()) {
                Fail(QStringLiteral("frame"), made.problem);
                return;
            }
            std::copy(made.frame.begin(), made.frame.end(),
                      Output.frames.begin() +
                          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(t) * FrameBytes));
            // The converted bytes, not the raw returned value, are handed to setPrevious, so the
            // next frame sees what was stored.
            QJSValue bytes = Engine->newArray(FrameBytes);
            for (std::size_t b = 0; b < FrameBytes; ++b) {
                bytes.setProperty(static_cast<quint32>(b), made.frame[b]);
            }
            setPrevious.call({bytes});
            if (timed) {
                // duration(t) is called after frame t is made, and an error in it ends the run
                // like one in a frame.
                const QJSValue ms = QJSValue(duration).call({QJSValue(t)});
                if (!Check(ms)) {
                    return;
                }
                const DurationConversion time = DurationFromReturn(Reduced(ms), t);
                if (!time.problem.isEmpty()) {
                    Fail(QStringLiteral("duration"), time.problem);
                    return;
                }
                Output.durations[static_cast<std::size_t>(t)] = time.duration;
            }
        }
    }

    const QString& Code;
    const ScriptSettings& Settings;
    Watch& Shared;
    QJSEngine* Engine = nullptr;
    ScriptOutput Output;
};

} // namespace

ScriptOutput RunScriptInEngine(const QString& code, const ScriptSettings& settings,
                               const std::atomic<bool>* cancel) {
    Watch watch;
    ScriptOutput output;
    // The worker runs the engine while the calling thread acts as watchdog; output is captured by
    // reference, so the join below must come before it is returned.
    std::thread worker([&] {
        output = Runner(code, settings, watch).Run();
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.finished = true;
        watch.done.notify_all();
    });
    const auto start = std::chrono::steady_clock::now();
    // Memory is judged as growth over the size at the start; when statm cannot be read the
    // baseline is 0 and the memory check is skipped.
    const std::int64_t baseline = ResidentBytes();
    std::unique_lock<std::mutex> hold(watch.lock);
    // Each pass waits up to WatchInterval for the run to finish, then checks cancel, time and
    // memory in that order; after an interrupt it keeps waiting until the worker sets finished.
    while (!watch.done.wait_for(hold, WatchInterval, [&] { return watch.finished; })) {
        ScriptStop why = ScriptStop::None;
        if (cancel != nullptr && cancel->load()) {
            why = ScriptStop::Cancelled;
        } else if (std::chrono::steady_clock::now() - start > ScriptTimeLimit) {
            why = ScriptStop::TimeLimit;
        } else if (baseline > 0 && ResidentBytes() - baseline > ScriptMemoryLimit) {
            why = ScriptStop::MemoryLimit;
        }
        if (why != ScriptStop::None) {
            // Interrupt takes the same mutex, which is not recursive, so the hold is released
            // around the call.
            hold.unlock();
            watch.Interrupt(why);
            hold.lock();
        }
    }
    hold.unlock();
    worker.join();
    return output;
}

} // namespace dover

// The one entry the program looks up when it loads this module.
extern "C" DOVER_SCRIPT_ENGINE_EXPORT void
DoverRunEffectScript(const QString& code, const dover::ScriptSettings& settings,
                     const std::atomic<bool>* cancel, dover::ScriptOutput& output) {
    // Keeps the module's boundary to one C-linkage function that fills the caller's output.
    output = dover::RunScriptInEngine(code, settings, cancel);
}
