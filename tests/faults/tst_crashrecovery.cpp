// The real program killed with unsaved work, and started again: the work
// comes back exactly as it was edited, also when the kill came in the middle
// of writing the recovery file (the previous one survives whole). The editor
// (dover444-testable: the program with its test hook) runs as a child process
// on the offscreen platform, driven through the hook: commands on its
// standard input, questions answered from the environment.
#include "files/ProjectFormat.h"
#include "tests/support/RunningEditor.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>

using namespace dover;
using dover::test::ReadFile;

namespace {

// One run of the editor with its data and settings below `dataHome`.
class Child {
public:
    Child(const QString& dataHome, const char* answers, const QStringList& arguments = {}) {
        Process.setArguments(arguments);
        qputenv("DOVER444_TEST_ANSWERS", answers);
        Started = test::StartEditor(Process, QStringLiteral(DOVER444), dataHome, dataHome);
        qunsetenv("DOVER444_TEST_ANSWERS");
    }
    ~Child() { Kill(); }

    // The first line of its output from now on that starts with `prefix`.
    std::optional<QString> WaitFor(const QString& prefix, int milliseconds = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < milliseconds) {
            while (Process.canReadLine()) {
                const QString line = QString::fromUtf8(Process.readLine()).trimmed();
                Seen << line;
                if (line.startsWith(prefix)) {
                    return line;
                }
            }
            if (Process.state() != QProcess::Running) {
                return std::nullopt;
            }
            Process.waitForReadyRead(50);
        }
        return std::nullopt;
    }
    // Runs a command of the hook: the line it answered that starts with
    // `answerPrefix`, or with none its "done" line; nothing when it did not.
    std::optional<QString> Run(const QString& command, const QString& answerPrefix = {}) {
        Process.write((command + u'\n').toUtf8());
        std::optional<QString> answer;
        if (!answerPrefix.isEmpty() && !(answer = WaitFor(answerPrefix))) {
            return std::nullopt;
        }
        const std::optional<QString> done = WaitFor(QStringLiteral("done ") + command);
        return answerPrefix.isEmpty() ? done : done ? answer : std::nullopt;
    }
    bool RunAll(const QStringList& commands) {
        return std::all_of(commands.begin(), commands.end(),
                           [this](const QString& command) { return Run(command).has_value(); });
    }
    void Kill() {
        if (Process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(Process.processId()), SIGKILL);
            Process.waitForFinished(10000);
        }
    }

    QProcess Process;
    bool Started = false;
    QStringList Seen;
};

// What "frames" answers: the frames as hex and the current frame, the
// modified marker and the title.
struct Shown {
    QStringList Frames;
    QString Rest; // "current N modified M title …"
};

std::optional<Shown> ShownBy(Child& child) {
    const std::optional<QString> line =
        child.Run(QStringLiteral("frames"), QStringLiteral("frames "));
    if (!line) {
        return std::nullopt;
    }
    const qsizetype rest = line->indexOf(QLatin1String(" current "));
    return Shown{line->mid(7, rest - 7).split(u' '), line->mid(rest + 1)};
}

QStringList FramesIn(const Project& project) {
    QStringList frames;
    for (std::size_t i = 0; i < project.frames.size(); i += FrameBytes) {
        frames << QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(project.frames.data() + i), FrameBytes)
                .toHex());
    }
    return frames;
}

// Waits until the recovery file `path` holds `frames`, whole.
bool WaitForKept(const QString& path, const QStringList& frames) {
    return QTest::qWaitFor(
        [&] {
            const ProjectRead read = ReadProjectFile(path);
            return read.message().isEmpty() && FramesIn(*read) == frames;
        },
        10000);
}

std::optional<QString> RecoveryFileOf(Child& child) {
    const std::optional<QString> line =
        child.Run(QStringLiteral("recovery-file"), QStringLiteral("recovery-file "));
    return line ? std::optional(line->mid(14)) : std::nullopt;
}

// The edits made in the first run: LEDs clicked on three frames, one of them
// inserted and one duplicated, and a move back to the middle one.
const QStringList Edits = {
    QStringLiteral("led 0"),
    QStringLiteral("led 21"),
    QStringLiteral("action Вставить пустой кадр"),
    QStringLiteral("led 63"),
    QStringLiteral("action Дублировать кадр"),
    QStringLiteral("led 42"),
    QStringLiteral("action Предыдущий"),
};

// What the first run ended with: what the editor showed after the edits,
// and the recovery file that holds them.
struct EditedRun {
    Shown Showed;
    QString Kept;
};

// Makes the edits in a started editor and waits until they are kept.
std::optional<EditedRun> EditUntilKept(Child& child) {
    if (!child.Started || !ShownBy(child) || !child.RunAll(Edits)) {
        return std::nullopt;
    }
    const std::optional<Shown> shown = ShownBy(child);
    const std::optional<QString> path = RecoveryFileOf(child);
    if (!shown || !path || !WaitForKept(*path, shown->Frames)) {
        return std::nullopt;
    }
    return EditedRun{*shown, *path};
}

} // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void killedEditorsWorkComesBack();
    void killMidWriteLeavesThePreviousFile();
    void frameTimeChangeComesBack();
};

