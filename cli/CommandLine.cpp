#include "cli/CommandLine.h"

#include "ProgramVersion.h"
#include "cli/ScriptCommand.h"
#include "files/AnimationFormat.h"
#include "files/Counted.h"
#include "files/ExportProfiles.h"
#include "files/FirmwareExport.h"
#include "files/ProjectFormat.h"
#include "files/TableImport.h"
#include "files/WholeFile.h"
#include "model/FrameStore.h"
#include "translations/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int WrongUsage = 2;

// The options a command takes.
enum Accepted : unsigned {
    OutputOption = 0x01,
    ProfileOption = 0x02,
    LayoutOption = 0x04,
    ForceOption = 0x08,
    FrameTimeOption = 0x10,
    TableOption = 0x20,
};
// A command that reads the words after its name itself.
constexpr unsigned OwnOptions = 0x40;

struct Arguments {
    QString input;
    std::optional<QString> output;
    std::optional<QString> profile;
    QStringList options; // the --option words, in order
    std::optional<QString> table;
    std::optional<std::uint32_t> frameTime; // ms, as the frame-time field
    bool force = false;
    QStringList words; // a command with OwnOptions: the words after its name
};

using CommandRun = int (*)(const Arguments& arguments, const CommandLineHooks& hooks);

struct CommandEntry {
    const char* name;
    unsigned accepts;
    CommandRun run;
};

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

int Usage(const QString& what) {
    Print(stderr, Texts::tr("dover444: %1\nСправка: dover444 --help\n").arg(what));
    return WrongUsage;
}

int Failure(const QString& path, const QString& reason) {
    Print(stderr, QStringLiteral("dover444: %1: %2\n").arg(QDir::toNativeSeparators(path), reason));
    return Failed;
}

void Note(const QString& path, const QString& text) {
    Print(stderr, QStringLiteral("dover444: %1: %2\n").arg(QDir::toNativeSeparators(path), text));
}

// An animation as the export and info commands take it in.
struct Input {
    FrameBuffer frames;
    DurationBuffer durations; // own ones, or empty (a .444 file: always)
    std::optional<std::uint32_t> frameTime;
    bool project = false;
    QString name;
    QString exportProfile;
    ExportOptions exportOptions;
};

QString AnimationProblemText(const AnimationRead& read) {
    switch (read.problem) {
    case AnimationProblem::Empty:
        return Texts::tr("файл пустой: в нём нет ни одного кадра");
    case AnimationProblem::NotWholeFrames:
        return Texts::tr("размер файла %1 байт не делится на 8: это не файл кадров").arg(read.size);
    case AnimationProblem::TooLarge:
        return Texts::tr("файл слишком большой (%1 байт): открываются файлы не больше %2 МБ")
            .arg(read.size)
            .arg(MaxAnimationFileSize / (1024 * 1024));
    case AnimationProblem::NoMemory:
        return Texts::tr("не хватает памяти для %1 байт").arg(read.size);
    default:
        return Texts::tr("файл не читается: %1").arg(read.reason);
    }
}

// Reads a project file (found by its first bytes) or a .444 file, whole and
// checked; a problem is told on stderr.
std::optional<Input> LoadInput(const QString& path) {
    if (const QString problem = RegularFileProblem(QFileInfo(path), MaxProjectFileSize);
        !problem.isEmpty()) {
        Failure(path, problem);
        return std::nullopt;
    }
    Input input;
    if (IsProjectFileAt(path)) {
        ProjectRead read = ReadProjectFile(path);
        if (!read.problem.isEmpty()) {
            Failure(path, read.problem);
            return std::nullopt;
        }
        input.frames = std::move(read.project.frames);
        input.durations = std::move(read.project.durations);
        input.frameTime = read.project.frameTime;
        input.project = true;
        input.name = read.project.name;
        input.exportProfile = read.project.exportProfile;
        input.exportOptions = read.project.exportOptions;
        return input;
    }
    AnimationRead read = ReadAnimationFile(path);
    if (read.problem != AnimationProblem::None) {
        Failure(path, AnimationProblemText(read));
        return std::nullopt;
    }
    input.frames = std::move(read.bytes);
    return input;
}

