// dover444 upload end to end: the real program runs the real avrdude, which
// writes through optiboot into the simulated Uno over its pty. Afterwards
// the flash holds the image and the board runs it. Also the command's
// answers to wrong calls, and to a port with no board behind it.

#include "tests/upload/SimulatedUno.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sim_hex.h>

using dover::test::SimulatedUno;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

Run Dover444(const QStringList& arguments) {
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(DOVER444_PATH), arguments);
    Run run;
    if (!program.waitForFinished(90000)) {
        program.kill();
        program.waitForFinished();
        run.err = QStringLiteral("(timed out)");
        return run;
    }
    run.ms = clock.elapsed();
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// The profile of today's wiring; the command needs one.
QString WriteProfile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("cube.cube.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"format": "dover444-hardware", "version": 1, "board": "uno",
 "layers": ["A0", "A1", "A2", "A3"], "layerActive": "high",
 "columns": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15],
 "shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},
 "columnActive": "high"}
)");
    }
    return path;
}

} // namespace

class TestUpload : public QObject {
    Q_OBJECT

private slots:
    void WritesAndRuns_data();
    void WritesAndRuns();
    void WrongCalls_data();
    void WrongCalls();
    void NoBoardOnPort();
    void RefusesWhatDoesNotFit();
};

void TestUpload::WritesAndRuns_data() {
    // What is uploaded: an animation, whose player the command makes for the
    // profile (the image expected is what `dover444 firmware` writes for
    // it), or a finished .hex, written as it is.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("banner"); // what it sends on starting, if anything
    QTest::newRow("player of an animation")
        << QStringLiteral(DOVER_EXAMPLES_DIR "/wave.444") << QStringList() << QString();
    QTest::newRow("receiver, a finished image")
        << QStringLiteral(DOVER_FIRMWARE_DIR "/receiver.hex")
        << QStringList{QStringLiteral("--baud"), QStringLiteral("115200")}
        << QStringLiteral("D444 1 receiver");
}

void TestUpload::WritesAndRuns() {
    QFETCH(QString, input);
    QFETCH(QStringList, options);
    QFETCH(QString, banner);
    QTemporaryDir dir;
    const QString hardware = WriteProfile(dir);
    QString image = input;
    if (!input.endsWith(QLatin1String(".hex"))) {
        image = dir.filePath(QStringLiteral("player.hex"));
        const Run made = Dover444({QStringLiteral("firmware"), input, QStringLiteral("--hardware"),
                                   hardware, QStringLiteral("-o"), image});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }
    SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
    QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
    uno.Start();

    const Run run =
        Dover444(QStringList{QStringLiteral("upload"), input, QStringLiteral("--hardware"),
                             hardware, QStringLiteral("--port"), uno.PortName()} +
                 options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(uno.PortName()));
    QCOMPARE(uno.PortResets(), 1);

    // The flash holds the image, byte for byte.
    ihex_chunk_p chunks = nullptr;
    const int count = read_ihex_chunks(image.toLocal8Bit().constData(), &chunks);
    QVERIFY(count > 0);
    std::uint32_t bytes = 0;
    const QByteArray flash = uno.Flash(32768);
    for (int i = 0; i < count; ++i) {
        const QByteArray chunk(reinterpret_cast<const char*>(chunks[i].data),
                               static_cast<qsizetype>(chunks[i].size));
        QCOMPARE(flash.mid(chunks[i].baseaddr, chunk.size()), chunk);
        bytes += chunks[i].size;
    }
    free_ihex_chunks(chunks);
    qInfo("%s: %u bytes written and checked by avrdude in %.2f s (the whole command)",
          QTest::currentDataTag(), bytes, static_cast<double>(run.ms) / 1000.0);

    // optiboot has left for the program (its watchdog reset), which runs.
    const std::uint64_t pinsThen = uno.PinChangesSinceReset();
    if (!banner.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromStdString(uno.SentSinceReset()).contains(banner),
                                 10000);
    } else {
        // The player multiplexes its layers: hundreds of pin changes a second.
        QTRY_VERIFY_WITH_TIMEOUT(uno.PinChangesSinceReset() > pinsThen + 200, 10000);
    }
    uno.Stop();
}

