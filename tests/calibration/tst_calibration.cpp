// The calibration's rules on a table of cubes wired otherwise than their
// receiver believes (scrambled, turned, mirrored, upside down, common anode,
// a dead column), answered from what a model of the wires shows lit; taking
// answers back; refused answers; the advice for wires on the serial line.
#include "device/Calibration.h"
#include "device/TestPatterns.h"
#include "model/LedAddressing.h"
#include "tests/calibration/ScriptedAnswers.h"
#include "tests/support/FrameHex.h"

#include <QTest>

#include <set>

using namespace dover;
using namespace dover::test;

Q_DECLARE_METATYPE(dover::HardwareProfile)

namespace {

// `profile` with its columns taken from positions `from` (column y gets the
// entry of column from[y]) and its layers likewise.
HardwareProfile Rewired(HardwareProfile profile, const std::array<int, 16>& from,
                        const std::array<int, 4>& layersFrom = {0, 1, 2, 3}) {
    const HardwareProfile start = profile;
    for (std::size_t y = 0; y < 16; ++y) {
        profile.columns[y] = start.columns[std::size_t(from[y])];
    }
    for (std::size_t x = 0; x < 4; ++x) {
        profile.layers[x] = start.layers[std::size_t(layersFrom[x])];
    }
    return profile;
}

std::array<int, 16> Positions(int (*rule)(int row, int column)) {
    std::array<int, 16> from{};
    for (int k = 0; k < 16; ++k) {
        from[std::size_t(k)] = rule(k / 4, k % 4);
    }
    return from;
}

constexpr std::array<int, 16> Scramble{7, 12, 0, 9, 3, 14, 5, 1, 10, 15, 2, 8, 13, 4, 11, 6};
constexpr std::array<int, 16> InOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

HardwareProfile DirectProfile() {
    HardwareProfile direct;
    direct.shift.reset();
    direct.layers = {16, 17, 18, 19};
    direct.columns = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
    return direct;
}

HardwareProfile WithLevels(HardwareProfile profile, ActiveLevel layers, ActiveLevel columns) {
    profile.layerActive = layers;
    profile.columnActive = columns;
    return profile;
}

// Runs a calibration over `receiver` to its end, answered from what `cube`
// shows; fails the test on a refused answer.
Calibration Calibrated(const HardwareProfile& receiver, const HardwareProfile& cube,
                       const std::set<int>& dead = {}) {
    Calibration calibration(receiver);
    for (int guard = 0; calibration.Step() != CalibrationStep::Done && guard < 40; ++guard) {
        const QString refused =
            AnswerFromSight(calibration, Seen(receiver, cube, calibration.StepFrame(), dead));
        if (!refused.isEmpty()) {
            qWarning("step %d: %s", calibration.StepIndex(), qPrintable(refused));
            break;
        }
    }
    return calibration;
}

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT

private slots:
    void findsTheWiring_data() {
        QTest::addColumn<HardwareProfile>("receiver");
        QTest::addColumn<HardwareProfile>("cube");
        const HardwareProfile chain = DefaultHardwareProfile();
        const auto low = ActiveLevel::Low;
        const auto high = ActiveLevel::High;
        QTest::newRow("as wired") << chain << chain;
        QTest::newRow("scrambled") << chain << Rewired(chain, Scramble, {2, 0, 3, 1});
        QTest::newRow("turned a quarter")
            << chain << Rewired(chain, Positions([](int r, int c) { return 4 * c + 3 - r; }));
        QTest::newRow("turned half")
            << chain << Rewired(chain, Positions([](int r, int c) { return 4 * (3 - r) + 3 - c; }));
        QTest::newRow("mirrored") << chain
                                  << Rewired(chain,
                                             Positions([](int r, int c) { return 4 * r + 3 - c; }));
        QTest::newRow("upside down") << chain << Rewired(chain, InOrder, {3, 2, 1, 0});
        QTest::newRow("columns low") << chain << WithLevels(chain, high, low);
        QTest::newRow("layers low") << chain << WithLevels(chain, low, high);
        QTest::newRow("common anode, scrambled")
            << chain << WithLevels(Rewired(chain, Scramble, {1, 3, 0, 2}), low, low);
        QTest::newRow("believed low, wired high")
            << WithLevels(chain, low, low) << Rewired(chain, Scramble, {3, 1, 2, 0});
        QTest::newRow("direct pins, mirrored and turned")
            << DirectProfile()
            << Rewired(DirectProfile(), Positions([](int r, int c) { return 4 * (3 - c) + r; }),
                       {1, 0, 3, 2});
    }

