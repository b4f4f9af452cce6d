#include "script/EffectScript.h"
#include "script/ScriptRules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace dover;

Q_DECLARE_METATYPE(dover::ReturnedValue)

namespace {

QStringList Hex(const FrameBuffer& frames) {
    QStringList out;
    for (std::size_t at = 0; at < frames.size(); at += FrameBytes) {
        out << QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(frames.data() + at), FrameBytes).toHex());
    }
    return out;
}

ReturnedValue Number(double value) {
    ReturnedValue out;
    out.kind = ReturnedValue::Kind::Number;
    out.number = value;
    out.truthy = value != 0;
    return out;
}

ReturnedValue Array(std::vector<ReturnedValue> items) {
    ReturnedValue out;
    out.kind = ReturnedValue::Kind::Array;
    out.truthy = true;
    out.items = std::move(items);
    return out;
}

ReturnedValue Numbers(std::vector<double> numbers) {
    std::vector<ReturnedValue> items;
    for (double n : numbers) {
        items.push_back(Number(n));
    }
    return Array(items);
}

} // namespace

class ScriptTest : public QObject {
    Q_OBJECT
private slots:
    void frameRules_data();
    void frameRules();
    void durationAndFrameCount();
    void scripts_data();
    void scripts();
    void seededRandom();
    void errors_data();
    void errors();
    void timeLimitKeepsCallerResponsive();
    void memoryLimits_data();
    void memoryLimits();
    void nothingOutside_data();
    void nothingOutside();
    void examples_data();
    void examples();
};

void ScriptTest::frameRules_data() {
    QTest::addColumn<ReturnedValue>("value");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("problem");
    QTest::newRow("8 bytes") << Numbers({0x81, 0, 0, 0, 0, 0, 0, 0x18}) << "8100000000000018"
                             << "";
    std::vector<ReturnedValue> leds(64, Number(0));
    leds[0] = Number(1);
    leds[63].kind = ReturnedValue::Kind::String; // truthy text
    leds[63].truthy = true;
    QTest::newRow("64 truthy") << Array(leds) << "0100000000000080"
                               << "";
    QTest::newRow("7 numbers") << Numbers({1, 2, 3, 4, 5, 6, 7}) << ""
                               << "frame(3) вернула 7 чисел, нужно 8 или 64";
    QTest::newRow("byte 256") << Numbers({0, 256, 0, 0, 0, 0, 0, 0}) << ""
                              << "frame(3): байт 1 — 256, а нужно целое число от 0 до 255";
    QTest::newRow("fraction") << Numbers({0, 0, 1.5, 0, 0, 0, 0, 0}) << ""
                              << "frame(3): байт 2 — 1.5, а нужно целое число от 0 до 255";
    QTest::newRow("negative") << Numbers({-1, 0, 0, 0, 0, 0, 0, 0}) << ""
                              << "frame(3): байт 0 — -1, а нужно целое число от 0 до 255";
    QTest::newRow("not an array") << ReturnedValue{} << ""
                                  << "frame(3) вернула undefined, а нужен массив из 8 или 64 чисел";
}

void ScriptTest::frameRules() {
    QFETCH(ReturnedValue, value);
    QFETCH(QString, hex);
    QFETCH(QString, problem);
    const FrameConversion made = FrameFromReturn(value, 3);
    QCOMPARE(made.problem, problem);
    if (problem.isEmpty()) {
        QCOMPARE(QString::fromLatin1(
                     QByteArray(reinterpret_cast<const char*>(made.frame.data()), 8).toHex()),
                 hex);
    }
}

