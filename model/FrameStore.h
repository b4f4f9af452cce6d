#pragma once

#include "model/Frame.h"
#include "model/FrameSelection.h"
#include "model/FrameTiming.h"
#include "model/Transforms.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dover {

// A frame as it was before a change of many frames, kept to undo the change.
struct FormerFrame {
    std::size_t Index;
    Frame Bytes;
};

// The animation: the frames back to back in playing order (the AnimationBuffer),
// each frame's duration (model/FrameTiming.h), and the frame being shown and
// edited (CurrentFrame, held as an index).
//
// Contract, after every operation: the buffer holds a whole number of frames and
// at least one; CurrentIndex() is inside it. An operation that is refused (its
// arguments name frames the animation lacks, or it would leave no frame) or that
// cannot get the memory it needs returns false and leaves the store exactly as
// it was, CurrentFrame and Revision included.
//
// Durations travel with their frames: every operation that inserts, removes,
// moves or copies frames does the same to their durations. While no frame has
// a duration of its own the store keeps none (AllDurations() is empty), so such
// an animation costs nothing more than its bytes.
//
// Every operation that moves bytes moves them in one piece (one memmove of the
// frames after the place it changes), whatever the number of frames.
class FrameStore {
public:
    FrameStore() { InitFrameStore(); }

    // One frame of 8 zero bytes, CurrentFrame on frame 0.
    void InitFrameStore();

    std::size_t FrameCount() const { return AnimationBuffer.size() / FrameBytes; }
    std::size_t ByteSize() const { return AnimationBuffer.size(); }
    std::uint8_t FrameByte(std::size_t frame, std::size_t byte) const;
    // The 8 bytes of frame `index` (< FrameCount()).
    Frame FrameAt(std::size_t index) const;
    // The bytes of `count` frames from `first` on, for a caller to keep a copy.
    // The span is valid until the next change of the store.
    std::span<const std::uint8_t> FrameBlock(std::size_t first, std::size_t count) const;

    std::size_t CurrentIndex() const { return CurrentFrame; }
    std::uint8_t CurrentByte(std::size_t byte) const { return FrameByte(CurrentFrame, byte); }
    void SetCurrentByte(std::size_t byte, std::uint8_t value);
    // CurrentFrame becomes frame `index`; an index past the last frame means the
    // last frame.
    void SetCurrentIndex(std::size_t index);

    bool IsFirstFrame() const { return CurrentFrame == 0; }
    bool IsLastFrame() const { return CurrentFrame + 1 == FrameCount(); }

    // Move CurrentFrame one frame, staying inside the animation.
    void MoveCurrentBack();
    void MoveCurrentForward();

    // Frame `index` (< FrameCount()) takes the bytes of `frame`. CurrentFrame
    // stays where it is.
    void SetFrame(std::size_t index, const Frame& frame);

    // Every frame goes through `apply` (a transform, Transforms.h), in place;
    // CurrentFrame stays. Returns how many frames changed; Revision moves only
    // when one did. With `former`, the index and the former bytes of every
    // frame that changed are appended to it, first frame first; without the
    // memory for them the store and `former` are left as they were and the
    // result is empty.
    std::optional<std::size_t> TransformFrames(FrameBits (*apply)(FrameBits),
                                               std::vector<FormerFrame>* former = nullptr);
    // The same for the frames of `ranges` alone (sorted, disjoint runs; frames
    // past the last one are left out), in their order.
    std::optional<std::size_t> TransformFrames(std::span<const FrameRange> ranges,
                                               FrameBits (*apply)(FrameBits),
                                               std::vector<FormerFrame>* former = nullptr);
    // Puts frames back as TransformFrames recorded them (each Index <
    // FrameCount()). CurrentFrame stays.
    void RestoreFrames(std::span<const FormerFrame> former);

    // Appends 8 zero bytes; CurrentFrame becomes the new last frame.
    bool AppendEmptyFrame();

