// The Arduino sketch as the editor writes it, built by Debian's arduino-builder
// for an Uno against the Arduino core of arduino-core-avr, and its .hex run on
// a simulated ATmega328P wired as the profile says: every frame in order, each
// for its own duration, the whole cube refreshed at least 100 times a second,
// never two layers on, the columns never changing while a layer is on.
//
// Debian 12's Arduino core does not build with its own avr-gcc 5.4: WString.cpp
// uses DECIMAL_DIG without defining it, and sizes two arrays with it. The test
// builds against a copy of the core with those lines mended; the sketch is not
// changed.
#include "device/ArduinoSketch.h"
#include "files/AnimationFormat.h"
#include "tests/firmware/PlaysInOrder.h"
#include "tests/firmware/SimulatedCube.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;
using namespace dover::test;

namespace {

constexpr char CoreDir[] = "/usr/share/arduino/hardware/arduino/avr";
constexpr char BuilderPlatformDir[] = "/usr/share/arduino-builder";

constexpr std::size_t FramesPlayed = 8;
constexpr FrameDuration Durations[] = {23, 1, 7, 105, 2, 40, 13, 64};

// The core's WString.cpp as avr-gcc 5.4 takes it.
QByteArray MendedWString(QByteArray text) {
    text.prepend("#include <float.h>\n#ifndef DECIMAL_DIG\n#define DECIMAL_DIG 17\n#endif\n");
    text.replace("char buf[FLOAT_BUF_SIZE];", "char buf[(FLT_MAX_10_EXP + 1) + DECIMAL_DIG + 3];");
    text.replace("char buf[DOUBLE_BUF_SIZE];", "char buf[(DBL_MAX_10_EXP + 1) + DECIMAL_DIG + 3];");
    return text;
}

bool CopyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) {
        return false;
    }
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !CopyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestSketch : public QObject {
    Q_OBJECT

    QTemporaryDir Work;
    QString Builder;
    QByteArray Frames;

    // The hardware folder arduino-builder is given: the core's platform with
    // its cores copied and WString.cpp mended; boards and variants as shipped.
    QString Hardware() const { return Work.filePath(QStringLiteral("hardware")); }

private slots:
    void initTestCase() {
        Builder = QStandardPaths::findExecutable(QStringLiteral("arduino-builder"));
        if (Builder.isEmpty() || !QFileInfo::exists(QLatin1String(CoreDir))) {
            QSKIP("arduino-builder or the Arduino core is missing (Debian: arduino-builder, "
                  "arduino-core-avr; tools/setup.sh --tests): the sketch is not built");
        }
        QVERIFY(Work.isValid());
        const QString platform = Hardware() + QStringLiteral("/arduino/avr");
        QVERIFY(CopyTree(QLatin1String(CoreDir) + QStringLiteral("/cores"),
                         platform + QStringLiteral("/cores")));
        for (const char* name :
             {"boards.txt", "platform.txt", "programmers.txt", "variants", "bootloaders"}) {
            QVERIFY(QFile::link(QLatin1String(CoreDir) + u'/' + QLatin1String(name),
                                platform + u'/' + QLatin1String(name)));
        }
        QFile wstring(platform + QStringLiteral("/cores/arduino/WString.cpp"));
        QVERIFY(wstring.open(QIODevice::ReadOnly));
        const QByteArray mended = MendedWString(wstring.readAll());
        wstring.close();
        QVERIFY(wstring.remove());
        QVERIFY(wstring.open(QIODevice::WriteOnly));
        QCOMPARE(wstring.write(mended), mended.size());
        wstring.close();

        const AnimationRead read =
            ReadAnimationFile(QStringLiteral(DOVER_EXAMPLES_DIR "/rain.444"));
        QCOMPARE(read.message(), QString());
        QVERIFY(read->size() >= 8 * FramesPlayed);
        Frames = QByteArray(reinterpret_cast<const char*>(read->data()),
                            static_cast<qsizetype>(8 * FramesPlayed));
        Frames[0] = char(Frames[0] | 0x81); // lit: told from the dark refreshes before it
    }

    void playsInOrder_data() {
        QTest::addColumn<QString>("profile");
        QTest::newRow("pins, scrambled, D0 and D1") << QStringLiteral("scrambled");
        QTest::newRow("chain on D2-D4, columns active low") << QStringLiteral("chain-low");
        QTest::newRow("turned, layers active low") << QStringLiteral("turned");
    }
    // Each profile is written over the same sketch folder, so arduino-builder
    // builds the core once and then the sketch alone.
    void playsInOrder() {
        QFETCH(QString, profile);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(Frames.constData()), FramesPlayed * 8);
        const std::span<const FrameDuration> durations(Durations);
        const ArduinoSketch sketch = MakeArduinoSketch(
            {QStringLiteral("rain"), TestProfile(profile), bytes, durations, {}, {}});
        QVERIFY2(sketch.Ok(), qPrintable(sketch.problem));
        const QString sketches = Work.filePath(QStringLiteral("sketches"));
        const DeviceExpected<void> saved = SaveArduinoSketch(sketch, sketches, true);
        QVERIFY2(saved, qPrintable(saved.message()));

        const QString buildPath = Work.filePath(QStringLiteral("build"));
        QVERIFY(QDir().mkpath(buildPath));
        QProcess builder;
        builder.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer took;
        took.start();
        builder.start(Builder, {QStringLiteral("-compile"), QStringLiteral("-hardware"),
                                QLatin1String(BuilderPlatformDir), QStringLiteral("-hardware"),
                                Hardware(), QStringLiteral("-tools"), QStringLiteral("/usr/bin"),
                                QStringLiteral("-fqbn"), QStringLiteral("arduino:avr:uno"),
                                QStringLiteral("-build-path"), buildPath,
                                QStringLiteral("-warnings"), QStringLiteral("all"),
                                QDir(sketches).filePath(QStringLiteral("rain/rain.ino"))});
        QVERIFY(builder.waitForFinished(120000));
        const QByteArray log = builder.readAll();
        QVERIFY2(builder.exitStatus() == QProcess::NormalExit && builder.exitCode() == 0,
                 log.constData());
        QVERIFY2(!log.contains("warning:") || !log.contains("rain.ino"), log.constData());
        QFile hexFile(buildPath + QStringLiteral("/rain.ino.hex"));
        QVERIFY(hexFile.open(QIODevice::ReadOnly));
        const QByteArray hex = hexFile.readAll();
        const qint64 building = took.elapsed();
        const qsizetype uses = log.indexOf("Sketch uses ");
        const QByteArray flash = uses < 0 ? QByteArray("?") : log.mid(uses + 12).split(' ').front();

        SimulatedCube cube(hex, TestProfile(profile));
        QVERIFY2(cube.LoadError().isEmpty(), qPrintable(cube.LoadError()));
        std::uint64_t slowest = 0;
        CheckPlaysInOrder(cube, bytes, durations, 10, slowest);
        if (QTest::currentTestFailed()) {
            return;
        }
        qInfo("%s: built in %lld ms, %s bytes of flash, %.0f refreshes a second at the slowest",
              qPrintable(profile), building, flash.constData(), 1000 / Ms(slowest));
        QVERIFY2(cube.Faults().isEmpty(), qPrintable(cube.Faults().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestSketch)
#include "tst_sketch.moc"
