#include "cli/UploadCommands.h"

#include "device/Upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int WrongUsage = 2;

// The rates an ATmega328P's UART at 16 MHz reaches closely enough for a
// bootloader, from the old Nano's to twice the Uno's.
constexpr int LowestBaud = 9600;
constexpr int HighestBaud = 1'000'000;
constexpr int OptibootBaud = 115200;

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

enum class Kind { Player, Receiver };

struct UploadArguments {
    std::optional<QString> input;
    std::optional<QString> hardware;
    std::optional<QString> port;
    Kind kind = Kind::Player;
    std::optional<int> baud;
};

// Reads the words after "upload"; the usage status on a wrong one.
std::optional<UploadArguments> ParseUpload(const QStringList& words, int& status) {
    UploadArguments arguments;
    QStringList inputs;
    bool kindGiven = false;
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
        const bool inlineValue = word.startsWith(QLatin1String("--")) && word.contains(u'=');
        if (inlineValue) {
            value = word.section(u'=', 1);
            word = word.section(u'=', 0, 0);
        }
        const bool known = word == QLatin1String("--hardware") || word == QLatin1String("--port") ||
                           word == QLatin1String("--kind") || word == QLatin1String("--baud");
        if (!known) {
            status = Usage(Texts::tr("неизвестный параметр: %1").arg(words[i]));
            return std::nullopt;
        }
        if (!inlineValue) {
            if (i + 1 >= words.size()) {
                status = Usage(Texts::tr("после %1 нужно значение").arg(word));
                return std::nullopt;
            }
            value = words[++i];
        }
        const auto twice = [&] {
            status = Usage(Texts::tr("%1 указан дважды").arg(word));
            return std::nullopt;
        };
        if (word == QLatin1String("--hardware")) {
            if (arguments.hardware) {
                return twice();
            }
            arguments.hardware = value;
        } else if (word == QLatin1String("--port")) {
            if (arguments.port) {
                return twice();
            }
            arguments.port = value;
        } else if (word == QLatin1String("--kind")) {
            if (kindGiven) {
                return twice();
            }
            kindGiven = true;
            if (value == QLatin1String("player")) {
                arguments.kind = Kind::Player;
            } else if (value == QLatin1String("receiver")) {
                arguments.kind = Kind::Receiver;
            } else {
                status =
                    Usage(Texts::tr("--kind: нужно player или receiver, а не «%1»").arg(value));
                return std::nullopt;
            }
        } else {
            if (arguments.baud) {
                return twice();
            }
            bool number = false;
            const int baud = value.toInt(&number);
            if (!number || baud < LowestBaud || baud > HighestBaud) {
                status = Usage(Texts::tr("--baud: нужна скорость от %1 до %2 бод, а не «%3»")
                                   .arg(LowestBaud)
                                   .arg(HighestBaud)
                                   .arg(value));
                return std::nullopt;
            }
            arguments.baud = baud;
        }
    }
    if (!arguments.hardware) {
        status = Usage(Texts::tr("не указан профиль куба: --hardware ПРОФИЛЬ.cube.json"));
        return std::nullopt;
    }
    if (!arguments.port) {
        status = Usage(Texts::tr("не указан порт платы: --port ПОРТ"));
        return std::nullopt;
    }
    if (inputs.size() > 1) {
        status = Usage(Texts::tr("лишние аргументы: %1").arg(inputs.mid(1).join(u' ')));
        return std::nullopt;
    }
    if (arguments.kind == Kind::Player && inputs.isEmpty()) {
        status = Usage(Texts::tr("не указан входной файл"));
        return std::nullopt;
    }
    if (arguments.kind == Kind::Receiver && !inputs.isEmpty()) {
        status = Usage(
            Texts::tr("приёмнику (--kind receiver) входной файл не нужен: %1").arg(inputs.front()));
        return std::nullopt;
    }
    if (!inputs.isEmpty()) {
        arguments.input = inputs.front();
    }
    return arguments;
}

