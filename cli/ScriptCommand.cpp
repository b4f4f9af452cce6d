#include "cli/ScriptCommand.h"

#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"
#include "files/WholeFile.h"
#include "script/EffectScript.h"
#include "script/ScriptRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <optional>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int WrongUsage = 2;
// Far more than any effect needs, and small enough to read at once.
constexpr qint64 MaxScriptFileSize = 1024 * 1024;

void Print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

int Usage(const QString& what) {
    Print(Texts::tr("dover444: %1\nСправка: dover444 --help\n").arg(what));
    return WrongUsage;
}

int Failure(const QString& path, const QString& reason) {
    Print(QStringLiteral("dover444: %1: %2\n").arg(QDir::toNativeSeparators(path), reason));
    return Failed;
}

struct ScriptArguments {
    QString input;
    QString output;
    std::optional<int> frames;
    std::optional<std::uint32_t> seed;
    bool force = false;
};

std::optional<ScriptArguments> Parse(const QStringList& words, int& status) {
    ScriptArguments arguments;
    QStringList inputs;
    std::optional<QString> output;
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
        if (word == QLatin1String("--force")) {
            arguments.force = true;
            continue;
        }
        std::optional<QString> value;
        if (word.startsWith(QLatin1String("--")) && word.contains(u'=')) {
            value = word.section(u'=', 1);
            word = word.section(u'=', 0, 0);
        }
        const bool known = word == QLatin1String("-o") || word == QLatin1String("--output") ||
                           word == QLatin1String("--frames") || word == QLatin1String("--seed");
        if (!known) {
            status = Usage(Texts::tr("неизвестный параметр: %1").arg(words[i]));
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= words.size()) {
                status = Usage(Texts::tr("после %1 нужно значение").arg(word));
                return std::nullopt;
            }
            value = words[++i];
        }
        bool number = false;
        if (word == QLatin1String("--frames")) {
            const int frames = value->toInt(&number);
            if (!number || frames < 1 || frames > MaxScriptFrames || arguments.frames) {
                status = Usage(arguments.frames
                                   ? Texts::tr("%1 указан дважды").arg(word)
                                   : Texts::tr("--frames: нужно целое число от 1 до %1, а не «%2»")
                                         .arg(MaxScriptFrames)
                                         .arg(*value));
                return std::nullopt;
            }
            arguments.frames = frames;
        } else if (word == QLatin1String("--seed")) {
            const uint seed = value->toUInt(&number);
            if (!number || arguments.seed) {
                status = Usage(arguments.seed
                                   ? Texts::tr("%1 указан дважды").arg(word)
                                   : Texts::tr("--seed: нужно целое число от 0 до 4294967295, а "
                                               "не «%1»")
                                         .arg(*value));
                return std::nullopt;
            }
            arguments.seed = seed;
        } else {
            if (output) {
                status = Usage(Texts::tr("%1 указан дважды").arg(word));
                return std::nullopt;
            }
            output = *value;
        }
    }
    if (inputs.size() != 1) {
        status = Usage(inputs.isEmpty()
                           ? Texts::tr("не указан входной файл")
                           : Texts::tr("лишние аргументы: %1").arg(inputs.mid(1).join(u' ')));
        return std::nullopt;
    }
    if (!output) {
        status = Usage(Texts::tr("не указан файл, в который пишутся кадры: -o ВЫХОД.444 или "
                                 "-o ВЫХОД.%1")
                           .arg(QLatin1StringView(ProjectExtension)));
        return std::nullopt;
    }
    const QString extension = ExtensionPart(*output);
    if (extension != QLatin1String("444") && extension != QLatin1StringView(ProjectExtension)) {
        status = Usage(Texts::tr("файл, в который пишутся кадры, должен кончаться на .444 или "
                                 ".%1: %2")
                           .arg(QLatin1StringView(ProjectExtension), *output));
        return std::nullopt;
    }
    arguments.input = inputs.front();
    arguments.output = *output;
    return arguments;
}

} // namespace

int RunScriptCommand(const QStringList& words) {
    int status = WrongUsage;
    const std::optional<ScriptArguments> arguments = Parse(words, status);
    if (!arguments) {
        return status;
    }
    const WholeFile file = ReadWholeFile(arguments->input, MaxScriptFileSize);
    if (!file.problem.isEmpty()) {
        return Failure(arguments->input, file.problem);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString code = decoder(file.bytes);
    if (decoder.hasError()) {
        return Failure(arguments->input, Texts::tr("скрипт — не текст UTF-8"));
    }
    const QString out = arguments->output;
    const bool toProject = ExtensionPart(out) == QLatin1StringView(ProjectExtension);
    if (!arguments->force && QFileInfo::exists(out) && !QFileInfo(out).isDir() &&
        !IsProjectFileAt(out)) {
        return Failure(
            out, Texts::tr("файл уже есть, и записала его не эта программа; --force заменит его"));
    }
    const ScriptSettings settings{arguments->frames, arguments->seed.value_or(0)};
    const ScriptOutput made = RunEffectScript(code, settings);
    if (!made.Ok()) {
        return Failure(arguments->input, made.error.Text());
    }
    QString failure;
    if (toProject) {
        const QString name = FilePart(arguments->input).section(u'.', 0, 0);
        const ProjectScript script{
            name, code, static_cast<std::uint32_t>(arguments->frames.value_or(0)), settings.seed};
        ProjectContent content;
        content.frames = made.frames;
        content.durations = made.durations;
        content.name = name;
        content.scripts = std::span<const ProjectScript>(&script, 1);
        failure = SaveProjectFile(out, content);
    } else {
        failure = SaveAnimationFile(out, made.frames);
        if (failure.isEmpty() && !made.durations.empty()) {
            Print(QStringLiteral("dover444: %1: %2\n")
                      .arg(QDir::toNativeSeparators(out),
                           Texts::tr("у кадров есть свои длительности, а в файле .444 они не "
                                     "хранятся; их сохранит файл .%1")
                               .arg(QLatin1StringView(ProjectExtension))));
        }
    }
    return failure.isEmpty() ? Done : Failure(out, failure);
}

} // namespace dover
