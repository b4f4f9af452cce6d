#pragma once

// avrdude, as an upload runs it: the command for an Arduino with optiboot,
// and what its output says. Pure functions on text, so the readings are
// tested on avrdude's own lines.
//
// avrdude writes its progress bars on stderr; away from a terminal each bar
// is its title, then a '#' for every 2 % as the work goes, then the time:
//
//   Writing | ################################################## | 100% 0.06s
//
// The bar of the write and the one of the check that follows (Reading) make
// the whole upload.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace dover {

// The Debian package that brings avrdude, for the message when it is missing.
inline constexpr const char* AvrdudePackage = "avrdude";

// avrdude's arguments to write an Intel HEX file into an ATmega328P's flash
// through its bootloader (-c arduino) on `port` at `baud`, without a chip
// erase (-D: optiboot erases each page as it writes it).
QStringList AvrdudeArguments(const QString& port, int baud, const QString& hexPath);

// What went wrong, as far as avrdude's output tells; from least to most telling.
enum class UploadProblem : std::uint8_t {
    None,
    Failed,         // avrdude gave up for a reason of its own
    NoSync,         // the bootloader never answered
    NoSuchPort,     // the port is not there
    PortBusy,       // another program holds the port
    NoPermission,   // the user may not open the port (the dialout group)
    PortLost,       // the port went away during the upload
    VerifyFailed,   // the flash read back differs from the image
    AvrdudeMissing, // no avrdude to run
};

// What one line of avrdude's output says went wrong; None for any other line.
UploadProblem AvrdudeLineProblem(QStringView line);

// The plain message for a problem. `port` and `baud` are the upload's;
// `detail` is avrdude's own line, for Failed.
QString UploadProblemText(UploadProblem problem, const QString& port, int baud,
                          const QString& detail = {});

// Follows avrdude's output as it arrives, in pieces of any size.
class AvrdudeOutput {
public:
    void Feed(QByteArrayView bytes);
    // 0-100: the write bar is the first half, the check the second.
    int Percent() const;
    // The most telling problem so far, and avrdude's line that told it.
    UploadProblem Problem() const { return Worst; }
    QString ProblemLine() const { return WorstLine; }
    // avrdude's last error line ("avrdude error: ..."), trimmed.
    QString LastError() const { return LastErrorLine; }

private:
    void LineDone();

    enum class Bar : std::uint8_t { None, Write, Verify };
    QByteArray Line; // the line so far
    Bar Current = Bar::None;
    bool Written = false; // a write bar has begun
    int Hashes = 0;       // of the current bar, 0-50
    int Percentage = 0;
    UploadProblem Worst = UploadProblem::None;
    QString WorstLine;
    QString LastErrorLine;
};

} // namespace dover
