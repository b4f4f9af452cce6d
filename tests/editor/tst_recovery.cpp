// Unsaved work kept in a recovery file while the editor runs, and the
// recovery files of editors that ended without saving offered at start: a
// fresh program with its recovery folder in a temporary folder.
#include "app/Application.h"
#include "document/EditCommands.h"
#include "editor/MusicEdits.h"
#include "editor/SongSession.h"
#include "files/ProjectFormat.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ClickTrack.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace dover;
using dover::test::FramesWritten;
using dover::test::ReadFile;
using dover::test::ScriptedDialogs;
using dover::test::TextsOf;
using dover::test::WriteFile;

namespace dover {

// The recovery writer's door for tests, as the test build of the program has
// it: the product never defines this class.
struct RecoveryKeeperProbe {
    static void PauseHalfway(RecoveryKeeper& keeper, std::function<void()> halfway) {
        keeper.WriteHalfDone = std::move(halfway);
    }
    // The write that was due, started at once.
    static void WriteNow(RecoveryKeeper& keeper) {
        keeper.Timer.stop();
        keeper.WriteNow();
    }
};

} // namespace dover

namespace {

// Well within the 2 s a change may wait, loosely: the machine may be busy.
constexpr int WrittenWithin = 5000;

// The editor started with its recovery folder below a temporary folder.
struct KeptEditor {
    QTemporaryDir Data;
    QString Folder = Data.filePath(QStringLiteral("recovery"));
    ScriptedDialogs Dialogs;
    Application App{Dialogs, nullptr, Folder};
    bool Down = false;