void ScriptTest::durationAndFrameCount() {
    QCOMPARE(DurationFromReturn(Number(80), 0).duration, 80);
    QCOMPARE(DurationFromReturn(Number(79.6), 0).duration, 80);
    QCOMPARE(DurationFromReturn(Number(65535), 0).duration, 65535);
    QCOMPARE(DurationFromReturn(Number(0), 2).problem,
             QStringLiteral("duration(2) вернула 0, а нужно число миллисекунд от 1 до 65535"));
    QVERIFY(!DurationFromReturn(Number(65536), 0).problem.isEmpty());
    QVERIFY(!DurationFromReturn(ReturnedValue{}, 0).problem.isEmpty());

    QCOMPARE(FramesToMake(std::nullopt, ReturnedValue{}).frames, DefaultScriptFrames);
    QCOMPARE(FramesToMake(std::nullopt, Number(32)).frames, 32);
    QCOMPARE(FramesToMake(5, Number(32)).frames, 5); // the caller's choice wins
    QVERIFY(!FramesToMake(std::nullopt, Number(0)).problem.isEmpty());
    QVERIFY(!FramesToMake(std::nullopt, Number(2.5)).problem.isEmpty());
    QVERIFY(!FramesToMake(MaxScriptFrames + 1, Number(4)).problem.isEmpty());
    // The LED a coordinate names: n = 16·(3 − y) + 4·z + x.
    QCOMPARE(ScriptLed(0, 3, 0), 0);
    QCOMPARE(ScriptLed(3, 0, 3), 63);
    QCOMPARE(ScriptLed(1, 2, 3), 29);
}

void ScriptTest::scripts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("frames"); // 0: the script's own count
    QTest::addColumn<QStringList>("hex");
    QTest::addColumn<QList<int>>("durations");
    const auto one = [](const char* line) {
        return QStringLiteral("var frames = 1;\nfunction led(x, y, z, t) { return %1; }")
            .arg(QLatin1String(line));
    };
    // Each axis alone: x the column (bit n mod 4), y the height (the bottom
    // layer is bytes 6 and 7), z the depth (the back row is the low nibble).
    QTest::newRow("x = 0") << one("x == 0") << 0 << QStringList{"1111111111111111"} << QList<int>{};
    QTest::newRow("x = 3") << one("x == 3") << 0 << QStringList{"8888888888888888"} << QList<int>{};
    QTest::newRow("y = 0 bottom") << one("y == 0") << 0 << QStringList{"000000000000ffff"}
                                  << QList<int>{};
    QTest::newRow("y = 3 top") << one("y == 3") << 0 << QStringList{"ffff000000000000"}
                               << QList<int>{};
    QTest::newRow("z = 0 back") << one("z == 0") << 0 << QStringList{"0f000f000f000f00"}
                                << QList<int>{};
    QTest::newRow("z = 3 front") << one("z == 3") << 0 << QStringList{"00f000f000f000f0"}
                                 << QList<int>{};
    QTest::newRow("one LED") << one("x == 1 && y == 2 && z == 3") << 0
                             << QStringList{"0000002000000000"} << QList<int>{};
    QTest::newRow("t") << "var frames = 3;\nfunction led(x, y, z, t) { return t == 1; }" << 0
                       << QStringList{"0000000000000000", "ffffffffffffffff", "0000000000000000"}
                       << QList<int>{};
    QTest::newRow("default 16 frames")
        << "function led(x, y, z, t) { return false; }" << 0
        << QStringList(16, QStringLiteral("0000000000000000")) << QList<int>{};
    QTest::newRow("frames given win")
        << "var frames = 9;\nfunction led() { return 1; }" << 2
        << QStringList(2, QStringLiteral("ffffffffffffffff")) << QList<int>{};
    QTest::newRow("frame 8 bytes")
        << "var frames = 1;\nfunction frame(t) { return [0x81, 0, 0, 0, 0, 0, 0, 0x18]; }" << 0
        << QStringList{"8100000000000018"} << QList<int>{};
    QTest::newRow("frame 64 values")
        << "var frames = 2;\nfunction frame(t) {\n  var a = [];\n  for (var n = 0; n < 64; n++) "
           "a.push(n == t || (n == 63 ? 'yes' : 0));\n  return a;\n}"
        << 0 << QStringList{"0100000000000080", "0200000000000080"} << QList<int>{};
    QTest::newRow("duration")
        << "var frames = 2;\nfunction frame(t) { return [t, 0, 0, 0, 0, 0, 0, 0]; }\n"
           "function duration(t) { return 50 + 25 * t; }"
        << 0 << QStringList{"0000000000000000", "0100000000000000"} << QList<int>{50, 75};
    // A drop falls from the top back left corner: each frame lights what was
    // lit one layer higher in the frame before.
    QTest::newRow("previous") << "var frames = 4;\nfunction led(x, y, z, t) {\n"
                                 "  if (t == 0) return x == 0 && y == 3 && z == 0;\n"
                                 "  return previous(x, y + 1, z);\n}"
                              << 0
                              << QStringList{"0100000000000000", "0000010000000000",
                                             "0000000001000000", "0000000000000100"}
                              << QList<int>{};
    // LED 56, bit 0 of byte 7: the bottom layer, the third row from the back.
    QTest::newRow("previous of frame")
        << "var frames = 2;\nfunction frame(t) {\n"
           "  return t == 0 ? [0, 0, 0, 0, 0, 0, 0, 1] :\n"
           "    [previous(0, 0, 2) ? 5 : 7, 0, 0, 0, 0, 0, 0, 0];\n}"
        << 0 << QStringList{"0000000000000001", "0500000000000000"} << QList<int>{};
    QTest::newRow("helpers")
        << "var frames = 1;\nfunction frame(t) {\n  return [floor(sqrt(16)), abs(-3), "
           "floor(sin(PI / 2) * 10), floor(cos(0) * 10),\n"
           "    floor(noise(1, 2, 3) * 100) == floor(noise(1, 2, 3) * 100) ? 1 : 0,\n"
           "    noise(0.5, 1.25, 7) >= 0 && noise(0.5, 1.25, 7) <= 1 ? 1 : 0, 0, 0];\n}"
        << 0 << QStringList{"04030a0a01010000"} << QList<int>{};
}

