// The effect generators: how many frames they make, their first and last
// frames, the same frames for the same seed, every parameter value in range
// giving frames; the registry's fitting of values; the 4x4 font and the UTF-8
// reading of the text.
#include "model/CubeFont.h"
#include "model/Generators.h"
#include "model/LedAddressing.h"
#include "model/Transforms.h"
#include "tests/model/CubePlanes.h"

#include <QTest>

#include <algorithm>
#include <bit>

using namespace dover;
using dover::test::PlaneOf;

namespace {

std::vector<FrameBits> Bits(const std::vector<Frame>& frames) {
    std::vector<FrameBits> bits;
    for (const Frame& frame : frames) {
        bits.push_back(BitsOfFrame(frame));
    }
    return bits;
}

FrameBits Led(int layer, int row, int column) {
    return LedMask(LedNumber(layer, row, column));
}

FrameBits Layer(FrameBits bits, int layer) {
    return (bits >> (16 * layer)) & 0xFFFF;
}

// The same 16-bit picture in all four layers.
constexpr FrameBits AllLayers(FrameBits layer) {
    return layer * 0x0001'0001'0001'0001;
}

const GeneratorEntry& Generator(const char* key) {
    const GeneratorEntry* entry = FindGenerator(key);
    if (entry == nullptr) {
        qFatal("no generator %s", key);
    }
    return *entry;
}

// Parameter values by name; the ones not named keep their defaults.
using Values = std::vector<std::pair<std::string_view, ParameterValue>>;

std::vector<FrameBits> Run(const char* key, const Values& set) {
    const GeneratorEntry& generator = Generator(key);
    ParameterValues values = DefaultValues(generator);
    for (const auto& [name, value] : set) {
        for (std::size_t i = 0; i < generator.Parameters.size(); ++i) {
            if (generator.Parameters[i].Key == name) {
                values[i] = value;
            }
        }
    }
    return Bits(RunGenerator(generator, values));
}

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(ParameterValues)

class TestGenerators : public QObject {
    Q_OBJECT

private slots:
    void countsAndEnds_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("count");
        QTest::addColumn<FrameBits>("first");
        QTest::addColumn<FrameBits>("last");
        // Sweeps: there and back leaves out the ends on the way back.
        QTest::addRow("sweep x there and back")
            << QByteArray("plane-sweep") << Values{{"axis", 0}, {"motion", 0}} << 6
            << PlaneOf('x', 0) << PlaneOf('x', 1);
        QTest::addRow("sweep y one way, twice")
            << QByteArray("plane-sweep") << Values{{"axis", 1}, {"motion", 1}, {"repeats", 2}} << 8
            << PlaneOf('y', 0) << PlaneOf('y', 3);
        QTest::addRow("sweep z one way")
            << QByteArray("plane-sweep") << Values{{"axis", 2}, {"motion", 1}} << 4
            << PlaneOf('z', 0) << PlaneOf('z', 3);
        // Boxes: the corner box grows from LED 0 to the whole cube; the centre
        // box from the middle eight.
        const FrameBits middle = Led(1, 1, 1) | Led(1, 1, 2) | Led(1, 2, 1) | Led(1, 2, 2) |
                                 Led(2, 1, 1) | Led(2, 1, 2) | Led(2, 2, 1) | Led(2, 2, 2);
        QTest::addRow("solid box grows from the corner")
            << QByteArray("box") << Values{{"origin", 0}, {"motion", 0}, {"style", 1}} << 4
            << Led(0, 0, 0) << ~FrameBits{0};
        QTest::addRow("solid box shrinks to the corner")
            << QByteArray("box") << Values{{"origin", 0}, {"motion", 1}, {"style", 1}} << 4
            << ~FrameBits{0} << Led(0, 0, 0);
        QTest::addRow("box grows and shrinks at the corner")
            << QByteArray("box") << Values{{"origin", 0}, {"motion", 2}, {"style", 1}} << 6
            << Led(0, 0, 0) << (AllLayers(0x0033) & 0xFFFF'FFFF);
        const FrameBits xFaces = PlaneOf('x', 0) | PlaneOf('x', 3);
        const FrameBits yFaces = PlaneOf('y', 0) | PlaneOf('y', 3);
        const FrameBits zFaces = PlaneOf('z', 0) | PlaneOf('z', 3);
        const FrameBits edges = (xFaces & yFaces) | (xFaces & zFaces) | (yFaces & zFaces);
        QTest::addRow("box edges grow from the centre")
            << QByteArray("box") << Values{{"origin", 1}, {"motion", 0}, {"style", 0}} << 2
            << middle << edges;
        // Spin: twelve steps a turn, from the back left to front right diagonal.
        const FrameBits diagonal = AllLayers(0x8421);
        QTest::addRow("spin clockwise, one turn")
            << QByteArray("spin") << Values{{"direction", 0}} << 12 << diagonal
            << AllLayers(0x0C30); // (2,3) (2,2) (1,1) (1,0)
        QTest::addRow("spin counter-clockwise, three turns")
            << QByteArray("spin") << Values{{"direction", 1}, {"turns", 3}} << 36 << diagonal
            << AllLayers(0x4422); // (0,1) (1,1) (2,2) (3,2)
        // Text through the cube: four frames a letter, back to front.
        QTest::addRow("text through: I")
            << QByteArray("text") << Values{{"text", std::string("I")}, {"path", 1}} << 4
            << (FrameBits{0x0007} | FrameBits{0x0002} << 16 | FrameBits{0x0002} << 32 |
                FrameBits{0x0007} << 48)
            << (FrameBits{0x7000} | FrameBits{0x2000} << 16 | FrameBits{0x2000} << 32 |
                FrameBits{0x7000} << 48);
        QTest::addRow("text through: narrow letter centred")
            << QByteArray("text") << Values{{"text", std::string(".")}, {"path", 1}} << 4
            << Led(3, 0, 1) << Led(3, 3, 1);
        // Around the sides: twelve frames more than the text has columns; the
        // first is dark, the last has the last column at the front's left.
        QTest::addRow("text around: L")
            << QByteArray("text") << Values{{"text", std::string("L")}, {"path", 0}} << 15
            << FrameBits{0} << Led(3, 3, 0);
        QTest::addRow("text around: unknown letters are spaces")
            << QByteArray("text") << Values{{"text", std::string("\x01\x02")}, {"path", 0}}
            << 2 + 1 + 2 + 12 << FrameBits{0} << FrameBits{0};
    }
    void countsAndEnds() {
        QFETCH(QByteArray, key);
        QFETCH(Values, values);
        QFETCH(int, count);
        QFETCH(FrameBits, first);
        QFETCH(FrameBits, last);
        const std::vector<FrameBits> frames = Run(key.constData(), values);
        QCOMPARE(static_cast<int>(frames.size()), count);
        QCOMPARE(frames.front(), first);
        QCOMPARE(frames.back(), last);
    }