// The frame time of the frames without a duration of their own: --frame-time,
// else the project's, else the frame-time field's start value.
long long FrameTimeFor(const Input& input, const Arguments& arguments) {
    if (arguments.frameTime) {
        return *arguments.frameTime;
    }
    return input.frameTime ? static_cast<long long>(*input.frameTime) : DefaultFrameTime;
}

// The durations the outputs get, as the editor plays them: each frame's own,
// else the period of the frame time.
std::vector<FrameDuration> DurationsFor(const Input& input, const Arguments& arguments) {
    return EffectiveDurations(input.durations, input.frames.size() / FrameBytes,
                              PeriodDuration(FrameTimeFor(input, arguments)));
}

// The path less its last extension ("dir/wave.444" -> "dir/wave").
QString WithoutExtension(const QString& path) {
    const QString extension = ExtensionPart(path);
    return extension.isEmpty() && !FilePart(path).endsWith(u'.')
               ? path
               : path.chopped(extension.size() + 1);
}

// Where an output goes: OUT, or into the folder OUT names, or beside IN;
// `extension` (with its dot, or empty) follows the name taken from IN.
QString OutputPath(const Arguments& arguments, const QString& extension) {
    const QString stem = FilePart(WithoutExtension(arguments.input));
    if (!arguments.output) {
        return WithoutExtension(arguments.input) + extension;
    }
    if (QFileInfo(*arguments.output).isDir()) {
        return QDir(*arguments.output).filePath(stem + extension);
    }
    return *arguments.output;
}

// The options a profile is written with: its own, changed by the --option
// words ("msb" sets one, "no-msb" clears it). Nothing when a word is wrong.
std::optional<ExportOptions> ChosenOptions(const QStringList& words, ExportOptions start,
                                           ExportOptions offered, const QString& profileId,
                                           int& status) {
    ExportOptions options = start;
    for (const QString& word : words) {
        const bool clear = word.startsWith(QLatin1String("no-"));
        const std::optional<ExportOption> option = FindExportOption(clear ? word.mid(3) : word);
        if (!option) {
            status = Usage(Texts::tr("нет такого параметра: %1").arg(word));
            return std::nullopt;
        }
        if (!offered.testFlag(*option)) {
            status = Usage(Texts::tr("у профиля %1 нет параметра %2").arg(profileId, word));
            return std::nullopt;
        }
        options.setFlag(*option, !clear);
    }
    return options;
}

// Stops before a file that the program did not write would be replaced.
bool MayReplace(const QString& path, bool force, bool (*ours)(const QString&)) {
    if (force || !QFileInfo::exists(path) || QFileInfo(path).isDir() || ours(path)) {
        return true;
    }
    Failure(path, Texts::tr("файл уже есть, и записала его не эта программа; --force заменит его"));
    return false;
}

