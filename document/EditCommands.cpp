/*
 * Implements the undo commands for frame edits, frame time, hardware and scripts. Each command
 * keeps a reference to the Animation plus the data for both directions. It changes the document
 * only through the document's functions, so the signals reach the views. Redo marks a command
 * obsolete when it changed nothing or failed, and QUndoStack then drops it. Commands that read
 * their before state in the constructor must be built before the change they record. PushEdit
 * pushes a command and reports whether the frames, frame time or hardware changed.
 */
#include "document/EditCommands.h"

#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace dover {

bool PushEdit(Animation& animation, QUndoCommand* command) {
    // Snapshots are taken before the push because push runs redo at once; comparing afterwards
    // tells whether the command changed any of the three.
    const std::uint64_t revision = animation.Frames().Revision();
    const std::uint32_t frameTime = animation.FrameTime();
    const HardwareProfile hardware = animation.Hardware();
    animation.History().push(command);
    return animation.Frames().Revision() != revision || animation.FrameTime() != frameTime ||
           animation.Hardware() != hardware;
}

SetFrameCommand::SetFrameCommand(Animation& animation, std::size_t index, const Frame& before,
                                 const Frame& after, const QString& text, int stroke,
                                 QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), Index(index), Before(before), After(after),
      Stroke(stroke) {}

void SetFrameCommand::Show(const Frame& frame) {
    Doc.SetFrame(Index, frame);
    // On the current frame, whatever else is selected stays selected.
    if (Doc.CurrentFrame() != Index) {
        Doc.SetCurrentFrame(Index);
    }
}

void SetFrameCommand::redo() {
    // A command whose frame ends as it began is marked obsolete and dropped after this redo.
    setObsolete(Before == After);
    Show(After);
}

void SetFrameCommand::undo() {
    Show(Before);
}

int SetFrameCommand::id() const {
    // Only stroke commands report the stroke id and can merge; -1 tells QUndoStack never to merge.
    return Stroke != 0 ? static_cast<int>(CommandId::Stroke) : -1;
}

bool SetFrameCommand::mergeWith(const QUndoCommand* other) {
    // QUndoStack offers only commands with the same id. They merge only on the same stroke and
    // frame; the older Before stays and the newer After is taken, so one undo restores the frame
    // from before the whole stroke.
    const auto* next = static_cast<const SetFrameCommand*>(other);
    if (next->Stroke != Stroke || next->Index != Index) {
        return false;
    }
    After = next->After;
    return true;
}

InsertFramesCommand::InsertFramesCommand(Animation& animation, std::size_t at,
                                         std::vector<std::uint8_t> frames, const QString& text,
                                         std::vector<FrameDuration> durations, QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), At(at), Frames(std::move(frames)),
      Durations(std::move(durations)) {}

void InsertFramesCommand::redo() {
    // Success is recorded so undo removes frames only if they went in.
    Inserted = Doc.InsertFrames(At, Frames, Durations);
    // Without the memory nothing changed: the step is dropped.
    setObsolete(!Inserted);
}

void InsertFramesCommand::undo() {
    if (!Inserted) {
        return;
    }
    // The count comes from the byte length, so 2 * FrameBytes bytes remove 2 frames.
    Doc.RemoveFrames(At, Frames.size() / FrameBytes);
    // Current goes to the frame before the insertion point, or to frame 0 when frames were
    // inserted at the start.
    Doc.SetCurrentFrame(At > 0 ? At - 1 : 0);
    Inserted = false;
}

RemoveFramesCommand::RemoveFramesCommand(Animation& animation, std::size_t first, std::size_t count,
                                         const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), First(first) {
    // Bytes and durations are copied at construction so undo can reinsert them, so the command
    // must be made before the removal.
    const auto block = animation.Frames().FrameBlock(first, count);
    Removed.assign(block.begin(), block.end());
    const auto durations = animation.Frames().DurationBlock(first, count);
    RemovedDurations.assign(durations.begin(), durations.end());
}

void RemoveFramesCommand::redo() {
    IsRemoved = Doc.RemoveFrames(First, Removed.size() / FrameBytes);
    setObsolete(!IsRemoved);
    Doc.SetCurrentFrame(First);
}

void RemoveFramesCommand::undo() {
    if (!IsRemoved) {
        return;
    }
    // The store gave the memory back when the frames went; only the same
    // amount is asked for again.
    IsRemoved = !Doc.InsertFrames(First, Removed, RemovedDurations);
    // The restored frames are selected again through Select, which emits only if the selection
    // differs.
    FrameSelection back = Doc.Selection();
    back.SelectRange(First, Removed.size() / FrameBytes);
    Doc.Select(back);
}

MoveFramesCommand::MoveFramesCommand(Animation& animation, std::size_t first, std::size_t count,
                                     std::size_t to, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), First(first), Count(count), To(to) {}

void MoveFramesCommand::Move(std::size_t from, std::size_t to) {
    const std::size_t current = Doc.CurrentFrame();
    Doc.MoveFrames(from, Count, to);
    // The current frame moves to `to` only when it lay outside [from, from + Count); the first
    // test keeps the unsigned subtraction from wrapping. For example, with from 4 and Count 2,
    // current 5 stays and current 6 goes to `to`.
    if (current < from || current - from >= Count) {
        Doc.SetCurrentFrame(to);
    }
}

void MoveFramesCommand::redo() {
    setObsolete(First == To);
    Move(First, To);
}

void MoveFramesCommand::undo() {
    // Undo is the same move with from and to swapped.
    Move(To, First);
}

