#pragma once

// The font of the scrolling text: capital Latin and Cyrillic letters, digits
// and a few signs, each at most 4 columns wide and exactly 4 rows high, so
// that a letter fits one face of the cube. Small letters are shown as capitals.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dover {

inline constexpr int GlyphRows = 4;

// One letter: row 0 is the top; bit c of a row is column c, 0 the leftmost.
// The columns used start at column 0 and run to Width - 1.
struct Glyph {
    std::array<std::uint8_t, GlyphRows> Rows{};
    int Width = 0;
};

// The glyph of `letter`, or nullptr when the font has none.
const Glyph* FontGlyph(char32_t letter);

// The letters of `text` (UTF-8) that the font has no glyph for, each once, in
// the order they first appear: what the scrolling text shows as spaces.
std::u32string LettersWithoutGlyph(std::string_view text);

// `text` decoded from UTF-8, one code point a letter. A byte that does not
// begin a well-formed sequence becomes U+FFFD (which the font has no glyph for).
std::u32string DecodeUtf8(std::string_view text);
// The length in bytes of the first `letters` letters of `text`, as DecodeUtf8
// counts them.
std::size_t Utf8Prefix(std::string_view text, std::size_t letters);

} // namespace dover