int RunExport(const Arguments& arguments, const CommandLineHooks& hooks) {
    const std::optional<Input> input = LoadInput(arguments.input);
    if (!input) {
        return Failed;
    }
    const std::vector<FrameDuration> durations = DurationsFor(*input, arguments);
    int status = Done;
    if (arguments.profile == QLatin1String("gif")) {
        const QString out = OutputPath(arguments, QStringLiteral(".gif"));
        if (!hooks.exportGif) {
            return Failure(out, Texts::tr("GIF из командной строки появится в следующей версии"));
        }
        if (!MayReplace(out, arguments.force, [](const QString&) { return false; })) {
            return Failed;
        }
        const HookAnswer answer =
            hooks.exportGif({input->frames, durations, input->name}, out, arguments.options);
        if (answer.wrongUsage) {
            return Usage(answer.problem);
        }
        return answer.problem.isEmpty() ? Done : Failure(out, answer.problem);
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
        for (FirmwareTable table : tables) {
            if (!MayReplace(TablePath(table, saved), arguments.force, IsReplaceableExport)) {
                return Failed;
            }
        }
        for (FirmwareTable table : tables) {
            const QString path = TablePath(table, saved);
            const QString failure = SaveExportFile(TableProfile(table), path,
                                                   {input->frames, durations, name, *options});
            if (!failure.isEmpty()) {
                return Failure(path, failure);
            }
        }
        return Done;
    }
    const ExportProfile* profile = FindExportProfile(*arguments.profile);
    if (profile == nullptr) {
        return Usage(Texts::tr("нет такого профиля: %1").arg(*arguments.profile));
    }
    const std::optional<ExportOptions> options =
        ChosenOptions(arguments.options, profile->defaults, profile->offers,
                      QString::fromLatin1(profile->id), status);
    if (!options) {
        return status;
    }
    const QString out = OutputPath(arguments, u'.' + QLatin1String(profile->extension));
    const QByteArray name = TableName(EffectNameBytes(WithoutExtension(out)));
    if (!MayReplace(out, arguments.force, IsReplaceableExport)) {
        return Failed;
    }
    const QString failure =
        SaveExportFile(*profile, out, {input->frames, durations, name, *options});
    return failure.isEmpty() ? Done : Failure(out, failure);
}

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

int RunImport(const Arguments& arguments, const CommandLineHooks&) {
    const QString out = OutputPath(arguments, QStringLiteral(".444"));
    const QString extension = ExtensionPart(out);
    const bool toProject = extension == QLatin1StringView(ProjectExtension);
    if (!toProject && extension != QLatin1String("444")) {
        return Usage(Texts::tr("файл, в который читается анимация, должен кончаться на .444 или "
                               ".%1: %2")
                         .arg(QLatin1StringView(ProjectExtension), out));
    }
    ImportRequest request;
    if (arguments.profile) {
        request.profile = FindExportProfile(*arguments.profile);
        if (request.profile == nullptr || request.profile->read == nullptr) {
            return Usage(
                Texts::tr("нет профиля, который читается, с именем %1").arg(*arguments.profile));
        }
    }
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
    request.table = arguments.table.value_or(QString());

    ImportedAnimation animation;
    std::optional<std::uint32_t> frameTime = arguments.frameTime;
    QString profileId;
    ExportOptions profileOptions;
    if (const QString problem = RegularFileProblem(QFileInfo(arguments.input), MaxImportFileSize);
        !problem.isEmpty()) {
        return Failure(arguments.input, problem);
    }
    if (IsProjectFileAt(arguments.input)) {
        ProjectRead read = ReadProjectFile(arguments.input);
        if (!read.problem.isEmpty()) {
            return Failure(arguments.input, read.problem);
        }
        const Project& project = read.project;
        animation.frames.assign(project.frames.begin(), project.frames.end());
        animation.durations.assign(project.durations.begin(), project.durations.end());
        if (!frameTime) {
            frameTime = read.project.frameTime;
        }
        profileId = read.project.exportProfile;
        profileOptions = read.project.exportOptions;
    } else {
        ImportResult read = ImportTableFile(arguments.input, request);
        if (!read.problem.isEmpty()) {
            return Failure(arguments.input,
                           read.candidates.empty()
                               ? read.problem
                               : read.problem + u'\n' + CandidatesText(read.candidates));
        }
        animation = std::move(read.animation);
        profileId = QString::fromLatin1(read.profile->id);
        profileOptions = read.options;
    }
    if (!MayReplace(out, arguments.force, IsProjectFileAt)) {
        return Failed;
    }
    QString failure;
    if (toProject) {
        ProjectContent content;
        content.frames = animation.frames;
        content.durations = animation.durations;
        content.frameTime = frameTime;
        content.name = FilePart(WithoutExtension(arguments.input));
        content.exportProfile = profileId;
        content.exportOptions = profileOptions;
        failure = SaveProjectFile(out, content);
    } else {
        failure = SaveAnimationFile(out, animation.frames);
        if (failure.isEmpty() && AnyOwnDuration(animation.durations)) {
            Note(out, Texts::tr("у кадров есть свои длительности, а в файле .444 они не "
                                "хранятся; их сохранит файл .%1")
                          .arg(QLatin1StringView(ProjectExtension)));
        }
    }
    return failure.isEmpty() ? Done : Failure(out, failure);
}

