/*
 * Parses the dover444 command line and runs the commands that need no window, and builds --help,
 * the usage lines and the manual page from the same two tables, Options and Commands. IsCommand
 * decides whether a call is a named command, or an editor call that cannot start because its words
 * are wrong or there is no display. RunCommand then starts a QCoreApplication and loads the saved
 * language. It finds the command's row, lets ParseWords fill an Arguments from the row's option
 * list and calls the row's run function. ParseCommandLine parses the editor's own words against
 * row 0 of Commands. Synopsis, HelpSections, HelpText and ManualPage only read the tables, so a
 * row added there changes parsing and documentation together.
 */
#include "cli/CommandLine.h"

#include "ProgramVersion.h"
#include "cli/CommandOutput.h"
#include "cli/FirmwareCommands.h"
#include "cli/MusicCommands.h"
#include "cli/ScriptCommand.h"
#include "cli/UploadCommands.h"
#include "device/CubeProtocol.h"
#include "files/AnimationFormat.h"
#include "files/AnimationLoad.h"
#include "files/Counted.h"
#include "files/ExportProfiles.h"
#include "files/FirmwareExport.h"
#include "files/FormatRegistry.h"
#include "files/ProjectFormat.h"
#include "files/TableImport.h"
#include "files/WholeFile.h"
#include "model/FrameStore.h"
#include "model/Transforms.h"
#include "translations/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

