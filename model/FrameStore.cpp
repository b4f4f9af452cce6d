/*
 * Holds the animation as frames of FrameBytes bytes laid end to end in AnimationBuffer, with a
 * Durations vector that is either empty or has one entry per frame, plus a current frame index and
 * a ChangeCount. Insertions go through OpenGaps, which grows Durations before the bytes and undoes
 * that if the bytes cannot grow; the caller then fills the gap. Removals, moves and resizes change
 * Durations in step with the bytes, and DropDurationsIfNoneOwn empties it again once
 * AnyOwnDuration finds nothing. InitFrameStore, RemoveFrames, ResizeFrames and ReplaceFrames never
 * leave zero frames, which the FrameCount() - 1 expressions rely on.
 */
#include "model/FrameStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <stdexcept>

namespace dover {

void FrameStore::InitFrameStore() {
    // A new buffer: the memory of a long animation goes back at once.
    AnimationBuffer = FrameBuffer(FrameBytes, 0);
    // An empty DurationBuffer means every frame follows the frame time, as DurationAt shows.
    Durations = DurationBuffer();
    CurrentFrame = 0;
    ++ChangeCount;
}

std::uint8_t FrameStore::FrameByte(std::size_t frame, std::size_t byte) const {
    assert(frame < FrameCount() && byte < FrameBytes);
    return AnimationBuffer[frame * FrameBytes + byte];
}

Frame FrameStore::FrameAt(std::size_t index) const {
    assert(index < FrameCount());
    Frame frame;
    std::memcpy(frame.data(), AnimationBuffer.data() + index * FrameBytes, FrameBytes);
    return frame;
}

std::span<const std::uint8_t> FrameStore::FrameBlock(std::size_t first, std::size_t count) const {
    assert(first <= FrameCount() && count <= FrameCount() - first);
    return std::span<const std::uint8_t>(AnimationBuffer)
        .subspan(first * FrameBytes, count * FrameBytes);
}

void FrameStore::SetCurrentByte(std::size_t byte, std::uint8_t value) {
    assert(byte < FrameBytes);
    std::uint8_t& stored = AnimationBuffer[CurrentFrame * FrameBytes + byte];
    // Writing a value already there is not counted. SetFrame, TransformFrames, SetDurations and
    // PutDurations likewise count only real changes.
    if (stored != value) {
        stored = value;
        ++ChangeCount;
    }
}

void FrameStore::SetCurrentIndex(std::size_t index) {
    // Clamps to the last frame, which relies on there being at least one frame.
    CurrentFrame = std::min(index, FrameCount() - 1);
}

void FrameStore::MoveCurrentBack() {
    if (CurrentFrame > 0) {
        --CurrentFrame;
    }
}

void FrameStore::MoveCurrentForward() {
    if (CurrentFrame + 1 < FrameCount()) {
        ++CurrentFrame;
    }
}

void FrameStore::SetFrame(std::size_t index, const Frame& frame) {
    assert(index < FrameCount());
    std::uint8_t* stored = AnimationBuffer.data() + index * FrameBytes;
    if (std::memcmp(stored, frame.data(), FrameBytes) != 0) {
        std::memcpy(stored, frame.data(), FrameBytes);
        ++ChangeCount;
    }
}

std::optional<std::size_t> FrameStore::TransformFrames(FrameBits (*apply)(FrameBits),
                                                       std::vector<FormerFrame>* former) {
    const FrameRange all{0, FrameCount()};
    return TransformFrames(std::span(&all, 1), apply, former);
}

std::optional<std::size_t> FrameStore::TransformFrames(std::span<const FrameRange> ranges,
                                                       FrameBits (*apply)(FrameBits),
                                                       std::vector<FormerFrame>* former) {
    // Marks where this call's records start in `former`, so that a failure undoes only its own
    // records.
    const std::size_t recorded = former != nullptr ? former->size() : 0;
    std::size_t changed = 0;
    std::uint8_t* data = AnimationBuffer.data();
    for (const FrameRange& range : ranges) {
        // Ranges that run past the end are clipped. A frame that `apply` leaves equal is neither
        // written nor recorded.
        const std::size_t end = std::min(range.End(), FrameCount());
        for (std::size_t index = range.First; index < end; ++index) {
            std::uint8_t* stored = data + index * FrameBytes;
            Frame frame;
            std::memcpy(frame.data(), stored, FrameBytes);
            const FrameBits bits = BitsOfFrame(frame);
            const FrameBits after = apply(bits);
            if (after == bits) {
                continue;
            }
            if (former != nullptr) {
                // The record is pushed before the frame is written, so every changed frame has its
                // old bytes in `former`. On failure, PutBack restores exactly those frames and the
                // vector is trimmed back to its size at entry.
                try {
                    former->push_back({index, frame});
                } catch (const std::bad_alloc&) {
                    // Back to how it was: the frames changed so far are the ones recorded.
                    PutBack(std::span(*former).subspan(recorded));
                    former->resize(recorded);
                    return std::nullopt;
                }
            }
            const Frame written = FrameOfBits(after);
            std::memcpy(stored, written.data(), FrameBytes);
            ++changed;
        }
    }
    if (changed > 0) {
        ++ChangeCount;
    }
    // The number of frames changed, 0 when none was. ChangeCount grows once per call, not once per
    // frame.
    return changed;
}

// Writes the old bytes without touching ChangeCount, as the rollback above needs; RestoreFrames is
// the form that counts.
void FrameStore::PutBack(std::span<const FormerFrame> former) {
    for (const FormerFrame& frame : former) {
        assert(frame.Index < FrameCount());
        std::memcpy(AnimationBuffer.data() + frame.Index * FrameBytes, frame.Bytes.data(),
                    FrameBytes);
    }
}

void FrameStore::RestoreFrames(std::span<const FormerFrame> former) {
    PutBack(former);
    if (!former.empty()) {
        ++ChangeCount;
    }
}

bool FrameStore::AppendEmptyFrame() {
    return ResizeFrames(AnimationBuffer.size() + FrameBytes);
}

bool FrameStore::OpenGap(std::size_t at, std::size_t count) {
    const std::size_t oldSize = AnimationBuffer.size();
    const std::size_t gap = count * FrameBytes;
    // The first test keeps count * FrameBytes from wrapping and short-circuits before `gap` is
    // used. The second keeps the new size within max_size().
    if (count > AnimationBuffer.max_size() / FrameBytes ||
        gap > AnimationBuffer.max_size() - oldSize) {
        return false;
    }
    try {
        AnimationBuffer.resize(oldSize + gap); // strong guarantee: unchanged on failure
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    std::uint8_t* place = AnimationBuffer.data() + at * FrameBytes;
    // Moves the frames from `at` on up by the gap, and each caller then overwrites the gap. With 3
    // frames, at 1 and count 2, bytes 8–23 move to 24–39, leaving 8–23 for the new frames.
    std::memmove(place + gap, place, oldSize - at * FrameBytes);
    return true;
}

bool FrameStore::OpenDurationGap(std::size_t at, std::size_t count) {
    // No more frames than the bytes could ever hold: their durations are not
    // even asked for.
    if (count > AnimationBuffer.max_size() / FrameBytes - FrameCount()) {
        return false;
    }
    try {
        // An empty vector stands for all frames following the frame time, so it is built whole
        // here with FollowsFrameTime entries. OpenDurationGap(0, 0) thus yields one entry per
        // frame.
        if (Durations.empty()) {
            Durations.assign(FrameCount() + count, FollowsFrameTime);
        } else {
            // Trivial elements: unchanged when the memory cannot be had.
            Durations.insert(Durations.begin() + static_cast<std::ptrdiff_t>(at), count,
                             FollowsFrameTime);
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

void FrameStore::CloseDurationGap(std::size_t at, std::size_t count) {
    const auto begin = Durations.begin() + static_cast<std::ptrdiff_t>(at);
    Durations.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    // A vector that OpenDurationGap had just built whole holds no own duration, so it goes back to
    // empty here.
    DropDurationsIfNoneOwn();
}

bool FrameStore::OpenGaps(std::size_t at, std::size_t count, bool timed) {
    // Durations grow first so that, if the bytes then fail, CloseDurationGap takes the new entries
    // out and both buffers are left as before.
    if (timed && !OpenDurationGap(at, count)) {
        return false;
    }
    if (!OpenGap(at, count)) {
        if (timed) {
            CloseDurationGap(at, count);
        }
        return false;
    }
    return true;
}

void FrameStore::DropDurationsIfNoneOwn() {
    if (!AnyOwnDuration(Durations)) {
        Durations.clear();
        Durations.shrink_to_fit();
    }
}

bool FrameStore::InsertFrames(std::size_t at, std::span<const std::uint8_t> frames,
                              std::span<const FrameDuration> durations) {
    if (at > FrameCount() || frames.empty() || frames.size() % FrameBytes != 0) {
        return false;
    }
    const std::size_t count = frames.size() / FrameBytes;
    if (!durations.empty() && durations.size() != count) {
        return false;
    }
    const bool own = AnyOwnDuration(durations);
    // Durations are needed if the new frames bring their own or if the store already has some. In
    // the second case, OpenDurationGap gives the new frames FollowsFrameTime.
    const bool timed = own || HasOwnDurations();
    if (!OpenGaps(at, count, timed)) {
        return false;
    }
    std::memcpy(AnimationBuffer.data() + at * FrameBytes, frames.data(), frames.size());
    if (own) {
        std::copy(durations.begin(), durations.end(),
                  Durations.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The last inserted frame becomes current: 3 frames inserted at 2 make frame 4 current.
    CurrentFrame = at + count - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::RemoveFrames(std::size_t first, std::size_t count) {
    // Removing every frame is refused, so at least one frame always remains.
    if (!HoldsFrames(first, count) || count == FrameCount()) {
        return false;
    }
    if (HasOwnDurations()) {
        const bool ownRemoved = AnyOwnDuration(DurationBlock(first, count));
        const auto begin = Durations.begin() + static_cast<std::ptrdiff_t>(first);
        Durations.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
        // Only the loss of an own duration can leave the vector without any.
        if (ownRemoved) {
            DropDurationsIfNoneOwn();
        }
    }
    std::uint8_t* place = AnimationBuffer.data() + first * FrameBytes;
    const std::size_t removed = count * FrameBytes;
    // The tail after the block slides down over it before the buffer shrinks.
    std::memmove(place, place + removed, AnimationBuffer.size() - first * FrameBytes - removed);
    AnimationBuffer.resize(AnimationBuffer.size() - removed);
    // A current frame after the block moves down, and one inside it becomes the frame that
    // followed or the new last one: with 10 frames, removing 7–9 turns current 8 into min(7, 6) =
    // 6.
    if (CurrentFrame >= first + count) {
        CurrentFrame -= count;
    } else if (CurrentFrame >= first) {
        CurrentFrame = std::min(first, FrameCount() - 1);
    }
    ++ChangeCount;
    return true;
}

bool FrameStore::MoveFrames(std::size_t first, std::size_t count, std::size_t to) {
    if (!HoldsFrames(first, count) || to > FrameCount() - count) {
        return false;
    }
    if (to == first) {
        return true;
    }
    // The frames between the block's old and new place shift the other way.
    std::uint8_t* data = AnimationBuffer.data();
    FrameDuration* durations = Durations.data(); // null without durations
    // One rotate moves the block and shifts the frames it passes. With 6 frames, first 3, count 2
    // and to 1, frames 3 and 4 land at 1 and 2 and frames 1 and 2 move to 3 and 4, so current 4
    // becomes 2 and current 2 becomes 4.
    if (to < first) {
        std::rotate(data + to * FrameBytes, data + first * FrameBytes,
                    data + (first + count) * FrameBytes);
        if (durations != nullptr) {
            std::rotate(durations + to, durations + first, durations + first + count);
        }
        if (CurrentFrame >= first && CurrentFrame < first + count) {
            CurrentFrame = CurrentFrame - first + to;
        } else if (CurrentFrame >= to && CurrentFrame < first) {
            CurrentFrame += count;
        }
    } else {
        // Moving right, the block rotates with the frames up to `to + count`, which shift down by
        // `count`.
        std::rotate(data + first * FrameBytes, data + (first + count) * FrameBytes,
                    data + (to + count) * FrameBytes);
        if (durations != nullptr) {
            std::rotate(durations + first, durations + first + count, durations + to + count);
        }
        if (CurrentFrame >= first && CurrentFrame < first + count) {
            CurrentFrame = CurrentFrame - first + to;
        } else if (CurrentFrame >= first + count && CurrentFrame < to + count) {
            CurrentFrame -= count;
        }
    }
    ++ChangeCount;
    return true;
}

bool FrameStore::DuplicateFrames(std::size_t first, std::size_t count) {
    if (!HoldsFrames(first, count)) {
        return false;
    }
    // The copies go straight after the originals: frames 2–4 are copied to 5–7, and frame 7
    // becomes current.
    const std::size_t at = first + count;
    const bool timed = HasOwnDurations();
    if (!OpenGaps(at, count, timed)) {
        return false;
    }
    // The originals lie before the gap, so opening it left them where they were.
    std::uint8_t* data = AnimationBuffer.data();
    std::memcpy(data + at * FrameBytes, data + first * FrameBytes, count * FrameBytes);
    if (timed) {
        std::copy_n(Durations.begin() + static_cast<std::ptrdiff_t>(first), count,
                    Durations.begin() + static_cast<std::ptrdiff_t>(at));
    }
    CurrentFrame = at + count - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::ResizeFrames(std::size_t byteSize) {
    if (byteSize == 0 || byteSize % FrameBytes != 0) {
        return false;
    }
    const std::size_t oldCount = FrameCount();
    const std::size_t newCount = byteSize / FrameBytes;
    if (newCount > oldCount) {
        // New frames get FollowsFrameTime if durations are kept, and their bytes are then set to
        // 0, all LEDs dark.
        if (!OpenGaps(oldCount, newCount - oldCount, HasOwnDurations())) {
            return false;
        }
        std::fill(AnimationBuffer.begin() + static_cast<std::ptrdiff_t>(oldCount * FrameBytes),
                  AnimationBuffer.end(), std::uint8_t{0});
    } else {
        // Shrinking cuts frames off the end along with their durations. A resize to the same count
        // still counts as a change.
        AnimationBuffer.resize(byteSize);
        if (HasOwnDurations()) {
            Durations.resize(newCount);
            DropDurationsIfNoneOwn();
        }
    }
    CurrentFrame = FrameCount() - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::ReplaceFrames(std::span<const std::uint8_t> bytes,
                               std::span<const FrameDuration> durations) {
    // Copying may fail for lack of memory, and the store is then left as it was.
    try {
        return ReplaceFrames(FrameBuffer(bytes.begin(), bytes.end()),
                             DurationBuffer(durations.begin(), durations.end()));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

bool FrameStore::ReplaceFrames(FrameBuffer&& bytes, DurationBuffer&& durations) {
    // Rejects empty buffers, partial frames, and a duration list that is neither empty nor one per
    // frame, all before anything is taken.
    if (bytes.empty() || bytes.size() % FrameBytes != 0 ||
        (!durations.empty() && durations.size() != bytes.size() / FrameBytes)) {
        return false;
    }
    AnimationBuffer = std::move(bytes);
    Durations = std::move(durations);
    // A list with no own duration is stored as empty, like every other such state in this store.
    DropDurationsIfNoneOwn();
    CurrentFrame = FrameCount() - 1;
    ++ChangeCount;
    return true;
}

FrameDuration FrameStore::DurationAt(std::size_t index) const {
    assert(index < FrameCount());
    // An empty vector answers FollowsFrameTime for every frame.
    return Durations.empty() ? FollowsFrameTime : Durations[index];
}

std::span<const FrameDuration> FrameStore::DurationBlock(std::size_t first,
                                                         std::size_t count) const {
    assert(first <= FrameCount() && count <= FrameCount() - first);
    if (Durations.empty()) {
        // With no durations the result is an empty span, not `count` entries of FollowsFrameTime.
        return {};
    }
    return std::span<const FrameDuration>(Durations).subspan(first, count);
}

std::vector<FrameDuration> FrameStore::EffectiveDurations(FrameDuration period) const {
    // FrameCount() is passed along because Durations may be empty.
    return dover::EffectiveDurations(Durations, FrameCount(), period);
}

bool FrameStore::SetDurations(std::size_t first, std::size_t count, FrameDuration duration) {
    if (!HoldsFrames(first, count)) {
        return false;
    }
    // Frames that have no durations already follow the frame time, so there is nothing to change.
    if (Durations.empty() && duration == FollowsFrameTime) {
        return true;
    }
    // Builds one FollowsFrameTime entry per frame before the range is filled.
    if (Durations.empty() && !OpenDurationGap(0, 0)) {
        return false;
    }
    const auto begin = Durations.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    // Durations that are already equal return true without counting a change.
    if (std::all_of(begin, end, [duration](FrameDuration d) { return d == duration; })) {
        return true;
    }
    std::fill(begin, end, duration);
    // Only FollowsFrameTime can remove the last own duration.
    if (duration == FollowsFrameTime) {
        DropDurationsIfNoneOwn();
    }
    ++ChangeCount;
    return true;
}

bool FrameStore::PutDurations(std::size_t first, std::size_t count,
                              std::span<const FrameDuration> durations) {
    if (!HoldsFrames(first, count) || (!durations.empty() && durations.size() != count)) {
        return false;
    }
    // A list with no own duration reduces to SetDurations with FollowsFrameTime, which also
    // handles dropping the vector.
    if (durations.empty() || !AnyOwnDuration(durations)) {
        return SetDurations(first, count, FollowsFrameTime);
    }
    if (Durations.empty() && !OpenDurationGap(0, 0)) {
        return false;
    }
    const auto begin = Durations.begin() + static_cast<std::ptrdiff_t>(first);
    // Durations equal to those stored count as no change.
    if (std::equal(durations.begin(), durations.end(), begin)) {
        return true;
    }
    std::copy(durations.begin(), durations.end(), begin);
    ++ChangeCount;
    return true;
}

} // namespace dover
