#pragma once

// The waveform as a view draws it: the lowest and highest sample of every
// bucket of samples, at levels of coarser and coarser buckets, built once
// while the song is decoded. A view at any zoom reads the level nearest its
// own scale, so zooming never decodes the song again, and the summary costs
// a small part of the signal (8 bytes a bucket of BucketSamples samples).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dover {

struct SampleRange {
    float low = 0;
    float high = 0;
    bool operator==(const SampleRange&) const = default;
};

class WaveformSummary {
public:
    // Samples in a bucket of the finest level; each next level halves the
    // buckets.
    static constexpr std::int64_t BucketSamples = 128;

    // Adds mono samples at the end.
    void Append(const float* samples, std::size_t count);
    // Room for a signal of about `samples` samples (what a file's header says).
    void Reserve(std::int64_t samples);
    // Ends the signal: the last part-filled bucket counts, and the coarser
    // levels are made.
    void Finish();

    std::int64_t SampleCount() const { return Samples; }
    std::size_t LevelCount() const { return Levels.size(); }
    // The buckets of `level`: bucket i covers samples i << level times
    // BucketSamples on.
    const std::vector<SampleRange>& Level(std::size_t level) const { return Levels[level]; }
    // The lowest and highest sample over [first, end), from the coarsest level
    // whose buckets are no wider than `resolution` samples (a view passes the
    // samples one column of its own covers). An empty range gives {0, 0}.
    SampleRange Range(std::int64_t first, std::int64_t end, std::int64_t resolution) const;
    // `columns` ranges of `samplesPerColumn` samples each from `first` on.
    std::vector<SampleRange> Columns(std::int64_t first, double samplesPerColumn,
                                     std::size_t columns) const;
    // The memory it holds, in bytes.
    std::size_t Bytes() const;

private:
    std::vector<std::vector<SampleRange>> Levels{1};
    SampleRange Open{};
    std::int64_t InOpen = 0;
    std::int64_t Samples = 0;
};

} // namespace dover
