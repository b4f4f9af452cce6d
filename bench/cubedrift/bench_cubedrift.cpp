// The player on the cube over a song's length: an animation of 3 minutes
// (frames of 37, 100, 250 and 1000 ms in turn, each different from the one
// before) runs in the simulator at an exact 16 MHz, and every frame boundary
// the cube shows is compared with the sum of the durations before it. The
// drift is printed in cycles and milliseconds and as a ratio against the
// shortest frame; then what a real board's clock adds, computed from its
// tolerance (the simulator's clock is exact).
//
//   bench_cubedrift [--short]      (--short: 2 s of each, to show it runs)
#include "device/FirmwareImage.h"
#include "tests/firmware/FrameBoundaries.h"
#include "tests/firmware/SimulatedCube.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using namespace dover;
using namespace dover::test;

namespace {

constexpr FrameDuration Pattern[] = {37, 100, 250, 1000};
constexpr double ShortestMs = 37;
constexpr std::uint64_t SongMs = 3 * 60 * 1000;

bool Run(const char* name, std::size_t cycle, double playMs) {
    const TimedAnimation animation = DistinctFrames(Pattern, SongMs, cycle);
    const HardwareProfile profile = TestProfile(QStringLiteral("turned"));
    const FirmwareHex image =
        MakeFirmwareHex(FirmwareKind::Player, profile, animation.bytes, animation.durations);
    if (!image.Ok()) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(image.problem));
        return false;
    }
    SimulatedCube cube(image.hex, profile);
    if (!cube.LoadError().isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(cube.LoadError()));
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    cube.RunFor(playMs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Drift drift = MeasureDrift(cube.Refreshes(), animation);
    if (!drift.problem.isEmpty() || !cube.Faults().isEmpty()) {
        std::fprintf(stderr, "%s: %s%s\n", name, qPrintable(drift.problem),
                     qPrintable(cube.Faults().join(QLatin1Char('\n'))));
        return false;
    }
    std::printf("%s, %zu frames, %zu boundaries to %.3f s: drift at the last %lld cycles "
                "(%.3f ms), furthest off %lld cycles (%.3f ms) (ratio vs the shortest frame, "
                "%.0f ms: %.4f); %.1f s simulated in %.1f s\n",
                name, animation.durations.size(), drift.boundaries, double(drift.lastDueMs) / 1000,
                static_cast<long long>(drift.last), double(drift.last) / CyclesPerMs,
                static_cast<long long>(drift.worst), double(drift.worst) / CyclesPerMs, ShortestMs,
                std::abs(double(drift.worst) / CyclesPerMs) / ShortestMs, playMs / 1000, seconds);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    // A little past the last boundary before 3 minutes, so it is seen.
    const double playMs = brief ? 2000 : double(SongMs) + 1000;
    bool ok = Run("plain table (every frame different)", 0, playMs);
    ok = Run("packed table (24 frames over and over)", 24, playMs) && ok;
    // The board's clock runs fast or slow by its tolerance, the whole cube
    // with it: computed, not measured.
    const double songS = double(SongMs) / 1000;
    for (const auto& [board, ppm] : {std::pair{"16 MHz crystal, +/-50 ppm", 50.0},
                                     std::pair{"ceramic resonator (Uno), +/-0.5 %", 5000.0}}) {
        const double ms = songS * ppm / 1000;
        std::printf("%s: +/-%.1f ms over 3 minutes (ratio vs the shortest frame, %.0f ms: %.2f)\n",
                    board, ms, ShortestMs, ms / ShortestMs);
    }
    return ok ? 0 : 1;
}
