#pragma once

// The benchmarks' one way of timing a piece of work: the median of many runs,
// which a busy machine disturbs less than the mean.
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace dover::bench {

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