// Whether `text` is Intel HEX as avrdude takes it: records of hex digits, the
// last one the end record.
bool LooksLikeIntelHex(const QByteArray& text) {
    const QList<QByteArray> lines = text.trimmed().split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 11 || line[0] != ':') {
            return false;
        }
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(line[i]))) {
                return false;
            }
        }
    }
    return !lines.isEmpty() && lines.back().trimmed().toUpper() == ":00000001FF";
}

// The image to write, or (with status set) nothing.
std::optional<QByteArray> ImageToWrite(const UploadArguments& arguments, int& status) {
    // TODO(lead): with the hardware profiles merged, read --hardware with
    // ReadHardwareProfile (its message on failure, exit 1) and make the image
    // with MakeFirmwareHex(kind, profile, frames, durations) for an animation
    // (.444, .d444) and for the receiver; the board's BootloaderBaud is then
    // the rate when --baud is not given.
    const QString hardware = *arguments.hardware;
    if (!QFileInfo(hardware).isFile()) {
        status = Failure(hardware, Texts::tr("нет такого файла"));
        return std::nullopt;
    }
    if (!arguments.input ||
        !arguments.input->endsWith(QLatin1String(".hex"), Qt::CaseInsensitive)) {
        status = Failure(arguments.input.value_or(hardware),
                         Texts::tr("прошивки для профиля куба эта сборка не делает; укажите "
                                   "готовый образ .hex"));
        return std::nullopt;
    }
    QFile file(*arguments.input);
    if (!file.open(QIODevice::ReadOnly)) {
        status = Failure(*arguments.input, file.errorString());
        return std::nullopt;
    }
    const QByteArray hex = file.readAll();
    if (!LooksLikeIntelHex(hex)) {
        status = Failure(*arguments.input, Texts::tr("это не образ прошивки в формате Intel HEX"));
        return std::nullopt;
    }
    return hex;
}

} // namespace

int RunUploadCommand(const QStringList& words) {
    int status = WrongUsage;
    const std::optional<UploadArguments> arguments = ParseUpload(words, status);
    if (!arguments) {
        return status;
    }
    const std::optional<QByteArray> hex = ImageToWrite(*arguments, status);
    if (!hex) {
        return status;
    }
    const int baud = arguments->baud.value_or(OptibootBaud);
    const bool showProgress = isatty(fileno(stdout)) != 0;

    Upload upload;
    UploadResult result;
    QEventLoop loop;
    QObject::connect(&upload, &Upload::Progress, &loop, [&](const int percent) {
        if (showProgress) {
            Print(stdout, u'\r' + Texts::tr("Запись: %1 %").arg(percent));
        }
    });
    QObject::connect(&upload, &Upload::Finished, &loop, [&](const UploadResult& finished) {
        result = finished;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    upload.Start({*hex, *arguments->port, baud});
    loop.exec();
    if (showProgress) {
        Print(stdout, QStringLiteral("\n"));
    }
    if (!result.ok) {
        return Failure(*arguments->port, result.message);
    }
    Print(stdout, Texts::tr("Записано в плату на порту %1 за %2 с.\n")
                      .arg(*arguments->port)
                      .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1));
    return Done;
}

QString UploadCommandsHelp() {
    return Texts::tr(
        "Запись в куб:\n"
        "  dover444 upload [ВХОД] --hardware ПРОФИЛЬ.cube.json --port ПОРТ\n"
        "                  [--kind player|receiver] [--baud N]\n"
        "      Записывает прошивку в Arduino куба (avrdude, пакет avrdude): проигрыватель\n"
        "      анимации ВХОД (player; готовый образ .hex пишется как есть) или приёмник\n"
        "      живой связи (receiver, без ВХОДА). Скорость — загрузчика платы (uno и nano —\n"
        "      115200, nano-old — 57600), --baud задаёт её.\n");
}

} // namespace dover
