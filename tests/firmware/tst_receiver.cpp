// The receiver firmware on a simulated ATmega328P: what the cube shows after
// SHOW packets good and bad, how it refreshes, and what it says.
#include "device/CubeProtocol.h"
#include "device/FirmwareImage.h"
#include "tests/firmware/SimulatedCube.h"
#include "tests/support/FrameHex.h"

#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <set>

using namespace dover;
using namespace dover::test;

namespace {

const QString ReceiverElf = QStringLiteral(DOVER_FIRMWARE_DIR "/receiver.elf");
const std::string Banner = "D444 1 receiver\n";

// A millisecond in cycles, and the margin a packet needs after its last byte
// to be read and decoded.
constexpr std::uint64_t Ms1 = CyclesPerMs;
constexpr std::uint64_t Decoded = Ms1 / 2;

QByteArray ShowBytes(const Frame& frame) {
    const ShowPacket packet = EncodeShow(frame);
    return QByteArray(reinterpret_cast<const char*>(packet.data()), ShowPacketBytes);
}

std::uint64_t Send(SimulatedCube& cube, const QByteArray& bytes) {
    return cube.Send({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())});
}

// Runs the cube until `cycle`, then for `ms` more.
void RunPast(SimulatedCube& cube, std::uint64_t cycle, double ms) {
    cube.RunFor(cycle > cube.Now() ? Ms(cycle - cube.Now()) + ms : ms);
}

// Whether every refresh from `from` on shows `frame`, and there were a few.
bool ShowsFrom(const SimulatedCube& cube, std::uint64_t from, const Frame& frame) {
    const auto refreshes = cube.Refreshes(from);
    bool all = refreshes.size() >= 3;
    for (const Refresh& refresh : refreshes) {
        if (refresh.frame != frame) {
            qWarning("refresh at %.3f ms shows %s, not %s", Ms(refresh.start),
                     FrameHex(refresh.frame).constData(), FrameHex(frame).constData());
            all = false;
        }
    }
    return all;
}

const Frame F1 = FrameFromHex("0100000000000080");
const Frame F2 = FrameFromHex("a55a0ff0c33c6699");

} // namespace

#define VERIFY_NO_FAULTS(cube)                                                                     \
    QVERIFY2((cube).Faults().isEmpty(), qPrintable((cube).Faults().join('\n')))

