// `cmake --install` into a DESTDIR: exactly the expected files, each what the
// desktop takes it for (the validators of menu entries and software-centre
// entries, the MIME database, the icon theme's sizes), and an installed editor
// that starts away from the build folder and finds its engine and Qt's
// translations.
#include "tests/package/PackageFiles.h"
#include "tests/support/RunningEditor.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace dover::test;

namespace {

const QString MenuEntry = QStringLiteral("share/applications/dover444.desktop");
const QString Metainfo = QStringLiteral("share/metainfo/" DOVER_APPSTREAM_ID ".metainfo.xml");
const QString FileTypes = QStringLiteral("share/mime/packages/dover444.xml");

// The value of `key` in the [Desktop Entry] group of a .desktop file's text.
QString DesktopEntryValue(const QByteArray& text, const QString& key) {
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inGroup && line.startsWith(key + QLatin1Char('='))) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

// A list value of a .desktop file ("a;b;"), without the empty last piece.
QStringList DesktopEntryList(const QByteArray& text, const QString& key) {
    return DesktopEntryValue(text, key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The width and height in a PNG's header; (0, 0) when it is not a PNG.
QSize PngSize(const QByteArray& png) {
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR") {
        return {};
    }
    const auto be32 = [&png](int at) {
        return int(quint8(png[at])) << 24 | int(quint8(png[at + 1])) << 16 |
               int(quint8(png[at + 2])) << 8 | int(quint8(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir Destination; // the DESTDIR
    QString Prefix;            // the install prefix within it

    QString Installed(const QString& path) const { return Prefix + QLatin1Char('/') + path; }

private slots:
    void initTestCase() {
        QVERIFY(Destination.isValid());
        QProcessEnvironment destdir;
        destdir.insert(QStringLiteral("DESTDIR"), Destination.path());
        const QString cmake = QStringLiteral(DOVER_CMAKE);
        const ToolRun install =
            RunTool(cmake,
                    {QStringLiteral("--install"), QStringLiteral(DOVER_BUILD_DIR),
                     QStringLiteral("--prefix"), QStringLiteral("/usr/local")},
                    destdir);
        QVERIFY2(install.Status == 0, Said(cmake, install).constData());
        Prefix = Destination.filePath(QStringLiteral("usr/local"));
    }

    // Nothing is missing, and nothing of the build (libraries, tests) comes along.
    void installsExactlyTheExpectedFiles() {
        QStringList expected = InstalledFiles();
        for (QString& file : expected) {
            file.prepend(QStringLiteral("usr/local/"));
        }
        QCOMPARE(FilesBelow(Destination.path()), expected);
        QVERIFY(QFileInfo(Installed(QStringLiteral("bin/dover444"))).isExecutable());
    }

    // Nothing installed reacts to a test variable or carries the engine's
    // test entry; the search itself finds the entry in the test engine.
    void holdsNoTestHook() {
        QCOMPARE(TestHookTracesBelow(Destination.path()), QStringList());
        QCOMPARE(TestHookTracesBelow(QStringLiteral(DOVER_TESTABLE_ENGINE)),
                 QStringList{QStringLiteral(": b3dTestReadBackBuffer")});
    }

    // Each tool says nothing when all is well; appstreamcli's --strict turns
    // every issue into a failure. validate-tree also checks that the
    // software-centre entry's menu entry is installed beside it.
    void desktopValidatorsAccept_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("quietWhenClean");
        QTest::addRow("menu entry")
            << QStringLiteral("desktop-file-validate") << QStringList{Installed(MenuEntry)} << true;
        QTest::addRow("software-centre entry")
            << QStringLiteral("appstreamcli")
            << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                           QStringLiteral("--strict"), Installed(Metainfo)}
            << false;
        QTest::addRow("software-centre tree")
            << QStringLiteral("appstreamcli")
            << QStringList{QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                           QStringLiteral("--strict"), Prefix}
            << false;
    }
    void desktopValidatorsAccept() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, quietWhenClean);
        const ToolRun run = RunTool(program, arguments);
        QVERIFY2(run.Status == 0, Said(program, run).constData());
        if (quietWhenClean) {
            QVERIFY2(run.Output.trimmed().isEmpty() && run.Errors.trimmed().isEmpty(),
                     Said(program, run).constData());
        }
    }

    // Each file type, once the MIME database is built from the installed XML,
    // is known by its pattern with the program's icon; the menu entry opens it
    // and the software-centre entry lists it.
    void fileTypesAreRegistered_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pattern");
        QTest::addRow("animation")
            << QStringLiteral("application/x-dover444-animation") << QStringLiteral("*.444");
        QTest::addRow("project") << QStringLiteral("application/x-dover444-project")
                                 << QStringLiteral("*.d444");
    }
    void fileTypesAreRegistered() {
        QFETCH(QString, type);
        QFETCH(QString, pattern);
        // A data folder of the test's own, named as searched, so that the tool
        // has nothing to warn about but the XML.
        QTemporaryDir data;
        const QDir database(data.filePath(QStringLiteral("mime")));
        QVERIFY(QDir().mkpath(database.filePath(QStringLiteral("packages"))));
        QVERIFY(QFile::copy(Installed(FileTypes),
                            database.filePath(QStringLiteral("packages/dover444.xml"))));
        const QString update = QStringLiteral("update-mime-database");
        QProcessEnvironment searched;
        searched.insert(QStringLiteral("XDG_DATA_DIRS"), data.path());
        const ToolRun run = RunTool(update, {database.path()}, searched);
        QVERIFY2(run.Status == 0 && run.Errors.trimmed().isEmpty(), Said(update, run).constData());

        const QString globs =
            QString::fromUtf8(ReadFile(database.filePath(QStringLiteral("globs2"))));
        const QRegularExpression glob(
            QStringLiteral("^\\d+:%1:%2$")
                .arg(QRegularExpression::escape(type), QRegularExpression::escape(pattern)),
            QRegularExpression::MultilineOption);
        QVERIFY2(glob.match(globs).hasMatch(), qPrintable(globs));
        const QByteArray menuEntry = ReadFile(Installed(MenuEntry));
        const QStringList icons =
            QString::fromUtf8(ReadFile(database.filePath(QStringLiteral("icons"))))
                .split(QLatin1Char('\n'));
        QVERIFY2(icons.contains(type + QLatin1Char(':') +
                                DesktopEntryValue(menuEntry, QStringLiteral("Icon"))),
                 qPrintable(icons.join(QLatin1Char('\n'))));
        QVERIFY(DesktopEntryList(menuEntry, QStringLiteral("MimeType")).contains(type));
        QVERIFY(QString::fromUtf8(ReadFile(Installed(Metainfo)))
                    .contains(QStringLiteral("<mediatype>%1</mediatype>").arg(type)));
    }

