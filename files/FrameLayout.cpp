#include "files/FrameLayout.h"

#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QStringList>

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

// The frame as one 64-bit number, byte 0 the lowest, so that each change is a
// few operations on all eight bytes at once.
void FrameArranger::Arrange(const std::uint8_t* in, std::uint8_t* out) const {
    std::uint64_t frame = 0;
    for (std::size_t b = 0; b < FrameBytes; ++b) {
        frame |= std::uint64_t{in[b]} << (8 * b);
    }
    if (LayersReversed) {
        // Layer L's two bytes (16 bits) to layer 3 - L's place, keeping their order.
        frame = ((frame & 0x0000FFFF0000FFFFull) << 16) | ((frame >> 16) & 0x0000FFFF0000FFFFull);
        frame = (frame << 32) | (frame >> 32);
    }
    if (ReverseBits) {
        // Every byte's bits the other way round: halves, then pairs, then bits.
        frame = ((frame & 0x0F0F0F0F0F0F0F0Full) << 4) | ((frame >> 4) & 0x0F0F0F0F0F0F0F0Full);
        frame = ((frame & 0x3333333333333333ull) << 2) | ((frame >> 2) & 0x3333333333333333ull);
        frame = ((frame & 0x5555555555555555ull) << 1) | ((frame >> 1) & 0x5555555555555555ull);
    }
    frame ^= Invert;
    for (std::size_t b = 0; b < FrameBytes; ++b) {
        out[b] = static_cast<std::uint8_t>(frame >> (8 * b));
    }
}

void FrameArranger::Arrange(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    for (std::size_t at = 0; at + FrameBytes <= in.size(); at += FrameBytes) {
        Arrange(in.data() + at, out.data() + at);
    }
}

} // namespace dover
