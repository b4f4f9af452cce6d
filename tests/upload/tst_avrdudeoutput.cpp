// Reading avrdude: the lines avrdude 7.1 (Debian 12) writes, each failure
// told as its plain problem, the progress bars followed as they arrive in
// pieces, and the upload run against a stand-in avrdude (a script that
// writes recorded output) for its signals, its failures and Cancel.

#include "device/AvrdudeOutput.h"
#include "device/Upload.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace dover;

// Lets UploadProblem serve as a QTest data column and be taken out with QFETCH.
Q_DECLARE_METATYPE(dover::UploadProblem)

namespace {

// avrdude 7.1 writing a 158-byte image into the simulated Uno over a pty
// (which has no modem lines, hence the TIOCMGET errors).
const char* const GoodUpload =
    "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device\n"
    "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device\n"
    "\n"
    "avrdude: AVR device initialized and ready to accept instructions\n"
    "avrdude: device signature = 0x1e950f (probably m328p)\n"
    "avrdude: reading input file small.hex for flash\n"
    "         with 158 bytes in 1 section within [0, 0x9d]\n"
    "         using 2 pages and 98 pad bytes\n"
    "avrdude: writing 158 bytes flash ...\n"
    "\n"
    "Writing | ################################################## | 100% 0.06s\n"
    "\n"
    "avrdude: 158 bytes of flash written\n"
    "avrdude: verifying flash memory against small.hex\n"
    "\n"
    "Reading | ################################################## | 100% 0.03s\n"
    "\n"
    "avrdude: 158 bytes of flash verified\n"
    "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device\n"
    "\n"
    "avrdude done.  Thank you.\n";

} // namespace

class TestAvrdudeOutput : public QObject {
    Q_OBJECT

private slots:
    void LineProblems_data();
    void LineProblems();
    void WholeOutputs_data();
    void WholeOutputs();
    void ProgressInPieces();
    void Arguments();
    void UploadThroughStandIn_data();
    void UploadThroughStandIn();
    void CancelKillsAvrdude();
    void MissingAvrdudeNamesPackage();
};

// Lines are judged one at a time. A failure to open the port is told by its system message, and no
// sync and a lost port each by two wordings. The pty's TIOCMGET errors, a progress bar and a
// success line are no problem at all.
void TestAvrdudeOutput::LineProblems_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<UploadProblem>("problem");
    const auto row = [](const char* name, const char* line, UploadProblem problem) {
        QTest::newRow(name) << QString::fromLatin1(line) << problem;
    };
    row("no such port",
        "avrdude OS error: cannot open port /dev/ttyNONE: No such file or directory",
        UploadProblem::NoSuchPort);
    row("permission", "avrdude OS error: cannot open port /dev/pts/0: Permission denied",
        UploadProblem::NoPermission);
    row("busy", "avrdude OS error: cannot open port /dev/pts/0: Device or resource busy",
        UploadProblem::PortBusy);
    row("not responding", "avrdude error: programmer is not responding", UploadProblem::NoSync);
    row("not in sync", "avrdude warning: attempt 3 of 10: not in sync: resp=0x00",
        UploadProblem::NoSync);
    row("unplugged writing", "avrdude OS error: unable to write: Input/output error",
        UploadProblem::PortLost);
    row("unplugged reading", "avrdude OS error: unable to read: No such device",
        UploadProblem::PortLost);
    row("mismatch", "avrdude error: verification mismatch", UploadProblem::VerifyFailed);
    row("other error", "avrdude error: unable to open programmer arduino on port /dev/pts/1",
        UploadProblem::Failed);
    row("bad file", "avrdude error: checksum mismatch at line 3 of x.hex", UploadProblem::Failed);
    // Not failures.
    row("pty modem lines", "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device",
        UploadProblem::None);
    row("bar", "Writing | ################################################## | 100% 0.06s",
        UploadProblem::None);
    row("done", "avrdude: 158 bytes of flash verified", UploadProblem::None);
}

// AvrdudeLineProblem is given the single line, with nothing before it.
void TestAvrdudeOutput::LineProblems() {
    QFETCH(QString, line);
    QFETCH(UploadProblem, problem);
    QCOMPARE(AvrdudeLineProblem(line), problem);
}