    // The menu entry offers only types the MIME database learns of.
    void menuEntryOffersOnlyRegisteredTypes() {
        QStringList offered =
            DesktopEntryList(ReadFile(Installed(MenuEntry)), QStringLiteral("MimeType"));
        QStringList defined;
        const QRegularExpression definition(QStringLiteral("<mime-type type=\"([^\"]+)\""));
        for (const auto& match :
             definition.globalMatch(QString::fromUtf8(ReadFile(Installed(FileTypes))))) {
            defined << match.captured(1);
        }
        offered.sort();
        defined.sort();
        QCOMPARE(offered, defined);
    }

    // The menu entry starts the installed program with the file that was
    // opened, and shows an installed icon.
    void menuEntryNamesInstalledFiles() {
        const QByteArray menuEntry = ReadFile(Installed(MenuEntry));
        const QStringList exec =
            DesktopEntryValue(menuEntry, QStringLiteral("Exec")).split(QLatin1Char(' '));
        QVERIFY(QFileInfo(Installed(QStringLiteral("bin/") + exec.first())).isExecutable());
        QVERIFY2(exec.contains(QStringLiteral("%f")) || exec.contains(QStringLiteral("%F")),
                 "double-clicking a file would not hand it to the editor");
        const QString icon = DesktopEntryValue(menuEntry, QStringLiteral("Icon"));
        QVERIFY(!icon.isEmpty());
        QVERIFY(QFile::exists(
            Installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
        QVERIFY(QFile::exists(
            Installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    }

    // Each PNG in the icon theme is the size of its folder.
    void themeIconsHaveTheirSizes_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QTest::addRow("%dx%d", size, size) << size;
        }
    }
    void themeIconsHaveTheirSizes() {
        QFETCH(int, size);
        const QByteArray png = ReadFile(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/dover444.png").arg(size)));
        QCOMPARE(PngSize(png), QSize(size, size));
    }

    void scalableIconIsWholeSvg() {
        QXmlStreamReader svg(
            ReadFile(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/dover444.svg"))));
        QVERIFY(svg.readNextStartElement());
        QCOMPARE(svg.name(), QLatin1String("svg"));
        QVERIFY(svg.attributes().hasAttribute(QStringLiteral("viewBox")));
        while (!svg.atEnd()) {
            svg.readNext();
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    }

    // Started from a folder of its own, far from the build, the installed editor
    // writes out and loads its engine and loads Qt's translations of the
    // language it speaks: Russian with no settings, English once switched. It
    // loads neither the song reader nor the script engine before they are used.
    void installedEditorStarts_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("toolkitTranslation");
        QTest::addRow("Russian") << QByteArray() << QStringLiteral("qtbase_ru.qm");
        QTest::addRow("English") << QByteArray("[General]\nLanguage=en\n")
                                 << QStringLiteral("qtbase_en.qm");
    }
    void installedEditorStarts() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, toolkitTranslation);
        QTemporaryDir folder;
        QTemporaryDir data;
        if (!settings.isEmpty()) {
            QVERIFY(QDir(data.path()).mkdir(QStringLiteral("Dover")));
            QVERIFY(WriteFile(data.filePath(QStringLiteral("Dover/dover444.conf")), settings));
        }
        QProcess editor;
        QVERIFY(StartEditor(editor, Installed(QStringLiteral("bin/dover444")), folder.path(),
                            data.path()));
        const std::optional<QString> maps = MapsAfterStartUp(editor, data.path());
        editor.kill();
        editor.waitForFinished();
        QVERIFY2(maps, "the installed editor did not load its engine, or did not stay running");
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(maps->contains(translations + u'/' + toolkitTranslation), qPrintable(*maps));
        QVERIFY2(!maps->contains(QStringLiteral(DOVER_BUILD_DIR)), qPrintable(*maps));
        // The modules wait for their first use, and what they link with them.
        for (const char* later : {"dover_song_reader", "libaubio", "libsndfile", "libavcodec",
                                  "dover_script_engine", "libQt6Qml"}) {
            QVERIFY2(!maps->contains(QLatin1String(later)), later);
        }
    }

    // The installed program answers --version with the project's version, and
    // speaks English from its own translation once the editor was switched to it.
    void installedCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("said");
        QTest::addRow("version") << QStringList{QStringLiteral("--version")} << QByteArray()
                                 << QStringLiteral("dover444 " DOVER_VERSION "\n");
        QTest::addRow("help in Russian")
            << QStringList{QStringLiteral("--help")} << QByteArray()
            << QStringLiteral("dover444 — редактор анимаций для светодиодного куба 4×4×4.\n");
        QTest::addRow("help in English")
            << QStringList{QStringLiteral("--help")} << QByteArray("[General]\nLanguage=en\n")
            << QStringLiteral("dover444 — an animation editor for 4×4×4 LED cubes.\n");
    }
    void installedCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settings);
        QFETCH(QString, said);
        QTemporaryDir config;
        if (!settings.isEmpty()) {
            QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Dover")));
            QVERIFY(WriteFile(config.filePath(QStringLiteral("Dover/dover444.conf")), settings));
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const QString program = Installed(QStringLiteral("bin/dover444"));
        const ToolRun run = RunTool(program, arguments, environment);
        QVERIFY2(run.Status == 0, Said(program, run).constData());
        QVERIFY2(QString::fromUtf8(run.Output).startsWith(said), run.Output.constData());
    }

    // The installed manual pages, in either language, give every command's
    // synopsis, the ones added to the table included.
    void installedManualPageNamesEveryCommand_data() {
        QTest::addColumn<QString>("page");
        QTest::addRow("Russian") << QStringLiteral("share/man/ru/man1/dover444.1.gz");
        QTest::addRow("English") << QStringLiteral("share/man/man1/dover444.1.gz");
    }
    void installedManualPageNamesEveryCommand() {
        QFETCH(QString, page);
        const ToolRun run =
            RunTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), Installed(page)});
        QVERIFY2(run.Status == 0, Said(QStringLiteral("gzip"), run).constData());
        const QString text = QString::fromUtf8(run.Output);
        for (const char* command :
             {"export", "import", "info", "script", "firmware", "hardware", "upload"}) {
            QVERIFY2(text.contains(QStringLiteral(".B dover444\n%1 ").arg(QLatin1String(command))),
                     command);
        }
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
