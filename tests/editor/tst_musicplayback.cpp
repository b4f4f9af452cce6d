// Playback with a song: the frames follow the song's clock (a fake one here),
// with its offset, seeking and loops; beat marks tapped with B; the metronome;
// and the silent clock's word in the status bar when nothing can sound.
#include "SongFixture.h"
#include "document/AudioCommands.h"
#include "editor/Playback.h"
#include "editor/PreciseWake.h"
#include "sound/Soundtrack.h"
#include "tests/support/ApplicationProbe.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// A started editor playing nothing yet, its animation of frames lasting
// `durations` (0: the frame time, whose period is 100 ms here), a song attached
// with `offset`, and the fake soundtrack in place of the sound module.
struct SongEditor {
    Editor Ed;
    FakeSoundtrack Track;

    SongEditor(const std::vector<FrameDuration>& durations, std::int32_t offset,
               std::vector<SongTime> marks = {}) {
        UseTimedFrames(Ed, durations, Track);
        auto parts = Inside(Ed.App);
        parts.Document.SetCurrentFrame(0);
        parts.Document.SetAudio({QStringLiteral("/songs/song.ogg"), offset, std::move(marks)});
    }

    Playback& Player() { return Inside(Ed.App).Player; }
    std::size_t Shown() { return Inside(Ed.App).Display.ShownIndex(); }
    int Wait() { return Player().WindowTimer().interval(); }
    // The clock moved to `time` and the timer's wake-up handled.
    std::size_t At(SongTime time) {
        Track.Clock.Time = time;
        Player().PlaybackTick();
        return Shown();
    }
};

// Where the frames of `durations` (0: 100 ms) start, and the end.
std::vector<SongTime> Starts(const std::vector<FrameDuration>& durations) {
    std::vector<SongTime> starts{0};
    for (FrameDuration d : durations) {
        starts.push_back(starts.back() + (d == FollowsFrameTime ? 100 : d));
    }
    return starts;
}

} // namespace

class MusicPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    // The editor starts without Qt Multimedia: the sound module comes with the
    // first song played.
    void noSoundModuleAtStart() {
        Editor ed;
        QVERIFY(!ModuleSoundtrack::ModuleLoaded());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("libQt6Multimedia"));
    }

    // Over a long run, woken late by the timer each time, the frame shown is
    // always the one the clock's time falls in, and the timer is set for the
    // next frame's start (or the end, where the song is sought back).
    void noDrift_data() {
        QTest::addColumn<std::vector<FrameDuration>>("durations");
        QTest::addColumn<int>("lateness");
        QTest::addRow("frame time, on time") << std::vector<FrameDuration>{0, 0, 0} << 0;
        QTest::addRow("own durations, 3 ms late")
            << std::vector<FrameDuration>{40, 0, 333, 17, 1000} << 3;
        QTest::addRow("mixed, 9 ms late") << std::vector<FrameDuration>{125, 250, 0, 61} << 9;
    }
    void noDrift() {
        QFETCH(std::vector<FrameDuration>, durations);
        QFETCH(int, lateness);
        SongEditor song(durations, 0);
        const std::vector<SongTime> starts = Starts(durations);
        song.Player().TogglePlay();
        QVERIFY(song.Player().SongClock() != nullptr);
        QCOMPARE(song.Track.Clock.Seeks, std::vector<SongTime>{0});
        QVERIFY(song.Track.Clock.IsRunning);
        QCOMPARE(song.At(0), std::size_t{0});
        SongTime played = 0; // song time heard in all, across the loops
        while (played < 20 * 60 * 1000) {
            const SongTime before = song.Track.Clock.Time;
            const SongTime wake = before + song.Wait();
            const auto next = std::upper_bound(starts.begin(), starts.end(), before);
            QVERIFY(next != starts.end());
            QCOMPARE(wake, *next); // woken exactly at the next frame's start
            const std::size_t shown = song.At(wake + lateness);
            played += wake + lateness - before;
            const SongTime now = song.Track.Clock.Time;
            const auto frame = std::upper_bound(starts.begin(), starts.end(), now) - 1;
            QCOMPARE(shown, static_cast<std::size_t>(frame - starts.begin()));
        }
        // Every loop sought the song back to the first frame's start.
        QVERIFY(song.Track.Clock.Seeks.size() > 1);
        QVERIFY(std::all_of(song.Track.Clock.Seeks.begin(), song.Track.Clock.Seeks.end(),
                            [](SongTime t) { return t == 0; }));
    }

    // The wake-ups against a clock read in µs: each wait is counted from the
    // clock's time after the frame has been shown, to the µs, so a clock that
    // runs with the timer wakes playback exactly at each frame's start, never
    // a part of a millisecond after it, however long showing takes; a clock
    // running slow wakes it before the start, and it waits only for what is
    // left. The frame shown is always the one the clock's time falls in, and
    // the timer (whole ms) never wakes before the start.
    void wakeUpsToTheMicrosecond_data() {
        QTest::addColumn<std::int64_t>("fraction"); // µs past the first ms
        QTest::addColumn<std::int64_t>("busy");     // µs each clock read takes
        QTest::addColumn<std::int64_t>("rate");     // clock µs per 1000 waited
        QTest::addRow("fractional start")
            << std::int64_t{437} << std::int64_t{0} << std::int64_t{1000};
        QTest::addRow("showing takes time")
            << std::int64_t{0} << std::int64_t{700} << std::int64_t{1000};
        QTest::addRow("both") << std::int64_t{999} << std::int64_t{333} << std::int64_t{1000};
        QTest::addRow("slow clock") << std::int64_t{437} << std::int64_t{50} << std::int64_t{900};
        QTest::addRow("fast clock") << std::int64_t{437} << std::int64_t{50} << std::int64_t{1100};
    }
    void wakeUpsToTheMicrosecond() {
        QFETCH(std::int64_t, fraction);
        QFETCH(std::int64_t, busy);
        QFETCH(std::int64_t, rate);
        const std::vector<FrameDuration> durations{40, 17, 333, 61, 1, 2, 25, 0};
        const std::vector<SongTime> starts = Starts(durations);
        SongEditor song(durations, 0);
        FakeClock& clock = song.Track.Clock;
        song.Player().TogglePlay();
        clock.Fraction = fraction;
        clock.Busy = busy;
        std::size_t wakes = 0;
        std::int64_t before = clock.Micros();
        while (before < starts.back() * 1000) {
            song.Player().PlaybackTick();
            ++wakes;
            const auto frame = static_cast<std::size_t>(
                std::upper_bound(starts.begin(), starts.end(), before / 1000) - starts.begin() - 1);
            QCOMPARE(song.Shown(), frame);
            // The last read was the one the wait is counted from.
            const std::int64_t armed = clock.Micros() - busy;
            const std::int64_t wait = song.Player().NextWaitMicros();
            QCOMPARE(wait, std::max<std::int64_t>(starts[frame + 1] * 1000 - armed, 0));
            QCOMPARE(std::int64_t{song.Wait()}, (wait + 999) / 1000);
            before = armed + (wait * rate + 999) / 1000;
            if (rate == 1000 && wait > 0) {
                QCOMPARE(before, starts[frame + 1] * 1000); // on the start, to the µs
            }
            clock.SetMicros(before);
        }
        if (rate == 1000 && busy == 0) {
            QCOMPARE(wakes, durations.size()); // one a frame
        }
    }

    // The precise wake-up fires once at its time, never before it (its kernel
    // timer is set early), a later setting replacing the one before; cancelled,
    // it stays still.
    void preciseWake() {
        int woken = 0;
        std::int64_t wokenAt = 0;
        PreciseWake wake([&] {
            ++woken;
            wokenAt = SilentClock::SteadyMicroseconds();
        });
        if (!wake.Available()) {
            QSKIP("no precise timer on this system");
        }
        std::int64_t now = SilentClock::SteadyMicroseconds();
        wake.At(now + 3'600'000'000);
        // Inside the early part, at its edge, and well past it.
        for (const std::int64_t wait : {std::int64_t{300}, PreciseWakeLead, std::int64_t{2700}}) {
            const std::int64_t at = SilentClock::SteadyMicroseconds() + wait;
            const int before = woken;
            wake.At(at);
            QTRY_COMPARE(woken, before + 1);
            QVERIFY2(wokenAt >= at, qPrintable(QStringLiteral("%1 µs early").arg(at - wokenAt)));
        }
        now = SilentClock::SteadyMicroseconds();
        wake.At(now); // passed already: at once
        QTRY_COMPARE(woken, 4);
        wake.At(SilentClock::SteadyMicroseconds() + 1000);
        wake.Cancel();
        QTest::qWait(20);
        QCOMPARE(woken, 4);
    }

    // The pictures run `offset` behind the sound: playback from frame 2 seeks
    // the song to that frame's start plus the offset, and each moment of the
    // song shows the frame `offset` ms earlier.
    void offsetApplied_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<SongTime>("clock");
        QTest::addColumn<int>("frame");
        // Frames of 100, 200, 300 and 400 ms: they start at 0, 100, 300, 600.
        QTest::addRow("none, inside frame 2") << 0 << SongTime{350} << 2;
        QTest::addRow("behind, still frame 2") << 120 << SongTime{700} << 2;
        QTest::addRow("behind, frame 3") << 120 << SongTime{720} << 3;
        QTest::addRow("ahead, frame 3") << -80 << SongTime{520} << 3;
        QTest::addRow("ahead, still frame 2") << -80 << SongTime{519} << 2;
    }
    void offsetApplied() {
        QFETCH(int, offset);
        QFETCH(SongTime, clock);
        QFETCH(int, frame);
        SongEditor song({100, 200, 300, 400}, offset);
        Inside(song.Ed.App).Document.SetCurrentFrame(2);
        song.Player().TogglePlay();
        QCOMPARE(song.Track.Clock.Seeks, std::vector<SongTime>{300 + offset});
        QCOMPARE(song.At(300 + offset), std::size_t{2});
        QCOMPARE(song.At(clock), static_cast<std::size_t>(frame));
    }

    // Seeking: a selected run loops with the song sought back to its first
    // frame; stopping pauses the song; playing again seeks to the frame being
    // edited.
    void seeking() {
        SongEditor song({100, 100, 100, 100, 100}, 50);
        Inside(song.Ed.App).Document.SetCurrentFrame(2);
        Inside(song.Ed.App).Document.SelectFrames(1, 2);
        song.Player().TogglePlay();
        QCOMPARE(song.Track.Clock.Seeks, std::vector<SongTime>{250});
        QCOMPARE(song.At(250), std::size_t{2});
        QCOMPARE(song.Wait(), 100); // the end of the run
        QCOMPARE(song.At(351), std::size_t{1});
        QCOMPARE(song.Track.Clock.Seeks, (std::vector<SongTime>{250, 150}));
        QCOMPARE(song.Track.Clock.Time, SongTime{150});
        QCOMPARE(song.At(260), std::size_t{2});
        song.Player().TogglePlay();
        QVERIFY(!song.Track.Clock.IsRunning);
        QVERIFY(song.Player().SongClock() == nullptr);
        QVERIFY(!song.Player().WindowTimer().isActive());
        QCOMPARE(song.Shown(), std::size_t{2}); // the frame being edited again
        Inside(song.Ed.App).Document.SetCurrentFrame(4);
        song.Player().TogglePlay();
        QCOMPARE(song.Track.Clock.Seeks.back(), SongTime{450});
        QVERIFY(song.Track.Clock.IsRunning);
    }

    // B while playing with a song puts a mark at the clock's time, one undo
    // step; not while editing, nor twice at one time.
    void tapping() {
        SongEditor song({100, 100}, 30, {100});
        auto parts = Inside(song.Ed.App);
        QAction* tap = parts.Actions.Find(QT_TRANSLATE_NOOP("dover::Menus", "Отметить &долю"));
        QVERIFY(tap != nullptr);
        QCOMPARE(tap->shortcut(), QKeySequence(Qt::Key_B));
        QVERIFY(!song.Player().TapMark());
        song.Player().TogglePlay();
        song.At(57);
        parts.Actions.Update();
        QVERIFY(tap->isEnabled());
        tap->trigger();
        QCOMPARE(parts.Document.Audio().marks, (std::vector<SongTime>{57, 100}));
        QVERIFY(!song.Player().TapMark()); // the same time again
        song.At(140);
        QVERIFY(song.Player().TapMark());
        QCOMPARE(parts.Document.Audio().marks, (std::vector<SongTime>{57, 100, 140}));
        parts.History.undo();
        parts.History.undo();
        QCOMPARE(parts.Document.Audio().marks, std::vector<SongTime>{100});
        song.Player().TogglePlay();
        parts.Actions.Update();
        QVERIFY(!tap->isEnabled());
    }

    // The metronome clicks once as playback passes each mark, waking for it
    // between frame starts; off, it is still.
    void metronome_data() {
        QTest::addColumn<bool>("on");
        QTest::addRow("on") << true;
        QTest::addRow("off") << false;
    }
    void metronome() {
        QFETCH(bool, on);
        SongEditor song({500, 500}, 0, {120, 130, 700});
        song.Player().SetMetronome(on);
        song.Player().TogglePlay();
        song.At(0);
        QCOMPARE(song.Wait(), on ? 120 : 500);
        song.At(125);
        QCOMPARE(song.Track.Clicks, on ? 1 : 0);
        song.At(140); // the second mark: one click for a late wake-up
        QCOMPARE(song.Track.Clicks, on ? 2 : 0);
        song.At(800);
        QCOMPARE(song.Track.Clicks, on ? 3 : 0);
    }

    // Кадр → Метроном is a check item the next start remembers.
    void metronomeRemembered() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("settings.conf")), QSettings::IniFormat);
        for (const bool on : {true, false}) {
            ScriptedDialogs questions;
            Application app(questions, &settings);
            QVERIFY(app.StartUp());
            QAction* item =
                Inside(app).Actions.Find(QT_TRANSLATE_NOOP("dover::Menus", "&Метроном"));
            QVERIFY(item != nullptr);
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), !on);
            item->trigger();
            QCOMPARE(Inside(app).Player.Metronome(), on);
            app.ShutDown();
        }
        ScriptedDialogs questions;
        Application app(questions, &settings);
        QVERIFY(app.StartUp());
        QVERIFY(!Inside(app).Player.Metronome());
        app.ShutDown();
    }

    // A song that stops sounding while it plays (the player gave up on it) is
    // said once; the frames go on on the same clock.
    void songFailsWhilePlaying() {
        SongEditor song({100, 100, 100}, 0);
        song.Player().TogglePlay();
        QCOMPARE(song.At(50), std::size_t{0});
        song.Track.Failure = QStringLiteral("Музыка без звука: песня не воспроизводится (x)");
        QCOMPARE(song.At(150), std::size_t{1});
        QCOMPARE(Inside(song.Ed.App).Ui.Message(), song.Track.Failure);
        Inside(song.Ed.App).Ui.ShowMessage(QString());
        QCOMPARE(song.At(250), std::size_t{2});
        QCOMPARE(Inside(song.Ed.App).Ui.Message(), QString());
    }

    // Without a sound device (as here and on CI) the song plays silent on the
    // same timing, and the status bar says why, once.
    void silentWithoutDevice() {
        Editor ed;
        auto parts = Inside(ed.App);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("song.wav"));
        parts.Frames.AppendEmptyFrame();
        parts.Document.SetAudio({path, 0, {}});
        parts.Player.TogglePlay();
        const QString said = parts.Ui.Message();
        if (said.isEmpty()) {
            parts.Player.TogglePlay();
            QSKIP("this machine has a sound device");
        }
        QCOMPARE(said, QStringLiteral("Музыка без звука: нет устройства вывода"));
        QVERIFY(parts.Player.SongClock() != nullptr);
        QVERIFY(parts.Player.SongClock()->Running());
        QTRY_VERIFY(parts.Player.SongClock()->Now() >= 30);
        parts.Player.TogglePlay();
        parts.Ui.ShowMessage(QString());
        parts.Player.TogglePlay();
        QCOMPARE(parts.Ui.Message(), QString()); // said once
        parts.Player.TogglePlay();
        QVERIFY(ModuleSoundtrack::ModuleLoaded());
    }
};

QTEST_MAIN(MusicPlaybackTest)
#include "tst_musicplayback.moc"
