#include "document/Animation.h"

#include <algorithm>
#include <utility>

namespace dover {

Animation::Animation(QObject* parent) : QObject(parent) {
    connect(&Undo, &QUndoStack::cleanChanged, this, &Animation::cleanChanged);
}

void Animation::TellCurrent(std::size_t before) {
    if (Store.CurrentIndex() != before) {
        emit currentFrameChanged(Store.CurrentIndex());
    }
}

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
    if (!Store.InsertFrames(at, frames, durations)) {
        return false;
    }
    emit framesChanged(at, Store.FrameCount() - at);
    TellCurrent(before);
    return true;
}

bool Animation::RemoveFrames(std::size_t first, std::size_t count) {
    const std::size_t before = Store.CurrentIndex();
    const std::size_t frames = Store.FrameCount();
    if (!Store.RemoveFrames(first, count)) {
        return false;
    }
    emit framesChanged(first, frames - first);
    TellCurrent(before);
    return true;
}

bool Animation::MoveFrames(std::size_t first, std::size_t count, std::size_t to) {
    const std::size_t before = Store.CurrentIndex();
    if (!Store.MoveFrames(first, count, to)) {
        return false;
    }
    const std::size_t low = std::min(first, to);
    emit framesChanged(low, std::max(first, to) + count - low);
    TellCurrent(before);
    return true;
}

bool Animation::SetDurations(std::size_t first, std::size_t count, FrameDuration duration) {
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
    if (changed.value_or(0) > 0) {
        emit framesChanged(0, Store.FrameCount());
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
    Undo.clear();
    emit framesChanged(0, Store.FrameCount());
    emit currentFrameChanged(Store.CurrentIndex());
    return true;
}

bool Animation::ReplaceFrames(std::span<const std::uint8_t> bytes,
                              std::span<const FrameDuration> durations) {
    if (!Store.ReplaceFrames(bytes, durations)) {
        return false;
    }
    Undo.clear();
    emit framesChanged(0, Store.FrameCount());
    emit currentFrameChanged(Store.CurrentIndex());
    return true;
}

void Animation::Clear() {
    Store.InitFrameStore();
    Undo.clear();
    emit framesChanged(0, Store.FrameCount());
    emit currentFrameChanged(Store.CurrentIndex());
}

void Animation::SetCurrentFrame(std::size_t index) {
    const std::size_t before = Store.CurrentIndex();
    Store.SetCurrentIndex(index);
    // A move to the frame it is on still shows it again.
    if (Store.CurrentIndex() == before) {
        emit currentFrameChanged(before);
    }
    TellCurrent(before);
}

void Animation::SetFrameTime(std::uint32_t frameTime) {
    frameTime = std::min(frameTime, MaxFrameTime);
    if (frameTime == Time) {
        return;
    }
    Time = frameTime;
    emit frameTimeChanged(Time);
}

void Animation::SetFile(const QString& path, SaveFormat format) {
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
    if (scripts == ScriptList) {
        return;
    }
    ScriptList = std::move(scripts);
    emit scriptsChanged();
}

} // namespace dover