int RunInfo(const Arguments& arguments, const CommandLineHooks&) {
    const std::optional<Input> input = LoadInput(arguments.input);
    if (!input) {
        return Failed;
    }
    const QLocale locale; // the interface language's
    const std::size_t count = input->frames.size() / FrameBytes;
    const std::vector<FrameDuration> durations = DurationsFor(*input, {});
    const auto [shortest, longest] = std::minmax_element(durations.begin(), durations.end());
    std::set<std::uint64_t> distinct;
    std::size_t empty = 0;
    std::uint64_t lit = 0;
    for (std::size_t f = 0; f < count; ++f) {
        std::uint64_t frame = 0;
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            frame |= std::uint64_t{input->frames[f * FrameBytes + b]} << (8 * b);
        }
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
    QString timing = *shortest == *longest
                         ? Texts::tr("по %1 мс на кадр").arg(*shortest)
                         : Texts::tr("от %1 до %2 мс на кадр").arg(*shortest).arg(*longest);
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
    lines << Texts::tr("Горит светодиодов: в среднем %1 из 64")
                 .arg(locale.toString(static_cast<double>(lit) / static_cast<double>(count), 'f',
                                      1));
    if (!input->exportProfile.isEmpty()) {
        const ExportProfile* profile = FindExportProfile(input->exportProfile);
        lines << Texts::tr("Экспорт: %1%2, параметры: %3")
                     .arg(input->exportProfile,
                          profile != nullptr
                              ? QStringLiteral(" (%1)").arg(ProfileDisplayName(*profile))
                              : QString(),
                          ExportOptionIds(input->exportOptions));
    }
    Print(stdout, lines.join(u'\n') + u'\n');
    return Done;
}

constexpr CommandEntry Commands[] = {
    {"export", OutputOption | ProfileOption | LayoutOption | ForceOption | FrameTimeOption,
     RunExport},
    {"import",
     OutputOption | ProfileOption | LayoutOption | ForceOption | FrameTimeOption | TableOption,
     RunImport},
    {"info", 0, RunInfo},
    {"script", OwnOptions,
     [](const Arguments& arguments, const CommandLineHooks&) {
         return RunScriptCommand(arguments.words);
     }},
};

const CommandEntry* FindCommand(const QString& name) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&](const CommandEntry& c) { return name == QLatin1String(c.name); });
    return found == std::end(Commands) ? nullptr : found;
}

