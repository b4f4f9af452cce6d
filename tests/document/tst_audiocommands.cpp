// The song's undo commands on a document: marks added, moved and deleted, the
// offset, frames fitted to marks and inserted on them; each one undo step that
// undoes exactly, the document telling of each change.
#include "document/AudioCommands.h"

#include <QSignalSpy>
#include <QTest>

using namespace dover;

namespace {

using Marks = std::vector<SongTime>;

std::vector<FrameDuration> Durations(const Animation& animation) {
    return animation.Frames().EffectiveDurations(animation.PeriodAsDuration());
}

} // namespace

class AudioCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void marks() {
        Animation doc;
        doc.SetAudio({QStringLiteral("/music/song.ogg"), 0, {500, 1000}});
        QSignalSpy changed(&doc, &Animation::audioChanged);
        QVERIFY(AddAudioMark(doc, 750, QStringLiteral("add")));
        QCOMPARE(doc.Audio().marks, (Marks{500, 750, 1000}));
        QVERIFY(!AddAudioMark(doc, 750, QStringLiteral("again"))); // already there
        QVERIFY(!AddAudioMark(doc, -1, QStringLiteral("before the song")));
        QVERIFY(MoveAudioMark(doc, 0, 1200, QStringLiteral("move past others")));
        QCOMPARE(doc.Audio().marks, (Marks{750, 1000, 1200}));
        QVERIFY(!MoveAudioMark(doc, 0, 1000, QStringLiteral("onto another")));
        QVERIFY(!MoveAudioMark(doc, 3, 10, QStringLiteral("no such mark")));
        QVERIFY(DeleteAudioMark(doc, 1, QStringLiteral("delete")));
        QCOMPARE(doc.Audio().marks, (Marks{750, 1200}));
        QVERIFY(SetAudioOffset(doc, 99999, QStringLiteral("offset")));
        QCOMPARE(doc.Audio().offset, MaxAudioOffset);
        QCOMPARE(doc.History().count(), 4);
        QCOMPARE(changed.count(), 4);
        QVERIFY(!doc.IsClean());
        doc.History().undo();
        doc.History().undo();
        QCOMPARE(doc.Audio().marks, (Marks{750, 1000, 1200}));
        QCOMPARE(doc.Audio().offset, 0);
        doc.History().undo();
        doc.History().undo();
        QCOMPARE(doc.Audio(), (AudioTrack{QStringLiteral("/music/song.ogg"), 0, {500, 1000}}));
        QVERIFY(doc.IsClean());
        doc.History().redo();
        QCOMPARE(doc.Audio().marks, (Marks{500, 750, 1000}));
    }

    // Frames 1 to 3 of five fitted to every beat of 120 beats a minute, the
    // pictures 20 ms behind: one step, undone to the durations they had.
    void fitToMarks() {
        Animation doc;
        doc.SetFrameTime(95); // a period of 100 ms
        QVERIFY(doc.InsertFrames(1, std::vector<std::uint8_t>(4 * FrameBytes, 0)));
        QVERIFY(doc.SetDurations(4, 1, 333));
        doc.SetAudio({QStringLiteral("/s.wav"), 20, {}});
        doc.History().clear();
        const Marks beats = {0, 500, 1000, 1500, 2000, 2500};
        QVERIFY(FitFramesToMarks(doc, 1, 3, beats, BeatStep::Every, QStringLiteral("fit")));
        // Frame 1 starts at 100 + 20 ms: it ends on the beat at 500.
        QCOMPARE(Durations(doc), (std::vector<FrameDuration>{100, 380, 500, 500, 333}));
        QCOMPARE(SongTimeOfFrame(doc, 4), 1500);
        QCOMPARE(doc.History().count(), 1);
        doc.History().undo();
        QCOMPARE(Durations(doc), (std::vector<FrameDuration>{100, 100, 100, 100, 333}));
        QCOMPARE(doc.Frames().DurationAt(1), FollowsFrameTime);
        doc.History().redo();
        // Already on the beats: nothing to do.
        QVERIFY(!FitFramesToMarks(doc, 1, 3, beats, BeatStep::Every, QStringLiteral("again")));
        // Every 2nd beat, more frames than marks left: those past them keep theirs.
        QVERIFY(FitFramesToMarks(doc, 0, 5, beats, BeatStep::Second, QStringLiteral("2nd")));
        QCOMPARE(Durations(doc), (std::vector<FrameDuration>{480, 1000, 1000, 500, 333}));
        QVERIFY(!FitFramesToMarks(doc, 9, 1, beats, BeatStep::Every, QStringLiteral("no frame")));
        QVERIFY(!FitFramesToMarks(doc, 0, 2, {}, BeatStep::Every, QStringLiteral("no marks")));
    }

    void insertOnMarks() {
        Animation doc;
        const Marks beats = {0, 400, 800, 1200, 1600};
        QVERIFY(InsertFramesOnMarks(doc, 1, beats, 400, 1500, BeatStep::Every,
                                    QStringLiteral("insert")));
        QCOMPARE(doc.Frames().FrameCount(), 4u);
        QCOMPARE(Durations(doc), (std::vector<FrameDuration>{105, 400, 400, 300}));
        QCOMPARE(doc.History().count(), 1);
        doc.History().undo();
        QCOMPARE(doc.Frames().FrameCount(), 1u);
        QVERIFY(!InsertFramesOnMarks(doc, 0, beats, 1700, 2000, BeatStep::Every,
                                     QStringLiteral("none in range")));
    }
};

QTEST_GUILESS_MAIN(AudioCommandsTest)
#include "tst_audiocommands.moc"