namespace dover {

namespace {

// Exists only to give Texts::tr the context "dover::CommandLine". QT_TRANSLATE_NOOP in the tables
// and Translated use the same context, so every message of this file is looked up in one place.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

using namespace command;

// What a command was given: its input, the options the run functions read by
// name, and every option as it came (by its long name, values in order; a
// switch has one empty value), which is where a new command reads its own.
struct Arguments {
    // The one input word, taken from inputs[0] at the end of ParseWords; it is empty when the
    // command takes none or it was left out.
    QString input;
    std::optional<QString> output;
    std::optional<QString> profile;
    // Each word may carry a "no-" prefix, which ChosenOptions reads as clearing the option.
    QStringList options; // the --option words, in order
    std::optional<QString> table;
    // Set only after CheckFrameTime accepted the text, so the value lies between 0 and
    // MaxTableFrameTime.
    std::optional<std::uint32_t> frameTime; // ms, as the frame-time field
    bool force = false;
    // ParseWords refuses a second input, so by the time a run function sees this list it holds at
    // most one word.
    QStringList inputs;               // every word that is no option
    // The map entry is created as soon as the option is seen, so a switch shows up here even
    // though its only value is empty.
    QMap<QString, QStringList> given; // "--output" -> {"dir/wave"}
};

using CommandRun = int (*)(const Arguments& arguments, const CommandLineHooks& hooks);

// An animation as the export and info commands take it in.
using Input = LoadedAnimation;

// Reads a project file (found by its first bytes) or a .444 file, whole and
// checked; a problem is told on stderr.
std::optional<Input> LoadInput(const QString& path) {
    // LoadAnimationFile does the reading and checking; this wrapper only turns a failure into a
    // message on stderr tied to the path.
    Expected<LoadedAnimation> loaded = LoadAnimationFile(path);
    if (!loaded) {
        FailAt(path, loaded.failure().message);
        return std::nullopt;
    }
    // The loaded frames are moved out of the Expected rather than copied.
    return std::move(*loaded);
}

// The frame time of the frames without a duration of their own: --frame-time,
// else the project's, else the frame-time field's start value.
long long FrameTimeFor(const Input& input, const Arguments& arguments) {
    // The command line wins over the file: --frame-time 40 gives 40 even for a project that stores
    // 100.
    if (arguments.frameTime) {
        return *arguments.frameTime;
    }
    // A .444 file carries no frame time, so it takes DefaultFrameTime unless --frame-time was
    // given.
    return input.frameTime ? static_cast<long long>(*input.frameTime) : DefaultFrameTime;
}

// The durations the outputs get, as the editor plays them: each frame's own,
// else the period of the frame time.
std::vector<FrameDuration> DurationsFor(const Input& input, const Arguments& arguments) {
    // The frame count is the byte count divided by FrameBytes. Frames whose stored duration is
    // missing get the period derived from FrameTimeFor.
    return EffectiveDurations(input.durations, input.frames.size() / FrameBytes,
                              PeriodDuration(FrameTimeFor(input, arguments)));
}

// The path less its last extension ("dir/wave.444" -> "dir/wave").
QString WithoutExtension(const QString& path) {
    // Only the last extension is dropped, so "a.b.444" becomes "a.b". The endsWith test catches a
    // name ending in a bare dot: its extension is empty, but chopped(0 + 1) still removes the dot.
    const QString extension = ExtensionPart(path);
    return extension.isEmpty() && !FilePart(path).endsWith(u'.')
               ? path
               : path.chopped(extension.size() + 1);
}

// Where an output goes: OUT, or into the folder OUT names, or beside IN;
// `extension` (with its dot, or empty) follows the name taken from IN.
QString OutputPath(const Arguments& arguments, const QString& extension) {
    // Only the file name is kept here; the input's folder is dropped when -o names a folder.
    const QString stem = FilePart(WithoutExtension(arguments.input));
    // Without -o the output sits beside the input: "dir/wave.444" with ".c" gives "dir/wave.c".
    if (!arguments.output) {
        return WithoutExtension(arguments.input) + extension;
    }
    // An existing folder given as -o gets the input's name plus the extension: "-o out" for
    // "dir/wave.444" and ".gif" gives "out/wave.gif".
    if (QFileInfo(*arguments.output).isDir()) {
        return QDir(*arguments.output).filePath(stem + extension);
    }
    // Any other -o value is used exactly as typed; `extension` is not added to it.
    return *arguments.output;
}

// The options a profile is written with: its own, changed by the --option
// words ("msb" sets one, "no-msb" clears it). Nothing when a word is wrong.
std::optional<ExportOptions> ChosenOptions(const QStringList& words, ExportOptions start,
                                           ExportOptions offered, const QString& profileId,
                                           int& status) {
    // Starts from the profile's defaults, or from no options when the caller passes an empty set.
    ExportOptions options = start;
    for (const QString& word : words) {
        // "no-msb" looks up "msb" (mid(3) drops the prefix) and later clears it.
        const bool clear = word.startsWith(QLatin1String("no-"));
        const std::optional<ExportOption> option = FindExportOption(clear ? word.mid(3) : word);
        if (!option) {
            // The status comes back through `status` because the return value can only say whether
            // the words were accepted.
            status = Usage(Texts::tr("нет такого параметра: %1").arg(word));
            return std::nullopt;
        }
        // A known option that this profile does not offer is refused as well. One bad word rejects
        // the whole list, so nothing half-applied is written.
        if (!offered.testFlag(*option)) {
            status = Usage(Texts::tr("у профиля %1 нет параметра %2").arg(profileId, word));
            return std::nullopt;
        }
        // The words are applied in order, so "msb no-msb" leaves msb cleared.
        options.setFlag(*option, !clear);
    }
    return options;
}

// Stops before a file that the program did not write would be replaced.
bool MayReplace(const QString& path, bool force, bool (*ours)(const QString&)) {
    // A forced write, a missing file, a folder or a file that `ours` recognises may proceed. Only
    // an existing foreign file stops the command here.
    if (force || !QFileInfo::exists(path) || QFileInfo(path).isDir() || ours(path)) {
        return true;
    }
    // The reason is printed against the path, and false tells the caller to return Failed.
    FailAt(path, Texts::tr("файл уже есть, и записала его не эта программа; --force заменит его"));
    return false;
}

// Chooses one of three paths from --profile. A picture format goes to the GIF hook. No profile
// writes the C and assembler tables. A table profile writes one file with its own extension.
int RunExport(const Arguments& arguments, const CommandLineHooks& hooks) {
    const std::optional<Input> input = LoadInput(arguments.input);
    if (!input) {
        return Failed;
    }
    const std::vector<FrameDuration> durations = DurationsFor(*input, arguments);
    int status = Done;
    // Null both when --profile is absent and when it names no known format. The later branches
    // tell these two cases apart.
    const FileFormat* format = arguments.profile ? FindFormat(*arguments.profile) : nullptr;
    if (format != nullptr && format->kind == FormatKind::Picture) {
        const QString out = OutputPath(arguments, QStringLiteral(".gif"));
        // The GIF writer lives above this module and comes in through the hooks; without it the
        // command fails instead of writing nothing silently.
        if (!hooks.exportGif) {
            return FailAt(out, Texts::tr("GIF из командной строки появится в следующей версии"));
        }
        // The lambda never claims a file as the program's own, so an existing GIF is replaced only
        // with --force.
        if (!MayReplace(out, arguments.force, [](const QString&) { return false; })) {
            return Failed;
        }
        const HookAnswer answer =
            hooks.exportGif({input->frames, durations, input->name}, out, arguments.options);
        // The hook tells a wrong option apart from a failed write, so a wrong option gets the
        // usage status while a write problem is reported against the output path.
        if (answer.wrongUsage) {
            return Usage(answer.problem);
        }
        return answer.problem.isEmpty() ? Done : FailAt(out, answer.problem);
    }
    if (!arguments.profile) {
        // The two tables every save writes, as saving the animation as
        // OUT.444 writes them.
        const std::optional<ExportOptions> options =
            ChosenOptions(arguments.options, {}, LayoutOptions, QStringLiteral("c/asm"), status);
        if (!options) {
            return status;
        }
        const QString saved = AnimationSavePath(OutputPath(arguments, QString()));
        const QByteArray name = TableName(EffectNameBytes(ExportBasePath(saved)));
        const FirmwareTable tables[] = {FirmwareTable::C, FirmwareTable::Assembler};
        // Both files are checked before either is written, so a refusal for the assembler table
        // leaves no fresh C table behind.
        for (FirmwareTable table : tables) {
            if (!MayReplace(TablePath(table, saved), arguments.force, IsReplaceableExport)) {
                return Failed;
            }
        }
        // The writes happen in order. If the assembler table fails, the C table already written
        // stays on disk.
        for (FirmwareTable table : tables) {
            const QString path = TablePath(table, saved);
            const Expected<void> written = SaveExportFile(
                TableProfile(table), path, {input->frames, durations, name, *options});
            if (!written) {
                return FailAt(path, written.message());
            }
        }
        return Done;
    }
    // Only a table format carries an export profile; a project format or an unknown id ends in the
    // usage error below.
    const ExportProfile* profile =
        format != nullptr && format->kind == FormatKind::Table ? format->profile : nullptr;
    if (profile == nullptr) {
        return Usage(Texts::tr("нет такого профиля: %1").arg(*arguments.profile));
    }
    const std::optional<ExportOptions> options =
        ChosenOptions(arguments.options, profile->defaults, profile->offers,
                      QString::fromLatin1(profile->id), status);
    if (!options) {
        return status;
    }
    // The extension is only used when -o is absent or names a folder; see OutputPath.
    const QString out = OutputPath(arguments, u'.' + QLatin1String(profile->extension));
    // The array name comes from the final output path, so it is worked out only after OutputPath.
    const QByteArray name = ExportTableName(out);
    if (!MayReplace(out, arguments.force, IsReplaceableExport)) {
        return Failed;
    }
    const Expected<void> saved =
        SaveExportFile(*profile, out, {input->frames, durations, name, *options});
    return saved ? Done : FailAt(out, saved.message());
}

// Lists each table the file offers as a ready "--table NAME" line with its source line and
// summary, so the user can rerun with one chosen.
QString CandidatesText(const std::vector<ImportCandidate>& candidates) {
    QStringList lines;
    for (const ImportCandidate& candidate : candidates) {
        lines << Texts::tr("  --table %1    строка %2: %3")
                     .arg(candidate.name)
                     .arg(candidate.line)
                     .arg(candidate.summary);
    }
    return lines.join(u'\n');
}

// Reads an animation from a table, a .444 file or a project and saves it to .444 or a project. The
// output's extension picks the format, and .444 is the default beside the input.
int RunImport(const Arguments& arguments, const CommandLineHooks&) {
    const QString out = OutputPath(arguments, QStringLiteral(".444"));
    const FileFormat* format = AnimationFormatOf(out);
    const bool toProject = format != nullptr && format->kind == FormatKind::Project;
    // An output whose extension names no animation format is refused before the input is even
    // opened.
    if (format == nullptr) {
        return Usage(Texts::tr("файл, в который читается анимация, должен кончаться на .444 или "
                               ".%1: %2")
                         .arg(QLatin1StringView(ProjectExtension), out));
    }
    ImportRequest request;
    // The profile must exist and have a reader; a write-only profile cannot be used for import.
    if (arguments.profile) {
        request.profile = FindExportProfile(*arguments.profile);
        if (request.profile == nullptr || request.profile->read == nullptr) {
            return Usage(
                Texts::tr("нет профиля, который читается, с именем %1").arg(*arguments.profile));
        }
    }
    // Options are parsed only when given. Without a profile the offered set is the layout options
    // plus Durations, and the profile id in messages is empty.
    if (!arguments.options.isEmpty()) {
        int status = Done;
        const ExportOptions offered = request.profile != nullptr
                                          ? request.profile->offers
                                          : LayoutOptions | ExportOption::Durations;
        const std::optional<ExportOptions> options = ChosenOptions(
            arguments.options, {}, offered,
            request.profile != nullptr ? QString::fromLatin1(request.profile->id) : QString(),
            status);
        if (!options) {
            return status;
        }
        request.options = options;
    }
    // An empty table name leaves the choice to ImportTableFile.
    request.table = arguments.table.value_or(QString());

    ImportedAnimation animation;
    // The command line's frame time comes first; a project input fills it in only when
    // --frame-time is absent.
    std::optional<std::uint32_t> frameTime = arguments.frameTime;
    QString profileId;
    ExportOptions profileOptions;
    // The size and kind of the input are checked before either reader opens it.
    if (const Expected<void> checked =
            CheckRegularFile(QFileInfo(arguments.input), MaxImportFileSize);
        !checked) {
        return FailAt(arguments.input, checked.message());
    }
    // A project input is copied as it stands: frames, durations, frame time and its export choice.
    // Any other input is read as a table.
    if (IsProjectFileAt(arguments.input)) {
        ProjectRead read = ReadProjectFile(arguments.input);
        // A non-empty message means the project could not be read; `*read` is used only after this
        // test.
        if (!read.message().isEmpty()) {
            return FailAt(arguments.input, read.message());
        }
        const Project& project = *read;
        animation.frames.assign(project.frames.begin(), project.frames.end());
        animation.durations.assign(project.durations.begin(), project.durations.end());
        if (!frameTime) {
            frameTime = read->frameTime;
        }
        profileId = read->exportProfile;
        profileOptions = read->exportOptions;
    } else {
        Expected<ImportedTable> read = ImportTableFile(arguments.input, request);
        if (!read) {
            return FailAt(arguments.input, read.message());
        }
        // The table was read but yielded no animation. When several candidate arrays exist they
        // are listed after the reason, so the user can pick one with --table.
        if (!read->animation) {
            return FailAt(arguments.input, read->candidates.empty()
                                               ? read->animation.message()
                                               : read->animation.message() + u'\n' +
                                                     CandidatesText(read->candidates));
        }
        animation = std::move(*read->animation);
        // After a successful table read, the profile that matched is kept so a project output
        // remembers how to export again.
        profileId = QString::fromLatin1(read->profile->id);
        profileOptions = read->options;
    }
    // The output is checked only after the input was read, so a bad input never touches an
    // existing file.
    if (!MayReplace(out, arguments.force, IsProjectFileAt)) {
        return Failed;
    }
    // Frames are always written. Durations, frame time, name and export choice go only into a
    // project, since a .444 file holds frames alone.
    ProjectContent content;
    content.frames = animation.frames;
    if (toProject) {
        content.durations = animation.durations;
        content.frameTime = frameTime;
        content.name = FilePart(WithoutExtension(arguments.input));
        content.exportProfile = profileId;
        content.exportOptions = profileOptions;
    }
    const Expected<void> saved = SaveAnimationIn(*format, out, content);
    if (!saved) {
        return FailAt(out, saved.message());
    }
    // Saving to .444 drops the frames' own durations, so the user is told which format would keep
    // them.
    if (!toProject && AnyOwnDuration(animation.durations)) {
        Note(out, Texts::tr("у кадров есть свои длительности, а в файле .444 они не "
                            "хранятся; их сохранит файл .%1")
                      .arg(QLatin1StringView(ProjectExtension)));
    }
    return Done;
}

// Prints a summary of a .444 file or project: format, name, frame count, durations, distinct and
// empty frames, the average count of lit LEDs, export profile and audio.
int RunInfo(const Arguments& arguments, const CommandLineHooks&) {
    const std::optional<Input> input = LoadInput(arguments.input);
    if (!input) {
        return Failed;
    }
    // Numbers in the summary are formatted with the default QLocale.
    const QLocale locale; // the interface language's
    const std::size_t count = input->frames.size() / FrameBytes;
    // Empty Arguments are passed because info takes no --frame-time; the file's own frame time or
    // the default applies.
    const std::vector<FrameDuration> durations = DurationsFor(*input, {});
    const auto [shortest, longest] = std::minmax_element(durations.begin(), durations.end());
    std::set<std::uint64_t> distinct;
    std::size_t empty = 0;
    std::uint64_t lit = 0;
    for (std::size_t f = 0; f < count; ++f) {
        // Each frame's FrameBytes bytes are copied into a Frame and packed into one FrameBits
        // value. The set then counts distinct frames, a zero value counts as empty, and popcount
        // adds up the lit LEDs.
        Frame bytes{};
        std::copy_n(input->frames.begin() + static_cast<std::ptrdiff_t>(f * FrameBytes), FrameBytes,
                    bytes.begin());
        const FrameBits frame = BitsOfFrame(bytes);
        distinct.insert(frame);
        empty += frame == 0 ? 1 : 0;
        lit += static_cast<std::uint64_t>(std::popcount(frame));
    }
    QStringList lines;
    lines << Texts::tr("Файл: %1").arg(QDir::toNativeSeparators(arguments.input));
    lines << (input->project ? Texts::tr("Формат: проект dover444 (.%1), версия %2")
                                   .arg(QLatin1StringView(ProjectExtension))
                                   .arg(ProjectFormatVersion)
                             : Texts::tr("Формат: кадры .444 (без длительностей)"));
    if (!input->name.isEmpty()) {
        lines << Texts::tr("Имя: %1").arg(input->name);
    }
    lines << Texts::tr("Кадров: %1").arg(count);
    const std::uint64_t total = TotalDuration(durations);
    // Equal shortest and longest durations are shown as one time per frame; otherwise the range is
    // given.
    QString timing = *shortest == *longest
                         ? Texts::tr("по %1 мс на кадр").arg(*shortest)
                         : Texts::tr("от %1 до %2 мс на кадр").arg(*shortest).arg(*longest);
    // The frame-time remark is added when no durations are stored or some frame follows the frame
    // time. It gives the number when the file has a frame time or is a project, and names the
    // default otherwise.
    if (input->durations.empty() ||
        std::count(input->durations.begin(), input->durations.end(), FollowsFrameTime) > 0) {
        timing += input->frameTime || input->project
                      ? Texts::tr(", кадры без своей длительности — по времени кадра %1 мс + 5")
                            .arg(FrameTimeFor(*input, {}))
                      : Texts::tr(", время кадра по умолчанию");
    }
    lines << Texts::tr("Длительность: %1 мс = %2 с (%3)")
                 .arg(total)
                 .arg(locale.toString(static_cast<double>(total) / 1000.0, 'f', 3))
                 .arg(timing);
    lines << Texts::tr("Разных кадров: %1, пустых: %2").arg(distinct.size()).arg(empty);
    // Lit LEDs summed over all frames divided by the frame count, shown with one decimal.
    lines << Texts::tr("Горит светодиодов: в среднем %1 из 64")
                 .arg(locale.toString(static_cast<double>(lit) / static_cast<double>(count), 'f',
                                      1));
    // The stored profile id is printed with its display name when the id is still known, and alone
    // otherwise.
    if (!input->exportProfile.isEmpty()) {
        const ExportProfile* profile = FindExportProfile(input->exportProfile);
        lines << Texts::tr("Экспорт: %1%2, параметры: %3")
                     .arg(input->exportProfile,
                          profile != nullptr
                              ? QStringLiteral(" (%1)").arg(ProfileDisplayName(*profile))
                              : QString(),
                          ExportOptionIds(input->exportOptions));
    }
    if (input->audio) {
        lines << AudioInfoLines(*input->audio);
    }
    Print(stdout, lines.join(u'\n') + u'\n');
    return Done;
}

// Declared ahead because the Commands table points at them, while their bodies need Synopsis and
// FindCommand, which come after the table.
int RunHelp(const Arguments&, const CommandLineHooks&);
int RunUpload(const Arguments&, const CommandLineHooks&);
int RunFirmware(const Arguments&, const CommandLineHooks&);
int RunScript(const Arguments&, const CommandLineHooks&);
int RunVersion(const Arguments&, const CommandLineHooks&);

// ---------------------------------------------------------------------------
// The command line's one table: the options, then the commands (the editor's
// row first). --help, the usage lines and the manual page (dover444.1) are
// all made from these rows, so they never differ from what is parsed.
//
// Adding a command is one row in Commands: its name, the name of its input
// in the synopsis (nullptr: it takes none), whether the input may be left
// out, the long names of the options it takes (space separated, in the
// synopsis' order; "!--port" for one it cannot run without), its help and its run function. The run
// function gets the parsed Arguments (a new option's values are in `given`, by its long name) and
// returns the exit status; what needs modules above this one (a window, the serial port) comes in
// through CommandLineHooks, as the GIF does. A new option is one row in Options; a value it cannot
// take is refused by its `check`, before the command runs.
// ---------------------------------------------------------------------------

struct OptionRow {
    // The name a user types and the key under which values are stored in Arguments::given.
    const char* name;      // "--output"
    const char* shortName; // "-o", or nullptr
    const char* valueName; // the value's name in the help (translated); nullptr: a switch
    // Only --option repeats; ParseWords refuses any other option given twice.
    bool repeats;          // may be given again, each value kept; else twice is wrong
    QString (*help)();
    // Why `value` cannot be taken (empty when it can); nullptr: any value.
    QString (*check)(const QString& value);
};

// toUInt fails for negatives and for anything that is not a whole number. "40" passes, while "-5"
// and "4.5" are refused, as is any value above MaxTableFrameTime.
QString CheckFrameTime(const QString& value) {
    bool number = false;
    const uint milliseconds = value.toUInt(&number);
    if (number && milliseconds <= MaxTableFrameTime) {
        return {};
    }
    return Texts::tr("--frame-time: нужно целое число миллисекунд от 0 до %1, а не «%2»")
        .arg(MaxTableFrameTime)
        .arg(value);
}

// The order of these rows is the order of the options section in --help and the manual page. Value
// names marked with QT_TRANSLATE_NOOP are translated only when shown, through Translated.
constexpr OptionRow Options[] = {
    {"--output", "-o", QT_TRANSLATE_NOOP("dover::CommandLine", "ВЫХОД"), false,
     [] { return Texts::tr("Файл, который пишется, или папка, в которую он пишется."); }, nullptr},
    {"--profile", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПРОФИЛЬ"), false,
     [] { return Texts::tr("Профиль таблицы: один из профилей ниже."); }, nullptr},
    {"--option", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПАРАМЕТР"), true,
     [] {
         return Texts::tr("Включает параметр профиля, а no-ПАРАМЕТР выключает его; "
                          "указывается сколько угодно раз.");
     },
     nullptr},
    {"--table", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ИМЯ"), false,
     [] { return Texts::tr("Какой из массивов файла читать."); }, nullptr},
    {"--force", nullptr, nullptr, false,
     [] { return Texts::tr("Заменяет и файл, который записала не эта программа."); }, nullptr},
    {"--frame-time", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "МС"), false,
     [] {
         return Texts::tr("Время кадра, от 0 до %1 мс, для кадров без своей длительности.")
             .arg(MaxTableFrameTime);
     },
     CheckFrameTime},
    {"--cube", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПОРТ"), false,
     [] {
         return Texts::tr("Порт куба (например /dev/ttyUSB0): редактор подключает куб при "
                          "запуске.");
     },
     [](const QString& value) {
         // Refuses an empty value such as "--cube=", which would otherwise pass as a port name.
         return value.isEmpty() ? Texts::tr("--cube: нужен порт") : QString();
     }},
    {"--baud", nullptr, "N", false,
     [] {
         return Texts::tr("Скорость порта --cube: от %1 до %2, без --baud — %3. У upload — "
                          "скорость загрузчика платы, без --baud — та, что в профиле куба.")
             .arg(MinBaudRate)
             .arg(MaxBaudRate)
             .arg(DefaultBaudRate);
     },
     [](const QString& value) {
         // toInt plus the range test refuses both text and speeds outside
         // MinBaudRate..MaxBaudRate.
         bool number = false;
         const int baud = value.toInt(&number);
         return number && baud >= MinBaudRate && baud <= MaxBaudRate
                    ? QString()
                    : Texts::tr("--baud: скорость от %1 до %2, а не «%3»")
                          .arg(MinBaudRate)
                          .arg(MaxBaudRate)
                          .arg(value);
     }},
    {"--hardware", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПРОФИЛЬ.cube.json"), false,
     [] { return Texts::tr("Профиль куба: плата и подключение светодиодов."); },
     [](const QString& value) {
         return value.isEmpty() ? Texts::tr("--hardware: нужен файл профиля куба") : QString();
     }},
    {"--port", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПОРТ"), false,
     [] { return Texts::tr("Порт платы, в которую пишется прошивка (например /dev/ttyACM0)."); },
     [](const QString& value) {
         return value.isEmpty() ? Texts::tr("--port: нужен порт") : QString();
     }},
    {"--kind", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВИД"), false,
     [] {
         return Texts::tr("Какая прошивка: player — проигрыватель анимации (без --kind), "
                          "receiver — приёмник живой связи.");
     },
     CheckUploadKind},
    {"--frames", nullptr, "N", false,
     [] { return Texts::tr("Сколько кадров делает скрипт (вместо его var frames)."); },
     CheckScriptFrames},
    {"--onsets", nullptr, nullptr, false,
     [] { return Texts::tr("Начала звуков (onsets) вместо долей."); }, nullptr},
    {"--seed", nullptr, "S", false,
     [] { return Texts::tr("Начало случайных чисел скрипта (random()), без --seed — 0."); },
     CheckScriptSeed},
};

struct CommandEntry {
    // Matched by FindCommand against the first word; the editor's empty name can never be matched.
    const char* name;      // "export"; the editor's row: "", --help and --version by their option
    const char* shortName; // "-h", or nullptr
    const char* input;     // the input's name in the synopsis (translated); nullptr: none
    // When true, the synopsis puts the input in brackets at its end, and ParseWords does not
    // demand it.
    bool inputOptional;
    // Parsed by OptionsOf and Required. A "!" makes ParseWords fail when the option is absent and
    // shows the option without brackets in the synopsis.
    const char* options; // the long names of the options it takes, in the synopsis' order;
                         // "!" before one that must be given
    QString (*help)();
    // The editor row is never returned by FindCommand, so RunCommand never calls a null run.
    CommandRun run; // nullptr for the editor, which the program runs itself
};

// Row 0 must stay the editor's, since EditorEntry takes it by position. The row order is the order
// of the synopsis lines in --help and the manual page.
constexpr CommandEntry Commands[] = {
    {"", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ФАЙЛ"), true, "--cube --baud",
     [] {
         return Texts::tr("Открывает редактор, а в нём ФАЙЛ: анимацию .444 или проект .d444. "
                          "С --cube редактор сразу подключает куб.");
     },
     nullptr},
    {"export", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), false,
     "--profile --option --output --force --frame-time",
     [] {
         return Texts::tr(
             "Таблица для прошивки из файла .444 или проекта .d444. Без --profile — "
             "таблицы C и ассемблера, те же, что пишет сохранение анимации как ВЫХОД.444 "
             "(-o dir/wave даёт dir/wave.c и dir/wave.asm с именем effect_wave; без -o — "
             "рядом с ВХОДОМ). С профилем ВЫХОД — файл, который пишется (без -o — рядом "
             "с ВХОДОМ, с расширением профиля; папка — в неё).");
     },
     RunExport},
    {"import", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), false,
     "--output --profile --option --table --force --frame-time",
     [] {
         return Texts::tr(
             "Анимация из таблицы (.c, .h, .asm, .s, .bin), из .444 или из проекта — "
             "в ВЫХОД.444 или ВЫХОД.d444 (без -o — рядом с ВХОДОМ, .444). Массивы C из "
             "байтов (0x.., десятичные, 0b.., B01010101) — по 8 байт на кадр; если "
             "массивов несколько, --table выбирает один.");
     },
     RunImport},
    {"info", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), false, "",
     [] {
         return Texts::tr("Число кадров, длительность и краткая сводка файла .444 или проекта.");
     },
     RunInfo},
    {"script", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ЭФФЕКТ.js"), false,
     "--frames --seed !--output --force", ScriptCommandHelp, RunScript},
    {"beats", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ЗВУК"), false, "--onsets",
     BeatsCommandHelp,
     [](const Arguments& arguments, const CommandLineHooks&) {
         // --onsets is a switch, so its presence in `given` is all that is passed on.
         return RunBeatsCommand(arguments.input,
                                arguments.given.contains(QStringLiteral("--onsets")));
     }},
    {"firmware", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), true,
     "!--hardware --kind !--output", FirmwareCommandHelp, RunFirmware},
    {"hardware", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ПРОФИЛЬ.cube.json"), false, "",
     HardwareCommandHelp,
     [](const Arguments& arguments, const CommandLineHooks&) {
         return RunHardwareCommand(arguments.input);
     }},
    {"sketch", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), false,
     "!--hardware !--output --force", SketchCommandHelp,
     [](const Arguments& arguments, const CommandLineHooks&) {
         // The sketch command gets the raw option map and reads its own options from it.
         return RunSketchCommand(arguments.input, arguments.given, arguments.force);
     }},
    {"upload", nullptr, QT_TRANSLATE_NOOP("dover::CommandLine", "ВХОД"), true,
     "!--hardware !--port --kind --baud", UploadCommandHelp, RunUpload},
    {"--help", "-h", nullptr, false, "", [] { return Texts::tr("Эта справка."); }, RunHelp},
    {"--version", nullptr, nullptr, false, "", [] { return Texts::tr("Версия программы."); },
     RunVersion},
};

