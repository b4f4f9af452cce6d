// Hardware profiles read and checked on a table of good and bad files; the
// Intel HEX writer; the player's packed table decoded back by the firmware's
// own decoder; images made for a profile (where this build carries them).
#include "device/FirmwareImage.h"
#include "device/FirmwareTable.h"
#include "device/FramePacking.h"
#include "device/HardwareProfile.h"
#include "files/AnimationFormat.h"

#include <QTest>

#include <cstring>

using namespace dover;

namespace {

// A profile file from the default one with `edit` applied to its text: each
// pair replaces a piece of the written profile.
QByteArray Profile(std::initializer_list<std::pair<const char*, const char*>> edits) {
    // The default profile: layer pins A0–A3 active high, and sixteen columns given as outputs 0–15
    // of a two-register shift chain on D11/D13/D10, columns active high. defaultIsTodaysWiring
    // checks that it reads back as DefaultHardwareProfile().
    QByteArray text = R"({"format": "dover444-hardware", "version": 1, "board": "uno",
        "layers": ["A0", "A1", "A2", "A3"], "layerActive": "high",
        "columns": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15],
        "shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},
        "columnActive": "high"})";
    // Each edit replaces only the first place its `from` text occurs, and edits apply in order, so
    // a later edit can match text an earlier one wrote.
    for (const auto& [from, to] : edits) {
        const qsizetype at = text.indexOf(from);
        // A piece missing from the text stops the test in builds where Q_ASSERT is active, so a
        // misspelt edit cannot silently leave the default in place.
        Q_ASSERT(at >= 0);
        text.replace(at, qsizetype(std::strlen(from)), to);
    }
    return text;
}

// Sixteen columns on direct pins. D0 and D1 sit at columns[14] and columns[15], which is where the
// receiver check later reports its failure.
const char* DirectColumns =
    R"("columns": ["D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "D11", "D12", "D13", "A0", "A1", "D0", "D1"])";

// Direct wiring puts the columns on named pins and removes the shift chain together with its
// trailing comma, so the JSON stays valid. The layers move to A2–A5 because A0 and A1 are now
// columns[12] and columns[13].
QByteArray DirectProfile() {
    return Profile(
        {{R"("columns": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15])", DirectColumns},
         {R"("shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},)", ""},
         {R"(["A0", "A1", "A2", "A3"])", R"(["A2", "A3", "A4", "A5"])"}});
}

// The decoder is handed a plain function with no context to fetch table bytes, so the table it
// reads is reached through Reading, which Unpack sets before decoding.
std::uint8_t ReadFrom(std::uint16_t address);
const std::vector<std::uint8_t>* Reading = nullptr;
std::uint8_t ReadFrom(std::uint16_t address) {
    // Addresses past the end of the table read as 0 instead of indexing out of bounds.
    return address < Reading->size() ? (*Reading)[address] : 0;
}

// The frames and durations the packed table gives back.
std::pair<std::vector<std::uint8_t>, std::vector<FrameDuration>>
Unpack(const std::vector<std::uint8_t>& table, std::size_t count) {
    // Must be set before the first CubeUnpackNext, since ReadFrom dereferences it on every byte.
    Reading = &table;
    CubeUnpacker unpacker;
    // The packed table is the whole vector here, so decoding starts at its first byte.
    CubeUnpackStart(&unpacker, 0);
    std::vector<std::uint8_t> frames(8 * count);
    std::vector<FrameDuration> durations(count);
    // Each call yields the next 8-byte frame and its duration. The caller supplies count, because
    // the decoder is never told where the table ends.
    for (std::size_t i = 0; i < count; ++i) {
        CubeUnpackNext(&unpacker, ReadFrom, &frames[8 * i], &durations[i]);
    }
    return {frames, durations};
}

} // namespace

