// Every table the export writes builds in firmware: the C outputs (c, h,
// words) compiled by avr-gcc for an ATmega328P into a small program that reads
// the table, its count and its durations; the .db output assembled by avr-as
// and linked into such a program; the `dt` table assembled by gpasm inside a
// small PIC16 program that refers to both its labels. Names that are no
// identifier as they stand ("rain-2", "2 my anim", "волна") included.
#include "files/ExportProfiles.h"
#include "files/FirmwareExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace dover;

namespace {

// Frames where every byte value shows up, and a duration for each.
const std::vector<std::uint8_t> Frames = [] {
    std::vector<std::uint8_t> bytes(40 * 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}();
const std::vector<FrameDuration> Durations(40, 120);

struct Built {
    bool ok = false;
    QString output;
};

Built RunTool(const QString& folder, const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    Built built;
    built.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    built.output = QString::fromUtf8(process.readAll());
    return built;
}

bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A C program for the ATmega328P that reads every part of the table.
QByteArray CProgram(const QString& profile, const QByteArray& name, const QString& table,
                    bool durations) {
    QByteArray program = "#include <stdint.h>\n#include <avr/pgmspace.h>\n";
    if (profile == QLatin1String("db")) {
        program += "extern const uint8_t " + name + "[];\n";
        if (durations) {
            program += "extern const uint16_t " + name + "_ms[];\n";
        }
    } else {
        program += "#include \"" + table.toUtf8() + "\"\n";
    }
    program += "volatile uint16_t sink;\nint main(void) {\n";
    if (profile == QLatin1String("c")) {
        program += "    for (uint16_t i = 0; i < sizeof " + name +
                   " / 8; ++i) {\n"
                   "        sink = pgm_read_byte(&" +
                   name + "[8 * i]);\n    }\n";
    } else if (profile == QLatin1String("words")) {
        program += "    for (uint16_t i = 0; i < " + name +
                   "_count; ++i) {\n"
                   "        sink = pgm_read_word(&" +
                   name + "[i][3]);\n    }\n";
    } else if (profile == QLatin1String("h")) {
        program += "    for (uint16_t i = 0; i < " + name +
                   "_count; ++i) {\n"
                   "        sink = pgm_read_byte(&" +
                   name + "[i][7]);\n    }\n";
    } else {
        program += "    for (uint16_t i = 0; i < 40; ++i) {\n"
                   "        sink = pgm_read_byte(&" +
                   name + "[8 * i]);\n    }\n";
    }
    if (durations) {
        program += "    sink = pgm_read_word(&" + name + "_ms[0]);\n";
    }
    return program + "    return 0;\n}\n";
}

// A PIC16 program that jumps over the table and refers to both its labels.
QByteArray PicProgram(const QByteArray& name, const QString& table) {
    return "\tlist p=16f628a\r\n\t#include <p16f628a.inc>\r\n\torg 0\r\n\tgoto start\r\n"
           "start:\r\n\tmovlw LOW " +
           name + "\r\n\tmovlw LOW " + name + "_END\r\n\tgoto start\r\n#include \"" +
           table.toUtf8() + "\"\r\n\tend\r\n";
}

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

Q_DECLARE_METATYPE(dover::ExportOptions)

class TestFirmwareBuild : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const char* tool : {"avr-gcc", "avr-as", "gpasm"}) {
            QVERIFY2(
                !Tool(tool).isEmpty(),
                qPrintable(QStringLiteral("%1 is missing: bash tools/setup.sh --tests installs it")
                               .arg(QLatin1String(tool))));
        }
    }

    void builds_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<ExportOptions>("options");
        const ExportOptions all = LayoutOptions | ExportOption::Durations;
        for (const char* profile : {"c", "asm", "h", "words", "db"}) {
            for (const char* stem : {"wave", "rain-2", "2 my anim", "волна", "my.anim"}) {
                QTest::addRow("%s, %s", profile, stem)
                    << QString::fromLatin1(profile) << QString::fromUtf8(stem)
                    << FindExportProfile(QLatin1String(profile))->defaults;
            }
            QTest::addRow("%s, every option", profile)
                << QString::fromLatin1(profile) << QStringLiteral("wave")
                << (all & FindExportProfile(QLatin1String(profile))->offers);
        }
        QTest::addRow("db, no durations")
            << QStringLiteral("db") << QStringLiteral("rain-2") << ExportOptions();
        QTest::addRow("h, no durations") << QStringLiteral("h") << QStringLiteral("волна")
                                         << ExportOptions(ExportOption::MsbFirst);
    }
    void builds() {
        QFETCH(QString, profile);
        QFETCH(QString, stem);
        QFETCH(ExportOptions, options);
        const ExportProfile& p = *FindExportProfile(profile);
        QTemporaryDir dir;
        // The table named as a save names it, in the file a save writes.
        const QString table = stem + u'.' + QLatin1String(p.extension);
        const QByteArray name = TableName(EffectNameBytes(dir.filePath(stem + u'.')));
        QCOMPARE(
            SaveExportFile(p, dir.filePath(table), {Frames, Durations, name, options}).message(),
            QString());
        const bool durations = options.testFlag(ExportOption::Durations);
        Built built;
        if (profile == QLatin1String("asm")) {
            QVERIFY(Write(dir.filePath(QStringLiteral("program.asm")), PicProgram(name, table)));
            built = RunTool(dir.path(), Tool("gpasm"),
                            {"-p", "16f628a", "-w", "2", "program.asm", "-o", "program.hex"});
        } else {
            QVERIFY(Write(dir.filePath(QStringLiteral("main.c")),
                          CProgram(profile, name, table, durations)));
            QStringList arguments{"-mmcu=atmega328p", "-Os",     "-std=gnu99", "-Wall",
                                  "-Wextra",          "-Werror", "main.c"};
            if (profile == QLatin1String("db")) {
                // avr-as alone first, then linked with the program.
                built = RunTool(dir.path(), Tool("avr-as"),
                                {"-mmcu=atmega328p", table, "-o", "table.o"});
                QVERIFY2(built.ok, qPrintable(built.output));
                arguments << "table.o";
            }
            built = RunTool(dir.path(), Tool("avr-gcc"),
                            arguments << "-o"
                                      << "main.elf");
        }
        QVERIFY2(built.ok, qPrintable(built.output));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareBuild)
#include "tst_firmwarebuild.moc"