// Relies on the editor's row being first in Commands.
const CommandEntry& EditorEntry() {
    return Commands[0];
}

// An empty word would otherwise match the editor row's empty name. words.value(0) is empty when
// there are no arguments, so that call falls through to the editor.
const CommandEntry* FindCommand(const QString& name) {
    if (name.isEmpty()) {
        return nullptr;
    }
    // Matches either the long or the short name; the first matching row is returned.
    const auto found = std::find_if(std::begin(Commands), std::end(Commands), [&](const auto& c) {
        return name == QLatin1String(c.name) ||
               (c.shortName != nullptr && name == QLatin1String(c.shortName));
    });
    return found == std::end(Commands) ? nullptr : found;
}

// Returns null for a name no row has; ParseWords treats that as an unknown option.
const OptionRow* FindOption(const QString& name) {
    const auto found = std::find_if(std::begin(Options), std::end(Options), [&](const auto& o) {
        return name == QLatin1String(o.name) ||
               (o.shortName != nullptr && name == QLatin1String(o.shortName));
    });
    return found == std::end(Options) ? nullptr : found;
}

// The options a command takes, in its synopsis' order.
std::vector<const OptionRow*> OptionsOf(const CommandEntry& command) {
    std::vector<const OptionRow*> rows;
    for (const QString& name :
         QString::fromLatin1(command.options).split(u' ', Qt::SkipEmptyParts)) {
        // The "!" mark is stripped here, and Required reads it separately. The order follows the
        // command's row.
        rows.push_back(FindOption(name.startsWith(u'!') ? name.mid(1) : name));
    }
    return rows;
}

