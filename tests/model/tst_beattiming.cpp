// Frames timed to music: durations fitted to beat marks, frames inserted on
// them, and which frame a clock shows. Lists are written as text: "500 1000
// 1500" for marks or durations.
#include "model/BeatTiming.h"

#include <QTest>

using namespace dover;

namespace {

template <typename T> std::vector<T> Numbers(const QString& text) {
    std::vector<T> numbers;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        numbers.push_back(static_cast<T>(word.toLongLong()));
    }
    return numbers;
}

template <typename T> QString Text(const std::vector<T>& numbers) {
    QStringList words;
    for (T number : numbers) {
        words << QString::number(number);
    }
    return words.join(u' ');
}

// A clock the test moves by hand: microseconds since its origin.
std::int64_t FakeMicros = 0;
std::int64_t FakeSource() {
    return FakeMicros;
}

} // namespace

class TestBeatTiming : public QObject {
    Q_OBJECT

private slots:
    void fitToBeats_data() {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("durations");
        QTest::newRow("every beat from 0")
            << "500 1000 1500 2000" << 0LL << 3 << 1 << "500 500 500";
        QTest::newRow("start between beats: first frame ends on the next")
            << "500 1000 1500 2000" << 700LL << 2 << 1 << "300 500";
        QTest::newRow("a mark on the start is not a boundary")
            << "500 1000 1500" << 500LL << 2 << 1 << "500 500";
        QTest::newRow("every 2nd") << "500 1000 1500 2000 2500" << 0LL << 2 << 2 << "500 1000";
        QTest::newRow("every 4th")
            << "100 200 300 400 500 600 700 800 900" << 0LL << 3 << 4 << "100 400 400";
        QTest::newRow("marks run out: the rest untouched")
            << "500 1000" << 0LL << 5 << 1 << "500 500";
        QTest::newRow("no mark after the start") << "500 1000" << 1000LL << 3 << 1 << "";
        QTest::newRow("uneven onsets") << "120 130 480 1001" << 0LL << 4 << 1 << "120 10 350 521";
        QTest::newRow("a gap longer than a duration can be: clamped, the rest still on beats")
            << "70000 70500" << 0LL << 2 << 1 << "65535 4965";
        QTest::newRow("no frames") << "500 1000" << 0LL << 0 << 1 << "";
        QTest::newRow("no marks") << "" << 0LL << 3 << 1 << "";
    }
    void fitToBeats() {
        QFETCH(QString, marks);
        QFETCH(qint64, start);
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(QString, durations);
        const std::vector<SongTime> beats = Numbers<SongTime>(marks);
        QCOMPARE(Text(FitDurationsToBeats(beats, start, static_cast<std::size_t>(count),
                                          static_cast<BeatStep>(step))),
                 durations);
    }