class TestHardware : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the profile text and the first column as the test expects to see it: an
    // output number when there is a chain, a pin name otherwise. It also says whether
    // CheckForReceiver accepts the profile.
    void goodProfiles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("firstColumn");
        QTest::addColumn<bool>("receiverToo");
        QTest::addRow("today's wiring") << Profile({}) << "0" << true;
        QTest::addRow("the issue's direct pins") << DirectProfile() << "D2" << false;
        QTest::addRow("chain on other pins, active low")
            << Profile({{R"("D11", "clock": "D13", "latch": "D10")",
                         R"("D2", "clock": "D3", "latch": "D4")"},
                        {R"("columnActive": "high")", R"("columnActive": "low")"}})
            << "0" << true;
        // Three registers give 24 outputs, 0–23, so 23 is a legal first column here, although two
        // registers would refuse it.
        QTest::addRow("a chain of three, outputs past 15")
            << Profile({{R"("registers": 2)", R"("registers": 3)"}, {"[0, 1,", "[23, 1,"}}) << "23"
            << true;
        QTest::addRow("nano-old") << Profile({{R"("uno")", R"("nano-old")"}}) << "0" << true;
    }
    void goodProfiles() {
        QFETCH(QByteArray, json);
        QFETCH(QString, firstColumn);
        QFETCH(bool, receiverToo);
        const ProfileRead read = ReadHardwareProfile(json);
        QVERIFY2(read, qPrintable(read.message()));
        const HardwareProfile& profile = *read;
        // A chained column is an output index, printed as a number; a direct column is a pin,
        // printed through PinName.
        QCOMPARE(profile.shift ? QString::number(profile.columns[0]) : PinName(profile.columns[0]),
                 firstColumn);
        QCOMPARE(bool(CheckForReceiver(profile)), receiverToo);
        // Written and read again, the same profile.
        const ProfileRead again = ReadHardwareProfile(WriteHardwareProfile(profile));
        QVERIFY2(again, qPrintable(again.message()));
        // Equality after a write and a read shows that WriteHardwareProfile keeps every field the
        // reader knows, including the optional chain.
        QVERIFY(*again == profile);
        // This is only a lower bound on the pin table's length, so its wording can change without
        // breaking the test.
        QVERIFY(PinTableLines(profile).size() > 20);
    }

    void defaultIsTodaysWiring() {
        const ProfileRead read = ReadHardwareProfile(Profile({}));
        QVERIFY(read);
        QVERIFY(*read == DefaultHardwareProfile());
        // Old-bootloader Nanos and Unos are flashed at different serial speeds, so the board field
        // matters beyond its name.
        QCOMPARE(BootloaderBaud(Board::NanoOld), 57600);
        QCOMPARE(BootloaderBaud(Board::Uno), 115200);
    }

    // Each row names the field the failure must point at (empty for errors in the whole file) and
    // a piece of text its reason must contain.
    void badProfiles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says"); // a piece of the problem's text
        QTest::addRow("not JSON") << QByteArray("{\"format\": ") << ""
                                  << "JSON";
        QTest::addRow("an array") << QByteArray("[]") << ""
                                  << "JSON";
        QTest::addRow("wrong format")
            << Profile({{"dover444-hardware", "dover444-project"}}) << "format"
            << "dover444-hardware";
        QTest::addRow("version 2") << Profile({{R"("version": 1)", R"("version": 2)"}}) << "version"
                                   << "2";
        QTest::addRow("version as text")
            << Profile({{R"("version": 1)", R"("version": "1")"}}) << "version"
            << "1";
        QTest::addRow("unknown board") << Profile({{R"("uno")", R"("mega")"}}) << "board"
                                       << "nano";
        QTest::addRow("three layers")
            << Profile({{R"(["A0", "A1", "A2", "A3"])", R"(["A0", "A1", "A2"])"}}) << "layers"
            << "4";
        // Only the fourth layer changes, so the failure points at layers[3] and names the unknown
        // pin.
        QTest::addRow("unknown pin")
            << Profile({{R"("A2", "A3"])", R"("A2", "A7"])"}}) << "layers[3]"
            << "A7";
        QTest::addRow("pin as a number") << Profile({{R"(["A0",)", R"([14,)"}}) << "layers[0]"
                                         << "D0";
        QTest::addRow("layer level")
            << Profile({{R"("layerActive": "high")", R"("layerActive": "on")"}}) << "layerActive"
            << "low";
        QTest::addRow("column level")
            << Profile({{R"("columnActive": "high")", R"("columnActive": 1)"}}) << "columnActive"
            << "low";
        QTest::addRow("fifteen columns") << Profile({{"14, 15]", "14]"}}) << "columns"
                                         << "16";
        // For a repeated pin, the later use is the failing field and the reason names the earlier
        // one: here A0 at layers[3] repeats layers[0].
        QTest::addRow("layer pin twice")
            << Profile({{R"("A2", "A3"])", R"("A2", "A0"])"}}) << "layers[3]"
            << "layers[0]";
        // In the direct profile D12 is columns[10] and D13 is columns[11]. Turning D13 into D12
        // reports the duplicate at [11] against [10].
        QTest::addRow("column pin twice")
            << QByteArray(DirectProfile()).replace(R"("D12", "D13")", R"("D12", "D12")")
            << "columns[11]"
            << "columns[10]";
        // In the direct profile A2 is layers[0], so placing it at columns[12] clashes with a
        // layer.
        QTest::addRow("column on a layer's pin")
            << QByteArray(DirectProfile()).replace(R"("A0", "A1", "D0")", R"("A2", "A1", "D0")")
            << "columns[12]"
            << "layers[0]";
        QTest::addRow("chain output twice") << Profile({{"[0, 1, 2,", "[0, 1, 1,"}}) << "columns[2]"
                                            << "columns[1]";
        // With two registers the outputs are 0–15, so 16 in the last column is out of range.
        QTest::addRow("chain output beyond the chain")
            << Profile({{"14, 15]", "14, 16]"}}) << "columns[15]"
            << "0–15";
        // One register has outputs 0–7. Columns 0–7 pass, and columns[8], holding 8, is the first
        // one refused.
        QTest::addRow("one register, sixteen outputs")
            << Profile({{R"("registers": 2)", R"("registers": 1)"}}) << "columns[8]"
            << "0–7";
        // Numeric columns with no chain fail at the first column, and the reason points to the
        // missing shift object.
        QTest::addRow("no chain for outputs")
            << Profile(
                   {{R"("shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2},)",
                     ""}})
            << "columns[0]"
            << "shift";
        // The chain is inserted just before layerActive. Named column pins together with a chain
        // fail at columns[0].
        QTest::addRow("pin names with a chain")
            << QByteArray(DirectProfile())
                   .replace(
                       R"("layerActive")",
                       R"("shift": {"data": "D11", "clock": "D13", "latch": "D10", "registers": 2}, "layerActive")")
            << "columns[0]"
            << "74HC595";
        // A chain pin shared with a layer is reported on the layer and names shift.latch. A pin
        // shared between two chain pins is reported on the later chain field.
        QTest::addRow("chain pin also a layer")
            << Profile({{R"("latch": "D10")", R"("latch": "A1")"}}) << "layers[1]"
            << "shift.latch";
        QTest::addRow("chain pin twice")
            << Profile({{R"("latch": "D10")", R"("latch": "D13")"}}) << "shift.latch"
            << "shift.clock";
        QTest::addRow("chain of five")
            << Profile({{R"("registers": 2)", R"("registers": 5)"}}) << "shift.registers"
            << "4";
        QTest::addRow("chain pin unknown")
            << Profile({{R"("data": "D11")", R"("data": "D14")"}}) << "shift.data"
            << "D14";
    }
    // A failed read converts to false and carries the field path and the reason through failure().
    void badProfiles() {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, says);
        const ProfileRead read = ReadHardwareProfile(json);
        QVERIFY(!read);
        QCOMPARE(read.failure().field, field);
        QVERIFY2(read.failure().reason.contains(says), qPrintable(read.failure().reason));
    }

    // D0/D1 carry the receiver's serial line: a profile on them plays, but
    // takes no receiver, and the message names the column.
    void receiverNeedsTheSerialPins() {
        // The direct profile reads fine as a player. Only the separate receiver check refuses it,
        // at the first column on D0 or D1.
        const ProfileRead read = ReadHardwareProfile(DirectProfile());
        QVERIFY(read);
        const ProfileRead receiver = CheckForReceiver(*read);
        QVERIFY(!receiver);
        QCOMPARE(receiver.failure().field, QStringLiteral("columns[14]"));
        QVERIFY(receiver.failure().reason.contains(QStringLiteral("D0")));
        // Chain pins are checked as well as columns: moving the default chain's data pin to 1
        // makes the receiver check fail on shift.data.
        HardwareProfile chained = DefaultHardwareProfile();
        chained.shift->data = 1;
        QCOMPARE(CheckForReceiver(chained).failure().field, QStringLiteral("shift.data"));
    }

    // Each expected Intel HEX record holds a count, a 16-bit address, a type, the data and a
    // checksum that makes all its bytes sum to 0 mod 256. ':00000001FF' is the end record that
    // closes every output.
    void intelHex_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("address");
        QTest::addColumn<QByteArray>("hex");
        QTest::addRow("nothing") << QByteArray() << 0u << QByteArray(":00000001FF\n");
        // Checksum worked through: 03+00+00+00+0C+94+34 = 0xD7, and 0x100 − 0xD7 = 0x29.
        QTest::addRow("three bytes") << QByteArray("\x0C\x94\x34", 3) << 0u
                                     << QByteArray(":030000000C943429\n:00000001FF\n");
        // A record never holds more than 16 bytes.
        QTest::addRow("seventeen bytes")
            << QByteArray(17, '\0') << 0x100u
            << QByteArray(
                   ":1001000000000000000000000000000000000000EF\n:0101100000EE\n:00000001FF\n");
        // The second byte falls at 0x10000, past 16-bit addresses. A type-02 extended segment
        // address record with segment 0x1000 (base 0x1000 × 16) therefore precedes it, and the
        // record's own offset restarts at 0000.
        QTest::addRow("over 64 KiB")
            << QByteArray(2, '\x55') << 0xFFFFu
            << QByteArray(":01FFFF0055AC\n:020000021000EC\n:0100000055AA\n:00000001FF\n");
    }
    void intelHex() {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, address);
        QFETCH(QByteArray, hex);
        QCOMPARE(IntelHex({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           std::size_t(bytes.size())},
                          address),
                 hex);
    }

    void packedTable_data() {
        QTest::addColumn<QString>("example");
        for (const char* name : {"cube", "rain", "spiral", "wave"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name);
        }
    }
    // Every example, with durations of its own here and there, decodes back
    // exactly; and the packed table is much smaller than the plain one.
    void packedTable() {
        QFETCH(QString, example);
        const AnimationRead read =
            ReadAnimationFile(QStringLiteral(DOVER_EXAMPLES_DIR "/") + example + ".444");
        // An empty message means the example read without problems; on failure the comparison
        // shows the text.
        QCOMPARE(read.message(), QString());
        const std::vector<std::uint8_t> frames(read->begin(), read->end());
        const std::size_t count = frames.size() / 8;
        // Every seventh frame gets its own duration 1 + 13·i among the default 105s (frame 0 → 1,
        // frame 7 → 92, frame 14 → 183), so changes of duration are exercised too.
        std::vector<FrameDuration> durations(count, 105);
        for (std::size_t i = 0; i < count; i += 7) {
            durations[i] = static_cast<FrameDuration>(1 + i * 13);
        }
        const std::vector<std::uint8_t> packed = PackedFrameTable(frames, durations);
        const auto [unpackedFrames, unpackedDurations] = Unpack(packed, count);
        QVERIFY(unpackedFrames == frames);
        QVERIFY(unpackedDurations == durations);
        // The plain table of the same frames and durations is the baseline the packed one must
        // beat.
        QVERIFY(packed.size() < PlainFrameTable(frames, durations).size());
    }

    // Runs longer than one record, repeats further back than the history,
    // and a first frame like the dark ones before it.
    void packedEdges_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("period");
        QTest::addRow("one dark frame") << 1 << 1;
        QTest::addRow("1000 equal frames") << 1000 << 1;
        QTest::addRow("period 3") << 500 << 3;
        QTest::addRow("period 64") << 300 << 64;
        QTest::addRow("period 65") << 300 << 65;
        QTest::addRow("period 100") << 300 << 100;
    }
    void packedEdges() {
        QFETCH(int, count);
        QFETCH(int, period);
        // Frame i repeats frame i − period. k = 0 gives an all-zero frame, and period 1 makes
        // every frame dark.
        std::vector<std::uint8_t> frames(8 * static_cast<std::size_t>(count));
        std::vector<FrameDuration> durations(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int k = i % period;
            for (int b = 0; b < 8; ++b) {
                frames[std::size_t(8 * i + b)] =
                    period == 1 ? 0 : std::uint8_t(k * 31 + b * (k & 3));
            }
            // Durations cycle through 1–5 with k, so repeated frames also repeat their duration.
            durations[std::size_t(i)] = FrameDuration(1 + k % 5);
        }
        const std::vector<std::uint8_t> packed = PackedFrameTable(frames, durations);
        const auto [unpackedFrames, unpackedDurations] = Unpack(packed, std::size_t(count));
        QVERIFY(unpackedFrames == frames);
        QVERIFY(unpackedDurations == durations);
    }

    // The flash meter's text, and an animation too large refused with both numbers.
    void flashMeter() {
        // The meter text for 1234 bytes must show 32256 as FlashCapacity, the figure the too-large
        // check below also looks for.
        QCOMPARE(FlashUseText(FlashUse{1234, FlashCapacity}),
                 QStringLiteral("Анимация займёт 1234 байт из 32256"));
        // Without carried images even the receiver cannot be made: the result is not Ok and has no
        // hex.
        if (!FirmwareImagesCarried()) {
            const FirmwareHex made =
                MakeFirmwareHex(FirmwareKind::Receiver, DefaultHardwareProfile(), {}, {});
            QVERIFY(!made.Ok() && made.hex.isEmpty());
            QSKIP("this build carries no firmware images");
        }
        // 4000 frames of noise: nothing to pack.
        std::vector<std::uint8_t> frames(8 * 4000);
        // A linear congruential generator with a fixed seed gives the same noise on every run. The
        // top byte is used because the low bits of such a generator repeat with short periods.
        std::uint32_t seed = 1;
        for (auto& byte : frames) {
            seed = seed * 1103515245u + 12345u;
            byte = std::uint8_t(seed >> 24);
        }
        // The frames alone take 4000 × 8 = 32000 bytes, close to the 32256 limit before any
        // firmware code, so the image must overflow.
        std::vector<FrameDuration> durations(4000, 50);
        const FirmwareHex made =
            MakeFirmwareHex(FirmwareKind::Player, DefaultHardwareProfile(), frames, durations);
        QVERIFY(!made.Ok());
        QVERIFY(made.hex.isEmpty());
        // A refused build still reports the measured size, and the problem text must hold both
        // that size and the capacity.
        QVERIFY(made.use.bytes > FlashCapacity);
        QVERIFY2(made.problem.contains(QString::number(made.use.bytes)) &&
                     made.problem.contains(QStringLiteral("32256")),
                 qPrintable(made.problem));
        // MeasureFlash builds no image, yet it must give the same count.
        QCOMPARE(MeasureFlash(FirmwareKind::Player, frames, durations).bytes, made.use.bytes);
    }

    // An image for a profile: its table holds the profile, the animation lies
    // where the table says, and the rest is the carried image unchanged.
    void imageForAProfile() {
        if (!FirmwareImagesCarried()) {
            QSKIP("this build carries no firmware images");
        }
        const ProfileRead read = ReadHardwareProfile(
            Profile({{R"("columnActive": "high")", R"("columnActive": "low")"}}));
        QVERIFY(read);
        // Three equal frames of 0x5A, with durations 10, 20 and 30.
        const std::vector<std::uint8_t> frames(8 * 3, 0x5A);
        const std::vector<FrameDuration> durations{10, 20, 30};
        const FirmwareBytes made =
            MakeFirmwareBytes(FirmwareKind::Player, *read, frames, durations);
        QVERIFY2(made.problem.isEmpty(), qPrintable(made.problem));
        // The table is found by its marker inside the image and copied out; at > 0 requires the
        // marker to be present and not at offset 0.
        const qsizetype at = made.flash.indexOf(CUBE_TABLE_MARKER);
        QVERIFY(at > 0);
        CubeTable table;
        std::memcpy(&table, made.flash.constData() + at, sizeof table);
        // columnActive low in the profile is stored as columnOn 0. The default chain's two
        // registers and the frame count of 3 follow.
        QCOMPARE(table.columnOn, 0);
        QCOMPARE(table.registers, 2);
        QCOMPARE(table.frames[0], 3);
        // Table words are 16-bit little-endian: the bytes {0x34, 0x12} give 0x1234.
        const auto word = [](const std::uint8_t* bytes) {
            return std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8;
        };
        // The animation's offset plus its packed length equals the image size, so the packed
        // animation is the last thing in flash.
        QCOMPARE(std::size_t(made.flash.size()), word(table.animation) + word(table.packedBytes));
        QCOMPARE(made.use.bytes, std::size_t(made.flash.size()));

        // The HEX holds the same bytes, and the receiver refuses D0/D1.
        const FirmwareHex hex = MakeFirmwareHex(FirmwareKind::Player, *read, frames, durations);
        QVERIFY(hex.hex.startsWith(':') && hex.hex.endsWith(":00000001FF\n"));
        // The expected line count is one per 16-byte record, rounded up, plus the end record. This
        // holds only while the image stays below 64 KiB, where no segment record is needed.
        QCOMPARE(hex.hex.count('\n'), (made.flash.size() + 15) / 16 + 1);
        const ProfileRead direct = ReadHardwareProfile(DirectProfile());
        // Receiver firmware for the direct profile is refused with empty hex, and the problem
        // names columns[14], where D0 sits.
        const FirmwareHex refused = MakeFirmwareHex(FirmwareKind::Receiver, *direct, {}, {});
        QVERIFY(refused.hex.isEmpty());
        QVERIFY2(refused.problem.contains(QStringLiteral("columns[14]")),
                 qPrintable(refused.problem));
    }
};

QTEST_GUILESS_MAIN(TestHardware)
#include "tst_hardware.moc"
