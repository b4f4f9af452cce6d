// Every transform of the registry applied to all frames of a 1,000,000-frame
// animation in place (what a transform of every frame and its undo do), median of
// several runs (goal: each well under 50 ms), against the baseline of the same
// pass with a transform that changes nothing, so the ratio is the cost of the
// bit operations themselves.
//
// Prints `name: value (ratio vs baseline)`: each transform, then the slowest.
#include "bench/MedianTime.h"
#include "model/Transforms.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace dover;
using dover::bench::MedianMs;

namespace {

constexpr std::size_t Frames = 1'000'000;
int Runs = 9; // fewer in the short mode

} // namespace

int main(int argc, char* argv[]) {
    bench::ReadShortMode(argc, argv);
    Runs = bench::RoundsOf(Runs);
    std::vector<std::uint8_t> animation(Frames * FrameBytes);
    for (std::size_t i = 0; i < animation.size(); ++i) {
        animation[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    }
    volatile std::uint8_t sink = 0;

    const double baseline = MedianMs(Runs, [&] {
        ApplyToFrames([](FrameBits bits) { return bits; }, animation);
        sink = sink + animation[animation.size() / 2];
    });
    std::printf("unchanging_pass_baseline_1M_frames: %.2f ms (1.00 vs baseline)\n", baseline);

    double slowest = 0;
    std::string slowestKey;
    for (const TransformEntry& transform : Transforms()) {
        const double ms = MedianMs(Runs, [&] {
            ApplyToFrames(transform, animation);
            sink = sink + animation[animation.size() / 2];
        });
        std::printf("transform_1M_frames_%s: %.2f ms (%.2f vs baseline)\n",
                    std::string(transform.Key).c_str(), ms, ms / baseline);
        if (ms > slowest) {
            slowest = ms;
            slowestKey = transform.Key;
        }
    }
    std::printf("slowest_transform_1M_frames (%s): %.2f ms (%.2f vs baseline)\n",
                slowestKey.c_str(), slowest, slowest / baseline);
    return 0;
}
