/*
 * Builds the min/max summary from mono samples as they arrive, and answers range queries from it.
 * Append fills an open 128-sample bucket and pushes each full one onto the finest level. Finish
 * closes the last part-filled bucket and builds the coarser levels by merging neighbouring pairs.
 * Range and Columns need Finish to have run first: they pick the coarsest level that fits and
 * merge whole buckets.
 */
#include "audio/Waveform.h"

#include <algorithm>
#include <cmath>

namespace dover {

void WaveformSummary::Append(const float* samples, std::size_t count) {
    std::vector<SampleRange>& finest = Levels.front();
    Samples += static_cast<std::int64_t>(count);
    while (count > 0) {
        const auto take = std::min(count, static_cast<std::size_t>(BucketSamples - InOpen));
        // A fresh bucket starts from its own first sample, so its range never takes in the 0 of a
        // default SampleRange.
        float low = InOpen == 0 ? samples[0] : Open.low;
        float high = InOpen == 0 ? samples[0] : Open.high;
        for (std::size_t i = 0; i < take; ++i) {
            low = samples[i] < low ? samples[i] : low;
            high = samples[i] > high ? samples[i] : high;
        }
        Open = {low, high};
        InOpen += static_cast<std::int64_t>(take);
        samples += take;
        count -= take;
        // A part-filled bucket stays in Open across calls, and only Finish adds it to the level.
        if (InOpen == BucketSamples) {
            finest.push_back(Open);
            InOpen = 0;
        }
    }
}

void WaveformSummary::Reserve(std::int64_t samples) {
    if (samples > 0) {
        Levels.front().reserve(static_cast<std::size_t>(samples / BucketSamples + 1));
    }
}

void WaveformSummary::Finish() {
    if (InOpen > 0) {
        Levels.front().push_back(Open);
        InOpen = 0;
    }
    // Coarser levels are dropped and rebuilt from the finest one on every call, so calling Finish
    // again adds no stale levels.
    Levels.resize(1);
    while (Levels.back().size() > 1) {
        const std::vector<SampleRange>& below = Levels.back();
        std::vector<SampleRange> level((below.size() + 1) / 2);
        for (std::size_t i = 0; i < level.size(); ++i) {
            const SampleRange& a = below[2 * i];
            // An odd last bucket pairs with itself, so 5 buckets give 3, then 2, then 1.
            const SampleRange& b = 2 * i + 1 < below.size() ? below[2 * i + 1] : a;
            level[i] = {std::min(a.low, b.low), std::max(a.high, b.high)};
        }
        Levels.push_back(std::move(level));
    }
}

SampleRange WaveformSummary::Range(std::int64_t first, std::int64_t end,
                                   std::int64_t resolution) const {
    first = std::max<std::int64_t>(first, 0);
    end = std::min(end, Samples);
    if (first >= end || Levels.front().empty()) {
        return {};
    }
    std::size_t level = 0;
    // Example: a resolution of 600 stops at level 2 (512-sample buckets), because level 3's
    // buckets hold 1024 samples.
    while (level + 1 < Levels.size() && (BucketSamples << (level + 1)) <= resolution) {
        ++level;
    }
    const std::int64_t width = BucketSamples << level;
    const std::vector<SampleRange>& buckets = Levels[level];
    const auto from = static_cast<std::size_t>(first / width);
    // Whole buckets are merged, so the result may take in samples just outside [first, end); `to`
    // rounds up to the bucket that holds end - 1.
    const auto to = std::min(buckets.size(), static_cast<std::size_t>((end - 1) / width + 1));
    SampleRange range = buckets[from];
    for (std::size_t i = from + 1; i < to; ++i) {
        range.low = std::min(range.low, buckets[i].low);
        range.high = std::max(range.high, buckets[i].high);
    }
    return range;
}

std::vector<SampleRange> WaveformSummary::Columns(std::int64_t first, double samplesPerColumn,
                                                  std::size_t columns) const {
    std::vector<SampleRange> ranges(columns);
    const auto resolution = static_cast<std::int64_t>(samplesPerColumn);
    for (std::size_t c = 0; c < columns; ++c) {
        // At 2.5 samples a column, the columns cover [0,2), [2,5) and [5,7), with no gaps and no
        // overlaps; a column narrower than one sample is still given one sample.
        const auto from = first + static_cast<std::int64_t>(
                                      std::floor(static_cast<double>(c) * samplesPerColumn));
        const auto to = first + static_cast<std::int64_t>(
                                    std::floor(static_cast<double>(c + 1) * samplesPerColumn));
        ranges[c] = Range(from, std::max(to, from + 1), resolution);
    }
    return ranges;
}

std::size_t WaveformSummary::Bytes() const {
    std::size_t bytes = 0;
    for (const std::vector<SampleRange>& level : Levels) {
        // Capacity rather than size, so the room kept by Reserve counts too.
        bytes += level.capacity() * sizeof(SampleRange);
    }
    return bytes;
}

} // namespace dover