QString HelpText() {
    QString text = Texts::tr(
        "dover444 — редактор анимаций для светодиодного куба 4×4×4.\n"
        "\n"
        "Без аргументов открывает редактор. Команды работают без окна и без дисплея:\n"
        "\n"
        "  dover444 export ВХОД [--profile ПРОФИЛЬ] [--option ПАРАМЕТР]... [-o ВЫХОД]\n"
        "                       [--force] [--frame-time МС]\n"
        "      Таблица для прошивки из файла .444 или проекта .d444. Без --profile —\n"
        "      таблицы C и ассемблера, те же, что пишет сохранение анимации как ВЫХОД.444\n"
        "      (-o dir/wave даёт dir/wave.c и dir/wave.asm с именем effect_wave; без -o —\n"
        "      рядом с ВХОДОМ). С профилем ВЫХОД — файл, который пишется (без -o — рядом\n"
        "      с ВХОДОМ, с расширением профиля; папка — в неё).\n"
        "  dover444 import ВХОД [-o ВЫХОД.444|ВЫХОД.d444] [--profile ПРОФИЛЬ]\n"
        "                       [--option ПАРАМЕТР]... [--table ИМЯ] [--force] [--frame-time МС]\n"
        "      Анимация из таблицы (.c, .h, .asm, .s, .bin), из .444 или из проекта.\n"
        "      Массивы C из байтов (0x.., десятичные, 0b.., B01010101) — по 8 байт на кадр;\n"
        "      если массивов несколько, --table выбирает один.\n"
        "  dover444 info ВХОД\n"
        "      Число кадров, длительность и краткая сводка файла .444 или проекта.\n"
        "  dover444 script ЭФФЕКТ.js [--frames N] [--seed S] -o ВЫХОД.444|ВЫХОД.d444 [--force]\n"
        "      Кадры из скрипта эффекта на JavaScript (led(x, y, z, t) или frame(t)); в\n"
        "      проект — с длительностями duration(t) и самим скриптом. Тот же скрипт и\n"
        "      то же S дают тот же файл; ошибка скрипта — код 1, строка и столбец в stderr.\n"
        "  dover444 --help | --version\n"
        "\n"
        "Кадр показывается столько, сколько длится: своя длительность кадра (её хранит\n"
        "проект), а у остальных кадров — время кадра + 5 мс, как в редакторе. Время\n"
        "кадра — из проекта, а для .444 — 100 мс (то есть 105 мс на кадр); --frame-time МС\n"
        "задаёт его. Файл, который записала не эта программа, заменяется только\n"
        "с --force.\n"
        "\n"
        "Профили (--profile):\n");
    for (const ExportProfile& profile : ExportProfiles()) {
        text += QStringLiteral("  %1 %2 (.%3)")
                    .arg(QString::fromLatin1(profile.id).leftJustified(6),
                         ProfileDisplayName(profile), QLatin1StringView(profile.extension));
        text += Texts::tr("; параметры: %1").arg(ExportOptionIds(profile.offers));
        if (profile.defaults) {
            text += Texts::tr("; сразу: %1").arg(ExportOptionIds(profile.defaults));
        }
        text += u'\n';
    }
    text +=
        Texts::tr("  gif    Анимированный GIF (.gif): canvas — кадры как на компактной картинке\n"
                  "         воспроизведения, 3d — как в живом 3D-виде (без букв слоёв);\n"
                  "         scale=N (1–8), loop, no-loop\n"
                  "\n"
                  "Параметры (--option ИМЯ включает, --option no-ИМЯ выключает):\n");
    for (const ExportOptionEntry& option : ExportOptionEntries()) {
        text +=
            QStringLiteral("  %1 %2\n")
                .arg(QString::fromLatin1(option.id).leftJustified(11), OptionDisplayName(option));
    }
    text += Texts::tr("\nКоды выхода: 0 — готово, 1 — ошибка (файл и причина в stderr), "
                      "2 — неверный вызов.\n");
    return text;
}

