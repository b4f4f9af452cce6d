// Reading C arrays of bytes as people write them into firmware sources, and
// everything an import refuses: each refusal says why, and nothing is read.
#include "files/CArrays.h"
#include "files/TableImport.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;

using Values = std::vector<std::uint64_t>;
Q_DECLARE_METATYPE(Values)

class TestImport : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a literal with the value it must parse to, or -1 where it must be refused.
    // The column is signed, so the largest row is the highest signed 64-bit value, and -1 can
    // never be a real result.
    void integerLiterals_data() {
        QTest::addColumn<QByteArray>("literal");
        QTest::addColumn<qlonglong>("value"); // -1: not an integer literal
        QTest::addRow("hex") << QByteArray("0x1F") << 31LL;
        QTest::addRow("hex, upper prefix, lower digits") << QByteArray("0X1f") << 31LL;
        QTest::addRow("decimal") << QByteArray("255") << 255LL;
        QTest::addRow("zero") << QByteArray("0") << 0LL;
        // A leading 0 makes the literal octal: 017 is 1×8 + 7 = 15. That is also why "08" further
        // down is refused rather than read as eight.
        QTest::addRow("octal") << QByteArray("017") << 15LL;
        QTest::addRow("binary") << QByteArray("0b101") << 5LL;
        QTest::addRow("binary, upper prefix") << QByteArray("0B11") << 3LL;
        // Without a 0 before it, a B prefix is still binary: B01010101 = 64 + 16 + 4 + 1 = 85.
        QTest::addRow("Arduino binary") << QByteArray("B01010101") << 85LL;
        QTest::addRow("Arduino binary, one digit") << QByteArray("B1") << 1LL;
        // Suffixes are skipped after the digits, in any case and in any of the combinations
        // listed, so 0xFFul is 255.
        QTest::addRow("suffixes") << QByteArray("0xFFul") << 255LL;
        QTest::addRow("long long suffix") << QByteArray("7ULL") << 7LL;
        // The digit separator is dropped, so 1'000 reads as 1000.
        QTest::addRow("digit separators") << QByteArray("1'000") << 1000LL;
        QTest::addRow("largest") << QByteArray("0x7FFFFFFFFFFFFFFF") << 0x7FFFFFFFFFFFFFFFLL;
        QTest::addRow("prefix alone") << QByteArray("0x") << -1LL;
        QTest::addRow("Arduino binary, digit 2") << QByteArray("B2") << -1LL;
        // Eight B digits are accepted, but a ninth digit makes the literal a refusal.
        QTest::addRow("Arduino binary, nine digits") << QByteArray("B101010101") << -1LL;
        QTest::addRow("8 in octal") << QByteArray("08") << -1LL;
        QTest::addRow("floating") << QByteArray("1.5") << -1LL;
        QTest::addRow("hex digit G") << QByteArray("0x1G") << -1LL;
        QTest::addRow("identifier") << QByteArray("LED") << -1LL;
        // This is more than 2^64 - 1, so the parse must fail instead of wrapping to a smaller
        // value.
        QTest::addRow("over 64 bits") << QByteArray("99999999999999999999") << -1LL;
        QTest::addRow("two u") << QByteArray("10uu") << -1LL;
    }
    // The expected value decides whether a result must exist. The optional is dereferenced only
    // when one is expected, because dereferencing an empty std::optional is undefined.
    void integerLiterals() {
        QFETCH(QByteArray, literal);
        QFETCH(qlonglong, value);
        const std::optional<std::uint64_t> parsed = ParseIntegerLiteral(literal);
        QCOMPARE(parsed.has_value(), value >= 0);
        if (value >= 0) {
            QCOMPARE(*parsed, std::uint64_t(value));
        }
    }

    // Which arrays a source holds, their values (empty: unreadable) and the
    // line of each name.
    void cArrays_data() {
        // Each row gives every array name found, in order, plus details of the first array only.
        // Those details are its values (empty when unreadable), the line of its name, and a
        // fragment of its problem.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Values>("firstValues");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<QString>("firstProblem"); // part of it; empty: none
        QTest::addRow("plain") << QByteArray("const unsigned char a[] = {1, 0x02, 0b11, B100};")
                               << QStringList{"a"} << Values{1, 2, 3, 4} << 1 << QString();
        QTest::addRow("attributes, sizes, trailing comma")
            << QByteArray("static const uint8_t tab[2][2] PROGMEM __attribute__((used)) = "
                          "{{1,2},{3,4},};")
            << QStringList{"tab"} << Values{1, 2, 3, 4} << 1 << QString();
        QTest::addRow("comments everywhere")
            << QByteArray("// const char x[] = {9};\n/* y[] = {9}; */ char\n/*n*/ z[] /* {} */ "
                          "= { // 9,\n 1, /* 9, */ 2 };")
            << QStringList{"z"} << Values{1, 2} << 3 << QString();
        QTest::addRow("preprocessor lines")
            << QByteArray("#define T(x) { x }\n#if 0 \\\n  q[] = {9};\n#endif\nint r[] = {5};")
            << QStringList{"r"} << Values{5} << 5 << QString();
        QTest::addRow("other initializers skipped")
            << QByteArray("struct s v = {1, 2};\nint k = 4;\nchar t[] = {7};\nint u = {3};")
            << QStringList{"t"} << Values{7} << 3 << QString();
        // The static array inside the function body is found too, after a. Only a's values and
        // line are checked.
        QTest::addRow("several, in order, inside a function")
            << QByteArray("char a[] = {1};\nvoid f(void) {\n  static char b[] = {2};\n}\n")
            << QStringList{"a", "b"} << Values{1} << 1 << QString();
        // From here on the array is still listed by name, with no values. Its problem is kept on
        // the array itself, not on the scan.
        QTest::addRow("a string") << QByteArray("char s[] = {\"ab\"};") << QStringList{"s"}
                                  << Values{} << 1 << QString("не число");
        QTest::addRow("a negative value") << QByteArray("int n[] = {1, -2};") << QStringList{"n"}
                                          << Values{} << 1 << QString("«-» — не число");
        QTest::addRow("a missing comma")
            << QByteArray("int m[] = {1\n 2};") << QStringList{"m"} << Values{} << 1
            << QString("строка 2: между числами нет запятой");
        QTest::addRow("no closing brace") << QByteArray("int o[] = {1, 2,") << QStringList{"o"}
                                          << Values{} << 1 << QString("нет закрывающей скобки");
        QTest::addRow("empty") << QByteArray("int e[] = {};") << QStringList{"e"} << Values{} << 1
                               << QString("пустой");
    }
    // The scan's own problem must be empty in every row, because per-array faults stay on each
    // CArray. front() relies on every row naming at least one array.
    void cArrays() {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, names);
        QFETCH(Values, firstValues);
        QFETCH(int, firstLine);
        QFETCH(QString, firstProblem);
        const CArrayScan scan = FindCArrays(source);
        QCOMPARE(scan.problem, QString());
        QStringList found;
        for (const CArray& array : scan.arrays) {
            found << array.name;
        }
        QCOMPARE(found, names);
        const CArray& first = scan.arrays.front();
        QCOMPARE(first.values, firstValues);
        QCOMPARE(first.line, firstLine);
        // The isEmpty comparison is needed because QString::contains of an empty string is true.
        // The contains check alone would accept a problem where none is expected.
        QCOMPARE(first.problem.isEmpty(), firstProblem.isEmpty());
        QVERIFY2(first.problem.contains(firstProblem), qPrintable(first.problem));
    }

    void openComment() {
        const CArrayScan scan = FindCArrays("char a[] = {1};\n/* never closed\n");
        QVERIFY2(scan.problem.contains(QStringLiteral("строке 2")), qPrintable(scan.problem));
    }

    // A source of someone else's: 8 bytes a frame, the one array or the one
    // named, and its NAME_ms for the durations.
    void genericSource_data() {
        // The frames column holds the exact bytes expected; durations holds how many durations
        // come with them. An empty table name means "the only array".
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<int>("durations");
        // The values mix B, hex, decimal and 0b forms, with a trailing comma. 0b111 becomes 7, the
        // eighth byte.
        QTest::addRow("one array")
            << QByteArray("// cube\nconst byte anim[] PROGMEM = {\n  B00000001, 0x80, 2, 3, 4, 5, "
                          "6, 0b111,\n};\n")
            << QString() << QByteArray("\x01\x80\x02\x03\x04\x05\x06\x07", 8) << 0;
        QTest::addRow("the named one of two")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nchar b[] = {2,2,2,2,2,2,2,2};") << "b"
            << QByteArray(8, '\x02') << 0;
        // a_ms lies beside a, so it is taken as a's durations: one value for one 8-byte frame. It
        // does not count as a second array to choose from.
        QTest::addRow("with its durations")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nunsigned a_ms[] = {1000};") << QString()
            << QByteArray(8, '\x01') << 1;
    }
    void genericSource() {
        QFETCH(QByteArray, source);
        QFETCH(QString, table);
        QFETCH(QByteArray, frames);
        QFETCH(int, durations);
        ImportRequest request;
        request.table = table;
        // The .c file name selects the C-array reading.
        const ImportedTable read = ImportTables(source, QStringLiteral("x.c"), request);
        // An empty message means the import succeeded, so the test can then dereference animation.
        QCOMPARE(read.animation.message(), QString());
        // The frames are copied into a QByteArray of their exact size, so the comparison is byte
        // by byte, including the length.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.animation->frames.data()),
                            qsizetype(read.animation->frames.size())),
                 frames);
        QCOMPARE(int(read.animation->durations.size()), durations);
    }

    // What is refused, and the words that say why.
    void refused_data() {
        // Each row is content, a file name (its extension chooses the reader), a chosen table,
        // option ids, and a fragment of the expected refusal.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("options"); // ids, or empty: none given
        QTest::addColumn<QString>("problem");
        // 9 bytes is not a multiple of 8, so it cannot be split into frames.
        QTest::addRow("not whole frames")
            << QByteArray("char a[] = {1,2,3,4,5,6,7,8,9};") << "x.c" << QString() << QString()
            << "в таблице 9 байт — это не целое число кадров по 8";
        // 256 is one over a byte's largest value, 255.
        QTest::addRow("a value over a byte") << QByteArray("int a[] = {1,2,3,4,5,6,7,256};")
                                             << "x.c" << QString() << QString() << "значение 256";
        QTest::addRow("no array") << QByteArray("int main(void) { return 0; }") << "x.c"
                                  << QString() << QString() << "нет ни одного массива";
        // With two arrays and no table chosen, the import is refused. This happens even though b
        // alone could never be read.
        QTest::addRow("several, none chosen")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nchar b[] = {2};") << "x.c" << QString()
            << QString() << "в файле 2 массива: выберите";
        // The refusal lists the arrays that do exist.
        QTest::addRow("the chosen one missing")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};") << "x.c"
            << "c" << QString() << "нет массива c; есть: a";
        // Two durations are given for only one 8-byte frame.
        QTest::addRow("durations of another count")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nint a_ms[] = {5, 5};") << "x.c"
            << QString() << QString() << "длительностей 2, а кадров 1";
        QTest::addRow("a duration of 0")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nint a_ms[] = {0};") << "x.c" << QString()
            << QString() << "вне пределов";
        // One over the 16 bits a duration has: refused, not wrapped to 0.
        QTest::addRow("a duration of 65,536")
            << QByteArray("char a[] = {1,1,1,1,1,1,1,1};\nint a_ms[] = {65536};") << "x.c"
            << QString() << QString() << "(65536 мс) вне пределов";
        // In the .s reader, .db lines give the frame bytes and .dw lines the durations. The same
        // 16-bit range applies: 70000 exceeds 65535.
        QTest::addRow("a duration of 70,000 in .dw")
            << QByteArray("\t.db 1, 2, 3, 4, 5, 6, 7, 8\n\t.dw 70000\n") << "x.s" << QString()
            << "durations"
            << "(70000 мс) вне пределов";
        // The header comment records that the file was written with msb. A request for d-first
        // does not match it, so the import is refused rather than reading the bytes another way.
        QTest::addRow("options other than the file's")
            << QByteArray("#pragma once\n// Written by dover444, profile h, options: msb\n"
                          "const uint8_t a[][8] = {{1,1,1,1,1,1,1,1}};")
            << "x.h" << QString() << "d-first"
            << "записан с параметрами «msb», а указаны «d-first»";
        QTest::addRow("asm, a line of code")
            << QByteArray("t\r\n\t\tdt 0x01, 2, 3, 4, 5, 6, 7, 8\r\n\tretlw 5\r\n") << "x.asm"
            << QString() << QString() << "строка 3: «retlw 5» — не строка таблицы";
        QTest::addRow("asm, a string") << QByteArray("\tdt \"abcdefgh\"\r\n") << "x.asm"
                                       << QString() << QString() << "не число";
        // A .bin file is taken as raw bytes, and 9 of them are not whole 8-byte frames.
        QTest::addRow("raw, not whole frames")
            << QByteArray(9, '\0') << "x.bin" << QString() << QString() << "9 байт";
        // With durations requested, the message expects units of 10 bytes. 16 divides by 8 but not
        // by 10, so it is refused.
        QTest::addRow("raw with durations, not whole frames")
            << QByteArray(16, '\0') << "x.bin" << QString() << "durations"
            << "по 10";
        QTest::addRow("raw, empty")
            << QByteArray() << "x.bin" << QString() << QString() << "нет ни одного кадра";
    }
    // Options are parsed only when the row gives ids; otherwise the request keeps its default.
    void refused() {
        QFETCH(QByteArray, content);
        QFETCH(QString, fileName);
        QFETCH(QString, table);
        QFETCH(QString, options);
        QFETCH(QString, problem);
        ImportRequest request;
        request.table = table;
        if (!options.isEmpty()) {
            request.options = ParseExportOptionIds(options);
        }
        const ImportedTable read = ImportTables(content, fileName, request);
        QVERIFY2(read.animation.message().contains(problem), qPrintable(read.animation.message()));
        // A refused import converts to false, so the test checks that no frames are handed over,
        // not only that a message is set.
        QVERIFY(!read.animation); // no frames
    }

    // The arrays to pick from, each with its frame count or why it cannot
    // be read; a NAME_ms beside a NAME is no choice of its own.
    void candidates() {
        // The two-argument call uses a default request, with no table chosen. That leaves the
        // choice open, so candidates are listed.
        const ImportedTable read = ImportTables("char a[] = {1,1,1,1,1,1,1,1, 2,2,2,2,2,2,2,2};\n"
                                                "int a_ms[] = {5, 5};\n"
                                                "char b[] = {1, 2};\n",
                                                QStringLiteral("x.c"));
        // Only a and b are listed: a_ms belongs to a.
        QCOMPARE(read.candidates.size(), std::size_t(2));
        QCOMPARE(read.candidates[0].name, QStringLiteral("a"));
        QCOMPARE(read.candidates[0].line, 1);
        // a holds 16 bytes, which is 2 frames. The summary is compared whole, so its wording is
        // fixed.
        QVERIFY2(read.candidates[0].summary == QStringLiteral("2 кадра"),
                 qPrintable(read.candidates[0].summary));
        QCOMPARE(read.candidates[1].name, QStringLiteral("b"));
        // b's 2 bytes are not a whole frame, so its summary reports the byte count instead of a
        // frame count.
        QVERIFY2(read.candidates[1].summary.contains(QStringLiteral("2 байт")),
                 qPrintable(read.candidates[1].summary));
    }

    // Files that cannot be read at all.
    void unreadableFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        // missing.c is never created, so it does not exist.
        QTest::addRow("missing") << "missing.c"
                                 << "такого файла нет";
        QTest::addRow("folder") << "folder.c"
                                << "это папка";
        // An absolute path is used as it stands, to reach a device instead of a regular file.
        QTest::addRow("device") << "/dev/null"
                                << "не обычный файл";
    }
    void unreadableFiles() {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // The folder named like a source file exists only so the "folder" row meets a directory.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.c")));
        const Expected<ImportedTable> read =
            ImportTableFile(name.startsWith(u'/') ? name : dir.filePath(name));
        QVERIFY2(read.message().contains(problem), qPrintable(read.message()));
    }
};

// No GUI is needed, so the tests run under a core application.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
