#include "device/CubeLink.h"

#include <QFileInfo>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <poll.h>
#include <sys/ioctl.h>
#endif

namespace dover {

namespace {

// Bytes the driver holds that are not on the wire yet (0 where it cannot say,
// as on a pseudo-terminal).
qint64 DriverQueue(qintptr handle) {
#if defined(Q_OS_UNIX) && defined(TIOCOUTQ)
    int queued = 0;
    if (handle >= 0 && ::ioctl(static_cast<int>(handle), TIOCOUTQ, &queued) == 0) {
        return std::max(queued, 0);
    }
#else
    (void)handle;
#endif
    return 0;
}

// Whether the driver takes bytes now. QSerialPort::flush writes without
// looking, and takes a full driver ("try again") for a lost port.
bool DriverTakesBytes(qintptr handle) {
#if defined(Q_OS_UNIX)
    pollfd port{static_cast<int>(handle), POLLOUT, 0};
    return handle >= 0 && ::poll(&port, 1, 0) == 1 && (port.revents & POLLOUT) != 0;
#else
    (void)handle;
    return false; // the port's own write notifier hands the bytes on
#endif
}

// The milliseconds `bytes` take on the wire at `baudRate` (8N1: ten bits a
// byte), at least 1.
int WireMs(qint64 bytes, int baudRate) {
    const qint64 ms = bytes * 10 * 1000 / std::max(baudRate, 1);
    return static_cast<int>(std::clamp<qint64>(ms, 1, 1000));
}

} // namespace

QString PortOpenFailure(const QString& path, QSerialPort::SerialPortError error, bool exists,
                        bool accessible, const QString& detail) {
    if (error == QSerialPort::DeviceNotFoundError || !exists) {
        return CubeLink::tr("Порт %1 не найден: плата не подключена или имя неверное.").arg(path);
    }
    if (error == QSerialPort::PermissionError && !accessible) {
        return CubeLink::tr("Нет доступа к порту %1. Добавьте себя в группу dialout "
                            "(sudo usermod -aG dialout $USER) и войдите в систему заново.")
            .arg(path);
    }
    if (error == QSerialPort::PermissionError) {
        return CubeLink::tr("Порт %1 занят другой программой (монитор порта, avrdude?). "
                            "Закройте её и подключитесь снова.")
            .arg(path);
    }
    if (error == QSerialPort::UnsupportedOperationError) {
        return CubeLink::tr("%1 — не последовательный порт.").arg(path);
    }
    return CubeLink::tr("Порт %1 не открывается: %2").arg(path, detail);
}

QString LinkFaultText(const QString& path, QSerialPort::SerialPortError error,
                      const QString& detail) {
    if (error == QSerialPort::ResourceError) {
        return CubeLink::tr("Связь с кубом прервана: порт %1 пропал (кабель отключён?).").arg(path);
    }
    if (error == QSerialPort::WriteError) {
        return CubeLink::tr("Связь с кубом прервана: ошибка записи в %1 (%2).").arg(path, detail);
    }
    return CubeLink::tr("Связь с кубом прервана: %1 (%2).").arg(path, detail);
}

CubeLink::CubeLink() : Port(std::make_unique<QSerialPort>()) {
    BannerTimer.setSingleShot(true);
    BannerTimer.setInterval(BannerWaitMs);
    DrainTimer.setSingleShot(true);
    DrainTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&BannerTimer, &QTimer::timeout, &BannerTimer, [this] { EndWait(); });
    QObject::connect(&DrainTimer, &QTimer::timeout, &DrainTimer, [this] { Pump(); });
}

CubeLink::~CubeLink() {
    Shut();
}

void CubeLink::Listen(QSerialPort& port) {
    QObject::connect(&port, &QSerialPort::readyRead, &port, [this] { TakeBytes(); });
    QObject::connect(&port, &QSerialPort::bytesWritten, &port, [this] { Pump(); });
    QObject::connect(&port, &QSerialPort::errorOccurred, &port,
                     [this](QSerialPort::SerialPortError error) { Fail(error); });
}

