#pragma once

// The serial link to the cube: one QSerialPort, owned here and never waited
// on, so the GUI thread carries on whatever the port does.
//
// Opening starts a wait of up to BannerWaitMs for the cube's banner (a board
// that resets when the port opens takes about 1.6 s to send it); frames sent
// meanwhile are held back, the newest kept. With the banner, or with HELLO
// sent once the wait is over without one, the frames stream. At most two
// frames are ever queued: one handed to the port and not yet on the wire, and
// the newest one held back; an older held frame is dropped when a newer one
// comes, so the cube always ends on the last frame sent. Everything the cube
// sends besides its lines is ignored; a banner that comes again (the board
// was reset) gets the last frame sent once more.

#include "device/CubeProtocol.h"
#include "model/Frame.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace dover {

// How long the link waits for the cube's banner after opening the port.
inline constexpr int BannerWaitMs = 2500;

enum class LinkState {
    Closed,   // no port open
    Waiting,  // the port is open and the banner awaited; frames are held back
    Answered, // the cube sent its banner; frames stream
    Silent,   // no banner within the wait: HELLO went out, frames stream all the same
};

// Why a port could not be opened, in the user's words: missing, no permission
// (naming the dialout group), busy, not a serial port, or the port's own
// reason. `error` is what QSerialPort said; `exists` and `accessible` whether
// the path names something we may read and write, which tells no permission
// from busy (the port reports both as PermissionError).
QString PortOpenFailure(const QString& path, QSerialPort::SerialPortError error, bool exists,
                        bool accessible, const QString& detail);

// Why an open link was closed by a fault (unplugged, a read or write error).
QString LinkFaultText(const QString& path, QSerialPort::SerialPortError error,
                      const QString& detail);

class CubeLink {
    Q_DECLARE_TR_FUNCTIONS(dover::CubeLink)

public:
    CubeLink();
    ~CubeLink();
    CubeLink(const CubeLink&) = delete;
    CubeLink& operator=(const CubeLink&) = delete;

    // Opens `path` (a device path, or a port name such as "ttyUSB0") at
    // `baudRate`, 8N1 without flow control, and starts waiting for the
    // banner; a link already open is closed once the new port is open.
    // Returns an empty text when the port is open, else why not
    // (PortOpenFailure), and then a link already open stays as it was.
    // A port that takes no baud rate of its own (a pseudo-terminal) or refuses
    // this one stays open at the rate it has; Remark() says so.
    QString Open(const QString& path, int baudRate);
    // Closes the port at once, dropping what it has not sent yet.
    void Close();

    // Shows `frame` on the cube: sent now when the port has room, else held
    // back in place of any older held frame. Nothing happens while closed.
    void Send(const Frame& frame);

    LinkState State() const { return Now; }
    bool IsOpen() const { return Now != LinkState::Closed; }
    // The path as given to Open.
    const QString& Path() const { return PortPath; }
    // The cube's banner line as it came ("D444 1 receiver"); empty before one.
    const QString& BannerText() const { return Banner; }
    // What the user should know about the open link beyond its state (the baud
    // rate could not be set); empty when nothing.
    const QString& Remark() const { return Note; }

    // Bytes handed to the port that are not on the wire yet: in the port's
    // buffer and, where the driver says, in the driver's.
    qint64 QueuedBytes() const;
    // SHOW packets handed to the port, and frames dropped for a newer one,
    // since the link was opened.
    std::uint64_t PacketsSent() const { return Sent; }
    std::uint64_t FramesDropped() const { return Dropped; }

    // Called from the event loop when the link changes by itself: the banner
    // came, the wait ended without one, or a fault closed it (then Lost
    // follows with the reason, once).
    std::function<void()> Changed;
    std::function<void(const QString& reason)> Lost;

private:
    void TakeBytes();
    void TakeBanner(const QString& line);
    void EndWait();
    // Hands the held frame to the port if it has room; else tries again once
    // the port has written more.
    void Pump();
    void Write(std::span<const std::uint8_t> bytes);
    void Fail(QSerialPort::SerialPortError error);
    void Shut();
    void Listen(QSerialPort& port);

    std::unique_ptr<QSerialPort> Port; // never null
    QTimer BannerTimer;
    QTimer DrainTimer;
    LinkState Now = LinkState::Closed;
    QString PortPath;
    QString Banner;
    QString Note;
    CubeLineReader Lines;
    std::optional<ShowPacket> Held; // the newest frame not handed to the port yet
    std::optional<Frame> Last;      // the last frame sent or held
    bool HelloSent = false;         // a HELLO went out that no banner has answered yet
    std::uint64_t Sent = 0;
    std::uint64_t Dropped = 0;
    std::uint64_t Session =
        0; // counts closings: a fault told late of a port since closed is dropped
};

} // namespace dover
