#include "files/FrameLayout.h"

#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <bit>
#include <cstring>

namespace dover {

namespace {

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
    return ids.isEmpty() ? QStringLiteral("none") : ids.join(u' ');
}

std::optional<ExportOptions> ParseExportOptionIds(QStringView ids) {
    ExportOptions options;
    if (ids.trimmed() == u"none") {
        return options;
    }
    for (QStringView id : ids.split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<ExportOption> option = FindExportOption(id);
        if (!option) {
            return std::nullopt;
        }
        options |= *option;
    }
    return options;
}

FrameArranger::FrameArranger(ExportOptions options)
    : ReverseBits(options.testFlag(ExportOption::MsbFirst)),
      LayersReversed(options.testFlag(ExportOption::LayerDFirst)),
      Invert(options.testFlag(ExportOption::ActiveLow) ? ~std::uint64_t{0} : 0),
      Identity(!(options & LayoutOptions)) {}

namespace {

// The frame as one 64-bit number, byte 0 the lowest, so that each change is a
// few operations on all eight bytes at once.
std::uint64_t FrameNumber(const std::uint8_t* in) {
    std::uint64_t frame = 0;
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
    for (std::size_t at = 0; at + FrameBytes <= in.size(); at += FrameBytes) {
        std::uint64_t frame = FrameNumber(in.data() + at);
        if constexpr (Layers) {
            frame = LayersSwapped(frame);
        }
        if constexpr (Bits) {
            frame = BitsReversed(frame);
        }
        PutFrameNumber(frame ^ invert, out + at);
    }
}

} // namespace

void FrameArranger::Arrange(const std::uint8_t* in, std::uint8_t* out) const {
    Arrange(std::span(in, FrameBytes), std::span(out, FrameBytes));
}

void FrameArranger::Arrange(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    if (LayersReversed) {
        ReverseBits ? ArrangeAll<true, true>(in, out.data(), Invert)
                    : ArrangeAll<true, false>(in, out.data(), Invert);
    } else {
        ReverseBits ? ArrangeAll<false, true>(in, out.data(), Invert)
                    : ArrangeAll<false, false>(in, out.data(), Invert);
    }
}

} // namespace dover
