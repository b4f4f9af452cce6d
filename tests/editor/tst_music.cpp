// The song in the editor: attached from Файл → Музыка… or dropped on the
// window, read in the background, its beats taken as marks, the files that
// cannot be read told once, and the frames fitted to the beats or inserted on
// them. The songs are click tracks the test writes with libsndfile; nothing is
// played, so no sound device is needed.
#include "EditorFixture.h"
#include "app/Workspace.h"
#include "document/AudioCommands.h"
#include "editor/MusicEdits.h"
#include "editor/SongSession.h"
#include "editor/TimeView.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ClickTrack.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QUrl>

using namespace dover;
using namespace dover::test;

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The durations of the frames, "-" for one that follows the frame time.
QString Durations(const FrameStore& frames) {
    QStringList parts;
    for (std::size_t i = 0; i < frames.FrameCount(); ++i) {
        const FrameDuration own = frames.DurationAt(i);
        parts << (own == FollowsFrameTime ? QStringLiteral("-") : QString::number(own));
    }
    return parts.join(u' ');
}

const std::vector<SongTime> FixedMarks = {250,  400,  600,  800,  1000, 1300, 1600,
                                          2000, 2400, 2800, 3200, 3600, 4000};

} // namespace

class TestMusic : public EditorTestCase {
    Q_OBJECT

    ApplicationProbe In() const { return Inside(Ed->App); }
    Animation& Doc() const { return Inside(Ed->App).Document; }
    SongSession& Songs() const { return Inside(Ed->App).Songs; }

    QString Clicks() {
        const QString path = QFileInfo(QStringLiteral("clicks.wav")).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            WriteClicks(path, 120, 1.0, 10.0);
        }
        return path;
    }

    // `count` empty frames at frame time 95 (a period of 100 ms).
    void Frames(std::size_t count) {
        Doc().ReplaceFrames(std::vector<std::uint8_t>(count * FrameBytes, 0));
        Doc().SetFrameTime(95);
    }

