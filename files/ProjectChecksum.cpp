#include "files/ProjectChecksum.h"

#include <algorithm>
#include <cstring>

namespace dover {

namespace {

std::uint32_t LittleEndianWord(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

} // namespace

// Lane l of block t holds word 16 t + l; each lane keeps its own A and B. Over
// T blocks, lane l's B is the sum of (T - t) * w, so the B of all 16 T words,
// the sum of (16 T - 16 t - l) * w, is 16 * (sum of lane B) - (sum of l * lane A).
void ProjectChecksum::AddBlocks(const std::uint8_t* data, std::size_t blocks) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four words to a vector: the compiler keeps the sums in vector registers.
    using Words = std::uint32_t __attribute__((vector_size(16)));
    using Sums = std::uint64_t __attribute__((vector_size(32)));
    Sums a[4];
    Sums b[4];
    std::memcpy(a, LaneA.data(), sizeof a);
    std::memcpy(b, LaneB.data(), sizeof b);
    for (std::size_t t = 0; t < blocks; ++t, data += BlockBytes) {
        for (int v = 0; v < 4; ++v) {
            Words w;
            std::memcpy(&w, data + 16 * v, sizeof w);
            a[v] += __builtin_convertvector(w, Sums);
            b[v] += a[v];
        }
    }
    std::memcpy(LaneA.data(), a, sizeof a);
    std::memcpy(LaneB.data(), b, sizeof b);
#else
    for (std::size_t t = 0; t < blocks; ++t, data += BlockBytes) {
        for (std::size_t l = 0; l < Lanes; ++l) {
            LaneA[l] += LittleEndianWord(data + 4 * l);
            LaneB[l] += LaneA[l];
        }
    }
#endif
}

void ProjectChecksum::Add(std::span<const std::uint8_t> bytes) {
    if (PendingSize > 0) {
        const std::size_t take = std::min(bytes.size(), BlockBytes - PendingSize);
        std::memcpy(Pending.data() + PendingSize, bytes.data(), take);
        PendingSize += take;
        bytes = bytes.subspan(take);
        if (PendingSize < BlockBytes) {
            return;
        }
        AddBlocks(Pending.data(), 1);
        PendingSize = 0;
    }
    const std::size_t blocks = bytes.size() / BlockBytes;
    AddBlocks(bytes.data(), blocks);
    bytes = bytes.subspan(blocks * BlockBytes);
    std::memcpy(Pending.data(), bytes.data(), bytes.size());
    PendingSize = bytes.size();
}

std::array<std::uint64_t, 2> ProjectChecksum::Sums() const {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    for (std::size_t l = 0; l < Lanes; ++l) {
        a += LaneA[l];
        b += Lanes * LaneB[l] - l * LaneA[l];
    }
    // The words after the last whole block, the last one filled up with zeros.
    std::array<std::uint8_t, BlockBytes + 4> tail{};
    std::memcpy(tail.data(), Pending.data(), PendingSize);
    for (std::size_t at = 0; at < PendingSize; at += 4) {
        a += LittleEndianWord(tail.data() + at);
        b += a;
    }
    return {a, b};
}

} // namespace dover