    // Answered from the cube, the calibration finds the cube's profile
    // exactly; through it the wiring tests show what they mean to.
    void findsTheWiring() {
        QFETCH(HardwareProfile, receiver);
        QFETCH(HardwareProfile, cube);
        const Calibration calibration = Calibrated(receiver, cube);
        QCOMPARE(calibration.Step(), CalibrationStep::Done);
        QVERIFY(calibration.Result() == cube);
        QVERIFY(calibration.UnfoundColumns().empty());
        if (cube.layerActive != receiver.layerActive) {
            return; // a receiver on the other layer level cannot show them
        }
        for (TestPattern pattern :
             {TestPattern::AllOn, TestPattern::Layers, TestPattern::Columns}) {
            for (const Frame& frame : TestPatternFrames(pattern)) {
                QCOMPARE(FrameHex(Seen(receiver, cube, FrameForReceiver(receiver, cube, frame))),
                         FrameHex(frame));
            }
        }
    }

    // A column that never lights is answered "nothing": the output left over
    // goes to the place nobody named, and that place is reported.
    void deadColumn() {
        const HardwareProfile chain = DefaultHardwareProfile();
        const HardwareProfile cube = Rewired(chain, Scramble);
        const Calibration calibration = Calibrated(chain, cube, {6});
        QCOMPARE(calibration.Step(), CalibrationStep::Done);
        QVERIFY(calibration.Result() == cube);
        QCOMPARE(calibration.UnfoundColumns(), std::vector<int>{6});
    }

    // A wrong answer taken back and given right ends where the right answers
    // end; the profile so far keeps unanswered outputs where they were.
    void backUndoesAnAnswer() {
        const HardwareProfile chain = DefaultHardwareProfile();
        Calibration calibration(chain);
        QVERIFY(!calibration.CanGoBack());
        QVERIFY(calibration.AnswerYes(false).isEmpty());
        QVERIFY(calibration.ColumnsInverted());
        QCOMPARE(FrameHex(calibration.StepFrame()), QByteArray("0000ffffffffffff"));
        calibration.Back();
        QVERIFY(!calibration.ColumnsInverted());
        QVERIFY(calibration.Result() == chain);
        QVERIFY(calibration.AnswerYes(true).isEmpty());
        QVERIFY(calibration.AnswerYes(true).isEmpty());
        QCOMPARE(calibration.Step(), CalibrationStep::Layer);
        QVERIFY(calibration.AnswerLayer(2).isEmpty());
        // Output 0 lit layer C: layer C's pin is A0, and A2 goes to where A0 was.
        QCOMPARE(calibration.Result().layers, (std::array<ArduinoPin, 4>{16, 15, 14, 17}));
        calibration.Back();
        QVERIFY(calibration.Result() == chain);
        QCOMPARE(calibration.Output(), 0);
    }

    // An answer naming a place another output took, or of the wrong kind, is
    // refused with a reason and the step stays.
    void refusedAnswers() {
        Calibration calibration(DefaultHardwareProfile());
        QVERIFY(!calibration.AnswerLayer(0).isEmpty());
        calibration.AnswerYes(true);
        calibration.AnswerYes(true);
        QVERIFY(calibration.AnswerLayer(1).isEmpty());
        const QString twice = calibration.AnswerLayer(1);
        QVERIFY2(twice.contains(QLatin1String("A0")), qPrintable(twice));
        QCOMPARE(calibration.Output(), 1);
        for (int layer : {0, 2, 3}) {
            QVERIFY(calibration.AnswerLayer(layer).isEmpty());
        }
        QVERIFY(!calibration.AnswerYes(true).isEmpty());
        QVERIFY(calibration.AnswerColumn(16 * 3 + 5).isEmpty()); // any layer's LED names its column
        const QString taken = calibration.AnswerColumn(5);
        QVERIFY2(taken.contains(QStringLiteral("выход 0")), qPrintable(taken));
        QVERIFY(!calibration.AnswerColumn(64).isEmpty());
        QCOMPARE(calibration.Output(), 1);
        QCOMPARE(calibration.Result().columns[5], std::uint8_t{0});
    }

    void serialLine_data() {
        QTest::addColumn<HardwareProfile>("profile");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("mentions");
        QTest::addColumn<bool>("moved");
        HardwareProfile layersOnSerial;
        layersOnSerial.layers = {0, 1, 16, 17};
        QTest::newRow("default") << DefaultHardwareProfile() << false << QString() << false;
        // Sixteen columns and four layers on pins take all twenty.
        QTest::newRow("direct") << DirectProfile() << true << QStringLiteral("74HC595") << false;
        QTest::newRow("layers on serial")
            << layersOnSerial << true << QStringLiteral("D2, D3") << true;
    }

    // Wires on D0/D1 are named, with free pins to move them to when there
    // are: the moved profile suits a receiver.
    void serialLine() {
        QFETCH(HardwareProfile, profile);
        QFETCH(bool, blocked);
        QFETCH(QString, mentions);
        QFETCH(bool, moved);
        const SerialLineAdvice advice = AdviseSerialLine(profile);
        QCOMPARE(advice.blocked, blocked);
        QVERIFY2(advice.text.contains(mentions), qPrintable(advice.text));
        QCOMPARE(advice.moved.has_value(), moved);
        if (advice.moved) {
            const ProfileRead check = CheckForReceiver(*advice.moved);
            QVERIFY2(check, qPrintable(check.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
