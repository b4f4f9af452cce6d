// The transforms against a reference that moves one LED at a time by its
// coordinates, on frames where a wrong axis, direction or wrap shows; and the
// registry's promises (inverses, wrap variants, shortcuts).
#include "model/Transforms.h"
#include "tests/model/CubePlanes.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

using namespace dover;
using dover::test::PlaneOf;

namespace {

struct Led {
    int Layer;
    int Row;
    int Column;
};

// Where a transform takes LED (L, r, c), written as the new layer, row and
// column: "L,c,3-r" is (L, r, c) -> (L, c, 3 - r). A coordinate outside 0..3
// means the LED leaves the cube, or comes back on the other side with Wrap.
struct Reference {
    std::string Key;
    std::string_view Where;
    bool Wrap;
};

// The transforms that move LEDs. Each shift comes twice: without and with
// wrap.
const std::vector<Reference>& MovingTransforms() {
    static const std::vector<Reference> references = [] {
        const std::pair<const char*, std::string_view> shifts[] = {
            {"right", "L,r,c+1"}, {"left", "L,r,c-1"}, {"front", "L,r+1,c"},
            {"back", "L,r-1,c"},  {"down", "L+1,r,c"}, {"up", "L-1,r,c"},
        };
        std::vector<Reference> all;
        for (const auto& [direction, where] : shifts) {
            all.push_back({std::string("shift-") + direction, where, false});
            all.push_back({std::string("wrap-") + direction, where, true});
        }
        const std::pair<const char*, std::string_view> others[] = {
            {"rotate-cw", "L,c,3-r"},      {"rotate-ccw", "L,3-c,r"},
            {"rotate-forward", "r,3-L,c"}, {"rotate-backward", "3-r,L,c"},
            {"rotate-right", "c,r,3-L"},   {"rotate-left", "3-c,r,L"},
            {"mirror-x", "L,r,3-c"},       {"mirror-y", "L,3-r,c"},
            {"mirror-z", "3-L,r,c"},
        };
        for (const auto& [key, where] : others) {
            all.push_back({key, where, false});
        }
        return all;
    }();
    return references;
}

// One term of a Where: "c", "3-r", "L+1", ...
int Coordinate(std::string_view term, const Led& led) {
    int sign = 1;
    int offset = 0;
    if (term.starts_with("3-")) {
        sign = -1;
        offset = 3;
        term.remove_prefix(2);
    }
    const int value = term[0] == 'L' ? led.Layer : term[0] == 'r' ? led.Row : led.Column;
    if (term.size() == 3) {
        offset += (term[1] == '+' ? 1 : -1) * (term[2] - '0');
    }
    return offset + sign * value;
}

Led Moved(std::string_view where, const Led& led) {
    const std::size_t first = where.find(',');
    const std::size_t second = where.find(',', first + 1);
    return {Coordinate(where.substr(0, first), led),
            Coordinate(where.substr(first + 1, second - first - 1), led),
            Coordinate(where.substr(second + 1), led)};
}

int Wrapped(int value) {
    return (value + 4) % 4;
}

bool Inside(int value) {
    return value >= 0 && value <= 3;
}

FrameBits ByReference(const Reference& reference, FrameBits bits) {
    FrameBits moved = 0;
    for (int n = 0; n < 64; ++n) {
        if ((bits & LedMask(n)) == 0) {
            continue;
        }
        Led to = Moved(reference.Where, {n / 16, n / 4 % 4, n % 4});
        if (reference.Wrap) {
            to = {Wrapped(to.Layer), Wrapped(to.Row), Wrapped(to.Column)};
        }
        if (Inside(to.Layer) && Inside(to.Row) && Inside(to.Column)) {
            moved |= LedMask(16 * to.Layer + 4 * to.Row + to.Column);
        }
    }
    return moved;
}

FrameBits Leds(std::initializer_list<Led> leds) {
    FrameBits bits = 0;
    for (const Led& led : leds) {
        bits |= LedMask(16 * led.Layer + 4 * led.Row + led.Column);
    }
    return bits;
}

// Three arms of different lengths from the top back left corner: four LEDs
// along x, three along y, two along z. Any swap of axes or directions, and any
// missing or extra wrap, changes it.
const FrameBits Tripod =
    Leds({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}});
// An irregular pattern over the whole cube.
constexpr FrameBits Scatter = 0x9E37'79B9'7F4A'7C15;

const TransformEntry& Entry(const char* key) {
    const TransformEntry* entry = FindTransform(key);
    if (entry == nullptr) {
        qFatal("no transform %s", key);
    }
    return *entry;
}

} // namespace

Q_DECLARE_METATYPE(QList<dover::FrameBits>)