void CrashRecoveryTest::killedEditorsWorkComesBack() {
    QTemporaryDir data;
    std::optional<EditedRun> edited;
    {
        Child first(data.path(), "");
        edited = EditUntilKept(first);
        QVERIFY(edited);
        QCOMPARE(edited->Showed.Frames,
                 (QStringList{"0100200000000000", "0000000000000080", "0000000000040080"}));
        QVERIFY2(edited->Showed.Rest.startsWith(QLatin1String("current 1 modified 1")),
                 qPrintable(edited->Showed.Rest));
        QVERIFY(edited->Kept.startsWith(data.path()));
        first.Kill();
    }
    QVERIFY(QFile::exists(edited->Kept)); // a killed editor cleans nothing up

    Child second(data.path(), "yes");
    QVERIFY(second.Started);
    const std::optional<QString> asked = second.WaitFor(QStringLiteral("asked: "));
    QVERIFY(asked);
    QVERIFY2(
        asked->startsWith(QStringLiteral("asked: Найдена несохранённая анимация (без имени, ")),
        qPrintable(*asked));
    const std::optional<Shown> restored = ShownBy(second);
    QVERIFY(restored);
    QCOMPARE(restored->Frames, edited->Showed.Frames);
    QCOMPARE(restored->Rest, edited->Showed.Rest);
    // The work is the second editor's own now.
    const std::optional<QString> own = RecoveryFileOf(second);
    QVERIFY(own && *own != edited->Kept);
    QVERIFY(!QFile::exists(edited->Kept));
    QVERIFY(WaitForKept(*own, edited->Showed.Frames));
}

void CrashRecoveryTest::killMidWriteLeavesThePreviousFile() {
    QTemporaryDir data;
    std::optional<EditedRun> edited;
    QByteArray whole;
    {
        Child first(data.path(), "");
        edited = EditUntilKept(first);
        QVERIFY(edited);
        whole = ReadFile(edited->Kept);
        // The next write stops half way; the edit after it never gets whole
        // into the file.
        QVERIFY(first.RunAll({QStringLiteral("pause-writing"), QStringLiteral("led 5")}));
        QVERIFY(first.WaitFor(QStringLiteral("paused"), 10000));
        first.Kill();
    }
    QCOMPARE(ReadFile(edited->Kept), whole);
    QVERIFY(ReadProjectFile(edited->Kept).message().isEmpty());

    Child second(data.path(), "yes");
    QVERIFY(second.Started);
    QVERIFY(second.WaitFor(QStringLiteral("asked: ")));
    const std::optional<Shown> restored = ShownBy(second);
    QVERIFY(restored);
    QCOMPARE(restored->Frames, edited->Showed.Frames);
}

// A project whose only change is its frame time, typed into the field: the
// change is unsaved work, kept in the recovery file and back after a kill.
void CrashRecoveryTest::frameTimeChangeComesBack() {
    QTemporaryDir data;
    const QString project = data.filePath(QStringLiteral("wave.d444"));
    const std::vector<std::uint8_t> frames(2 * FrameBytes, 0x42);
    ProjectContent content;
    content.frames = frames;
    content.frameTime = 100;
    QVERIFY(SaveProjectFile(project, content));
    std::optional<Shown> edited;
    QString kept;
    {
        Child first(data.path(), "", {project});
        QVERIFY(first.Started);
        const std::optional<Shown> opened = ShownBy(first);
        QVERIFY(opened);
        QVERIFY2(opened->Rest.contains(QLatin1String("modified 0")), qPrintable(opened->Rest));
        QCOMPARE(first.Run(QStringLiteral("frame-time 40"), QStringLiteral("frame-time ")),
                 QStringLiteral("frame-time 40"));
        edited = ShownBy(first);
        QVERIFY(edited);
        QVERIFY2(edited->Rest.contains(QLatin1String("modified 1")), qPrintable(edited->Rest));
        const std::optional<QString> path = RecoveryFileOf(first);
        QVERIFY(path && !path->isEmpty());
        kept = *path;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const ProjectRead read = ReadProjectFile(kept);
                return read.message().isEmpty() && read->frameTime == 40u;
            },
            10000));
        first.Kill();
    }
    QCOMPARE(ReadProjectFile(project)->frameTime, std::optional<std::uint32_t>(100));

    Child second(data.path(), "yes");
    QVERIFY(second.Started);
    const std::optional<QString> asked = second.WaitFor(QStringLiteral("asked: "));
    QVERIFY(asked);
    QVERIFY2(asked->contains(QLatin1String("wave.d444")), qPrintable(*asked));
    const std::optional<Shown> restored = ShownBy(second);
    QVERIFY(restored);
    QCOMPARE(restored->Frames, edited->Frames);
    QCOMPARE(restored->Rest, edited->Rest);
    QCOMPARE(second.Run(QStringLiteral("frame-time"), QStringLiteral("frame-time ")),
             QStringLiteral("frame-time 40"));
}

QTEST_MAIN(CrashRecoveryTest)
#include "tst_crashrecovery.moc"
