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

std::uint8_t Reversed(std::uint8_t value) {
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((value >> bit) & 1) {
            reversed = static_cast<std::uint8_t>(reversed | (0x80 >> bit));
        }
    }
    return reversed;
}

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
    : LayersReversed(options.testFlag(ExportOption::LayerDFirst)),
      Identity(!(options & LayoutOptions)) {
    const bool reverse = options.testFlag(ExportOption::MsbFirst);
    const std::uint8_t invert = options.testFlag(ExportOption::ActiveLow) ? 0xFF : 0x00;
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        ByteMap[value] = static_cast<std::uint8_t>((reverse ? Reversed(byte) : byte) ^ invert);
    }
}

void FrameArranger::Arrange(const std::uint8_t* in, std::uint8_t* out) const {
    for (std::size_t b = 0; b < FrameBytes; ++b) {
        // Layer L's two bytes go to layer 3 - L's place, keeping their order.
        const std::size_t from = LayersReversed ? (6 - (b & ~std::size_t{1})) + (b & 1) : b;
        out[b] = ByteMap[in[from]];
    }
}

void FrameArranger::Arrange(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    for (std::size_t at = 0; at + FrameBytes <= in.size(); at += FrameBytes) {
        Arrange(in.data() + at, out.data() + at);
    }
}

} // namespace dover