    void insertOnBeats_data() {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("durations");
        QTest::newRow("the whole range")
            << "0 500 1000 1500" << 0LL << 2000LL << 1 << "500 500 500 500";
        QTest::newRow("marks outside the range left out")
            << "0 500 1000 1500 2000" << 400LL << 1600LL << 1 << "500 500 100";
        QTest::newRow("a mark on the end belongs to the next range")
            << "0 500 1000" << 0LL << 1000LL << 1 << "500 500";
        QTest::newRow("every 2nd") << "0 250 500 750 1000" << 0LL << 1200LL << 2 << "500 500 200";
        QTest::newRow("none in the range") << "0 500" << 600LL << 900LL << 1 << "";
    }
    void insertOnBeats() {
        QFETCH(QString, marks);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, step);
        QFETCH(QString, durations);
        const std::vector<SongTime> beats = Numbers<SongTime>(marks);
        QCOMPARE(Text(DurationsOnBeats(beats, from, to, static_cast<BeatStep>(step))), durations);
    }

    void shownFrame_data() {
        QTest::addColumn<QString>("durations");
        QTest::addColumn<qint64>("clock");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("frame");
        QTest::addColumn<qint64>("next");
        QTest::newRow("start") << "100 200 300" << 0LL << 0LL << true << 0 << 100LL;
        QTest::newRow("on a boundary: the new frame")
            << "100 200 300" << 100LL << 0LL << true << 1 << 300LL;
        QTest::newRow("just before it") << "100 200 300" << 299LL << 0LL << true << 1 << 300LL;
        QTest::newRow("second round") << "100 200 300" << 650LL << 0LL << true << 0 << 700LL;
        QTest::newRow("past the end, no loop: the last frame stays")
            << "100 200 300" << 650LL << 0LL << false << 2 << 650LL;
        QTest::newRow("pictures 40 ms behind the sound")
            << "100 200 300" << 120LL << 40LL << true << 0 << 140LL;
        QTest::newRow("offset: before the pictures start")
            << "100 200 300" << 10LL << 40LL << true << 0 << 140LL;
        QTest::newRow("pictures 40 ms ahead")
            << "100 200 300" << 70LL << -40LL << true << 1 << 260LL;
    }
    void shownFrame() {
        QFETCH(QString, durations);
        QFETCH(qint64, clock);
        QFETCH(qint64, offset);
        QFETCH(bool, loop);
        QFETCH(int, frame);
        QFETCH(qint64, next);
        const std::vector<FrameDuration> own = Numbers<FrameDuration>(durations);
        const FrameSchedule schedule(own);
        const FrameSchedule::Shown shown = schedule.At(clock, offset, loop);
        QCOMPARE(shown.frame, static_cast<std::size_t>(frame));
        QCOMPARE(shown.nextBoundary, next);
    }

    // The metronome's rule: one click when a mark lies in (heard, now].
    void markPassed_data() {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<qint64>("heard");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("passed");
        QTest::newRow("no marks") << "" << -1LL << 1000LL << false;
        QTest::newRow("before the first") << "500 1000" << 0LL << 499LL << false;
        QTest::newRow("on the mark") << "500 1000" << 0LL << 500LL << true;
        QTest::newRow("just past it") << "500 1000" << 499LL << 501LL << true;
        QTest::newRow("heard already") << "500 1000" << 500LL << 999LL << false;
        QTest::newRow("several at once") << "500 1000 1500" << 0LL << 2000LL << true;
        QTest::newRow("past the last") << "500 1000" << 1000LL << 5000LL << false;
        QTest::newRow("a mark at the start, from just before it") << "0 500" << -1LL << 0LL << true;
        QTest::newRow("before the song's start") << "0 500" << -80LL << -10LL << false;
        QTest::newRow("the clock has not moved") << "500" << 500LL << 500LL << false;
    }
    void markPassed() {
        QFETCH(QString, marks);
        QFETCH(qint64, heard);
        QFETCH(qint64, now);
        QFETCH(bool, passed);
        QCOMPARE(MarkPassed(Numbers<SongTime>(marks), heard, now), passed);
    }

    // Playback reads the clock at irregular ticks for 5 minutes: every frame
    // shown is the one the clock says, each boundary is seen at the first tick
    // after it (never a frame late), and however many rounds pass nothing
    // drifts, unlike counting ticks.
    void followsTheClockWithoutDrift() {
        const std::vector<FrameDuration> durations = {105, 33, 250, 17, 1000};
        const FrameSchedule schedule(durations);
        FakeMicros = 5'000'000;
        SilentClock clock(&FakeSource);
        clock.Start();
        const SongTime offset = 25;
        std::size_t shown = 0;
        SongTime due = schedule.At(clock.Now(), offset).nextBoundary;
        std::uint32_t noise = 12345;
        std::int64_t lateMost = 0;
        while (clock.Now() < 5 * 60 * 1000) {
            noise = noise * 1103515245u + 12345u;
            FakeMicros += 1000 + (noise >> 16) % 4000; // ticks 1 to 5 ms apart
            const SongTime now = clock.Now();
            const FrameSchedule::Shown at = schedule.At(now, offset);
            if (now >= due) {
                lateMost = std::max<std::int64_t>(lateMost, now - due);
                QVERIFY(at.frame != shown || durations.size() == 1);
                due = at.nextBoundary;
            }
            shown = at.frame;
            if (now < offset) {
                QCOMPARE(shown, 0u);
                continue;
            }
            const SongTime within = (now - offset) % schedule.Length();
            QVERIFY(schedule.StartOf(shown) <= within);
            QVERIFY(shown + 1 == durations.size() || within < schedule.StartOf(shown + 1));
        }
        QVERIFY2(lateMost <= 5, qPrintable(QString::number(lateMost)));
    }

    void silentClock() {
        FakeMicros = 1'000'000;
        SilentClock clock(&FakeSource);
        QCOMPARE(clock.Now(), 0);
        FakeMicros += 500'000;
        QCOMPARE(clock.Now(), 0); // not started
        clock.Start();
        FakeMicros += 250'400;
        QCOMPARE(clock.Now(), 250);
        clock.Pause();
        FakeMicros += 1'000'000;
        QCOMPARE(clock.Now(), 250);
        clock.Seek(10'000);
        QCOMPARE(clock.Now(), 10'000);
        clock.Start();
        FakeMicros += 1000;
        QCOMPARE(clock.Now(), 10'001);
        clock.Seek(2000); // while running
        FakeMicros += 5000;
        QCOMPARE(clock.Now(), 2005);
    }

    // A seek to a frame puts the clock where that frame shows, offset included.
    void seekShowsTheFrame() {
        const std::vector<FrameDuration> durations = {100, 200, 300, 400};
        const FrameSchedule schedule(durations);
        FakeMicros = 0;
        SilentClock clock(&FakeSource);
        for (const SongTime offset : {SongTime{0}, SongTime{80}, SongTime{-80}}) {
            for (std::size_t frame = 0; frame < durations.size(); ++frame) {
                clock.Seek(schedule.ClockOf(frame, offset));
                QCOMPARE(schedule.At(clock.Now(), offset).frame, frame);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestBeatTiming)
#include "tst_beattiming.moc"
