// The Debian package cpack makes of this build: its name, its control fields
// and dependencies, its files with their owners and modes, and a real install
// and removal with dpkg in a throwaway root whose package database holds this
// machine's copies of the packages it depends on; and Debian's own checker,
// lintian, finds nothing to warn about.
#include "tests/package/PackageFiles.h"
#include "tests/support/TestFiles.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace dover::test;

namespace {

// The fields of a control file's one stanza; continuation lines are kept, with
// their line breaks.
QMap<QString, QString> ControlFields(const QByteArray& text) {
    QMap<QString, QString> fields;
    QString last;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(' ')) && !last.isEmpty()) {
            fields[last] += QLatin1Char('\n') + line;
        } else if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0) {
            last = line.left(colon);
            fields[last] = line.mid(colon + 1).trimmed();
        }
    }
    return fields;
}

// The alternatives of each entry of a Depends field, names only:
// "a (>= 1), b | c" gives {{a}, {b, c}}.
QList<QStringList> DependsNames(const QString& depends) {
    QList<QStringList> entries;
    for (const QString& entry : depends.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList names;
        for (const QString& alternative : entry.split(QLatin1Char('|'))) {
            names << alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        }
        entries << names;
    }
    return entries;
}

} // namespace

class TestDebPackage : public QObject {
    Q_OBJECT