QString CubeLink::Open(const QString& path, int baudRate) {
    // A bare name is a device in /dev, as the port reads it.
    const QFileInfo file(path.contains(u'/') ? path : QStringLiteral("/dev/") + path);
    // The port the link has open takes no second opener: it is closed first.
    // Any other is opened beside it, so that a port that does not open leaves
    // the working link as it was.
    if (IsOpen()) {
        const QFileInfo open(PortPath.contains(u'/') ? PortPath
                                                     : QStringLiteral("/dev/") + PortPath);
        if (file.exists() && open.exists() &&
            file.canonicalFilePath() == open.canonicalFilePath()) {
            Close();
        }
    }

    // Opened at a rate every terminal takes, then set to the one asked for:
    // a port that refuses that rate is still a port (a pseudo-terminal has no
    // rate at all), and the banner tells whether the cube understands us.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        return PortOpenFailure(path, port->error(), file.exists(),
                               file.isReadable() && file.isWritable(), port->errorString());
    }

    Close();
    // The old port may be the one whose signal is being handled.
    Port->disconnect();
    Port.release()->deleteLater();
    Port = std::move(port);
    Listen(*Port);
    PortPath = path;
    Banner.clear();
    Note.clear();
    Lines = CubeLineReader();
    Held.reset();
    Last.reset();
    HelloSent = false;
    Sent = 0;
    Dropped = 0;
    if (!Port->setBaudRate(baudRate)) {
        Note = tr("скорость %1 бод не установлена (%2)").arg(baudRate).arg(Port->errorString());
        Port->clearError();
    }
    Now = LinkState::Waiting;
    BannerTimer.start();
    return {};
}

void CubeLink::Close() {
    ++Session; // a fault of the port being closed is no longer news
    Shut();
}

void CubeLink::Shut() {
    BannerTimer.stop();
    DrainTimer.stop();
    Held.reset();
    Now = LinkState::Closed;
    if (Port->isOpen()) {
        // What the port has not sent yet goes, so closing never waits on a
        // slow or stuck line.
        Port->clear(QSerialPort::Output);
        Port->close();
    }
}

void CubeLink::Send(const Frame& frame) {
    if (Now == LinkState::Closed) {
        return;
    }
    if (Held) {
        ++Dropped;
    }
    Held = EncodeShow(frame);
    Last = frame;
    Pump();
}

qint64 CubeLink::QueuedBytes() const {
    return Port->isOpen() ? Port->bytesToWrite() + DriverQueue(Port->handle()) : 0;
}

void CubeLink::Pump() {
    if (!Held || (Now != LinkState::Answered && Now != LinkState::Silent)) {
        return;
    }
    // Room means less than a whole packet still waiting ahead of this one.
    const qint64 queued = QueuedBytes();
    if (queued >= static_cast<qint64>(ShowPacketBytes)) {
        // The port says when it hands more to the driver (bytesWritten); the
        // driver says nothing, so with all of it there, look again when it
        // should have sent it.
        if (Port->bytesToWrite() == 0 && !DrainTimer.isActive()) {
            DrainTimer.start(WireMs(queued, Port->baudRate()));
        }
        return;
    }
    const ShowPacket packet = *Held;
    Held.reset();
    ++Sent;
    Write(packet);
}

void CubeLink::Write(std::span<const std::uint8_t> bytes) {
    Port->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Straight to the driver when it has room, rather than at the next turn
    // of the event loop; the port is non-blocking, so this never waits.
    if (DriverTakesBytes(Port->handle())) {
        Port->flush();
    }
}

void CubeLink::TakeBytes() {
    const QByteArray bytes = Port->readAll();
    Lines.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())),
               [this](std::string_view line) {
                   if (const auto banner = ParseBanner(line)) {
                       // The banner as the cube meant it, without what a
                       // reset cut short before it.
                       const std::string meant = BannerLine(*banner);
                       TakeBanner(QString::fromLatin1(meant.data(),
                                                      static_cast<qsizetype>(meant.size()) - 1));
                   }
               });
}

void CubeLink::TakeBanner(const QString& line) {
    if (Now == LinkState::Closed) {
        return;
    }
    BannerTimer.stop();
    Banner = line;
    Now = LinkState::Answered;
    // A banner that answers no HELLO means the cube was reset and shows its
    // demo: it gets the last frame again.
    if (!HelloSent && !Held && Last) {
        Held = EncodeShow(*Last);
    }
    HelloSent = false;
    Pump();
    if (Changed) {
        Changed();
    }
}

void CubeLink::EndWait() {
    if (Now != LinkState::Waiting) {
        return;
    }
    Now = LinkState::Silent;
    Write(HelloPacket);
    HelloSent = true;
    Pump();
    if (Changed) {
        Changed();
    }
}

void CubeLink::Fail(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
        Now == LinkState::Closed) {
        return;
    }
    const QString reason = LinkFaultText(PortPath, error, Port->errorString());
    // Nothing more goes out. The port itself is closed from the event loop, not
    // inside its own signal, and the fault is told from there too: it may come
    // up inside Send, in the middle of showing a frame.
    Now = LinkState::Closed;
    BannerTimer.stop();
    DrainTimer.stop();
    Held.reset();
    QTimer::singleShot(0, Port.get(), [this, reason, session = Session] {
        if (session != Session || Now != LinkState::Closed) {
            return;
        }
        Shut();
        if (Changed) {
            Changed();
        }
        if (Lost) {
            Lost(reason);
        }
    });
}

} // namespace dover
