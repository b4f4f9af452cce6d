#include "files/ProjectChecksum.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dover {

namespace {

constexpr std::size_t Lanes = ProjectChecksum::Lanes;
constexpr std::size_t BlockBytes = ProjectChecksum::BlockBytes;

std::uint64_t LittleEndianWord(const std::uint8_t* at) {
    std::uint64_t word = 0;
    for (std::size_t b = 0; b < 8; ++b) {
        word |= std::uint64_t{at[b]} << (8 * b);
    }
    return word;
}

// Lane l of block t holds word 8 t + l; each lane keeps its own A and B,
// starting from and going back to laneA and laneB. Over T blocks, lane l's B
// is the sum of (T - t) * w, so the B of all 8 T words, the sum of
// (8 T - 8 t - l) * w, is 8 * (sum of lane B) - (sum of l * lane A).
void SumBlocksPlain(std::uint64_t* laneA, std::uint64_t* laneB, const std::uint8_t* data,
                    std::size_t blocks) {
    for (std::size_t t = 0; t < blocks; ++t, data += BlockBytes) {
        for (std::size_t l = 0; l < Lanes; ++l) {
            laneA[l] += LittleEndianWord(data + 8 * l);
            laneB[l] += laneA[l];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define DOVER_SUMS_X86 1

// Two lanes a register with SSE2, which every x86-64 has.
void SumBlocksSse2(std::uint64_t* laneA, std::uint64_t* laneB, const std::uint8_t* data,
                   std::size_t blocks) {
    __m128i a[4];
    __m128i b[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneA + 2 * i));
        b[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneB + 2 * i));
    }
    for (std::size_t t = 0; t < blocks; ++t, data += BlockBytes) {
        for (int v = 0; v < 4; ++v) {
            a[v] = _mm_add_epi64(a[v],
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * v)));
            b[v] = _mm_add_epi64(b[v], a[v]);
        }
    }
    for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laneA + 2 * i), a[i]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laneB + 2 * i), b[i]);
    }
}

// Four lanes a register where the processor has AVX2.
__attribute__((target("avx2"))) void SumBlocksAvx2(std::uint64_t* laneA, std::uint64_t* laneB,
                                                   const std::uint8_t* data, std::size_t blocks) {
    __m256i a[2];
    __m256i b[2];
    for (int i = 0; i < 2; ++i) {
        a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneA + 4 * i));
        b[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneB + 4 * i));
    }
    for (std::size_t t = 0; t < blocks; ++t, data += BlockBytes) {
        for (int v = 0; v < 2; ++v) {
            a[v] = _mm256_add_epi64(
                a[v], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * v)));
            b[v] = _mm256_add_epi64(b[v], a[v]);
        }
    }
    for (int i = 0; i < 2; ++i) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(laneA + 4 * i), a[i]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(laneB + 4 * i), b[i]);
    }
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

ProjectChecksum::ProjectChecksum(Width width) {
    Sum = SumBlocksPlain;
#if defined(DOVER_SUMS_X86) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (width == Width::Widest && HasAvx2) {
        Sum = SumBlocksAvx2;
    } else if (width != Width::Plain) {
        Sum = SumBlocksSse2;
    }
#else
    (void)width;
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
        Sum(LaneA.data(), LaneB.data(), Pending.data(), 1);
        PendingSize = 0;
    }
    const std::size_t blocks = bytes.size() / BlockBytes;
    Sum(LaneA.data(), LaneB.data(), bytes.data(), blocks);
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
    std::array<std::uint8_t, BlockBytes + 8> tail{};
    std::memcpy(tail.data(), Pending.data(), PendingSize);
    for (std::size_t at = 0; at < PendingSize; at += 8) {
        a += LittleEndianWord(tail.data() + at);
        b += a;
    }
    return {a, b};
}

} // namespace dover
