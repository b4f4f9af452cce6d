#include "cli/FirmwareCommands.h"

#include "device/FirmwareImage.h"
#include "device/HardwareProfile.h"
#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"
#include "files/ReplaceFile.h"
#include "files/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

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

// A profile file is a few hundred bytes; anything past this is no profile.
constexpr qint64 MaxProfileFileSize = 1 << 20;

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

// The words of a command: the files named, and the values of its options.
struct Words {
    QStringList files;
    std::optional<QString> hardware;
    std::optional<QString> kind;
    std::optional<QString> output;
};

// Reads --hardware, --kind and -o/--output (each once, "--name=value" too)
// when `withOptions`; the usage status on a wrong word.
std::optional<Words> ReadWords(const QStringList& words, bool withOptions, int& status) {
    Words read;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        if (optionsEnd || !word.startsWith(u'-') || word == QLatin1String("-")) {
            read.files << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        std::optional<QString> value;
        if (word.startsWith(QLatin1String("--")) && word.contains(u'=')) {
            value = word.section(u'=', 1);
            word = word.section(u'=', 0, 0);
        }
        std::optional<QString>* slot = nullptr;
        if (withOptions && word == QLatin1String("--hardware")) {
            slot = &read.hardware;
        } else if (withOptions && word == QLatin1String("--kind")) {
            slot = &read.kind;
        } else if (withOptions &&
                   (word == QLatin1String("-o") || word == QLatin1String("--output"))) {
            slot = &read.output;
        } else {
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
        if (*slot) {
            status = Usage(Texts::tr("%1 указан дважды").arg(word));
            return std::nullopt;
        }
        *slot = value;
    }
    return read;
}

// The profile at `path`, checked; the problem told on stderr.
std::optional<HardwareProfile> LoadProfile(const QString& path) {
    const WholeFile file = ReadWholeFile(path, MaxProfileFileSize);
    if (!file.problem.isEmpty()) {
        Failure(path, file.problem);
        return std::nullopt;
    }
    const ProfileRead read = ReadHardwareProfile(file.bytes);
    if (!read.profile) {
        Failure(path, read.Message());
        return std::nullopt;
    }
    return read.profile;
}

struct Animation {
    FrameBuffer frames;
    std::vector<FrameDuration> durations; // effective, one a frame
};

// A project (with its durations and frame time) or a .444 file (every frame
// the period of the frame-time field's start value), as the editor plays it.
std::optional<Animation> LoadAnimation(const QString& path) {
    if (const QString problem = RegularFileProblem(QFileInfo(path), MaxProjectFileSize);
        !problem.isEmpty()) {
        Failure(path, problem);
        return std::nullopt;
    }
    Animation animation;
    if (IsProjectFileAt(path)) {
        ProjectRead read = ReadProjectFile(path);
        if (!read.problem.isEmpty()) {
            Failure(path, read.problem);
            return std::nullopt;
        }
        animation.durations =
            EffectiveDurations(read.project.durations, read.project.frames.size() / FrameBytes,
                               PeriodDuration(read.project.frameTime.value_or(DefaultFrameTime)));
        animation.frames = std::move(read.project.frames);
        return animation;
    }
    AnimationRead read = ReadAnimationFile(path);
    if (read.problem != AnimationProblem::None) {
        Failure(path, read.problem == AnimationProblem::Unreadable
                          ? Texts::tr("файл не читается: %1").arg(read.reason)
                          : Texts::tr("это не файл анимации .444"));
        return std::nullopt;
    }
    animation.durations =
        EffectiveDurations({}, read.bytes.size() / FrameBytes, DefaultFrameDuration);
    animation.frames = std::move(read.bytes);
    return animation;
}

} // namespace

int RunFirmwareCommand(const QStringList& words) {
    int status = WrongUsage;
    const std::optional<Words> read = ReadWords(words, true, status);
    if (!read) {
        return status;
    }
    FirmwareKind kind = FirmwareKind::Player;
    if (read->kind == QLatin1String("receiver")) {
        kind = FirmwareKind::Receiver;
    } else if (read->kind && *read->kind != QLatin1String("player")) {
        return Usage(Texts::tr("--kind: нужно player или receiver, а не «%1»").arg(*read->kind));
    }
    if (!read->hardware) {
        return Usage(Texts::tr("не указан профиль подключения куба: --hardware ФАЙЛ.cube.json"));
    }
    if (!read->output) {
        return Usage(Texts::tr("не указан выходной файл: -o ФАЙЛ.hex"));
    }
    const qsizetype inputs = kind == FirmwareKind::Player ? 1 : 0;
    if (read->files.size() != inputs) {
        return Usage(
            read->files.size() < inputs
                ? Texts::tr("не указан входной файл")
                : Texts::tr("лишние аргументы: %1").arg(read->files.mid(inputs).join(u' ')));
    }

    const std::optional<HardwareProfile> profile = LoadProfile(*read->hardware);
    if (!profile) {
        return Failed;
    }
    std::optional<Animation> animation = Animation{};
    if (kind == FirmwareKind::Player) {
        animation = LoadAnimation(read->files.front());
        if (!animation) {
            return Failed;
        }
    }
    const FirmwareHex image =
        MakeFirmwareHex(kind, *profile, animation->frames, animation->durations);
    if (!image.Ok()) {
        return Failure(kind == FirmwareKind::Player ? read->files.front() : *read->hardware,
                       image.problem);
    }
    if (kind == FirmwareKind::Player) {
        Print(stdout, FlashUseText(image.use) + u'\n');
    }
    if (const QString problem = ReplaceFile(
            *read->output, [&](QIODevice& device) { return WriteAll(device, image.hex); });
        !problem.isEmpty()) {
        return Failure(*read->output, problem);
    }
    return Done;
}

int RunHardwareCommand(const QStringList& words) {
    int status = WrongUsage;
    const std::optional<Words> read = ReadWords(words, false, status);
    if (!read) {
        return status;
    }
    if (read->files.size() != 1) {
        return Usage(read->files.isEmpty()
                         ? Texts::tr("не указан профиль подключения куба")
                         : Texts::tr("лишние аргументы: %1").arg(read->files.mid(1).join(u' ')));
    }
    const std::optional<HardwareProfile> profile = LoadProfile(read->files.front());
    if (!profile) {
        return Failed;
    }
    QStringList lines = PinTableLines(*profile);
    const ProfileRead receiver = CheckForReceiver(*profile);
    lines << (receiver.profile ? Texts::tr("Годится для приёмника и проигрывателя.")
                               : Texts::tr("Только для проигрывателя: %1").arg(receiver.Message()));
    Print(stdout, lines.join(u'\n') + u'\n');
    return Done;
}

} // namespace dover
