#pragma once

// How well the player keeps the pace its durations set over a song's length:
// an animation of frames that each differ from the one before (so the cube
// model sees every boundary), and the drift of every boundary the cube showed
// against the sum of the durations before it, in cycles of the 16 MHz clock.

#include "model/FrameTiming.h"
#include "tests/firmware/SimulatedCube.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace dover::test {

struct TimedAnimation {
    std::vector<std::uint8_t> bytes; // 8 a frame
    std::vector<FrameDuration> durations;
    std::uint64_t TotalMs() const {
        std::uint64_t total = 0;
        for (FrameDuration d : durations) {
            total += d;
        }
        return total;
    }
};

// Frames with durations `pattern` over and over until they add up to at
// least `totalMs`. Frame i is the (i mod `cycle`)th of `cycle` different
// frames (0: every frame different), each carrying its number in its first two
// bytes and a scatter of lit LEDs in the rest; a short cycle packs small.
inline TimedAnimation DistinctFrames(std::span<const FrameDuration> pattern, std::uint64_t totalMs,
                                     std::size_t cycle = 0) {
    TimedAnimation animation;
    std::uint64_t total = 0;
    for (std::size_t i = 0; total < totalMs; ++i) {
        const FrameDuration duration = pattern[i % pattern.size()];
        animation.durations.push_back(duration);
        total += duration;
        const std::size_t k = cycle != 0 ? i % cycle : i;
        animation.bytes.push_back(static_cast<std::uint8_t>(k));
        animation.bytes.push_back(static_cast<std::uint8_t>(k >> 8));
        auto scatter = static_cast<std::uint32_t>((k + 1) * 2654435761u);
        for (int b = 2; b < 8; ++b) {
            scatter = scatter * 1664525u + 1013904223u;
            animation.bytes.push_back(static_cast<std::uint8_t>(scatter >> 24));
        }
    }
    return animation;
}

struct Drift {
    std::size_t boundaries = 0;  // frame changes seen after the first frame
    std::int64_t worst = 0;      // cycles, the boundary furthest off (late > 0)
    std::int64_t last = 0;       // cycles, the last boundary seen
    std::uint64_t lastDueMs = 0; // the sum of the durations before it
    QString problem;             // a frame shown out of turn, or none at all
};

// Each boundary is the start of the first refresh that shows the new frame;
// boundary k is due the sum of durations 0..k-1 after boundary 0.
inline Drift MeasureDrift(const std::vector<Refresh>& refreshes, const TimedAnimation& animation) {
    Drift drift;
    const std::size_t count = animation.durations.size();
    auto isFrame = [&](const Frame& frame, std::size_t index) {
        for (std::size_t b = 0; b < 8; ++b) {
            if (frame[b] != animation.bytes[8 * (index % count) + b]) {
                return false;
            }
        }
        return true;
    };
    std::size_t at = 0;
    while (at < refreshes.size() && !isFrame(refreshes[at].frame, 0)) {
        ++at;
    }
    if (at == refreshes.size() || at > 2) {
        drift.problem = QStringLiteral("the first frame was not shown from the start");
        return drift;
    }
    const std::uint64_t first = refreshes[at].start;
    std::size_t index = 0;
    std::uint64_t dueMs = 0;
    for (++at; at < refreshes.size(); ++at) {
        if (refreshes[at].frame == refreshes[at - 1].frame) {
            continue;
        }
        dueMs += animation.durations[index % count];
        ++index;
        if (!isFrame(refreshes[at].frame, index)) {
            drift.problem = QStringLiteral("%1 ms: frame %2 expected, another shown")
                                .arg(Ms(refreshes[at].start))
                                .arg(index % count);
            return drift;
        }
        const std::int64_t off = static_cast<std::int64_t>(refreshes[at].start - first) -
                                 static_cast<std::int64_t>(dueMs * CyclesPerMs);
        if (std::llabs(off) > std::llabs(drift.worst)) {
            drift.worst = off;
        }
        drift.last = off;
        drift.lastDueMs = dueMs;
        ++drift.boundaries;
    }
    return drift;
}

} // namespace dover::test
