#include "files/ProjectChecksum.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dover {

namespace {

std::uint32_t LittleEndianWord(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

// Lane l of block t holds word 16 t + l; each lane keeps its own A and B,
// starting from and going back to LaneA and LaneB. Over T blocks, lane l's B
// is the sum of (T - t) * w, so the B of all 16 T words, the sum of
// (16 T - 16 t - l) * w, is 16 * (sum of lane B) - (sum of l * lane A).
void SumBlocksPlain(std::uint64_t* laneA, std::uint64_t* laneB, const std::uint8_t* data,
                    std::size_t blocks) {
    for (std::size_t t = 0; t < blocks; ++t, data += 64) {
        for (std::size_t l = 0; l < 16; ++l) {
            laneA[l] += LittleEndianWord(data + 4 * l);
            laneB[l] += laneA[l];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define DOVER_SUMS_X86 1

// Four lanes a register with SSE2 (every x86-64 has it): each 32-bit word
// widened to 64 bits by interleaving it with zeros.
void SumBlocksSse2(std::uint64_t* laneA, std::uint64_t* laneB, const std::uint8_t* data,
                   std::size_t blocks) {
    const auto load = [](const std::uint64_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    __m128i a[8];
    __m128i b[8];
    for (int i = 0; i < 8; ++i) {
        a[i] = load(laneA + 2 * i);
        b[i] = load(laneB + 2 * i);
    }
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t t = 0; t < blocks; ++t, data += 64) {
        for (int v = 0; v < 4; ++v) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * v));
            a[2 * v] = _mm_add_epi64(a[2 * v], _mm_unpacklo_epi32(w, zero));
            a[2 * v + 1] = _mm_add_epi64(a[2 * v + 1], _mm_unpackhi_epi32(w, zero));
            b[2 * v] = _mm_add_epi64(b[2 * v], a[2 * v]);
            b[2 * v + 1] = _mm_add_epi64(b[2 * v + 1], a[2 * v + 1]);
        }
    }
    for (int i = 0; i < 8; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laneA + 2 * i), a[i]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laneB + 2 * i), b[i]);
    }
}

// Eight lanes a register where the processor has AVX2: the sums all stay in
// registers, and each load widens four words at once.
__attribute__((target("avx2"))) void SumBlocksAvx2(std::uint64_t* laneA, std::uint64_t* laneB,
                                                   const std::uint8_t* data, std::size_t blocks) {
    __m256i a[4];
    __m256i b[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneA + 4 * i));
        b[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneB + 4 * i));
    }
    for (std::size_t t = 0; t < blocks; ++t, data += 64) {
        for (int v = 0; v < 4; ++v) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * v));
            a[v] = _mm256_add_epi64(a[v], _mm256_cvtepu32_epi64(w));
            b[v] = _mm256_add_epi64(b[v], a[v]);
        }
    }
    for (int i = 0; i < 4; ++i) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(laneA + 4 * i), a[i]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(laneB + 4 * i), b[i]);
    }
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

ProjectChecksum::ProjectChecksum(Width width) {
    Sum = SumBlocksPlain;
#if defined(DOVER_SUMS_X86)
    if (width == Width::Widest && HasAvx2) {
        Sum = SumBlocksAvx2;
    } else if (width != Width::Plain) {
        Sum = SumBlocksSse2;
    }
#else
    (void)width;
#endif
}

void ProjectChecksum::AddBlocks(const std::uint8_t* data, std::size_t blocks) {
    Sum(LaneA.data(), LaneB.data(), data, blocks);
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
