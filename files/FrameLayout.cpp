/*
 * Keeps the table of export options with their ids and translatable names, and converts option
 * sets to and from space-separated id text. It also rearranges frame bytes for export. A
 * FrameArranger is built once from the options. Arrange then swaps the four 16-bit layers end for
 * end, reverses each byte's bits and XORs with all ones, in that order, for whichever options are
 * set. On x86-64 GCC-style builds it runs SSSE3 or AVX2 blocks where the CPU has them and finishes
 * the leftover frames with the plain 64-bit code.
 */
#include "files/FrameLayout.h"

#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DOVER_ARRANGE_X86 1
#endif

namespace dover {

namespace {

// The order of this table is the order ExportOptionIds writes ids in and ExportOptionEntries lists
// entries in.
constexpr ExportOptionEntry OptionTable[] = {
    {ExportOption::MsbFirst, "msb",
     QT_TRANSLATE_NOOP("dover::ExportOption", "первый светодиод байта — старший бит")},
    {ExportOption::LayerDFirst, "d-first",
     QT_TRANSLATE_NOOP("dover::ExportOption", "слои снизу вверх: D первым")},
    {ExportOption::ActiveLow, "active-low",
     QT_TRANSLATE_NOOP("dover::ExportOption", "инверсия: 0 — светодиод горит")},
    {ExportOption::Durations, "durations",
     QT_TRANSLATE_NOOP("dover::ExportOption", "длительности кадров после кадров")},
};

} // namespace

std::span<const ExportOptionEntry> ExportOptionEntries() {
    return OptionTable;
}

QString OptionDisplayName(const ExportOptionEntry& entry) {
    // The names were marked under this same context, so the lookup happens at call time in the
    // current language.
    return QCoreApplication::translate("dover::ExportOption", entry.displayName);
}

std::optional<ExportOption> FindExportOption(QStringView id) {
    for (const ExportOptionEntry& entry : OptionTable) {
        if (id == QLatin1StringView(entry.id)) {
            return entry.option;
        }
    }
    return std::nullopt;
}

QString ExportOptionIds(ExportOptions options) {
    QStringList ids;
    for (const ExportOptionEntry& entry : OptionTable) {
        if (options.testFlag(entry.option)) {
            ids << QLatin1StringView(entry.id);
        }
    }
    // The empty set is written as "none", which ParseExportOptionIds reads back. MsbFirst with
    // ActiveLow gives "msb active-low".
    return ids.isEmpty() ? QStringLiteral("none") : ids.join(u' ');
}

std::optional<ExportOptions> ParseExportOptionIds(QStringView ids) {
    ExportOptions options;
    // Only "none" on its own means the empty set: "none msb" fails, because "none" is not an id. A
    // blank string also gives the empty set, since the split yields no ids.
    if (ids.trimmed() == u"none") {
        return options;
    }
    for (QStringView id : ids.split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<ExportOption> option = FindExportOption(id);
        if (!option) {
            return std::nullopt;
        }
        // A repeated id is simply ORed in again: "msb msb" gives MsbFirst.
        options |= *option;
    }
    return options;
}

namespace {

#if defined(DOVER_ARRANGE_X86)
// Queried once, during static initialization; the constructor only reads these.
const bool HasSsse3 = __builtin_cpu_supports("ssse3");
const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

FrameArranger::FrameArranger(ExportOptions options, Width width)
    : ReverseBits(options.testFlag(ExportOption::MsbFirst)),
      LayersReversed(options.testFlag(ExportOption::LayerDFirst)),
      Invert(options.testFlag(ExportOption::ActiveLow) ? ~std::uint64_t{0} : 0),
      Identity(!(options & LayoutOptions)) {
#if defined(DOVER_ARRANGE_X86)
    // Widest falls back to SSSE3 when the CPU lacks AVX2. Plain, or a CPU without SSSE3, leaves
    // Instructions as it was initialized, so Arrange uses only the plain loop.
    if (width == Width::Widest && HasAvx2) {
        Instructions = Width::Widest;
    } else if (width != Width::Plain && HasSsse3) {
        Instructions = Width::Ssse3;
    }
#else
    (void)width;
#endif
}

namespace {

// The frame as one 64-bit number, byte 0 the lowest, so that each change is a
// few operations on all eight bytes at once.
std::uint64_t FrameNumber(const std::uint8_t* in) {
    std::uint64_t frame = 0;
    // On a little-endian machine memcpy already puts byte 0 lowest. Elsewhere the shifts build the
    // same layout, so the masks below mean the same on both.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&frame, in, sizeof frame);
    } else {
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            frame |= std::uint64_t{in[b]} << (8 * b);
        }
    }
    return frame;
}

void PutFrameNumber(std::uint64_t frame, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &frame, sizeof frame);
    } else {
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            out[b] = static_cast<std::uint8_t>(frame >> (8 * b));
        }
    }
}

