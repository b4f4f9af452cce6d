/*
 * Builds animations from a few parameters. Each generator builds a list of FrameBits words, one
 * bit an LED (LED number 16·layer + 4·row + column), and turns them into Frames at the end. A
 * table pairs each generator with its key, label, parameter descriptions and an adapter that
 * unpacks a ParameterValues list into the generator's arguments. RunGenerator first fits the
 * values to those descriptions and only then calls the adapter, so the adapters can read each
 * value by position and type. The random generators draw from a SmallRandom made from their seed,
 * so one seed always gives the same frames.
 */
#include "model/Generators.h"

#include "model/CubeFont.h"
#include "model/LedAddressing.h"
#include "model/Registry.h"
#include "model/TextSource.h"
#include "model/Transforms.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace dover {

namespace {

// SplitMix64: a tiny generator whose output is fixed by its seed alone.
class SmallRandom {
public:
    explicit SmallRandom(std::uint64_t seed) : State(seed) {}

    // Each call first moves State by a fixed step and then mixes a copy of it, so the sequence
    // depends on the seed alone.
    std::uint64_t Next() {
        State += 0x9E37'79B9'7F4A'7C15;
        std::uint64_t z = State;
        z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9;
        z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EB;
        return z ^ (z >> 31);
    }

    // A number in [0, bound), bound > 0: the top 32 bits scaled down.
    int Below(int bound) {
        // The top 32 bits form a fraction of 2^32, which is scaled to `bound`. For example, top
        // bits 2^31 (one half) with bound 16 give (2^31·16) >> 32 = 8. The result is below `bound`
        // because the top bits are below 2^32.
        return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(bound)) >> 32);
    }

private:
    std::uint64_t State;
};

// Converts each word with FrameOfBits and keeps the order of `bits`.
std::vector<Frame> FramesOf(const std::vector<FrameBits>& bits) {
    std::vector<Frame> frames;
    frames.reserve(bits.size());
    for (const FrameBits word : bits) {
        frames.push_back(FrameOfBits(word));
    }
    return frames;
}

// `cycle` played `times` times.
std::vector<Frame> Repeated(const std::vector<FrameBits>& cycle, int times) {
    // A `times` below 1 counts as 1, so the result always holds at least one cycle.
    std::vector<FrameBits> all;
    all.reserve(cycle.size() * static_cast<std::size_t>(std::max(times, 1)));
    for (int i = 0; i < std::max(times, 1); ++i) {
        all.insert(all.end(), cycle.begin(), cycle.end());
    }
    return FramesOf(all);
}

// The steps 0 .. last, and with `back` down again to 1.
std::vector<int> Steps(int first, int last, bool back) {
    std::vector<int> steps;
    for (int step = first; step <= last; ++step) {
        steps.push_back(step);
    }
    // The way back stops above `first`, so a repeated cycle does not show its ends twice. Steps(0,
    // 3, true) gives 0 1 2 3 2 1, and Steps(1, 4, true) gives 1 2 3 4 3 2.
    for (int step = last - 1; back && step > first; --step) {
        steps.push_back(step);
    }
    return steps;
}

// Every LED whose coordinate along `axis` is `at`.
FrameBits Plane(Axis axis, int at) {
    FrameBits plane = 0;
    for (int led = 0; led < LedCount; ++led) {
        // The coordinates come from the LED number 16·z + 4·y + x: x is the number mod 4, y is the
        // number / 4 mod 4, and z is the number / 16.
        const int coordinate = axis == Axis::X ? led % 4 : axis == Axis::Y ? led / 4 % 4 : led / 16;
        if (coordinate == at) {
            plane |= LedMask(led);
        }
    }
    return plane;
}