// Reads the options after the command; the usage status on a wrong one.
std::optional<Arguments> ParseArguments(const QStringList& words, unsigned accepts, int& status) {
    Arguments arguments;
    QStringList inputs;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        if (optionsEnd || !word.startsWith(u'-') || word == QLatin1String("-")) {
            inputs << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        QString value;
        bool inlineValue = false;
        if (word.startsWith(QLatin1String("--")) && word.contains(u'=')) {
            value = word.section(u'=', 1);
            word = word.section(u'=', 0, 0);
            inlineValue = true;
        }
        const struct {
            const char* name;
            const char* shortName;
            Accepted flag;
        } options[] = {
            {"--output", "-o", OutputOption},           {"--profile", nullptr, ProfileOption},
            {"--option", nullptr, LayoutOption},        {"--force", nullptr, ForceOption},
            {"--frame-time", nullptr, FrameTimeOption}, {"--table", nullptr, TableOption}};
        const auto option =
            std::find_if(std::begin(options), std::end(options), [&](const auto& o) {
                return word == QLatin1String(o.name) ||
                       (o.shortName != nullptr && word == QLatin1String(o.shortName));
            });
        if (option == std::end(options) || (accepts & option->flag) == 0) {
            status = Usage(Texts::tr("неизвестный параметр: %1").arg(words[i]));
            return std::nullopt;
        }
        if (option->flag == ForceOption) {
            if (inlineValue) {
                status = Usage(Texts::tr("--force не берёт значения"));
                return std::nullopt;
            }
            arguments.force = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= words.size()) {
                status = Usage(Texts::tr("после %1 нужно значение").arg(word));
                return std::nullopt;
            }
            value = words[++i];
        }
        const auto once = [&](auto& slot) {
            if (slot) {
                status = Usage(Texts::tr("%1 указан дважды").arg(word));
                return false;
            }
            slot = value;
            return true;
        };
        bool ok = true;
        switch (option->flag) {
        case OutputOption:
            ok = once(arguments.output);
            break;
        case ProfileOption:
            ok = once(arguments.profile);
            break;
        case TableOption:
            ok = once(arguments.table);
            break;
        case LayoutOption:
            arguments.options << value;
            break;
        case FrameTimeOption: {
            bool number = false;
            const uint milliseconds = value.toUInt(&number);
            if (!number || milliseconds > MaxTableFrameTime) {
                status = Usage(Texts::tr("--frame-time: нужно целое число миллисекунд от 0 до %1, "
                                         "а не «%2»")
                                   .arg(MaxTableFrameTime)
                                   .arg(value));
                return std::nullopt;
            }
            if (arguments.frameTime) {
                status = Usage(Texts::tr("%1 указан дважды").arg(word));
                return std::nullopt;
            }
            arguments.frameTime = milliseconds;
            break;
        }
        case ForceOption:
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (inputs.size() != 1) {
        status = Usage(inputs.isEmpty()
                           ? Texts::tr("не указан входной файл")
                           : Texts::tr("лишние аргументы: %1").arg(inputs.mid(1).join(u' ')));
        return std::nullopt;
    }
    arguments.input = inputs.front();
    return arguments;
}

} // namespace

bool IsCommand(int argc, char** argv) {
    if (argc < 2) {
        return false;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    return FindCommand(first) != nullptr || first == QLatin1String("--help") ||
           first == QLatin1String("-h") || first == QLatin1String("--version");
}

int RunCommand(int& argc, char** argv, const CommandLineHooks& hooks) {
    QCoreApplication application(argc, argv);
    // The language the editor was last switched to.
    Translations languages;
    languages.Use(SavedLanguage(QSettings()));
    const QStringList words = QCoreApplication::arguments().mid(1);
    const QString first = words.value(0);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        Print(stdout, HelpText());
        return words.size() == 1 ? Done : Usage(Texts::tr("лишние аргументы после %1").arg(first));
    }
    if (first == QLatin1String("--version")) {
        Print(stdout, QStringLiteral("dover444 %1\n").arg(QLatin1String(ProgramVersion)));
        return words.size() == 1 ? Done : Usage(Texts::tr("лишние аргументы после %1").arg(first));
    }
    const CommandEntry* command = FindCommand(first);
    if (command == nullptr) {
        return Usage(Texts::tr("нет такой команды: %1").arg(first));
    }
    if ((command->accepts & OwnOptions) != 0) {
        Arguments own;
        own.words = words.mid(1);
        return command->run(own, hooks);
    }
    int status = WrongUsage;
    const std::optional<Arguments> arguments =
        ParseArguments(words.mid(1), command->accepts, status);
    if (!arguments) {
        return status;
    }
    return command->run(*arguments, hooks);
}

} // namespace dover