void TestUpload::WrongCalls_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    const QString hex = QStringLiteral(DOVER_FIRMWARE_DIR "/receiver.hex");
    const auto row = [](const char* name, QStringList arguments, int exitCode) {
        QTest::newRow(name) << (QStringList{QStringLiteral("upload")} + arguments) << exitCode;
    };
    const QString port = QStringLiteral("/dev/null-port");
    row("no hardware", {hex, QStringLiteral("--port"), port}, 2);
    row("no port", {hex, QStringLiteral("--hardware"), QStringLiteral("HW")}, 2);
    row("no input for the player",
        {QStringLiteral("--hardware=HW"), QStringLiteral("--port"), port}, 2);
    row("input for the receiver",
        {hex, QStringLiteral("--kind"), QStringLiteral("receiver"), QStringLiteral("--hardware=HW"),
         QStringLiteral("--port"), port},
        2);
    row("bad kind",
        {hex, QStringLiteral("--kind=tv"), QStringLiteral("--hardware=HW"),
         QStringLiteral("--port"), port},
        2);
    row("bad baud",
        {hex, QStringLiteral("--baud=fast"), QStringLiteral("--hardware=HW"),
         QStringLiteral("--port"), port},
        2);
    row("port twice",
        {hex, QStringLiteral("--hardware=HW"), QStringLiteral("--port"), port,
         QStringLiteral("--port=x")},
        2);
    row("unknown option",
        {hex, QStringLiteral("--hardware=HW"), QStringLiteral("--port"), port,
         QStringLiteral("--force")},
        2);
    row("two inputs", {hex, hex, QStringLiteral("--hardware=HW"), QStringLiteral("--port"), port},
        2);
    // Called rightly, but failing before any port is touched.
    row("no hardware file",
        {hex, QStringLiteral("--hardware=/no/such/cube.cube.json"), QStringLiteral("--port"), port},
        1);
}

void TestUpload::WrongCalls() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Run run = Dover444(arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY(!run.err.isEmpty());
    QVERIFY(run.out.isEmpty());
}

void TestUpload::NoBoardOnPort() {
    QTemporaryDir dir;
    const QString hardware = WriteProfile(dir);
    const QString image = QStringLiteral(DOVER_FIRMWARE_DIR "/receiver.hex");
    // A port that is not there, and a file that is no image.
    const QString port = dir.filePath(QStringLiteral("ttyNONE"));
    Run run = Dover444({QStringLiteral("upload"), image, QStringLiteral("--hardware"), hardware,
                        QStringLiteral("--port"), port});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(port), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("avrdude")), qPrintable(run.err)); // a plain message
    run = Dover444({QStringLiteral("upload"), hardware + QStringLiteral(".hex"),
                    QStringLiteral("--hardware"), hardware, QStringLiteral("--port"), port});
    QCOMPARE(run.exitCode, 1);
}

// An animation whose player would not fit the flash is refused before the
// port is opened: the message names the animation, not the port.
void TestUpload::RefusesWhatDoesNotFit() {
    QTemporaryDir dir;
    const QString hardware = WriteProfile(dir);
    const QString animation = dir.filePath(QStringLiteral("huge.444"));
    QFile file(animation);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray frames(8 * 5000, Qt::Uninitialized);
    std::uint32_t state = 12345;
    for (char& byte : frames) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    file.write(frames);
    file.close();
    const QString port = dir.filePath(QStringLiteral("ttyNONE"));
    const Run run = Dover444({QStringLiteral("upload"), animation, QStringLiteral("--hardware"),
                              hardware, QStringLiteral("--port"), port});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("huge.444")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(port), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