SetDurationsCommand::SetDurationsCommand(Animation& animation, std::size_t first, std::size_t count,
                                         FrameDuration duration, const QString& text,
                                         QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), First(first), Count(count), Duration(duration) {
    // The old durations are kept now so undo can put them back with PutDurations.
    const auto before = animation.Frames().DurationBlock(first, count);
    Before.assign(before.begin(), before.end());
}

void SetDurationsCommand::ShowRange() {
    const std::size_t current = Doc.CurrentFrame();
    if (current < First || current - First >= Count) {
        Doc.SetCurrentFrame(First);
    }
}

void SetDurationsCommand::redo() {
    // A step that changes nothing (the durations were already so, or there is
    // no memory for them) is dropped.
    const std::uint64_t revision = Doc.Frames().Revision();
    IsSet = Doc.SetDurations(First, Count, Duration);
    // A revision that did not move is how durations that were already so are detected.
    setObsolete(!IsSet || Doc.Frames().Revision() == revision);
    ShowRange();
}

void SetDurationsCommand::undo() {
    // Restored only after a successful set; the current frame is brought into the range either
    // way.
    if (IsSet) {
        Doc.PutDurations(First, Count, Before);
    }
    ShowRange();
}

TransformFramesCommand::TransformFramesCommand(Animation& animation,
                                               const TransformEntry& transform, const QString& text)
    : TransformFramesCommand(animation, {{0, animation.Frames().FrameCount()}}, transform, text) {}

TransformFramesCommand::TransformFramesCommand(Animation& animation, std::vector<FrameRange> ranges,
                                               const TransformEntry& transform, const QString& text)
    : TransformFramesCommand(animation, std::move(ranges), transform.Apply,
                             transform.Inverse ? TransformOf(*transform.Inverse).Apply : nullptr,
                             text) {}

TransformFramesCommand::TransformFramesCommand(Animation& animation, std::vector<FrameRange> ranges,
                                               FrameBits (*apply)(FrameBits),
                                               FrameBits (*inverse)(FrameBits), const QString& text)
    : QUndoCommand(text), Doc(animation), Ranges(std::move(ranges)), Apply(apply), Inverse(inverse),
      Selected(animation.Selection()) {}

void TransformFramesCommand::redo() {
    Doc.Select(Selected);
    const std::optional<std::size_t> changed =
        Doc.TransformFrames(Ranges, Apply, Inverse != nullptr ? nullptr : &Former);
    // A step that changes nothing, or lacked the memory to record the frames,
    // is dropped.
    Done = changed.value_or(0) > 0;
    setObsolete(!Done);
}

void TransformFramesCommand::undo() {
    Doc.Select(Selected);
    if (!Done) {
        return;
    }
    if (Inverse != nullptr) {
        Doc.TransformFrames(Ranges, Inverse);
    } else {
        Doc.RestoreFrames(Former);
        // Redo records them afresh.
        Former = {};
    }
    // Cleared so a second undo skips the restore.
    Done = false;
}

SelectionStepCommand::SelectionStepCommand(Animation& animation, const QString& text)
    : QUndoCommand(text), Doc(animation), Before(animation.Selection()) {}

void SelectionStepCommand::redo() {
    const std::uint64_t revision = Doc.Frames().Revision();
    // Children run first, since QUndoCommand::redo redoes them in order. The selection they leave
    // is captured once as After and reapplied on every later redo.
    QUndoCommand::redo();
    if (!After) {
        After = Doc.Selection();
    }
    Doc.Select(*After);
    // Only the first redo decides: if the children changed no frame, the step is dropped.
    if (First) {
        First = false;
        setObsolete(Doc.Frames().Revision() == revision);
    }
}

void SelectionStepCommand::undo() {
    // Children are undone (in reverse order) before the old selection is set.
    QUndoCommand::undo();
    Doc.Select(Before);
}

SetFrameTimeCommand::SetFrameTimeCommand(Animation& animation, std::uint32_t before,
                                         std::uint32_t after, const QString& text)
    : QUndoCommand(text), Doc(animation), Before(before), After(after) {}

void SetFrameTimeCommand::redo() {
    // Equal values are marked obsolete here, as in the hardware and scripts commands.
    setObsolete(Before == After);
    Doc.SetFrameTime(After);
}

void SetFrameTimeCommand::undo() {
    Doc.SetFrameTime(Before);
}

SetHardwareCommand::SetHardwareCommand(Animation& animation, const HardwareProfile& before,
                                       const HardwareProfile& after, const QString& text)
    : QUndoCommand(text), Doc(animation), Before(before), After(after) {}

void SetHardwareCommand::redo() {
    setObsolete(Before == After);
    Doc.SetHardware(After);
}

void SetHardwareCommand::undo() {
    Doc.SetHardware(Before);
}

SetScriptsCommand::SetScriptsCommand(Animation& animation, std::vector<ProjectScript> before,
                                     std::vector<ProjectScript> after, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), Doc(animation), Before(std::move(before)),
      After(std::move(after)) {}

void SetScriptsCommand::redo() {
    setObsolete(Before == After);
    Doc.SetScripts(After);
}

void SetScriptsCommand::undo() {
    Doc.SetScripts(Before);
}

// Replaces the first script with the same name or appends it. The list comes in by value and
// returns changed, so the caller's list stays intact for a command's Before.
std::vector<ProjectScript> WithScript(std::vector<ProjectScript> scripts,
                                      const ProjectScript& script) {
    const auto same = std::find_if(scripts.begin(), scripts.end(), [&](const ProjectScript& kept) {
        return kept.name == script.name;
    });
    if (same != scripts.end()) {
        *same = script;
    } else {
        scripts.push_back(script);
    }
    return scripts;
}

} // namespace dover
