/*
 * Builds avrdude's command line for an Arduino upload and reads what avrdude prints.
 * AvrdudeLineProblem sorts a single line into an UploadProblem, and UploadProblemText turns a
 * problem into the message shown to the user. AvrdudeOutput follows the output as chunks arrive.
 * Feed collects bytes into lines, turning a progress bar's '#' marks into a percentage while the
 * bar is open, and hands each finished line to LineDone, which keeps the most telling problem seen
 * and avrdude's last error line. Callers feed every chunk in order, then read Percent(),
 * Problem(), ProblemLine() and LastError().
 */
#include "device/AvrdudeOutput.h"

#include <QCoreApplication>

#include <algorithm>

namespace dover {

namespace {

// tr() for this file, under the translation context dover::Upload.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Upload)
};

// A full avrdude bar has 50 '#' marks, each worth 2 %.
constexpr int BarHashes = 50;

// A case-sensitive substring test for an ASCII phrase.
bool Has(QStringView line, const char* text) {
    return line.contains(QLatin1StringView(text));
}

} // namespace

QStringList AvrdudeArguments(const QString& port, const int baud, const QString& hexPath) {
    return {QStringLiteral("-c"),
            QStringLiteral("arduino"),
            QStringLiteral("-p"),
            QStringLiteral("atmega328p"),
            QStringLiteral("-P"),
            port,
            QStringLiteral("-b"),
            QString::number(baud),
            QStringLiteral("-D"),
            QStringLiteral("-U"),
            QStringLiteral("flash:w:%1:i").arg(hexPath)};
}

// Phrases are tested in order and the first match wins. A "cannot open port" line is sorted by its
// OS reason, and one with an unknown reason is Failed. A line such as "avrdude error: programmer
// is not responding" is NoSync, not Failed, because the specific checks come before the generic
// prefix.
UploadProblem AvrdudeLineProblem(QStringView line) {
    if (Has(line, "cannot open port")) {
        if (Has(line, "Permission denied")) {
            return UploadProblem::NoPermission;
        }
        if (Has(line, "Device or resource busy")) {
            return UploadProblem::PortBusy;
        }
        if (Has(line, "No such file or directory") || Has(line, "No such device")) {
            return UploadProblem::NoSuchPort;
        }
        return UploadProblem::Failed;
    }
    // The port failing under a transfer under way: a board unplugged.
    if (Has(line, "unable to write: ") || Has(line, "unable to read: ")) {
        return UploadProblem::PortLost;
    }
    if (Has(line, "not in sync") || Has(line, "programmer is not responding")) {
        return UploadProblem::NoSync;
    }
    if (Has(line, "verification mismatch") || Has(line, "verification error")) {
        return UploadProblem::VerifyFailed;
    }
    // avrdude's other errors; its "OS error" lines also tell of what it only
    // tried (the modem lines of a port that has none), which is no failure.
    if (line.startsWith(QLatin1StringView("avrdude error: "))) {
        return UploadProblem::Failed;
    }
    return UploadProblem::None;
}

QString UploadProblemText(const UploadProblem problem, const QString& port, const int baud,
                          const QString& detail) {
    switch (problem) {
    case UploadProblem::None:
        return {};
    case UploadProblem::AvrdudeMissing:
        return Texts::tr("Не найдена программа avrdude, которая записывает прошивку в плату. "
                         "Установите пакет %1 (sudo apt install %1).")
            .arg(QLatin1StringView(AvrdudePackage));
    case UploadProblem::NoSync:
        return Texts::tr("Плата на порту %1 не ответила загрузчику (%2 бод). Проверьте, что это "
                         "порт платы и что она выбрана верно: у старых Nano старый загрузчик, им "
                         "нужна плата nano-old (57600 бод). Порт может быть занят другой "
                         "программой — закройте её.")
            .arg(port)
            .arg(baud);
    case UploadProblem::NoSuchPort:
        return Texts::tr("Порт %1 не найден: плата не подключена или имя неверное.").arg(port);
    case UploadProblem::PortBusy:
        return Texts::tr("Порт %1 занят другой программой (монитор порта, живая связь с кубом?). "
                         "Закройте её и запишите снова.")
            .arg(port);
    case UploadProblem::NoPermission:
        return Texts::tr("Нет доступа к порту %1. Добавьте себя в группу dialout (sudo usermod "
                         "-aG dialout $USER) и войдите в систему заново.")
            .arg(port);
    case UploadProblem::PortLost:
        return Texts::tr("Порт %1 пропал во время записи (кабель отключён?). Подключите плату и "
                         "запишите снова: загрузчик в ней цел.")
            .arg(port);
    case UploadProblem::VerifyFailed:
        return Texts::tr("Прошивка в плате не совпала с записанной при проверке. Запишите снова.");
    case UploadProblem::Failed:
        break;
    }
    // Failed falls out of the switch to here. With a non-empty `detail`, avrdude's own line is
    // appended to the generic failure message.
    return detail.isEmpty() ? Texts::tr("avrdude завершился с ошибкой.")
                            : Texts::tr("avrdude завершился с ошибкой: %1").arg(detail);
}

// Lines end at '\n' or '\r', so "\r\n" gives one line plus an empty one that LineDone drops.
// Outside a bar, the line is only scanned for a bar's title. A Reading bar counts only after a
// Writing bar has begun, so reads before the write do not move the progress.
void AvrdudeOutput::Feed(QByteArrayView bytes) {
    for (const char byte : bytes) {
        if (byte == '\n' || byte == '\r') {
            LineDone();
            continue;
        }
        Line += byte;
        if (Current == Bar::None) {
            if (Line.endsWith("Writing | ")) {
                Current = Bar::Write;
                Written = true;
                Hashes = 0;
            } else if (Written && Line.endsWith("Reading | ")) {
                Current = Bar::Verify;
                Hashes = 0;
            }
            continue;
        }
        // Inside a bar, '#' adds one mark up to 50. The closing '|' counts as a full bar and ends
        // it, and any other byte is skipped.
        if (byte == '#') {
            Hashes = std::min(Hashes + 1, BarHashes);
        } else if (byte == '|') {
            Hashes = BarHashes; // the bar's end
        } else {
            continue;
        }
        // Hashes * 100 / 100 maps a bar onto half the scale: 25 marks give 25 during the write and
        // 75 during the check, and the check's closing '|' gives 100. std::max keeps the
        // percentage from going back.
        const int half = Hashes * 100 / (2 * BarHashes);
        Percentage = std::max(Percentage, Current == Bar::Write ? half : 50 + half);
        if (byte == '|') {
            Current = Bar::None;
        }
    }
}

int AvrdudeOutput::Percent() const {
    return Percentage;
}

// A line break also ends any open bar. Only lines that name a problem are kept, and avrdude's own
// lines among them become LastError. Worst changes only for a strictly higher problem, so among
// lines of the same kind the first one stays as ProblemLine.
void AvrdudeOutput::LineDone() {
    Current = Bar::None;
    const QString line = QString::fromLocal8Bit(Line).trimmed();
    Line.clear();
    if (line.isEmpty()) {
        return;
    }
    const UploadProblem problem = AvrdudeLineProblem(line);
    if (problem == UploadProblem::None) {
        return;
    }
    if (line.startsWith(QLatin1StringView("avrdude"))) {
        LastErrorLine = line;
    }
    if (problem > Worst) {
        Worst = problem;
        WorstLine = line;
    }
}

} // namespace dover
