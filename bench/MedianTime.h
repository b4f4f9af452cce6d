#pragma once

// The benchmarks' one way of timing a piece of work: the median of many runs,
// which a busy machine disturbs less than the mean.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace dover::bench {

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
    std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
    return times[static_cast<std::size_t>(calls / 2)];
}

} // namespace dover::bench
