#pragma once

// The check the player image and the Arduino sketch share: run on the
// simulated cube, they show every frame in order, each for its own duration,
// from the first again after the last, the whole cube refreshed at least 100
// times a second.

#include "model/FrameTiming.h"
#include "tests/firmware/SimulatedCube.h"
#include "tests/support/FrameHex.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dover::test {

// Runs `cube` twice round `durations` and `spareMs` more, then checks that
// from the first refresh that shows frame 0 of `bytes` (8 a frame, one a
// duration), refresh r (1 ms each) shows the frame due r ms later: every frame
// for exactly its duration. `slowest` is the longest time between two
// refreshes, in cycles. A check that fails fails the test (see
// QTest::currentTestFailed).
inline void CheckPlaysInOrder(SimulatedCube& cube, std::span<const std::uint8_t> bytes,
                              std::span<const FrameDuration> durations, std::uint64_t spareMs,
                              std::uint64_t& slowest) {
    const std::size_t count = durations.size();
    std::uint64_t loop = 0;
    for (FrameDuration duration : durations) {
        loop += duration;
    }
    cube.RunFor(double(2 * loop + spareMs)); // twice round

    auto frameAt = [&](std::size_t i) {
        Frame frame;
        std::copy_n(bytes.begin() + std::ptrdiff_t(8 * (i % count)), 8, frame.begin());
        return frame;
    };
    const auto refreshes = cube.Refreshes();
    QVERIFY(refreshes.size() > 2 * loop);
    const auto first = std::find_if(refreshes.begin(), refreshes.end(),
                                    [&](const Refresh& r) { return r.frame == frameAt(0); });
    QVERIFY(first != refreshes.end() && first - refreshes.begin() <= 2);
    slowest = 0;
    for (auto at = first; at != refreshes.end(); ++at) {
        std::uint64_t ms = (at->start - first->start + CyclesPerMs / 2) / CyclesPerMs % loop;
        std::size_t due = 0;
        while (ms >= durations[due]) {
            ms -= durations[due];
            ++due;
        }
        QVERIFY2(at->frame == frameAt(due), qPrintable(QStringLiteral("%1 ms: %2, frame %3 is %4")
                                                           .arg(Ms(at->start))
                                                           .arg(FrameHex(at->frame))
                                                           .arg(due)
                                                           .arg(FrameHex(frameAt(due)))));
        if (at != refreshes.begin()) {
            slowest = std::max(slowest, at->start - (at - 1)->start);
        }
    }
    QVERIFY2(slowest <= 10 * CyclesPerMs, qPrintable(QString::number(Ms(slowest))));
}

} // namespace dover::test