// Whether `command` cannot run without `option`.
bool Required(const CommandEntry& command, const OptionRow& option) {
    // Firmware's "!--hardware --kind !--output" makes --hardware and --output required and --kind
    // optional.
    return QString::fromLatin1(command.options)
        .split(u' ', Qt::SkipEmptyParts)
        .contains(u'!' + QLatin1String(option.name));
}

// Uses the same context as QT_TRANSLATE_NOOP in the tables, so the marked value and input names
// are found in the translation.
QString Translated(const char* text) {
    return QCoreApplication::translate("dover::CommandLine", text);
}

// "--output ВЫХОД", "-o ВЫХОД" or "--force".
QString OptionWithValue(const OptionRow& option, bool shortName) {
    // The short name is used only when asked for and present. --output gives "-o" plus its
    // translated value name, while --force has no value and stays bare.
    const QString name =
        QLatin1String(shortName && option.shortName != nullptr ? option.shortName : option.name);
    return option.valueName == nullptr ? name : name + u' ' + Translated(option.valueName);
}

// "dover444 export ВХОД [--profile ПРОФИЛЬ] [--option ПАРАМЕТР]... [-o ВЫХОД]".
QString Synopsis(const CommandEntry& command) {
    // For firmware this yields "dover444 firmware --hardware ПРОФИЛЬ.cube.json [--kind ВИД] -o
    // ВЫХОД [ВХОД]". Required options stand bare and optional ones in brackets, and the optional
    // input comes last.
    QStringList words{QStringLiteral("dover444")};
    // The editor row has an empty name, so its synopsis starts directly with its options.
    if (*command.name != '\0') {
        words << QLatin1String(command.name);
    }
    // A required input comes right after the command name, and an optional one after the options.
    if (command.input != nullptr && !command.inputOptional) {
        words << Translated(command.input);
    }
    for (const OptionRow* option : OptionsOf(command)) {
        const QString word = OptionWithValue(*option, true);
        // A repeating option gets "..." after its brackets, as in "[--option ПАРАМЕТР]...".
        words << (Required(command, *option) ? word : u'[' + word + u']') +
                     (option->repeats ? QStringLiteral("...") : QString());
    }
    if (command.input != nullptr && command.inputOptional) {
        words << u'[' + Translated(command.input) + u']';
    }
    return words.join(u' ');
}

