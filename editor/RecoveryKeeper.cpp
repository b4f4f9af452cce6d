#include "editor/RecoveryKeeper.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "editor/AnimationFiles.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"
#include "files/ReplaceFile.h"
#include "model/FrameStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QUndoStack>

#include <cstring>

namespace dover {

namespace {

const QString FilePrefix = QStringLiteral("recovery-");
const QString LockSuffix = QStringLiteral(".lock");
const QString DamagedSuffix = QStringLiteral(".damaged");

} // namespace

// What a write needs, copied from the animation so the writer never touches
// the store.
struct RecoveryKeeper::Snapshot {
    FrameBuffer Frames;
    DurationBuffer Durations;
    std::uint32_t FrameTime = 0;
    ProjectSettings Settings;
    QByteArray Hardware;
    std::vector<ProjectScript> Scripts;
    AudioTrack Audio;
    ProjectRecovery Recovery;
};

namespace {

// Passes every write on to `Target`, and calls `Halfway` once `Half` bytes
// have gone through.
class HalfwayDevice : public QIODevice {
public:
    HalfwayDevice(QIODevice& target, qint64 half, const std::function<void()>& halfway)
        : Target(target), Half(half), Halfway(halfway) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // A write that crosses the half goes in two parts, so the pause finds
        // the file half written.
        const qint64 part = Written < Half && Written + size > Half ? Half - Written : size;
        const qint64 put = Target.write(data, part);
        if (put > 0) {
            Written += put;
            if (Written >= Half && !Called) {
                Called = true;
                Halfway();
            }
        }
        return put;
    }

private:
    QIODevice& Target;
    qint64 Half;
    std::function<void()> Halfway;
    qint64 Written = 0;
    bool Called = false;
};

Expected<void> WriteSnapshot(const QString& path, const RecoveryKeeper::Snapshot& snapshot,
                             const std::function<void()>& halfway) {
    ProjectContent content;
    content.frames = snapshot.Frames;
    content.durations = snapshot.Durations;
    content.frameTime = snapshot.FrameTime;
    content.name = snapshot.Settings.Name;
    content.exportProfile = snapshot.Settings.ProfileId;
    content.exportOptions = snapshot.Settings.ProfileOptions;
    content.hardware = snapshot.Hardware;
    content.scripts = snapshot.Scripts;
    if (!snapshot.Audio.path.isEmpty()) {
        content.audio = &snapshot.Audio;
    }
    content.recovery = &snapshot.Recovery;
    return ReplaceFileSynced(path, [&](QIODevice& device) {
        if (!halfway) {
            return WriteProject(device, content);
        }
        const auto half = static_cast<qint64>(snapshot.Frames.size() / 2 + 16);
        HalfwayDevice relay(device, half, halfway);
        return WriteProject(relay, content);
    });
}

// The lock file that goes with the recovery file `path`.
QString LockPathOf(const QString& path) {
    QString lock = path;
    lock.chop(static_cast<qsizetype>(std::char_traits<char>::length(ProjectExtension)) + 1);
    return lock + LockSuffix;
}

// When the recovery file was last written, as the question says it: the time
// alone for today, else the date too.
QString WrittenAt(const QFileInfo& file) {
    const QDateTime written = file.lastModified();
    return written.date() == QDate::currentDate()
               ? written.toString(QStringLiteral("HH:mm"))
               : written.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

RecoveryKeeper::RecoveryKeeper(FrameStore& frames, AnimationFiles& files, Widgets& widgets,
                               Dialogs& dialogs, QUndoStack& history)
    : Frames(frames), Files(files), Ui(widgets), Questions(dialogs), History(history) {
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer); // the delay a promise, not a hint
    QObject::connect(&Timer, &QTimer::timeout, &Context, [this] { WriteNow(); });
    QObject::connect(&History, &QUndoStack::indexChanged, &Context, [this] { HistoryChanged(); });
    QObject::connect(&History, &QUndoStack::cleanChanged, &Context, [this] { HistoryChanged(); });
    // The music changes without a step of its own when the beats found join
    // the attach step; its undo and redo move the stack as any step does.
    QObject::connect(&Files.Document(), &Animation::audioChanged, &Context,
                     [this] { StepChanged(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    // Without Stop (a test that ends early) the file stays, as after a crash.
    Timer.stop();
    StopWriter();
}

void RecoveryKeeper::StopWriter() {
    if (Writer.joinable()) {
        {
            const std::lock_guard guard(Mutex);
            Stopping = true;
        }
        Wake.notify_one();
        Writer.join();
    }
}

bool RecoveryKeeper::Keep(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return false;
    }
    const QString name =
        FilePrefix + QStringLiteral("%1-%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + LockSuffix));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    Folder = QDir(folder).absolutePath();
    Name = name;
    Lock = std::move(lock);
    Writer = std::thread([this] { RunWriter(); });
    return true;
}

QString RecoveryKeeper::RecoveryPath() const {
    return Folder.isEmpty() ? QString()
                            : Folder + u'/' + Name + u'.' + QLatin1StringView(ProjectExtension);
}

bool RecoveryKeeper::IsBusy() const {
    return Timer.isActive() || Writing;
}

void RecoveryKeeper::HistoryChanged() {
    if (Folder.isEmpty()) {
        return;
    }
    if (History.isClean()) {
        Forget();
    } else if (Writing) {
        Pending = true;
    } else if (!Timer.isActive()) {
        Timer.start(WriteDelay);
    }
}

void RecoveryKeeper::StepChanged() {
    // Clean, there is nothing to keep: the stack's own signals see to that.
    if (!History.isClean()) {
        HistoryChanged();
    }
}

void RecoveryKeeper::WriteNow() {
    if (Folder.isEmpty() || History.isClean()) {
        return;
    }
    // The buffers of the last write are used again: a copy into memory that
    // is already there costs a fraction of one into fresh pages.
    std::shared_ptr<Snapshot> snapshot = std::move(Spare);
    if (!snapshot) {
        snapshot = std::make_shared<Snapshot>();
    }
    const auto bytes = Frames.AllBytes();
    const auto durations = Frames.AllDurations();
    // Sized without filling, then one memcpy each.
    snapshot->Frames.resize(bytes.size());
    snapshot->Durations.resize(durations.size());
    std::memcpy(snapshot->Frames.data(), bytes.data(), bytes.size());
    if (!durations.empty()) { // none while every frame follows the frame time
        std::memcpy(snapshot->Durations.data(), durations.data(), durations.size_bytes());
    }
    snapshot->FrameTime = Files.FrameTimeNow();
    snapshot->Settings = Files.Settings();
    snapshot->Hardware = Files.KeptHardware();
    snapshot->Scripts = Files.Scripts();
    snapshot->Audio = Files.Audio();
    snapshot->Recovery = {Files.CurrentFile(), Frames.CurrentIndex()};
    Writing = true;
    Pending = false;
    Post([this, snapshot, path = RecoveryPath(), halfway = WriteHalfDone] {
        const QString problem = WriteSnapshot(path, *snapshot, halfway).message();
        QMetaObject::invokeMethod(
            &Context, [this, problem, snapshot] { WriteDone(problem, snapshot); },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::WriteDone(const QString& problem, std::shared_ptr<Snapshot> snapshot) {
    Writing = false;
    if (!History.isClean()) {
        Spare = std::move(snapshot); // else its memory goes with the work kept
    }
    if (!problem.isEmpty() && problem != LastProblem) {
        Ui.ShowMessage(tr("Файл восстановления не записан: %1").arg(problem));
    }
    LastProblem = problem;
    if (Pending && !History.isClean()) {
        Pending = false;
        Timer.start(WriteDelay);
    }
}

void RecoveryKeeper::Forget() {
    Timer.stop();
    Pending = false;
    Spare.reset();
    Post([path = RecoveryPath()] { QFile::remove(path); });
}

void RecoveryKeeper::Stop() {
    if (Folder.isEmpty()) {
        return;
    }
    Forget();
    StopWriter();
    Writing = false;
    Lock.reset(); // unlocks: the lock file goes
    Folder.clear();
}

void RecoveryKeeper::Post(std::function<void()> job) {
    {
        const std::lock_guard guard(Mutex);
        Jobs.push_back(std::move(job));
    }
    Wake.notify_one();
}

void RecoveryKeeper::RunWriter() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(Mutex);
            Wake.wait(guard, [this] { return Stopping || !Jobs.empty(); });
            if (Jobs.empty()) {
                return; // stopping, and every job done
            }
            job = std::move(Jobs.front());
            Jobs.pop_front();
        }
        job();
    }
}

void RecoveryKeeper::OfferRecovery() {
    if (Folder.isEmpty()) {
        return;
    }
    const QDir folder(Folder);
    const QString ownLock = Name + LockSuffix;
    // Locks of editors that ended without writing anything go.
    for (const QString& lockName :
         folder.entryList({FilePrefix + u'*' + LockSuffix}, QDir::Files | QDir::Hidden)) {
        const QString data =
            lockName.chopped(LockSuffix.size()) + u'.' + QLatin1StringView(ProjectExtension);
        if (lockName != ownLock && !folder.exists(data)) {
            QLockFile lock(folder.filePath(lockName));
            lock.setStaleLockTime(0);
            if (lock.tryLock(0) && !folder.exists(data)) {
                lock.unlock();
            }
        }
    }
    const QString pattern = FilePrefix + QStringLiteral("*.") + QLatin1StringView(ProjectExtension);
    const QFileInfoList found = folder.entryInfoList({pattern}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : found) {
        if (file.absoluteFilePath() == RecoveryPath()) {
            continue;
        }
        QLockFile lock(LockPathOf(file.absoluteFilePath()));
        lock.setStaleLockTime(0);
        qint64 pid = 0;
        QString host;
        QString application;
        // A lock that says no owner, beside a file its editor wrote long
        // after taking it, is damaged: it would keep the file from everyone.
        if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError &&
            !lock.getLockInfo(&pid, &host, &application) && lock.removeStaleLockFile()) {
            lock.tryLock(0);
        }
        // A lock held by a running editor: its work, not ours to take. Another
        // editor starting may have taken the file meanwhile.
        if (!lock.isLocked() || !QFile::exists(file.absoluteFilePath())) {
            continue;
        }
        if (Offer(file.absoluteFilePath())) {
            return; // one animation restored; the rest wait for the next start
        }
    }
}

bool RecoveryKeeper::Offer(const QString& path) {
    ProjectRead read = ReadProjectFile(path);
    if (read && !read->recovery) {
        read = Failure::Because(FileProblem::Damaged,
                                tr("в нём нет сведений о восстанавливаемой анимации"));
    }
    if (!read) {
        const QString aside = path + DamagedSuffix;
        QFile::remove(aside);
        const bool moved = QFile::rename(path, aside);
        Questions.Tell(Ui.Window(), QString(),
                       tr("Файл восстановления несохранённой анимации повреждён и не может "
                          "быть восстановлен:\n%1\n\n%2\n\n%3")
                           .arg(path, read.message(),
                                moved ? tr("Он переименован в %1.").arg(aside)
                                      : tr("Его не удалось переименовать.")),
                       QMessageBox::Warning);
        return false;
    }
    const QString original = read->recovery->originalPath;
    const QString shown = original.isEmpty() ? tr("без имени") : FilePart(original);
    const QMessageBox::StandardButton answer =
        Questions.Ask(Ui.Window(), QString(),
                      tr("Найдена несохранённая анимация (%1, %2). Восстановить?")
                          .arg(shown, WrittenAt(QFileInfo(path))),
                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) {
        QFile::remove(path);
        return false;
    }
    if (!Files.RestoreAnimation(std::move(*read))) {
        return false; // told; the file waits for the next start
    }
    // The file becomes this editor's own at once: the work stays on the disk
    // until the first write of this editor replaces it.
    QFile::remove(RecoveryPath());
    QFile::rename(path, RecoveryPath());
    return true;
}

} // namespace dover
