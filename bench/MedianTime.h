#pragma once

// The benchmarks' one way of timing a piece of work: the median of many runs,
// which a busy machine disturbs less than the mean.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace dover::bench {

// The short mode of every benchmark ("--short" among its arguments): each
// counted loop runs a few rounds only, to show that the benchmark still runs
// (CTest's bench_short tests), not to measure.
inline bool& ShortMode() {
    static bool on = false;
    return on;
}
inline void ReadShortMode(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--short") {
            ShortMode() = true;
        }
    }
}
// `full` rounds, or `few` in the short mode.
template <typename Count> Count RoundsOf(Count full, Count few = 1) {
    return ShortMode() ? few : full;
}

// The middle one of `values` (of an even count, the upper of the two middle
// ones); `values` must not be empty.
inline double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Median of `calls` timed runs of `work`, in milliseconds.
inline double MedianMs(int calls, const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(calls));
    for (int i = 0; i < calls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return Median(std::move(times));
}

} // namespace dover::bench
