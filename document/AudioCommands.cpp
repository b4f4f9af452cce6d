/*
 * Builds the undoable edits of the song track. Each mark or offset function copies the current
 * AudioTrack and changes the copy. Only when the copy differs does it push a SetAudioCommand
 * holding both tracks, and pushing applies it. Marks stay sorted and free of duplicates through
 * binary search and insertion at lower_bound. Fitting frames to marks turns song times into
 * durations and pushes one PutDurationsCommand. Inserting frames on marks pushes an
 * InsertFramesCommand of zeroed frames through PushEdit. SongTimeOfFrame sums effective durations
 * to place a frame on the song's clock.
 */
#include "document/AudioCommands.h"

#include "document/EditCommands.h"
#include "model/Frame.h"

#include <algorithm>

namespace dover {

// Both tracks are taken by value and moved in, so the command holds its own copies.
SetAudioCommand::SetAudioCommand(Animation& animation, AudioTrack before, AudioTrack after,
                                 const QString& text)
    : QUndoCommand(text), Doc(animation), Before(std::move(before)), After(std::move(after)) {}

void SetAudioCommand::redo() {
    Doc.SetAudio(After);
}

void SetAudioCommand::undo() {
    Doc.SetAudio(Before);
}

PutDurationsCommand::PutDurationsCommand(Animation& animation, std::size_t first,
                                         std::vector<FrameDuration> durations, const QString& text)
    : QUndoCommand(text), Doc(animation), First(first), After(std::move(durations)) {
    // Captured at construction, before any redo, so undo can put the old durations back; the
    // command must be built before the store changes.
    const std::span<const FrameDuration> before =
        animation.Frames().DurationBlock(first, After.size());
    Before.assign(before.begin(), before.end());
}

void PutDurationsCommand::redo() {
    Doc.PutDurations(First, After.size(), After);
    // Both redo and undo move the current frame to the first one changed.
    Doc.SetCurrentFrame(First);
}

void PutDurationsCommand::undo() {
    Doc.PutDurations(First, After.size(), Before);
    Doc.SetCurrentFrame(First);
}

namespace {

bool PushTrack(Animation& animation, const AudioTrack& after, const QString& text) {
    // An unchanged track pushes nothing, so no empty undo step is recorded.
    if (after == animation.Audio()) {
        return false;
    }
    // QUndoStack::push runs redo at once, so `after` is applied here, and the stack owns the
    // command.
    animation.History().push(new SetAudioCommand(animation, animation.Audio(), after, text));
    return true;
}

void InsertInOrder(std::vector<SongTime>& marks, SongTime time) {
    // Insertion at lower_bound keeps marks ascending. Callers check for an equal mark first, so
    // none is duplicated.
    marks.insert(std::lower_bound(marks.begin(), marks.end(), time), time);
}

} // namespace

bool AddAudioMark(Animation& animation, SongTime time, const QString& text) {
    AudioTrack track = animation.Audio();
    // Negative times and a mark already present are refused; binary_search relies on marks being
    // sorted.
    if (time < 0 || std::binary_search(track.marks.begin(), track.marks.end(), time)) {
        return false;
    }
    InsertInOrder(track.marks, time);
    return PushTrack(animation, track, text);
}

bool MoveAudioMark(Animation& animation, std::size_t index, SongTime time, const QString& text) {
    AudioTrack track = animation.Audio();
    if (index >= track.marks.size() || time < 0) {
        return false;
    }
    // Erased before the search, so moving a mark to its own time is not refused. With marks {100,
    // 200}, moving index 0 to 100 reinserts it, and PushTrack then returns false because the track
    // is unchanged.
    track.marks.erase(track.marks.begin() + static_cast<std::ptrdiff_t>(index));
    if (std::binary_search(track.marks.begin(), track.marks.end(), time)) {
        return false; // onto another mark: the two would be one
    }
    InsertInOrder(track.marks, time);
    return PushTrack(animation, track, text);
}

bool DeleteAudioMark(Animation& animation, std::size_t index, const QString& text) {
    AudioTrack track = animation.Audio();
    if (index >= track.marks.size()) {
        return false;
    }
    track.marks.erase(track.marks.begin() + static_cast<std::ptrdiff_t>(index));
    return PushTrack(animation, track, text);
}

bool SetAudioOffset(Animation& animation, std::int32_t offset, const QString& text) {
    AudioTrack track = animation.Audio();
    // Out-of-range offsets are clamped rather than refused. One that clamps to the present offset
    // pushes nothing.
    track.offset = std::clamp(offset, -MaxAudioOffset, MaxAudioOffset);
    return PushTrack(animation, track, text);
}

SongTime SongTimeOfFrame(const Animation& animation, std::size_t index) {
    const FrameStore& frames = animation.Frames();
    // Starts at the offset and adds each earlier frame's duration, using the period for frames
    // that follow the frame time. With offset 100, period 50 and durations {follows, 200}, frame 2
    // starts at 350.
    SongTime time = animation.Audio().offset;
    const FrameDuration period = animation.PeriodAsDuration();
    // An index past the end sums all frames, giving where the animation ends.
    for (std::size_t i = 0; i < std::min(index, frames.FrameCount()); ++i) {
        const FrameDuration own = frames.DurationAt(i);
        time += own == FollowsFrameTime ? period : own;
    }
    return time;
}

bool FitFramesToMarks(Animation& animation, std::size_t first, std::size_t count,
                      std::span<const SongTime> marks, BeatStep step, const QString& text) {
    const std::size_t frames = animation.Frames().FrameCount();
    if (first >= frames || count == 0) {
        return false;
    }
    // Clipped to the frames that exist. For example, with 10 frames, first 8 and count 5, count
    // becomes 2.
    count = std::min(count, frames - first);
    std::vector<FrameDuration> durations =
        FitDurationsToBeats(marks, SongTimeOfFrame(animation, first), count, step);
    if (durations.empty()) {
        return false;
    }
    // durations.size() is used rather than count, since the fit may return fewer durations than
    // frames.
    const std::span<const FrameDuration> before =
        animation.Frames().DurationBlock(first, durations.size());
    // A fit equal to the current durations pushes no command.
    if (std::equal(before.begin(), before.end(), durations.begin(), durations.end())) {
        return false;
    }
    animation.History().push(new PutDurationsCommand(animation, first, std::move(durations), text));
    return true;
}

bool InsertFramesOnMarks(Animation& animation, std::size_t at, std::span<const SongTime> marks,
                         SongTime from, SongTime to, BeatStep step, const QString& text) {
    std::vector<FrameDuration> durations = DurationsOnBeats(marks, from, to, step);
    if (durations.empty()) {
        return false;
    }
    // Zeroed bytes, FrameBytes for each duration, so there is one frame per selected mark.
    std::vector<std::uint8_t> empty(durations.size() * FrameBytes, 0);
    // PushEdit compares the store's revision, so an insertion the store refused returns false.
    return PushEdit(animation, new InsertFramesCommand(animation, at, std::move(empty), text,
                                                       std::move(durations)));
}

} // namespace dover
