// The Arduino sketch made for a hardware profile: its name, the wiring as pin
// constants (pins, a 74HC595 chain, active levels), the animation table, the
// refusals, and the folder written whole or not at all. That the sketch
// builds and plays is tests/firmware/tst_sketch.
#include "device/ArduinoSketch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;

namespace {

HardwareProfile Profile(const char* json) {
    const ProfileRead read = ReadHardwareProfile(QByteArray(json));
    if (!read) {
        qFatal("%s", qPrintable(read.message()));
    }
    return *read;
}

// Two frames: the first lights LED 0 (layer A, back left) and LED 15 (layer
// A, front right); the second the whole of layer D.
constexpr std::uint8_t TwoFrames[] = {0x01, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
constexpr FrameDuration TwoDurations[] = {100, 65535};

SketchInput Input(const HardwareProfile& profile) {
    return {
        QStringLiteral("wave"),        profile, TwoFrames, TwoDurations, QStringLiteral("wave.444"),
        QStringLiteral("my.cube.json")};
}

QByteArray FileText(const ArduinoSketch& sketch, const QString& name) {
    for (const SketchFile& file : sketch.files) {
        if (file.path == sketch.name + u'/' + name) {
            return file.text;
        }
    }
    return {};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestArduinoSketch : public QObject {
    Q_OBJECT

private slots:
    void sketchName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("kept") << "Wave_2"
                              << "Wave_2";
        QTest::newRow("blanks and dashes") << "my wave-3"
                                           << "my_wave_3";
        QTest::newRow("a digit first") << "3d"
                                       << "cube_3d";
        QTest::newRow("an underscore first") << "_x"
                                             << "cube__x";
        QTest::newRow("not ASCII, one each")
            << QString::fromUtf8("a\xc3\xa9\xf0\x9f\x8e\x86") << "a__";
        QTest::newRow("empty") << ""
                               << "cube";
        QTest::newRow("long") << QString(80, u'w') << QString(63, u'w');
    }
    void sketchName() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(SketchName(text), name);
    }

    void wiring_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("pins, as in the README")
            << QByteArray(R"({"format": "dover444-hardware", "version": 1, "board": "uno",
                "layers": ["A2", "A3", "A4", "A5"], "layerActive": "high",
                "columns": ["D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "D11", "D12",
                            "D13", "A0", "A1", "D0", "D1"], "columnActive": "high"})")
            << QByteArrayList{"const uint8_t LAYER_PINS[4] = {A2, A3, A4, A5};",
                              "const uint8_t LAYER_ON = HIGH;",
                              "#define COLUMNS_ON_SHIFT_REGISTERS 0",
                              "const uint8_t COLUMN_PINS[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
                              "12, 13, A0, A1, 0, 1};",
                              "const uint8_t COLUMN_ON = HIGH;"};
        QTest::newRow("a chain of three on other pins, columns scrambled")
            << QByteArray(R"({"format": "dover444-hardware", "version": 1, "board": "nano",
                "layers": ["D5", "D6", "D7", "D8"], "layerActive": "high",
                "columns": [23, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0],
                "shift": {"data": "D2", "clock": "D3", "latch": "A5", "registers": 3},
                "columnActive": "high"})")
            << QByteArrayList{"#define COLUMNS_ON_SHIFT_REGISTERS 1",
                              "const uint8_t DATA_PIN = 2;",
                              "const uint8_t CLOCK_PIN = 3;",
                              "const uint8_t LATCH_PIN = A5;",
                              "const uint8_t SHIFT_REGISTERS = 3;",
                              "const uint8_t COLUMN_OUTPUTS[16] = {23, 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                              "10, 11, 12, 13, 14, 0};"};
        QTest::newRow("active low, a turned cube")
            << QByteArray(R"({"format": "dover444-hardware", "version": 1, "board": "uno",
                "layers": ["A3", "A2", "A1", "A0"], "layerActive": "low",
                "columns": [0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15],
                "shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},
                "columnActive": "low"})")
            << QByteArrayList{"const uint8_t LAYER_PINS[4] = {A3, A2, A1, A0};",
                              "const uint8_t LAYER_ON = LOW;", "const uint8_t COLUMN_ON = LOW;",
                              "const uint8_t COLUMN_OUTPUTS[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, "
                              "6, 10, 14, 3, 7, 11, 15};"};
    }
    // The profile lands in wiring.h as constants; the player and the table
    // are the same for every profile.
    void wiring() {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArrayList, lines);
        const ArduinoSketch sketch = MakeArduinoSketch(Input(Profile(profile.constData())));
        QVERIFY2(sketch.Ok(), qPrintable(sketch.problem));
        QCOMPARE(sketch.name, QStringLiteral("wave"));
        QStringList paths;
        for (const SketchFile& file : sketch.files) {
            paths << file.path;
        }
        QCOMPARE(paths, (QStringList{"wave/wave.ino", "wave/wiring.h", "wave/animation.h"}));
        const QByteArrayList wiring = FileText(sketch, QStringLiteral("wiring.h")).split('\n');
        for (const QByteArray& line : lines) { // what follows on the line is a comment
            QVERIFY2(std::any_of(wiring.begin(), wiring.end(),
                                 [&](const QByteArray& at) {
                                     return at == line || at.startsWith(line + "  //") ||
                                            at.startsWith(line + " //");
                                 }),
                     line.constData());
        }
        QVERIFY(wiring.front().contains("(from my.cube.json)"));
        const QByteArray ino = FileText(sketch, QStringLiteral("wave.ino"));
        QVERIFY(ino.startsWith("// wave: "));
        QVERIFY(!ino.contains('@'));
        QCOMPARE(ino, FileText(MakeArduinoSketch(Input(DefaultHardwareProfile())),
                               QStringLiteral("wave.ino")));
        QCOMPARE(sketch.use.bytes, SketchCodeBytes + 2 * SketchFrameBytes);
    }

    // Each frame is its duration and its layers A to D, bit k of a layer
    // column k: the frame's bytes two by two, low byte first.
    void animationTable() {
        SketchInput input = Input(DefaultHardwareProfile());
        input.animationFile = QStringLiteral("two\nlines.444");
        const ArduinoSketch sketch = MakeArduinoSketch(input);
        const QByteArray table = FileText(sketch, QStringLiteral("animation.h"));
        QVERIFY(
            table.startsWith("// The animation (from two lines.444): 2 frames, 65635 ms round.\n"));
        QVERIFY(table.contains("\n  {   100, {0x8001, 0x0000, 0x0000, 0x0000}}, // 1\n"
                               "  { 65535, {0x0000, 0x0000, 0x0000, 0xFFFF}}, // 2\n};\n"));
        QVERIFY(table.contains("const CubeFrame ANIMATION[] PROGMEM = {"));
    }

    void refusals_data() {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("badProfile");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a pin used twice") << 2 << true << "layers[1]";
        QTest::newRow("no frames") << 0 << false << QString::fromUtf8("нет кадров");
        QTest::newRow("fills the flash exactly")
            << int((FlashCapacity - SketchCodeBytes) / SketchFrameBytes) << false << QString();
        QTest::newRow("one frame too many")
            << int((FlashCapacity - SketchCodeBytes) / SketchFrameBytes + 1) << false
            << QString::fromUtf8("%1 байт из %2")
                   .arg(FlashCapacity - (FlashCapacity - SketchCodeBytes) % SketchFrameBytes +
                        SketchFrameBytes)
                   .arg(FlashCapacity);
    }
    void refusals() {
        QFETCH(int, frames);
        QFETCH(bool, badProfile);
        QFETCH(QString, problem);
        HardwareProfile profile = DefaultHardwareProfile();
        if (badProfile) {
            profile.layers[1] = profile.layers[0];
        }
        const std::vector<std::uint8_t> bytes(8 * std::size_t(frames), 0x5A);
        const std::vector<FrameDuration> durations(std::size_t(frames), 40);
        const ArduinoSketch sketch = MakeArduinoSketch(
            {QStringLiteral("big"), profile, bytes, durations, QString(), QString()});
        if (problem.isEmpty()) {
            QVERIFY2(sketch.Ok(), qPrintable(sketch.problem));
            QCOMPARE(sketch.use.bytes,
                     FlashCapacity - (FlashCapacity - SketchCodeBytes) % SketchFrameBytes);
            return;
        }
        QVERIFY2(sketch.problem.contains(problem), qPrintable(sketch.problem));
        QVERIFY(sketch.files.empty());
    }

    // A new folder appears whole; an existing one is kept unless replacing
    // is asked for, and then only the sketch's files change.
    void save() {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString out = temporary.filePath(QStringLiteral("made/here"));
        const ArduinoSketch sketch = MakeArduinoSketch(Input(DefaultHardwareProfile()));
        QVERIFY(!SketchExists(sketch, out));
        QCOMPARE(SaveArduinoSketch(sketch, out, false).message(), QString());
        QVERIFY(SketchExists(sketch, out));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"wave"});
        for (const SketchFile& file : sketch.files) {
            QCOMPARE(ReadAll(QDir(out).filePath(file.path)), file.text);
        }
        const QString ino = QDir(out).filePath(QStringLiteral("wave/wave.ino"));
        QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("wave"))).permissions() &
                QFile::ReadOther);

        QFile notes(QDir(out).filePath(QStringLiteral("wave/notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("mine") == 4);
        notes.close();
        QFile changed(ino);
        QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write("changed") == 7);
        changed.close();
        QVERIFY(SaveArduinoSketch(sketch, out, false).message().contains(QStringLiteral("wave")));
        QCOMPARE(ReadAll(ino), QByteArray("changed"));
        QCOMPARE(SaveArduinoSketch(sketch, out, true).message(), QString());
        QCOMPARE(ReadAll(ino), sketch.files.front().text);
        QCOMPARE(ReadAll(notes.fileName()), QByteArray("mine"));

        const QString blocked = temporary.filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked));
        QFile file(QDir(blocked).filePath(QStringLiteral("wave")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!SaveArduinoSketch(sketch, blocked, true).message().isEmpty());
        QCOMPARE(QFileInfo(file.fileName()).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestArduinoSketch)
#include "tst_arduinosketch.moc"
