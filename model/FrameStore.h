#pragma once

#include "model/Frame.h"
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
// and the frame being shown and edited (CurrentFrame, held as an index).
//
// Contract, after every operation: the buffer holds a whole number of frames and
// at least one; CurrentIndex() is inside it. An operation that is refused (its
// arguments name frames the animation lacks, or it would leave no frame) or that
// cannot get the memory it needs returns false and leaves the store exactly as
// it was, CurrentFrame and Revision included.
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
    // Puts frames back as TransformFrames recorded them (each Index <
    // FrameCount()). CurrentFrame stays.
    void RestoreFrames(std::span<const FormerFrame> former);

    // Appends 8 zero bytes; CurrentFrame becomes the new last frame.
    bool AppendEmptyFrame();

    // Puts the whole frames of `frames` (a non-empty multiple of 8 bytes, not a
    // part of this store) before frame `at` (at == FrameCount() appends them).
    // CurrentFrame becomes the last inserted frame.
    bool InsertFrames(std::size_t at, std::span<const std::uint8_t> frames);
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
    // existing bytes keep their values, added ones are 0; CurrentFrame becomes
    // the last frame.
    bool ResizeFrames(std::size_t byteSize);

    // Makes `bytes` the whole animation, taking its buffer over without a copy;
    // CurrentFrame becomes the last frame. A size that is not a positive
    // multiple of 8 is refused: false, the store and `bytes` left as they were.
    bool ReplaceFrames(std::vector<std::uint8_t>&& bytes);

    // The whole buffer, frame 0 first, to read (save, export, preview). The span
    // is valid until the next change of the store.
    std::span<const std::uint8_t> AllBytes() const { return AnimationBuffer; }

    // Counts every change of the bytes (not of CurrentFrame); equal revisions
    // mean the same content, so a caller can tell whether anything changed.
    std::uint64_t Revision() const { return ChangeCount; }

private:
    // Makes room for `count` frames before frame `at` (the bytes there are
    // unspecified); false, unchanged, without the memory.
    bool OpenGap(std::size_t at, std::size_t count);
    // Writes the recorded frames back, without counting a change.
    void PutBack(std::span<const FormerFrame> former);

    std::vector<std::uint8_t> AnimationBuffer;
    std::size_t CurrentFrame = 0;
    std::uint64_t ChangeCount = 0;
};

} // namespace dover