// The box from `low` to `high` on all three axes, whole or its edges only (the
// LEDs with at least two coordinates on the box's faces).
FrameBits Box(int low, int high, bool edgesOnly) {
    FrameBits box = 0;
    for (int layer = low; layer <= high; ++layer) {
        for (int row = low; row <= high; ++row) {
            for (int column = low; column <= high; ++column) {
                // onFace gives 1 when a coordinate lies on one of the box's two bounds. Two or
                // more such coordinates put a cell on an edge or a corner. A box 2 wide has every
                // cell on its faces, so its edges-only form and its whole form are the same.
                const auto onFace = [&](int value) {
                    return value == low || value == high ? 1 : 0;
                };
                if (!edgesOnly || onFace(layer) + onFace(row) + onFace(column) >= 2) {
                    box |= LedMask(LedNumber(layer, row, column));
                }
            }
        }
    }
    return box;
}

// The six lines through the centre of a layer, in clockwise order seen from
// the top, each joining two opposite cells of the layer's outer ring; every
// line has four cells, as (row, column) pairs.
constexpr std::array<std::array<std::array<int, 2>, 4>, 6> SpinLines = {{
    {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {{{0, 1}, {1, 1}, {2, 2}, {3, 2}}},
    {{{0, 2}, {1, 2}, {2, 1}, {3, 1}}},
    {{{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    {{{1, 3}, {1, 2}, {2, 1}, {2, 0}}},
    {{{2, 3}, {2, 2}, {1, 1}, {1, 0}}},
}};

// The columns of `text` set in the font, each column 4 bits (bit L lit in
// layer L), letters one dark column apart.
std::vector<std::uint8_t> TextColumns(const std::u32string& letters) {
    std::vector<std::uint8_t> columns;
    const Glyph* space = FontGlyph(U' ');
    // A letter without a glyph is drawn as the space glyph. The dark separator column is pushed
    // before every letter but the first, so no column trails the text.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Glyph* glyph = FontGlyph(letters[i]);
        if (glyph == nullptr) {
            glyph = space;
        }
        if (i > 0) {
            columns.push_back(0);
        }
        for (int column = 0; column < glyph->Width; ++column) {
            std::uint8_t bits = 0;
            for (int row = 0; row < GlyphRows; ++row) {
                // Bit `column` of glyph row `row` becomes bit `row` of the column. Glyph row r
                // therefore lights layer r.
                bits = static_cast<std::uint8_t>(
                    bits | (((glyph->Rows[static_cast<std::size_t>(row)] >> column) & 1) << row));
            }
            columns.push_back(bits);
        }
    }
    return columns;
}

// The twelve cells around a layer's edge in the order the text runs along
// them: the front row from the left, the right column to the back, the back
// row to the left, the left column to the front. The text moves towards the
// start of this list, so it reads left to right on the front face.
constexpr std::array<std::array<int, 2>, 12> SideRing = {{
    {3, 0},
    {3, 1},
    {3, 2},
    {3, 3},
    {2, 3},
    {1, 3},
    {0, 3},
    {0, 2},
    {0, 1},
    {0, 0},
    {1, 0},
    {2, 0},
}};

std::vector<Frame> TextAroundSides(const std::u32string& letters) {
    const std::vector<std::uint8_t> columns = TextColumns(letters);
    // Column t + slot - ring lies in the text only for 0 <= column < count. Example: a text of 3
    // columns gives 3 + 12 = 15 frames. Frame 0 lights no slot. Frame 14 lights slots 0, 10 and 11
    // with columns 2, 0 and 1.
    const int ring = static_cast<int>(SideRing.size());
    const int count = static_cast<int>(columns.size());
    // Frame t shows text column t + slot - ring at ring slot `slot`: frame 0
    // is dark, the last one has the last column at slot 0.
    std::vector<FrameBits> frames;
    for (int t = 0; t < count + ring; ++t) {
        FrameBits bits = 0;
        for (int slot = 0; slot < ring; ++slot) {
            const int column = t + slot - ring;
            if (column < 0 || column >= count) {
                continue;
            }
            const auto [row, col] = SideRing[static_cast<std::size_t>(slot)];
            for (int layer = 0; layer < LayerCount; ++layer) {
                if ((columns[static_cast<std::size_t>(column)] >> layer) & 1) {
                    bits |= LedMask(LedNumber(layer, row, col));
                }
            }
        }
        frames.push_back(bits);
    }
    return FramesOf(frames);
}

std::vector<Frame> TextThrough(const std::u32string& letters) {
    const Glyph* space = FontGlyph(U' ');
    std::vector<FrameBits> frames;
    for (const char32_t letter : letters) {
        const Glyph* glyph = FontGlyph(letter);
        if (glyph == nullptr) {
            glyph = space;
        }
        // Narrow letters stand in the middle of the face.
        const int indent = (4 - glyph->Width) / 2;
        FrameBits backPlane = 0;
        for (int layer = 0; layer < LayerCount; ++layer) {
            const auto rowBits =
                static_cast<FrameBits>(glyph->Rows[static_cast<std::size_t>(layer)]) << indent;
            // Glyph row L, shifted, fills row 0 of layer L. Layer L starts at bit 16·L.
            backPlane |= rowBits << (16 * layer);
        }
        // Each letter takes four frames. The shift of 4·row moves the glyph plane from row 0, the
        // back row, to row 3, the front row.
        for (int row = 0; row < 4; ++row) {
            frames.push_back(backPlane << (4 * row));
        }
    }
    return FramesOf(frames);
}

// ---- Registry adapters: values arrive fitted, in parameter order.

int Number(const ParameterValues& values, std::size_t index) {
    // Values reach the adapters only through RunGenerator, already fitted, so every number
    // parameter holds an int here.
    return std::get<int>(values[index]);
}

std::vector<Frame> MakePlaneSweep(const ParameterValues& v) {
    // A choice index is cast straight to its enum, so each option list must follow the order of
    // the enum it feeds. Choice 0 of "motion" means there and back.
    return PlaneSweep(static_cast<Axis>(Number(v, 0)), Number(v, 1) == 0, Number(v, 2));
}
std::vector<Frame> MakeRain(const ParameterValues& v) {
    // The seed parameter is at most LargestSeed, so it fits a uint32_t without loss.
    return Rain(Number(v, 0), Number(v, 1), static_cast<std::uint32_t>(Number(v, 2)));
}
std::vector<Frame> MakeSparkle(const ParameterValues& v) {
    return Sparkle(Number(v, 0), Number(v, 1), static_cast<std::uint32_t>(Number(v, 2)));
}
std::vector<Frame> MakeBox(const ParameterValues& v) {
    // Style choice 0 becomes edgesOnly = true.
    return BoxGrowShrink(static_cast<BoxOrigin>(Number(v, 0)), static_cast<BoxMotion>(Number(v, 1)),
                         Number(v, 2) == 0, Number(v, 3));
}
std::vector<Frame> MakeSpin(const ParameterValues& v) {
    // Direction choice 0 becomes clockwise = true.
    return Spin(Number(v, 0) == 0, Number(v, 1));
}
std::vector<Frame> MakeText(const ParameterValues& v) {
    return ScrollingText(std::get<std::string>(v[0]), static_cast<TextPath>(Number(v, 1)));
}

constexpr int LargestSeed = 2'147'483'647;
constexpr int MostFrames = 1000;
constexpr int MostRepeats = 100;
constexpr int LongestText = 200;

constexpr const char* AxisOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "X (слева направо)"),
    QT_TRANSLATE_NOOP("Generators", "Y (сзади вперёд)"),
    QT_TRANSLATE_NOOP("Generators", "Z (сверху вниз)"),
};
constexpr const char* SweepOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "Туда и обратно"),
    QT_TRANSLATE_NOOP("Generators", "В одну сторону"),
};
constexpr const char* OriginOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "Из угла"),
    QT_TRANSLATE_NOOP("Generators", "Из центра"),
};
constexpr const char* MotionOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "Рост"),
    QT_TRANSLATE_NOOP("Generators", "Сжатие"),
    QT_TRANSLATE_NOOP("Generators", "Рост и сжатие"),
};
constexpr const char* BoxStyleOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "Только рёбра"),
    QT_TRANSLATE_NOOP("Generators", "Сплошной"),
};
constexpr const char* TurnOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "По часовой стрелке"),
    QT_TRANSLATE_NOOP("Generators", "Против часовой стрелки"),
};
constexpr const char* PathOptions[] = {
    QT_TRANSLATE_NOOP("Generators", "По боковым граням"),
    QT_TRANSLATE_NOOP("Generators", "Сквозь куб"),
};

