/*
 * Runs the upload command. ParseUpload checks the parsed words, and ImageToWrite gets a HEX image
 * either from a finished .hex file or from MakeFirmwareFor. RunUploadCommand then hands the image,
 * port and rate to Upload and waits in a local event loop for its Finished signal. A status int is
 * passed by reference through the helpers, so each refusal carries its own exit code back. The
 * board is contacted only after the image is ready.
 */
#include "cli/UploadCommands.h"

#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "cli/FirmwareCommands.h"
#include "device/HardwareProfile.h"
#include "device/Upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cctype>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

using namespace command;

// Default of Image::baud; both returns of ImageToWrite replace it with BootloaderBaud of the
// profile's board.
constexpr int OptibootBaud = 115200;

// The command's own kind, mapped onto FirmwareKind only when an image is made.
enum class Kind { Player, Receiver };

struct UploadArguments {
    std::optional<QString> input;
    std::optional<QString> hardware;
    std::optional<QString> port;
    Kind kind = Kind::Player;
    std::optional<int> baud;
};

// Checks the words the table parsed for upload; the usage status when they
// do not make an upload.
std::optional<UploadArguments> ParseUpload(const QString& input,
                                           const QMap<QString, QStringList>& given,
                                           const QString& usage, int& status) {
    UploadArguments arguments;
    // The first value given for an option, or nullopt.
    const auto one = [&](const char* name) -> std::optional<QString> {
        const QStringList values = given.value(QLatin1String(name));
        return values.isEmpty() ? std::nullopt : std::optional<QString>(values.front());
    };
    arguments.hardware = one("--hardware");
    arguments.port = one("--port");
    if (const std::optional<QString> kind = one("--kind")) {
        // Anything but "receiver" gives the player.
        arguments.kind = *kind == QLatin1String("receiver") ? Kind::Receiver : Kind::Player;
    }
    if (const std::optional<QString> baud = one("--baud")) {
        arguments.baud = baud->toInt();
    }
    // The player needs IN and the receiver refuses one; status gets Usage's return, wrong usage.
    if (arguments.kind == Kind::Player && input.isEmpty()) {
        status = Usage(Texts::tr("не указан входной файл"), usage);
        return std::nullopt;
    }
    if (arguments.kind == Kind::Receiver && !input.isEmpty()) {
        status = Usage(
            Texts::tr("приёмнику (--kind receiver) входной файл не нужен: %1").arg(input), usage);
        return std::nullopt;
    }
    // An empty input stays nullopt, so ImageToWrite can test for presence alone.
    if (!input.isEmpty()) {
        arguments.input = input;
    }
    return arguments;
}

// Whether `text` is Intel HEX as avrdude takes it: records of hex digits, the
// last one the end record.
bool LooksLikeIntelHex(const QByteArray& text) {
    const QList<QByteArray> lines = text.trimmed().split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        // Eleven characters is the shortest record: colon, count, address, type and checksum. An
        // empty text splits into one empty line and fails here.
        if (line.size() < 11 || line[0] != ':') {
            return false;
        }
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(line[i]))) {
                return false;
            }
        }
    }
    // The last record must be the end-of-file record, compared in any case, so :00000001ff passes.
    return !lines.isEmpty() && lines.back().trimmed().toUpper() == ":00000001FF";
}

// What is written: the image and the rate of the board's bootloader.
struct Image {
    QByteArray hex;
    int baud = OptibootBaud;
};

// The image to write, or (with status set) nothing: a finished .hex as it
// is, else the player of the animation IN or the receiver, made for the
// profile; refused when the profile or the animation is wrong or the image
// does not fit the flash, before the board is touched.
std::optional<Image> ImageToWrite(const UploadArguments& arguments, int& status) {
    // Set first, so every nullopt below reports a failure rather than wrong usage.
    status = Failed;
    const QString hardware = *arguments.hardware;
    // A .hex input, in any case such as ANIM.HEX, is sent as it is; the profile is still loaded
    // for the board's rate.
    if (arguments.input && arguments.input->endsWith(QLatin1String(".hex"), Qt::CaseInsensitive)) {
        const std::optional<HardwareProfile> profile = LoadHardwareProfile(hardware);
        if (!profile) {
            return std::nullopt;
        }
        QFile file(*arguments.input);
        if (!file.open(QIODevice::ReadOnly)) {
            FailAt(*arguments.input, file.errorString());
            return std::nullopt;
        }
        const QByteArray hex = file.readAll();
        // Only the shape is checked, not the checksums, before the board is touched.
        if (!LooksLikeIntelHex(hex)) {
            FailAt(*arguments.input, Texts::tr("это не образ прошивки в формате Intel HEX"));
            return std::nullopt;
        }
        return Image{hex, BootloaderBaud(profile->board)};
    }
    const FirmwareKind kind =
        arguments.kind == Kind::Receiver ? FirmwareKind::Receiver : FirmwareKind::Player;
    const std::optional<MadeFirmware> made =
        MakeFirmwareFor(kind, hardware, arguments.input.value_or(QString()));
    if (!made) {
        return std::nullopt;
    }
    return Image{made->image.hex, BootloaderBaud(made->profile.board)};
}

} // namespace

QString CheckUploadKind(const QString& value) {
    return value == QLatin1String("player") || value == QLatin1String("receiver")
               ? QString()
               : Texts::tr("--kind: нужно player или receiver, а не «%1»").arg(value);
}

int RunUploadCommand(const QString& input, const QMap<QString, QStringList>& given,
                     const QString& usage) {
    int status = WrongUsage;
    const std::optional<UploadArguments> arguments = ParseUpload(input, given, usage, status);
    if (!arguments) {
        return status;
    }
    const std::optional<Image> image = ImageToWrite(*arguments, status);
    if (!image) {
        return status;
    }
    // --baud overrides the bootloader rate of the board.
    const int baud = arguments->baud.value_or(image->baud);
    // Progress is drawn only on a terminal, so a redirected log gets no carriage-return lines.
    const bool showProgress = isatty(fileno(stdout)) != 0;

    Upload upload;
    UploadResult result;
    QEventLoop loop;
    // Connected before Start, with the loop as context; each percent rewrites the same line
    // through \r.
    QObject::connect(&upload, &Upload::Progress, &loop, [&](const int percent) {
        if (showProgress) {
            Print(stdout, u'\r' + Texts::tr("Запись: %1 %").arg(percent));
        }
    });
    // Finished stores the result and ends the loop that exec below waits in.
    QObject::connect(&upload, &Upload::Finished, &loop, [&](const UploadResult& finished) {
        result = finished;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    upload.Start({image->hex, *arguments->port, baud});
    loop.exec();
    // Ends the progress line, so the next message starts on its own line.
    if (showProgress) {
        Print(stdout, QStringLiteral("\n"));
    }
    if (!result.ok) {
        return FailAt(*arguments->port, result.message);
    }
    Print(stdout, Texts::tr("Записано в плату на порту %1 за %2 с.\n")
                      .arg(*arguments->port)
                      .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1));
    return Done;
}

QString UploadCommandHelp() {
    return Texts::tr("Записывает прошивку в Arduino куба (avrdude, пакет avrdude): проигрыватель "
                     "анимации ВХОД (player; готовый образ .hex пишется как есть) или приёмник "
                     "живой связи (receiver, без ВХОДА). Нужны --hardware и --port. Скорость — "
                     "загрузчика платы (uno и nano — 115200, nano-old — 57600), --baud задаёт её.");
}

} // namespace dover