// Reads `words` as `command`'s options and input into `arguments`; the reason
// when they cannot be taken.
QString ParseWords(const QStringList& words, const CommandEntry& command, Arguments& arguments) {
    // Words are taken one by one, so an option may sit before or after the input.
    const std::vector<const OptionRow*> accepted = OptionsOf(command);
    bool optionsEnd = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        // A word without a leading dash, a lone "-" and every word after "--" count as inputs.
        if (optionsEnd || !word.startsWith(u'-') || word == QLatin1String("-")) {
            arguments.inputs << word;
            continue;
        }
        // "--" ends the options, so a file named "-x" can follow it as the input.
        if (word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        std::optional<QString> value;
        // Only long options take "=value". The split is at the first '=', so "--output=a=b" gives
        // the name "--output" and the value "a=b".
        if (word.startsWith(QLatin1String("--")) && word.contains(u'=')) {
            value = word.section(u'=', 1);
            word = word.section(u'=', 0, 0);
        }
        const OptionRow* option = FindOption(word);
        // An option that exists but is not in this command's row is refused just like an unknown
        // one. The message quotes the word as typed, including any "=value".
        if (option == nullptr ||
            std::find(accepted.begin(), accepted.end(), option) == accepted.end()) {
            return Texts::tr("неизвестный параметр: %1").arg(words[i]);
        }
        QStringList& values = arguments.given[QLatin1String(option->name)];
        if (option->valueName == nullptr) {
            if (value) {
                return Texts::tr("%1 не берёт значения").arg(word);
            }
            // A switch given twice keeps one empty value and is not refused as given twice.
            values = QStringList{QString()};
            continue;
        }
        // Without "=" the value is the next word, even one that starts with a dash: "--output -x"
        // writes to "-x".
        if (!value) {
            if (i + 1 >= words.size()) {
                return Texts::tr("после %1 нужно значение").arg(word);
            }
            value = words[++i];
        }
        // The value check runs before the duplicate test, so a bad second value is reported for
        // its content.
        if (option->check != nullptr) {
            if (const QString problem = option->check(*value); !problem.isEmpty()) {
                return problem;
            }
        }
        // A non-repeating option given twice is refused even when both values are the same.
        if (!values.isEmpty() && !option->repeats) {
            return Texts::tr("%1 указан дважды").arg(word);
        }
        values << *value;
    }
    // A command that takes no input refuses every loose word.
    if (command.input == nullptr && !arguments.inputs.isEmpty()) {
        return Texts::tr("лишние аргументы: %1").arg(arguments.inputs.join(u' '));
    }
    if (command.input != nullptr && arguments.inputs.isEmpty() && !command.inputOptional) {
        return Texts::tr("не указан входной файл");
    }
    // Reached with two or more inputs; all words after the first are listed as extra.
    if (arguments.inputs.size() > 1) {
        return Texts::tr("лишние аргументы: %1").arg(arguments.inputs.mid(1).join(u' '));
    }
    // Required options are checked only after all words were read, so their place on the line does
    // not matter.
    for (const OptionRow* option : accepted) {
        if (Required(command, *option) && !arguments.given.contains(QLatin1String(option->name))) {
            return Texts::tr("не указан параметр %1").arg(OptionWithValue(*option, true));
        }
    }
    // value(0) gives an empty string when an optional input was left out.
    arguments.input = arguments.inputs.value(0);
    const auto one = [&](const char* name) -> std::optional<QString> {
        const QStringList values = arguments.given.value(QLatin1String(name));
        // Only the first value is taken; every option read this way is non-repeating, so there is
        // only one.
        return values.isEmpty() ? std::nullopt : std::optional<QString>(values.front());
    };
    arguments.output = one("--output");
    arguments.profile = one("--profile");
    arguments.table = one("--table");
    arguments.options = arguments.given.value(QStringLiteral("--option"));
    arguments.force = arguments.given.contains(QStringLiteral("--force"));
    if (const std::optional<QString> frameTime = one("--frame-time")) {
        // toUInt cannot fail here because CheckFrameTime already accepted the same text.
        arguments.frameTime = frameTime->toUInt();
    }
    return {};
}