using K = ParameterKind;

constexpr GeneratorParameter Choice(std::string_view key, const char* label,
                                    std::span<const char* const> options) {
    // A choice ranges over the indices of its options, 0 to size - 1, and starts on option 0.
    return {key, label, K::Choice, 0, static_cast<int>(options.size()) - 1, 0, options, ""};
}
constexpr GeneratorParameter Count(std::string_view key, const char* label, int minimum,
                                   int maximum, int byDefault) {
    return {key, label, K::Number, minimum, maximum, byDefault, {}, ""};
}
constexpr GeneratorParameter Seed() {
    // The seed may be 0 to LargestSeed and starts at 1.
    return Count("seed", QT_TRANSLATE_NOOP("Generators", "Зерно случайности"), 0, LargestSeed, 1);
}
constexpr GeneratorParameter Repeats() {
    return Count("repeats", QT_TRANSLATE_NOOP("Generators", "Повторов"), 1, MostRepeats, 1);
}

constexpr GeneratorParameter SweepParameters[] = {
    Choice("axis", QT_TRANSLATE_NOOP("Generators", "Ось"), AxisOptions),
    Choice("motion", QT_TRANSLATE_NOOP("Generators", "Ход"), SweepOptions),
    Repeats(),
};
constexpr GeneratorParameter RainParameters[] = {
    Count("frames", QT_TRANSLATE_NOOP("Generators", "Кадров"), 1, MostFrames, 32),
    Count("drops", QT_TRANSLATE_NOOP("Generators", "Капель за кадр"), 1, 16, 2),
    Seed(),
};
constexpr GeneratorParameter SparkleParameters[] = {
    Count("per-frame", QT_TRANSLATE_NOOP("Generators", "Светодиодов в кадре"), 1, LedCount, 4),
    Count("frames", QT_TRANSLATE_NOOP("Generators", "Кадров"), 1, MostFrames, 16),
    Seed(),
};
constexpr GeneratorParameter BoxParameters[] = {
    Choice("origin", QT_TRANSLATE_NOOP("Generators", "Откуда"), OriginOptions),
    Choice("motion", QT_TRANSLATE_NOOP("Generators", "Движение"), MotionOptions),
    Choice("style", QT_TRANSLATE_NOOP("Generators", "Вид"), BoxStyleOptions),
    Repeats(),
};
constexpr GeneratorParameter SpinParameters[] = {
    Choice("direction", QT_TRANSLATE_NOOP("Generators", "Направление (вид сверху)"), TurnOptions),
    Count("turns", QT_TRANSLATE_NOOP("Generators", "Оборотов"), 1, MostRepeats, 1),
};
constexpr GeneratorParameter TextParameters[] = {
    {"text", QT_TRANSLATE_NOOP("Generators", "Текст"), K::Text, 1, LongestText, 0, {}, "ПРИВЕТ"},
    Choice("path", QT_TRANSLATE_NOOP("Generators", "Путь"), PathOptions),
};

