// `dover444 firmware` and `dover444 hardware` as a script runs them: the real
// program in a child process with no display. Every exit status; a failure
// names the file and the reason and writes nothing; the image written is
// the one the editor's own functions make.
#include "device/ArduinoSketch.h"
#include "device/FirmwareImage.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;
using dover::test::ReadFile;
using dover::test::WriteFile;

namespace {

using Run = test::CommandRun;

} // namespace

class TestHardwareCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    // Dir holds the inputs and outputs of one test row and Config the program's configuration.
    // Both are remade by init for every row and removed by cleanup.
    std::unique_ptr<QTemporaryDir> Config;

    // Runs the built program at DOVER444_PATH with the given arguments and the current row's two
    // temporary folders. The result carries the exit status and both output streams.
    Run Dover(const QStringList& arguments) const {
        return test::RunCommandLine(QStringLiteral(DOVER444_PATH), arguments, Dir->path(),
                                    Config->path());
    }

private slots:
    // QtTest calls init before every row of a data-driven test, so each run starts from the same
    // fresh files and no out.hex is left over from an earlier row.
    void init() {
        Dir = std::make_unique<QTemporaryDir>();
        Config = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid() && Config->isValid());
        QDir here(Dir->path());
        for (const char* name : {"scrambled", "chain-low", "turned"}) {
            QVERIFY(QFile::copy(QStringLiteral(DOVER_PROFILES_DIR "/%1.cube.json").arg(name),
                                here.filePath(QStringLiteral("%1.cube.json").arg(name))));
        }
        QVERIFY(
            QFile::copy(QStringLiteral(DOVER_EXAMPLES_DIR "/wave.444"), here.filePath("wave.444")));
        // twice.cube.json is turned.cube.json with every "A0" replaced by "A1", so one pin appears
        // twice and reading it fails at layers[3].
        QVERIFY(WriteFile(here.filePath("twice.cube.json"),
                          ReadFile(here.filePath("turned.cube.json")).replace("\"A0\"", "\"A1\"")));
        // Seven bytes are not a whole number of 8-byte frames, so bad.444 is refused as an
        // animation.
        QVERIFY(WriteFile(here.filePath("bad.444"), QByteArray(7, '\x01')));
    }
    void cleanup() {
        Dir.reset();
        Config.reset();
    }

    // Rows use exit status 0 for success, 1 when a file or a build fails, and 2 for a wrong
    // command line. Each row also gives a piece expected in each output stream, where an empty
    // piece matches anything.
    void statuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a piece of stdout
        QTest::addColumn<QString>("err"); // a piece of stderr
        // Firmware rows depend on whether this build carries firmware images. Without them those
        // rows fail with status 1 and an error that mentions avr-gcc.
        const bool carried = FirmwareImagesCarried();
        QTest::addRow("pin table")
            << QStringList{"hardware", "turned.cube.json"} << 0 << "Цепочка 74HC595 (регистров: 2)"
            << "";
        // scrambled.cube.json still prints as a pin table with status 0. Its output mentions
        // columns[5], the same field the receiver build refuses below.
        QTest::addRow("player only")
            << QStringList{"hardware", "scrambled.cube.json"} << 0 << "columns[5]"
            << "";
        QTest::addRow("pin twice") << QStringList{"hardware", "twice.cube.json"} << 1 << ""
                                   << "twice.cube.json: layers[3]";
        QTest::addRow("no profile file") << QStringList{"hardware", "none.cube.json"} << 1 << ""
                                         << "none.cube.json";
        QTest::addRow("hardware without a file") << QStringList{"hardware"} << 2 << ""
                                                 << "--help";
        // The hardware command takes only a profile file, so -o is a usage error.
        QTest::addRow("hardware with an option")
            << QStringList{"hardware", "turned.cube.json", "-o", "x"} << 2 << ""
            << "-o";
        QTest::addRow("player") << QStringList{"firmware",         "wave.444", "--hardware",
                                               "turned.cube.json", "-o",       "out.hex"}
                                << (carried ? 0 : 1) << (carried ? "Анимация займёт" : "")
                                << (carried ? "" : "avr-gcc");
        QTest::addRow("receiver") << QStringList{"firmware",   "--kind=receiver",
                                                 "--hardware", "chain-low.cube.json",
                                                 "-o",         "out.hex"}
                                  << (carried ? 0 : 1) << "" << (carried ? "" : "avr-gcc");
        // The kind is accepted both as --kind=receiver and as two separate words.
        QTest::addRow("receiver on D0/D1")
            << QStringList{"firmware", "--kind", "receiver", "--hardware", "scrambled.cube.json",
                           "-o",       "out.hex"}
            << 1 << "" << (carried ? "columns[5]" : "avr-gcc");
        QTest::addRow("not an animation")
            << QStringList{"firmware", "bad.444", "--hardware", "turned.cube.json", "-o", "out.hex"}
            << 1 << ""
            << "bad.444";
        QTest::addRow("bad profile")
            << QStringList{"firmware", "wave.444", "--hardware", "twice.cube.json", "-o", "out.hex"}
            << 1 << ""
            << "layers[3]";
        QTest::addRow("no --hardware")
            << QStringList{"firmware", "wave.444", "-o", "out.hex"} << 2 << ""
            << "--hardware";
        QTest::addRow("no -o") << QStringList{"firmware", "wave.444", "--hardware",
                                              "turned.cube.json"}
                               << 2 << ""
                               << "-o";
        QTest::addRow("unknown kind")
            << QStringList{"firmware",   "wave.444",         "--kind", "sketch",
                           "--hardware", "turned.cube.json", "-o",     "out.hex"}
            << 2 << ""
            << "sketch";
        // The receiver is built from no animation, so an input file is a usage error; the player
        // without one is refused in the row after.
        QTest::addRow("input for the receiver")
            << QStringList{"firmware",   "wave.444",         "--kind", "receiver",
                           "--hardware", "turned.cube.json", "-o",     "out.hex"}
            << 2 << ""
            << "wave.444";
        QTest::addRow("no input for the player")
            << QStringList{"firmware", "--hardware", "turned.cube.json", "-o", "out.hex"} << 2 << ""
            << "--help";
        // Giving --hardware twice is refused, not settled by letting one of them win.
        QTest::addRow("--hardware twice")
            << QStringList{"firmware",   "wave.444",         "--hardware", "turned.cube.json",
                           "--hardware", "turned.cube.json", "-o",         "out.hex"}
            << 2 << ""
            << "--hardware";
    }
    void statuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // out.hex must exist only after a successful firmware run: a failure writes nothing, and
        // the hardware command never writes it.
        QCOMPARE(QFile::exists(Dir->filePath("out.hex")),
                 status == 0 && arguments[0] == "firmware");
    }

    // The file written is the image the editor's functions make for the same
    // profile and animation (every frame of a .444 for 105 ms).
    void writesTheImage() {
        if (!FirmwareImagesCarried()) {
            QSKIP("this build carries no firmware images");
        }
        const Run run =
            Dover({"firmware", "wave.444", "--hardware", "turned.cube.json", "-o", "out.hex"});
        QCOMPARE(run.status, 0);
        const QByteArray wave = ReadFile(Dir->filePath("wave.444"));
        const std::vector<std::uint8_t> frames(wave.begin(), wave.end());
        // The command plays each frame of a .444 for DefaultFrameDuration, so the expected image
        // is built with that duration for every frame.
        const std::vector<FrameDuration> durations(frames.size() / 8, DefaultFrameDuration);
        const ProfileRead profile =
            ReadHardwareProfile(ReadFile(Dir->filePath("turned.cube.json")));
        QVERIFY(profile);
        const FirmwareHex made = MakeFirmwareHex(FirmwareKind::Player, *profile, frames, durations);
        // The file must match the editor's own HEX byte for byte, and the printed line must be
        // exactly the flash meter text.
        QCOMPARE(ReadFile(Dir->filePath("out.hex")), made.hex);
        QCOMPARE(run.out.trimmed(), FlashUseText(made.use));
    }

    void sketch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("there"); // out/wave/wave.ino there before, with other text
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err"); // a piece of stderr
        // All of wave's rows write into out, which yields out/wave/wave.ino, named after the
        // animation file.
        const QStringList wave{"sketch", "wave.444", "--hardware", "chain-low.cube.json",
                               "-o",     "out"};
        QTest::addRow("written") << wave << false << 0 << "";
        // An existing sketch without --force fails with status 1, and the error mentions --force.
        QTest::addRow("there") << wave << true << 1 << "--force";
        QTest::addRow("there, --force") << wave + QStringList{"--force"} << true << 0 << "";
        QTest::addRow("bad profile")
            << QStringList{"sketch", "wave.444", "--hardware", "twice.cube.json", "-o", "out"}
            << false << 1 << "twice.cube.json: layers[3]";
        QTest::addRow("not an animation")
            << QStringList{"sketch", "bad.444", "--hardware", "turned.cube.json", "-o", "out"}
            << false << 1 << "bad.444";
        QTest::addRow("no --hardware")
            << QStringList{"sketch", "wave.444", "-o", "out"} << false << 2 << "--hardware";
        QTest::addRow("no -o") << QStringList{"sketch", "wave.444", "--hardware",
                                              "turned.cube.json"}
                               << false << 2 << "-o";
        QTest::addRow("no input") << QStringList{"sketch", "--hardware", "turned.cube.json", "-o",
                                                 "out"}
                                  << false << 2 << "--help";
    }
    // The folder written holds the sketch the generator makes for the same
    // profile and animation; a failure writes nothing, and a sketch already
    // there is replaced only with --force.
    void sketch() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, there);
        QFETCH(int, status);
        QFETCH(QString, err);
        // The path the command prints on success; rows marked "there" pre-fill it with other text.
        const QString ino = Dir->filePath("out/wave/wave.ino");
        if (there) {
            QVERIFY(QDir(Dir->path()).mkpath("out/wave"));
            QVERIFY(WriteFile(ino, "mine"));
        }
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // On failure the out folder exists only if the row made it beforehand, and a pre-existing
        // wave.ino keeps its text.
        if (status != 0) {
            QCOMPARE(QFileInfo::exists(Dir->filePath("out")), there);
            if (there) {
                QCOMPARE(ReadFile(ino), QByteArray("mine"));
            }
            return;
        }
        QCOMPARE(run.out.trimmed(), QStringLiteral("out/wave/wave.ino"));
        const QByteArray wave = ReadFile(Dir->filePath("wave.444"));
        const std::vector<std::uint8_t> frames(wave.begin(), wave.end());
        const std::vector<FrameDuration> durations(frames.size() / 8, DefaultFrameDuration);
        const ProfileRead profile =
            ReadHardwareProfile(ReadFile(Dir->filePath("chain-low.cube.json")));
        QVERIFY(profile);
        // The expected sketch comes from the generator, given the sketch name, the profile, the
        // frames, the durations and both source file names.
        const ArduinoSketch made = MakeArduinoSketch(
            {"wave", *profile, frames, durations, "wave.444", "chain-low.cube.json"});
        // Every file the generator lists must be written under out with the same text.
        for (const SketchFile& file : made.files) {
            QCOMPARE(ReadFile(Dir->filePath("out/" + file.path)), file.text);
        }
    }

    // NAME is a sketch name made from the file's name, in Latin letters.
    void sketchName() {
        QVERIFY(QFile::copy(Dir->filePath("wave.444"),
                            Dir->filePath(QString::fromUtf8("моя волна.444"))));
        // With -o . the sketch folder is made directly in the working folder.
        const Run run = Dover({QStringLiteral("sketch"), QString::fromUtf8("моя волна.444"),
                               "--hardware", "turned.cube.json", "-o", "."});
        QCOMPARE(run.status, 0);
        // The Cyrillic file name becomes the Latin sketch name moya_volna, with the space turned
        // into an underscore, and it names both the folder and the .ino.
        QCOMPARE(run.out.trimmed(), QStringLiteral("./moya_volna/moya_volna.ino"));
        // animation.h is written beside the .ino in the same folder.
        QVERIFY(QFileInfo::exists(Dir->filePath("moya_volna/animation.h")));
    }
};

QTEST_GUILESS_MAIN(TestHardwareCommands)
#include "tst_hardware_commands.moc"
