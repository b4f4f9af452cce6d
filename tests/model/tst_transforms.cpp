// The transforms against a reference that moves one LED at a time by its
// coordinates, on frames where a wrong axis, direction or wrap shows; and the
// registry's promises (inverses, wrap variants, shortcuts).
#include "model/Transforms.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

using namespace dover;

namespace {

struct Led {
    int Layer;
    int Row;
    int Column;
};

// Where a transform takes one LED; coordinates outside 0..3 mean it leaves.
using Move = std::function<Led(Led)>;

struct Reference {
    const char* Key;
    Move Where;
    bool Wrap;
};

// The transforms that move LEDs, each spelt out as coordinates.
const std::vector<Reference>& MovingTransforms() {
    static const std::vector<Reference> references = {
        {"shift-right",
         [](Led p) {
             return Led{p.Layer, p.Row, p.Column + 1};
         },
         false},
        {"shift-left",
         [](Led p) {
             return Led{p.Layer, p.Row, p.Column - 1};
         },
         false},
        {"shift-front",
         [](Led p) {
             return Led{p.Layer, p.Row + 1, p.Column};
         },
         false},
        {"shift-back",
         [](Led p) {
             return Led{p.Layer, p.Row - 1, p.Column};
         },
         false},
        {"shift-down",
         [](Led p) {
             return Led{p.Layer + 1, p.Row, p.Column};
         },
         false},
        {"shift-up",
         [](Led p) {
             return Led{p.Layer - 1, p.Row, p.Column};
         },
         false},
        {"wrap-right",
         [](Led p) {
             return Led{p.Layer, p.Row, p.Column + 1};
         },
         true},
        {"wrap-left",
         [](Led p) {
             return Led{p.Layer, p.Row, p.Column - 1};
         },
         true},
        {"wrap-front",
         [](Led p) {
             return Led{p.Layer, p.Row + 1, p.Column};
         },
         true},
        {"wrap-back",
         [](Led p) {
             return Led{p.Layer, p.Row - 1, p.Column};
         },
         true},
        {"wrap-down",
         [](Led p) {
             return Led{p.Layer + 1, p.Row, p.Column};
         },
         true},
        {"wrap-up",
         [](Led p) {
             return Led{p.Layer - 1, p.Row, p.Column};
         },
         true},
        {"rotate-cw",
         [](Led p) {
             return Led{p.Layer, p.Column, 3 - p.Row};
         },
         false},
        {"rotate-ccw",
         [](Led p) {
             return Led{p.Layer, 3 - p.Column, p.Row};
         },
         false},
        {"rotate-forward",
         [](Led p) {
             return Led{p.Row, 3 - p.Layer, p.Column};
         },
         false},
        {"rotate-backward",
         [](Led p) {
             return Led{3 - p.Row, p.Layer, p.Column};
         },
         false},
        {"rotate-right",
         [](Led p) {
             return Led{p.Column, p.Row, 3 - p.Layer};
         },
         false},
        {"rotate-left",
         [](Led p) {
             return Led{3 - p.Column, p.Row, p.Layer};
         },
         false},
        {"mirror-x",
         [](Led p) {
             return Led{p.Layer, p.Row, 3 - p.Column};
         },
         false},
        {"mirror-y",
         [](Led p) {
             return Led{p.Layer, 3 - p.Row, p.Column};
         },
         false},
        {"mirror-z",
         [](Led p) {
             return Led{3 - p.Layer, p.Row, p.Column};
         },
         false},
    };
    return references;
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
        Led to = reference.Where({n / 16, n / 4 % 4, n % 4});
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

// Every plane of the cube perpendicular to one axis.
FrameBits PlaneOf(char axis, int at) {
    FrameBits plane = 0;
    for (int n = 0; n < 64; ++n) {
        const int coordinate = axis == 'x' ? n % 4 : axis == 'y' ? n / 4 % 4 : n / 16;
        if (coordinate == at) {
            plane |= LedMask(n);
        }
    }
    return plane;
}

const TransformEntry& Entry(const char* key) {
    const TransformEntry* entry = FindTransform(key);
    if (entry == nullptr) {
        qFatal("no transform %s", key);
    }
    return *entry;
}

} // namespace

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
                QTest::addRow("%s, %s", reference.Key, name) << reference.Key << bits;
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
        std::vector<std::uint8_t> block;
        for (const FrameBits bits : frames) {
            const Frame frame = FrameOfBits(bits);
            block.insert(block.end(), frame.begin(), frame.end());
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
};

QTEST_APPLESS_MAIN(TestTransforms)
#include "tst_transforms.moc"
