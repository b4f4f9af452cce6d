#pragma once

// The ways an export may lay out the bits of a frame for the firmware that
// reads it, as switches: which bit of a byte the lowest LED takes, which layer
// comes first, whether a lit LED is a 1 or a 0, and whether the frame
// durations go along. Each export profile says which of them it offers.

#include <QFlags>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace dover {

enum class ExportOption : unsigned {
    // The lowest LED of a byte (of a word, in the layer words) is its most
    // significant bit, not its least.
    MsbFirst = 0x1,
    // The bottom layer (D) comes first and the top one (A) last; within a
    // layer its rows 0-1 byte still comes before its rows 2-3 byte.
    LayerDFirst = 0x2,
    // Every bit inverted: 0 is a lit LED (for LEDs that sink to the driver).
    ActiveLow = 0x4,
    // The frame durations (ms) are written after the frames.
    Durations = 0x8,
};
Q_DECLARE_FLAGS(ExportOptions, ExportOption)

} // namespace dover

// At global scope, as Qt asks: inside the namespace these operators would hide
// Qt's own (Qt::CTRL | Qt::Key_S) from every file of the namespace that sees them.
Q_DECLARE_OPERATORS_FOR_FLAGS(dover::ExportOptions)

namespace dover {

// The options that change the frame bytes (all but Durations).
inline constexpr ExportOptions LayoutOptions =
    ExportOptions(ExportOption::MsbFirst) | ExportOption::LayerDFirst | ExportOption::ActiveLow;

struct ExportOptionEntry {
    ExportOption option;
    const char* id;          // the command line's name: "msb", "d-first", ...
    const char* displayName; // Russian, for the export dialog
};

// Every option, in the order they are shown and written.
std::span<const ExportOptionEntry> ExportOptionEntries();
// The option's display name in the interface's language.
QString OptionDisplayName(const ExportOptionEntry& entry);
std::optional<ExportOption> FindExportOption(QStringView id);
// The ids of the options that are set, separated by one blank ("msb d-first"),
// or "none".
QString ExportOptionIds(ExportOptions options);
// The reverse of ExportOptionIds; nothing when a word is no option's id.
std::optional<ExportOptions> ParseExportOptionIds(QStringView ids);

// Lays out frames as the options say. Every change it makes undoes itself:
// arranging an arranged frame with the same options gives the frame back, so
// the readers of the exports use it too. Whole frames are arranged 32 or 16
// bytes at a time where the processor can (AVX2, SSSE3 on x86-64).
class FrameArranger {
public:
    // The instructions frames are arranged with: the widest the processor
    // has, or narrower ones (for tests that compare them; all give the same
    // frames).
    enum class Width { Widest, Ssse3, Plain };

    explicit FrameArranger(ExportOptions options, Width width = Width::Widest);

    // Nothing to change: the frames go out as the animation holds them.
    bool IsIdentity() const { return Identity; }
    // Frame `in` (8 bytes) laid out into `out` (8 bytes; not `in`).
    void Arrange(const std::uint8_t* in, std::uint8_t* out) const;
    // Whole frames, `out` as large as `in`.
    void Arrange(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;

private:
    bool ReverseBits = false;
    bool LayersReversed = false;
    std::uint64_t Invert = 0;
    bool Identity = true;
    Width Instructions = Width::Plain;
};

} // namespace dover
