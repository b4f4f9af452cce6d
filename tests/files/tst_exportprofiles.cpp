// The export profiles: each profile's text for a small animation against
// golden files (with its default options and with every option it offers),
// the layout options on single LEDs, previews, recognising our own files, and
// reading every importable profile back exactly.
#include "files/AnimationFormat.h"
#include "files/ExportProfiles.h"
#include "files/FrameClipboard.h"
#include "files/TableImport.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace dover;
using dover::test::ShortDevice;

namespace {

QByteArray ReadGolden(const QString& name) {
    return test::ReadFile(QFINDTESTDATA(QStringLiteral("data/profiles/") + name));
}

std::vector<std::uint8_t> AsVector(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Three frames: the top layer, two LEDs of layer C with the bottom layer, and
// the first and the last LED alone; lasting 100, 250 and 65535 ms.
const std::vector<std::uint8_t> Wave = {0xFF, 0xFF, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0,
                                        0x0A, 0,    0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x80};
const std::vector<FrameDuration> WaveDurations = {100, 250, 65535};

// Frames in which every byte value and every LED shows up.
std::vector<std::uint8_t> Mixed(std::size_t frames) {
    std::vector<std::uint8_t> bytes(frames * 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 8 + (i >> 11));
    }
    return bytes;
}

std::vector<FrameDuration> Durations(std::size_t frames) {
    std::vector<FrameDuration> durations(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        durations[i] = static_cast<FrameDuration>(1 + i * 977 % 65535);
    }
    return durations;
}

const ExportProfile& Profile(const QString& id) {
    return *FindExportProfile(id);
}

} // namespace

Q_DECLARE_METATYPE(dover::ExportOptions)

