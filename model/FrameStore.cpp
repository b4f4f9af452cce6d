#include "model/FrameStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <stdexcept>

namespace dover {

void FrameStore::InitFrameStore() {
    AnimationBuffer.assign(FrameBytes, 0);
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
    if (stored != value) {
        stored = value;
        ++ChangeCount;
    }
}

void FrameStore::SetCurrentIndex(std::size_t index) {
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
    const std::size_t recorded = former != nullptr ? former->size() : 0;
    std::size_t changed = 0;
    std::uint8_t* data = AnimationBuffer.data();
    for (std::size_t index = 0; index < FrameCount(); ++index) {
        std::uint8_t* stored = data + index * FrameBytes;
        Frame frame;
        std::memcpy(frame.data(), stored, FrameBytes);
        const FrameBits bits = BitsOfFrame(frame);
        const FrameBits after = apply(bits);
        if (after == bits) {
            continue;
        }
        if (former != nullptr) {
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
    if (changed > 0) {
        ++ChangeCount;
    }
    return changed;
}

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
    std::memmove(place + gap, place, oldSize - at * FrameBytes);
    return true;
}

bool FrameStore::InsertFrames(std::size_t at, std::span<const std::uint8_t> frames) {
    if (at > FrameCount() || frames.empty() || frames.size() % FrameBytes != 0) {
        return false;
    }
    const std::size_t count = frames.size() / FrameBytes;
    if (!OpenGap(at, count)) {
        return false;
    }
    std::memcpy(AnimationBuffer.data() + at * FrameBytes, frames.data(), frames.size());
    CurrentFrame = at + count - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::RemoveFrames(std::size_t first, std::size_t count) {
    const std::size_t frameCount = FrameCount();
    if (count == 0 || first >= frameCount || count > frameCount - first || count == frameCount) {
        return false;
    }
    std::uint8_t* place = AnimationBuffer.data() + first * FrameBytes;
    const std::size_t removed = count * FrameBytes;
    std::memmove(place, place + removed, AnimationBuffer.size() - first * FrameBytes - removed);
    AnimationBuffer.resize(AnimationBuffer.size() - removed);
    if (CurrentFrame >= first + count) {
        CurrentFrame -= count;
    } else if (CurrentFrame >= first) {
        CurrentFrame = std::min(first, FrameCount() - 1);
    }
    ++ChangeCount;
    return true;
}

bool FrameStore::MoveFrames(std::size_t first, std::size_t count, std::size_t to) {
    const std::size_t frameCount = FrameCount();
    if (count == 0 || first > frameCount || count > frameCount - first || to > frameCount - count) {
        return false;
    }
    if (to == first) {
        return true;
    }
    // The frames between the block's old and new place shift the other way.
    std::uint8_t* data = AnimationBuffer.data();
    if (to < first) {
        std::rotate(data + to * FrameBytes, data + first * FrameBytes,
                    data + (first + count) * FrameBytes);
        if (CurrentFrame >= first && CurrentFrame < first + count) {
            CurrentFrame = CurrentFrame - first + to;
        } else if (CurrentFrame >= to && CurrentFrame < first) {
            CurrentFrame += count;
        }
    } else {
        std::rotate(data + first * FrameBytes, data + (first + count) * FrameBytes,
                    data + (to + count) * FrameBytes);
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
    const std::size_t frameCount = FrameCount();
    if (count == 0 || first > frameCount || count > frameCount - first) {
        return false;
    }
    const std::size_t at = first + count;
    if (!OpenGap(at, count)) {
        return false;
    }
    // The originals lie before the gap, so opening it left them where they were.
    std::uint8_t* data = AnimationBuffer.data();
    std::memcpy(data + at * FrameBytes, data + first * FrameBytes, count * FrameBytes);
    CurrentFrame = at + count - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::ResizeFrames(std::size_t byteSize) {
    if (byteSize == 0 || byteSize % FrameBytes != 0) {
        return false;
    }
    try {
        AnimationBuffer.resize(byteSize, 0); // strong guarantee: unchanged on failure
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    CurrentFrame = FrameCount() - 1;
    ++ChangeCount;
    return true;
}

bool FrameStore::ReplaceFrames(std::vector<std::uint8_t>&& bytes) {
    if (bytes.empty() || bytes.size() % FrameBytes != 0) {
        return false;
    }
    AnimationBuffer = std::move(bytes);
    CurrentFrame = FrameCount() - 1;
    ++ChangeCount;
    return true;
}

} // namespace dover