private slots:
    // Файл → Музыка…: the song attached as one step with its path absolute;
    // once read, its beats are the marks, in the same step; undo takes the
    // song away and redo brings it back without reading it again.
    void attachReadsTheSong() {
        const QString song = Clicks();
        QSignalSpy changed(&Songs(), &SongSession::songChanged);
        Ed->Dialogs.OpenPaths << QStringLiteral("clicks.wav"); // relative: made absolute
        ActionOf(*Ed, "&Музыка…")->trigger();
        QCOMPARE(Doc().Audio().path, song);
        QVERIFY(Doc().Audio().marks.empty());
        QCOMPARE(In().History.count(), 1);
        QVERIFY(Songs().Reading());
        QVERIFY(Songs().ProgressBar()->isVisible());
        QVERIFY(!Songs().Song());

        Songs().Finish();
        QVERIFY(!Songs().Reading());
        QVERIFY(!Songs().ProgressBar()->isVisible());
        QVERIFY(Songs().Song());
        QCOMPARE(Songs().SongPath(), song);
        QCOMPARE(Songs().Song()->Length(), 11000);
        QVERIFY(Songs().Song()->beats.size() >= 12);
        QCOMPARE(Doc().Audio().marks, Songs().Song()->beats);
        QVERIFY(Doc().Audio().marks.front() >= 990);
        QCOMPARE(In().History.count(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(Ed->Dialogs.Told.isEmpty());
        QVERIFY(In().Ui.Message().contains(QStringLiteral("Музыка прочитана")));
        // The time view draws the song read, shown now or later.
        In().Space.ShowTimeView(true);
        QVERIFY(In().Space.Timeline() != nullptr);
        QCOMPARE(In().Space.Timeline()->Song(), Songs().Song().get());

        In().History.undo();
        QCOMPARE(Doc().Audio(), AudioTrack{});
        QVERIFY(!Songs().Song());
        QCOMPARE(In().Space.Timeline()->Song(), nullptr);
        In().History.redo();
        QVERIFY(!Songs().Reading());
        QVERIFY(Songs().Song());
        QCOMPARE(Doc().Audio().marks, Songs().Song()->beats);
        QCOMPARE(changed.count(), 3);
    }

    // An edit made while the song is read keeps the attach step as it was:
    // the beats come as a step of their own, and the reading can be stopped.
    void beatsAfterAnotherEdit() {
        Ed->Dialogs.OpenPaths << Clicks();
        ActionOf(*Ed, "&Музыка…")->trigger();
        ActionOf(*Ed, "Вставить &пустой кадр")->trigger();
        Songs().Finish();
        QCOMPARE(In().History.count(), 3);
        QCOMPARE(In().History.text(2), QStringLiteral("Доли найдены"));
        QVERIFY(!Doc().Audio().marks.empty());
        In().History.undo();
        QVERIFY(Doc().Audio().marks.empty());
        QCOMPARE(Doc().Audio().path, Clicks());

        // Убрать, then the same song again, stopped while it is read.
        ActionOf(*Ed, "У&брать музыку")->trigger();
        QCOMPARE(Doc().Audio(), AudioTrack{});
        QVERIFY(!ActionOf(*Ed, "У&брать музыку")->isEnabled());
        QVERIFY(Inside(Ed->App).Music.AttachSong(Clicks()));
        // Read before: taken back at once, with its beats.
        QVERIFY(!Songs().Reading());
        QVERIFY(!Doc().Audio().marks.empty());
    }

    void cancelledReading() {
        const QString song = QFileInfo(QStringLiteral("long.wav")).absoluteFilePath();
        QVERIFY(WriteClicks(song, 100, 0.5, 90.0));
        Ed->Dialogs.OpenPaths << song;
        ActionOf(*Ed, "&Музыка…")->trigger();
        Songs().Cancel();
        Songs().Finish();
        QVERIFY(!Songs().Song());
        QCOMPARE(Doc().Audio().path, song);
        QVERIFY(In().Ui.Message().contains(QStringLiteral("прервано")));
        QVERIFY(Ed->Dialogs.Told.isEmpty());
        // Attaching it again reads it.
        QVERIFY(Inside(Ed->App).Music.AttachSong(song));
        Songs().Finish();
        QVERIFY(Songs().Song());
        QVERIFY(!Doc().Audio().marks.empty());
    }

    // A long song: the first screen of its waveform stands in for it while
    // the rest is read (no beats, no marks from it), and the whole song
    // takes its place; the marks come from the whole song only.
    void firstScreenWhileReading() {
        const QString song = QFileInfo(QStringLiteral("long.wav")).absoluteFilePath();
        QVERIFY(WriteClicks(song, 100, 0.5, 90.0));
        In().Space.ShowTimeView(true);
        struct Seen {
            bool reading = false;
            bool partial = false;
            SongTime length = 0;
            std::size_t beats = 0;
            bool marks = false;
            bool drawn = false; // what the time view draws
        };
        QList<Seen> seen;
        const QMetaObject::Connection watch =
            connect(&Songs(), &SongSession::songChanged, this, [this, &seen] {
                const std::shared_ptr<const AudioAnalysis> read = Songs().Song();
                if (!read) {
                    seen.append(Seen{});
                    return;
                }
                seen.append({Songs().Reading(), read->partial, read->Length(), read->beats.size(),
                             !Doc().Audio().marks.empty(),
                             In().Space.Timeline()->Song() == read.get()});
            });
        QVERIFY(Inside(Ed->App).Music.AttachSong(song));
        Songs().Finish();
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].reading);
        QVERIFY(seen[0].partial);
        QVERIFY(seen[0].length >= FirstScreenMs && seen[0].length < 90500);
        QCOMPARE(seen[0].beats, 0u);
        QVERIFY(!seen[0].marks);
        QVERIFY(seen[0].drawn);
        QVERIFY(!seen[1].reading);
        QVERIFY(!seen[1].partial);
        QCOMPARE(seen[1].length, 90500);
        QVERIFY(seen[1].beats > 100);
        QVERIFY(seen[1].drawn);
        QCOMPARE(Doc().Audio().marks, Songs().Song()->beats);
        QVERIFY(!Songs().Song()->partial);
        disconnect(watch);

        // Stopped once its first part is shown: never left standing in.
        const QString other = QFileInfo(QStringLiteral("long2.wav")).absoluteFilePath();
        QVERIFY(WriteClicks(other, 120, 0.5, 90.0));
        QVERIFY(Inside(Ed->App).Music.AttachSong(other));
        QTRY_VERIFY_WITH_TIMEOUT(Songs().Song() || !Songs().Reading(), 20000);
        Songs().Cancel();
        Songs().Finish();
        QVERIFY(!Songs().Song() || !Songs().Song()->partial);
    }

    // A file that is no song: attaching it is refused with a message and
    // changes nothing; a project that names it (opened, restored) keeps its
    // track, told once however often the track changes after, and stays
    // editable.
    void songsThatCannotBeRead_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty with `missing`: no file
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("zero length") << QByteArray() << false;
        QTest::newRow("corrupt") << QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24).repeated(40)
                                 << false;
        QTest::newRow("text") << QByteArray("not a song at all\n").repeated(100) << false;
    }
    void songsThatCannotBeRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        const QString path = QFileInfo(QStringLiteral("bad.mp3")).absoluteFilePath();
        QFile::remove(path);
        if (!missing) {
            QVERIFY(WriteBytes(path, bytes));
        }
        Frames(3);
        const QString before = FramesWritten(In().Frames);
        QVERIFY(!Inside(Ed->App).Music.AttachSong(path));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY2(Ed->Dialogs.Told.last().Text.contains(QStringLiteral("не удалось открыть")),
                 qPrintable(Ed->Dialogs.Told.last().Text));
        QCOMPARE(Doc().Audio(), AudioTrack{});
        QCOMPARE(In().History.count(), 0);

        // As an opened project gives it.
        Doc().SetAudio({path, 20, {100, 200}});
        Songs().Finish();
        QCOMPARE(Ed->Dialogs.Told.size(), 2);
        QVERIFY2(
            Ed->Dialogs.Told.last().Text.contains(missing ? QStringLiteral("не найдена")
                                                          : QStringLiteral("не удалось прочитать")),
            qPrintable(Ed->Dialogs.Told.last().Text));
        QVERIFY(!Songs().Song());
        QVERIFY(SetAudioOffset(Doc(), 40, QStringLiteral("offset")));
        QVERIFY(AddAudioMark(Doc(), 300, QStringLiteral("mark")));
        Songs().Finish();
        QCOMPARE(Ed->Dialogs.Told.size(), 2);
        QCOMPARE(Doc().Audio(), (AudioTrack{path, 40, {100, 200, 300}}));
        ActionOf(*Ed, "Вставить &пустой кадр")->trigger();
        QCOMPARE(In().Frames.FrameCount(), std::size_t{4});
        QCOMPARE(FramesWritten(In().Frames), before + QStringLiteral(" 0000000000000000"));

        // Another file that names the same song (an open) is told again.
        Doc().SetAudio({});
        Doc().SetFile(QFileInfo(QStringLiteral("other.d444")).absoluteFilePath(),
                      SaveFormat::Project);
        Doc().SetAudio({path, 0, {}});
        Songs().Finish();
        QCOMPARE(Ed->Dialogs.Told.size(), 3);
    }

    // Подогнать к долям… over the selection (one run or several): the
    // boundaries on every beat, every 2nd or every 4th, as one step.
    void fitToBeats_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("durations");
        // Frame 1 starts at 100 ms; the marks are FixedMarks.
        QTest::newRow("every beat") << 0 << QList<int>{1, 2, 3} << "- 150 150 200 -";
        QTest::newRow("every 2nd") << 1 << QList<int>{1, 2, 3} << "- 150 350 400 -";
        QTest::newRow("every 4th") << 2 << QList<int>{1, 2, 3} << "- 150 750 1400 -";
        // Frame 2 keeps its 100 ms, so frame 3 starts at 350.
        QTest::newRow("two runs") << 0 << QList<int>{1, 3} << "- 150 - 50 -";
        // The marks run out before the last frame, which keeps its duration.
        QTest::newRow("marks run out") << 0 << QList<int>{2, 3, 4} << "- - 100 200 -";
    }
    void fitToBeats() {
        QFETCH(int, choice);
        QFETCH(QList<int>, selected);
        QFETCH(QString, durations);
        Frames(5);
        Doc().SetAudio({Clicks(), 0, FixedMarks});
        if (QTest::currentDataTag() == QByteArrayLiteral("marks run out")) {
            Doc().SetAudio({Clicks(), 0, {300, 500}});
        }
        FrameSelection selection(5);
        selection.Click(static_cast<std::size_t>(selected.first()));
        for (int frame : selected.mid(1)) {
            selection.Toggle(static_cast<std::size_t>(frame));
        }
        Doc().Select(selection);
        Ed->Dialogs.ItemAnswers << choice;
        ActionOf(*Ed, "Подо&гнать к долям…")->trigger();
        QCOMPARE(Ed->Dialogs.Lists.last().Items.size(), 4);
        QCOMPARE(Durations(In().Frames), durations);
        QCOMPARE(In().History.count(), 1);
        QCOMPARE(Doc().Selection().SelectedCount(), static_cast<std::size_t>(selected.size()));
        In().History.undo();
        QCOMPARE(Durations(In().Frames), QStringLiteral("- - - - -"));
        In().History.redo();
        QCOMPARE(Durations(In().Frames), durations);
        QVERIFY(Ed->Dialogs.Told.isEmpty());
    }

    // To the onsets of the song read: every boundary on one of them.
    void fitToOnsets() {
        Frames(6);
        Doc().SetAudio({Clicks(), 0, {}});
        // Not read yet: said, nothing done.
        QVERIFY(!Inside(Ed->App).Music.FitSelection(FitMarks::Onsets));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        Songs().Finish();
        const std::vector<SongTime> onsets = Songs().Song()->onsets;
        QVERIFY(onsets.size() >= 10);
        Doc().SelectFrames(0, 6);
        QVERIFY(Inside(Ed->App).Music.FitSelection(FitMarks::Onsets));
        QCOMPARE(In().History.count(), 1);
        for (std::size_t frame = 1; frame <= 6; ++frame) {
            const SongTime boundary = SongTimeOfFrame(Doc(), frame);
            QVERIFY2(std::find(onsets.begin(), onsets.end(), boundary) != onsets.end(),
                     qPrintable(QString::number(boundary)));
        }
    }

    // No marks: told so, nothing changes.
    void fitWithoutMarks() {
        Frames(3);
        Doc().SetAudio({Clicks(), 0, {}});
        Doc().SelectFrames(0, 3);
        Ed->Dialogs.ItemAnswers << 0;
        ActionOf(*Ed, "Подо&гнать к долям…")->trigger();
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY(Ed->Dialogs.Told.last().Text.contains(QStringLiteral("нет долей")));
        QCOMPARE(In().History.count(), 0);
        QCOMPARE(Durations(In().Frames), QStringLiteral("- - -"));
    }

    // Вставить кадры по долям…: an empty frame for each mark in the range,
    // after the current frame, lasting until the next; one step.
    void insertOnBeats() {
        Frames(2);
        Doc().SetCurrentFrame(0);
        Doc().SetAudio({Clicks(), 0, FixedMarks});
        Ed->Dialogs.NumberAnswers << QList<int>{300, 900};
        ActionOf(*Ed, "Вставить &кадры по долям…")->trigger();
        // The range offered starts where the next frame starts.
        QCOMPARE(Ed->Dialogs.Numbers.last().Fields.size(), 2);
        QCOMPARE(Ed->Dialogs.Numbers.last().Fields[0].Value, 100);
        QCOMPARE(Durations(In().Frames), QStringLiteral("- 200 200 100 -"));
        QCOMPARE(In().History.count(), 1);
        In().History.undo();
        QCOMPARE(Durations(In().Frames), QStringLiteral("- -"));

        // A range with no mark: told, nothing inserted.
        Ed->Dialogs.NumberAnswers << QList<int>{4100, 5000};
        ActionOf(*Ed, "Вставить &кадры по долям…")->trigger();
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QCOMPARE(In().Frames.FrameCount(), std::size_t{2});
    }

    // Смещение музыки…: one step; held to ±60 s by the form.
    void offset() {
        QVERIFY(!ActionOf(*Ed, "Сме&щение музыки…")->isEnabled());
        Doc().SetAudio({Clicks(), 0, FixedMarks});
        Ed->Dialogs.NumberAnswers << QList<int>{-120};
        ActionOf(*Ed, "Сме&щение музыки…")->trigger();
        QCOMPARE(Ed->Dialogs.Numbers.last().Fields[0].Minimum, -60000);
        QCOMPARE(Doc().Audio().offset, -120);
        QCOMPARE(In().History.count(), 1);
        In().History.undo();
        QCOMPARE(Doc().Audio().offset, 0);
    }

    // A song dropped on the window is attached; an animation dropped is
    // still opened.
    void droppedSong() {
        const auto drop = [this](const QString& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(In().Window.get(), &enter);
            QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(In().Window.get(), &event);
            QCoreApplication::processEvents();
        };
        drop(Clicks());
        QCOMPARE(Doc().Audio().path, Clicks());
        QCOMPARE(In().History.count(), 1);
        Songs().Finish();
        QVERIFY(!Doc().Audio().marks.empty());

        const QString frames = QFileInfo(QStringLiteral("two.444")).absoluteFilePath();
        QVERIFY(WriteBytes(frames, QByteArray(16, '\x01')));
        Ed->Dialogs.Answers << QMessageBox::Discard;
        drop(frames);
        QCOMPARE(In().Frames.FrameCount(), std::size_t{2});
        QCOMPARE(Doc().FilePath(), frames);
    }

    // A .444 keeps no song: the status bar says so when one is attached, and
    // a save as .444 asks first.
    void songInAFramesFile() {
        QVERIFY(Inside(Ed->App).Music.AttachSong(Clicks()));
        QVERIFY(In().Ui.Message().contains(QStringLiteral(".d444")));
        Ed->Dialogs.SavePaths << QFileInfo(QStringLiteral("show.444")).absoluteFilePath();
        Ed->Dialogs.Answers << QMessageBox::No;
        In().Files.SaveAnimation();
        QCOMPARE(Ed->Dialogs.Asked.size(), 1);
        QVERIFY(Ed->Dialogs.Asked.last().Text.contains(QStringLiteral("музыка")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("show.444")));
        QCOMPARE(Doc().Audio().path, Clicks());
    }
};

QTEST_MAIN(TestMusic)
#include "tst_music.moc"
