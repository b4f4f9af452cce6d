// The song's clock: the player's coarse reports smoothed into a clock that
// waits for the sound to begin, runs steadily between reports, eases towards
// small differences, jumps on large ones and never runs backwards.
#include "sound/SongClock.h"

#include <QTest>

#include <utility>
#include <vector>

using namespace dover;

namespace {

std::int64_t SteadyNow = 0; // µs

std::int64_t Steady() {
    return SteadyNow;
}

// A player whose reports (steady ms, song ms) are heard once their time comes.
class FakeOutput : public SongOutput {
public:
    std::vector<std::pair<std::int64_t, std::int64_t>> Reports;
    bool Playing = false;
    std::vector<std::int64_t> Seeks;

    void Open(const QString&) override {}
    Status State() const override { return Status::Ready; }
    QString Problem() const override { return {}; }
    void Play() override { Playing = true; }
    void Pause() override { Playing = false; }
    void Seek(std::int64_t position) override { Seeks.push_back(position); }
    PositionReport LastReport() const override {
        PositionReport last;
        for (const auto& [at, position] : Reports) {
            if (at * 1000 <= SteadyNow) {
                last = {position, at * 1000};
            }
        }
        return last;
    }
    void Click() override {}
};

using Reports = std::vector<std::pair<std::int64_t, std::int64_t>>;
using Asks = std::vector<std::pair<std::int64_t, SongTime>>; // steady ms, expected

} // namespace

class SongClockTest : public QObject {
    Q_OBJECT

private slots:
    // Sought to 1000 ms and started at steady time 0.
    void follows_data() {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<Asks>("asks");
        QTest::addRow("waits for the sound to begin")
            << Reports{{150, 1000}} << Asks{{100, 1000}, {200, 1050}, {1000, 1850}};
        QTest::addRow("no word from the player: the steady clock")
            << Reports{} << Asks{{299, 1000}, {400, 1000}, {500, 1100}};
        QTest::addRow("steady between reports in step")
            << Reports{{0, 1000}, {40, 1040}, {80, 1080}}
            << Asks{{20, 1020}, {60, 1060}, {95, 1095}};
        QTest::addRow("eases a quarter of the way to a report ahead")
            << Reports{{0, 1000}, {100, 1120}} << Asks{{50, 1050}, {200, 1205}};
        QTest::addRow("a report behind: never backwards")
            << Reports{{0, 1000}, {100, 1060}} << Asks{{99, 1099}, {101, 1099}, {200, 1190}};
        QTest::addRow("jumps to a report far ahead")
            << Reports{{0, 1000}, {100, 1600}} << Asks{{50, 1050}, {100, 1600}, {150, 1650}};
        QTest::addRow("jumps to a report far behind")
            << Reports{{0, 1000}, {100, 700}} << Asks{{50, 1050}, {100, 700}, {150, 750}};
    }
    void follows() {
        QFETCH(Reports, reports);
        QFETCH(Asks, asks);
        FakeOutput output;
        output.Reports = reports;
        SongClock clock(output, &Steady);
        SteadyNow = 0;
        clock.Seek(1000);
        clock.Start();
        QVERIFY(output.Playing);
        for (const auto& [at, expected] : asks) {
            SteadyNow = at * 1000;
            QCOMPARE(clock.Now(), expected);
        }
    }

    // Paused, the clock stands and the player pauses; a seek waits for a
    // report made after it, those from before being stale.
    void pauseAndSeek() {
        FakeOutput output;
        output.Reports = {{10, 10}, {120, 120}, {210, 5020}};
        SongClock clock(output, &Steady);
        SteadyNow = 0;
        clock.Start();
        SteadyNow = 100'000;
        QCOMPARE(clock.Now(), SongTime{100});
        SteadyNow = 100'437; // read in µs, not cut to the millisecond
        QCOMPARE(clock.NowMicros(), std::int64_t{100'437});
        clock.Pause();
        QVERIFY(!output.Playing);
        SteadyNow = 150'000;
        QCOMPARE(clock.Now(), SongTime{100});
        clock.Start();
        clock.Seek(5000);
        QCOMPARE(output.Seeks, std::vector<std::int64_t>{5000});
        SteadyNow = 200'000; // the report at 120 ms is from before the seek
        QCOMPARE(clock.Now(), SongTime{5000});
        SteadyNow = 260'000;
        QCOMPARE(clock.Now(), SongTime{5070});
        clock.Seek(-40); // before the song: its start
        QCOMPARE(output.Seeks.back(), std::int64_t{0});
    }
};

QTEST_MAIN(SongClockTest)
#include "tst_songclock.moc"
