// The 3D preview of an animation timed to a song: the editor hands the preview
// the song's clock (a fake one here), the frames' places on it and the offset,
// says once when the song is silent, and stops the song when the preview ends;
// the beat marks go along, with the metronome's click and B's mark;
// without a song, the preview runs on the frames' own timing as before.
#include "SongFixture.h"
#include "editor/Playback.h"
#include "sound/Soundtrack.h"
#include "tests/support/ApplicationProbe.h"

#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// A started editor with the 3D box set, its frames lasting `durations` (0: the
// frame time, whose period is 100 ms here), the fake soundtrack in place of
// the sound module, and a song with `offset` when `withSong`.
struct PreviewEditor {
    Editor Ed;
    FakeSoundtrack Track;

    PreviewEditor(const std::vector<FrameDuration>& durations, bool withSong,
                  std::int32_t offset = 0, const std::vector<SongTime>& marks = {}) {
        UseTimedFrames(Ed, durations, Track);
        auto parts = Inside(Ed.App);
        if (withSong) {
            parts.Document.SetAudio({QStringLiteral("/songs/song.ogg"), offset, marks});
        }
        parts.Ui.SetChecked(PreviewCheckBox, true);
    }

    Playback& Player() { return Inside(Ed.App).Player; }
};

} // namespace

class MusicPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The program previews a song's animation to the song.
    void programPreviewsToTheSong() {
        Editor ed;
        QVERIFY(Inside(ed.App).Player.RunSongPreview);
        QVERIFY(Inside(ed.App).Player.RunPreview);
    }

    // The preview gets the soundtrack's clock, the frames' places as
    // in-window playback puts them (own durations, else the frame period),
    // and the offset, from frame 0 whatever frame is edited; the song is
    // quiet after it, however the preview left it, and the editor is back on
    // the frame being edited.
    void previewFollowsTheSongClock() {
        PreviewEditor song({40, FollowsFrameTime, 250}, true, 70);
        auto parts = Inside(song.Ed.App);
        parts.Document.SetCurrentFrame(2);
        int calls = 0;
        song.Player().RunPreview = [](std::span<const std::uint8_t>, std::span<const FrameDuration>,
                                      int) { QFAIL("previewed without the song"); };
        song.Player().RunSongPreview = [&](std::span<const std::uint8_t> buffer,
                                           PlaybackClock& clock, const FrameSchedule& schedule,
                                           SongTime offset, const BeatHooks&) {
            ++calls;
            QCOMPARE(buffer.data(), parts.Frames.AllBytes().data());
            QCOMPARE(buffer.size(), std::size_t{24});
            QCOMPARE(&clock, &song.Track.Clock);
            QCOMPARE(schedule.FrameCount(), std::size_t{3});
            QCOMPARE(schedule.StartOf(1), SongTime{40});
            QCOMPARE(schedule.StartOf(2), SongTime{140});
            QCOMPARE(schedule.Length(), SongTime{390});
            QCOMPARE(offset, SongTime{70});
            QCOMPARE(parts.Display.State(), EditorState::Previewing);
            QVERIFY(parts.Ui.IsChecked(PlayButton));
            // What the preview does: the song on, its frames to the viewers.
            clock.Seek(schedule.ClockOf(0, offset));
            clock.Start();
            parts.Display.ShowPlayedFrame(1);
            QCOMPARE(parts.Display.ShownIndex(), std::size_t{1});
        };
        song.Ed.Press(PlayButton);
        QCOMPARE(calls, 1);
        QVERIFY(!song.Track.Clock.IsRunning);
        QVERIFY(!parts.Ui.IsChecked(PlayButton));
        QVERIFY(!song.Player().IsPlaying());
        QVERIFY(song.Player().SongClock() == nullptr);
        QVERIFY(!song.Player().WindowTimer().isActive());
        QCOMPARE(parts.Display.State(), EditorState::Editing);
        QCOMPARE(parts.Display.ShownIndex(), std::size_t{2});
    }

    // Without a song, or without the song's preview, the preview runs on the
    // frames' own timing: the frame period and their own durations.
    void previewWithoutTheSong_data() {
        QTest::addColumn<bool>("withSong");
        QTest::addColumn<bool>("songHook");
        QTest::addColumn<bool>("toSong");
        QTest::addRow("no song") << false << true << false;
        QTest::addRow("song, no song preview") << true << false << false;
        QTest::addRow("song") << true << true << true;
    }
    void previewWithoutTheSong() {
        QFETCH(bool, withSong);
        QFETCH(bool, songHook);
        QFETCH(bool, toSong);
        PreviewEditor song({FollowsFrameTime, 250}, withSong);
        int timed = 0;
        int toTheSong = 0;
        song.Player().RunPreview = [&](std::span<const std::uint8_t> buffer,
                                       std::span<const FrameDuration> durations, int delay) {
            ++timed;
            QCOMPARE(buffer.size(), std::size_t{16});
            QCOMPARE(std::vector<FrameDuration>(durations.begin(), durations.end()),
                     (std::vector<FrameDuration>{FollowsFrameTime, 250}));
            QCOMPARE(delay, 100);
        };
        song.Player().RunSongPreview = nullptr;
        if (songHook) {
            song.Player().RunSongPreview = [&](std::span<const std::uint8_t>, PlaybackClock&,
                                               const FrameSchedule&, SongTime,
                                               const BeatHooks&) { ++toTheSong; };
        }
        song.Ed.Press(PlayButton);
        QCOMPARE(timed, toSong ? 0 : 1);
        QCOMPARE(toTheSong, toSong ? 1 : 0);
        QVERIFY(!song.Track.Clock.IsRunning);
    }

    // Why the song is silent goes to the status bar once, as for in-window
    // playback; a song the player gave up on during the preview is said
    // after it.
    void silenceIsSaidOnce() {
        PreviewEditor song({100, 100}, true);
        auto parts = Inside(song.Ed.App);
        song.Track.Silence = QStringLiteral("Музыка без звука: нет устройства вывода");
        song.Player().RunSongPreview = [](std::span<const std::uint8_t>, PlaybackClock&,
                                          const FrameSchedule&, SongTime, const BeatHooks&) {};
        song.Ed.Press(PlayButton);
        QCOMPARE(parts.Ui.Message(), song.Track.Silence);
        parts.Ui.ShowMessage(QString());
        song.Ed.Press(PlayButton);
        QCOMPARE(parts.Ui.Message(), QString());

        song.Track.Silence.clear();
        const QString failure = QStringLiteral("Музыка без звука: песня не воспроизводится (x)");
        song.Player().RunSongPreview = [&](std::span<const std::uint8_t>, PlaybackClock&,
                                           const FrameSchedule&, SongTime,
                                           const BeatHooks&) { song.Track.Failure = failure; };
        song.Ed.Press(PlayButton);
        QCOMPARE(parts.Ui.Message(), failure);
    }

    // The preview gets the song's beat marks, and the metronome's click only
    // when it is on: the soundtrack's click.
    void previewClicksWithTheMetronome_data() {
        QTest::addColumn<bool>("on");
        QTest::addRow("metronome on") << true;
        QTest::addRow("metronome off") << false;
    }
    void previewClicksWithTheMetronome() {
        QFETCH(bool, on);
        PreviewEditor song({100, 100}, true, 0, {0, 150});
        song.Player().SetMetronome(on);
        int calls = 0;
        song.Player().RunSongPreview = [&](std::span<const std::uint8_t>, PlaybackClock&,
                                           const FrameSchedule&, SongTime, const BeatHooks& beats) {
            ++calls;
            QCOMPARE(std::vector<SongTime>(beats.marks.begin(), beats.marks.end()),
                     (std::vector<SongTime>{0, 150}));
            QCOMPARE(bool(beats.click), on);
            QVERIFY(beats.tap);
            if (beats.click) {
                beats.click();
            }
        };
        song.Ed.Press(PlayButton);
        QCOMPARE(calls, 1);
        QCOMPARE(song.Track.Clicks, on ? 1 : 0);
    }

    // B in the preview puts a mark at the clock's time into the document, one
    // undo step named as in-window playback names it; the marks handed back
    // are the document's as they are then, while the ones handed over before
    // may be gone. Not twice at one time; a time before the song's start
    // marks its start. Undo takes the marks away again.
    void previewTapsMarks() {
        PreviewEditor song({100, 100}, true, 0, {100});
        auto parts = Inside(song.Ed.App);
        const int undoSteps = parts.History.count();
        song.Player().RunSongPreview = [&](std::span<const std::uint8_t>, PlaybackClock&,
                                           const FrameSchedule&, SongTime, const BeatHooks& beats) {
            std::span<const SongTime> marks = beats.marks;
            for (const SongTime time : {57, 140, 57, -20}) {
                marks = beats.tap(time);
                QCOMPARE(std::vector<SongTime>(marks.begin(), marks.end()),
                         parts.Document.Audio().marks);
            }
        };
        song.Ed.Press(PlayButton);
        QCOMPARE(parts.Document.Audio().marks, (std::vector<SongTime>{0, 57, 100, 140}));
        QCOMPARE(parts.History.count(), undoSteps + 3);
        QCOMPARE(parts.History.undoText(), QStringLiteral("Отметить долю"));
        parts.History.undo();
        QCOMPARE(parts.Document.Audio().marks, (std::vector<SongTime>{57, 100, 140}));
        parts.History.undo();
        parts.History.undo();
        QCOMPARE(parts.Document.Audio().marks, std::vector<SongTime>{100});
        QCOMPARE(parts.History.index(), undoSteps);
    }
};

QTEST_MAIN(MusicPreviewTest)
#include "tst_musicpreview.moc"
