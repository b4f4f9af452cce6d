// The player image as the editor writes it for a hardware profile (the
// carried image with the profile and an animation written into it, as Intel
// HEX), on a simulated ATmega328P wired as the profile says: every frame in
// order, each for its own duration, from the first again after the last; the
// whole cube refreshed at least 100 times a second; never two layers on, and
// the columns never changing while a layer is on.
#include "device/FirmwareImage.h"
#include "files/AnimationFormat.h"
#include "tests/firmware/FrameBoundaries.h"
#include "tests/firmware/PlaysInOrder.h"
#include "tests/firmware/SimulatedCube.h"

#include <QTest>

using namespace dover;
using namespace dover::test;

namespace {

// The first frames of each example keep the test short; the durations vary
// from 1 ms (a frame each refresh) to over a tenth of a second.
constexpr std::size_t FramesPlayed = 10;
constexpr FrameDuration Durations[] = {23, 1, 7, 105, 2, 40, 13, 1, 64, 9};

// Over a song's length the boundaries keep to the sum of the durations
// (bench_cubedrift plays all 3 minutes); the test plays the start of them.
constexpr FrameDuration SongDurations[] = {37, 100, 250, 1000};
constexpr std::uint64_t SongMs = 3 * 60 * 1000;

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

private slots:
    void playsInOrder_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("example");
        QTest::addColumn<bool>("everyMs"); // every frame of it, each for 1 ms, packed
        for (const char* profile : {"scrambled", "chain-low", "turned"}) {
            for (const char* example : {"cube", "rain", "spiral", "wave"}) {
                QTest::addRow("%s %s", profile, example)
                    << QString::fromLatin1(profile) << QString::fromLatin1(example) << false;
            }
        }
        for (const char* example : {"rain", "spiral"}) {
            QTest::addRow("chain-low %s, a frame a millisecond", example)
                << QStringLiteral("chain-low") << QString::fromLatin1(example) << true;
        }
    }
    // From the first refresh that shows frame 0, refresh r (1 ms each) shows
    // the frame due r ms later: every frame for exactly its duration.
    void playsInOrder() {
        QFETCH(QString, profile);
        QFETCH(QString, example);
        QFETCH(bool, everyMs);
        const AnimationRead read =
            ReadAnimationFile(QStringLiteral(DOVER_EXAMPLES_DIR "/") + example + ".444");
        QCOMPARE(read.message(), QString());
        const std::size_t count =
            everyMs ? read->size() / FrameBytes : std::min(FramesPlayed, read->size() / FrameBytes);
        const std::vector<std::uint8_t> bytes(read->begin(),
                                              read->begin() + std::ptrdiff_t(8 * count));
        const std::vector<FrameDuration> durations =
            everyMs ? std::vector<FrameDuration>(count, 1)
                    : std::vector<FrameDuration>(std::begin(Durations),
                                                 std::begin(Durations) + std::ptrdiff_t(count));
        if (everyMs) { // the player decodes the packed table as it goes
            QVERIFY(PackedFrameTable(bytes, durations).size() <
                    PlainFrameTable(bytes, durations).size());
        }
        const FirmwareHex image =
            MakeFirmwareHex(FirmwareKind::Player, TestProfile(profile), bytes, durations);
        QVERIFY2(image.Ok(), qPrintable(image.problem));

        SimulatedCube cube(image.hex, TestProfile(profile));
        QVERIFY2(cube.LoadError().isEmpty(), qPrintable(cube.LoadError()));
        std::uint64_t slowest = 0;
        CheckPlaysInOrder(cube, bytes, durations, 5, slowest);
        if (QTest::currentTestFailed()) {
            return;
        }
        qInfo("%s: %.0f refreshes a second at the slowest; %zu bytes of flash; deepest stack "
              "%u bytes",
              qPrintable(profile), 1000 / Ms(slowest), image.use.bytes, cube.DeepestStack());
        QVERIFY2(cube.Faults().isEmpty(), qPrintable(cube.Faults().join('\n')));
    }

    // Every frame boundary falls where the durations before it add up to, to
    // the refresh: no time lost per frame to reading or unpacking the table,
    // none when the millisecond counter wraps.
    void keepsInStep_data() {
        QTest::addColumn<bool>("packed");
        QTest::addColumn<double>("playedMs");
        // Past the millisecond counter's wrap at 65.536 s.
        QTest::newRow("plain table, 70 s") << false << 70'000.0;
        QTest::newRow("packed table, 20 s") << true << 20'000.0;
    }
    void keepsInStep() {
        QFETCH(bool, packed);
        QFETCH(double, playedMs);
        // 24 frames over and over pack into runs repeated; all different stay plain.
        const TimedAnimation animation = DistinctFrames(SongDurations, SongMs, packed ? 24 : 0);
        QCOMPARE(PackedFrameTable(animation.bytes, animation.durations).size() <
                     PlainFrameTable(animation.bytes, animation.durations).size(),
                 packed);
        const FirmwareHex image = MakeFirmwareHex(FirmwareKind::Player, TestProfile("turned"),
                                                  animation.bytes, animation.durations);
        QVERIFY2(image.Ok(), qPrintable(image.problem));
        SimulatedCube cube(image.hex, TestProfile("turned"));
        QVERIFY2(cube.LoadError().isEmpty(), qPrintable(cube.LoadError()));
        cube.RunFor(playedMs);

        const Drift drift = MeasureDrift(cube.Refreshes(), animation);
        QVERIFY2(drift.problem.isEmpty(), qPrintable(drift.problem));
        QVERIFY(double(drift.lastDueMs) > playedMs - 1100);
        qInfo("%zu boundaries over %.1f s: furthest off %lld cycles (%.3f ms), last %lld cycles",
              drift.boundaries, double(drift.lastDueMs) / 1000, static_cast<long long>(drift.worst),
              double(drift.worst) / CyclesPerMs, static_cast<long long>(drift.last));
        // Boundaries fall on whole refreshes, 1 ms apart: under a millisecond
        // off means every frame began on the very refresh it was due.
        QVERIFY2(std::llabs(drift.worst) < std::int64_t(CyclesPerMs),
                 qPrintable(QString::number(double(drift.worst) / CyclesPerMs)));
        QVERIFY2(cube.Faults().isEmpty(), qPrintable(cube.Faults().join('\n')));
    }
};

QTEST_APPLESS_MAIN(TestPlayer)
#include "tst_player.moc"