std::uint64_t LayersSwapped(std::uint64_t frame) {
    // Layer L's two bytes (16 bits) to layer 3 - L's place, keeping their order.
    frame = ((frame & 0x0000FFFF0000FFFFull) << 16) | ((frame >> 16) & 0x0000FFFF0000FFFFull);
    return (frame << 32) | (frame >> 32);
}

std::uint64_t BitsReversed(std::uint64_t frame) {
    // Every byte's bits the other way round: halves, then pairs, then bits.
    frame = ((frame & 0x0F0F0F0F0F0F0F0Full) << 4) | ((frame >> 4) & 0x0F0F0F0F0F0F0F0Full);
    frame = ((frame & 0x3333333333333333ull) << 2) | ((frame >> 2) & 0x3333333333333333ull);
    return ((frame & 0x5555555555555555ull) << 1) | ((frame >> 1) & 0x5555555555555555ull);
}

// Every frame of `in` into `out`, with the changes chosen when it is compiled,
// so that the loop has no decisions in it.
template <bool Layers, bool Bits>
void ArrangeAll(std::span<const std::uint8_t> in, std::uint8_t* out, std::uint64_t invert) {
    // Only whole frames are taken. A tail shorter than FrameBytes is not written to out.
    for (std::size_t at = 0; at + FrameBytes <= in.size(); at += FrameBytes) {
        std::uint64_t frame = FrameNumber(in.data() + at);
        if constexpr (Layers) {
            frame = LayersSwapped(frame);
        }
        if constexpr (Bits) {
            frame = BitsReversed(frame);
        }
        // Inversion comes last, so it flips the bits already moved.
        PutFrameNumber(frame ^ invert, out + at);
    }
}

#if defined(DOVER_ARRANGE_X86)

// The byte moves of the options within each 8-byte frame, as a shuffle: byte
// j takes byte 2 (3 - j / 2) + j % 2 when the layers are reversed (each
// layer's two bytes to the other end, in their order), else byte j.
constexpr std::array<char, 16> ByteOrder(bool layers) {
    // With layers, output bytes 0..7 take input bytes 6,7,4,5,2,3,0,1. The j / 8 * 8 term repeats
    // the pattern for the second frame in the register's upper eight bytes.
    std::array<char, 16> order{};
    for (int j = 0; j < 16; ++j) {
        const int byte = j % 8;
        order[static_cast<std::size_t>(j)] =
            static_cast<char>(j / 8 * 8 + (layers ? 2 * (3 - byte / 2) + byte % 2 : byte));
    }
    return order;
}

// A nibble's bits the other way round, and the same moved to the high nibble.
constexpr std::array<char, 16> ReversedNibbles(int shift) {
    std::array<char, 16> table{};
    for (int n = 0; n < 16; ++n) {
        // For n = 0b0001 the result is 0b1000. With shift 4 it lands in the high nibble, because a
        // byte's reversed low nibble becomes its high nibble.
        const int reversed = ((n & 1) << 3) | ((n & 2) << 1) | ((n & 4) >> 1) | ((n & 8) >> 3);
        table[static_cast<std::size_t>(n)] = static_cast<char>(reversed << shift);
    }
    return table;
}

constexpr std::array<char, 16> KeptLayers = ByteOrder(false);
constexpr std::array<char, 16> SwappedLayers = ByteOrder(true);
constexpr std::array<char, 16> LowToHigh = ReversedNibbles(4);
constexpr std::array<char, 16> HighToLow = ReversedNibbles(0);

