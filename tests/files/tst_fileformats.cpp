// The .444 format, the names derived from a saved path and the firmware table
// texts, against golden files written from the documented layouts.
#include "files/AnimationFormat.h"
#include "files/FileProblems.h"
#include "files/FirmwareExport.h"
#include "files/FormatRegistry.h"
#include "files/ReplaceFile.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace dover;
using dover::test::ReadFile;
using dover::test::ShortDevice;
using dover::test::WriteFile;

namespace {

// Reads a golden file from the data folder beside the test. A missing file only warns and yields
// an empty array, so the callers' emptiness checks and byte comparisons fail on it instead of the
// test stopping.
QByteArray ReadGolden(const QString& name) {
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("golden file %s missing", qPrintable(name));
        return {};
    }
    return file.readAll();
}

// Views the array's own storage as unsigned bytes without copying. The span stays valid only while
// that QByteArray lives unchanged, and every caller here keeps the array alive through the whole
// call.
std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The text of one frame line as the C table spells it, built independently.
QByteArray CLine(const std::uint8_t* frame, std::size_t count) {
    QByteArray line;
    // Each of the eight bytes becomes "0x", two upper-case hex digits padded with a zero, and a
    // comma. For example, 10 gives "0x0A," and 255 gives "0xFF,".
    for (int b = 0; b < 8; ++b) {
        line += "0x" + QByteArray::number(frame[b], 16).rightJustified(2, '0').toUpper() + ",";
    }
    // The running count is the number of bytes up to and including this frame, in upper-case hex
    // without a prefix. The 32nd frame has count 256 and ends "    //100 Bytes".
    return line + "    //" + QByteArray::number(qulonglong(count), 16).toUpper() + " Bytes\n";
}

// A table's whole text, and the same written to a device, as the save does.
QByteArray TableText(FirmwareTable table, const QByteArray& effect,
                     std::span<const std::uint8_t> bytes) {
    // Both helpers pass the effect through TableName and give no durations and no options. The
    // text and the device write therefore differ only in the route the output takes.
    const QByteArray name = TableName(effect);
    return ExportBytes(TableProfile(table), {bytes, {}, name, {}});
}
// Returns WriteExport's success flag unchanged; the short-device test expects false from it.
bool WriteTable(FirmwareTable table, QIODevice& device, const QByteArray& effect,
                std::span<const std::uint8_t> bytes) {
    const QByteArray name = TableName(effect);
    return WriteExport(TableProfile(table), device, {bytes, {}, name, {}});
}

} // namespace

