#pragma once

// What the tests of the frame strip, the time view and the selection share:
// a source of made-up frames that counts its reads, and a selection written
// as text.
#include "editor/FrameStrip.h"
#include "model/FrameSelection.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace dover::test {

// Frames made up from their index, lasting 100 to 106 ms; counts the frames
// it is asked for.
class CountingSource : public FrameSource {
public:
    explicit CountingSource(std::size_t count) : Frames(count) {}
    std::size_t FrameCount() const override { return Frames; }
    Frame FrameAt(std::size_t index) const override {
        ++Reads;
        Frame frame{};
        frame[0] = static_cast<std::uint8_t>(index);
        return frame;
    }
    FrameDuration EffectiveDuration(std::size_t index) const override {
        return static_cast<FrameDuration>(100 + index % 7);
    }

    std::size_t Frames;
    mutable std::size_t Reads = 0;
};

// A selection as runs and the current frame: "1-2,4 @2".
inline QString Runs(const FrameSelection& selection) {
    QStringList runs;
    for (const FrameRange& range : selection.Ranges()) {
        runs << (range.Count == 1 ? QString::number(range.First)
                                  : QStringLiteral("%1-%2").arg(range.First).arg(range.Last()));
    }
    return runs.join(u',') + QStringLiteral(" @%1").arg(selection.Current());
}

} // namespace dover::test