__m128i Load16(const std::array<char, 16>& table) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data()));
}

// Two frames a register: the bytes moved, each byte's bits reversed through
// two table look-ups of its nibbles, then the inversion.
__attribute__((target("ssse3"))) std::size_t ArrangeSsse3(const std::uint8_t* in, std::uint8_t* out,
                                                          std::size_t size, bool layers, bool bits,
                                                          std::uint64_t invert) {
    const __m128i order = Load16(layers ? SwappedLayers : KeptLayers);
    const __m128i lowToHigh = Load16(LowToHigh);
    const __m128i highToLow = Load16(HighToLow);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i flip = _mm_set1_epi64x(static_cast<long long>(invert));
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        // The shuffle always runs; with KeptLayers it leaves every byte in place.
        v = _mm_shuffle_epi8(v, order);
        if (bits) {
            const __m128i low = _mm_and_si128(v, nibble);
            // The 16-bit shift carries bits from the neighbouring byte into each byte's top, so
            // the AND with 0x0F keeps only this byte's high nibble.
            const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
            // Each nibble value, 0 to 15, indexes the 16-entry table. No index byte has its top
            // bit set, so the shuffle zeroes no byte.
            v = _mm_or_si128(_mm_shuffle_epi8(lowToHigh, low), _mm_shuffle_epi8(highToLow, high));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_xor_si128(v, flip));
    }
    // Returns the bytes done, a multiple of 16; fewer than 16 bytes are left for the plain loop.
    return at;
}

// The same four frames a register.
__attribute__((target("avx2"))) std::size_t ArrangeAvx2(const std::uint8_t* in, std::uint8_t* out,
                                                        std::size_t size, bool layers, bool bits,
                                                        std::uint64_t invert) {
    // The 256-bit shuffle works within each 128-bit lane, so the 16-byte tables are copied into
    // both lanes to treat all four frames alike.
    const __m256i order = _mm256_broadcastsi128_si256(Load16(layers ? SwappedLayers : KeptLayers));
    const __m256i lowToHigh = _mm256_broadcastsi128_si256(Load16(LowToHigh));
    const __m256i highToLow = _mm256_broadcastsi128_si256(Load16(HighToLow));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i flip = _mm256_set1_epi64x(static_cast<long long>(invert));
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at));
        v = _mm256_shuffle_epi8(v, order);
        if (bits) {
            const __m256i low = _mm256_and_si256(v, nibble);
            const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
            v = _mm256_or_si256(_mm256_shuffle_epi8(lowToHigh, low),
                                _mm256_shuffle_epi8(highToLow, high));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), _mm256_xor_si256(v, flip));
    }
    // A multiple of 32 is done; fewer than 32 bytes remain for the plain loop.
    return at;
}

#endif

} // namespace

void FrameArranger::Arrange(const std::uint8_t* in, std::uint8_t* out) const {
    // One frame: FrameBytes bytes at in and at out.
    Arrange(std::span(in, FrameBytes), std::span(out, FrameBytes));
}

void FrameArranger::Arrange(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
#if defined(DOVER_ARRANGE_X86)
    // The wide instructions take what fills their registers; the frames left
    // over go the plain way.
    std::size_t done = 0;
    if (Instructions == Width::Widest) {
        done = ArrangeAvx2(in.data(), out.data(), in.size(), LayersReversed, ReverseBits, Invert);
    } else if (Instructions == Width::Ssse3) {
        done = ArrangeSsse3(in.data(), out.data(), in.size(), LayersReversed, ReverseBits, Invert);
    }
    in = in.subspan(done);
    out = out.subspan(done);
#endif
    // The template instance is chosen here, so the per-frame loop tests no options.
    if (LayersReversed) {
        ReverseBits ? ArrangeAll<true, true>(in, out.data(), Invert)
                    : ArrangeAll<true, false>(in, out.data(), Invert);
    } else {
        ReverseBits ? ArrangeAll<false, true>(in, out.data(), Invert)
                    : ArrangeAll<false, false>(in, out.data(), Invert);
    }
}

} // namespace dover