void ScriptTest::scripts() {
    QFETCH(QString, code);
    QFETCH(int, frames);
    QFETCH(QStringList, hex);
    QFETCH(QList<int>, durations);
    ScriptSettings settings;
    if (frames > 0) {
        settings.frames = frames;
    }
    const ScriptOutput output = RunEffectScript(code, settings);
    QVERIFY2(output.Ok(), qPrintable(output.error.Text()));
    QCOMPARE(Hex(output.frames), hex);
    QCOMPARE(QList<int>(output.durations.begin(), output.durations.end()), durations);
}

void ScriptTest::seededRandom() {
    const QString withRandom = QStringLiteral(
        "var frames = 8;\nfunction frame(t) {\n  var a = [];\n"
        "  for (var b = 0; b < 8; b++) a.push(floor(random() * 256));\n  return a;\n}");
    QString withMath = withRandom;
    withMath.replace(QStringLiteral("random()"), QStringLiteral("Math.random()"));
    const ScriptOutput first = RunEffectScript(withRandom, {std::nullopt, 7});
    QVERIFY(first.Ok());
    QCOMPARE(Hex(RunEffectScript(withRandom, {std::nullopt, 7}).frames), Hex(first.frames));
    QCOMPARE(Hex(RunEffectScript(withMath, {std::nullopt, 7}).frames), Hex(first.frames));
    QVERIFY(Hex(RunEffectScript(withRandom, {std::nullopt, 8}).frames) != Hex(first.frames));
    // Not a constant: 64 bytes of a generator take many values.
    QSet<QString> bytes;
    for (const QString& frame : Hex(first.frames)) {
        for (int i = 0; i < 16; i += 2) {
            bytes.insert(frame.mid(i, 2));
        }
    }
    QVERIFY(bytes.size() > 40);
}