using Id = GeneratorId;

constexpr GeneratorEntry GeneratorTable[] = {
    {Id::PlaneSweep, "plane-sweep", QT_TRANSLATE_NOOP("Generators", "Бегущая плоскость"),
     SweepParameters, MakePlaneSweep},
    {Id::Rain, "rain", QT_TRANSLATE_NOOP("Generators", "Дождь"), RainParameters, MakeRain},
    {Id::Sparkle, "sparkle", QT_TRANSLATE_NOOP("Generators", "Искры"), SparkleParameters,
     MakeSparkle},
    {Id::Box, "box", QT_TRANSLATE_NOOP("Generators", "Растущий куб"), BoxParameters, MakeBox},
    {Id::Spin, "spin", QT_TRANSLATE_NOOP("Generators", "Вращение плоскости"), SpinParameters,
     MakeSpin},
    {Id::Text, "text", QT_TRANSLATE_NOOP("Generators", "Бегущая строка"), TextParameters, MakeText},
};

// GeneratorOf uses the id as an array index, so the entries must stay in GeneratorId order.
static_assert(InIdOrder<GeneratorEntry>(GeneratorTable), "GeneratorOf indexes the table by id");

// Text parameters default to DefaultText. All other kinds default to the int Default.
ParameterValue DefaultValue(const GeneratorParameter& parameter) {
    if (parameter.Kind == K::Text) {
        return std::string(parameter.DefaultText);
    }
    return parameter.Default;
}

} // namespace