// Qt's own options, which QApplication takes out of the arguments before the
// editor reads them; each with whether a value follows it. Qt accepts them
// with one dash or two.
struct ToolkitOption {
    // Written with one dash; WithoutToolkitOptions also maps the two-dash spelling onto it.
    const char* name;
    bool takesValue;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
    {"-title", true},
    {"-icon", true},
    {"-name", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-nograb", false},
    {"-dograb", false},
    {"-sync", false},
};

// The arguments as the editor gets them once its QApplication has taken
// Qt's own out; `platform` is set when one names the platform.
QStringList WithoutToolkitOptions(const QStringList& words, bool& platform) {
    // Removes from a copy of the words what QApplication would take out, so the editor's parse
    // here sees the same words as the editor itself. "--" stops the search, and it and all later
    // words are kept.
    QStringList rest;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("--")) {
            rest += words.mid(i);
            break;
        }
        // "--style" becomes "-style" by dropping one dash. "--style fusion" then matches a row
        // that takes a value, and both words are dropped.
        const QString name = words[i].startsWith(QLatin1String("--")) ? words[i].mid(1) : words[i];
        const auto found =
            std::find_if(std::begin(ToolkitOptions), std::end(ToolkitOptions),
                         [&](const ToolkitOption& o) { return name == QLatin1String(o.name); });
        if (found == std::end(ToolkitOptions)) {
            rest << words[i];
            continue;
        }
        // Remembers any -platform, since choosing a platform means the editor does not need
        // DISPLAY.
        platform = platform || name == QLatin1String("-platform");
        if (found->takesValue) {
            // The value is skipped with its option; if the option was the last word, the loop just
            // ends.
            ++i;
        }
    }
    return rest;
}

// Whether the editor would find no display: on Linux, neither an X nor a
// Wayland display, and no platform chosen.
bool DisplayMissing(bool platformArgument) {
#if defined(Q_OS_LINUX)
    // Setting QT_QPA_PLATFORM also counts as choosing a platform, as -platform does.
    return !platformArgument && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    Q_UNUSED(platformArgument);
    return false;
#endif
}