    KeptEditor() {
        if (!App.StartUp()) {
            qFatal("the editor did not start");
        }
    }
    ~KeptEditor() {
        if (!Down) {
            App.ShutDown();
        }
    }
    void ShutDown() {
        App.ShutDown();
        Down = true;
    }
    QString Own() const { return Inside(App).Recovery.RecoveryPath(); }
    QString InData(const char* name) const { return Data.filePath(QString::fromUtf8(name)); }
    // The recovery file once the keeper is through with it: nothing when it
    // is not there.
    std::optional<Project> Written() {
        if (!QTest::qWaitFor([this] { return !Inside(App).Recovery.IsBusy(); }, WrittenWithin) ||
            !QFile::exists(Own())) {
            return std::nullopt;
        }
        ProjectRead read = ReadProjectFile(Own());
        return read.message().isEmpty() ? std::optional(std::move(*read)) : std::nullopt;
    }
    QStringList Files() const {
        return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// A recovery file as another editor would have left it: `frames` (hex, one a
// frame), belonging to `original`, the frame `current` being edited.
bool LeaveRecoveryFile(const QString& path, const QStringList& frames, const QString& original,
                       std::uint64_t current, std::span<const FrameDuration> durations = {}) {
    std::vector<std::uint8_t> bytes;
    for (const QString& frame : frames) {
        const Frame one = test::FrameFromHex(frame.toLatin1().constData());
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    const ProjectRecovery recovery{original, current};
    ProjectContent content;
    content.frames = bytes;
    content.durations = durations;
    content.frameTime = 40;
    content.recovery = &recovery;
    return static_cast<bool>(SaveProjectFile(path, content));
}

// A lock whose owner has ended: a lock as this process writes it, naming a
// process that ran and ended instead.
bool LeaveStaleLock(const QString& path) {
    QByteArray content;
    {
        QLockFile lock(path);
        if (!lock.tryLock(0)) {
            return false;
        }
        content = ReadFile(path);
    }
    QProcess ended;
    ended.start(QStringLiteral("true"));
    if (!ended.waitForStarted()) {
        return false;
    }
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return pid > 0 && WriteFile(path, QByteArray::number(pid) + content.mid(content.indexOf('\n')));
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void keepsUnsavedWork();
    void goesWhenClean_data();
    void goesWhenClean();
    void offersWorkLeftBehind_data();
    void offersWorkLeftBehind();
    void leavesRunningEditorsAlone();
    void asksNewestFirstUntilOneIsRestored();
    void setsDamagedFilesAside_data();
    void setsDamagedFilesAside();
    void unwritableFolderKeepsNothing();
    void writesAnEditMadeDuringAWrite();
    void keepsTheBeatsOfASong();
};

void RecoveryTest::keepsUnsavedWork() {
    KeptEditor editor;
    const QString wave = editor.InData("wave.444");
    QVERIFY(WriteFile(wave, QByteArray(16, '\0')));
    QVERIFY(Inside(editor.App).Files.OpenAnimationFile(wave));
    // The lock is there from the start, the file only once work is unsaved.
    QCOMPARE(editor.Files().size(), 1);
    QVERIFY(editor.Files().first().endsWith(QLatin1String(".lock")));

    Inside(editor.App).Canvas.ClickLed(0);
    Inside(editor.App).Edits.InsertEmptyFrame();
    Inside(editor.App).Canvas.ClickLed(63);
    editor.Dialogs.DurationAnswers << FrameDurationChoice{2, 2, 250};
    Inside(editor.App).Edits.SetFrameDuration();
    Inside(editor.App).Ui.SetText(FrameTimeField, QStringLiteral("70"));
    Inside(editor.App).Edits.GoToFirstFrame();
    Inside(editor.App).Canvas.ClickLed(9); // frame 0 current, and a change after the move
    const ProjectScript script{QStringLiteral("dot"),
                               QStringLiteral("function led(x) { return x; }"), 4, 7};
    Inside(editor.App)
        .Document.History()
        .push(new SetScriptsCommand(Inside(editor.App).Document, {}, {script},
                                    QStringLiteral("keep")));

    const std::optional<Project> kept = editor.Written();
    QVERIFY(kept);
    const std::vector<std::uint8_t> frames(kept->frames.begin(), kept->frames.end());
    const auto all = Inside(editor.App).Frames.AllBytes();
    QCOMPARE(frames, std::vector<std::uint8_t>(all.begin(), all.end()));
    QCOMPARE(QList<FrameDuration>(kept->durations.begin(), kept->durations.end()),
             (QList<FrameDuration>{FollowsFrameTime, 250, FollowsFrameTime}));
    QCOMPARE(kept->frameTime, std::optional<std::uint32_t>(70));
    QVERIFY(kept->recovery);
    QCOMPARE(kept->recovery->originalPath, wave);
    QCOMPARE(kept->recovery->currentFrame, std::uint64_t{0});
    QVERIFY(kept->scripts == std::vector<ProjectScript>{script});
}

void RecoveryTest::goesWhenClean_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("saved") << "save";
    QTest::newRow("undone to the saved state") << "undo";
    QTest::newRow("discarded for a new animation") << "new";
    QTest::newRow("discarded for another file") << "open";
    QTest::newRow("clean end") << "end";
}

void RecoveryTest::goesWhenClean() {
    QFETCH(QString, step);
    KeptEditor editor;
    Inside(editor.App).Canvas.ClickLed(5);
    QVERIFY(editor.Written());
    const QString own = editor.Own();
    if (step == QLatin1String("save")) {
        editor.Dialogs.SavePaths << editor.InData("saved.444");
        Inside(editor.App).Files.QuickSave();
    } else if (step == QLatin1String("undo")) {
        Inside(editor.App).History.undo();
    } else if (step == QLatin1String("new")) {
        editor.Dialogs.Answers << QMessageBox::Discard;
        Inside(editor.App).Files.NewAnimation();
    } else if (step == QLatin1String("open")) {
        QVERIFY(WriteFile(editor.InData("other.444"), QByteArray(8, '\1')));
        editor.Dialogs.Answers << QMessageBox::Discard;
        editor.Dialogs.OpenPaths << editor.InData("other.444");
        Inside(editor.App).Files.OpenAnimation();
    } else {
        editor.ShutDown();
        QCOMPARE(editor.Files(), QStringList()); // the lock goes too
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(own), WrittenWithin);
    // A change after that keeps the work again.
    Inside(editor.App).Canvas.ClickLed(6);
    QVERIFY(editor.Written());
}

void RecoveryTest::offersWorkLeftBehind_data() {
    QTest::addColumn<QString>("original"); // the file the work belonged to
    // The lock beside it: left by an editor that ended, none, or one that
    // names no owner.
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("a .444, restored") << "wave.444"
                                      << "stale" << QMessageBox::Yes;
    QTest::newRow("a project, restored") << "wave.d444"
                                         << "none" << QMessageBox::Yes;
    QTest::newRow("never saved, restored") << ""
                                           << "stale" << QMessageBox::Yes;
    QTest::newRow("lock damaged, restored") << "wave.444"
                                            << "damaged" << QMessageBox::Yes;
    QTest::newRow("declined") << "wave.444"
                              << "stale" << QMessageBox::No;
}

void RecoveryTest::offersWorkLeftBehind() {
    QFETCH(QString, original);
    QFETCH(QString, lock);
    QFETCH(QMessageBox::StandardButton, answer);
    KeptEditor editor;
    const QString originalPath = original.isEmpty() ? QString() : editor.Data.filePath(original);
    const QString left = editor.Folder + QStringLiteral("/recovery-1-dead.d444");
    const FrameDuration durations[] = {FollowsFrameTime, 300, FollowsFrameTime};
    QVERIFY(LeaveRecoveryFile(left, {"0100000000000000", "ff00000000000080", "0000000000000001"},
                              originalPath, 1, durations));
    const QString lockPath = editor.Folder + QStringLiteral("/recovery-1-dead.lock");
    if (lock == QLatin1String("stale")) {
        QVERIFY(LeaveStaleLock(lockPath));
    } else if (lock == QLatin1String("damaged")) {
        QVERIFY(WriteFile(lockPath, "\n"));
    }
    const QString written =
        QFileInfo(left).lastModified().toString(QStringLiteral("HH:mm")); // today
    editor.Dialogs.Answers << answer;
    Inside(editor.App).Recovery.OfferRecovery();

    QCOMPARE(editor.Dialogs.Asked.size(), 1);
    const test::ShownBox& asked = editor.Dialogs.Asked.first();
    const QString name = original.isEmpty() ? QStringLiteral("без имени") : original;
    QCOMPARE(asked.Text, QStringLiteral("Найдена несохранённая анимация (%1, %2). Восстановить?")
                             .arg(name, written));
    QCOMPARE(asked.Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(asked.DefaultButton, QMessageBox::Yes);
    QVERIFY(!QFile::exists(left));
    // The stale lock was taken over and given up.
    QCOMPARE(editor.Files().filter(QStringLiteral("dead")), QStringList());

    if (answer == QMessageBox::No) {
        QCOMPARE(FramesWritten(Inside(editor.App).Frames), QStringLiteral("0000000000000000"));
        QVERIFY(!Inside(editor.App).Files.HasUnsavedChanges());
        return;
    }
    QCOMPARE(FramesWritten(Inside(editor.App).Frames),
             QStringLiteral("0100000000000000 FF00000000000080:300 0000000000000001"));
    QCOMPARE(Inside(editor.App).Frames.CurrentIndex(), std::size_t{1});
    QCOMPARE(Inside(editor.App).Ui.Text(FrameTimeField), QStringLiteral("40"));
    QVERIFY(Inside(editor.App).Files.HasUnsavedChanges());
    QCOMPARE(Inside(editor.App).Files.CurrentFile(), originalPath);
    const QString title =
        original.isEmpty() ? QStringLiteral("Dover 4V4I4") : QStringLiteral(" Файл ") + original;
    QCOMPARE(Inside(editor.App).Ui.Title(), title + QStringLiteral("*"));
    QCOMPARE(Inside(editor.App).Ui.Message(),
             QStringLiteral("Восстановлена несохранённая анимация: %1").arg(name));
    // The work is this editor's own at once, and kept again after a change.
    QVERIFY(QFile::exists(editor.Own()));
    Inside(editor.App).Canvas.ClickLed(2);
    std::optional<Project> kept = editor.Written();
    QVERIFY(kept && kept->recovery);
    QCOMPARE(kept->recovery->originalPath, originalPath);

    // Сохранить writes the file the work belonged to, in its format (a .444
    // after agreeing that the durations stay behind).
    editor.Dialogs.Answers << QMessageBox::Yes;
    Inside(editor.App).Files.QuickSave();
    if (original.isEmpty()) {
        QCOMPARE(editor.Dialogs.FileDialogs.size(), 1); // Сохранить как…, cancelled
        QVERIFY(Inside(editor.App).Files.HasUnsavedChanges());
        return;
    }
    QVERIFY(!Inside(editor.App).Files.HasUnsavedChanges());
    QCOMPARE(IsProjectFileAt(originalPath), original.endsWith(QLatin1String(".d444")));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(editor.Own()), WrittenWithin);
}

void RecoveryTest::leavesRunningEditorsAlone() {
    KeptEditor first;
    Inside(first.App).Canvas.ClickLed(7);
    QVERIFY(first.Written());
    const QByteArray kept = ReadFile(first.Own());

    // A second editor on the same folder asks nothing and keeps its own file.
    ScriptedDialogs dialogs;
    Application second(dialogs, nullptr, first.Folder);
    QVERIFY(second.StartUp());
    Inside(second).Recovery.OfferRecovery();
    QCOMPARE(dialogs.Shown, 0);
    QVERIFY(Inside(second).Recovery.RecoveryPath() != first.Own());
    Inside(second).Canvas.ClickLed(8);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Inside(second).Recovery.RecoveryPath()) &&
                                 !Inside(second).Recovery.IsBusy(),
                             WrittenWithin);
    second.ShutDown();
    QCOMPARE(ReadFile(first.Own()), kept);
}

void RecoveryTest::asksNewestFirstUntilOneIsRestored() {
    KeptEditor editor;
    const QDateTime now = QDateTime::currentDateTime();
    const char* names[] = {"old", "middle", "new"};
    for (int i = 0; i < 3; ++i) {
        const QString path = editor.Folder + QStringLiteral("/recovery-%1.d444").arg(names[i]);
        const QString frame = QStringLiteral("0%1").arg(i) + QString(14, u'0');
        QVERIFY(LeaveRecoveryFile(path, {frame}, editor.Data.filePath(names[i]) + ".444", 0));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(60 * (i - 3)), QFileDevice::FileModificationTime));
    }
    editor.Dialogs.Answers << QMessageBox::No << QMessageBox::Yes;
    Inside(editor.App).Recovery.OfferRecovery();
    const QStringList asked = TextsOf(editor.Dialogs.Asked);
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].contains(QLatin1String("(new.444")));
    QVERIFY(asked[1].contains(QLatin1String("(middle.444")));
    QCOMPARE(FramesWritten(Inside(editor.App).Frames), QStringLiteral("0100000000000000"));
    // The declined one is gone, the one not asked about waits.
    QVERIFY(!QFile::exists(editor.Folder + QStringLiteral("/recovery-new.d444")));
    QVERIFY(QFile::exists(editor.Folder + QStringLiteral("/recovery-old.d444")));
}