    // Read from the front, the text scrolls left to right-reading: when the
    // "L" has fully come round, its upright is at the front's left column and
    // its foot runs right along the bottom.
    void textAroundReadsLeftToRightOnTheFront() {
        const std::vector<FrameBits> frames =
            Run("text", {{"text", std::string("L")}, {"path", 0}});
        const FrameBits front = PlaneOf('y', 3);
        const FrameBits upright = Led(0, 3, 0) | Led(1, 3, 0) | Led(2, 3, 0) | Led(3, 3, 0);
        QCOMPARE(frames[12] & front, upright | Led(3, 3, 1) | Led(3, 3, 2));
        // It came in on the left face and passed the back and the right face:
        // the upright's column, frame by frame, follows the ring round.
        const std::vector<std::pair<int, int>> ring = {{2, 0}, {1, 0}, {0, 0}, {0, 1},
                                                       {0, 2}, {0, 3}, {1, 3}, {2, 3},
                                                       {3, 3}, {3, 2}, {3, 1}, {3, 0}};
        for (std::size_t t = 1; t <= ring.size(); ++t) {
            const auto [row, column] = ring[t - 1];
            QVERIFY(frames[t] & Led(0, row, column));
            QCOMPARE(std::popcount(Layer(frames[t], 0)), 1);
        }
    }