// The usage of everything but a named command: the editor, and the commands'
// names.
QString GeneralUsage() {
    // The editor's row (empty name) and the --help and --version rows (leading dash) are left out
    // of the list of command names.
    QStringList names;
    for (const CommandEntry& command : Commands) {
        if (*command.name != '\0' && *command.name != '-') {
            names << QLatin1String(command.name);
        }
    }
    return Texts::tr("%1 | dover444 КОМАНДА ... (%2)")
        .arg(Synopsis(EditorEntry()), names.join(QStringLiteral(", ")));
}

// ---------------------------------------------------------------------------
// The help, as sections that --help prints as text and the manual page as roff.

struct HelpItem {
    QString term;
    QString text;
};

struct HelpSection {
    // Help sections with no title print as plain text in --help and go under the description
    // heading in the manual page.
    QString title; // empty: the introduction
    QString text;
    std::vector<HelpItem> items;
};

QString Summary() {
    return Texts::tr("редактор анимаций для светодиодного куба 4×4×4");
}

// Sections come in this order: introduction, commands, options, durations, profiles, profile
// options, exit codes. Each help() runs here, so the text is in the language loaded at that
// moment.
std::vector<HelpSection> HelpSections() {
    std::vector<HelpSection> sections;
    sections.push_back({QString(),
                        Texts::tr("Без команды открывает редактор. Команды работают без окна и без "
                                  "дисплея, в языке, который выбран в редакторе."),
                        {}});
    HelpSection usage{Texts::tr("Команды"), QString(), {}};
    for (const CommandEntry& command : Commands) {
        usage.items.push_back({Synopsis(command), command.help()});
    }
    sections.push_back(std::move(usage));
    HelpSection options{Texts::tr("Параметры"), QString(), {}};
    for (const OptionRow& option : Options) {
        // An option with a short name is listed both ways, as in "-o ВЫХОД, --output ВЫХОД".
        const QString term = option.shortName != nullptr
                                 ? OptionWithValue(option, true) + QStringLiteral(", ") +
                                       OptionWithValue(option, false)
                                 : OptionWithValue(option, false);
        options.items.push_back({term, option.help()});
    }
    sections.push_back(std::move(options));
    sections.push_back(
        {Texts::tr("Длительности"),
         Texts::tr("Кадр показывается столько, сколько длится: своя длительность кадра (её "
                   "хранит проект), а у остальных кадров — время кадра + 5 мс, как в редакторе. "
                   "Время кадра — из проекта, а для .444 — 100 мс (то есть 105 мс на кадр); "
                   "--frame-time МС задаёт его. Файл, который записала не эта программа, "
                   "заменяется только с --force."),
         {}});
    // The export profiles come from the registry, and the GIF entry is added by hand below because
    // GIF is written through the hook rather than by a profile.
    HelpSection profiles{Texts::tr("Профили"), Texts::tr("Профиль выбирает --profile."), {}};
    for (const ExportProfile& profile : ExportProfiles()) {
        QString text = QStringLiteral("%1 (.%2)")
                           .arg(ProfileDisplayName(profile), QLatin1StringView(profile.extension));
        text += Texts::tr("; параметры: %1").arg(ExportOptionIds(profile.offers));
        if (profile.defaults) {
            text += Texts::tr("; сразу: %1").arg(ExportOptionIds(profile.defaults));
        }
        profiles.items.push_back({QString::fromLatin1(profile.id), text});
    }
    profiles.items.push_back(
        {QStringLiteral("gif"),
         Texts::tr("Анимированный GIF (.gif): canvas — кадры как на компактной картинке "
                   "воспроизведения, 3d — как в живом 3D-виде (без букв слоёв); scale=N (1–8), "
                   "loop, no-loop")});
    sections.push_back(std::move(profiles));
    HelpSection layout{Texts::tr("Параметры профилей"),
                       Texts::tr("--option ИМЯ включает параметр, --option no-ИМЯ выключает."),
                       {}};
    for (const ExportOptionEntry& option : ExportOptionEntries()) {
        layout.items.push_back({QString::fromLatin1(option.id), OptionDisplayName(option)});
    }
    sections.push_back(std::move(layout));
    sections.push_back({Texts::tr("Коды выхода"),
                        Texts::tr("0 — готово; 1 — ошибка (файл и причина в stderr) или у "
                                  "редактора нет дисплея; 2 — неверный вызов."),
                        {}});
    return sections;
}