void RecoveryTest::setsDamagedFilesAside_data() {
    QTest::addColumn<QByteArray>("content");
    QByteArray whole;
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.d444"));
        QVERIFY(LeaveRecoveryFile(path, {"0100000000000000"}, QString(), 0));
        whole = ReadFile(path);
    }
    QTest::newRow("no project") << QByteArray("not an animation at all");
    QTest::newRow("cut short") << whole.left(whole.size() - 3);
    QTest::newRow("one byte changed") << QByteArray(whole).replace(24, 1, "\x7f");
    // A whole project without the recovery section: not what a keeper writes.
    ProjectContent content;
    const std::uint8_t frame[8] = {};
    content.frames = frame;
    QByteArray project;
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("b.d444"));
        QVERIFY(SaveProjectFile(path, content));
        project = ReadFile(path);
    }
    QTest::newRow("no recovery section") << project;
}

void RecoveryTest::setsDamagedFilesAside() {
    QFETCH(QByteArray, content);
    KeptEditor editor;
    const QString left = editor.Folder + QStringLiteral("/recovery-9-dead.d444");
    QVERIFY(WriteFile(left, content));
    Inside(editor.App).Recovery.OfferRecovery();
    QCOMPARE(editor.Dialogs.Asked.size(), 0);
    QCOMPARE(editor.Dialogs.Told.size(), 1);
    const QString told = editor.Dialogs.Told.first().Text;
    QVERIFY2(
        told.startsWith(QStringLiteral("Файл восстановления несохранённой анимации повреждён")),
        qPrintable(told));
    QVERIFY(told.contains(left + QStringLiteral(".damaged")));
    QVERIFY(!QFile::exists(left));
    QCOMPARE(ReadFile(left + QStringLiteral(".damaged")), content);
    QCOMPARE(FramesWritten(Inside(editor.App).Frames), QStringLiteral("0000000000000000"));
    // Set aside, it is not told again.
    Inside(editor.App).Recovery.OfferRecovery();
    QCOMPARE(editor.Dialogs.Told.size(), 1);
}

