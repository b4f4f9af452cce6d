// The cube link's packets and text lines: SHOW packets worked out by hand,
// the decoder on streams with every way a packet can go wrong, and the
// reader of the cube's banner.
#include "device/CubeProtocol.h"
#include "model/LedAddressing.h"
#include "tests/support/FrameHex.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <random>
#include <vector>

using namespace dover;
using dover::test::FrameFromHex;
using dover::test::FrameHex;

namespace {

std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The SHOW packet of a frame given in hex, as bytes for a stream.
QByteArray Show(const char* frameHex) {
    const ShowPacket packet = EncodeShow(FrameFromHex(frameHex));
    return QByteArray(reinterpret_cast<const char*>(packet.data()), ShowPacketBytes);
}

QString Describe(const CubePacket& packet) {
    if (packet.kind == CubePacket::Kind::Hello) {
        return QStringLiteral("hello");
    }
    return QStringLiteral("show ") + QString::fromLatin1(FrameHex(packet.frame));
}

} // namespace

class TestCubeProtocol : public QObject {
    Q_OBJECT

private slots:
    // The payload of each frame is worked out bit by bit: stream bit i goes to
    // payload byte i div 7, bit i mod 7.
    void encodeShow_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("packet");
        QTest::addRow("dark") << QByteArray("0000000000000000")
                              << QByteArray("f0 00000000000000000000 00");
        QTest::addRow("LED 0") << QByteArray("0100000000000000")
                               << QByteArray("f0 01000000000000000000 01");
        QTest::addRow("LED 6, last bit of payload 0")
            << QByteArray("4000000000000000") << QByteArray("f0 40000000000000000000 40");
        QTest::addRow("LED 7, bit 7 of byte 0")
            << QByteArray("8000000000000000") << QByteArray("f0 00010000000000000000 01");
        QTest::addRow("LED 63, bit 7 of byte 7")
            << QByteArray("0000000000000080") << QByteArray("f0 00000000000000000001 01");
        // 7, 15, ..., 55 land on bits 0..6 of payloads 1..7, 63 on payload 9:
        // the sum is 128, the check byte wraps to 0.
        QTest::addRow("bit 7 of every byte")
            << QByteArray("8080808080808080") << QByteArray("f0 00010204081020400001 00");
        QTest::addRow("bit 0 of every byte")
            << QByteArray("0101010101010101") << QByteArray("f0 01020408102040000100 00");
        QTest::addRow("all lit") << QByteArray("ffffffffffffffff")
                                 << QByteArray("f0 7f7f7f7f7f7f7f7f7f01 78");
        QTest::addRow("mixed") << QByteArray("a55a0ff0c33c6699")
                               << QByteArray("f0 25353d003f180f331901 4a");
    }
    void encodeShow() {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, packet);
        const ShowPacket encoded = EncodeShow(FrameFromHex(frame.constData()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(encoded.data()), ShowPacketBytes).toHex(),
                 QByteArray::fromHex(packet).toHex());
    }

    // Any frame survives the trip, and its packet keeps the framing rules:
    // one start byte, then bytes below 0x80 with a matching check byte.
    void roundTrip() {
        std::mt19937 random(444);
        std::vector<Frame> frames = {FrameFromHex("0000000000000000"),
                                     FrameFromHex("ffffffffffffffff")};
        for (int led = 0; led < LedCount; ++led) {
            Frame one{};
            one[static_cast<std::size_t>(LedByte(led))] =
                static_cast<std::uint8_t>(1 << LedBit(led));
            frames.push_back(one);
        }
        for (int i = 0; i < 2000; ++i) {
            Frame frame;
            for (auto& byte : frame) {
                byte = static_cast<std::uint8_t>(random());
            }
            frames.push_back(frame);
        }
        PacketDecoder decoder;
        for (const Frame& frame : frames) {
            const ShowPacket packet = EncodeShow(frame);
            QCOMPARE(packet[0], std::uint8_t{0xF0});
            unsigned sum = 0;
            for (std::size_t k = 1; k <= 10; ++k) {
                QVERIFY(packet[k] < 0x80);
                sum += packet[k];
            }
            QCOMPARE(packet[11], static_cast<std::uint8_t>(sum % 128));
            QCOMPARE(packet[10] & 0x7E, 0); // nothing past LED 63
            std::vector<CubePacket> found;
            decoder.Feed(packet, [&](const CubePacket& p) { found.push_back(p); });
            QCOMPARE(found.size(), 1u);
            QVERIFY(found[0] == (CubePacket{CubePacket::Kind::Show, frame}));
        }
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("packets");
        const QByteArray f1 = Show("0100000000000080");
        const QByteArray f2 = Show("a55a0ff0c33c6699");
        const QByteArray half = f2.left(6);
        QByteArray wrongCheck = f1;
        wrongCheck[11] = static_cast<char>(wrongCheck[11] ^ 0x01);
        QByteArray zeroCheck = f1;
        zeroCheck[11] = 0;

        QTest::addRow("one show") << f1 << "show 0100000000000080";
        QTest::addRow("hello") << QByteArray("\xF1") << "hello";
        QTest::addRow("two back to back")
            << f1 + f2 << "show 0100000000000080, show a55a0ff0c33c6699";
        QTest::addRow("stray bytes before and between")
            << QByteArray("\x00\x7F\x12", 3) + f1 + QByteArray("\x01\x02\x03") + f2
            << "show 0100000000000080, show a55a0ff0c33c6699";
        QTest::addRow("check byte off by one") << wrongCheck + f2 << "show a55a0ff0c33c6699";
        QTest::addRow("check byte zero") << zeroCheck << "";
        // A sum of 128 has check byte 0; 0x80 would be a start byte and cuts it.
        QTest::addRow("check byte not taken mod 128")
            << QByteArray::fromHex("f0 00010204081020400001 80") << "";
        QTest::addRow("check byte mod 128")
            << QByteArray::fromHex("f0 00010204081020400001 00") << "show 8080808080808080";
        QTest::addRow("bits past LED 63")
            << QByteArray::fromHex("f0 00000000000000000003 03") << "";
        QTest::addRow("last bit past LED 63")
            << QByteArray::fromHex("f0 00000000000000000041 41") << "";
        QTest::addRow("cut short by a show") << half + f1 << "show 0100000000000080";
        QTest::addRow("cut short by hello") << half + "\xF1" + f1 << "hello, show 0100000000000080";
        QTest::addRow("check byte missing") << f1.left(11) + "\xF1"
                                            << "hello";
        QTest::addRow("cut short by a reserved byte") << half + "\xF2" + f1.mid(1) << "";
        // Reserved commands and bytes 0x80-0xEF carry no packet; what follows
        // them is skipped up to the next start byte.
        for (int command : {0xF2, 0xF7, 0xFF, 0x80, 0xEF}) {
            QTest::addRow("0x%02X then a show's body", command)
                << QByteArray(1, static_cast<char>(command)) + f1.mid(1) + f2
                << "show a55a0ff0c33c6699";
        }
        QTest::addRow("a show with nothing in it")
            << QByteArray("\xF0\xF0") + f1.mid(1) << "show 0100000000000080";
        QTest::addRow("bytes after a complete show") << f1 + f1.mid(1) << "show 0100000000000080";
        QTest::addRow("only a start byte") << QByteArray("\xF0") << "";
    }
    // The stream fed whole, then byte by byte into a fresh decoder.
    void decode() {
        QFETCH(QByteArray, stream);
        QFETCH(QString, packets);
        QStringList whole;
        PacketDecoder decoder;
        decoder.Feed(AsBytes(stream), [&](const CubePacket& p) { whole << Describe(p); });
        QCOMPARE(whole.join(QStringLiteral(", ")), packets);

        QStringList single;
        PacketDecoder byByte;
        for (char byte : stream) {
            if (auto packet = byByte.Feed(static_cast<std::uint8_t>(byte))) {
                single << Describe(*packet);
            }
        }
        QCOMPARE(single, whole);
    }

    // Forgetting the packet in progress: the rest of it is skipped.
    void reset() {
        const QByteArray f1 = Show("0100000000000080");
        PacketDecoder decoder;
        int found = 0;
        decoder.Feed(AsBytes(f1.left(5)), [&](const CubePacket&) { ++found; });
        decoder.Reset();
        decoder.Feed(AsBytes(f1.mid(5)), [&](const CubePacket&) { ++found; });
        QCOMPARE(found, 0);
        decoder.Feed(AsBytes(f1), [&](const CubePacket&) { ++found; });
        QCOMPARE(found, 1);
    }

    void lines_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("banner") << QByteArrayList{"D444 1 receiver\n"}
                                << QStringList{"D444 1 receiver"};
        QTest::addRow("split across reads")
            << QByteArrayList{"D44", "4 1 rec", "eiver", "\n"} << QStringList{"D444 1 receiver"};
        QTest::addRow("two in one read") << QByteArrayList{"a\nb\nc"} << QStringList{"a", "b"};
        QTest::addRow("carriage returns")
            << QByteArrayList{"D444 1 x\r\n"} << QStringList{"D444 1 x"};
        QTest::addRow("noise of a reset")
            << QByteArrayList{QByteArray("\x00\xF8\xFF", 3) + "D444 1 x\n"}
            << QStringList{"D444 1 x"};
        QTest::addRow("empty lines") << QByteArrayList{"\n\r\n\n"} << QStringList{};
        QTest::addRow("no line feed yet") << QByteArrayList{"D444 1 x"} << QStringList{};
        QTest::addRow("longest") << QByteArrayList{QByteArray(80, 'a') + "\n"}
                                 << QStringList{QString(80, 'a')};
        QTest::addRow("too long, dropped whole")
            << QByteArrayList{QByteArray(81, 'a'), "bbb\n", "next\n"} << QStringList{"next"};
    }
    void lines() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QStringList, lines);
        CubeLineReader reader;
        QStringList found;
        for (const QByteArray& piece : pieces) {
            reader.Feed(AsBytes(piece), [&](std::string_view line) {
                found << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
            });
        }
        QCOMPARE(found, lines);
    }

    void banner_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isBanner");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        QTest::addRow("receiver") << "D444 1 receiver" << true << 1 << "receiver";
        QTest::addRow("blanks in the text") << "D444 12 my cube, v2" << true << 12 << "my cube, v2";
        QTest::addRow("no text") << "D444 1" << true << 1 << "";
        QTest::addRow("five digits") << "D444 99999 x" << true << 99999 << "x";
        QTest::addRow("six digits") << "D444 100000 x" << false << 0 << "";
        QTest::addRow("no version") << "D444 receiver" << false << 0 << "";
        QTest::addRow("nothing after D444") << "D444 " << false << 0 << "";
        QTest::addRow("two blanks") << "D444  1 x" << false << 0 << "";
        QTest::addRow("letter after version") << "D444 1x" << false << 0 << "";
        QTest::addRow("sign") << "D444 -1 x" << false << 0 << "";
        QTest::addRow("lower case") << "d444 1 x" << false << 0 << "";
        QTest::addRow("blank before") << " D444 1 x" << false << 0 << "";
        QTest::addRow("cut short by a reset, sent again")
            << "D444 1 rD444 1 receiver" << true << 1 << "receiver";
        QTest::addRow("other line") << "hello" << false << 0 << "";
    }
    void banner() {
        QFETCH(QString, line);
        QFETCH(bool, isBanner);
        QFETCH(int, version);
        QFETCH(QString, text);
        const std::string bytes = line.toStdString();
        const auto banner = ParseBanner(bytes);
        QCOMPARE(banner.has_value(), isBanner);
        if (banner) {
            QCOMPARE(banner->version, version);
            QCOMPARE(QString::fromStdString(banner->text), text);
            // What a cube sends for it reads back as the same banner.
            const std::string sent = BannerLine(*banner);
            QVERIFY(sent.ends_with('\n'));
            QVERIFY(ParseBanner(std::string_view(sent).substr(0, sent.size() - 1)) == banner);
        }
    }
};

QTEST_APPLESS_MAIN(TestCubeProtocol)
#include "tst_cubeprotocol.moc"