std::vector<Frame> PlaneSweep(Axis axis, bool thereAndBack, int repeats) {
    std::vector<FrameBits> cycle;
    // Four planes, 0 to 3, along the axis. With thereAndBack the cycle returns through 2 and 1, so
    // it repeats without a jump.
    for (const int at : Steps(0, 3, thereAndBack)) {
        cycle.push_back(Plane(axis, at));
    }
    return Repeated(cycle, repeats);
}

std::vector<Frame> Rain(int frames, int drops, std::uint32_t seed) {
    SmallRandom random(seed);
    std::vector<FrameBits> all;
    FrameBits bits = 0;
    // At least one frame is always made.
    for (int frame = 0; frame < std::max(frames, 1); ++frame) {
        // The old drops are moved first, so the new ones always appear where the shift has just
        // left.
        bits = ShiftDown(bits, false);
        for (int drop = 0; drop < drops; ++drop) {
            // Drops land on LEDs 0 to 15, which are layer 0. Two drops may hit the same LED, so a
            // frame can gain fewer than `drops` lit LEDs.
            bits |= LedMask(random.Below(16));
        }
        all.push_back(bits);
    }
    return FramesOf(all);
}

std::vector<Frame> Sparkle(int perFrame, int frames, std::uint32_t seed) {
    SmallRandom random(seed);
    // A request above LedCount lights every LED. A request below 0 lights none.
    const int lit = std::clamp(perFrame, 0, LedCount);
    std::vector<FrameBits> all;
    for (int frame = 0; frame < std::max(frames, 1); ++frame) {
        // The first `lit` places of a shuffle of the 64 LEDs, begun afresh for
        // every frame.
        std::array<int, LedCount> order{};
        std::iota(order.begin(), order.end(), 0);
        FrameBits bits = 0;
        for (int i = 0; i < lit; ++i) {
            // This is a partial Fisher–Yates shuffle: place i takes one of the LEDs not yet
            // picked. Each frame therefore lights exactly `lit` distinct LEDs, although the random
            // stream carries on from frame to frame.
            const int pick = i + random.Below(LedCount - i);
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(pick)]);
            bits |= LedMask(order[static_cast<std::size_t>(i)]);
        }
        all.push_back(bits);
    }
    return FramesOf(all);
}

std::vector<Frame> BoxGrowShrink(BoxOrigin origin, BoxMotion motion, bool edgesOnly, int repeats) {
    // Step k of a corner box runs from 0 to k - 1 (k = 1 to 4); of a centre
    // box from 2 - k to 1 + k (k = 1, 2).
    const bool fromCorner = origin == BoxOrigin::Corner;
    // Corner with GrowAndShrink gives steps 1 2 3 4 3 2. Centre with Shrink gives steps 2 1, that
    // is Box(0, 3) and then Box(1, 2).
    std::vector<int> steps = Steps(1, fromCorner ? 4 : 2, motion == BoxMotion::GrowAndShrink);
    if (motion == BoxMotion::Shrink) {
        std::reverse(steps.begin(), steps.end());
    }
    std::vector<FrameBits> cycle;
    for (const int k : steps) {
        cycle.push_back(fromCorner ? Box(0, k - 1, edgesOnly) : Box(2 - k, 1 + k, edgesOnly));
    }
    return Repeated(cycle, repeats);
}

