// The command line as a Makefile runs it: the real dover444 in a child
// process with no display at all (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// removed). Every exit status; failures name the file and leave no file
// behind; the tables without a profile are the ones a save writes; files the
// program did not write are replaced only with --force; and every profile that
// holds the frames goes from a .444 through a project and back unchanged.
#include "files/ProjectFormat.h"
#include "tests/support/CommandRun.h"
#include "tests/support/GifReadBack.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;
using dover::test::ReadFile;
using dover::test::WriteFile;

namespace {

using Run = test::CommandRun;

// Lists the names directly inside `folder`, hidden ones included and `.`/`..` left out, with a
// trailing `/` on each folder. It does not descend into subfolders, so a file written inside
// `sub/` would not change the list. The tests compare the list taken before a run with the one
// taken after, to show that a failed run left nothing behind.
QStringList FilesIn(const QString& folder) {
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        files << (info.isDir() ? info.fileName() + u'/' : info.fileName());
    }
    return files;
}

// Reads a reference file from the shared test data folder, which QFINDTESTDATA looks up relative
// to the test's source or build folder. The exported tables must match these bytes exactly, and
// the .444 files read back must equal them.
QByteArray Golden(const QString& name) {
    return ReadFile(QFINDTESTDATA(QStringLiteral("../files/data/") + name));
}

} // namespace

// Every test function and every data row gets its own empty working folder and settings folder.
// init and cleanup make them, and QTest calls those around each row, so no row can see files or a
// language setting left by another.
class TestCommandLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    // The settings the program reads (its language): never the user's.
    std::unique_ptr<QTemporaryDir> Config;

    // Absolute path of `name` inside the row's working folder. Relative names on the command line,
    // such as "wave.444", resolve against the same folder.
    QString At(const QString& name) const { return Dir->filePath(name); }

    // Runs the built dover444 with `arguments`, passing the row's working folder and settings
    // folder to the runner. Each call is a separate process, so repeated calls within one row see
    // the files earlier calls wrote.
    Run Dover(const QStringList& arguments) const {
        return test::RunCommandLine(QStringLiteral(DOVER444_PATH), arguments, Dir->path(),
                                    Config->path());
    }