void RecoveryTest::unwritableFolderKeepsNothing() {
    QTemporaryDir data;
    const QString notAFolder = data.filePath(QStringLiteral("file"));
    QVERIFY(WriteFile(notAFolder, "x"));
    ScriptedDialogs dialogs;
    Application app(dialogs, nullptr, notAFolder);
    QVERIFY(app.StartUp());
    QVERIFY(Inside(app).Ui.Message().contains(notAFolder));
    QVERIFY(Inside(app).Recovery.RecoveryPath().isEmpty());
    Inside(app).Canvas.ClickLed(1);
    QTest::qWait(100);
    QVERIFY(!Inside(app).Recovery.IsBusy());
    app.ShutDown();
    QCOMPARE(dialogs.Shown, 0);
}

// An edit made while the recovery file is being written, with no edit after
// it, still reaches the file once that write is over.
void RecoveryTest::writesAnEditMadeDuringAWrite() {
    KeptEditor editor;
    std::mutex mutex;
    std::condition_variable changed;
    bool halfway = false;
    bool goOn = false;
    Inside(editor.App).Recovery.WriteDelay = std::chrono::milliseconds(0);
    RecoveryKeeperProbe::PauseHalfway(Inside(editor.App).Recovery, [&] {
        std::unique_lock lock(mutex);
        halfway = true;
        changed.notify_all();
        changed.wait(lock, [&] { return goOn; });
    });
    Inside(editor.App).Canvas.ClickLed(0);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(mutex);
            return halfway;
        },
        WrittenWithin));
    RecoveryKeeperProbe::PauseHalfway(Inside(editor.App).Recovery,
                                      nullptr); // the writes after this one run through
    Inside(editor.App).Canvas.ClickLed(63);     // while the first write is under way
    {
        const std::lock_guard lock(mutex);
        goOn = true;
    }
    changed.notify_all();

    const std::optional<Project> kept = editor.Written();
    QVERIFY(kept);
    const auto all = Inside(editor.App).Frames.AllBytes();
    QCOMPARE(std::vector<std::uint8_t>(kept->frames.begin(), kept->frames.end()),
             std::vector<std::uint8_t>(all.begin(), all.end()));
}

