/*
 * Runs the script command. Parse turns the table's options into ScriptArguments and checks OUT's
 * extension. The script file is then read, decoded as UTF-8 and run by RunEffectScript. Its frames
 * are saved either as a project, with the durations and the script, or as a .444 file.
 * CheckScriptFrames and CheckScriptSeed are the per-option checks, so Parse converts the values
 * without checking them again.
 */
#include "cli/ScriptCommand.h"

#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"
#include "files/WholeFile.h"
#include "script/EffectScript.h"
#include "script/ScriptRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>

#include <cstdio>
#include <optional>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

using namespace command;

// Far more than any effect needs, and small enough to read at once.
constexpr qint64 MaxScriptFileSize = 1024 * 1024;

struct ScriptArguments {
    QString input;
    QString output;
    std::optional<int> frames;
    std::optional<std::uint32_t> seed;
    bool force = false;
};

// The first value given for the option, or nullopt when it is absent.
std::optional<QString> One(const QMap<QString, QStringList>& given, const char* name) {
    const QStringList values = given.value(QLatin1String(name));
    return values.isEmpty() ? std::nullopt : std::optional<QString>(values.front());
}

// The script's arguments from what the table parsed (each value checked by
// its option's row); the usage status when they make no run.
std::optional<ScriptArguments> Parse(const QString& input, const QMap<QString, QStringList>& given,
                                     const QString& usage, int& status) {
    ScriptArguments arguments;
    const std::optional<QString> output = One(given, "--output");
    if (const std::optional<QString> frames = One(given, "--frames")) {
        arguments.frames = frames->toInt();
    }
    if (const std::optional<QString> seed = One(given, "--seed")) {
        arguments.seed = seed->toUInt();
    }
    arguments.force = given.contains(QStringLiteral("--force"));
    Q_ASSERT(output); // the table refuses a call without it
    // OUT's extension alone chooses the format; anything but .444 or the project extension, such
    // as out.txt, is wrong usage.
    const QString extension = ExtensionPart(*output);
    if (extension != QLatin1String("444") && extension != QLatin1StringView(ProjectExtension)) {
        status = Usage(Texts::tr("файл, в который пишутся кадры, должен кончаться на .444 или "
                                 ".%1: %2")
                           .arg(QLatin1StringView(ProjectExtension), *output),
                       usage);
        return std::nullopt;
    }
    arguments.input = input;
    arguments.output = *output;
    return arguments;
}

} // namespace

QString CheckScriptFrames(const QString& value) {
    bool number = false;
    const int frames = value.toInt(&number);
    // Accepts integers from 1 to MaxScriptFrames; "0", "2.5" or "ten" all get the message.
    return number && frames >= 1 && frames <= MaxScriptFrames
               ? QString()
               : Texts::tr("--frames: нужно целое число от 1 до %1, а не «%2»")
                     .arg(MaxScriptFrames)
                     .arg(value);
}

QString CheckScriptSeed(const QString& value) {
    bool number = false;
    // Accepts any value toUInt accepts, which is the whole 32-bit unsigned range.
    value.toUInt(&number);
    return number ? QString()
                  : Texts::tr("--seed: нужно целое число от 0 до 4294967295, а не «%1»").arg(value);
}

QString ScriptCommandHelp() {
    return Texts::tr("Запускает скрипт эффекта (JavaScript) и пишет его кадры в ВЫХОД.444 или "
                     "в проект ВЫХОД.d444, который хранит и длительности кадров, и сам скрипт. "
                     "--frames N (от 1 до %1) — сколько кадров, --seed S — начало random(); "
                     "тот же скрипт с тем же --seed даёт те же байты.")
        .arg(MaxScriptFrames);
}

int RunScriptCommand(const QString& input, const QMap<QString, QStringList>& given,
                     const QString& usage) {
    // Preset for Parse, which sets it only when it refuses.
    int status = WrongUsage;
    const std::optional<ScriptArguments> arguments = Parse(input, given, usage, status);
    if (!arguments) {
        return status;
    }
    const Expected<QByteArray> file = ReadWholeFile(arguments->input, MaxScriptFileSize);
    if (!file) {
        return FailAt(arguments->input, file.message());
    }
    // Stateless, so a sequence cut off at the end of the file counts as an error instead of being
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString code = decoder(*file);
    if (decoder.hasError()) {
        return FailAt(arguments->input, Texts::tr("скрипт — не текст UTF-8"));
    }
    const QString out = arguments->output;
    const bool toProject = ExtensionPart(out) == QLatin1StringView(ProjectExtension);
    // Checked before the script runs. An existing file that is neither a directory nor a project
    // is replaced only with --force; an existing project is overwritten without it.
    if (!arguments->force && QFileInfo::exists(out) && !QFileInfo(out).isDir() &&
        !IsProjectFileAt(out)) {
        return FailAt(
            out, Texts::tr("файл уже есть, и записала его не эта программа; --force заменит его"));
    }
    // Without --seed the seed is 0, so runs without it are repeatable too.
    const ScriptSettings settings{arguments->frames, arguments->seed.value_or(0)};
    const ScriptOutput made = RunEffectScript(code, settings);
    if (!made.Ok()) {
        return FailAt(arguments->input, made.error.Text());
    }
    Expected<void> saved;
    if (toProject) {
        // The project and the script are named after the input up to its first dot: fire.v2.js
        // gives fire.
        const QString name = FilePart(arguments->input).section(u'.', 0, 0);
        const ProjectScript script{
            name, code, static_cast<std::uint32_t>(arguments->frames.value_or(0)), settings.seed};
        ProjectContent content;
        content.frames = made.frames;
        content.durations = made.durations;
        content.name = name;
        // A one-element span over the local script, which lives until the save that reads it has
        // returned.
        content.scripts = std::span<const ProjectScript>(&script, 1);
        saved = SaveProjectFile(out, content);
    } else {
        saved = SaveAnimationFile(out, made.frames);
        // Durations that the .444 file cannot keep only give a note on stderr after a successful
        // save; the command still succeeds.
        if (saved && !made.durations.empty()) {
            Print(stderr,
                  QStringLiteral("dover444: %1: %2\n")
                      .arg(QDir::toNativeSeparators(out),
                           Texts::tr("у кадров есть свои длительности, а в файле .444 они не "
                                     "хранятся; их сохранит файл .%1")
                               .arg(QLatin1StringView(ProjectExtension))));
        }
    }
    return saved ? Done : FailAt(out, saved.message());
}

} // namespace dover
