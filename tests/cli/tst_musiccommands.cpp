// The music on the command line, run as the real program: `beats` on a click
// track the test writes (one time a line, 3 decimals; --onsets), its failures
// and wrong calls, and `info` naming a project's song, its length and marks.
#include "files/ProjectFormat.h"
#include "tests/support/CommandRun.h"
#include "tests/support/SoundFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace dover;

namespace {

using Run = test::CommandRun;
constexpr int Rate = 22050;

// 120 clicks a minute from 1 s on, for `seconds` seconds in all.
bool WriteClicks(const QString& path, int seconds) {
    // Twenty seconds at 22050 Hz gives 441000 samples, all silent until the clicks are written in.
    std::vector<float> signal(static_cast<std::size_t>(seconds * Rate));
    // Click starts run 1.0, 1.5, … 19.5, so a 20-second file holds 38 clicks half a second apart.
    for (double at = 1.0; at < seconds; at += 0.5) {
        const auto start = static_cast<std::size_t>(at * Rate);
        // Each click lasts Rate / 50 = 441 samples (20 ms); the size check keeps a click near the
        // end from writing past the buffer.
        for (std::size_t i = 0; i < Rate / 50 && start + i < signal.size(); ++i) {
            const double t = static_cast<double>(i) / Rate;
            // A 1500 Hz sine from 0.8 that decays by e^(-300 t), so by the click's end (t = 0.02)
            // it has fallen to about 0.0025 of its start.
            signal[start + i] = static_cast<float>(0.8 * std::exp(-t * 300) *
                                                   std::sin(2 * std::numbers::pi * 1500 * t));
        }
    }
    return test::WriteSoundFile(path, signal, Rate);
}

} // namespace

class TestMusicCommands : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QTemporaryDir Config;

    QString At(const QString& name) const { return Dir.filePath(name); }
    // Dir is handed to every run, and the tests name files bare ("clicks.wav", "show.d444")
    // because At writes them into Dir.
    Run Dover(const QStringList& arguments) const {
        return test::RunCommandLine(QStringLiteral(DOVER444_PATH), arguments, Dir.path(),
                                    Config.path());
    }

private slots:
    // Written once for the whole case; beats and infoNamesTheSong both read it.
    void initTestCase() { QVERIFY(WriteClicks(At(QStringLiteral("clicks.wav")), 20)); }

    void beats_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("beats") << QStringList{"beats", "clicks.wav"};
        QTest::newRow("onsets") << QStringList{"beats", "clicks.wav", "--onsets"};
    }
    void beats() {
        QFETCH(QStringList, arguments);
        const Run run = Dover(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // At least 20 of the 38 clicks must come back, leaving room for beats the tracker misses
        // at the start.
        QVERIFY2(lines.size() >= 20, qPrintable(run.out));
        for (const QString& line : lines) {
            // Exactly three decimals and no sign, so a negative time or another number format
            // fails here.
            QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d+\.\d{3}$)")).match(line).hasMatch(),
                     qPrintable(line));
            // 0.95 lets a time land slightly before the first click at 1.0; 20 is the file's
            // length.
            QVERIFY(line.toDouble() >= 0.95 && line.toDouble() < 20);
        }
        // Past the tracker's first seconds they fall on the clicks, half a
        // second apart.
        const qsizetype middle = lines.size() / 2;
        QVERIFY2(std::abs(lines[middle].toDouble() - lines[middle - 1].toDouble() - 0.5) <= 0.012,
                 qPrintable(run.out));
    }

    void failures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // Status 1 is for a file that is missing or unreadable; the rows after it expect 2, for a
        // wrong call.
        QTest::newRow("missing") << QStringList{"beats", "gone.wav"} << 1 << "gone.wav: файла нет";
        QTest::newRow("not sound") << QStringList{"beats", "text.wav"} << 1 << "это не звук";
        QTest::newRow("no song named") << QStringList{"beats"} << 2 << "beats";
        QTest::newRow("two songs") << QStringList{"beats", "a.wav", "b.wav"} << 2 << "beats";
        QTest::newRow("an option of another command")
            << QStringList{"beats", "clicks.wav", "--force"} << 2 << "--force";
    }
    void failures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        // text.wav is rewritten for every row, but only the "not sound" row names it.
        QFile text(At(QStringLiteral("text.wav")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("not a song\n").repeated(10));
        text.close();
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }

    void infoNamesTheSong() {
        const std::uint8_t frame[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // The offset of −30 and the marks 1000, 1500 and 2000 come back below as "-30 мс" and as
        // the seconds 1.000 1.500 2.000.
        const AudioTrack track{At(QStringLiteral("clicks.wav")), -30, {1000, 1500, 2000}};
        ProjectContent content;
        content.frames = frame;
        content.audio = &track;
        QCOMPARE(SaveProjectFile(At(QStringLiteral("show.d444")), content).message(), QString());
        Run run = Dover({QStringLiteral("info"), QStringLiteral("show.d444")});
        QCOMPARE(run.status, 0);
        // The length 0:20.000 is 441000 samples at 22050 Hz.
        for (const QString& said : {QStringLiteral("Музыка: ") + At(QStringLiteral("clicks.wav")),
                                    QStringLiteral("Длина музыки: 0:20.000 (22050 Гц, каналов: 1)"),
                                    QStringLiteral("Сдвиг картинки: -30 мс"),
                                    QStringLiteral("Доли (3): 1.000 1.500 2.000")}) {
            QVERIFY2(run.out.contains(said), qPrintable(run.out));
        }
        // The song gone: the project is still described, the song's place too.
        QVERIFY(QFile::rename(At(QStringLiteral("clicks.wav")), At(QStringLiteral("moved.wav"))));
        run = Dover({QStringLiteral("info"), QStringLiteral("show.d444")});
        // The song is renamed back before anything is checked, so a failed check here still leaves
        // clicks.wav in place for the tests that follow.
        QVERIFY(QFile::rename(At(QStringLiteral("moved.wav")), At(QStringLiteral("clicks.wav"))));
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Длина музыки неизвестна: файла нет")),
                 qPrintable(run.out));
    }
};

QTEST_GUILESS_MAIN(TestMusicCommands)
#include "tst_musiccommands.moc"
