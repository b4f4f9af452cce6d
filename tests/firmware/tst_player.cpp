// The player firmware built from the example animations' C tables, written by
// the editor's own writer: on a simulated ATmega328P it plays every frame in
// order at its frame time, and from the first again after the last.
#include "files/AnimationFormat.h"
#include "tests/firmware/SimulatedCube.h"
#include "tests/support/FrameHex.h"

#include <QTest>

#include <cmath>

using namespace dover;
using namespace dover::test;

namespace {

constexpr std::uint64_t FrameCycles = DOVER_PLAYER_FRAME_MS * CyclesPerMs;
// A frame goes up at the first whole refresh after it is due (a refresh is
// 4 ms; a little more for the start-up).
constexpr std::uint64_t UpWithin = 5 * CyclesPerMs;

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

private slots:
    void playsInOrder_data() {
        QTest::addColumn<QString>("example");
        for (const char* example : {"cube", "rain", "spiral", "wave"}) {
            QTest::addRow("%s", example) << QString::fromLatin1(example);
        }
    }
    // Frame k is due k frame times after start; each refresh shows the frame
    // due, or while it is going up the one before.
    void playsInOrder() {
        QFETCH(QString, example);
        const AnimationRead read =
            ReadAnimationFile(QStringLiteral(DOVER_EXAMPLES_DIR "/") + example + ".444");
        QCOMPARE(read.problem, AnimationProblem::None);
        std::vector<Frame> frames(read.bytes.size() / FrameBytes);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::copy_n(read.bytes.begin() + static_cast<std::ptrdiff_t>(8 * i), 8,
                        frames[i].begin());
        }

        SimulatedCube cube(QStringLiteral(DOVER_FIRMWARE_DIR "/player_") + example + ".elf");
        QVERIFY2(cube.LoadError().isEmpty(), qPrintable(cube.LoadError()));
        const std::size_t played = frames.size() + 3; // round to the start again
        cube.RunFor(Ms(played * FrameCycles));

        const auto refreshes = cube.Refreshes();
        QVERIFY(refreshes.size() > played * FrameCycles / (5 * CyclesPerMs));
        std::size_t changes = 0;
        for (std::size_t i = 0; i < refreshes.size(); ++i) {
            const Refresh& refresh = refreshes[i];
            const std::size_t due = refresh.start / FrameCycles;
            const Frame& now = frames[due % frames.size()];
            const Frame& before = frames[(due + frames.size() - 1) % frames.size()];
            const bool goingUp = due > 0 && refresh.start - due * FrameCycles < UpWithin;
            QVERIFY2(refresh.frame == now || (goingUp && refresh.frame == before),
                     qPrintable(QStringLiteral("%1 ms: %2, frame %3 is %4")
                                    .arg(Ms(refresh.start))
                                    .arg(FrameHex(refresh.frame))
                                    .arg(due % frames.size())
                                    .arg(FrameHex(now))));
            changes += i > 0 && refresh.frame != refreshes[i - 1].frame;
        }
        QVERIFY(changes >= frames.size() / 2); // it moves (frames may repeat)
        qInfo("deepest stack: %u bytes", cube.DeepestStack());
        QVERIFY2(cube.Faults().isEmpty(), qPrintable(cube.Faults().join('\n')));
    }
};

QTEST_APPLESS_MAIN(TestPlayer)
#include "tst_player.moc"
