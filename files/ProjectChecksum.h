#pragma once

// The checksum that closes a project file: the bytes read as 64-bit
// little-endian words w_0 .. w_n-1 (the last one filled up with zero bytes),
// and two sums of them modulo 2^64,
//
//   A = sum of w_i        B = sum of (n - i) * w_i
//
// which is what A += w, B += A word by word gives. B sees the order of the
// words, A their values. Computed eight words at a time, so that checking a
// file costs little next to reading it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dover {

class ProjectChecksum {
public:
    // The instructions the sums are made with: the widest the processor has,
    // or narrower ones (for tests that compare them; all give the same sums).
    enum class Width { Widest, Sse2, Plain };

    explicit ProjectChecksum(Width width = Width::Widest);

    // Adds the next bytes; any split of the same bytes gives the same sums.
    void Add(std::span<const std::uint8_t> bytes);
    // A and B over every byte added so far.
    std::array<std::uint64_t, 2> Sums() const;

    static constexpr std::size_t Lanes = 8;
    static constexpr std::size_t BlockBytes = Lanes * 8;

    // Adds whole blocks of BlockBytes to the lanes' sums.
    using BlockSummer = void (*)(std::uint64_t* laneA, std::uint64_t* laneB,
                                 const std::uint8_t* data, std::size_t blocks);

private:
    std::array<std::uint64_t, Lanes> LaneA{};
    std::array<std::uint64_t, Lanes> LaneB{};
    std::array<std::uint8_t, BlockBytes> Pending{};
    std::size_t PendingSize = 0;
    BlockSummer Sum = nullptr;
};

} // namespace dover