    QTemporaryDir Output;
    QString Deb;
    QString Architecture;
    QMap<QString, QString> Fields;

private slots:
    void initTestCase() {
        QVERIFY(Output.isValid());
        const QString cpack = QStringLiteral(DOVER_CPACK);
        const ToolRun made =
            RunTool(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                            Output.path(), QStringLiteral("--config"),
                            QStringLiteral(DOVER_BUILD_DIR "/CPackConfig.cmake")});
        QVERIFY2(made.Status == 0, Said(cpack, made).constData());
        const QStringList debs = QDir(Output.path()).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        Deb = Output.filePath(debs.first());
        Architecture = QString::fromUtf8(
            RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")})
                .Output.trimmed());
        Fields = ControlFields(
            RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), Deb}).Output);
    }

    void fileNameHasVersionAndArchitecture() {
        QCOMPARE(QFileInfo(Deb).fileName(),
                 QStringLiteral("dover444_" DOVER_VERSION "_%1.deb").arg(Architecture));
    }

    void controlFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::addRow("Package") << "Package"
                                 << "^dover444$";
        QTest::addRow("Version") << "Version"
                                 << "^" + QRegularExpression::escape(DOVER_VERSION) + "$";
        QTest::addRow("Architecture") << "Architecture"
                                      << "^" + Architecture + "$";
        QTest::addRow("Maintainer") << "Maintainer"
                                    << "^[^<>]+ <[^<>@\\s]+@[^<>\\s]+>$";
        QTest::addRow("Section") << "Section"
                                 << "^[a-z]+$";
        QTest::addRow("Homepage") << "Homepage"
                                  << "^https://\\S+$";
        // A summary line, then the long description: lines of their own that
        // begin with a space, " ." between paragraphs.
        QTest::addRow("Description") << "Description"
                                     << "^\\S.{0,79}(\\n [^\\n]+)+$";
    }
    void controlFields() {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        const QRegularExpression shape(pattern);
        QVERIFY2(shape.match(Fields.value(field)).hasMatch(),
                 qPrintable(field + QStringLiteral(": ") + Fields.value(field)));
    }

    // Found by dpkg-shlibdeps, or declared because nothing links them.
    void dependsOn_data() {
        QTest::addColumn<QString>("package");
        QTest::addRow("linked by the executable") << QStringLiteral("libqt6widgets6");
        QTest::addRow("linked by the carried engine only") << QStringLiteral("libqt6opengl6");
        QTest::addRow("the serial port, linked by the executable")
            << QStringLiteral("libqt6serialport6");
        QTest::addRow("the effect scripts' engine, linked by the executable")
            << QStringLiteral("libqt6qml6");
        QTest::addRow("the song reader, linked by its module") << QStringLiteral("libaubio5");
        QTest::addRow("the song decoder, linked by its module") << QStringLiteral("libsndfile1");
        QTest::addRow("the songs' player, linked by the sound module")
            << QStringLiteral("libqt6multimedia6");
        QTest::addRow("Qt's Russian translations") << QStringLiteral("qt6-translations-l10n");
        QTest::addRow("Mesa for the 3D preview") << QStringLiteral("libgl1-mesa-dri");
    }
    void dependsOn() {
        QFETCH(QString, package);
        const QList<QStringList> depends = DependsNames(Fields.value(QStringLiteral("Depends")));
        QVERIFY2(std::ranges::any_of(
                     depends, [&](const QStringList& names) { return names.contains(package); }),
                 qPrintable(Fields.value(QStringLiteral("Depends"))));
    }

    // What playing a song needs at run time and nothing links: recommended,
    // so the editor installs without them and runs on a silent clock.
    void recommends_data() {
        QTest::addColumn<QString>("package");
        QTest::addRow("the songs' decoders") << QStringLiteral("gstreamer1.0-plugins-good");
        QTest::addRow("the songs' sound output") << QStringLiteral("gstreamer1.0-pulseaudio");
    }
    void recommends() {
        QFETCH(QString, package);
        const QList<QStringList> recommended =
            DependsNames(Fields.value(QStringLiteral("Recommends")));
        QVERIFY2(
            std::ranges::any_of(recommended,
                                [&](const QStringList& names) { return names.contains(package); }),
            qPrintable(Fields.value(QStringLiteral("Recommends"))));
    }

    // The same files as an install below /usr, owned by root, the program
    // executable and nothing else.
    void contentsAreTheInstalledFiles() {
        const ToolRun listed =
            RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), Deb});
        QCOMPARE(listed.Status, 0);
        QStringList files;
        for (const QString& line :
             QString::fromUtf8(listed.Output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 6, qPrintable(line));
            const QString& mode = columns[0];
            const QString& path = columns.last();
            QVERIFY2(columns[1] == QLatin1String("root/root"), qPrintable(line));
            if (mode.startsWith(QLatin1Char('d'))) {
                QVERIFY2(mode == QLatin1String("drwxr-xr-x"), qPrintable(line));
                continue;
            }
            const bool program = path == QLatin1String("./usr/bin/dover444");
            QVERIFY2(mode == QLatin1String(program ? "-rwxr-xr-x" : "-rw-r--r--"),
                     qPrintable(line));
            files << path.mid(QStringLiteral("./usr/").size());
        }
        files.sort();
        QCOMPARE(files, InstalledFiles());
    }

    // lintian, as Debian's archive runs it, reports no error and no warning
    // (no copyright file, no changelog, no manual page, a manual page groff
    // warns about, ...); what it only notes (I:, P:) is left alone.
    void passesLintian() {
        const ToolRun run =
            RunTool(QStringLiteral("lintian"),
                    {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), Deb});
        QVERIFY2(run.Status >= 0, "lintian did not run: tools/setup.sh --tests installs it");
        QStringList problems;
        for (const QString& line : QString::fromUtf8(run.Output).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: "))) {
                problems << line;
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY2(run.Status == 0, Said(QStringLiteral("lintian"), run).constData());
    }

    // Nothing in the package reacts to a test variable or carries the
    // engine's test entry.
    void holdsNoTestHook() {
        QTemporaryDir unpacked;
        const ToolRun extracted =
            RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), Deb, unpacked.path()});
        QVERIFY2(extracted.Status == 0, Said(QStringLiteral("dpkg-deb"), extracted).constData());
        QVERIFY(QFileInfo::exists(unpacked.filePath(QStringLiteral("usr/bin/dover444"))));
        QCOMPARE(TestHookTracesBelow(unpacked.path()), QStringList());
    }

    // dpkg installs it without forcing anything, so every dependency names a
    // real package at a version this machine has, and removes it leaving nothing.
    void installsAndRemovesCleanly() {
        QTemporaryDir root;
        const QString admin = root.filePath(QStringLiteral("var/lib/dpkg"));
        QVERIFY(QDir().mkpath(admin + QStringLiteral("/info")));
        QVERIFY(QDir().mkpath(admin + QStringLiteral("/updates")));
        QVERIFY(WriteFile(admin + QStringLiteral("/available"), {}));
        // This machine's record of each dependency (the first alternative it
        // has), with an empty file list, so dpkg takes them as installed.
        QByteArray status;
        for (const QStringList& alternatives :
             DependsNames(Fields.value(QStringLiteral("Depends")))) {
            bool found = false;
            for (const QString& name : alternatives) {
                const ToolRun query =
                    RunTool(QStringLiteral("dpkg-query"), {QStringLiteral("--status"), name});
                const QMap<QString, QString> record = ControlFields(query.Output);
                if (query.Status != 0 ||
                    !record.value(QStringLiteral("Status")).endsWith(QLatin1String(" installed"))) {
                    continue;
                }
                status += query.Output.trimmed() + "\n\n";
                const QString listName =
                    record.value(QStringLiteral("Multi-Arch")) == QLatin1String("same")
                        ? name + QLatin1Char(':') + record.value(QStringLiteral("Architecture"))
                        : name;
                QVERIFY(WriteFile(
                    admin + QStringLiteral("/info/") + listName + QStringLiteral(".list"), {}));
                found = true;
                break;
            }
            QVERIFY2(found, qPrintable(QStringLiteral("this machine has none of: ") +
                                       alternatives.join(QStringLiteral(" | "))));
        }
        QVERIFY(WriteFile(admin + QStringLiteral("/status"), status));

        QStringList dpkg = {QStringLiteral("--root"), root.path(), QStringLiteral("--log"),
                            root.filePath(QStringLiteral("dpkg.log"))};
        if (geteuid() != 0) {
            dpkg << QStringLiteral("--force-not-root");
        }
        const ToolRun installed =
            RunTool(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--install"), Deb});
        QVERIFY2(installed.Status == 0,
                 Said(QStringLiteral("dpkg --install"), installed).constData());
        for (const QString& file : InstalledFiles()) {
            QVERIFY2(QFile::exists(root.filePath(QStringLiteral("usr/") + file)), qPrintable(file));
        }

        const ToolRun removed =
            RunTool(QStringLiteral("dpkg"),
                    dpkg + QStringList{QStringLiteral("--purge"), QStringLiteral("dover444")});
        QVERIFY2(removed.Status == 0, Said(QStringLiteral("dpkg --purge"), removed).constData());
        QCOMPARE(
            QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("dpkg.log"), QStringLiteral("var")}));
    }
};

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