// The beats of a song attached join its attach step once the song is read:
// they reach the recovery file without another edit, and so do the undo and
// redo of the music's steps.
void RecoveryTest::keepsTheBeatsOfASong() {
    KeptEditor editor;
    const QString song = editor.InData("clicks.wav");
    QVERIFY(test::WriteClicks(song, 120, 1.0, 10.0));
    Animation& doc = Inside(editor.App).Document;
    Inside(editor.App).Canvas.ClickLed(5); // unsaved before the song
    QVERIFY(Inside(editor.App).Music.AttachSong(song));
    QVERIFY(doc.Audio().marks.empty());
    // The attach step written before the song is read.
    RecoveryKeeperProbe::WriteNow(Inside(editor.App).Recovery);
    Inside(editor.App).Songs.Finish();
    QVERIFY(!doc.Audio().marks.empty());
    QCOMPARE(doc.History().count(), 2); // the beats joined the attach step

    std::optional<Project> kept = editor.Written();
    QVERIFY(kept && kept->audio);
    QCOMPARE(kept->audio->path, song);
    QCOMPARE(kept->audio->marks, doc.Audio().marks);

    doc.History().undo();
    kept = editor.Written();
    QVERIFY(kept);
    QVERIFY(!kept->audio);
    const auto all = Inside(editor.App).Frames.AllBytes(); // the LED clicked before stays
    QCOMPARE(std::vector<std::uint8_t>(kept->frames.begin(), kept->frames.end()),
             std::vector<std::uint8_t>(all.begin(), all.end()));

    doc.History().redo();
    kept = editor.Written();
    QVERIFY(kept && kept->audio);
    QCOMPARE(kept->audio->marks, doc.Audio().marks);
}

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
