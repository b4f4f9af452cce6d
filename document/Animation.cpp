/*
 * Implements the document's changes. Each function forwards to the FrameStore, keeps the mutable
 * frame selection in step with the store's frame count and current index, and then emits the
 * signals that views listen to. The structural operations first call Selection() so the selection
 * matches the store before the store changes. They then shift it by the same insertion, removal or
 * move. ReplaceFrames and Clear start over by clearing the undo stack and resetting the selection.
 * The setters for time, file, settings, audio, hardware and scripts emit only when the value
 * differs.
 */
#include "document/Animation.h"

#include <algorithm>
#include <utility>

namespace dover {

Animation::Animation(QObject* parent) : QObject(parent) {
    // Forwards the undo stack's clean state as the document's own cleanChanged, so views need not
    // reach into History().
    connect(&Undo, &QUndoStack::cleanChanged, this, &Animation::cleanChanged);
}

// `before` is the current index the caller read before its operation. For example, with before 3,
// an operation that leaves index 2 emits 2, and one that leaves 3 emits nothing.
void Animation::TellCurrent(std::size_t before) {
    if (Store.CurrentIndex() != before) {
        emit currentFrameChanged(Store.CurrentIndex());
    }
}

// Const, yet it repairs the mutable selection left stale by code that changed the store through
// MutableFrames. A different frame count resets it, and a different current index is applied with
// Click.
const FrameSelection& Animation::Selection() const {
    if (Selected.FrameCount() != Store.FrameCount()) {
        Selected.Reset(Store.FrameCount());
    }
    if (Selected.Current() != Store.CurrentIndex()) {
        Selected.Click(Store.CurrentIndex());
    }
    return Selected;
}

void Animation::Select(const FrameSelection& selection) {
    // Read before the size check, so the stored selection is reconciled and the comparison below
    // starts from the selection as views last saw it.
    const FrameSelection before = Selection();
    // A selection built for another frame count is dropped without any signal.
    if (selection.FrameCount() != Store.FrameCount()) {
        return;
    }
    const std::size_t current = Store.CurrentIndex();
    Selected = selection;
    // The store's current index follows the selection's. TellCurrent reports a move only when it
    // differs from the index read above.
    Store.SetCurrentIndex(selection.Current());
    TellCurrent(current);
    // Only a real difference emits here, whereas insertion, removal and move always emit
    // selectionChanged.
    if (Selected != before) {
        emit selectionChanged();
    }
}

void Animation::SelectFrames(std::size_t first, std::size_t count) {
    FrameSelection selection = Selection();
    selection.SelectRange(first, count);
    // The range's last index is first + count - 1, with a count of 0 treated as 1 so the sum never
    // drops below first. For example, first 4 and count 3 extend to 6, and first 4 and count 0
    // extend to 4.
    selection.ExtendTo(first + std::max<std::size_t>(count, 1) - 1);
    Select(selection);
}

// Only signals. It is for code that edited the store through MutableFrames and must tell views
// itself.
void Animation::Changed(std::size_t first, std::size_t count) {
    emit framesChanged(first, count);
}

void Animation::SetFrame(std::size_t index, const Frame& frame) {
    Store.SetFrame(index, frame);
    emit framesChanged(index, 1);
}

bool Animation::InsertFrames(std::size_t at, std::span<const std::uint8_t> frames,
                             std::span<const FrameDuration> durations) {
    const std::size_t before = Store.CurrentIndex();
    // Called for its side effect: Selected is sized for the old count before the store changes, so
    // FramesInserted shifts a matching selection.
    Selection(); // in line with the store before it changes
    if (!Store.InsertFrames(at, frames, durations)) {
        return false;
    }
    // The inserted frames are selected, the last of them current as in the store.
    const std::size_t count = frames.size() / FrameBytes;
    Selected.FramesInserted(at, count);
    Selected.SelectRange(at, count);
    Selected.ExtendTo(at + count - 1);
    // Every frame from `at` to the end shifted, so all of them are reported. For example, 10
    // frames after inserting 2 at 4 report (4, 6).
    emit framesChanged(at, Store.FrameCount() - at);
    TellCurrent(before);
    emit selectionChanged();
    return true;
}

bool Animation::RemoveFrames(std::size_t first, std::size_t count) {
    const std::size_t before = Store.CurrentIndex();
    Selection();
    // The count before removal, so the reported range reaches past the new end over the frames
    // that went. For example, removing 3 of 10 frames at 4 reports (4, 6).
    const std::size_t frames = Store.FrameCount();
    if (!Store.RemoveFrames(first, count)) {
        return false;
    }
    Selected.FramesRemoved(first, count);
    emit framesChanged(first, frames - first);
    TellCurrent(before);
    emit selectionChanged();
    return true;
}

bool Animation::MoveFrames(std::size_t first, std::size_t count, std::size_t to) {
    const std::size_t before = Store.CurrentIndex();
    Selection();
    if (!Store.MoveFrames(first, count, to)) {
        return false;
    }
    Selected.FramesMoved(first, count, to);
    // The span runs from the lower of first and to across both places. For example, moving 2
    // frames from 5 to 1 reports (1, 6), frames 1 to 6.
    const std::size_t low = std::min(first, to);
    emit framesChanged(low, std::max(first, to) + count - low);
    TellCurrent(before);
    emit selectionChanged();
    return true;
}

bool Animation::SetDurations(std::size_t first, std::size_t count, FrameDuration duration) {
    // Compared afterwards, so a call that succeeds but leaves every duration as it was emits
    // nothing.
    const std::uint64_t revision = Store.Revision();
    if (!Store.SetDurations(first, count, duration)) {
        return false;
    }
    if (Store.Revision() != revision) {
        emit framesChanged(first, count);
    }
    return true;
}

bool Animation::PutDurations(std::size_t first, std::size_t count,
                             std::span<const FrameDuration> durations) {
    if (!Store.PutDurations(first, count, durations)) {
        return false;
    }
    emit framesChanged(first, count);
    return true;
}

std::optional<std::size_t> Animation::TransformFrames(FrameBits (*apply)(FrameBits),
                                                      std::vector<FormerFrame>* former) {
    const std::optional<std::size_t> changed = Store.TransformFrames(apply, former);
    // A failed call (no value) counts as 0 changed, so neither failure nor a change of nothing
    // emits. Otherwise the whole animation is reported.
    if (changed.value_or(0) > 0) {
        emit framesChanged(0, Store.FrameCount());
    }
    return changed;
}

std::optional<std::size_t> Animation::TransformFrames(std::span<const FrameRange> ranges,
                                                      FrameBits (*apply)(FrameBits),
                                                      std::vector<FormerFrame>* former) {
    const std::optional<std::size_t> changed = Store.TransformFrames(ranges, apply, former);
    if (changed.value_or(0) > 0 && !ranges.empty()) {
        // One span from the first range's First to the last range's End(), with any gaps between
        // the ranges included.
        emit framesChanged(ranges.front().First, ranges.back().End() - ranges.front().First);
    }
    return changed;
}

void Animation::RestoreFrames(std::span<const FormerFrame> former) {
    Store.RestoreFrames(former);
    emit framesChanged(0, Store.FrameCount());
}

bool Animation::ReplaceFrames(FrameBuffer&& bytes, DurationBuffer&& durations) {
    if (!Store.ReplaceFrames(std::move(bytes), std::move(durations))) {
        return false;
    }
    // The stack's commands hold indices, bytes and durations of the old frames, so the history is
    // cleared.
    Undo.clear();
    Selected.Reset(Store.FrameCount());
    emit framesChanged(0, Store.FrameCount());
    // Emitted without TellCurrent's comparison, since the frames under an unchanged index are new.
    emit currentFrameChanged(Store.CurrentIndex());
    emit selectionChanged();
    return true;
}

bool Animation::ReplaceFrames(std::span<const std::uint8_t> bytes,
                              std::span<const FrameDuration> durations) {
    if (!Store.ReplaceFrames(bytes, durations)) {
        return false;
    }
    Undo.clear();
    Selected.Reset(Store.FrameCount());
    emit framesChanged(0, Store.FrameCount());
    emit currentFrameChanged(Store.CurrentIndex());
    emit selectionChanged();
    return true;
}

void Animation::Clear() {
    // Unlike ReplaceFrames, this cannot fail and is not checked.
    Store.InitFrameStore();
    Undo.clear();
    Selected.Reset(Store.FrameCount());
    emit framesChanged(0, Store.FrameCount());
    emit currentFrameChanged(Store.CurrentIndex());
    emit selectionChanged();
}

void Animation::SetCurrentFrame(std::size_t index) {
    const std::size_t before = Store.CurrentIndex();
    Selection();
    Store.SetCurrentIndex(index);
    // Clicks the store's index, not `index`, so the selection agrees with where the store put the
    // current frame.
    Selected.Click(Store.CurrentIndex());
    // A move to the frame it is on still shows it again.
    if (Store.CurrentIndex() == before) {
        emit currentFrameChanged(before);
    }
    // When the index moved, TellCurrent emits instead, so exactly one currentFrameChanged goes out
    // either way.
    TellCurrent(before);
    emit selectionChanged();
}

void Animation::SetFrameTime(std::uint32_t frameTime) {
    // Clamped before the comparison, so a too-large value that clamps to the present time emits
    // nothing.
    frameTime = std::min(frameTime, MaxFrameTime);
    if (frameTime == Time) {
        return;
    }
    Time = frameTime;
    emit frameTimeChanged(Time);
}

void Animation::SetFile(const QString& path, SaveFormat format) {
    // Path and format are compared together, and a change to either emits one fileChanged.
    if (path == Path && format == Format) {
        return;
    }
    Path = path;
    Format = format;
    emit fileChanged();
}

void Animation::SetSettings(const ProjectSettings& settings) {
    if (settings == Project) {
        return;
    }
    Project = settings;
    emit settingsChanged();
}

void Animation::SetAudio(const AudioTrack& track) {
    if (track != Track) {
        Track = track;
        emit audioChanged();
    }
}

void Animation::SetHardware(const HardwareProfile& profile) {
    if (profile == Wiring) {
        return;
    }
    Wiring = profile;
    emit hardwareChanged();
}

void Animation::SetScripts(std::vector<ProjectScript> scripts) {
    // Compared before the move, so an equal list keeps the old one and emits nothing.
    if (scripts == ScriptList) {
        return;
    }
    ScriptList = std::move(scripts);
    emit scriptsChanged();
}

} // namespace dover