    // Puts the whole frames of `frames` (a non-empty multiple of 8 bytes, not a
    // part of this store) before frame `at` (at == FrameCount() appends them),
    // with their `durations`: one a frame, or none when they all follow the
    // frame time (any other count is refused). CurrentFrame becomes the last
    // inserted frame.
    bool InsertFrames(std::size_t at, std::span<const std::uint8_t> frames,
                      std::span<const FrameDuration> durations = {});
    // Removes `count` frames from `first` on; at least one frame must stay.
    // CurrentFrame stays on its frame when that one stays; when it was removed,
    // it becomes the frame that followed the removed ones, or the new last
    // frame when they were the last.
    bool RemoveFrames(std::size_t first, std::size_t count);
    // Moves `count` frames from `first` on so that the first of them becomes
    // frame `to` (to + count <= FrameCount()); the others keep their order.
    // CurrentFrame follows the frame it was on.
    bool MoveFrames(std::size_t first, std::size_t count, std::size_t to);
    // Puts a copy of `count` frames from `first` on right after them.
    // CurrentFrame becomes the last copy.
    bool DuplicateFrames(std::size_t first, std::size_t count);

    // New size in bytes, a positive multiple of 8 (anything else is refused):
    // existing bytes keep their values, added ones are 0 and follow the frame
    // time; CurrentFrame becomes the last frame.
    bool ResizeFrames(std::size_t byteSize);

    // Makes `bytes` the whole animation with `durations` (one a frame, or none
    // when every frame follows the frame time), taking both buffers over
    // without a copy; CurrentFrame becomes the last frame. A size that is not a
    // positive multiple of 8, or a wrong number of durations, is refused:
    // false, the store and both buffers left as they were.
    bool ReplaceFrames(FrameBuffer&& bytes, DurationBuffer&& durations = {});
    // The same with copies of `bytes` and `durations`; false, unchanged, also
    // without the memory for them.
    bool ReplaceFrames(std::span<const std::uint8_t> bytes,
                       std::span<const FrameDuration> durations = {});

    // The whole buffer, frame 0 first, to read (save, export, preview). The span
    // is valid until the next change of the store.
    std::span<const std::uint8_t> AllBytes() const { return AnimationBuffer; }

    // Frame `index`'s own duration, or FollowsFrameTime.
    FrameDuration DurationAt(std::size_t index) const;
    // Whether any frame has a duration of its own.
    bool HasOwnDurations() const { return !Durations.empty(); }
    // Every frame's own duration (FollowsFrameTime for the others), frame 0
    // first; empty while no frame has one. Valid until the next change.
    std::span<const FrameDuration> AllDurations() const { return Durations; }
    // The durations of `count` frames from `first` on, as AllDurations gives
    // them: empty while no frame has one.
    std::span<const FrameDuration> DurationBlock(std::size_t first, std::size_t count) const;
    // Every frame's effective duration (its own, else `period`).
    std::vector<FrameDuration> EffectiveDurations(FrameDuration period) const;

    // `count` frames from `first` on get the duration `duration` (their own,
    // or FollowsFrameTime). Refused for frames the animation lacks or none.
    bool SetDurations(std::size_t first, std::size_t count, FrameDuration duration);
    // `count` frames from `first` on get one duration each from `durations`,
    // or all FollowsFrameTime when it is empty (the form DurationBlock gives).
    bool PutDurations(std::size_t first, std::size_t count,
                      std::span<const FrameDuration> durations);

    // Counts every change of the bytes and durations (not of CurrentFrame); equal revisions
    // mean the same content, so a caller can tell whether anything changed.
    std::uint64_t Revision() const { return ChangeCount; }

private:
    // Whether the animation has the `count` frames from `first` on, at least one.
    bool HoldsFrames(std::size_t first, std::size_t count) const {
        return count > 0 && first < FrameCount() && count <= FrameCount() - first;
    }
    // Makes room for `count` frames before frame `at` (the bytes there are
    // unspecified); false, unchanged, without the memory.
    bool OpenGap(std::size_t at, std::size_t count);
    // The same for the durations, made for every frame if there were none,
    // the room holding FollowsFrameTime; and taking that room out again.
    bool OpenDurationGap(std::size_t at, std::size_t count);
    void CloseDurationGap(std::size_t at, std::size_t count);
    // Room for `count` frames before frame `at`, and for their durations too
    // when `timed`: both, or neither and false.
    bool OpenGaps(std::size_t at, std::size_t count, bool timed);
    // Forgets the durations when no frame has one of its own any more.
    void DropDurationsIfNoneOwn();
    // Writes the recorded frames back, without counting a change.
    void PutBack(std::span<const FormerFrame> former);

    FrameBuffer AnimationBuffer;
    // Empty, or one a frame with at least one of them not FollowsFrameTime.
    DurationBuffer Durations;
    std::size_t CurrentFrame = 0;
    std::uint64_t ChangeCount = 0;
};

} // namespace dover