class TestExportProfiles : public QObject {
    Q_OBJECT

private slots:
    // One lit LED, and where each option puts it.
    void layoutOptions_data() {
        QTest::addColumn<ExportOptions>("options");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("laidOut");
        const QByteArray first("\x01\0\0\0\0\0\0\0", 8);  // layer A, row 0, column 0
        const QByteArray second("\0\x01\0\0\0\0\0\0", 8); // layer A, row 2, column 0
        const QByteArray layerC("\0\0\0\0\x0A\0\0\0", 8); // layer C, row 0, columns 1 and 3
        QTest::addRow("none") << ExportOptions() << first << first;
        QTest::addRow("msb") << ExportOptions(ExportOption::MsbFirst) << first
                             << QByteArray("\x80\0\0\0\0\0\0\0", 8);
        QTest::addRow("msb, two LEDs") << ExportOptions(ExportOption::MsbFirst) << layerC
                                       << QByteArray("\0\0\0\0\x50\0\0\0", 8);
        QTest::addRow("d-first") << ExportOptions(ExportOption::LayerDFirst) << first
                                 << QByteArray("\0\0\0\0\0\0\x01\0", 8);
        QTest::addRow("d-first keeps L before H") << ExportOptions(ExportOption::LayerDFirst)
                                                  << second << QByteArray("\0\0\0\0\0\0\0\x01", 8);
        QTest::addRow("d-first, layer C") << ExportOptions(ExportOption::LayerDFirst) << layerC
                                          << QByteArray("\0\0\x0A\0\0\0\0\0", 8);
        QTest::addRow("active-low") << ExportOptions(ExportOption::ActiveLow) << first
                                    << QByteArray("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
        QTest::addRow("durations change no byte")
            << ExportOptions(ExportOption::Durations) << layerC << layerC;
        QTest::addRow("all") << (LayoutOptions | ExportOption::Durations) << first
                             << QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\x7F\xFF", 8);
    }
    void layoutOptions() {
        QFETCH(ExportOptions, options);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, laidOut);
        const FrameArranger arranger(options);
        const auto in = AsVector(frame);
        std::vector<std::uint8_t> out(8);
        std::vector<std::uint8_t> back(8);
        arranger.Arrange(in, out);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 8), laidOut);
        QCOMPARE(arranger.IsIdentity(), frame == laidOut);
        arranger.Arrange(out, back);
        QVERIFY(back == in);
    }

    // Many frames at once, with whatever instructions: the frames the plain
    // way gives one at a time, the leftover frames after the wide registers
    // included.
    void layoutWidths_data() {
        QTest::addColumn<ExportOptions>("options");
        QTest::addColumn<int>("frames");
        for (unsigned bits = 0; bits < 8; ++bits) {
            for (int frames : {1, 2, 3, 4, 5, 7, 9, 1000}) {
                QTest::addRow("options %u, %d frames", bits, frames)
                    << ExportOptions::fromInt(bits) << frames;
            }
        }
    }
    void layoutWidths() {
        QFETCH(ExportOptions, options);
        QFETCH(int, frames);
        std::vector<std::uint8_t> in(std::size_t(frames) * 8);
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = std::uint8_t(i * 151 + i / 5 + 3);
        }
        std::vector<std::uint8_t> expected(in.size());
        for (std::size_t f = 0; f < in.size(); f += 8) {
            FrameArranger(options, FrameArranger::Width::Plain).Arrange(&in[f], &expected[f]);
        }
        for (const auto width : {FrameArranger::Width::Widest, FrameArranger::Width::Ssse3,
                                 FrameArranger::Width::Plain}) {
            std::vector<std::uint8_t> out(in.size());
            FrameArranger(options, width).Arrange(in, out);
            QVERIFY2(out == expected, qPrintable(QString::number(int(width))));
        }
    }

    void optionIds_data() {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<ExportOptions>("options");
        QTest::addRow("none") << "none" << true << ExportOptions();
        QTest::addRow("empty") << "" << true << ExportOptions();
        QTest::addRow("two") << "msb active-low" << true
                             << (ExportOption::MsbFirst | ExportOption::ActiveLow);
        QTest::addRow("unknown") << "msb lsb" << false << ExportOptions();
    }
    void optionIds() {
        QFETCH(QString, ids);
        QFETCH(bool, valid);
        QFETCH(ExportOptions, options);
        const std::optional<ExportOptions> parsed = ParseExportOptionIds(ids);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, options);
            QCOMPARE(ParseExportOptionIds(ExportOptionIds(options)), parsed);
        }
    }

    // Each profile with the options it starts with and with every option it
    // offers, where bit order, layer order and inversion each show.
    void golden_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("all");
        for (const ExportProfile& profile : ExportProfiles()) {
            for (bool all : {false, true}) {
                // The two tables of every save have their golden files of the
                // plain kind beside the .444 tests.
                const bool saveTable =
                    QByteArrayView(profile.id) == "c" || QByteArrayView(profile.id) == "asm";
                if (!all && saveTable) {
                    continue;
                }
                QTest::addRow("%s, %s", profile.id, all ? "every option" : "default")
                    << QString::fromLatin1(profile.id) << all;
            }
        }
    }
    void golden() {
        QFETCH(QString, profile);
        QFETCH(bool, all);
        const ExportProfile& p = Profile(profile);
        const TableInput input{Wave, WaveDurations, "effect_wave", all ? p.offers : p.defaults};
        const QString name =
            QStringLiteral("%1-%2.%3").arg(profile, all ? "all" : "default", p.extension);
        const QByteArray golden = ReadGolden(name);
        QVERIFY2(!golden.isEmpty(), qPrintable(name));
        QCOMPARE(ExportBytes(p, input), golden);
        // And through a file, as the command line writes it.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(SaveExportFile(p, path, input).message(), QString());
        QCOMPARE(test::ReadFile(path), golden);
    }

    // The two tables of every save are fixed to the byte: they take no
    // durations, even when asked.
    void saveTablesTakeNoDurations() {
        for (const ExportProfile* p : {&CTableProfile(), &AsmTableProfile()}) {
            QCOMPARE(ExportBytes(*p, {Wave, WaveDurations, "effect_wave", ExportOption::Durations}),
                     ExportBytes(*p, {Wave, WaveDurations, "effect_wave", {}}));
        }
    }

    // A preview is the first lines of the output exactly, made without the
    // rest; a binary output's is a hex dump of its first bytes.
    void preview_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("lines");
        for (const ExportProfile& profile : ExportProfiles()) {
            for (int lines : {1, 4, 12, 1000}) {
                QTest::addRow("%s, %d lines", profile.id, lines)
                    << QString::fromLatin1(profile.id) << lines;
            }
        }
    }
    void preview() {
        QFETCH(QString, profile);
        QFETCH(int, lines);
        const ExportProfile& p = Profile(profile);
        const std::vector<std::uint8_t> frames = Mixed(200);
        const std::vector<FrameDuration> durations = Durations(200);
        const TableInput input{frames, durations, "effect_x", p.offers};
        const QString preview = ExportPreview(p, input, lines);
        if (p.binary) {
            const QByteArray head = ExportBytes(p, input).first(std::min(2000, 16 * lines));
            QString dump;
            for (qsizetype at = 0; at < head.size(); ++at) {
                if (at % 16 == 0) {
                    dump += QString::asprintf("%s%08llX ", at > 0 ? "\n" : "", qulonglong(at));
                }
                dump += QString::asprintf(" %02X", unsigned(quint8(head[at])));
            }
            QCOMPARE(preview, dump + u'\n');
            return;
        }
        const QString whole = QString::fromLatin1(ExportBytes(p, input));
        qsizetype end = 0;
        for (int line = 0; line < lines && end >= 0; ++line) {
            end = whole.indexOf(u'\n', end) + 1;
            end = end == 0 ? -1 : end;
        }
        QCOMPARE(preview, end < 0 ? whole : whole.first(end));
    }

    // Each profile's file is recognised as its own and as no other's; a raw
    // binary cannot be told from any file.
    void ownFiles_data() {
        QTest::addColumn<QString>("profile");
        for (const ExportProfile& profile : ExportProfiles()) {
            QTest::addRow("%s", profile.id) << QString::fromLatin1(profile.id);
        }
    }
    void ownFiles() {
        QFETCH(QString, profile);
        const ExportProfile& p = Profile(profile);
        const QByteArray name("effect_" + QByteArray(240, 'n'));
        const QByteArray head =
            ExportBytes(p, {Wave, WaveDurations, name, p.offers}).left(ExportedTableHeadSize);
        for (const ExportProfile& other : ExportProfiles()) {
            const bool ours = other.isOwn != nullptr && other.isOwn(head);
            QCOMPARE(ours, &other == &p && !p.binary);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.") + p.extension);
        QVERIFY(test::WriteFile(path, head));
        QCOMPARE(IsReplaceableExport(path), !p.binary);
    }

    void replaceableFiles_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("replaceable");
        QTest::addRow("nothing there") << QByteArray() << true;
        QTest::addRow("hand-written C")
            << QByteArray("#include <avr/io.h>\nint main(void) {}\n") << false;
        QTest::addRow("a header of someone else's")
            << QByteArray("#pragma once\n// Written by hand\n") << false;
        QTest::addRow("an empty file") << QByteArray("") << false;
    }
    void replaceableFiles() {
        QFETCH(QByteArray, content);
        QFETCH(bool, replaceable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.h"));
        if (!content.isNull()) {
            QVERIFY(test::WriteFile(path, content));
        }
        QCOMPARE(IsReplaceableExport(path), replaceable);
    }

    // Every profile that holds the frames reads back exactly, found from the
    // file alone; the ones that do not name their options are told them.
    void roundTrip_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<ExportOptions>("options");
        QTest::addColumn<int>("frames");
        const std::pair<const char*, ExportOptions> sets[] = {
            {"none", {}},
            {"msb", ExportOption::MsbFirst},
            {"d-first", ExportOption::LayerDFirst},
            {"active-low", ExportOption::ActiveLow},
            {"durations", ExportOption::Durations},
            {"all", LayoutOptions | ExportOption::Durations},
        };
        for (const ExportProfile& profile : ExportProfiles()) {
            if (profile.read == nullptr) {
                continue;
            }
            for (const auto& [name, options] : sets) {
                QTest::addRow("%s, %s", profile.id, name)
                    << QString::fromLatin1(profile.id) << options << 70;
            }
            // Past the frames formatted at a time and the mebibyte pieces.
            QTest::addRow("%s, 150000 frames", profile.id)
                << QString::fromLatin1(profile.id) << profile.offers << 150000;
        }
    }
    void roundTrip() {
        QFETCH(QString, profile);
        QFETCH(ExportOptions, options);
        QFETCH(int, frames);
        const ExportProfile& p = Profile(profile);
        const std::vector<std::uint8_t> bytes = Mixed(std::size_t(frames));
        const std::vector<FrameDuration> durations = Durations(std::size_t(frames));
        const QByteArray written = ExportBytes(p, {bytes, durations, "effect_round", options});
        ImportRequest request;
        // The h, words and db files name their options; the others are told.
        if (p.isOwn == nullptr || p.id == QByteArrayView("c") || p.id == QByteArrayView("asm")) {
            request.options = options;
        }
        const ImportedTable read =
            ImportTables(written, QStringLiteral("round.") + p.extension, request);
        QCOMPARE(read.animation.message(), QString());
        QCOMPARE(read.profile, &p);
        QCOMPARE(read.options, options & p.offers);
        QVERIFY(read.animation->frames == bytes);
        const bool withDurations = (options & p.offers).testFlag(ExportOption::Durations);
        QCOMPARE(read.animation->durations.size(), withDurations ? durations.size() : 0);
        if (withDurations) {
            QVERIFY(read.animation->durations == durations);
        }
    }

    // Paste takes the frame lines of every text profile, copied out of its
    // output (the lines holding "0x"), as the frames written without
    // layout options.
    void pasteTakesFrameLines_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QByteArray>("frames");
        for (const ExportProfile& profile : ExportProfiles()) {
            if (!profile.binary) {
                QTest::addRow("%s, wave", profile.id)
                    << QString::fromLatin1(profile.id)
                    << QByteArray(reinterpret_cast<const char*>(Wave.data()),
                                  qsizetype(Wave.size()));
                const std::vector<std::uint8_t> mixed = Mixed(40);
                QTest::addRow("%s, every byte", profile.id)
                    << QString::fromLatin1(profile.id)
                    << QByteArray(reinterpret_cast<const char*>(mixed.data()),
                                  qsizetype(mixed.size()));
            }
        }
    }
    void pasteTakesFrameLines() {
        QFETCH(QString, profile);
        QFETCH(QByteArray, frames);
        const std::vector<std::uint8_t> bytes = AsVector(frames);
        const std::vector<FrameDuration> durations(bytes.size() / 8, 100);
        const QByteArray output = ExportBytes(
            Profile(profile), {bytes, durations, "effect_wave", ExportOption::Durations});
        // Our tables are text, which Open offers to the import.
        QCOMPARE(int(ContentOf(output.first(std::min(output.size(), ContentHeadSize)))),
                 int(FileContent::Text));
        QStringList lines;
        for (const QByteArray& line : output.split('\n')) {
            if (line.contains("0x")) {
                lines << QString::fromLatin1(line);
            }
        }
        QCOMPARE(lines.size(), qsizetype(bytes.size() / 8));
        const auto pasted = FramesFromText(lines.join(u'\n'));
        QVERIFY2(pasted, qPrintable(lines.first()));
        QCOMPARE(*pasted, bytes);
        // One line alone: its frame.
        const auto first = FramesFromText(lines.first());
        QVERIFY(first);
        QCOMPARE(*first, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8));
    }

    void writeReportsShortDevice_data() { ownFiles_data(); }
    void writeReportsShortDevice() {
        QFETCH(QString, profile);
        const std::vector<std::uint8_t> bytes = Mixed(200000);
        const std::vector<FrameDuration> durations = Durations(200000);
        for (qint64 room : {qint64(10), qint64(1500000)}) {
            ShortDevice device(room);
            device.open(QIODevice::WriteOnly);
            QVERIFY(!WriteExport(Profile(profile), device,
                                 {bytes, durations, "effect_x", Profile(profile).offers}));
        }
    }
};

QTEST_GUILESS_MAIN(TestExportProfiles)
#include "tst_exportprofiles.moc"