std::vector<Frame> Spin(bool clockwise, int turns) {
    std::vector<FrameBits> cycle;
    for (std::size_t step = 0; step < 2 * SpinLines.size(); ++step) {
        const std::size_t line =
            (clockwise ? step : 2 * SpinLines.size() - step) % SpinLines.size();
        FrameBits layer = 0;
        for (const auto [row, column] : SpinLines[line]) {
            layer |= LedMask(4 * row + column);
        }
        // The 16-bit layer pattern is multiplied into each 16-bit layer, so the line stands in all
        // four layers at once.
        cycle.push_back(layer * 0x0001'0001'0001'0001);
    }
    return Repeated(cycle, turns);
}

std::vector<Frame> ScrollingText(std::string_view text, TextPath path) {
    std::u32string letters = DecodeUtf8(text);
    // An empty or undecodable text scrolls a single space, so both paths always make frames.
    if (letters.empty()) {
        letters.push_back(U' ');
    }
    return path == TextPath::Through ? TextThrough(letters) : TextAroundSides(letters);
}

std::span<const GeneratorEntry> Generators() {
    return GeneratorTable;
}

const GeneratorEntry& GeneratorOf(GeneratorId id) {
    // This has no bounds check. The id must name an entry of the table.
    return GeneratorTable[static_cast<std::size_t>(id)];
}

const GeneratorEntry* FindGenerator(std::string_view key) {
    return FindByKey<GeneratorEntry>(GeneratorTable, key);
}

ParameterValues DefaultValues(const GeneratorEntry& generator) {
    ParameterValues values;
    for (const GeneratorParameter& parameter : generator.Parameters) {
        values.push_back(DefaultValue(parameter));
    }
    return values;
}

ParameterValues FittedValues(const GeneratorEntry& generator, const ParameterValues& values) {
    ParameterValues fitted;
    for (std::size_t i = 0; i < generator.Parameters.size(); ++i) {
        const GeneratorParameter& parameter = generator.Parameters[i];
        // A position past the end of `values` counts as missing. Values beyond the parameter list
        // are dropped.
        const ParameterValue* given = i < values.size() ? &values[i] : nullptr;
        if (parameter.Kind == K::Text) {
            const auto* text = given != nullptr ? std::get_if<std::string>(given) : nullptr;
            const std::size_t letters = text != nullptr ? DecodeUtf8(*text).size() : 0;
            // A missing text, a value that is not a string, or a text with fewer letters than
            // Minimum is replaced by the default text.
            if (text == nullptr || letters < static_cast<std::size_t>(parameter.Minimum)) {
                fitted.push_back(DefaultValue(parameter));
            } else {
                const auto longest = static_cast<std::size_t>(parameter.Maximum);
                // Longer texts are cut to their first Maximum letters. The cut uses the byte count
                // Utf8Prefix gives, so it never falls inside a multi-byte letter.
                fitted.emplace_back(std::in_place_type<std::string>,
                                    text->substr(0, Utf8Prefix(*text, longest)));
            }
            continue;
        }
        const int* number = given != nullptr ? std::get_if<int>(given) : nullptr;
        // Numbers are clamped to their range, for example a drop count of 40 becomes 16. A value
        // that is not an int takes the default.
        fitted.emplace_back(std::in_place_type<int>,
                            number != nullptr
                                ? std::clamp(*number, parameter.Minimum, parameter.Maximum)
                                : parameter.Default);
    }
    return fitted;
}

std::u32string UnshownLetters(const GeneratorEntry& generator, const ParameterValues& values) {
    const ParameterValues fitted = FittedValues(generator, values);
    std::u32string unshown;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        if (generator.Parameters[i].Kind == K::Text) {
            // Letters come from the fitted text, so they are checked after the same cut that
            // RunGenerator applies. Each unshown letter is listed once, in the order it first
            // appears.
            for (char32_t letter : LettersWithoutGlyph(std::get<std::string>(fitted[i]))) {
                if (unshown.find(letter) == std::u32string::npos) {
                    unshown.push_back(letter);
                }
            }
        }
    }
    return unshown;
}

std::vector<Frame> RunGenerator(const GeneratorEntry& generator, const ParameterValues& values) {
    // Fitting happens here, before Make, so no adapter ever sees raw values.
    return generator.Make(FittedValues(generator, values));
}

} // namespace dover