class TestReceiver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(SimulatedCube(ReceiverElf).LoadError().isEmpty(), "receiver.elf loads");
    }

    // The banner once after power-on and after every reset, on a line at
    // 115200 baud 8N1.
    void bannerAfterReset() {
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(5);
        QCOMPARE(cube.TakeSent(), Banner);
        QVERIFY2(std::abs(cube.Baud() - 115200) / 115200 < 0.025,
                 qPrintable(QString::number(cube.Baud())));
        QVERIFY(cube.EightNoneOne());

        RunPast(cube, Send(cube, ShowBytes(F1)), 10);
        QCOMPARE(cube.TakeSent(), std::string());
        cube.Reset();
        cube.RunFor(5);
        QCOMPARE(cube.TakeSent(), Banner);
        VERIFY_NO_FAULTS(cube);
    }

    void helloAnswersWithTheBanner() {
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(5);
        cube.TakeSent();
        RunPast(cube, Send(cube, QByteArray("\xF1")), 5);
        QCOMPARE(cube.TakeSent(), Banner);

        // HELLOs faster than banners go out: whole lines only, none mixed.
        RunPast(cube, Send(cube, QByteArray(5, '\xF1')), 10);
        const std::string sent = cube.TakeSent();
        QVERIFY(!sent.empty() && sent.size() % Banner.size() == 0);
        for (std::size_t at = 0; at < sent.size(); at += Banner.size()) {
            QCOMPARE(sent.substr(at, Banner.size()), Banner);
        }
        VERIFY_NO_FAULTS(cube);
    }

    // Layers A to D in turn, each for the same time, the whole cube at least
    // 100 times a second; never two layers at once, and the columns latched
    // only while every layer is off (checked on every test's cube).
    void refresh() {
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(100);
        const auto& turns = cube.Turns();
        std::uint64_t shortest = UINT64_MAX;
        std::uint64_t longest = 0;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            QCOMPARE(turns[i].layer, static_cast<int>(i % 4));
            shortest = std::min(shortest, turns[i].off - turns[i].on);
            longest = std::max(longest, turns[i].off - turns[i].on);
        }
        const auto refreshes = cube.Refreshes();
        QVERIFY(refreshes.size() > 4);
        std::uint64_t slowest = 0;
        for (std::size_t i = 1; i < refreshes.size(); ++i) {
            slowest = std::max(slowest, refreshes[i].start - refreshes[i - 1].start);
        }
        QVERIFY2(slowest <= 10 * Ms1, qPrintable(QString::number(Ms(slowest))));
        qInfo("layer turns %.4f to %.4f ms", Ms(shortest), Ms(longest));
        QVERIFY(static_cast<double>(longest) < 1.02 * static_cast<double>(shortest));
        qInfo("refresh every %.3f ms at the slowest (%.0f Hz)", Ms(slowest), 1000 / Ms(slowest));
        VERIFY_NO_FAULTS(cube);
    }

    void showsEveryLayer_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addRow("LED 0") << QByteArray("0100000000000000");
        QTest::addRow("LED 63") << QByteArray("0000000000000080");
        QTest::addRow("bit 7 of every byte") << QByteArray("8080808080808080");
        QTest::addRow("bit 0 of every byte") << QByteArray("0101010101010101");
        QTest::addRow("each layer its own") << QByteArray("0102040810204080");
        QTest::addRow("back and front rows") << QByteArray("ff0000ffff0000ff");
        QTest::addRow("all lit") << QByteArray("ffffffffffffffff");
        QTest::addRow("dark") << QByteArray("0000000000000000");
        QTest::addRow("mixed") << QByteArray("a55a0ff0c33c6699");
    }
    // Every layer is driven with exactly its 16 column bits, from the first
    // refresh that begins after the packet is in.
    void showsEveryLayer() {
        QFETCH(QByteArray, frame);
        const Frame shown = FrameFromHex(frame.constData());
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(3);
        const std::uint64_t arrived = Send(cube, ShowBytes(shown));
        RunPast(cube, arrived, 30);
        QVERIFY(ShowsFrom(cube, arrived + Decoded, shown));
        // A refresh takes 4 ms: the frame is up by the end of the next one.
        const auto refreshes = cube.Refreshes(arrived);
        const auto up = std::find_if(refreshes.begin(), refreshes.end(),
                                     [&](const Refresh& r) { return r.frame == shown; });
        QVERIFY(up != refreshes.end() && up->end - arrived < 5 * Ms1);
        VERIFY_NO_FAULTS(cube);
    }

    // Frames faster than refreshes: each refresh shows one whole frame, in the
    // order they came, and the last one stays.
    void framesTakenBetweenRefreshes() {
        std::vector<Frame> frames;
        QByteArray stream;
        for (int i = 0; i < 40; ++i) {
            Frame frame;
            for (std::size_t b = 0; b < 8; ++b) {
                frame[b] = static_cast<std::uint8_t>(i * 37 + static_cast<int>(b) * 11 + 1);
            }
            frames.push_back(frame);
            stream += ShowBytes(frame);
        }
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(3);
        const std::uint64_t first = cube.Now() + 12 * (Ms1 * 10 / 115);
        const std::uint64_t last = Send(cube, stream);
        RunPast(cube, last, 20);
        std::size_t previous = 0;
        std::set<std::size_t> seen;
        for (const Refresh& refresh : cube.Refreshes(first + Decoded)) {
            const auto at = std::find(frames.begin(), frames.end(), refresh.frame);
            QVERIFY2(at != frames.end(), FrameHex(refresh.frame).constData());
            const auto index = static_cast<std::size_t>(at - frames.begin());
            QVERIFY(index >= previous);
            previous = index;
            seen.insert(index);
        }
        QCOMPARE(previous, frames.size() - 1);
        QVERIFY(seen.size() > 5);
        qInfo("deepest stack while frames stream in: %u bytes", cube.DeepestStack());
        VERIFY_NO_FAULTS(cube);
    }

    void badPacketsChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hello");
        const QByteArray good = ShowBytes(F2);
        QByteArray wrongCheck = good;
        wrongCheck[11] = static_cast<char>(good[11] ^ 0x01);
        QByteArray pastLed63 = good;
        pastLed63[10] = static_cast<char>(good[10] | 0x02);
        pastLed63[11] = static_cast<char>((good[11] + 0x02) & 0x7F);

        QTest::addRow("wrong check byte") << wrongCheck << false;
        // The sum of this payload is 128: its check byte is 0, not 0x80.
        QTest::addRow("check byte not taken mod 128")
            << QByteArray::fromHex("f0 00010204081020400001 80") << false;
        QTest::addRow("bits past LED 63") << pastLed63 << false;
        QTest::addRow("cut short by a reserved byte")
            << good.left(7) + '\xF5' + good.mid(7) << false;
        QTest::addRow("cut short by hello") << good.left(7) + '\xF1' + good.mid(7) << true;
        QTest::addRow("check byte missing") << good.left(11) + '\xF0' << false;
        QTest::addRow("reserved command with a frame") << '\xF2' + good.mid(1) << false;
        QTest::addRow("not a command with a frame") << '\x80' + good.mid(1) << false;
        QTest::addRow("no start byte") << good.mid(1) << false;
    }
    // After a good frame, a bad packet leaves it on the cube (a HELLO inside
    // is still answered); the next good packet is shown.
    void badPacketsChangeNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hello);
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(3);
        const std::uint64_t first = Send(cube, ShowBytes(F1));
        RunPast(cube, first, 5);
        cube.TakeSent();
        const std::uint64_t bad = Send(cube, bytes);
        RunPast(cube, bad, 20);
        QVERIFY(ShowsFrom(cube, first + Decoded, F1));
        QCOMPARE(cube.TakeSent(), hello ? Banner : std::string());

        const std::uint64_t next = Send(cube, ShowBytes(F2));
        RunPast(cube, next, 20);
        QVERIFY(ShowsFrom(cube, next + Decoded, F2));
        VERIFY_NO_FAULTS(cube);
    }

    // Until the first frame comes a demo runs; the frame then stays.
    // The receiver image as the editor writes it for other wirings: SHOW
    // packets light the LEDs they name through the profile's pins; a profile
    // with columns on the serial line's D0/D1 gets no receiver.
    void showsThroughProfiles_data() {
        QTest::addColumn<QString>("profile");
        QTest::addRow("chain on other pins, columns active low") << "chain-low";
        QTest::addRow("mirrored and turned, layers active low") << "turned";
    }
    void showsThroughProfiles() {
        QFETCH(QString, profile);
        const HardwareProfile wiring = TestProfile(profile);
        const FirmwareHex image = MakeFirmwareHex(FirmwareKind::Receiver, wiring, {}, {});
        QVERIFY2(image.Ok(), qPrintable(image.problem));
        SimulatedCube cube(image.hex, wiring);
        QVERIFY2(cube.LoadError().isEmpty(), qPrintable(cube.LoadError()));
        cube.RunFor(3);
        QCOMPARE(cube.TakeSent(), Banner);
        for (const Frame& frame : {F1, F2, FrameFromHex("0102040810204080")}) {
            const std::uint64_t arrived = Send(cube, ShowBytes(frame));
            RunPast(cube, arrived, 8);
            QVERIFY(ShowsFrom(cube, arrived + 2 * Ms1, frame));
        }
        VERIFY_NO_FAULTS(cube);

        const FirmwareHex refused = MakeFirmwareHex(
            FirmwareKind::Receiver, TestProfile(QStringLiteral("scrambled")), {}, {});
        QVERIFY(!refused.Ok() && refused.hex.isEmpty());
    }

    void demoUntilTheFirstFrame() {
        SimulatedCube cube(ReceiverElf);
        cube.RunFor(700);
        std::set<QByteArray> demo;
        for (const Refresh& refresh : cube.Refreshes()) {
            demo.insert(FrameHex(refresh.frame));
        }
        QVERIFY2(demo.size() >= 4, "the demo moves");
        const std::uint64_t arrived = Send(cube, ShowBytes(F2));
        RunPast(cube, arrived, 500);
        QVERIFY(ShowsFrom(cube, arrived + Decoded, F2));
        VERIFY_NO_FAULTS(cube);
    }
};

QTEST_APPLESS_MAIN(TestReceiver)
#include "tst_receiver.moc"
