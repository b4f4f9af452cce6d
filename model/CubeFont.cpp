/*
 * Turns the drawn glyph pictures into bit rows at compile time, finds a letter's glyph after
 * folding small letters to capitals, and decodes UTF-8 into code points. Pictures and Glyphs share
 * one order, so the index where FontGlyph finds a letter in Pictures is also the index of its
 * glyph in Glyphs. ReadLetter is the one decoding step: DecodeUtf8 keeps every letter it yields,
 * Utf8Prefix follows only their byte ends, and LettersWithoutGlyph passes the decoded text through
 * FontGlyph. The three therefore agree on where letters start and on which bytes become U+FFFD.
 */
#include "model/CubeFont.h"

namespace dover {

namespace {

// A glyph as drawn: four rows of the same length, '#' lit, '.' dark.
struct GlyphPicture {
    // The code point FontGlyph compares with. Only capitals need an entry, since a lookup first
    // folds small letters through Capital.
    char32_t Letter;
    std::array<std::string_view, GlyphRows> Rows;
};

// Every letter touches its first and last column, so that letters set one
// column apart look evenly spaced; the space is two dark columns.
constexpr GlyphPicture Pictures[] = {
    {'0', {"###", "#.#", "#.#", "###"}},
    {'1', {".#", "##", ".#", ".#"}},
    {'2', {"##.", "..#", ".#.", "###"}},
    {'3', {"###", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#"}},
    {'5', {"###", "##.", "..#", "##."}},
    {'6', {"#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#."}},
    {'8', {"###", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#"}},
    {'A', {".#.", "#.#", "###", "#.#"}},
    {'B', {"##.", "###", "#.#", "###"}},
    {'C', {".##", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "##."}},
    {'E', {"###", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#.."}},
    {'G', {".##", "#..", "#.#", ".##"}},
    {'H', {"#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "###"}},
    {'M', {"#..#", "####", "#..#", "#..#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#"}},
    {'O', {".##.", "#..#", "#..#", ".##."}},
    {'P', {"##.", "#.#", "##.", "#.."}},
    {'Q', {".##.", "#..#", "#.#.", ".#.#"}},
    {'R', {"##.", "#.#", "##.", "#.#"}},
    {'S', {".##", "#..", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", ".#."}},
    {'W', {"#..#", "#..#", "####", "#..#"}},
    {'X', {"#..#", ".##.", ".##.", "#..#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#."}},
    {'Z', {"####", "..#.", ".#..", "####"}},
    {U'А', {".#.", "#.#", "###", "#.#"}},
    {U'Б', {"###", "##.", "#.#", "##."}},
    {U'В', {"##.", "###", "#.#", "###"}},
    {U'Г', {"###", "#..", "#..", "#.."}},
    {U'Д', {".###", ".#.#", "####", "#..#"}},
    {U'Е', {"###", "##.", "#..", "###"}},
    {U'Ё', {"#.#", "###", "##.", "###"}},
    {U'Ж', {"#.#", ".#.", "###", "#.#"}},
    {U'З', {"##.", ".##", "..#", "##."}},
    {U'И', {"#..#", "#.##", "##.#", "#..#"}},
    {U'Й', {".##.", "#.##", "##.#", "#..#"}},
    {U'К', {"#.#", "##.", "#.#", "#.#"}},
    {U'Л', {".##", "#.#", "#.#", "#.#"}},
    {U'М', {"#..#", "####", "#..#", "#..#"}},
    {U'Н', {"#.#", "###", "#.#", "#.#"}},
    {U'О', {".##.", "#..#", "#..#", ".##."}},
    {U'П', {"###", "#.#", "#.#", "#.#"}},
    {U'Р', {"##.", "#.#", "##.", "#.."}},
    {U'С', {".##", "#..", "#..", ".##"}},
    {U'Т', {"###", ".#.", ".#.", ".#."}},
    {U'У', {"#.#", "#.#", ".##", "##."}},
    {U'Ф', {".#.", "###", "###", ".#."}},
    {U'Х', {"#..#", ".##.", ".##.", "#..#"}},
    {U'Ц', {"#.#.", "#.#.", "#.#.", "####"}},
    {U'Ч', {"#.#", "#.#", ".##", "..#"}},
    {U'Ш', {"#..#", "#..#", "#..#", "####"}},
    {U'Щ', {"#..#", "#..#", "####", "...#"}},
    {U'Ъ', {"##..", ".##.", ".#.#", ".##."}},
    {U'Ы', {"#..#", "##.#", "#.##", "##.#"}},
    {U'Ь', {"#..", "##.", "#.#", "##."}},
    {U'Э', {"##.", "..#", ".##", "##."}},
    {U'Ю', {"#.#.", "##.#", "##.#", "#.#."}},
    {U'Я', {".##", "#.#", ".##", "#.#"}},
    {' ', {"..", "..", "..", ".."}},
    {'.', {".", ".", ".", "#"}},
    {',', {"..", "..", ".#", "#."}},
    {'!', {"#", "#", ".", "#"}},
    {'-', {"..", "##", "..", ".."}},
    {':', {".", "#", ".", "#"}},
    {'+', {".#.", "###", ".#.", "..."}},
    {U'♥', {"#.#", "###", "###", ".#."}},
};

// Sets bit c of row r when column c of row r is '#': a row drawn "#.#" gives bits 0 and 2, the
// value 5. The width comes from row 0 alone. WellDrawn makes that safe by requiring every row to
// match it, and its cap of 4 columns keeps each shift inside the uint8_t row.
constexpr Glyph MakeGlyph(const GlyphPicture& picture) {
    Glyph glyph;
    glyph.Width = static_cast<int>(picture.Rows[0].size());
    for (std::size_t row = 0; row < GlyphRows; ++row) {
        for (std::size_t column = 0; column < picture.Rows[row].size(); ++column) {
            if (picture.Rows[row][column] == '#') {
                glyph.Rows[row] = static_cast<std::uint8_t>(glyph.Rows[row] | (1u << column));
            }
        }
    }
    return glyph;
}

constexpr std::size_t GlyphCount = std::size(Pictures);

constexpr std::array<Glyph, GlyphCount> MakeGlyphs() {
    std::array<Glyph, GlyphCount> glyphs{};
    for (std::size_t i = 0; i < GlyphCount; ++i) {
        glyphs[i] = MakeGlyph(Pictures[i]);
    }
    return glyphs;
}

// Built once at compile time in the order of Pictures, so Glyphs[i] is the glyph of
// Pictures[i].Letter.
constexpr std::array<Glyph, GlyphCount> Glyphs = MakeGlyphs();

// Checks each picture against the rules that MakeGlyph and Glyph rely on: a width of 1 to 4, every
// row that wide, and nothing but '#' and '.'. The static_assert below turns a broken picture into
// a compile error.
constexpr bool WellDrawn() {
    for (const GlyphPicture& picture : Pictures) {
        const std::size_t width = picture.Rows[0].size();
        if (width < 1 || width > 4) {
            return false;
        }
        for (std::string_view row : picture.Rows) {
            if (row.size() != width || row.find_first_not_of("#.") != std::string_view::npos) {
                return false;
            }
        }
    }
    return true;
}
static_assert(WellDrawn(), "every glyph is 4 rows of 1 to 4 columns of '#' and '.'");

// Small Latin and Cyrillic letters to capitals.
constexpr char32_t Capital(char32_t letter) {
    if (letter >= U'a' && letter <= U'z') {
        return letter - U'a' + U'A';
    }
    // The Cyrillic small letters а to я sit at one fixed distance from the capitals А to Я, so one
    // subtraction folds them, as 'q' - 'a' + 'A' gives 'Q' in the Latin case.
    if (letter >= U'а' && letter <= U'я') {
        return letter - U'а' + U'А';
    }
    // ё lies outside the а–я block, so it needs a case of its own.
    if (letter == U'ё') {
        return U'Ё';
    }
    return letter;
}

} // namespace

// A linear search. A letter with no picture, U+FFFD among them, gives nullptr, and if a letter had
// two pictures the first one would win.
const Glyph* FontGlyph(char32_t letter) {
    const char32_t capital = Capital(letter);
    for (std::size_t i = 0; i < GlyphCount; ++i) {
        if (Pictures[i].Letter == capital) {
            return &Glyphs[i];
        }
    }
    return nullptr;
}

// Malformed bytes reach this loop as U+FFFD and so are reported like any other missing letter. The
// find on the growing result keeps each letter once, in first-seen order.
std::u32string LettersWithoutGlyph(std::string_view text) {
    std::u32string missing;
    for (char32_t letter : DecodeUtf8(text)) {
        if (FontGlyph(letter) == nullptr && missing.find(letter) == std::u32string::npos) {
            missing.push_back(letter);
        }
    }
    return missing;
}

namespace {

struct Letter {
    char32_t Value;
    std::size_t Next; // the byte after it
};

// The letter that begins at byte `at` of `text` (at < text.size()).
Letter ReadLetter(std::string_view text, std::size_t at) {
    constexpr char32_t Replacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The sequence's length, the lead byte's payload, and the smallest code
    // point it may carry (a longer form of a smaller one is refused).
    std::size_t length = 1;
    char32_t letter = lead;
    char32_t smallest = 0;
    // Lead bytes F0–F4 start four-byte sequences, E0–EF three and C2–DF two, and each mask keeps
    // the payload bits below the length marker. C0 and C1 could only begin overlong forms and F5
    // and above would pass U+10FFFF, so they fall to the replacement, together with stray
    // continuation bytes 80–BF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        letter = lead & 0x07u;
        smallest = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        letter = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        letter = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0x80) {
        // A byte that cannot lead a sequence costs one byte, so decoding resumes right after it.
        return {Replacement, at + 1};
    }
    // An ASCII byte keeps length 1 and smallest 0, so the loop never runs and the byte passes as
    // itself.
    std::size_t next = at + 1;
    // Stops at the end of the text, at the sequence's length, or at the first byte that is not
    // 10xxxxxx; each continuation byte adds six bits. For D0 96: the lead gives 0x10, then (0x10
    // << 6) | 0x16 = 0x416.
    for (; next < text.size() && next < at + length; ++next) {
        const auto byte = static_cast<unsigned char>(text[next]);
        if ((byte & 0xC0u) != 0x80u) {
            break;
        }
        letter = (letter << 6) | (byte & 0x3Fu);
    }
    // A sequence cut short ends before the byte that cut it.
    const bool whole = next == at + length;
    // Overlong forms (E0 80 80 yields 0, below 0x800), values past U+10FFFF and the surrogates
    // D800–DFFF all become U+FFFD. A cut sequence such as E2 41 yields U+FFFD with Next at the 41,
    // which is then read as 'A'.
    const bool valid = whole && letter >= smallest && letter <= 0x10FFFF &&
                       !(letter >= 0xD800 && letter <= 0xDFFF);
    return {valid ? letter : Replacement, next};
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string letters;
    // One slot per byte is the most letters the text can give, since each letter takes at least
    // one byte.
    letters.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Letter letter = ReadLetter(text, at);
        letters.push_back(letter.Value);
        at = letter.Next;
    }
    return letters;
}

// Walks the same boundaries as DecodeUtf8 and stops at the end of the text, so asking for more
// letters than there are gives text.size(). For "Жx" (bytes D0 96 78), a count of 1 gives 2.
std::size_t Utf8Prefix(std::string_view text, std::size_t letters) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < letters; ++count) {
        at = ReadLetter(text, at).Next;
    }
    return at;
}

} // namespace dover