// A whole run is fed at once. The rows expect one percent for each '#' of the write bar: in "lost"
// the error arrives on the bar's own line after 26 '#', and 26 is expected, so a bar cut short
// still counts.
void TestAvrdudeOutput::WholeOutputs_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<UploadProblem>("problem");
    QTest::addColumn<int>("percent");
    QTest::newRow("good") << QByteArray(GoodUpload) << UploadProblem::None << 100;
    QTest::newRow("no such port")
        << QByteArray("avrdude OS error: cannot open port /dev/ttyNONE: No such file or directory\n"
                      "avrdude error: unable to open programmer arduino on port /dev/ttyNONE\n"
                      "\n"
                      "avrdude done.  Thank you.\n")
        << UploadProblem::NoSuchPort << 0;
    // Ten attempts, each with the pty error, "not responding" and "attempt k of 10: not in sync",
    // then the closing lines. No bar ever starts, so Percent stays 0.
    QByteArray noSync;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        noSync += "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device\n"
                  "avrdude error: programmer is not responding\n"
                  "avrdude warning: attempt " +
                  QByteArray::number(attempt) + " of 10: not in sync: resp=0x00\n";
    }
    noSync += "avrdude error: unable to open programmer arduino on port /dev/pts/1\n\n"
              "avrdude done.  Thank you.\n";
    QTest::newRow("no sync") << noSync << UploadProblem::NoSync << 0;
    // Unplugged part way through the write.
    QTest::newRow("lost") << QByteArray("avrdude: writing 20000 bytes flash ...\n\n"
                                        "Writing | ##########################avrdude OS error: "
                                        "unable to write: Input/output error\n"
                                        "avrdude error: programmer is not responding\n")
                          << UploadProblem::PortLost << 26;
}

void TestAvrdudeOutput::WholeOutputs() {
    QFETCH(QByteArray, output);
    QFETCH(UploadProblem, problem);
    QFETCH(int, percent);
    AvrdudeOutput reader;
    reader.Feed(output);
    QCOMPARE(reader.Problem(), problem);
    QCOMPARE(reader.Percent(), percent);
}

// Fed one byte at a time, Percent is recorded each time it changes. The leading bar comes before
// any "Writing" and must not move it. seen starts at 0, never goes down and ends at 100; more than
// 40 distinct values show each '#' counted as it arrives. 50 is where the write bar ends and the
// verify bar begins.
void TestAvrdudeOutput::ProgressInPieces() {
    // avrdude writes a '#' at a time; the first bar, before "Writing", is not
    // the upload's.
    const QByteArray output = QByteArray("Reading | ") + QByteArray(50, '#') + " | 100% 0.00s\n\n" +
                              QByteArray(GoodUpload);
    AvrdudeOutput reader;
    QList<int> seen;
    for (const char byte : output) {
        reader.Feed(QByteArrayView(&byte, 1));
        if (seen.isEmpty() || seen.back() != reader.Percent()) {
            seen << reader.Percent();
        }
    }
    QCOMPARE(seen.front(), 0);
    QCOMPARE(seen.back(), 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY2(seen.size() > 40, "the bars' every step");
    QVERIFY(seen.contains(50)); // written, not yet checked
}

// The order of arguments is fixed, and the script in UploadThroughStandIn takes the image from the
// eleventh.
void TestAvrdudeOutput::Arguments() {
    QCOMPARE(AvrdudeArguments(QStringLiteral("/dev/ttyUSB0"), 57600, QStringLiteral("/tmp/a.hex"))
                 .join(u' '),
             QStringLiteral(
                 "-c arduino -p atmega328p -P /dev/ttyUSB0 -b 57600 -D -U flash:w:/tmp/a.hex:i"));
}

// Columns: the recorded avrdude output, the script's exit code, whether the upload should succeed,
// and text the result's message must contain (an empty string is in every message). A permission
// failure must point to the dialout group; an unknown failure must pass avrdude's own line on.
void TestAvrdudeOutput::UploadThroughStandIn_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("messageHas");
    QTest::newRow("good") << QByteArray(GoodUpload) << 0 << true << QString();
    QTest::newRow("permission")
        << QByteArray("avrdude OS error: cannot open port /dev/ttyX: Permission denied\n"
                      "avrdude error: unable to open programmer arduino on port /dev/ttyX\n")
        << 1 << false << QStringLiteral("dialout");
    QTest::newRow("unknown failure") << QByteArray("avrdude error: something new\n") << 1 << false
                                     << QStringLiteral("avrdude error: something new");
}

