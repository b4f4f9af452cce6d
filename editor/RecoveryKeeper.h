#pragma once

// Unsaved work kept on the disk, so that a crash or a power cut loses at most
// the last moments of it.
//
// While the undo stack is away from its clean state, the animation (frames,
// durations, frame time, the project's settings, the file it belongs to and
// the current frame) goes to a recovery file: a project file (.d444) with its
// recovery section, in the keeper's folder, named recovery-<pid>-<random>.d444
// and held under a lock file of the same name (.lock) for as long as the
// editor runs. It is written within WriteDelay of a change (well within 2 s
// even for the largest animation): the animation is copied on the GUI thread
// (a plain copy of its bytes, a few milliseconds for a million frames) and
// written on a thread of the keeper's own, through a new file renamed over the
// old one once it is whole, so the previous recovery file survives a kill in
// the middle of a write. A change is a step pushed, undone or redone, or the
// music changed within the step on top (the beats found joining the step that
// attached the song). Getting back to the clean state (a save, undoing to
// what was saved, an open, a new animation after the unsaved question) and a
// clean end remove it.
//
// At start, OfferRecovery looks for recovery files whose editor no longer
// runs (a lock that is stale, or none), newest first, and asks for each
// whether to restore it, until one is restored: that one becomes the
// animation, as unsaved work belonging to its file, and this editor's
// recovery file; one the user declines is deleted; the others wait for the
// next start. A damaged one is told and set aside (renamed to
// ….d444.damaged).

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QLockFile;
class QUndoStack;

namespace dover {

class AnimationFiles;
class Dialogs;
class FrameStore;
class Widgets;

class RecoveryKeeper {
    Q_DECLARE_TR_FUNCTIONS(dover::RecoveryKeeper)

public:
    RecoveryKeeper(FrameStore& frames, AnimationFiles& files, Widgets& widgets, Dialogs& dialogs,
                   QUndoStack& history);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Starts keeping the work in `folder` (made when missing) under a lock of
    // its own. False, keeping nothing, when the folder cannot be made or the
    // lock taken. Without a call nothing is ever written.
    bool Keep(const QString& folder);
    // Asks about the recovery files other editors left behind (see above).
    void OfferRecovery();
    // The clean end: the recovery file removed once any write under way is
    // over, the writer stopped, the lock given up. Nothing is kept afterwards.
    void Stop();

    // This editor's recovery file; empty when it keeps nothing.
    QString RecoveryPath() const;
    // Whether a write is waiting for its time or under way.
    bool IsBusy() const;

    // How long after a change the write starts.
    std::chrono::milliseconds WriteDelay{500};

    struct Snapshot;

private:
    // The test build's door (tests/testable): it alone defines this class.
    friend struct RecoveryKeeperProbe;
    // Called on the writer's thread once half of a recovery file is written,
    // before the rest: a test holds the writer there to end the program in
    // the middle of a write. Never set in the program.
    std::function<void()> WriteHalfDone;

    // The undo stack moved: the file is written soon, or removed when clean.
    void HistoryChanged();
    // The document changed within the step on top of the stack (the beats of
    // a song joining its attach step): written soon, as after a new step.
    void StepChanged();
    // Copies the animation and hands it to the writer.
    void WriteNow();
    // On the GUI thread once the writer is through with a write, with what
    // it wrote.
    void WriteDone(const QString& problem, std::shared_ptr<Snapshot> snapshot);
    // The recovery file goes (after any write under way).
    void Forget();
    // Runs `job` on the writer's thread, after the jobs before it.
    void Post(std::function<void()> job);
    void RunWriter();
    // Lets the writer finish the jobs posted and waits for it to end.
    void StopWriter();
    // Takes the recovery file `path` whose lock `lock` is held by this editor
    // now: asks, restores or deletes it; true when it was restored.
    bool Offer(const QString& path);

    FrameStore& Frames;
    AnimationFiles& Files;
    Widgets& Ui;
    Dialogs& Questions;
    QUndoStack& History;

    QString Folder; // empty while keeping nothing
    QString Name;   // recovery-<pid>-<random>
    std::unique_ptr<QLockFile> Lock;
    QTimer Timer;
    QObject Context; // where the writer's answers arrive, on the GUI thread
    bool Writing = false;
    bool Pending = false; // a change came while a write was under way
    QString LastProblem;  // the last write's failure, told once
    // The last write's copy, kept while there is unsaved work to copy into.
    std::shared_ptr<Snapshot> Spare;

    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Jobs;
    bool Stopping = false;
    std::thread Writer;
};

} // namespace dover
