/*
 * Runs the firmware, hardware and sketch commands. Each loads the hardware profile through
 * LoadHardwareProfile and, where an animation is needed, LoadAnimation, which takes a project or a
 * .444 file and gives each frame an effective duration. MakeFirmwareFor joins the two into a HEX
 * image, which RunFirmwareCommand writes and the upload command reuses. Failures are reported on
 * stderr where they are met, so callers only turn a nullopt into the failed status.
 */
#include "cli/FirmwareCommands.h"

#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "device/ArduinoSketch.h"
#include "device/FirmwareImage.h"
#include "device/HardwareProfile.h"
#include "files/AnimationFormat.h"
#include "files/FirmwareExport.h"
#include "files/ProjectFormat.h"
#include "files/ReplaceFile.h"
#include "files/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>

#include <cstdio>
#include <optional>

namespace dover {

namespace {

// tr() under the context dover::CommandLine, so these texts are translated with the command line's
// own.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

using namespace command;

// A profile file is a few hundred bytes; anything past this is no profile.
constexpr qint64 MaxProfileFileSize = 1 << 20;

} // namespace

std::optional<HardwareProfile> LoadHardwareProfile(const QString& path) {
    const Expected<QByteArray> file = ReadWholeFile(path, MaxProfileFileSize);
    if (!file) {
        FailAt(path, file.message());
        return std::nullopt;
    }
    // The file is read first, then parsed and checked; either failure names the same path and
    // gives nullopt.
    const ProfileRead read = ReadHardwareProfile(*file);
    if (!read) {
        FailAt(path, read.message());
        return std::nullopt;
    }
    return *read;
}

namespace {

// What the player and the sketch are made from: the frames' bytes, FrameBytes a frame, and one
// effective duration for each frame.
struct Animation {
    FrameBuffer frames;
    std::vector<FrameDuration> durations; // effective, one a frame
};

// A project (with its durations and frame time) or a .444 file (every frame
// the period of the frame-time field's start value), as the editor plays it.
std::optional<Animation> LoadAnimation(const QString& path) {
    // The size and regular-file check comes before the format is chosen, so a project and a .444
    // file meet the same limit, MaxProjectFileSize.
    if (const Expected<void> checked = CheckRegularFile(QFileInfo(path), MaxProjectFileSize);
        !checked) {
        FailAt(path, checked.message());
        return std::nullopt;
    }
    Animation animation;
    if (IsProjectFileAt(path)) {
        ProjectRead read = ReadProjectFile(path);
        // A project read counts as failed whenever it carries a message.
        if (!read.message().isEmpty()) {
            FailAt(path, read.message());
            return std::nullopt;
        }
        // The frame count is the byte size over FrameBytes; the third argument is the period of
        // the project's frame time, or of DefaultFrameTime when the project sets none.
        animation.durations =
            EffectiveDurations(read->durations, read->frames.size() / FrameBytes,
                               PeriodDuration(read->frameTime.value_or(DefaultFrameTime)));
        // Moved only after the durations, which need read->frames.size(); moving first would count
        // a moved-from buffer.
        animation.frames = std::move(read->frames);
        return animation;
    }
    AnimationRead read = ReadAnimationFile(path);
    if (!read) {
        // The table's words for a file that cannot be read ("файл не
        // читается: ..."); anything else is no .444 file.
        FailAt(path, read.failure().problem == FileProblem::Unreadable
                         ? read.message()
                         : Texts::tr("это не файл анимации .444"));
        return std::nullopt;
    }
    // A .444 file keeps no durations, so an empty list goes in and each frame gets
    // DefaultFrameDuration; here too the frames are counted before the move.
    animation.durations = EffectiveDurations({}, read->size() / FrameBytes, DefaultFrameDuration);
    animation.frames = std::move(*read);
    return animation;
}

// The first value given for the option, or nullopt when it is absent; later repeats are ignored.
std::optional<QString> One(const QMap<QString, QStringList>& given, const char* name) {
    const QStringList values = given.value(QLatin1String(name));
    return values.isEmpty() ? std::nullopt : std::optional<QString>(values.front());
}

} // namespace

std::optional<MadeFirmware> MakeFirmwareFor(FirmwareKind kind, const QString& hardware,
                                            const QString& input) {
    const std::optional<HardwareProfile> profile = LoadHardwareProfile(hardware);
    if (!profile) {
        return std::nullopt;
    }
    // The receiver takes no animation: an empty one keeps the dereference below valid and makes
    // the image with no frames.
    std::optional<Animation> animation = Animation{};
    if (kind == FirmwareKind::Player) {
        animation = LoadAnimation(input);
        if (!animation) {
            return std::nullopt;
        }
    }
    FirmwareHex image = MakeFirmwareHex(kind, *profile, animation->frames, animation->durations);
    if (!image.Ok()) {
        // A player failure is pinned on the animation, a receiver failure on the profile, its only
        // input.
        FailAt(kind == FirmwareKind::Player ? input : hardware, image.problem);
        return std::nullopt;
    }
    return MadeFirmware{std::move(image), *profile};
}

int RunFirmwareCommand(const QString& input, const QMap<QString, QStringList>& given,
                       const QString& usage) {
    // Anything but "receiver", including no --kind at all, makes the player.
    const FirmwareKind kind = One(given, "--kind") == QLatin1String("receiver")
                                  ? FirmwareKind::Receiver
                                  : FirmwareKind::Player;
    const std::optional<QString> hardware = One(given, "--hardware");
    const std::optional<QString> output = One(given, "--output");
    // The table refuses a call without them.
    Q_ASSERT(hardware && output);
    // The input is checked for each kind only after the options are read: the player needs one,
    // the receiver refuses any.
    if (kind == FirmwareKind::Player && input.isEmpty()) {
        return Usage(Texts::tr("не указан входной файл"), usage);
    }
    if (kind == FirmwareKind::Receiver && !input.isEmpty()) {
        return Usage(Texts::tr("лишние аргументы: %1").arg(input), usage);
    }
    const std::optional<MadeFirmware> made = MakeFirmwareFor(kind, *hardware, input);
    if (!made) {
        return Failed;
    }
    if (kind == FirmwareKind::Player) {
        // Only the player reports its flash use, on stdout and before the file is written.
        Print(stdout, FlashUseText(made->image.use) + u'\n');
    }
    // The image goes to OUT through ReplaceFile with a writer callback; on failure OUT is named
    // with the write's message.
    if (const Expected<void> saved = ReplaceFile(
            *output, [&](QIODevice& device) { return WriteAll(device, made->image.hex); });
        !saved) {
        return FailAt(*output, saved.message());
    }
    return Done;
}

int RunHardwareCommand(const QString& input) {
    const std::optional<HardwareProfile> profile = LoadHardwareProfile(input);
    if (!profile) {
        return Failed;
    }
    QStringList lines = PinTableLines(*profile);
    // A profile the receiver cannot use is still valid for the player, so the command prints why
    // and still returns Done.
    const ProfileRead receiver = CheckForReceiver(*profile);
    lines << (receiver ? Texts::tr("Годится для приёмника и проигрывателя.")
                       : Texts::tr("Только для проигрывателя: %1").arg(receiver.message()));
    Print(stdout, lines.join(u'\n') + u'\n');
    return Done;
}

int RunSketchCommand(const QString& input, const QMap<QString, QStringList>& given, bool force) {
    const std::optional<QString> hardware = One(given, "--hardware");
    const std::optional<QString> output = One(given, "--output");
    // The table refuses a call without them.
    Q_ASSERT(hardware && output);
    const std::optional<HardwareProfile> profile = LoadHardwareProfile(*hardware);
    if (!profile) {
        return Failed;
    }
    const std::optional<Animation> animation = LoadAnimation(input);
    if (!animation) {
        return Failed;
    }
    // The sketch's name comes from the input's path through ExportBasePath and EffectName; the
    // bare file names of the input and the profile go in too.
    const ArduinoSketch sketch = MakeArduinoSketch(
        {EffectName(ExportBasePath(input)), *profile, animation->frames, animation->durations,
         QFileInfo(input).fileName(), QFileInfo(*hardware).fileName()});
    if (!sketch.Ok()) {
        return FailAt(input, sketch.problem);
    }
    const QString folder = QDir(*output).filePath(sketch.name);
    // Refused before anything is written unless --force is given; the flag also goes on to
    // SaveArduinoSketch.
    if (!force && SketchExists(sketch, *output)) {
        return FailAt(folder, Texts::tr("папка уже есть; --force запишет скетч в неё"));
    }
    if (const DeviceExpected<void> saved = SaveArduinoSketch(sketch, *output, force); !saved) {
        return FailAt(folder, saved.message());
    }
    // On success, the path of the sketch's first file, joined to OUT, is printed on stdout.
    Print(stdout, QDir(*output).filePath(sketch.files.front().path) + u'\n');
    return Done;
}

QString FirmwareCommandHelp() {
    return Texts::tr("Прошивка для куба, подключённого как сказано в профиле, в формате Intel HEX "
                     "для avrdude: проигрыватель анимации ВХОД (player, сразу) или приёмник "
                     "живой связи (receiver, без ВХОДА). Нужны --hardware и -o. Сообщает, "
                     "сколько памяти платы она займёт.");
}

QString SketchCommandHelp() {
    return Texts::tr("Скетч Arduino для тех, кому нужен исходный текст: проигрыватель анимации "
                     "ВХОД для куба, подключённого как сказано в профиле, в папке ВЫХОД/ИМЯ "
                     "(ИМЯ.ino, wiring.h, animation.h; ИМЯ — из имени ВХОДА). Собирается в "
                     "Arduino IDE без изменений. В существующую папку ИМЯ скетч записывается "
                     "только с --force.");
}

QString HardwareCommandHelp() {
    return Texts::tr("Проверяет профиль подключения куба и печатает таблицу выводов.");
}

} // namespace dover
