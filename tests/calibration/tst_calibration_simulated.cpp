// The calibration against the receiver itself: the image the editor writes
// for the default profile, running in the simulator on a cube whose wires go
// elsewhere. Each step's frame goes to it as a SHOW packet, the answers come
// from what the simulated cube lights, and the profile found is the cube's.
#include "device/Calibration.h"
#include "device/CubeProtocol.h"
#include "device/FirmwareImage.h"
#include "tests/calibration/ScriptedAnswers.h"
#include "tests/firmware/SimulatedCube.h"
#include "tests/support/FrameHex.h"

#include <QTest>

using namespace dover;
using namespace dover::test;

Q_DECLARE_METATYPE(dover::HardwareProfile)

namespace {

std::uint64_t SendFrame(SimulatedCube& cube, const Frame& frame) {
    const ShowPacket packet = EncodeShow(frame);
    return cube.Send(packet);
}

// Every LED lit in a layer turn that began at `from` or later.
Frame LitSince(const SimulatedCube& cube, std::uint64_t from) {
    Frame seen{};
    for (const LayerTurn& turn : cube.Turns()) {
        if (turn.on < from) {
            continue;
        }
        for (int k = 0; k < 16; ++k) {
            if (((turn.lit >> k) & 1) != 0) {
                seen = WithLed(seen, 16 * turn.layer + k, true);
            }
        }
    }
    return seen;
}

HardwareProfile Scrambled(ActiveLevel columnActive) {
    // The chain's outputs and the layer pins of the default profile, wired at random.
    const std::array<std::uint8_t, 16> outputs{11, 4,  15, 0,  9, 2,  13, 6,
                                               1,  14, 7,  10, 3, 12, 5,  8};
    HardwareProfile cube = DefaultHardwareProfile();
    cube.columns = outputs;
    cube.layers = {16, 14, 17, 15};
    cube.columnActive = columnActive;
    return cube;
}

} // namespace

class TestCalibrationSimulated : public QObject {
    Q_OBJECT

private slots:
    void findsTheWiring_data() {
        QTest::addColumn<HardwareProfile>("cube");
        QTest::newRow("scrambled") << Scrambled(ActiveLevel::High);
        QTest::newRow("scrambled, columns low") << Scrambled(ActiveLevel::Low);
    }

    void findsTheWiring() {
        QFETCH(HardwareProfile, cube);
        const HardwareProfile receiver = DefaultHardwareProfile();
        const FirmwareHex image = MakeFirmwareHex(FirmwareKind::Receiver, receiver, {}, {});
        QVERIFY2(image.Ok(), qPrintable(image.problem));
        SimulatedCube simulated(image.hex, cube);
        QVERIFY2(simulated.LoadError().isEmpty(), qPrintable(simulated.LoadError()));
        simulated.RunFor(3);

        Calibration calibration(receiver);
        while (calibration.Step() != CalibrationStep::Done) {
            const std::uint64_t arrived = SendFrame(simulated, calibration.StepFrame());
            // Decoded, then taken at the next refresh's start (4 ms at most).
            simulated.RunFor(Ms(arrived - simulated.Now()) + 5);
            const std::uint64_t from = simulated.Now();
            simulated.RunFor(10);
            const Frame seen = LitSince(simulated, from);
            const QString refused = AnswerFromSight(calibration, seen);
            QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("step %1, seen %2: %3")
                                                       .arg(calibration.StepIndex())
                                                       .arg(QString::fromLatin1(FrameHex(seen)))
                                                       .arg(refused)));
        }
        const HardwareProfile found = calibration.Result();
        QVERIFY2(found == cube, WriteHardwareProfile(found).constData());
        QVERIFY(calibration.UnfoundColumns().empty());
        QVERIFY2(simulated.Faults().isEmpty(), qPrintable(simulated.Faults().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestCalibrationSimulated)
#include "tst_calibration_simulated.moc"