// `text` broken into lines of at most `width` characters at its blanks, the
// first line after `first`, the others after `indent` blanks.
QString Wrapped(const QString& text, const QString& first, int indent, qsizetype width = 79) {
    // `first` must carry its own trailing blanks, because no space is added before the first word.
    // With width 10, first "ab", indent 2 and "one two three", this gives "abone two\n  three\n".
    QString out = first;
    qsizetype column = first.size();
    bool lineStart = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A line breaks only after it already holds a word, so a word longer than the width stays
        // whole and runs past it.
        if (!lineStart && column + 1 + word.size() > width) {
            out += u'\n' + QString(indent, u' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    // Every wrapped block ends with a newline, so callers just append blocks.
    return out + u'\n';
}

QString HelpText() {
    QString text = QStringLiteral("dover444 — %1.\n").arg(Summary());
    for (const HelpSection& section : HelpSections()) {
        text += u'\n';
        if (!section.title.isEmpty()) {
            text += section.title + QStringLiteral(":\n");
        }
        if (!section.text.isEmpty()) {
            text +=
                Wrapped(section.text, section.title.isEmpty() ? QString() : QStringLiteral("  "),
                        section.title.isEmpty() ? 0 : 2);
        }
        for (const HelpItem& item : section.items) {
            // A short term fits in a 10-column field with its text indented 12, as in "  gif"
            // followed by padding. A longer term, such as a synopsis, takes its own line at 2
            // blanks with its text at 6.
            if (item.term.size() < 10) {
                text += Wrapped(item.text, QStringLiteral("  ") + item.term.leftJustified(10), 12);
            } else {
                text += Wrapped(item.term, QStringLiteral("  "), 6);
                text += Wrapped(item.text, QStringLiteral("      "), 6);
            }
        }
    }
    return text;
}

// Text as roff takes it: backslashes and minus signs escaped, and no line
// that roff would read as a request.
QString Roff(const QString& text) {
    QString out = text;
    // Backslashes are escaped before minus signs. Done the other way round, the backslashes added
    // for '-' would be doubled again.
    out.replace(u'\\', QStringLiteral("\\e"));
    out.replace(u'-', QStringLiteral("\\-"));
    // "\&" is a zero-width mark that keeps a leading '.' or '\'' from being read as a roff
    // request.
    if (out.startsWith(u'.') || out.startsWith(u'\'')) {
        out.prepend(QStringLiteral("\\&"));
    }
    return out;
}

int RunUpload(const Arguments& arguments, const CommandLineHooks&) {
    // The command's own synopsis is passed on so the upload code can show it in its usage
    // messages; the same holds for firmware and script below.
    return RunUploadCommand(arguments.input, arguments.given,
                            Synopsis(*FindCommand(QStringLiteral("upload"))));
}

int RunFirmware(const Arguments& arguments, const CommandLineHooks&) {
    return RunFirmwareCommand(arguments.input, arguments.given,
                              Synopsis(*FindCommand(QStringLiteral("firmware"))));
}

int RunScript(const Arguments& arguments, const CommandLineHooks&) {
    return RunScriptCommand(arguments.input, arguments.given,
                            Synopsis(*FindCommand(QStringLiteral("script"))));
}

int RunHelp(const Arguments&, const CommandLineHooks&) {
    Print(stdout, HelpText());
    return Done;
}

int RunVersion(const Arguments&, const CommandLineHooks&) {
    Print(stdout, QStringLiteral("dover444 %1\n").arg(QLatin1String(ProgramVersion)));
    return Done;
}

// Whether the first argument, which names no command, is meant as one: a bare
// word (no folder, no extension) that is no existing file.
bool MeantAsCommand(const QString& word) {
    // A typo such as "exprot" has no folder, dot or dash and is no existing file, so it is
    // reported as an unknown command. "wave.444" has a dot and is taken as a file to open.
    return !word.isEmpty() && !word.startsWith(u'-') && !word.contains(u'/') &&
           !word.contains(u'.') && !QFileInfo::exists(word)
#if defined(Q_OS_WIN)
           && !word.contains(u'\\') && !word.contains(u':')
#endif
        ;
}

} // namespace

// Expects words without Qt's own options; callers run WithoutToolkitOptions first.
CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    if (!arguments.isEmpty() && MeantAsCommand(arguments.front())) {
        line.Error = Texts::tr("нет такой команды: %1").arg(arguments.front());
        return line;
    }
    Arguments parsed;
    // Parsing against the editor row allows only --cube, --baud and one optional file.
    line.Error = ParseWords(arguments, EditorEntry(), parsed);
    if (!line.Error.isEmpty()) {
        return line;
    }
    line.OpenPath = parsed.input;
    // value(0) gives an empty port when --cube is absent, and toInt of an empty string gives 0
    // when --baud is absent. The check on --baud already made any given speed lie in range.
    line.CubePort = parsed.given.value(QStringLiteral("--cube")).value(0);
    line.CubeBaud = parsed.given.value(QStringLiteral("--baud")).value(0).toInt();
    // A speed means nothing without a port, so --baud alone is an error.
    if (line.CubeBaud != 0 && line.CubePort.isEmpty()) {
        line.Error = Texts::tr("--baud задаёт скорость порта --cube, а его нет");
    }
    return line;
}

QString EditorUsage() {
    return Texts::tr("Вызов: %1\n").arg(GeneralUsage());
}

// True for a named command, and also for an editor call that would fail on its words or on a
// missing display. RunCommand can then report the problem without opening a window. argv[0] is
// skipped.
bool IsCommand(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    if (FindCommand(words.value(0)) != nullptr) {
        return true;
    }
    bool platform = false;
    const QStringList editor = WithoutToolkitOptions(words, platform);
    // Qt's options are removed first so they are not taken for wrong editor words.
    return !ParseCommandLine(editor).Error.isEmpty() || DisplayMissing(platform);
}

int RunCommand(int& argc, char** argv, const CommandLineHooks& hooks) {
    // A QCoreApplication is used, so commands need no display; argc is passed by reference as Qt
    // requires.
    QCoreApplication application(argc, argv);
    // The language the editor was last switched to.
    Translations languages;
    languages.Use(SavedLanguage(QSettings()));
    // The words are taken through QCoreApplication::arguments rather than argv; mid(1) drops the
    // program name.
    const QStringList words = QCoreApplication::arguments().mid(1);
    if (const CommandEntry* command = FindCommand(words.value(0))) {
        Arguments arguments;
        if (const QString problem = ParseWords(words.mid(1), *command, arguments);
            !problem.isEmpty()) {
            return Usage(problem, Synopsis(*command));
        }
        // FindCommand never returns the editor row, whose run is null, so `run` is always set
        // here.
        return command->run(arguments, hooks);
    }
    bool platform = false;
    // An editor call lands here when IsCommand found it unusable. A word error is reported first,
    // then a missing display.
    const CommandLine line = ParseCommandLine(WithoutToolkitOptions(words, platform));
    if (!line.Error.isEmpty()) {
        return Usage(line.Error, GeneralUsage());
    }
    if (DisplayMissing(platform)) {
        Print(stderr, Texts::tr("dover444: нет дисплея: редактору нужен DISPLAY или "
                                "WAYLAND_DISPLAY (команды работают и без него: dover444 "
                                "--help)\n"));
        return Failed;
    }
    // Reached for editor words that parse and have a display. Such a call belongs to the editor,
    // so it is reported as wrong usage here.
    return Usage(Texts::tr("этот вызов открывает редактор"), GeneralUsage());
}

QString ManualPage() {
    // The page header carries the program's release date, its version and the translated section
    // name.
    QString page = QStringLiteral(".TH DOVER444 1 %1 \"dover444 %2\" \"%3\"\n")
                       .arg(QLatin1String(ProgramReleaseDate), QLatin1String(ProgramVersion),
                            Roff(Texts::tr("Команды пользователя")));
    // The NAME section is one line, "dover444 \- summary", with the summary escaped for roff.
    page += QStringLiteral(".SH %1\ndover444 \\- %2\n").arg(Texts::tr("ИМЯ"), Roff(Summary()));
    page += QStringLiteral(".SH %1\n").arg(Texts::tr("СИНТАКСИС"));
    for (const CommandEntry& command : Commands) {
        page += QStringLiteral(".B dover444\n");
        // Each synopsis loses its leading "dover444 " because that word is already printed bold by
        // .B on its own line.
        const QString rest = Synopsis(command).mid(QStringLiteral("dover444 ").size());
        if (!rest.isEmpty()) {
            page += Roff(rest) + u'\n';
        }
        page += QStringLiteral(".br\n");
    }
    for (const HelpSection& section : HelpSections()) {
        // An untitled section goes under the description heading, and other titles are shown in
        // upper case.
        page += QStringLiteral(".SH %1\n")
                    .arg(section.title.isEmpty() ? Texts::tr("ОПИСАНИЕ")
                                                 : Roff(section.title.toUpper()));
        if (!section.text.isEmpty()) {
            page += Roff(section.text) + u'\n';
        }
        for (const HelpItem& item : section.items) {
            // Each item becomes a tagged paragraph: the term in bold, then its text indented under
            // it.
            page += QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(item.term), Roff(item.text));
        }
    }
    return page;
}

} // namespace dover