    void rainFalls() {
        const std::vector<FrameBits> frames =
            Run("rain", {{"frames", 40}, {"drops", 3}, {"seed", 7}});
        QCOMPARE(frames.size(), 40u);
        for (std::size_t t = 0; t < frames.size(); ++t) {
            const int fresh = std::popcount(Layer(frames[t], 0));
            QVERIFY(fresh >= 1 && fresh <= 3);
            if (t > 0) {
                // Every drop is one layer lower than a frame ago; the bottom
                // layer's drops are gone.
                QCOMPARE(frames[t] >> 16, frames[t - 1] & 0x0000'FFFF'FFFF'FFFF);
            }
        }
    }

    void sparkleLightsAsManyAsAsked_data() {
        QTest::addColumn<int>("perFrame");
        QTest::addRow("one") << 1;
        QTest::addRow("half") << 32;
        QTest::addRow("all") << 64;
    }
    void sparkleLightsAsManyAsAsked() {
        QFETCH(int, perFrame);
        const std::vector<FrameBits> frames =
            Run("sparkle", {{"per-frame", perFrame}, {"frames", 50}, {"seed", 3}});
        QCOMPARE(frames.size(), 50u);
        for (const FrameBits frame : frames) {
            QCOMPARE(std::popcount(frame), perFrame);
        }
        if (perFrame < 64) {
            QVERIFY(frames[0] != frames[1]);
        }
    }

    void spinKeepsOnePlane() {
        for (const int direction : {0, 1}) {
            const std::vector<FrameBits> frames = Run("spin", {{"direction", direction}});
            for (std::size_t t = 0; t < frames.size(); ++t) {
                QCOMPARE(frames[t], AllLayers(Layer(frames[t], 0)));
                QCOMPARE(std::popcount(Layer(frames[t], 0)), 4);
                // A plane turned half way round looks the same.
                QCOMPARE(frames[t], frames[(t + 6) % 12]);
                QVERIFY(frames[t] != frames[(t + 1) % 12]);
            }
        }
        // Seen from the top, clockwise goes from the diagonal towards the
        // back row's second LED, the other way towards the left column's second.
        QVERIFY(Run("spin", {{"direction", 0}})[1] & Led(0, 0, 1));
        QVERIFY(Run("spin", {{"direction", 1}})[1] & Led(0, 1, 0));
    }

    void sameSeedSameFrames_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addRow("rain") << QByteArray("rain");
        QTest::addRow("sparkle") << QByteArray("sparkle");
    }
    void sameSeedSameFrames() {
        QFETCH(QByteArray, key);
        const auto run = [&](int seed) { return Run(key.constData(), {{"seed", seed}}); };
        QCOMPARE(run(12345), run(12345));
        QVERIFY(run(12345) != run(12346));
    }

    // The frames of a seed are fixed once and for all: a saved seed must give
    // the same animation in every later version and on every platform.
    void seedsGiveTheSameFramesEverywhere() {
        QCOMPARE(Run("sparkle", {{"per-frame", 4}, {"frames", 2}, {"seed", 1}}),
                 std::vector<FrameBits>({0x4000'8010'4000'0000, 0x0102'0004'1000'0000}));
        QCOMPARE(Run("rain", {{"frames", 2}, {"drops", 2}, {"seed", 1}}),
                 std::vector<FrameBits>({0x0000'0000'0000'0A00, 0x0000'0000'0A00'8080}));
    }

    // Every parameter at its least and its greatest (the others at their
    // defaults) gives frames, and not absurdly many.
    void everyValueInRangeGivesFrames() {
        for (const GeneratorEntry& generator : Generators()) {
            QVERIFY(!RunGenerator(generator, DefaultValues(generator)).empty());
            for (std::size_t i = 0; i < generator.Parameters.size(); ++i) {
                const GeneratorParameter& parameter = generator.Parameters[i];
                for (const int end : {parameter.Minimum, parameter.Maximum}) {
                    ParameterValues values = DefaultValues(generator);
                    if (parameter.Kind == ParameterKind::Text) {
                        values[i] = std::string(static_cast<std::size_t>(end), 'W');
                    } else {
                        values[i] = end;
                    }
                    const auto frames = RunGenerator(generator, values);
                    const QByteArray where = QByteArray(generator.Key.data()) + ", " +
                                             parameter.Key.data() + " = " + QByteArray::number(end);
                    QVERIFY2(!frames.empty(), where.constData());
                    QVERIFY2(frames.size() <= 20'000, where.constData());
                }
            }
        }
    }

    void valuesAreFitted_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<ParameterValues>("given");
        QTest::addColumn<ParameterValues>("fitted");
        QTest::addRow("missing values take defaults")
            << QByteArray("rain") << ParameterValues{} << ParameterValues{32, 2, 1};
        QTest::addRow("numbers clamped")
            << QByteArray("rain") << ParameterValues{0, 99, -5} << ParameterValues{1, 16, 0};
        QTest::addRow("choices clamped")
            << QByteArray("plane-sweep") << ParameterValues{7, -1, 1000}
            << ParameterValues{2, 0, 100};
        QTest::addRow("wrong kinds take defaults")
            << QByteArray("text") << ParameterValues{5, std::string("x")}
            << ParameterValues{std::string("ПРИВЕТ"), 0};
        QTest::addRow("extra values dropped")
            << QByteArray("spin") << ParameterValues{1, 2, 3} << ParameterValues{1, 2};
        QTest::addRow("empty text takes the default")
            << QByteArray("text") << ParameterValues{std::string(), 1}
            << ParameterValues{std::string("ПРИВЕТ"), 1};
        // 200 letters at most, counted as letters, not bytes.
        QTest::addRow("long text cut by letters")
            << QByteArray("text") << ParameterValues{Repeat("A", 150) + Repeat("Ж", 60), 0}
            << ParameterValues{Repeat("A", 150) + Repeat("Ж", 50), 0};
        // Stray continuation bytes are a letter each, as the font reads them.
        QTest::addRow("malformed text cut by the letters it reads as")
            << QByteArray("text") << ParameterValues{Repeat("Т", 199) + "\x80\x80", 0}
            << ParameterValues{Repeat("Т", 199) + "\x80", 0};
    }
    void valuesAreFitted() {
        QFETCH(QByteArray, key);
        QFETCH(ParameterValues, given);
        QFETCH(ParameterValues, fitted);
        QVERIFY(FittedValues(Generator(key.constData()), given) == fitted);
    }

