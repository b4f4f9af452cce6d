// The language the interface speaks before one is chosen: the system's, as the
// locale's name tells it, Russian when there is none; and, in child processes
// started with LANG and LC_ALL set, what SavedLanguage makes of empty settings.
#include "translations/Language.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace dover;

namespace {

// The child's part: the language of settings that hold none, on stdout.
constexpr const char* ChildArgument = "--saved-language-of-empty-settings";

// Runs in the child before any QCoreApplication exists. With nothing saved, the file at
// settingsPath is absent. The result goes out as one line, "ru" or "en", which the parent trims
// and compares. The exit code here is always 0, so any other code seen by the parent means the
// child never got this far.
int ReportSavedLanguage(const char* settingsPath) {
    const QSettings settings(QString::fromLocal8Bit(settingsPath), QSettings::IniFormat);
    std::puts(SavedLanguage(settings) == Language::Russian ? "ru" : "en");
    return 0;
}

} // namespace

// Lets Language serve as a QTest data column and be taken out with QFETCH.
Q_DECLARE_METATYPE(dover::Language)

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix what LanguageOfLocale must do. No name, C in any spelling and POSIX give
    // Russian, as ru does in any country or codeset. "rue_UA" giving English shows that the
    // language part is matched whole, not as a prefix.
    void ofLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        QTest::addRow("unset") << "" << Language::Russian;
        QTest::addRow("C") << "C" << Language::Russian;
        QTest::addRow("C.UTF-8") << "C.UTF-8" << Language::Russian;
        QTest::addRow("C.utf8") << "C.utf8" << Language::Russian;
        QTest::addRow("POSIX") << "POSIX" << Language::Russian;
        QTest::addRow("Russian") << "ru_RU.UTF-8" << Language::Russian;
        QTest::addRow("Russian, Ukraine") << "ru_UA.UTF-8" << Language::Russian;
        QTest::addRow("Russian, bare") << "ru" << Language::Russian;
        QTest::addRow("Russian, KOI8-R") << "ru_RU.KOI8-R" << Language::Russian;
        QTest::addRow("English, US") << "en_US.UTF-8" << Language::English;
        QTest::addRow("English, GB") << "en_GB.UTF-8" << Language::English;
        QTest::addRow("German, modifier") << "de_DE@euro" << Language::English;
        QTest::addRow("Ukrainian") << "uk_UA.UTF-8" << Language::English;
        QTest::addRow("Rusyn is not Russian") << "rue_UA" << Language::English;
        QTest::addRow("Japanese") << "ja_JP.eucJP" << Language::English;
    }
    void ofLocale() {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        QCOMPARE(LanguageOfLocale(locale), language);
    }

    // The environment as a user's session sets it: LC_ALL over LC_MESSAGES
    // over LANG. A language once saved wins over all of them.
    void inChildProcess_data() {
        // Each row holds the variables to set as NAME=value, the settings file's contents (empty
        // for no file at all) and the one line the child must print.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("spoken");
        QTest::addRow("nothing set") << QStringList{} << QByteArray() << "ru";
        QTest::addRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << QByteArray() << "en";
        QTest::addRow("LANG Russian") << QStringList{"LANG=ru_RU.UTF-8"} << QByteArray() << "ru";
        QTest::addRow("LANG C") << QStringList{"LANG=C"} << QByteArray() << "ru";
        QTest::addRow("LC_ALL over LANG")
            << QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=de_DE.UTF-8"} << QByteArray() << "en";
        QTest::addRow("LC_MESSAGES over LANG")
            << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << QByteArray() << "ru";
        QTest::addRow("saved Russian on English")
            << QStringList{"LANG=en_US.UTF-8"} << QByteArray("[General]\nLanguage=ru\n") << "ru";
        QTest::addRow("saved English on Russian")
            << QStringList{"LANG=ru_RU.UTF-8"} << QByteArray("[General]\nLanguage=en\n") << "en";
        QTest::addRow("unknown saved on English")
            << QStringList{"LANG=en_US.UTF-8"} << QByteArray("[General]\nLanguage=xx\n") << "en";
    }
    void inChildProcess() {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, saved);
        QFETCH(QString, spoken);
        // The folder and the settings file in it go away when this test ends; with nothing saved,
        // the path names a file that does not exist.
        QTemporaryDir folder;
        const QString settings = folder.filePath(QStringLiteral("dover444.conf"));
        if (!saved.isEmpty()) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(saved);
        }
        // Starts from this process's environment but drops every locale variable, so the machine
        // running the tests cannot decide a row; only the row's own assignments come back.
        QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            system.remove(QString::fromLatin1(variable));
        }
        for (const QString& assignment : environment) {
            // Splits at the first '=': "LANG=en_US.UTF-8" gives the name "LANG" and the value
            // "en_US.UTF-8". The second section runs to the end, so a value holding '=' stays
            // whole.
            system.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        }
        QProcess child;
        child.setProcessEnvironment(system);
        // The child is this same test binary called with ChildArgument, which main answers before
        // QTest ever runs.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildArgument), settings});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), spoken);
    }
};

int main(int argc, char* argv[]) {
    // Checked before QCoreApplication is built, with exactly three arguments: the program, the
    // flag and the settings path.
    if (argc == 3 && std::strcmp(argv[1], ChildArgument) == 0) {
        return ReportSavedLanguage(argv[2]);
    }
    QCoreApplication application(argc, argv);
    LanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