class TestTransforms : public QObject {
    Q_OBJECT

private slots:
    void framesAndWordsAgree() {
        Frame frame{};
        frame[0] = 0x01; // LED 0
        frame[7] = 0x80; // LED 63
        frame[2] = 0x10; // LED 20: layer 1, row 1, column 0
        QCOMPARE(BitsOfFrame(frame), LedMask(0) | LedMask(63) | LedMask(20));
        QCOMPARE(FrameOfBits(BitsOfFrame(frame)), frame);
    }

    void movesLikeTheReference_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<FrameBits>("frame");
        const std::pair<const char*, FrameBits> frames[] = {
            {"near corner", LedMask(0)},
            {"far corner", LedMask(63)},
            {"tripod", Tripod},
            {"scatter", Scatter},
        };
        for (const Reference& reference : MovingTransforms()) {
            for (const auto& [name, bits] : frames) {
                QTest::addRow("%s, %s", reference.Key.c_str(), name)
                    << QString::fromStdString(reference.Key) << bits;
            }
        }
    }
    void movesLikeTheReference() {
        QFETCH(QString, key);
        QFETCH(FrameBits, frame);
        const std::string name = key.toStdString();
        const auto& references = MovingTransforms();
        const auto reference =
            std::ranges::find_if(references, [&](const Reference& r) { return name == r.Key; });
        QCOMPARE(Entry(name.c_str()).Apply(frame), ByReference(*reference, frame));
    }

    // The menu texts' promises, on whole planes: each names where a face goes.
    void facesGoWhereTheTextSays_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<FrameBits>("from");
        QTest::addColumn<FrameBits>("to");
        QTest::addRow("clockwise from the top: back to right")
            << "rotate-cw" << PlaneOf('y', 0) << PlaneOf('x', 3);
        QTest::addRow("counter-clockwise from the top: back to left")
            << "rotate-ccw" << PlaneOf('y', 0) << PlaneOf('x', 0);
        QTest::addRow("about x, top forward")
            << "rotate-forward" << PlaneOf('z', 0) << PlaneOf('y', 3);
        QTest::addRow("about x, top back")
            << "rotate-backward" << PlaneOf('z', 0) << PlaneOf('y', 0);
        QTest::addRow("about y, top right") << "rotate-right" << PlaneOf('z', 0) << PlaneOf('x', 3);
        QTest::addRow("about y, top left") << "rotate-left" << PlaneOf('z', 0) << PlaneOf('x', 0);
        QTest::addRow("mirror x: left to right")
            << "mirror-x" << PlaneOf('x', 0) << PlaneOf('x', 3);
        QTest::addRow("mirror y: front to back")
            << "mirror-y" << PlaneOf('y', 3) << PlaneOf('y', 0);
        QTest::addRow("mirror z: top to bottom")
            << "mirror-z" << PlaneOf('z', 0) << PlaneOf('z', 3);
    }
    void facesGoWhereTheTextSays() {
        QFETCH(QString, key);
        QFETCH(FrameBits, from);
        QFETCH(FrameBits, to);
        QCOMPARE(Entry(key.toLatin1().constData()).Apply(from), to);
    }

    // The shortcuts as the user is told them: Ctrl+Right moves every LED one
    // column right, Ctrl+R turns (L, r, c) to (L, c, 3 - r), and so on.
    void shortcutsMoveAsListed_data() {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("key");
        QTest::addRow("Ctrl+Right") << "Ctrl+Right"
                                    << "shift-right";
        QTest::addRow("Ctrl+Left") << "Ctrl+Left"
                                   << "shift-left";
        QTest::addRow("Ctrl+Down") << "Ctrl+Down"
                                   << "shift-front";
        QTest::addRow("Ctrl+Up") << "Ctrl+Up"
                                 << "shift-back";
        QTest::addRow("Ctrl+PgDown") << "Ctrl+PgDown"
                                     << "shift-down";
        QTest::addRow("Ctrl+PgUp") << "Ctrl+PgUp"
                                   << "shift-up";
        QTest::addRow("Ctrl+R") << "Ctrl+R"
                                << "rotate-cw";
        QTest::addRow("Ctrl+Shift+R") << "Ctrl+Shift+R"
                                      << "rotate-ccw";
    }
    void shortcutsMoveAsListed() {
        QFETCH(QString, shortcut);
        QFETCH(QString, key);
        const auto withShortcut = std::ranges::count_if(
            Transforms(), [&](const TransformEntry& e) { return shortcut == e.Shortcut; });
        QCOMPARE(withShortcut, 1);
        QCOMPARE(Entry(key.toLatin1().constData()).Shortcut, shortcut);
    }

    void shiftWithoutWrapLosesExactlyTheLeavingPlane_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<FrameBits>("leaving");
        QTest::addColumn<FrameBits>("entering");
        QTest::addRow("right") << "shift-right" << PlaneOf('x', 3) << PlaneOf('x', 0);
        QTest::addRow("left") << "shift-left" << PlaneOf('x', 0) << PlaneOf('x', 3);
        QTest::addRow("front") << "shift-front" << PlaneOf('y', 3) << PlaneOf('y', 0);
        QTest::addRow("back") << "shift-back" << PlaneOf('y', 0) << PlaneOf('y', 3);
        QTest::addRow("down") << "shift-down" << PlaneOf('z', 3) << PlaneOf('z', 0);
        QTest::addRow("up") << "shift-up" << PlaneOf('z', 0) << PlaneOf('z', 3);
    }
    void shiftWithoutWrapLosesExactlyTheLeavingPlane() {
        QFETCH(QString, key);
        QFETCH(FrameBits, leaving);
        QFETCH(FrameBits, entering);
        const TransformEntry& shift = Entry(key.toLatin1().constData());
        const TransformEntry& wrap = TransformOf(shift.Wrapped);
        // Everything but the leaving plane lands where the wrapping shift puts it.
        QCOMPARE(shift.Apply(~FrameBits{0}), ~entering);
        QCOMPARE(shift.Apply(leaving), FrameBits{0});
        QCOMPARE(shift.Apply(Scatter), wrap.Apply(Scatter & ~leaving));
        QCOMPARE(wrap.Apply(leaving), entering);
        QVERIFY(!shift.Inverse.has_value());
    }

    void inversesUndo_data() {
        QTest::addColumn<QString>("key");
        for (const TransformEntry& entry : Transforms()) {
            if (entry.Inverse) {
                QTest::newRow(entry.Key.data()) << QString::fromLatin1(entry.Key.data());
            }
        }
    }
    void inversesUndo() {
        QFETCH(QString, key);
        const TransformEntry& entry = Entry(key.toLatin1().constData());
        const TransformEntry& inverse = TransformOf(*entry.Inverse);
        for (const FrameBits bits : {Tripod, Scatter, LedMask(63)}) {
            QCOMPARE(inverse.Apply(entry.Apply(bits)), bits);
        }
    }

    void fourQuarterTurnsReturnTheFrame_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : {"rotate-cw", "rotate-ccw", "rotate-forward", "rotate-backward",
                                "rotate-right", "rotate-left"}) {
            QTest::newRow(key) << key;
        }
    }
    void fourQuarterTurnsReturnTheFrame() {
        QFETCH(QString, key);
        const TransformEntry& turn = Entry(key.toLatin1().constData());
        FrameBits bits = Tripod;
        for (int quarter = 1; quarter < 4; ++quarter) {
            bits = turn.Apply(bits);
            QVERIFY2(bits != Tripod, "fewer than four turns already return the frame");
        }
        QCOMPARE(turn.Apply(bits), Tripod);
    }

    void invertAndLayers() {
        QCOMPARE(Entry("invert").Apply(Scatter), ~Scatter);
        const char* layers = "abcd";
        for (int layer = 0; layer < 4; ++layer) {
            const std::string fill = std::string("fill-layer-") + layers[layer];
            const std::string clear = std::string("clear-layer-") + layers[layer];
            QCOMPARE(Entry(fill.c_str()).Apply(Scatter), Scatter | PlaneOf('z', layer));
            QCOMPARE(Entry(clear.c_str()).Apply(Scatter), Scatter & ~PlaneOf('z', layer));
        }
    }

    // The menu lists each shift once; "С переносом" picks its wrapping twin,
    // which moves the same way. Every entry the menu leaves out is a twin.
    void wrapTwinsMoveTheSameWay() {
        int twins = 0;
        for (const TransformEntry& entry : Transforms()) {
            if (entry.Wrapped == entry.Id) {
                continue;
            }
            const TransformEntry& twin = TransformOf(entry.Wrapped);
            ++twins;
            QVERIFY(entry.MenuItem && !twin.MenuItem);
            QCOMPARE(twin.Wrapped, twin.Id);
            // Away from the leaving plane both move alike.
            QCOMPARE(twin.Apply(LedMask(21)), entry.Apply(LedMask(21)));
            QCOMPARE(std::popcount(twin.Apply(Scatter)), std::popcount(Scatter));
        }
        QCOMPARE(twins, 6);
        QCOMPARE(std::ranges::count(Transforms(), false, &TransformEntry::MenuItem), twins);
    }

    void registryKeysAreUnique() {
        for (const TransformEntry& entry : Transforms()) {
            QCOMPARE(FindTransform(entry.Key), &entry);
            QCOMPARE(&TransformOf(entry.Id), &entry);
        }
        QCOMPARE(FindTransform("no-such-transform"), nullptr);
    }

    // A block of frames is changed frame by frame, in place; bytes after the
    // last whole frame are left alone.
    void appliesToABlockOfFrames() {
        const std::array<FrameBits, 3> frames = {Tripod, Scatter, LedMask(63)};
        // Sized first and filled in place: appending a frame at a time to an
        // empty vector makes g++ 12 at -O3 see a write past a zero-sized
        // buffer on a path that never runs (-Wstringop-overflow).
        std::vector<std::uint8_t> block(8 * frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame frame = FrameOfBits(frames[i]);
            std::copy(frame.begin(), frame.end(),
                      block.begin() + static_cast<std::ptrdiff_t>(8 * i));
        }
        block.insert(block.end(), {1, 2, 3, 4, 5});
        ApplyToFrames(Entry("rotate-cw"), block);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Frame frame;
            std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(8 * i), 8, frame.begin());
            QCOMPARE(BitsOfFrame(frame), RotateClockwise(frames[i]));
        }
        QCOMPARE(std::vector<std::uint8_t>(block.end() - 5, block.end()),
                 std::vector<std::uint8_t>({1, 2, 3, 4, 5}));
        std::vector<std::uint8_t> none;
        ApplyToFrames(Entry("invert"), none);
        QVERIFY(none.empty());
    }

    // What a menu offers: the transforms that would change some frame of the
    // animation, however far into it that frame lies.
    void transformsThatChange_data() {
        QTest::addColumn<QList<FrameBits>>("frames");
        QTest::addColumn<QStringList>("acting"); // "all" or the keys; "-key" leaves one out
        const FrameBits full = ~FrameBits{0};
        const QStringList fills = {"fill-layer-a", "fill-layer-b", "fill-layer-c", "fill-layer-d"};
        const QStringList clears = {"clear-layer-a", "clear-layer-b", "clear-layer-c",
                                    "clear-layer-d"};
        const QStringList plainShifts = {"shift-right", "shift-left", "shift-front",
                                         "shift-back",  "shift-down", "shift-up"};
        QTest::addRow("no frames") << QList<FrameBits>{} << QStringList{};
        QTest::addRow("an empty frame") << QList<FrameBits>{0} << QStringList{"invert"} + fills;
        QTest::addRow("a full frame: only what loses or darkens LEDs")
            << QList<FrameBits>{full} << QStringList{"invert"} + clears + plainShifts;
        // Layer A whole: symmetric about the vertical axis and along x and y.
        QTest::addRow("a whole layer")
            << QList<FrameBits>{PlaneOf('z', 0)}
            << QStringList{"invert",        "fill-layer-b",   "fill-layer-c",    "fill-layer-d",
                           "clear-layer-a", "shift-right",    "shift-left",      "shift-front",
                           "shift-back",    "shift-down",     "shift-up",        "wrap-down",
                           "wrap-up",       "rotate-forward", "rotate-backward", "rotate-right",
                           "rotate-left",   "mirror-z"};
        QTest::addRow("the tripod acts for all but clearing the empty layers")
            << QList<FrameBits>{Tripod} << QStringList{"all", "-clear-layer-c", "-clear-layer-d"};
        QTest::addRow("empty frames, then the tripod last")
            << QList<FrameBits>{0, 0, 0, Tripod}
            << QStringList{"all", "-clear-layer-c", "-clear-layer-d"};
        QTest::addRow("the tripod and a full frame: every transform")
            << QList<FrameBits>{Tripod, full} << QStringList{"all"};
    }
    void transformsThatChange() {
        QFETCH(QList<FrameBits>, frames);
        QFETCH(QStringList, acting);
        std::vector<std::uint8_t> bytes;
        for (const FrameBits bits : frames) {
            const Frame frame = FrameOfBits(bits);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        // Bytes after the last whole frame are no frame.
        bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
        TransformSet expected = 0;
        for (const QString& key : acting) {
            if (key == QLatin1String("all")) {
                for (const TransformEntry& entry : Transforms()) {
                    expected |= TransformBit(entry.Id);
                }
            } else if (key.startsWith(u'-')) {
                expected &= ~TransformBit(Entry(key.mid(1).toLatin1().constData()).Id);
            } else {
                expected |= TransformBit(Entry(key.toLatin1().constData()).Id);
            }
        }
        const TransformSet found = TransformsThatChange(bytes);
        for (const TransformEntry& entry : Transforms()) {
            QVERIFY2(((found ^ expected) & TransformBit(entry.Id)) == 0, entry.Key.data());
        }
        QCOMPARE(found, expected);
    }
};

QTEST_APPLESS_MAIN(TestTransforms)
#include "tst_transforms.moc"