private slots:
    // Runs before every row. It rebuilds the fixture from scratch, so rows may overwrite or delete
    // fixture files freely.
    void init() {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        Config = std::make_unique<QTemporaryDir>();
        QVERIFY(Config->isValid());
        // The worked example, a file that is no animation, a C source of two
        // arrays, a hand-written source and a project with its durations.
        QVERIFY(WriteFile(At("wave.444"), Golden("wave.444")));
        // Seven bytes do not divide into 8-byte frames. The "no animation" row expects exactly
        // this size, 7, in its message.
        QVERIFY(WriteFile(At("bad.444"), QByteArray(7, '\x01')));
        // Two arrays: `a` holds 8 bytes, one frame, and `b` holds 16, two frames. A plain import
        // must refuse and list the tables, and `--table` picks one.
        QVERIFY(WriteFile(At("two.c"), "char a[] = {1,2,3,4,5,6,7,8};\n"
                                       "char b[] = {9,9,9,9,9,9,9,9, 0,0,0,0,0,0,0,0};\n"));
        // Holds no array at all. It serves as the source that is not a frame file, as the import
        // with nothing to read, and its text doubles as the hand-written content in force.
        QVERIFY(WriteFile(At("main.c"), "int main(void) { return 0; }\n"));
        // Same bytes as wave.444 under a name with no extension. The editor must still take this
        // name as a file, and reach the display check rather than a command or file error.
        QVERIFY(WriteFile(At("wave"), Golden("wave.444")));
        const QByteArray wave = Golden("wave.444");
        const std::vector<std::uint8_t> frames(wave.begin(), wave.end());
        // Own durations of the two frames. `info` sums them, 120 + 3000 = 3120 ms, while the .444
        // copy, which keeps no durations, reports 2 × (100 + 5) = 210 ms.
        const std::vector<FrameDuration> durations = {120, 3000};
        // An empty message means the save succeeded. This project is also the "file of ours" that
        // force writes back over w.d444.
        QCOMPARE(
            SaveProjectFile(
                At("wave.d444"),
                {.frames = frames, .durations = durations, .name = "волна", .exportProfile = "h"})
                .message(),
            QString());
        // Frames that follow the frame time, 40 ms here, and one of its own.
        QCOMPARE(SaveProjectFile(
                     At("mixed.d444"),
                     {.frames = frames, .durations = {{FollowsFrameTime, 300}}, .frameTime = 40})
                     .message(),
                 QString());
    }
    // Dropping the pointers destroys the temporary folders, which removes them together with
    // everything the run wrote.
    void cleanup() {
        Dir.reset();
        Config.reset();
    }

    // Every exit status, with what it says and where; a failure leaves the
    // folder as it was.
    void statuses_data() {
        // Each row gives the arguments, the exit status expected (0 done, 1 failed, 2 wrong usage)
        // and a text that must appear in the output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on stdout for 0, on stderr otherwise
        QTest::addRow("help") << QStringList{"--help"} << 0 << "dover444 export ВХОД";
        QTest::addRow("version") << QStringList{"--version"} << 0 << "dover444 0.";
        // 210 ms is two frames at the default frame time: 100 + 5 = 105 each.
        QTest::addRow("info of a .444")
            << QStringList{"info", "wave.444"} << 0 << "Кадров: 2\nДлительность: 210 мс";
        QTest::addRow("info of a project") << QStringList{"info", "wave.d444"} << 0
                                           << "Имя: волна\nКадров: 2\nДлительность: 3120 мс";
        // An empty `said` always passes the contains check. Such rows test only the status, an
        // empty stderr, and that the run succeeded.
        QTest::addRow("export") << QStringList{"export", "wave.444", "--profile", "h"} << 0
                                << QString();
        // Writes b.444 from table `b`. A success may add files, and only failures are held to an
        // unchanged folder.
        QTest::addRow("import") << QStringList{"import", "two.c", "--table=b", "-o", "b.444"} << 0
                                << QString();
        QTest::addRow("missing input")
            << QStringList{"export", "none.444"} << 1 << "none.444: такого файла нет";
        QTest::addRow("no animation") << QStringList{"export", "bad.444", "--profile", "h"} << 1
                                      << "bad.444: размер файла 7 байт не делится на 8";
        // "." is the working folder itself: an existing path that is not a file is refused with
        // status 1, not 2.
        QTest::addRow("a folder") << QStringList{"info", "."} << 1 << "это папка";
        QTest::addRow("a source, not frames")
            << QStringList{"export", "main.c"} << 1
            << "main.c: это текст (таблица или исходник C, ассемблера), а не файл кадров; его "
               "читает импорт";
        // Only the start of the list of choices is checked: the table's name, the line where it
        // starts and its frame count.
        QTest::addRow("import, several arrays")
            << QStringList{"import", "two.c", "-o", "x.444"} << 1
            << "в файле 2 массива: выберите, какой из них читать\n  --table a    строка 1: 1 кадр";
        QTest::addRow("import, unreadable") << QStringList{"import", "main.c", "-o", "x.d444"} << 1
                                            << "main.c: в файле нет ни одного массива";
        // GIF options are checked against the GIF profile, so an option valid elsewhere (msb) is
        // wrong usage here. scale=0 falls below the 1 to 8 range.
        QTest::addRow("gif, an option it lacks")
            << QStringList{"export", "wave.444", "--profile", "gif", "--option", "msb"} << 2
            << "у GIF нет параметра msb";
        QTest::addRow("gif, wrong scale")
            << QStringList{"export", "wave.444", "--profile", "gif", "--option", "scale=0"} << 2
            << "масштаб GIF — целое число от 1 до 8";
        QTest::addRow("unknown command option")
            << QStringList{"info", "wave.444", "--force"} << 2 << "неизвестный параметр: --force";
        QTest::addRow("unknown profile") << QStringList{"export", "wave.444", "--profile", "hex"}
                                         << 2 << "нет такого профиля: hex";
        QTest::addRow("unknown option") << QStringList{"export", "wave.444", "--option", "lsb"} << 2
                                        << "нет такого параметра: lsb";
        QTest::addRow("option the profile lacks")
            << QStringList{"export", "wave.444", "--profile", "asm", "--option", "durations"} << 2
            << "у профиля asm нет параметра durations";
        QTest::addRow("no input") << QStringList{"export"} << 2 << "не указан входной файл";
        QTest::addRow("two inputs")
            << QStringList{"info", "wave.444", "x.444"} << 2 << "лишние аргументы: x.444";
        QTest::addRow("value missing")
            << QStringList{"export", "wave.444", "-o"} << 2 << "после -o нужно значение";
        // 65531 is one past the largest frame time a table accepts, 65530.
        QTest::addRow("frame time too long for a table")
            << QStringList{"export", "wave.444", "--frame-time", "65531"} << 2
            << "--frame-time: нужно целое число миллисекунд от 0 до 65530";
        QTest::addRow("import to a table")
            << QStringList{"import", "two.c", "-o", "x.c"} << 2 << "должен кончаться на .444";
        // The second `--profile` is given in `=` form, and it still counts as a repeat.
        QTest::addRow("profile twice")
            << QStringList{"export", "wave.444", "--profile", "h", "--profile=c"} << 2
            << "--profile указан дважды";
        QTest::addRow("-h") << QStringList{"-h"} << 0 << "dover444 import ВХОД";
        // `--force` is a switch: giving it a value is wrong usage, not a true or false setting.
        QTest::addRow("a switch with a value")
            << QStringList{"export", "wave.444", "--force=yes"} << 2 << "--force не берёт значения";
        QTest::addRow("version and more")
            << QStringList{"--version", "extra"} << 2 << "лишние аргументы: extra";
        QTest::addRow("help and more")
            << QStringList{"--help", "export"} << 2 << "лишние аргументы: export";
        // `--cube` belongs to the editor only, so after a command it is just an unknown option.
        QTest::addRow("the editor's option on a command")
            << QStringList{"info", "wave.444", "--cube", "/dev/ttyUSB0"} << 2
            << "неизвестный параметр: --cube";
        // The editor's arguments are checked before it needs a display.
        QTest::addRow("unknown command") << QStringList{"help"} << 2 << "нет такой команды: help";
        QTest::addRow("mistyped command")
            << QStringList{"exprot", "wave.444"} << 2 << "нет такой команды: exprot";
        QTest::addRow("the editor's unknown option")
            << QStringList{"--frobnicate", "wave.444"} << 2 << "неизвестный параметр: --frobnicate";
        // With no command, the editor takes at most one file name.
        QTest::addRow("two files")
            << QStringList{"wave.444", "x.444"} << 2 << "лишние аргументы: x.444";
        QTest::addRow("--cube without a port")
            << QStringList{"--cube"} << 2 << "после --cube нужно значение";
        QTest::addRow("--cube with an empty port")
            << QStringList{"--cube="} << 2 << "--cube: нужен порт";
        // 4800 is below the lowest accepted speed, 9600. The refusal quotes the value exactly as
        // typed, like the non-number below.
        QTest::addRow("--baud out of range")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud", "4800"} << 2
            << "--baud: скорость от 9600 до 2000000, а не «4800»";
        QTest::addRow("--baud not a number")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud=fast"} << 2
            << "--baud: скорость от 9600 до 2000000, а не «fast»";
        // `--baud` alone is refused because it only sets the speed of a `--cube` port.
        QTest::addRow("--baud without --cube")
            << QStringList{"--baud", "9600"} << 2 << "--baud задаёт скорость порта --cube";
        // Arguments the editor takes, with no display to show it on.
        QTest::addRow("no display") << QStringList{} << 1 << "нет дисплея";
        // Arguments the editor accepts all reach the display check, which fails with status 1.
        // This holds even when the file is missing or, as with `sub/wave`, sits in a folder that
        // does not exist in this row.
        QTest::addRow("no display, a file and a cube")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud=57600", "wave.444"} << 1
            << "нет дисплея";
        QTest::addRow("no display, a bare name that is a file")
            << QStringList{"wave"} << 1 << "нет дисплея";
        QTest::addRow("no display, a missing file with an extension")
            << QStringList{"nothere.444"} << 1 << "нет дисплея";
        QTest::addRow("no display, a missing file in a folder")
            << QStringList{"sub/wave"} << 1 << "нет дисплея";
        // After `--`, "help" is a file name and not a command, so the run reaches the display
        // check rather than reporting an unknown command.
        QTest::addRow("no display, a file named like a command after --")
            << QStringList{"--", "help"} << 1 << "нет дисплея";
    }
    // On failure, stderr must start with the program's prefix, stdout must stay empty and the
    // folder must be unchanged. On success, stderr must stay empty.
    void statuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QStringList before = FilesIn(Dir->path());
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        const QString& text = status == 0 ? run.out : run.err;
        QVERIFY2(text.contains(said), qPrintable(text));
        if (status != 0) {
            QVERIFY2(run.err.startsWith(QStringLiteral("dover444: ")), qPrintable(run.err));
            QCOMPARE(run.out, QString());
            QCOMPARE(FilesIn(Dir->path()), before);
        } else {
            QCOMPARE(run.err, QString());
        }
    }

    // A refusal is one line that says what is wrong, where the help is, and
    // how the program is called (the command's usage when one is named); no
    // display is one line alone. Nothing on stdout.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // The general usage line follows every refusal that names no command: one line of synopses
        // plus the list of commands.
        const QString general = QStringLiteral(
            "Вызов: dover444 [--cube ПОРТ] [--baud N] [ФАЙЛ] | dover444 КОМАНДА ... "
            "(export, import, info, script, beats, firmware, hardware, sketch, upload)\n");
        QTest::addRow("unknown command")
            << QStringList{"help"} << 2
            << "dover444: нет такой команды: help\nСправка: dover444 --help\n" + general;
        QTest::addRow("unknown option")
            << QStringList{"-x"} << 2
            << "dover444: неизвестный параметр: -x\nСправка: dover444 --help\n" + general;
        // Once a command is named, its own synopsis replaces the general one.
        QTest::addRow("a command's wrong usage")
            << QStringList{"info"} << 2
            << QStringLiteral("dover444: не указан входной файл\nСправка: dover444 --help\n"
                              "Вызов: dover444 info ВХОД\n");
        // cube.cube.json does not exist in the folder, yet the refusal is about the missing
        // `--port`. The expected text therefore fixes which check comes first.
        QTest::addRow("upload without its port")
            << QStringList{"upload", "wave.444", "--hardware", "cube.cube.json"} << 2
            << QStringLiteral("dover444: не указан параметр --port ПОРТ\nСправка: dover444 "
                              "--help\nВызов: dover444 upload --hardware ПРОФИЛЬ.cube.json "
                              "--port ПОРТ [--kind ВИД] [--baud N] [ВХОД]\n");
        QTest::addRow("firmware of a wrong kind")
            << QStringList{"firmware", "--kind", "tv"} << 2
            << QStringLiteral("dover444: --kind: нужно player или receiver, а не «tv»\nСправка: "
                              "dover444 --help\nВызов: dover444 firmware --hardware "
                              "ПРОФИЛЬ.cube.json [--kind ВИД] -o ВЫХОД [ВХОД]\n");
        QTest::addRow("version and more")
            << QStringList{"--version", "1"} << 2
            << QStringLiteral("dover444: лишние аргументы: 1\nСправка: dover444 --help\n"
                              "Вызов: dover444 --version\n");
        // The lack of a display gets one line with status 1 and no help or usage lines after it.
        QTest::addRow("no display")
            << QStringList{"wave.444"} << 1
            << QStringLiteral("dover444: нет дисплея: редактору нужен DISPLAY или "
                              "WAYLAND_DISPLAY (команды работают и без него: dover444 --help)\n");
    }
    // Unlike statuses, stderr must equal the expected text exactly, down to the final newline, so
    // any extra line fails.
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.err, said);
        QCOMPARE(run.out, QString());
    }

    // --help is made from the same table as the parser: every command and
    // every option it takes is in it.
    void helpNamesEveryCommandAndOption() {
        // Each listed text must appear in the help, so a command or option left out of the table
        // the help is built from fails here.
        const Run run = Dover({"--help"});
        QCOMPARE(run.status, 0);
        for (const char* text :
             {"dover444 [--cube ПОРТ] [--baud N] [ФАЙЛ]", "dover444 info ВХОД",
              "dover444 --version",
              "dover444 import ВХОД [-o ВЫХОД] [--profile ПРОФИЛЬ] [--option ПАРАМЕТР]... "
              "[--table ИМЯ]",
              "-o ВЫХОД, --output ВЫХОД", "--frame-time МС", "--baud N", "Коды выхода:",
              "dover444 firmware --hardware ПРОФИЛЬ.cube.json [--kind ВИД] -o ВЫХОД [ВХОД]",
              "dover444 hardware ПРОФИЛЬ.cube.json",
              "dover444 upload --hardware ПРОФИЛЬ.cube.json --port ПОРТ [--kind ВИД] "
              "[--baud N] [ВХОД]",
              "--port ПОРТ", "--kind ВИД"}) {
            // Long synopses wrap onto continuation lines indented six spaces. Joining those back
            // with a single space lets a whole synopsis be matched as one string.
            QVERIFY2(QString(run.out)
                         .replace(QStringLiteral("\n      "), QStringLiteral(" "))
                         .contains(QString::fromUtf8(text)),
                     text);
        }
    }

    // The manual page is printed from the same rows as --help: the same
    // synopses, options and texts, in either language.
    void manualPageAgreesWithHelp_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::addRow("Russian")
            << "ru"
            << QStringList{
                   "dover444 [--cube ПОРТ] [--baud N] [ФАЙЛ]",
                   "dover444 export ВХОД [--profile ПРОФИЛЬ] [--option ПАРАМЕТР]... [-o ВЫХОД] "
                   "[--force] [--frame-time МС]",
                   "dover444 import ВХОД [-o ВЫХОД] [--profile ПРОФИЛЬ] [--option ПАРАМЕТР]... "
                   "[--table ИМЯ] [--force] [--frame-time МС]",
                   "dover444 info ВХОД",
                   "dover444 hardware ПРОФИЛЬ.cube.json",
                   "dover444 upload --hardware ПРОФИЛЬ.cube.json --port ПОРТ [--kind ВИД] "
                   "[--baud N] [ВХОД]",
                   "dover444 --version",
                   "-o ВЫХОД, --output ВЫХОД",
                   "--baud N Скорость порта --cube: от 9600 до 2000000, без --baud — 115200.",
                   "Число кадров, длительность и краткая сводка файла .444 или проекта.",
                   "words Слова слоёв (4 × uint16_t на кадр) (.h)"};
        QTest::addRow("English") << "en"
                                 << QStringList{"dover444 [--cube PORT] [--baud N] [FILE]",
                                                "dover444 info IN", "-o OUT, --output OUT",
                                                "--frame-time MS The frame time, 0 to 65530 ms,",
                                                "0 done; 1 failed"};
    }
    void manualPageAgreesWithHelp() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        // The language comes from the settings file in the row's settings folder. The Russian row
        // writes none, and its help still has to match the Russian texts.
        if (language == QLatin1String("en")) {
            QVERIFY(QDir(Config->path()).mkdir(QStringLiteral("Dover")));
            QVERIFY(WriteFile(Config->filePath(QStringLiteral("Dover/dover444.conf")),
                              "[General]\nLanguage=en\n"));
        }
        QProcess tool;
        // Runs the manual page generator with the language and the output path. It is allowed a
        // minute to finish and must exit with 0.
        tool.start(QStringLiteral(DOVER444_MANPAGE_PATH), {language, At("dover444.1")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QString page = QString::fromUtf8(ReadFile(At("dover444.1")));
        // A man page starts with its `.TH` title request. The rest of that line is not checked.
        QVERIFY(page.startsWith(QStringLiteral(".TH DOVER444 1 ")));
        // As man shows it: the minus signs plain, the requests gone.
        page.replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QStringLiteral("\n.TP\n"), QStringLiteral("\n"))
            .replace(QStringLiteral("\n.B "), QStringLiteral("\n"));
        // After the troff escapes and requests are removed, whitespace is collapsed. The help is
        // collapsed the same way, so line wrapping in either cannot cause a mismatch.
        page = page.simplified();
        const Run help = Dover({"--help"});
        QCOMPARE(help.status, 0);
        const QString helpText = help.out.simplified();
        // Every text must be found in both outputs, which shows they come from the same rows.
        for (const QString& text : texts) {
            QVERIFY2(helpText.contains(text), qPrintable(text));
            QVERIFY2(page.contains(text), qPrintable(text));
        }
    }

    // Switched to English in the editor, the command line speaks English too:
    // its help, its messages, its numbers.
    void speaksTheEditorsLanguage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on stdout for 0, on stderr otherwise
        QTest::addRow("help") << QStringList{"--help"} << 0
                              << "dover444 export IN [--profile PROFILE]";
        // English info shows the duration in seconds as well: 210 ms = 0.210 s.
        QTest::addRow("info") << QStringList{"info", "wave.444"} << 0
                              << "Frames: 2\nDuration: 210 ms = 0.210 s";
        QTest::addRow("failure") << QStringList{"export", "none.444"} << 1
                                 << "none.444: there is no such file";
        QTest::addRow("wrong usage") << QStringList{"info", "wave.444", "--force"} << 2
                                     << "unknown option: --force\nHelp: dover444 --help";
        QTest::addRow("no display") << QStringList{} << 1 << "dover444: no display";
        QTest::addRow("unknown command") << QStringList{"halp"} << 2
                                         << "no such command: halp\nHelp: dover444 --help\n"
                                            "Usage: dover444 [--cube PORT] [--baud N] [FILE] | "
                                            "dover444 COMMAND ... (export, import, info, script, "
                                            "beats, firmware, hardware, sketch, upload)";
        // The nouns follow the number, as in "2 arrays" but "1 frame", so plural forms are tested
        // in English too.
        QTest::addRow("numbers with nouns")
            << QStringList{"import", "two.c", "-o", "x.444"} << 1
            << "the file holds 2 arrays: choose which one to read\n  --table a    line 1: 1 frame";
    }
    void speaksTheEditorsLanguage() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        // The settings folder is new for each row, so the `Dover` subfolder never exists yet and
        // mkdir must succeed.
        QVERIFY(QDir(Config->path()).mkdir(QStringLiteral("Dover")));
        QVERIFY(WriteFile(Config->filePath(QStringLiteral("Dover/dover444.conf")),
                          "[General]\nLanguage=en\n"));
        const Run run = Dover(arguments);
        QCOMPARE(run.status, status);
        const QString& text = status == 0 ? run.out : run.err;
        QVERIFY2(text.contains(said), qPrintable(text));
    }

    // Without a profile: the two tables a save of OUT.444 writes, byte for
    // byte, named after OUT (or IN), in OUT's folder.
    void saveTables_data() {
        // `stem` is where the two tables must appear, and `effect` is the identifier the golden
        // tables must carry in place of effect_wave.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("effect");
        QTest::addRow("beside IN") << QStringList{"export", "wave.444"} << "wave"
                                   << "effect_wave";
        QTest::addRow("from a project") << QStringList{"export", "wave.d444"} << "wave"
                                        << "effect_wave";
        QTest::addRow("-o dir/name")
            << QStringList{"export", "wave.444", "-o", "sub/wave"} << "sub/wave"
            << "effect_wave";
        // When `-o` names an existing folder, the tables go inside it named after IN: sub →
        // sub/wave.c and sub/wave.asm.
        QTest::addRow("-o a folder") << QStringList{"export", "wave.444", "-o", "sub"} << "sub/wave"
                                     << "effect_wave";
        // The file keeps the stem "2 my anim", while the identifier has the spaces replaced by
        // underscores behind the effect_ prefix: effect_2_my_anim.
        QTest::addRow("a name to mend")
            << QStringList{"export", "wave.444", "-o", "2 my anim.444"} << "2 my anim"
            << "effect_2_my_anim";
    }
    void saveTables() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stem);
        QFETCH(QString, effect);
        // Created for every row because the `-o sub` rows need it. Rows that write beside IN
        // simply leave it empty.
        QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(Dover(arguments).status, 0);
        // Only the identifier differs between rows, so the golden tables are adjusted by that one
        // substitution before the byte-for-byte compare.
        QByteArray c = Golden("wave.c");
        QByteArray assembler = Golden("wave.asm");
        c.replace("effect_wave", effect.toLatin1());
        assembler.replace("effect_wave", effect.toLatin1());
        QCOMPARE(ReadFile(At(stem + ".c")), c);
        QCOMPARE(ReadFile(At(stem + ".asm")), assembler);
    }

    // An existing file the program did not write is left alone, and its
    // name told, unless --force; its own earlier outputs are replaced.
    void force_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("replaced");
        const QByteArray handWritten("int main(void) { return 0; }\n");
        QTest::addRow("hand-written .c")
            << QStringList{"export", "wave.444"} << "wave.c" << handWritten << false;
        QTest::addRow("hand-written .asm beside our .c")
            << QStringList{"export", "wave.444"} << "wave.asm" << handWritten << false;
        // long.c is a table this program wrote, so it counts as its own output and is replaced
        // without `--force`.
        QTest::addRow("our own .c")
            << QStringList{"export", "wave.444"} << "wave.c" << Golden("long.c") << true;
        QTest::addRow("hand-written .h") << QStringList{"export", "wave.444", "--profile", "h"}
                                         << "wave.h" << handWritten << false;
        // A raw table carries nothing that marks it as the program's, so even bytes it could have
        // written need `--force`.
        QTest::addRow("a raw file is never known as ours")
            << QStringList{"export", "wave.444", "--profile", "bin"} << "wave.bin"
            << Golden("long.444") << false;
        // A .444 at the import's output is treated like the raw file: the golden long.444 stays
        // without `--force`.
        QTest::addRow("a .444 at the import's output")
            << QStringList{"import", "two.c", "--table", "a", "-o", "w.444"} << "w.444"
            << Golden("long.444") << false;
        // Placeholder replaced in force by the bytes of wave.d444, which init saved as a project.
        // The row shows that a project written by the program is replaced without `--force`.
        QTest::addRow("a project at the import's output")
            << QStringList{"import", "two.c", "--table", "a", "-o", "w.d444"} << "w.d444"
            << QByteArray("the project") << true;
    }
    void force() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QByteArray, existing);
        QFETCH(bool, replaced);
        // The placeholder text is compared as bytes. Only the project row uses it.
        if (existing == "the project") {
            existing = ReadFile(At("wave.d444"));
        }
        QVERIFY(WriteFile(At(out), existing));
        const Run run = Dover(arguments);
        // Status 0 means the file was replaced, and 1 means the run refused because of the
        // existing file.
        QCOMPARE(run.status, replaced ? 0 : 1);
        // The file must be unchanged exactly when the row expects it kept.
        QCOMPARE(ReadFile(At(out)) == existing, !replaced);
        if (!replaced) {
            QVERIFY2(run.err.contains(out + QStringLiteral(": файл уже есть")),
                     qPrintable(run.err));
            // The same command with `--force` must succeed and change the contents. This shows the
            // refusal came from the existing file and not from the arguments.
            QCOMPARE(Dover(arguments + QStringList{"--force"}).status, 0);
            QVERIFY(ReadFile(At(out)) != existing);
        }
    }

    // .444 -> project -> each profile that holds the frames -> project ->
    // .444: the same frames, and the durations wherever the profile keeps
    // them.
    void roundTrip_data() {
        // `durations` tells whether the chosen profile, with these options, carries the frame
        // durations through the round trip.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("durations");
        QTest::addRow("c") << "c" << QStringList{} << false;
        QTest::addRow("c, every option")
            << "c" << QStringList{"msb", "d-first", "active-low"} << false;
        QTest::addRow("asm, active-low") << "asm" << QStringList{"active-low"} << false;
        QTest::addRow("h") << "h" << QStringList{} << true;
        QTest::addRow("h, msb, no durations") << "h" << QStringList{"msb", "no-durations"} << false;
        QTest::addRow("words, d-first, durations")
            << "words" << QStringList{"d-first", "durations"} << true;
        QTest::addRow("db, durations") << "db" << QStringList{"durations"} << true;
        QTest::addRow("bin, every option")
            << "bin" << QStringList{"msb", "d-first", "active-low", "durations"} << true;
    }
    void roundTrip() {
        QFETCH(QString, profile);
        QFETCH(QStringList, options);
        QFETCH(bool, durations);
        // The frame time 250 goes into the project. Tables that keep durations then hold 250 + 5 =
        // 255 for each of the two frames.
        QCOMPARE(Dover({"import", "wave.444", "-o", "p.d444", "--frame-time", "250"}).status, 0);
        QStringList optionArguments;
        for (const QString& option : options) {
            optionArguments << "--option" << option;
        }
        // The output is named t.table, an extension that says nothing, so the profile and options
        // alone decide what is written.
        QCOMPARE(Dover(QStringList{"export", "p.d444", "--profile", profile, "-o", "t.table"} +
                       optionArguments)
                     .status,
                 0);
        // The c, asm and bin files do not say their options: they are told.
        QStringList importArguments{"import", "t.table", "--profile", profile, "-o", "back.d444"};
        // Without the same options, c, asm and bin would be read back differently from how they
        // were written. The h and words tables carry their own settings and are imported with the
        // profile alone.
        if (profile == QLatin1String("c") || profile == QLatin1String("asm") ||
            profile == QLatin1String("bin")) {
            importArguments += optionArguments;
        }
        const Run imported = Dover(importArguments);
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const ProjectRead back = ReadProjectFile(At("back.d444"));
        QCOMPARE(back.message(), QString());
        // The table holds the durations as they were played: the frame time
        // plus 5; read back, they are the frames' own.
        QCOMPARE(back->durations, durations ? DurationBuffer(2, 255) : DurationBuffer());
        QCOMPARE(Dover({"import", "back.d444", "-o", "back.444"}).status, 0);
        // Going through a second project and back to .444 must give the original bytes.
        QCOMPARE(ReadFile(At("back.444")), Golden("wave.444"));
    }

    // A GIF without a display, as the compact canvas or the 3D view draws it,
    // scaled, each frame's delay the duration the editor plays, looping unless
    // told not to; an existing file goes only with --force.
    void gif_data() {
        // `side` is the expected width and `height` the expected height at scale=2: 448 × 640 for
        // the canvas, 640 × 640 for the 3D view.
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("height");
        QTest::addRow("canvas") << "canvas" << 448 << 640;
        QTest::addRow("3D view") << "3d" << 640 << 640;
    }
    void gif() {
        QFETCH(QString, drawing);
        QFETCH(int, side);
        QFETCH(int, height);
        const QStringList arguments = {"export",   "mixed.d444", "--profile", "gif",
                                       "--option", drawing,      "--option",  "scale=2",
                                       "--option", "no-loop",    "-o",        "m.gif"};
        const Run run = Dover(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const test::ReadBack back = test::Decode(ReadFile(At("m.gif")));
        QCOMPARE(back.width, side);
        QCOMPARE(back.height, height);
        // GIF delays are counted in hundredths of a second. The project's frames last 45 ms (40 +
        // 5) and their own 300 ms, and the delays must read 5 and 30.
        QCOMPARE(back.delays, (std::vector<int>{5, 30}));
        // With no-loop, the decoder reports -1 for the loop count.
        QCOMPARE(back.loops, -1);
        QCOMPARE(back.pictures.size(), std::size_t{2});
        // The two frames differ, so the pictures drawn from them must differ too.
        QVERIFY(back.pictures[0] != back.pictures[1]);
        // m.gif now exists, and a GIF needs `--force` to be written over, even one this program
        // made.
        QCOMPARE(Dover(arguments).status, 1);
        QCOMPARE(Dover(arguments + QStringList{"--force"}).status, 0);
    }

    // A .444 keeps no durations: the import says so when frames have their own.
    void durationsNotKeptIn444() {
        // wave.d444 has frame durations of its own. The import still succeeds with status 0, but
        // warns on stderr that the .444 will lose them.
        const Run run = Dover({"import", "wave.d444", "-o", "w.444"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(QStringLiteral("w.444: у кадров есть свои длительности")),
                 qPrintable(run.err));
        QCOMPARE(ReadFile(At("w.444")), Golden("wave.444"));
        // Frames with no durations of their own lose nothing, so no warning is given.
        QCOMPARE(Dover({"import", "wave.444", "-o", "w2.444"}).err, QString());
    }

    // The durations an export writes are the ones the editor plays: a frame's
    // own, else the frame time (the project's, --frame-time's or 100) + 5.
    void exportedDurations_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("table");
        // 105 = the default frame time of 100 + 5, for each of the two frames.
        QTest::addRow("a .444") << QStringList{"export", "wave.444"} << "105, 105,";
        QTest::addRow("a .444, --frame-time")
            << QStringList{"export", "wave.444", "--frame-time", "0"} << "5, 5,";
        // mixed.d444 has a frame time of 40: its first frame follows it (40 + 5 = 45), and its
        // second keeps its own 300.
        QTest::addRow("a project's frame time and own duration")
            << QStringList{"export", "mixed.d444"} << "45, 300,";
        // `--frame-time` overrides the project's 40, giving 995 + 5 = 1000. The frame with its own
        // 300 is unaffected.
        QTest::addRow("--frame-time over the project's")
            << QStringList{"export", "mixed.d444", "--frame-time", "995"} << "1000, 300,";
    }
    void exportedDurations() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, table);
        // Written as an .h table because that profile writes the `_ms[]` array of durations.
        QCOMPARE(Dover(arguments + QStringList{"--profile", "h", "-o", "t.h"}).status, 0);
        const QString text = QString::fromLatin1(ReadFile(At("t.h")));
        // Matches the start of the `_ms[]` array up to the end of its first line of values, which
        // for two frames is the whole list.
        QVERIFY2(text.contains(QStringLiteral("_ms[] PROGMEM = {\n    ") + table + u'\n'),
                 qPrintable(text));
    }
    // dover444 script: the frames of an effect script, in either format; every
    // exit status, the script's line and column on a failure.
    void script_data() {
        // `code` is written to effect.js before each run, and `arguments` follow `script
        // effect.js` on the command line.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on stderr
        // Two frames, where frame t lights only the LED at x = t, y = 3, z = 0. The run must give
        // the 16 bytes compared in script: first bytes 01 and 02, everything else zero.
        const QString drop = QStringLiteral("var frames = 2;\nfunction led(x, y, z, t) {\n"
                                            "  return x == t && y == 3 && z == 0;\n}\n");
        QTest::addRow("to .444") << drop << QStringList{"-o", "out.444"} << 0 << QString();
        QTest::addRow("to a project") << drop << QStringList{"-o", "out.d444"} << 0 << QString();
        QTest::addRow("syntax error")
            << "function led(x, y, z, t) {\n  return x +;\n}" << QStringList{"-o", "out.444"} << 1
            << "effect.js: строка 2, столбец 3: ошибка в записи скрипта";
        // Each frame must have 8 or 64 numbers, so seven is refused, reported against the line of
        // `frame`.
        QTest::addRow("wrong shape")
            << "var frames = 4;\nfunction frame(t) {\n  return [1, 2, 3, 4, 5, 6, 7];\n}"
            << QStringList{"-o", "out.444"} << 1
            << "строка 2, столбец 1: frame(0) вернула 7 чисел, нужно 8 или 64";
        // An endless loop is stopped after 2 s and reported as a failure with status 1.
        QTest::addRow("time limit")
            << "function led() {\n  while (true) {}\n}" << QStringList{"-o", "out.444"} << 1
            << "effect.js: Скрипт остановлен: он выполнялся дольше 2 с";
        QTest::addRow("memory limit")
            << "var a = [];\nwhile (true) a.push(new Float64Array(1 << 20).fill(1));"
            << QStringList{"-o", "out.444"} << 1 << "Скрипт остановлен: он занял больше";
        QTest::addRow("no output") << drop << QStringList{} << 2 << "не указан параметр -o ВЫХОД";
        QTest::addRow("wrong extension") << drop << QStringList{"-o", "out.c"} << 2
                                         << "должен кончаться на .444 или .d444: out.c";
        // The frame count must be 1 to 10000, so 0 is wrong usage.
        QTest::addRow("frames 0") << drop << QStringList{"--frames", "0", "-o", "out.444"} << 2
                                  << "--frames: нужно целое число от 1 до 10000, а не «0»";
        QTest::addRow("seed not a number")
            << drop << QStringList{"--seed=x", "-o", "out.444"} << 2 << "--seed: нужно целое число";
        QTest::addRow("unknown option") << drop << QStringList{"--profile", "h", "-o", "out.444"}
                                        << 2 << "неизвестный параметр: --profile";
        // init wrote wave.444 with plain file I/O, so the program does not count it as its own
        // output and refuses without `--force`.
        QTest::addRow("foreign file") << drop << QStringList{"-o", "wave.444"} << 1
                                      << "wave.444: файл уже есть, и записала его не эта "
                                         "программа; --force заменит его";
    }
    void script() {
        QFETCH(QString, code);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        // Written before the folder is listed, so the listing already includes effect.js and a
        // failed run must leave exactly it.
        QVERIFY(WriteFile(At("effect.js"), code.toUtf8()));
        const QStringList before = FilesIn(Dir->path());
        const Run run = Dover(QStringList{"script", "effect.js"} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        if (status != 0) {
            QCOMPARE(FilesIn(Dir->path()), before);
            return;
        }
        QCOMPARE(run.err, QString());
        const QByteArray frames = QByteArray::fromHex("0100000000000000"
                                                      "0200000000000000");
        // In the successful rows the last argument is always the output name.
        const QString out = At(arguments.last());
        if (out.endsWith(QLatin1String(".444"))) {
            QCOMPARE(ReadFile(out), frames);
            return;
        }
        const ProjectRead read = ReadProjectFile(out);
        QCOMPARE(read.message(), QString());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read->frames.data()),
                            static_cast<qsizetype>(read->frames.size())),
                 frames);
        // The drop script defines no duration function, so the project keeps no durations.
        QVERIFY(read->durations.empty());
        // The project and its script take their name from the script's file stem. Frames and seed
        // are stored as 0 when neither option was given.
        QCOMPARE(read->name, QStringLiteral("effect"));
        QCOMPARE(read->scripts,
                 (std::vector<ProjectScript>{{QStringLiteral("effect"), code, 0, 0}}));
    }

    // A project keeps the durations, the frames asked for and the seed; the
    // same script and seed give the same bytes, another seed others; a file of
    // ours is replaced, a foreign one only with --force.
    void scriptProject() {
        // Each frame is 8 random bytes, so only a fixed seed makes the output repeatable. The
        // durations grow as 40 × (t + 1): 40, 80, 120.
        const QString code = QStringLiteral(
            "function frame(t) {\n  var a = [];\n"
            "  for (var b = 0; b < 8; b++) a.push(floor(random() * 256));\n  return a;\n}\n"
            "function duration(t) { return 40 * (t + 1); }\n");
        QVERIFY(WriteFile(At("sparkle.js"), code.toUtf8()));
        const QStringList arguments{"script", "sparkle.js", "--frames", "3", "--seed", "42"};
        QCOMPARE(Dover(arguments + QStringList{"-o", "a.d444"}).status, 0);
        QCOMPARE(Dover(arguments + QStringList{"-o", "b.d444"}).status, 0);
        // Same script, frames and seed give byte-identical project files.
        QCOMPARE(ReadFile(At("a.d444")), ReadFile(At("b.d444")));
        // a.d444 was written by this program, so it is replaced without `--force`.
        QCOMPARE(Dover(arguments + QStringList{"-o", "a.d444"}).status, 0); // ours: replaced
        const ProjectRead read = ReadProjectFile(At("a.d444"));
        QCOMPARE(read.message(), QString());
        // 24 bytes = 3 frames × 8 bytes.
        QCOMPARE(read->frames.size(), std::size_t{24});
        QCOMPARE(std::vector<FrameDuration>(read->durations.begin(), read->durations.end()),
                 (std::vector<FrameDuration>{40, 80, 120}));
        QCOMPARE(read->scripts,
                 (std::vector<ProjectScript>{{QStringLiteral("sparkle"), code, 3, 42}}));

        QCOMPARE(Dover(QStringList{"script", "sparkle.js", "--frames", "3", "--seed", "43", "-o",
                                   "c.d444"})
                     .status,
                 0);
        // Changing only the seed from 42 to 43 must change the random frames.
        QVERIFY(ReadProjectFile(At("c.d444"))->frames != read->frames);

        // A .444 keeps no durations, and says so.
        const Run run = Dover(arguments + QStringList{"-o", "s.444"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(QStringLiteral("s.444: у кадров есть свои длительности")),
                 qPrintable(run.err));
        // wave.444 is foreign and needs `--force`. With the same seed, the bytes written must
        // equal s.444's.
        QCOMPARE(Dover(arguments + QStringList{"-o", "wave.444", "--force"}).status, 0);
        QCOMPARE(ReadFile(At("wave.444")), ReadFile(At("s.444")));
    }
};

// A main without a GUI application, enough here because every check runs the program in a child
// process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