void ScriptTest::errors_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message"); // the start of it
    QTest::newRow("syntax") << "function led(x, y, z, t) {\n    return x +;\n}" << 2 << 5
                            << "ошибка в записи скрипта";
    QTest::newRow("runtime") << "function led(x, y, z, t) {\n  var a;\n  return a.b;\n}" << 3 << 3
                             << "ошибка при выполнении: TypeError";
    QTest::newRow("undefined name") << "\nfunction frame(t) {\n  return nothing;\n}" << 3 << 3
                                    << "ошибка при выполнении: ReferenceError";
    QTest::newRow("7 numbers") << "var frames = 4;\nfunction frame(t) {\n  return t == 3 ? [1, 2, "
                                  "3, 4, 5, 6, 7] : [0, 0, 0, 0, 0, 0, 0, 0];\n}"
                               << 2 << 1 << "frame(3) вернула 7 чисел, нужно 8 или 64";
    QTest::newRow("nothing returned")
        << "\n  function frame(t) { }" << 2 << 3 << "frame(0) вернула undefined";
    QTest::newRow("byte too large") << "function frame(t) { return [0, 0, 0, 300, 0, 0, 0, 0]; }"
                                    << 1 << 1 << "frame(0): байт 3 — 300";
    QTest::newRow("duration 0")
        << "function led() { return 1; }\nfunction duration(t) { return t == 1 ? 0 : 10; }" << 2
        << 1 << "duration(1) вернула 0";
    QTest::newRow("neither function") << "var frames = 4;\nfunction draw(t) {}" << 0 << 0
                                      << "скрипт не определяет ни led(x, y, z, t), ни frame(t)";
    QTest::newRow("frames setting")
        << "var frames = -2;\nfunction led() { return 1; }" << 0 << 0 << "var frames = -2";
    QTest::newRow("recursion") << "function led(x) {\n  return led(x);\n}" << 1 << 1
                               << "значение вне допустимого";
}

void ScriptTest::errors() {
    QFETCH(QString, code);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    const ScriptOutput output = RunEffectScript(code, {});
    QCOMPARE(output.error.stop, ScriptStop::Error);
    QVERIFY2(output.error.message.startsWith(message), qPrintable(output.error.message));
    QCOMPARE(output.error.line, line);
    QCOMPARE(output.error.column, column);
    QVERIFY(output.frames.empty());
    if (line > 0) {
        QVERIFY(output.error.Text().startsWith(
            QStringLiteral("строка %1, столбец %2: ").arg(line).arg(column)));
    }
}

void ScriptTest::timeLimitKeepsCallerResponsive() {
    ScriptRun run;
    QSignalSpy finished(&run, &ScriptRun::Finished);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    run.Start(QStringLiteral("function led() {\n  while (true) {}\n}"), {});
    QVERIFY(run.Running());
    QVERIFY(finished.wait(3000));
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 1900 && took < 3000, qPrintable(QString::number(took)));
    // The caller's events went on all along: about one tick in 20 ms.
    QVERIFY2(ticks > static_cast<int>(took / 20) / 2, qPrintable(QString::number(ticks)));
    QCOMPARE(run.Result().error.stop, ScriptStop::TimeLimit);
    QCOMPARE(run.Result().error.Text(),
             QStringLiteral("Скрипт остановлен: он выполнялся дольше 2 с"));
    QVERIFY(!run.Running());

    // A new start cancels the run under way; only the latest one reports.
    run.Start(QStringLiteral("function led() { while (true) {} }"), {});
    run.Start(QStringLiteral("var frames = 1;\nfunction led() { return 1; }"), {});
    QVERIFY(finished.wait(1500));
    QVERIFY(run.Result().Ok());
    QCOMPARE(run.Result().frames.size(), FrameBytes);
}

