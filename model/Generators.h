#pragma once

// Effect generators: pure functions that make a run of frames (a plane
// sweeping, rain, sparkle, a growing box, a spinning plane, scrolling text),
// and their registry. Each registry entry describes its parameters as data
// (kind, range, default), so that one dialog serves every generator, and makes
// its frames from values in that description's order.
//
// Random effects use their own small generator (SplitMix64), so the same seed
// gives the same frames on every platform and with every standard library.

#include "model/Frame.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dover {

enum class Axis : std::uint8_t { X, Y, Z };

// The plane of all LEDs with coordinate 0, 1, 2, 3 along `axis` in turn (one
// way: 4 frames), or there and back without repeating the ends (6 frames, so
// that the run loops smoothly); all of it `repeats` times.
std::vector<Frame> PlaneSweep(Axis axis, bool thereAndBack, int repeats);

// Drops fall one layer a frame and leave at the bottom; each frame `drops` new
// ones start at random places of the top layer (two may meet).
std::vector<Frame> Rain(int frames, int drops, std::uint32_t seed);

// Each frame lights `perFrame` different LEDs chosen at random.
std::vector<Frame> Sparkle(int perFrame, int frames, std::uint32_t seed);

enum class BoxOrigin : std::uint8_t { Corner, Centre };
enum class BoxMotion : std::uint8_t { Grow, Shrink, GrowAndShrink };

// A box that grows from the top back left corner (sides 1 to 4) or from the
// centre (sides 2 and 4), or shrinks back, or both (the ends not repeated).
// `edgesOnly`: only the box's twelve edges are lit, else the whole box.
std::vector<Frame> BoxGrowShrink(BoxOrigin origin, BoxMotion motion, bool edgesOnly, int repeats);

// A vertical plane through the centre turning about the vertical axis, one
// twelfth of a turn a frame (12 frames a turn), clockwise or not seen from the
// top. Frame 0 is the diagonal plane from the back left to the front right.
std::vector<Frame> Spin(bool clockwise, int turns);

enum class TextPath : std::uint8_t { AroundSides, Through };

// `text` (UTF-8) in the cube's 4x4 font, its rows on the four layers.
// AroundSides: the letters, one dark column apart, run along the twelve
// columns around the side faces: they come in on the left face, pass along
// the back and the right face and read left to right across the front before
// they leave; one column a frame, from the first frame, all dark, until the
// last column has reached the front's left edge. Through: each letter in turn
// on a plane that moves from the back to the front, four frames a letter.
// Letters the font lacks are shown as spaces; an empty text as one space.
std::vector<Frame> ScrollingText(std::string_view text, TextPath path);

// ---- The registry

enum class ParameterKind : std::uint8_t {
    Number, // an integer in [Minimum, Maximum]
    Choice, // an index into Options
    Text,   // a text of Minimum to Maximum letters
};

struct GeneratorParameter {
    // A stable name: "frames", "seed", ...
    std::string_view Key;
    // The dialog's label: a Russian source text, translated under
    // GeneratorContext like every other text of the registry.
    const char* Label;
    ParameterKind Kind;
    int Minimum;
    int Maximum;
    int Default;                          // Number and Choice
    std::span<const char* const> Options; // Choice
    const char* DefaultText;              // Text (UTF-8)
};

// A value of each parameter, in the order of the entry's Parameters: an int
// for Number and Choice, a UTF-8 string for Text.
using ParameterValue = std::variant<int, std::string>;
using ParameterValues = std::vector<ParameterValue>;

enum class GeneratorId : std::uint8_t { PlaneSweep, Rain, Sparkle, Box, Spin, Text };

inline constexpr char GeneratorContext[] = "Generators";

struct GeneratorEntry {
    GeneratorId Id;
    std::string_view Key;
    // The menu text and dialog title (Russian source text).
    const char* Name;
    std::span<const GeneratorParameter> Parameters;
    // Makes the frames from values that FittedValues has made valid: at least
    // one frame for every such set of values.
    std::vector<Frame> (*Make)(const ParameterValues& values);
};

// Every generator, in GeneratorId order (which is also menu order).
std::span<const GeneratorEntry> Generators();
const GeneratorEntry& GeneratorOf(GeneratorId id);
// The generator named `key`, or nullptr.
const GeneratorEntry* FindGenerator(std::string_view key);

ParameterValues DefaultValues(const GeneratorEntry& generator);
// `values` made valid for `generator`: a value missing or of the wrong kind
// takes the default; numbers and choices are brought into their range; a text
// longer than the longest allowed is cut, one shorter than the shortest takes
// the default text.
ParameterValues FittedValues(const GeneratorEntry& generator, const ParameterValues& values);
// What the generator cannot show of `values` (fitted first): the letters of
// its texts that the font has no glyph for, each once, in order; empty when
// it shows everything.
std::u32string UnshownLetters(const GeneratorEntry& generator, const ParameterValues& values);
// The generator's frames for `values`, fitted first.
std::vector<Frame> RunGenerator(const GeneratorEntry& generator, const ParameterValues& values);

} // namespace dover