void TestAvrdudeOutput::UploadThroughStandIn() {
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(bool, ok);
    QFETCH(QString, messageHas);
    // One temporary folder holds the recorded output, the script named avrdude, and the arguments
    // and image the script leaves behind.
    QTemporaryDir dir;
    QFile recorded(dir.filePath(QStringLiteral("output.txt")));
    QVERIFY(recorded.open(QIODevice::WriteOnly));
    recorded.write(output);
    recorded.close();
    // The stand-in also keeps its arguments, and the image it was given.
    const QString script = dir.filePath(QStringLiteral("avrdude"));
    QFile standIn(script);
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    // The script saves its arguments, copies the image, writes the recorded output to stderr and
    // exits with the row's code. ${11} is the value after -U in the order Arguments checks: -c
    // arduino -p atmega328p -P port -b baud -D -U, then flash:w:path:i. Stripping "flash:w:" and
    // ":i" leaves the path, so flash:w:/tmp/a.hex:i becomes /tmp/a.hex.
    standIn.write(QStringLiteral("#!/bin/sh\n"
                                 "echo \"$@\" > '%1/arguments'\n"
                                 "image=${11#flash:w:}; cp \"${image%:i}\" '%1/image.hex'\n"
                                 "cat '%1/output.txt' >&2\n"
                                 "exit %2\n")
                      .arg(dir.path())
                      .arg(exitCode)
                      .toUtf8());
    standIn.close();
    // Without the owner's execute bit the script could not be started as a program.
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Upload upload;
    QSignalSpy progress(&upload, &Upload::Progress);
    UploadResult result;
    bool finished = false;
    // The lambda holds references to result and finished, which are set when Finished comes.
    connect(&upload, &Upload::Finished, this, [&](const UploadResult& r) {
        result = r;
        finished = true;
    });
    // The image text, the port, the baud rate and the program to run as avrdude.
    upload.Start({":00000001FF\n", QStringLiteral("/dev/ttyX"), 115200, script});
    // Running is already true when Start returns, before the script has done anything.
    QVERIFY(upload.Running());
    // Spins the event loop for up to 10 s, so the process's output and its end can be delivered.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    QVERIFY(!upload.Running());
    QCOMPARE(result.ok, ok);
    QVERIFY2(result.message.contains(messageHas), qPrintable(result.message));
    // The result keeps avrdude's raw output, which must hold the recorded output's first 20
    // characters.
    QVERIFY(result.output.contains(QString::fromLatin1(output.left(20))));
    QFile image(dir.filePath(QStringLiteral("image.hex")));
    QVERIFY(image.open(QIODevice::ReadOnly));
    // The image reached the program as a file holding exactly the text given to Start.
    QCOMPARE(image.readAll(), QByteArray(":00000001FF\n"));
    if (ok) {
        // Only a good run is required to end its progress at 100.
        QCOMPARE(progress.last().at(0).toInt(), 100);
    }
}

// The script writes a bar with three '#' and then sleeps a minute; Cancel must end it long before
// that.
void TestAvrdudeOutput::CancelKillsAvrdude() {
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("avrdude"));
    QFile standIn(script);
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    // exec makes sleep take over the shell's process, so the process Upload started is the one
    // that sleeps.
    standIn.write("#!/bin/sh\nprintf 'Writing | ###' >&2\nexec sleep 60\n");
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Upload upload;
    QSignalSpy progress(&upload, &Upload::Progress);
    UploadResult result;
    bool finished = false;
    connect(&upload, &Upload::Finished, this, [&](const UploadResult& r) {
        result = r;
        finished = true;
    });
    QElapsedTimer clock;
    clock.start();
    upload.Start({":00000001FF\n", QStringLiteral("/dev/ttyX"), 115200, script});
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 10000);
    // Three '#' of the write bar give 3, one percent each.
    QCOMPARE(progress.last().at(0).toInt(), 3);
    upload.Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    // Well under the 60 s sleep, so the process was ended rather than waited out.
    QVERIFY(clock.elapsed() < 30000);
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QVERIFY(!upload.Running());
}

// With a program that cannot be found, Finished comes later from the event loop. It names
// AvrdudeMissing and a message with the apt install command.
void TestAvrdudeOutput::MissingAvrdudeNamesPackage() {
    Upload upload;
    UploadResult result;
    bool finished = false;
    connect(&upload, &Upload::Finished, this, [&](const UploadResult& r) {
        result = r;
        finished = true;
    });
    upload.Start({":00000001FF\n", QStringLiteral("/dev/ttyX"), 115200,
                  QStringLiteral("no-such-avrdude-here")});
    QVERIFY(!finished); // never from inside Start
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    QCOMPARE(result.problem, UploadProblem::AvrdudeMissing);
    QVERIFY2(result.message.contains(QLatin1String("apt install avrdude")),
             qPrintable(result.message));
}

QTEST_GUILESS_MAIN(TestAvrdudeOutput)
#include "tst_avrdudeoutput.moc"
