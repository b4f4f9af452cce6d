// Arbitrary bytes as the scrolling text's text, as a dialog or the clipboard
// may hand it over: the UTF-8 reading, the fitting of the registry's values,
// and the frames of both paths.
//
// Checks: the fitted text is a prefix of the input of at most the longest
// length in letters; through the cube makes four frames a letter; around the
// sides twelve frames more than the text's columns, the first dark; the
// letters named as lacking a glyph are exactly those of the text that do.
#include "fuzz/FuzzCheck.h"
#include "model/CubeFont.h"
#include "model/Generators.h"

#include <cstdint>
#include <string>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GeneratorEntry& generator = GeneratorOf(GeneratorId::Text);
    const int longest = generator.Parameters[0].Maximum;

    const ParameterValues fitted = FittedValues(generator, {text, 0});
    const auto& kept = std::get<std::string>(fitted[0]);
    Require(text.empty() || text.starts_with(kept), "the fitted text is the input's beginning");
    Require(DecodeUtf8(kept).size() <= static_cast<std::size_t>(longest),
            "the fitted text is not longer than allowed");

    std::u32string letters = DecodeUtf8(text);
    Require(letters.size() <= text.size(), "no more letters than bytes");
    if (letters.empty()) {
        letters = U" ";
    }
    const auto through = ScrollingText(text, TextPath::Through);
    Require(through.size() == 4 * letters.size(), "through the cube: four frames a letter");

    int columns = -1;
    for (const char32_t letter : letters) {
        const Glyph* glyph = FontGlyph(letter);
        columns += 1 + (glyph != nullptr ? glyph->Width : FontGlyph(U' ')->Width);
    }
    const auto around = ScrollingText(text, TextPath::AroundSides);
    Require(around.size() == static_cast<std::size_t>(columns) + 12,
            "around the sides: twelve frames more than the columns");
    Require(around.front() == Frame{}, "around the sides: the first frame is dark");
    Require(!RunGenerator(generator, {text, 1}).empty(), "the registry makes frames");

    // The letters named as missing: each lacks a glyph, appears in the text,
    // and is named once; every letter of the text without one is named.
    const std::u32string missing = LettersWithoutGlyph(text);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        Require(FontGlyph(missing[i]) == nullptr, "a named letter has no glyph");
        Require(letters.find(missing[i]) != std::u32string::npos, "a named letter is in the text");
        Require(missing.find(missing[i]) == i, "each letter is named once");
    }
    for (const char32_t letter : letters) {
        Require(FontGlyph(letter) != nullptr || missing.find(letter) != std::u32string::npos,
                "every letter without a glyph is named");
    }
    return 0;
}
