/*
 * Undo commands that change the FrameStore behind EditorDisplay and show the frame they leave
 * current. PushEdit pushes a command, which runs its redo, and compares the store's revision
 * before and after to tell whether anything changed. Each redo marks itself obsolete when it
 * changed nothing or the store refused, so QUndoStack drops it instead of keeping it. Each undo
 * does nothing when its redo did not take effect. Commands of one drag stroke merge through id and
 * mergeWith.
 */
#include "editor/EditCommands.h"

#include "editor/EditorDisplay.h"
#include "model/FrameStore.h"

#include <QUndoStack>

#include <algorithm>

namespace dover {

namespace {

// The id that lets QUndoStack try to merge two commands.
constexpr int StrokeCommandId = 1;

} // namespace

bool PushEdit(QUndoStack& history, EditorDisplay& display, QUndoCommand* command) {
    // Any change to the store moves its revision, so an equal revision after the push means redo
    // changed nothing.
    const std::uint64_t revision = display.Frames().Revision();
    history.push(command);
    return display.Frames().Revision() != revision;
}

SetFrameCommand::SetFrameCommand(EditorDisplay& display, std::size_t index, const Frame& before,
                                 const Frame& after, const QString& text, int stroke,
                                 QUndoCommand* parent)
    : QUndoCommand(text, parent), Display(display), Index(index), Before(before), After(after),
      Stroke(stroke) {}

void SetFrameCommand::Show(const Frame& frame) {
    FrameStore& frames = Display.Frames();
    frames.SetFrame(Index, frame);
    frames.SetCurrentIndex(Index);
    Display.ShowFrame();
}

void SetFrameCommand::redo() {
    // An unchanged frame makes the command obsolete, and QUndoStack discards it after redo.
    setObsolete(Before == After);
    Show(After);
}

void SetFrameCommand::undo() {
    Show(Before);
}

int SetFrameCommand::id() const {
    // An id of -1 never merges; every stroke command shares one id, and mergeWith then checks that
    // the stroke and frame match.
    return Stroke != 0 ? StrokeCommandId : -1;
}

bool SetFrameCommand::mergeWith(const QUndoCommand* other) {
    // QUndoStack calls mergeWith only for commands of the same id, and in this code only
    // SetFrameCommand uses StrokeCommandId.
    const auto* next = static_cast<const SetFrameCommand*>(other);
    if (next->Stroke != Stroke || next->Index != Index) {
        return false;
    }
    // The merged step keeps its own Before and takes the latest After, so undoing a stroke of
    // three toggles restores the frame from before the first.
    After = next->After;
    return true;
}

InsertFramesCommand::InsertFramesCommand(EditorDisplay& display, std::size_t at,
                                         std::vector<std::uint8_t> frames, const QString& text,
                                         std::vector<FrameDuration> durations)
    : QUndoCommand(text), Display(display), At(at), Frames(std::move(frames)),
      Durations(std::move(durations)) {}

void InsertFramesCommand::redo() {
    Inserted = Display.Frames().InsertFrames(At, Frames, Durations);
    // Without the memory nothing changed: the step is dropped.
    setObsolete(!Inserted);
    Display.ShowFrame();
}

void InsertFramesCommand::undo() {
    if (!Inserted) {
        return;
    }
    FrameStore& frames = Display.Frames();
    // The number of frames removed comes from the byte length: 3 × FrameBytes bytes means 3
    // frames.
    frames.RemoveFrames(At, Frames.size() / FrameBytes);
    // Inserting at 3 leaves frame 2 current after undo, and inserting at 0 leaves frame 0.
    frames.SetCurrentIndex(At > 0 ? At - 1 : 0);
    Inserted = false;
    Display.ShowFrame();
}

RemoveFramesCommand::RemoveFramesCommand(EditorDisplay& display, std::size_t first,
                                         std::size_t count, const QString& text)
    : QUndoCommand(text), Display(display), First(first) {
    // The frames and durations are copied when the command is built, so it must be built before
    // the store changes.
    const auto block = display.Frames().FrameBlock(first, count);
    Removed.assign(block.begin(), block.end());
    const auto durations = display.Frames().DurationBlock(first, count);
    RemovedDurations.assign(durations.begin(), durations.end());
}

void RemoveFramesCommand::redo() {
    FrameStore& frames = Display.Frames();
    IsRemoved = frames.RemoveFrames(First, Removed.size() / FrameBytes);
    setObsolete(!IsRemoved);
    frames.SetCurrentIndex(First);
    Display.ShowFrame();
}

void RemoveFramesCommand::undo() {
    if (!IsRemoved) {
        return;
    }
    FrameStore& frames = Display.Frames();
    // The store gave the memory back when the frames went; only the same
    // amount is asked for again.
    IsRemoved = !frames.InsertFrames(First, Removed, RemovedDurations);
    frames.SetCurrentIndex(First);
    Display.ShowFrame();
}

MoveFramesCommand::MoveFramesCommand(EditorDisplay& display, std::size_t first, std::size_t count,
                                     std::size_t to, const QString& text)
    : QUndoCommand(text), Display(display), First(first), Count(count), To(to) {}

void MoveFramesCommand::Move(std::size_t from, std::size_t to) {
    FrameStore& frames = Display.Frames();
    frames.MoveFrames(from, Count, to);
    frames.SetCurrentIndex(to);
    Display.ShowFrame();
}

void MoveFramesCommand::redo() {
    // Moving frames onto their own place changes nothing, so the command is obsolete.
    setObsolete(First == To);
    Move(First, To);
}

void MoveFramesCommand::undo() {
    // Undo swaps the two places, so the frames now at To go back to First.
    Move(To, First);
}

SetDurationsCommand::SetDurationsCommand(EditorDisplay& display, std::size_t first,
                                         std::size_t count, FrameDuration duration,
                                         const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), Display(display), First(first), Count(count), Duration(duration) {
    const auto before = display.Frames().DurationBlock(first, count);
    Before.assign(before.begin(), before.end());
}

void SetDurationsCommand::ShowRange() {
    FrameStore& frames = Display.Frames();
    const std::size_t current = frames.CurrentIndex();
    // The subtraction runs only once current >= First, so it cannot wrap: with First 4 and Count
    // 3, frame 6 stays current and frame 7 sends it to 4.
    if (current < First || current - First >= Count) {
        frames.SetCurrentIndex(First);
    }
    Display.ShowFrame();
}

void SetDurationsCommand::redo() {
    // A step that changes nothing (the durations were already so, or there is
    // no memory for them) is dropped.
    FrameStore& frames = Display.Frames();
    const std::uint64_t revision = frames.Revision();
    IsSet = frames.SetDurations(First, Count, Duration);
    setObsolete(!IsSet || frames.Revision() == revision);
    ShowRange();
}

void SetDurationsCommand::undo() {
    if (IsSet) {
        // Before, captured at construction, is written back only when redo set the durations.
        Display.Frames().PutDurations(First, Count, Before);
    }
    ShowRange();
}

TransformFramesCommand::TransformFramesCommand(EditorDisplay& display,
                                               const TransformEntry& transform, const QString& text)
    : QUndoCommand(text), Display(display), Transform(transform) {}

void TransformFramesCommand::redo() {
    FrameStore& frames = Display.Frames();
    const std::optional<std::size_t> changed =
        frames.TransformFrames(Transform.Apply, Transform.Inverse ? nullptr : &Former);
    // A step that changes nothing, or lacked the memory to record the frames,
    // is dropped.
    Done = changed.value_or(0) > 0;
    setObsolete(!Done);
    Display.ShowFrame();
}

void TransformFramesCommand::undo() {
    if (!Done) {
        return;
    }
    FrameStore& frames = Display.Frames();
    if (Transform.Inverse) {
        // The inverse is looked up with TransformOf and applied to every frame.
        frames.TransformFrames(TransformOf(*Transform.Inverse).Apply);
    } else {
        frames.RestoreFrames(Former);
        // Redo records them afresh.
        Former = {};
    }
    Done = false;
    Display.ShowFrame();
}

} // namespace dover