class TestFileFormats : public QObject {
    Q_OBJECT

private slots:
    // Each row is a path, the part after its last slash or backslash, and that part's extension.
    void pathParts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extension");
        QTest::addRow("plain") << "/home/u/wave.444"
                               << "wave.444"
                               << "444";
        QTest::addRow("backslash") << "C:\\anim\\wave.txt"
                                   << "wave.txt"
                                   << "txt";
        QTest::addRow("mixed slashes") << "C:/a\\b/c.d"
                                       << "c.d"
                                       << "d";
        // A dot in a folder name is no extension, because only the file part is searched:
        // "/a.b/wave" has an empty extension.
        QTest::addRow("dot in folder only") << "/a.b/wave"
                                            << "wave"
                                            << "";
        QTest::addRow("no folder") << "my.anim.444"
                                   << "my.anim.444"
                                   << "444";
        // A name ending in a dot gives an empty extension, the same as a name with no dot at all.
        QTest::addRow("trailing dot") << "/x/wave."
                                      << "wave."
                                      << "";
    }
    void pathParts() {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(QString, extension);
        QCOMPARE(FilePart(path), file);
        QCOMPARE(ExtensionPart(path), extension);
    }

    // Each row pairs a path as chosen with the path AnimationSavePath gives: ".444" is appended
    // unless the extension is already exactly 444.
    void savePath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::addRow("no extension") << "/t/wave"
                                      << "/t/wave.444";
        QTest::addRow("444 kept") << "/t/wave.444"
                                  << "/t/wave.444";
        QTest::addRow("other extension") << "/t/wave.txt"
                                         << "/t/wave.txt.444";
        // "4444" here and "444X" below show that the whole extension must match, length and case
        // included, not just its start.
        QTest::addRow("longer digits") << "/t/wave.4444"
                                       << "/t/wave.4444.444";
        QTest::addRow("trailing dot") << "/t/wave."
                                      << "/t/wave..444";
        // A folder named with .444 does not count; only the file part's own extension decides.
        QTest::addRow("dot in folder") << "/t/v1.444/wave"
                                       << "/t/v1.444/wave.444";
        QTest::addRow("upper case") << "/t/wave.444X"
                                    << "/t/wave.444X.444";
    }
    void savePath() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(AnimationSavePath(chosen), saved);
    }

    // Each row pairs a saved path with the paths of its C and assembler tables and the effect name
    // used inside them.
    void exportNames_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("cPath");
        QTest::addColumn<QString>("asmPath");
        QTest::addColumn<QString>("effect");
        QTest::addRow("wave") << "/t/wave.444"
                              << "/t/wave.c"
                              << "/t/wave.asm"
                              << "wave";
        // The paths lose only the last extension, but the effect name drops every dot:
        // "my.anim.444" gives "my.anim.c" and the effect "myanim".
        QTest::addRow("several dots") << "/t/my.anim.444"
                                      << "/t/my.anim.c"
                                      << "/t/my.anim.asm"
                                      << "myanim";
        QTest::addRow("444 in stem") << "/t/cube444.444"
                                     << "/t/cube444.c"
                                     << "/t/cube444.asm"
                                     << "cube444";
        QTest::addRow("444 in folder") << "/t/444/x.444/a.444"
                                       << "/t/444/x.444/a.c"
                                       << "/t/444/x.444/a.asm"
                                       << "a";
        // Names that are no identifier after "effect_" are mended so the
        // tables compile: Cyrillic in Latin letters, anything else '_'.
        QTest::addRow("hyphen") << "/t/rain-2.444"
                                << "/t/rain-2.c"
                                << "/t/rain-2.asm"
                                << "rain_2";
        QTest::addRow("blanks, digit first") << "/t/2 my anim.444"
                                             << "/t/2 my anim.c"
                                             << "/t/2 my anim.asm"
                                             << "2_my_anim";
        QTest::addRow("Cyrillic") << "/t/волна.444"
                                  << "/t/волна.c"
                                  << "/t/волна.asm"
                                  << "volna";
        QTest::addRow("Cyrillic, blank and hyphen") << "/t/моя волна-1.444"
                                                    << "/t/моя волна-1.c"
                                                    << "/t/моя волна-1.asm"
                                                    << "moya_volna_1";
        // The dots are removed before the check, and only the hyphen then becomes '_', so the
        // result is "myanim_2".
        QTest::addRow("dots go before the check") << "/t/my.anim-2.444"
                                                  << "/t/my.anim-2.c"
                                                  << "/t/my.anim-2.asm"
                                                  << "myanim_2";
        // The LF and the CR each become '_' in the effect name, but they stay as they are in the
        // table paths.
        QTest::addRow("line breaks") << "/t/two\nlines\r.444"
                                     << "/t/two\nlines\r.c"
                                     << "/t/two\nlines\r.asm"
                                     << "two_lines_";
        // A stem made only of dots gives an empty effect name, while "..444" loses just ".444" to
        // become "..c".
        QTest::addRow("only dots") << "/t/..444"
                                   << "/t/..c"
                                   << "/t/..asm"
                                   << "";
        // A .d444 project exports to the same table paths as a .444 of the same stem. A path
        // without an extension simply gets the table's extension added.
        QTest::addRow("a project") << "/t/wave.d444"
                                   << "/t/wave.c"
                                   << "/t/wave.asm"
                                   << "wave";
        QTest::addRow("a project without an extension") << "/t/wave"
                                                        << "/t/wave.c"
                                                        << "/t/wave.asm"
                                                        << "wave";
    }
    void exportNames() {
        QFETCH(QString, saved);
        QFETCH(QString, cPath);
        QFETCH(QString, asmPath);
        QFETCH(QString, effect);
        QCOMPARE(TablePath(FirmwareTable::C, saved), cPath);
        QCOMPARE(TablePath(FirmwareTable::Assembler, saved), asmPath);
        // For every row, the byte form of the effect name must equal the Latin-1 bytes of the
        // string form.
        QCOMPARE(EffectName(ExportBasePath(saved)), effect);
        QCOMPARE(EffectNameBytes(ExportBasePath(saved)), effect.toLatin1());
    }

    // Each golden stem has a .444 and the .c and .asm that it exports to.
    void goldenTables_data() {
        // Each stem names three golden files in data: the .444 and the .c and .asm expected from
        // it.
        QTest::addColumn<QString>("stem");
        QTest::addRow("worked example, two frames") << "wave";
        QTest::addRow("new animation, one empty frame") << "new";
        QTest::addRow("several dots") << "my.anim";
        QTest::addRow("444 in stem, high-bit bytes") << "cube444";
        QTest::addRow("33 frames, hex count past FF") << "long";
    }
    // Each stem's .444 goes through both table profiles and is compared with its goldens. The
    // assembler text is also written a second time through a QBuffer, to check that the device
    // route gives the same bytes.
    void goldenTables() {
        QFETCH(QString, stem);
        const QByteArray animation = ReadGolden(stem + ".444");
        QVERIFY(!animation.isEmpty());
        // The effect name is derived from a path made up under /t, as for a real save, so
        // "my.anim" gets its dotless name.
        const QByteArray effect = EffectNameBytes(ExportBasePath("/t/" + stem + ".444"));
        const QByteArray cText = ReadGolden(stem + ".c");
        const QByteArray asmText = ReadGolden(stem + ".asm");
        QCOMPARE(TableText(FirmwareTable::C, effect, AsBytes(animation)), cText);
        QCOMPARE(TableText(FirmwareTable::Assembler, effect, AsBytes(animation)), asmText);
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        QVERIFY(WriteTable(FirmwareTable::Assembler, device, effect, AsBytes(animation)));
        QCOMPARE(device.data(), asmText);
        // The worked example's sizes are pinned too, so a golden that changes together with the
        // writer is still caught.
        if (stem == QLatin1String("wave")) {
            QCOMPARE(cText.size(), 202);
            QCOMPARE(asmText.size(), 177);
        }
    }

    // On the 33-frame golden, the running counts go on past two hex digits. C counts are hex, and
    // assembler counts are decimal.
    void runningCounts() {
        const QByteArray animation = ReadGolden(QStringLiteral("long.444"));
        const QByteArray c = TableText(FirmwareTable::C, "long", AsBytes(animation));
        const QByteArray a = TableText(FirmwareTable::Assembler, "long", AsBytes(animation));
        // C frame lines start after three head lines and assembler frame lines after one, so both
        // indexes point at the second frame. Its 16 bytes are written as "10" in C and "16" in
        // assembler.
        QVERIFY(c.split('\n').at(4).endsWith("    //10 Bytes"));
        QVERIFY(a.split('\n').at(2).endsWith("     ;16 Bytes\r"));
        // Both indexes point at the 32nd frame, 256 bytes, written "100" in hex in C and "256" in
        // assembler. The 33 frames make the 264 total that both texts end with.
        QVERIFY(c.split('\n').at(3 + 31).endsWith("    //100 Bytes"));
        QVERIFY(a.split('\n').at(1 + 31).endsWith("     ;256 Bytes\r"));
        QVERIFY(c.endsWith("};    //264 Total Bytes"));
        QVERIFY(a.endsWith("effect_long_END\t;264 Total Bytes"));
        // C lines end in a bare LF, while every LF in the assembler text is preceded by a CR.
        QVERIFY(!c.contains('\r'));
        QCOMPARE(a.count("\r\n"), a.count('\n'));
    }

    // The writer formats a large piece at a time; lines and counts must run on
    // across the pieces exactly as in one text.
    void writeInPiecesMatchesWholeText() {
        // 40000 frames of varied bytes give lines and counts far past the size of a single piece.
        std::vector<std::uint8_t> bytes(40000 * 8);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 8);
        }
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        QVERIFY(WriteTable(FirmwareTable::C, device, "big", bytes));
        QCOMPARE(device.data(), TableText(FirmwareTable::C, "big", bytes));
        const QList<QByteArray> lines = device.data().split('\n');
        // Three head lines, 40000 frame lines, and a closing line with no line break after it,
        // which splitting leaves as the last element.
        QCOMPARE(lines.size(), 40000 + 4);
        // Frames 16383 and 16384 are neighbours on either side of 2^14 frames, and 39999 is the
        // last. Frame f is on line f+3 with count (f+1)*8; frame 16383 gives 131072, written
        // "20000".
        for (std::size_t f : {std::size_t{16383}, std::size_t{16384}, std::size_t{39999}}) {
            // split drops the '\n', so it is put back before the comparison with CLine, which ends
            // in one.
            QCOMPARE(lines.at(qsizetype(f) + 3) + '\n', CLine(bytes.data() + f * 8, (f + 1) * 8));
        }
    }

    // Both writers must report failure when the device takes less than the whole output. This is
    // tried with the 40000-frame assembler table and with a two-frame animation.
    void writeTableReportsShortDevice() {
        std::vector<std::uint8_t> bytes(40000 * 8, 0x55);
        ShortDevice device(100000);
        device.open(QIODevice::WriteOnly);
        QVERIFY(!WriteTable(FirmwareTable::Assembler, device, "x", bytes));
        ShortDevice small(10);
        small.open(QIODevice::WriteOnly);
        QVERIFY(!WriteAnimation(small, std::span(bytes).first(16)));
    }

    // Each row is a table kind, a file head and whether IsExportedTable takes that head for one of
    // our own tables of that kind.
    void exportedTableHead_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("ours");
        const int c = int(FirmwareTable::C);
        const int a = int(FirmwareTable::Assembler);
        QTest::addRow("our C") << c << ReadGolden("wave.c") << true;
        QTest::addRow("our asm") << a << ReadGolden("wave.asm") << true;
        // A 255-byte name after "effect_" is still recognised, even after the head is cut to
        // ExportedTableHeadSize bytes.
        QTest::addRow("our asm, long name")
            << a << QByteArray("effect_" + QByteArray(255, 'n') + "\r\n\t\tdt 0x00, 0x0") << true;
        QTest::addRow("hand-written C")
            << c << QByteArray("#include <avr/io.h>\nint main(void) {}\n") << false;
        QTest::addRow("C with other array")
            << c << QByteArray("#include <avr/pgmspace.h>\n\nconst unsigned char table[]") << false;
        QTest::addRow("C head cut short") << c << QByteArray("#include <avr/pgmspace.h>") << false;
        // A matching label is not enough: the line after it must hold data in the table's form.
        // The same lines with bare LF endings, two rows down, are refused as well.
        QTest::addRow("asm label, then code")
            << a << QByteArray("effect_x\r\n\tldi r16, 1\r\n") << false;
        QTest::addRow("asm with LF lines") << a << QByteArray("effect_x\n\t\tdt 0x00\n") << false;
        QTest::addRow("asm code") << a << QByteArray(".include \"m8def.inc\"\r\n") << false;
        // An empty head is never taken for a table.
        QTest::addRow("empty") << c << QByteArray() << false;
    }
    void exportedTableHead() {
        QFETCH(int, table);
        QFETCH(QByteArray, head);
        QFETCH(bool, ours);
        // The head is cut as a caller would read it, so longer rows are judged on their first
        // ExportedTableHeadSize bytes only.
        QCOMPARE(IsExportedTable(FirmwareTable(table), head.left(ExportedTableHeadSize)), ours);
    }

    // Each row is a size and the problem CheckAnimationSize reports for it. Zero is Empty, any
    // size that is not a multiple of 8 is NotWholeFrames, and whole frames past the limit are
    // TooLarge.
    void sizeCheck_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("problem");
        QTest::addRow("empty") << qint64(0) << int(AnimationProblem::Empty);
        QTest::addRow("7") << qint64(7) << int(AnimationProblem::NotWholeFrames);
        QTest::addRow("8") << qint64(8) << int(AnimationProblem::None);
        QTest::addRow("17") << qint64(17) << int(AnimationProblem::NotWholeFrames);
        QTest::addRow("at the limit") << MaxAnimationFileSize << int(AnimationProblem::None);
        // The limit plus 8 is still whole frames, so only the size limit can refuse it.
        QTest::addRow("over the limit")
            << MaxAnimationFileSize + 8 << int(AnimationProblem::TooLarge);
    }
    void sizeCheck() {
        QFETCH(qint64, size);
        QFETCH(int, problem);
        QCOMPARE(int(CheckAnimationSize(size, MaxAnimationFileSize)), problem);
    }

    // A replaced file keeps the permissions it had; a new one gets rw-r--r--.
    // Nothing but the file itself is left in the folder.
    void replaceFile_data() {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("before"); // -1: no file before
        QTest::addColumn<int>("after");
        // Permissions are compared as the nine owner, group and other bits: rw is rw-------, rwr
        // adds group read, and fresh adds other read to make rw-r--r--.
        const int rw = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int rwr = rw | int(QFileDevice::ReadGroup);
        const int fresh = rwr | int(QFileDevice::ReadOther);
        // Every case runs once through ReplaceFileSynced and once through ReplaceFile.
        for (bool synced : {true, false}) {
            const char* kind = synced ? "synced" : "unsynced";
            QTest::addRow("%s, new file", kind) << synced << -1 << fresh;
            QTest::addRow("%s, rw-------", kind) << synced << rw << rw;
            QTest::addRow("%s, rw-r-----", kind) << synced << rwr << rwr;
        }
    }
    void replaceFile() {
        QFETCH(bool, synced);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.c"));
        // When the row has a file before, it is written with "old" and given the row's permissions
        // before the replacement.
        if (before >= 0) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(before)));
        }
        // The writer reports success only when all three bytes were accepted.
        const auto write = [](QIODevice& device) { return device.write("new") == 3; };
        QCOMPARE((synced ? ReplaceFileSynced(path, write) : ReplaceFile(path, write)).message(),
                 QString());
        QFile result(path);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("new"));
        // The mask keeps the read, write and execute bits of the three classes, so Qt's separate
        // user bits take no part in the comparison.
        const int owner =
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        // A new file from the synced route is only required to have some permission bit. Every
        // other case must match the row's bits exactly.
        if (synced && before < 0) {
            QVERIFY(int(result.permissions() & QFileDevice::Permissions(owner)) != 0);
        } else {
            QCOMPARE(int(result.permissions() & QFileDevice::Permissions(owner)), after);
        }
        // Hidden files are listed too, and only t.c may be there, so no side file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.c"});
    }

    // The writer fails on purpose here. Both replacers must report Unwritable with a message, and
    // must leave the old content in place and no other file.
    void replaceFileFailureKeepsOld() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.c"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Writing "ne" succeeds on a working device, so this lambda returns false and the replacer
        // sees a failed write.
        const auto fails = [](QIODevice& device) { return device.write("ne") < 0; };
        for (const Expected<void>& replaced :
             {ReplaceFileSynced(path, fails), ReplaceFile(path, fails)}) {
            QVERIFY(!replaced);
            QCOMPARE(replaced.failure().problem, FileProblem::Unwritable);
            QVERIFY(!replaced.message().isNull());
        }
        // The same QFile object, closed above, is reopened for reading.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.c"});
    }

    // A table or an animation saved over a symbolic link writes the file the
    // link leads to and leaves the link a link; the folders hold nothing new.
    void replaceThroughLink_data() {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("link");  // where the saved path's link points
        QTest::addColumn<bool>("existing"); // whether the file it leads to is there
        for (bool synced : {true, false}) {
            const char* kind = synced ? "synced" : "unsynced";
            QTest::addRow("%s, same folder", kind) << synced << "target.c" << true;
            QTest::addRow("%s, other folder", kind) << synced << "other/target.c" << true;
            QTest::addRow("%s, dangling", kind) << synced << "other/target.c" << false;
            QTest::addRow("%s, link to a link", kind) << synced << "middle.c" << true;
        }
    }
    // saved.c is a relative link to the row's path. For middle.c, a second link leads on from
    // there to other/target.c.
    void replaceThroughLink() {
        QFETCH(bool, synced);
        QFETCH(QString, link);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
        // Every row but the same-folder one ends at other/target.c, including the chain through
        // middle.c.
        const QString target =
            dir.filePath(link == QLatin1String("target.c") ? QStringLiteral("target.c")
                                                           : QStringLiteral("other/target.c"));
        // In the dangling row no target exists, so the write must create it at the link's end.
        if (existing) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        if (link == QLatin1String("middle.c")) {
            // Link targets are relative and resolve from the folder of the link itself.
            QVERIFY(QFile::link(QStringLiteral("other/target.c"), dir.filePath(link)));
        }
        const QString path = dir.filePath(QStringLiteral("saved.c"));
        QVERIFY(QFile::link(link, path));
        const auto write = [](QIODevice& device) { return device.write("new") == 3; };
        QCOMPARE((synced ? ReplaceFileSynced(path, write) : ReplaceFile(path, write)).message(),
                 QString());
        // After the write, saved.c must still be a link, and the new content must be at the final
        // target.
        QVERIFY(QFileInfo(path).isSymLink());
        QFile result(target);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("new"));
        // The top folder holds saved.c, plus the link's own name when that name lives there
        // (target.c or middle.c). The other folder holds target.c unless the link pointed into the
        // top folder.
        QStringList expected{"saved.c"};
        if (link != QLatin1String("other/target.c")) {
            expected << link;
        }
        // Sorted to match the listing, which is asked for in name order.
        expected.sort();
        const auto filter = QDir::Files | QDir::Hidden | QDir::System;
        QCOMPARE(QDir(dir.path()).entryList(filter, QDir::Name), expected);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("other"))).entryList(filter),
                 link == QLatin1String("target.c") ? QStringList{} : QStringList{"target.c"});
    }

    // A folder where the file would go stays where it is, with what it holds;
    // the write fails and says so.
    void replaceFolderRefused() {
        // A folder named t.c, holding a file of its own, stands where the file would go.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.c"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t.c")));
        QVERIFY(WriteFile(path + QStringLiteral("/inside"), "kept"));
        const auto write = [](QIODevice& device) { return device.write("new") == 3; };
        // The replacement must fail with a non-empty message, and the folder, its file and the top
        // folder's single entry must all stay as they were.
        QVERIFY(!ReplaceFile(path, write).message().isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(ReadFile(path + QStringLiteral("/inside")), QByteArray("kept"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"t.c"});
    }

    // Names up to the file systems' 255 bytes are written and replaced,
    // through a new file whose name is short.
    void replaceLongName_data() {
        // The lengths are byte lengths of the whole name including ".c": 248, 249 and the 255
        // maximum.
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("existing");
        for (bool synced : {true, false}) {
            for (int length : {248, 249, 255}) {
                for (bool existing : {false, true}) {
                    QTest::addRow("%s, %d bytes, %s", synced ? "synced" : "unsynced", length,
                                  existing ? "replaced" : "new")
                        << synced << length << existing;
                }
            }
        }
    }
    void replaceLongName() {
        QFETCH(bool, synced);
        QFETCH(int, length);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        // Two-byte letters, so the limit is one of bytes, not of characters.
        const QString name =
            QString(length / 2 - 2, u'ж') + QString(length % 2 + 2, u'n') + QStringLiteral(".c");
        // The name is length/2-2 two-byte letters, then 2 or 3 'n's and ".c". For 255 that is
        // 125*2+3+2, and for 248 it is 122*2+2+2. This check confirms that the encoded name really
        // has that many bytes.
        QCOMPARE(QFile::encodeName(name).size(), length);
        const QString path = dir.filePath(name);
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const auto write = [](QIODevice& device) { return device.write("new") == 3; };
        QCOMPARE((synced ? ReplaceFileSynced(path, write) : ReplaceFile(path, write)).message(),
                 QString());
        QFile result(path);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("new"));
        // Afterwards the name itself is the only entry, so the short-named new file has not been
        // left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A name too long for QSaveFile: the short-named new file is put on the
    // disk once it is whole and before it takes the name; a sync that fails
    // leaves the old file as it was and no new one.
    void syncedLongNameSyncsBeforeRename_data() {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("syncFails");
        QTest::newRow("new file") << false << false;
        QTest::newRow("replaced") << true << false;
        QTest::newRow("sync fails") << true << true;
    }
    void syncedLongNameSyncsBeforeRename() {
        QFETCH(bool, existing);
        QFETCH(bool, syncFails);
        QTemporaryDir dir;
        // 250 'n's and ".c" make a 252-byte name.
        const QString name = QString(250, u'n') + QStringLiteral(".c");
        const QString path = dir.filePath(name);
        if (existing) {
            QVERIFY(WriteFile(path, "old"));
        }
        // These capture, from inside the sync hook, how often it ran, what the new file held and
        // what the final name held at that moment.
        int syncs = 0;
        QByteArray synced;   // the new file's content when it was synced
        QByteArray atTarget; // what the name held then
        // The hook receives the new file: it reads that file's content and the target's content at
        // sync time, then fails on request with the reason "no space left".
        const auto sync = [&](QFileDevice& file) {
            ++syncs;
            synced = ReadFile(file.fileName());
            atTarget = QFile::exists(path) ? ReadFile(path) : QByteArray("none");
            return syncFails ? Expected<void>(Failure::Because(FileProblem::Unwritable,
                                                               QStringLiteral("no space left")))
                             : Expected<void>();
        };
        const auto write = [](QIODevice& device) { return device.write("new") == 3; };
        const QString reason = ReplaceFileSynced(path, write, sync).message();
        // A single sync that sees the complete "new" while the target still holds "old", or
        // nothing at all, shows that the sync happens before the rename.
        QCOMPARE(syncs, 1);
        QCOMPARE(synced, QByteArray("new"));
        QCOMPARE(atTarget, existing ? QByteArray("old") : QByteArray("none"));
        // The hook's own reason comes back as the message. When the sync fails the target keeps
        // "old", and the folder holds no second file.
        QCOMPARE(reason, syncFails ? QStringLiteral("no space left") : QString());
        QCOMPARE(ReadFile(path), syncFails ? QByteArray("old") : QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // What a file holds, by its first bytes: a project, text (sources,
    // headers, our tables) or frames.
    void contentOf_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("content");
        const int frames = int(FileContent::Frames);
        const int text = int(FileContent::Text);
        // The project head is given with an explicit size of 12 so that its NUL bytes stay in the
        // array.
        QTest::addRow("project") << QByteArray("\x89"
                                               "D444\r\n\x1a\x01\0\0\0",
                                               12)
                                 << int(FileContent::Project);
        // The text rows need line breaks, valid UTF-8 and no control bytes except whitespace; the
        // form feed in the header row passes.
        QTest::addRow("C source") << QByteArray("int main(void) {\n    return 0;\n}\n") << text;
        QTest::addRow("assembler, CR LF")
            << QByteArray("effect_wave\r\n\t\tdt 0xFF, 0x00 ;8 Bytes\r\n") << text;
        QTest::addRow("header, UTF-8 comment")
            << QByteArray("// волна\f\nconst uint8_t a[8] = {0};\n") << text;
        // A UTF-8 sequence cut off by the end of the head still counts as text.
        QTest::addRow("UTF-8 cut at the end of the head") << QByteArray("// волна\n\xd0") << text;
        QTest::addRow("empty frames") << QByteArray(16, '\0') << frames;
        // Printable bytes with no line break at all are taken as frames.
        QTest::addRow("printable, no line break") << QByteArray("abcdefgh") << frames;
        // The explicit size keeps the NUL, and the NUL alone makes the head frames.
        QTest::addRow("a NUL in text") << QByteArray("int a;\n\0\n", 9) << frames;
        QTest::addRow("a control byte") << QByteArray("int a;\n\x01\n") << frames;
        // The single byte 0xE9 is not valid UTF-8 here, so the head counts as frames.
        QTest::addRow("Latin-1, not UTF-8") << QByteArray("caf\xe9\nx\n") << frames;
        // 0x0A bytes among frame data do not make it text, because the other bytes fail the test.
        QTest::addRow("frames with line breaks")
            << QByteArray("\x0a\x81\x42\x24\x18\x0a\xff\x00", 8) << frames;
    }
    void contentOf() {
        QFETCH(QByteArray, head);
        QFETCH(int, content);
        QCOMPARE(int(ContentOf(head)), content);
    }

    // The format registry: the animation's two formats, every profile and
    // GIF, each once; a save without a question only to .444 and .d444.
    void formatRegistry() {
        // Ids are collected in registry order. Each format must be found by its own id as the same
        // object, and a format has a profile exactly when its kind is Table.
        QStringList ids;
        for (const FileFormat& format : FileFormats()) {
            ids << QString(format.id);
            QCOMPARE(FindFormat(QString(format.id)), &format);
            QCOMPARE(format.kind == FormatKind::Table, format.profile != nullptr);
        }
        // The expected order is 444, d444, the profiles in ExportProfiles order, then gif.
        // Comparing the whole list also catches a duplicate or a missing id.
        QStringList expected = {"444", "d444"};
        for (const ExportProfile& profile : ExportProfiles()) {
            expected << QString::fromLatin1(profile.id);
        }
        expected << "gif";
        QCOMPARE(ids, expected);
        QCOMPARE(FindFormat(u"444")->kind, FormatKind::Frames);
        QCOMPARE(FindFormat(u"d444")->kind, FormatKind::Project);
        QCOMPARE(FindFormat(u"gif")->kind, FormatKind::Picture);
        QCOMPARE(FindFormat(u"h")->profile, FindExportProfile(u"h"));
        // An id that no format has gives a null pointer.
        QCOMPARE(FindFormat(u"hex"), nullptr);
    }
    // Each row is a path and the format a save goes to without asking. Only a .444 or .d444
    // extension on the file part qualifies.
    void animationSavePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format"); // empty: none, a name is asked
        QTest::addRow("frames") << "dir/wave.444"
                                << "444";
        QTest::addRow("project") << "dir/wave.d444"
                                 << "d444";
        QTest::addRow("assembler") << "dir/wave2.asm" << QString();
        QTest::addRow("C") << "dir/main.c" << QString();
        QTest::addRow("raw frames") << "dir/wave.bin" << QString();
        QTest::addRow("no extension") << "dir/wave" << QString();
        QTest::addRow("444 in the folder only") << "dir.444/wave" << QString();
        // The last extension decides, so ".444.c" counts as a table path and no format is chosen
        // without asking.
        QTest::addRow("a table after 444") << "dir/wave.444.c" << QString();
    }
    void animationSavePaths() {
        QFETCH(QString, path);
        QFETCH(QString, format);
        const FileFormat* found = AnimationFormatOf(path);
        // A null result is mapped to an empty string so that both sides compare as strings, and
        // IsAnimationSavePath must agree with AnimationFormatOf on every row.
        QCOMPARE(found != nullptr ? QString(found->id) : QString(), format);
        QCOMPARE(IsAnimationSavePath(path), !format.isEmpty());
    }

    // The one table of file problems: a clause for every problem, which the
    // editor's messages make a sentence of.
    void fileProblems() {
        // Every problem except None gets a clause.
        for (FileProblem problem :
             {FileProblem::Missing, FileProblem::Folder, FileProblem::NotAFile, FileProblem::Empty,
              FileProblem::NotWholeFrames, FileProblem::TooLarge, FileProblem::Unreadable,
              FileProblem::NoMemory, FileProblem::NotFrames, FileProblem::Unwritable}) {
            // The details are a size of 24, a limit of 16 MiB and the reason "why". Each clause
            // must start in lower case and have no final full stop, so that Sentence can complete
            // it.
            const QString text = FileProblemText(problem, {24, 16 * 1024 * 1024, "why"});
            QVERIFY(!text.isEmpty());
            QVERIFY2(text.front().isLower() && !text.endsWith(u'.'), qPrintable(text));
        }
        QCOMPARE(FileProblemText(FileProblem::None), QString());
        // Three worked clauses: a size of 7 bytes named as not divisible by 8, a 2 MiB limit shown
        // as 2 МБ, and 80 bytes counted as 10 frames.
        QCOMPARE(FileProblemText(FileProblem::NotWholeFrames, {7, 0, {}}),
                 QStringLiteral("размер файла 7 байт не делится на 8: это не файл кадров"));
        QCOMPARE(FileProblemText(FileProblem::TooLarge, {9, 2 * 1024 * 1024, {}}),
                 QStringLiteral("файл слишком большой (9 байт): открываются файлы не больше 2 МБ"));
        QCOMPARE(FileProblemText(FileProblem::NoMemory, {80, 0, {}}),
                 QStringLiteral("не хватает памяти для 10 кадров"));
        // Sentence capitalises the first letter and adds a full stop only when the clause does not
        // already end in one.
        QCOMPARE(Sentence(QStringLiteral("такого файла нет")), QStringLiteral("Такого файла нет."));
        QCOMPARE(Sentence(QStringLiteral("файл не читается: нет прав.")),
                 QStringLiteral("Файл не читается: нет прав."));
        // Expected holds either a value or a Failure. Its message is empty on success, the
        // problem's clause after Failure::Of, and the given reason after Failure::Because.
        const Expected<int> ok = 5;
        QVERIFY(ok);
        QCOMPARE(*ok, 5);
        QCOMPARE(ok.message(), QString());
        const Expected<int> failed = Failure::Of(FileProblem::Missing);
        QVERIFY(!failed);
        QCOMPARE(failed.failure().problem, FileProblem::Missing);
        QCOMPARE(failed.message(), QStringLiteral("такого файла нет"));
        const Expected<void> done;
        QVERIFY(done);
        QCOMPARE(done.message(), QString());
        const Expected<void> refused =
            Failure::Because(FileProblem::Unwritable, QStringLiteral("disk full"));
        QVERIFY(!refused);
        QCOMPARE(refused.failure().problem, FileProblem::Unwritable);
        QCOMPARE(refused.message(), QStringLiteral("disk full"));
    }

    void readAnimationFromDevice() {
        // 24 bytes make three frames; the first and the last byte are set so that both ends of the
        // data are checked.
        QByteArray bytes(24, '\0');
        bytes[0] = char(0xFF);
        bytes[23] = char(0x80);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const AnimationRead read = ReadAnimation(buffer);
        QCOMPARE(read.message(), QString());
        // A read within the limit gives back every byte as the FrameBuffer.
        QVERIFY(*read == FrameBuffer(bytes.begin(), bytes.end()));
        // A fresh buffer over the same bytes starts again from the start. A limit of 16 is below
        // the 24 bytes, so the read reports TooLarge.
        QBuffer sameBuffer(&bytes);
        sameBuffer.open(QIODevice::ReadOnly);
        QCOMPARE(int(ReadAnimation(sameBuffer, 16).failure().problem),
                 int(AnimationProblem::TooLarge));
    }
};

QTEST_GUILESS_MAIN(TestFileFormats)
#include "tst_fileformats.moc"