    void registryHoldsTogether() {
        for (const GeneratorEntry& generator : Generators()) {
            QCOMPARE(FindGenerator(generator.Key), &generator);
            QCOMPARE(&GeneratorOf(generator.Id), &generator);
            QVERIFY(FittedValues(generator, DefaultValues(generator)) == DefaultValues(generator));
            for (const GeneratorParameter& parameter : generator.Parameters) {
                QVERIFY(parameter.Minimum <= parameter.Maximum);
                if (parameter.Kind == ParameterKind::Choice) {
                    QCOMPARE(parameter.Maximum + 1, static_cast<int>(parameter.Options.size()));
                }
            }
        }
        QCOMPARE(FindGenerator("no-such-effect"), nullptr);
    }

    // Every capital Latin and Cyrillic letter and every digit has a glyph, a
    // small letter the glyph of its capital.
    void fontCoversLettersAndDigits() {
        std::u32string letters = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (char32_t letter = U'А'; letter <= U'Я'; ++letter) {
            letters += letter;
        }
        letters += U'Ё';
        for (const char32_t letter : letters) {
            const Glyph* glyph = FontGlyph(letter);
            QVERIFY2(glyph != nullptr, QByteArray::number(static_cast<int>(letter)).constData());
            QVERIFY(glyph->Width >= 1 && glyph->Width <= 4);
            QVERIFY(std::ranges::any_of(glyph->Rows, [](std::uint8_t row) { return row != 0; }));
        }
        QCOMPARE(FontGlyph(U'ж'), FontGlyph(U'Ж'));
        QCOMPARE(FontGlyph(U'ё'), FontGlyph(U'Ё'));
        QCOMPARE(FontGlyph(U'q'), FontGlyph(U'Q'));
        QCOMPARE(FontGlyph(U'\t'), nullptr);
        QCOMPARE(FontGlyph(0xFFFD), nullptr);
    }

    // The letters the text effect cannot show: each once, in order, small
    // letters never (their capitals' glyphs stand in).
    void lettersWithoutGlyph_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<uint>>("missing");
        QTest::addRow("all there") << QByteArray("ПРИВЕТ, 42") << QList<uint>{};
        QTest::addRow("small letters") << QByteArray("привет hi") << QList<uint>{};
        QTest::addRow("euro") << QByteArray("10€") << QList<uint>{0x20AC};
        QTest::addRow("each once, in order") << QByteArray("€a✓€") << QList<uint>{0x20AC, 0x2713};
        QTest::addRow("a broken byte") << QByteArray("A\x80") << QList<uint>{0xFFFD};
    }
    void lettersWithoutGlyph() {
        QFETCH(QByteArray, text);
        QFETCH(QList<uint>, missing);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        const std::u32string found = LettersWithoutGlyph(view);
        QCOMPARE(QList<uint>(found.begin(), found.end()), missing);
        const std::u32string unshown =
            UnshownLetters(*FindGenerator("text"), {std::string(view), 0});
        QCOMPARE(unshown, found);
    }

    void decodesUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<uint>>("letters");
        QTest::addRow("ascii") << QByteArray("Ab1") << QList<uint>{'A', 'b', '1'};
        QTest::addRow("cyrillic") << QByteArray("Жё") << QList<uint>{0x416, 0x451};
        QTest::addRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QList<uint>{0x1F600};
        QTest::addRow("cut short at the end") << QByteArray("A\xD0") << QList<uint>{'A', 0xFFFD};
        QTest::addRow("cut short before a letter") << QByteArray("\xE2\x82"
                                                                 "A")
                                                   << QList<uint>{0xFFFD, 'A'};
        QTest::addRow("stray continuation") << QByteArray("\x80"
                                                          "A")
                                            << QList<uint>{0xFFFD, 'A'};
        QTest::addRow("overlong") << QByteArray("\xC0\xAF") << QList<uint>{0xFFFD, 0xFFFD};
        QTest::addRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QList<uint>{0xFFFD};
        QTest::addRow("surrogate") << QByteArray("\xED\xA0\x80") << QList<uint>{0xFFFD};
        QTest::addRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QList<uint>{0xFFFD};
    }
    void decodesUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<uint>, letters);
        const std::u32string decoded =
            DecodeUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        QCOMPARE(QList<uint>(decoded.begin(), decoded.end()), letters);
    }
};

QTEST_APPLESS_MAIN(TestGenerators)
#include "tst_generators.moc"
