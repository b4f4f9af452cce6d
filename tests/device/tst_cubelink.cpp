// The serial link against a fake cube on a pseudo-terminal: the banner wait
// and its three endings, frames held back and dropped for newer ones, a cube
// that never reads, a cube reset, faults, ports that cannot be opened; and the
// wiring tests' frames.
#include "device/CubeLink.h"
#include "device/TestPatterns.h"
#include "model/LedAddressing.h"
#include "tests/support/FakeCube.h"
#include "tests/support/FrameHex.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>

using namespace dover;
using dover::test::FakeCube;
using dover::test::FrameFromHex;
using dover::test::FramesHex;

Q_DECLARE_METATYPE(dover::LinkState)
Q_DECLARE_METATYPE(QSerialPort::SerialPortError)
Q_DECLARE_METATYPE(dover::TestPattern)

namespace {

const Frame FrameA = FrameFromHex("0100000000000080");
const Frame FrameB = FrameFromHex("8000ff0000a50001");
const Frame FrameC = FrameFromHex("ffffffffffffffff");

// Frame number n of a run: every frame differs from the ones before.
Frame Numbered(std::uint32_t n) {
    Frame frame{};
    for (std::size_t byte = 0; byte < 4; ++byte) {
        frame[byte] = static_cast<std::uint8_t>(n >> (8 * byte));
    }
    frame[7] = 0x5A;
    return frame;
}
std::uint32_t NumberOf(const Frame& frame) {
    std::uint32_t n = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        n |= std::uint32_t{frame[byte]} << (8 * byte);
    }
    return n;
}

// Runs the event loop for a while, reading nothing from the cube.
void Idle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace

class TestCubeLink : public QObject {
    Q_OBJECT

private slots:
    // What the cube says once the port is open decides how the wait ends.
    // Frames sent during the wait are held back, the newest kept.
    void bannerWait_data() {
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<bool>("answersHello");
        QTest::addColumn<LinkState>("state");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("hellos");
        QTest::addRow("banner at once") << QByteArray("D444 1 receiver\n") << false
                                        << LinkState::Answered << "D444 1 receiver" << 0;
        QTest::addRow("banner after reset noise")
            << QByteArray(1, '\0') + QByteArray("\xf0\xfe\x7f garbage \r\nD444 1 my cube\r\n")
            << false << LinkState::Answered << "D444 1 my cube" << 0;
        QTest::addRow("answers HELLO only")
            << QByteArray() << true << LinkState::Answered << "D444 1 receiver" << 1;
        QTest::addRow("never answers") << QByteArray() << false << LinkState::Silent << "" << 1;
        QTest::addRow("lines that are no banner") << QByteArray("hello\nD444\nD444 x receiver\n")
                                                  << false << LinkState::Silent << "" << 1;
    }
    void bannerWait() {
        QFETCH(QByteArray, says);
        QFETCH(bool, answersHello);
        QFETCH(LinkState, state);
        QFETCH(QString, banner);
        QFETCH(int, hellos);
        FakeCube cube;
        QVERIFY(cube.IsValid());
        cube.AnswersHello = answersHello;
        CubeLink link;
        int changes = 0;
        link.Changed = [&changes] { ++changes; };
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(link.Open(cube.Path(), DefaultBaudRate), QString());
        QCOMPARE(link.State(), LinkState::Waiting);
        link.Send(FrameA);
        link.Send(FrameB);
        Idle(50);
        cube.Read();
        QCOMPARE(cube.Received, QByteArray()); // nothing goes out during the wait
        QVERIFY(cube.Say(says));

        QVERIFY(cube.WaitUntil([&] { return link.State() == state; }, BannerWaitMs + 3000));
        if (state == LinkState::Silent) {
            // Generous: a coarse timer may fire 5 % early.
            QVERIFY(waited.elapsed() >= BannerWaitMs * 9 / 10);
        }
        QCOMPARE(link.BannerText(), banner);
        QVERIFY(cube.WaitUntil([&] { return !cube.Frames().empty(); }));
        QCOMPARE(FramesHex(cube.Frames()), FramesHex({FrameB}));
        QCOMPARE(cube.Hellos(), hellos);
        QCOMPARE(link.FramesDropped(), std::uint64_t{1});
        QVERIFY(changes >= 1);

        link.Send(FrameC);
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 2; }));
        QCOMPARE(FramesHex(cube.Frames()), FramesHex({FrameB, FrameC}));
        QCOMPARE(link.PacketsSent(), std::uint64_t{2});
    }

    // A cube reset sends the banner again, and shows its demo: it gets the
    // last frame once more.
    void bannerAgainResendsLastFrame() {
        FakeCube cube;
        CubeLink link;
        QCOMPARE(link.Open(cube.Path(), DefaultBaudRate), QString());
        cube.SayBanner();
        QVERIFY(cube.WaitUntil([&] { return link.State() == LinkState::Answered; }));
        link.Send(FrameA);
        link.Send(FrameB);
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 2; }));
        cube.SayBanner("D444 1 receiver, reset");
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 3; }));
        QCOMPARE(FramesHex(cube.Frames()), FramesHex({FrameA, FrameB, FrameB}));
        QCOMPARE(link.BannerText(), QStringLiteral("D444 1 receiver, reset"));
    }

    // A cube that reads nothing: the terminal fills, Send never waits, the
    // port never holds more than two frames, and once the cube reads again
    // the last frame it gets is the newest.
    void cubeThatNeverReads() {
        FakeCube cube;
        CubeLink link;
        QCOMPARE(link.Open(cube.Path(), DefaultBaudRate), QString());
        cube.SayBanner();
        QVERIFY(cube.WaitUntil([&] { return link.State() == LinkState::Answered; }));
        cube.Forget();

        // Until the terminal is full and frames are dropped, and a while after.
        std::uint32_t sends = 0;
        qint64 slowest = 0;
        qint64 mostQueued = 0;
        QElapsedTimer clock;
        for (std::uint32_t after = 0; after < 1000 && sends < 1'000'000; ++sends) {
            clock.start();
            link.Send(Numbered(sends));
            QCoreApplication::processEvents();
            slowest = std::max(slowest, clock.nsecsElapsed());
            mostQueued = std::max(mostQueued, link.QueuedBytes());
            after += link.FramesDropped() > 0 ? 1 : 0;
        }
        qInfo("%u frames sent, %llu dropped; slowest Send with the event loop's turn: %.3f ms",
              sends, static_cast<unsigned long long>(link.FramesDropped()),
              static_cast<double>(slowest) / 1e6);
        QVERIFY(slowest < 100'000'000); // 100 ms: a blocked write would hang here
        QVERIFY(mostQueued < 2 * static_cast<qint64>(ShowPacketBytes));
        QVERIFY(link.FramesDropped() > 0);

        QVERIFY(cube.WaitUntil(
            [&] { return !cube.Frames().empty() && cube.Frames().back() == Numbered(sends - 1); }));
        QCOMPARE(link.PacketsSent() + link.FramesDropped(), std::uint64_t{sends});
        const std::vector<Frame> got = cube.Frames();
        QCOMPARE(got.size(), std::size_t(link.PacketsSent()));
        // Whatever was dropped, what came is in order, each frame once.
        for (std::size_t i = 1; i < got.size(); ++i) {
            QVERIFY(NumberOf(got[i - 1]) < NumberOf(got[i]));
        }
    }

    // The cable pulled, with the line idle or with frames still queued: the
    // link closes and says so once; a new link opens as before.
    void unplugged_data() {
        QTest::addColumn<bool>("framesQueued");
        QTest::addRow("idle") << false;
        QTest::addRow("frames queued") << true;
    }
    void unplugged() {
        QFETCH(bool, framesQueued);
        auto cube = std::make_unique<FakeCube>();
        const QString path = cube->Path();
        CubeLink link;
        QStringList reasons;
        int changes = 0;
        link.Lost = [&reasons](const QString& reason) { reasons.append(reason); };
        QCOMPARE(link.Open(path, DefaultBaudRate), QString());
        cube->SayBanner();
        QVERIFY(cube->WaitUntil([&] { return link.State() == LinkState::Answered; }));
        link.Changed = [&changes] { ++changes; };
        if (framesQueued) {
            for (std::uint32_t n = 0; n < 3000; ++n) {
                link.Send(Numbered(n));
            }
            QVERIFY(link.FramesDropped() > 0);
        }
        cube->Unplug();
        QVERIFY(QTest::qWaitFor([&] { return !reasons.isEmpty(); }, 5000));
        Idle(200);
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(changes, 1);
        QVERIFY2(reasons.first().contains(path), qPrintable(reasons.first()));
        QCOMPARE(link.State(), LinkState::Closed);
        link.Send(FrameA); // closed: nothing happens

        FakeCube next;
        QCOMPARE(link.Open(next.Path(), DefaultBaudRate), QString());
        next.SayBanner();
        QVERIFY(next.WaitUntil([&] { return link.State() == LinkState::Answered; }));
        link.Send(FrameC);
        QVERIFY(next.WaitUntil([&] { return next.Frames().size() == 1; }));
        QCOMPARE(FramesHex(next.Frames()), FramesHex({FrameC}));
        QCOMPARE(reasons.size(), 1);
    }

    // Closing on purpose is no fault, whatever the port had left to send.
    void closingIsNoFault() {
        FakeCube cube;
        CubeLink link;
        int lost = 0;
        link.Lost = [&lost](const QString&) { ++lost; };
        QCOMPARE(link.Open(cube.Path(), DefaultBaudRate), QString());
        cube.SayBanner();
        QVERIFY(cube.WaitUntil([&] { return link.State() == LinkState::Answered; }));
        for (std::uint32_t n = 0; n < 3000; ++n) {
            link.Send(Numbered(n));
        }
        QElapsedTimer clock;
        clock.start();
        link.Close();
        QVERIFY(clock.elapsed() < 1000);
        cube.Unplug();
        Idle(100);
        QCOMPARE(lost, 0);
        QCOMPARE(link.State(), LinkState::Closed);
    }

    // A pseudo-terminal has no baud rate of its own: every rate opens it.
    void anyRateOnAPseudoTerminal_data() {
        QTest::addColumn<int>("rate");
        QTest::addRow("slowest") << MinBaudRate;
        QTest::addRow("default") << DefaultBaudRate;
        QTest::addRow("not a standard rate") << 250000;
        QTest::addRow("fastest") << MaxBaudRate;
    }
    void anyRateOnAPseudoTerminal() {
        QFETCH(int, rate);
        FakeCube cube;
        CubeLink link;
        QCOMPARE(link.Open(cube.Path(), rate), QString());
        cube.SayBanner();
        QVERIFY(cube.WaitUntil([&] { return link.State() == LinkState::Answered; }));
        link.Send(FrameB);
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 1; }));
        QCOMPARE(FramesHex(cube.Frames()), FramesHex({FrameB}));
    }

    void portsThatDoNotOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::addRow("missing") << "missing"
                                 << "не найден";
        QTest::addRow("busy") << "busy"
                              << "занят другой программой";
        QTest::addRow("a plain file") << "file"
                                      << "не последовательный порт";
    }
    void portsThatDoNotOpen() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        FakeCube cube;
        CubeLink holder;
        QTemporaryFile file;
        QString path = QStringLiteral("/dev/ttyDoesNotExist9");
        if (kind == QLatin1String("busy")) {
            QCOMPARE(holder.Open(cube.Path(), DefaultBaudRate), QString());
            path = cube.Path();
        } else if (kind == QLatin1String("file")) {
            QVERIFY(file.open());
            path = file.fileName();
        }
        CubeLink link;
        const QString why = link.Open(path, DefaultBaudRate);
        QVERIFY2(why.contains(says), qPrintable(why));
        QVERIFY2(why.contains(path), qPrintable(why));
        QCOMPARE(link.State(), LinkState::Closed);
        link.Send(FrameA);
        QCOMPARE(link.PacketsSent(), std::uint64_t{0});
    }

    // The reasons as the user reads them, for what the port reports (root
    // passes every permission check, so no permission is told apart here).
    void openFailureTexts_data() {
        QTest::addColumn<QSerialPort::SerialPortError>("error");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<QString>("says");
        QTest::addRow("not found")
            << QSerialPort::DeviceNotFoundError << false << false << "не найден";
        QTest::addRow("gone after the check")
            << QSerialPort::OpenError << false << false << "не найден";
        QTest::addRow("no permission")
            << QSerialPort::PermissionError << true << false << "группу dialout";
        QTest::addRow("busy") << QSerialPort::PermissionError << true << true << "занят";
        QTest::addRow("not a serial port")
            << QSerialPort::UnsupportedOperationError << true << true << "не последовательный";
        QTest::addRow("anything else")
            << QSerialPort::UnknownError << true << true << "the port's own words";
    }
    void openFailureTexts() {
        QFETCH(QSerialPort::SerialPortError, error);
        QFETCH(bool, exists);
        QFETCH(bool, accessible);
        QFETCH(QString, says);
        const QString text = PortOpenFailure(QStringLiteral("/dev/ttyUSB0"), error, exists,
                                             accessible, QStringLiteral("the port's own words"));
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("/dev/ttyUSB0")), qPrintable(text));
    }

    void testPatterns_data() {
        QTest::addColumn<TestPattern>("pattern");
        QTest::addColumn<QStringList>("frames");
        QTest::addRow("all on") << TestPattern::AllOn << QStringList{"ffffffffffffffff"};
        QTest::addRow("all off") << TestPattern::AllOff << QStringList{"0000000000000000"};
        QTest::addRow("layers") << TestPattern::Layers
                                << QStringList{"ffff000000000000", "0000ffff00000000",
                                               "00000000ffff0000", "000000000000ffff"};
        // Column 4r + c is LED 4r + c of every layer: LEDs n, n + 16, n + 32,
        // n + 48, bit n mod 8 of bytes n div 8, + 2, + 4, + 6.
        QStringList columns;
        for (int cell = 0; cell < 16; ++cell) {
            QByteArray bytes(8, '\0');
            for (int layer = 0; layer < 4; ++layer) {
                bytes[cell / 8 + 2 * layer] = static_cast<char>(1 << (cell % 8));
            }
            columns.append(QString::fromLatin1(bytes.toHex()));
        }
        QCOMPARE(columns[0], QStringLiteral("0100010001000100"));
        QCOMPARE(columns[15], QStringLiteral("0080008000800080"));
        QTest::addRow("columns") << TestPattern::Columns << columns;
    }
    void testPatterns() {
        QFETCH(TestPattern, pattern);
        QFETCH(QStringList, frames);
        QCOMPARE(FramesHex(TestPatternFrames(pattern)), frames);
    }
};

QTEST_GUILESS_MAIN(TestCubeLink)
#include "tst_cubelink.moc"