void ScriptTest::memoryLimits_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<ScriptStop>>("stops"); // any of them: a stop with a message
    const QList<ScriptStop> error{ScriptStop::Error};
    QTest::newRow("growing buffers")
        << "var a = [];\nwhile (true) a.push(new Float64Array(1 << 20).fill(1));"
        << QList<ScriptStop>{ScriptStop::MemoryLimit};
    // Small values grow the heap slowly on a busy machine: whichever limit
    // comes first stops it.
    QTest::newRow("growing array")
        << "var a = [];\nwhile (true) a.push(new Array(10000).fill(7));"
        << QList<ScriptStop>{ScriptStop::MemoryLimit, ScriptStop::TimeLimit};
    // Built-ins that would take gigabytes in one step are refused up front.
    QTest::newRow("doubling string")
        << "var s = 'x';\nwhile (true) s = s + s + s;"
        << QList<ScriptStop>{ScriptStop::Error, ScriptStop::MemoryLimit};
    QTest::newRow("Array(1e9).fill") << "new Array(1e9).fill(0);" << error;
    QTest::newRow("length then fill") << "var a = [];\na.length = 1e9;\na.fill(1);" << error;
    QTest::newRow("repeat") << "'abc'.repeat(1e9);" << error;
    QTest::newRow("typed array") << "new Float64Array(1e9);" << error;
    QTest::newRow("buffer") << "new ArrayBuffer(4e9);" << error;
}

void ScriptTest::memoryLimits() {
    QFETCH(QString, code);
    QFETCH(QList<ScriptStop>, stops);
    const ScriptOutput output =
        RunEffectScript(code + QStringLiteral("\nfunction led() { return 1; }"), {});
    QVERIFY2(stops.contains(output.error.stop), qPrintable(output.error.Text()));
    QVERIFY(!output.error.message.isEmpty());
    QVERIFY(output.frames.empty());
}

void ScriptTest::nothingOutside_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"require", "XMLHttpRequest", "fetch", "Qt", "setTimeout",
                             "setInterval", "console", "print", "gc", "qsTr", "QFile", "process",
                             "Worker", "importScripts", "load", "readFile", "WebAssembly"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void ScriptTest::nothingOutside() {
    QFETCH(QString, name);
    // Absent as a global, and not reachable through `this` either.
    const QString code = QStringLiteral("var frames = 1;\nfunction frame(t) {\n"
                                        "  return [typeof %1 === 'undefined' ? 1 : 0, "
                                        "this['%1'] === undefined ? 1 : 0, 0, 0, 0, 0, 0, 0];\n}")
                             .arg(name);
    const ScriptOutput output = RunEffectScript(code, {});
    QVERIFY2(output.Ok(), qPrintable(output.error.Text()));
    QCOMPARE(Hex(output.frames), QStringList{QStringLiteral("0101000000000000")});
    // Modules cannot be loaded either: `import` in any form is refused.
    for (const char* import : {"import('/etc/passwd');", "import * as m from '/etc/passwd';",
                               "import x from 'file:///etc/hostname';"}) {
        const ScriptOutput refused = RunEffectScript(
            QLatin1String(import) + QStringLiteral("\nfunction led() { return 1; }"), {});
        QCOMPARE(refused.error.stop, ScriptStop::Error);
        QCOMPARE(refused.error.line, 1);
    }
}

// Every example of the script window's Примеры menu runs without an error and
// makes the frames committed beside it (examples/scripts/NAME.444, seed 0).
void ScriptTest::examples_data() {
    QTest::addColumn<QString>("script");
    const QDir folder(QStringLiteral(DOVER_EXAMPLE_SCRIPTS));
    const QStringList scripts = folder.entryList({QStringLiteral("*.js")}, QDir::Files);
    QCOMPARE(scripts, (QStringList{"plane.js", "rain.js", "sand.js", "scroller.js", "sine.js",
                                   "snake.js", "sparkle.js", "sphere.js", "wave.js"}));
    for (const QString& name : scripts) {
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }
}

void ScriptTest::examples() {
    QFETCH(QString, script);
    QFile code(script);
    QVERIFY(code.open(QIODevice::ReadOnly));
    QFile golden(script.chopped(3) + QStringLiteral(".444"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const ScriptOutput output = RunEffectScript(QString::fromUtf8(code.readAll()), {});
    QVERIFY2(output.Ok(), qPrintable(output.error.Text()));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(output.frames.data()),
                        static_cast<qsizetype>(output.frames.size())),
             golden.readAll());
}

QTEST_GUILESS_MAIN(ScriptTest)
#include "tst_script.moc"
