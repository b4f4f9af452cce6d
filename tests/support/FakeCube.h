#pragma once

// A cube on a pseudo-terminal, for tests and benchmarks: the editor opens
// Path() as its serial port; the test reads what came, decoded as the
// receiver firmware decodes it, and answers as a cube would (its banner, on
// HELLO if asked to). The terminal is raw from the start, so bytes pass
// unchanged both ways before the editor has set it up.
#include "device/CubeProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace dover::test {

inline constexpr const char* TestBanner = "D444 1 receiver";

class FakeCube {
public:
    FakeCube() {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&Master, &Slave, name, &raw, nullptr) != 0) {
            Master = Slave = -1;
            return;
        }
        SlavePath = QString::fromLocal8Bit(name);
        ::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK);
    }
    ~FakeCube() { Unplug(); }
    FakeCube(const FakeCube&) = delete;
    FakeCube& operator=(const FakeCube&) = delete;

    bool IsValid() const { return Master >= 0; }
    // The device path the editor opens ("/dev/pts/3").
    const QString& Path() const { return SlavePath; }

    // Whether a HELLO gets the banner back, as the receiver firmware does.
    bool AnswersHello = false;

    // Takes whatever has come, without waiting; returns how many packets it
    // completed. While this is not called the cube reads nothing, and the
    // terminal fills up.
    std::size_t Read() {
        std::size_t found = 0;
        std::uint8_t buffer[4096];
        while (Master >= 0) {
            const ssize_t got = ::read(Master, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            Received.append(reinterpret_cast<const char*>(buffer), got);
            Decoder.Feed(std::span(buffer, static_cast<std::size_t>(got)),
                         [&](const CubePacket& packet) {
                             Packets.push_back(packet);
                             Arrivals.push_back(now);
                             ++found;
                             if (packet.kind == CubePacket::Kind::Hello && AnswersHello) {
                                 SayBanner();
                             }
                         });
        }
        return found;
    }

    // Waits up to `timeoutMs` for bytes from the editor, without reading them
    // or running the event loop (for a reader on a thread of its own).
    bool WaitForBytes(int timeoutMs) const {
        pollfd side{Master, POLLIN, 0};
        return Master >= 0 && ::poll(&side, 1, timeoutMs) == 1 && (side.revents & POLLIN) != 0;
    }

    // The frames of the SHOW packets received, in order.
    std::vector<Frame> Frames() const {
        std::vector<Frame> frames;
        for (const CubePacket& packet : Packets) {
            if (packet.kind == CubePacket::Kind::Show) {
                frames.push_back(packet.frame);
            }
        }
        return frames;
    }
    int Hellos() const {
        int count = 0;
        for (const CubePacket& packet : Packets) {
            count += packet.kind == CubePacket::Kind::Hello ? 1 : 0;
        }
        return count;
    }
    // Forgets what came so far.
    void Forget() {
        Packets.clear();
        Arrivals.clear();
        Received.clear();
    }

    // Sends bytes to the editor.
    bool Say(const QByteArray& bytes) {
        return Master >= 0 && ::write(Master, bytes.constData(),
                                      static_cast<std::size_t>(bytes.size())) == bytes.size();
    }
    bool SayBanner(const char* text = TestBanner) { return Say(QByteArray(text) + '\n'); }

    // The cable pulled: the editor's side reads an error from now on.
    void Unplug() {
        for (int* fd : {&Master, &Slave}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
    }

    // Runs the event loop and reads until `done` holds; false when it still
    // does not after `timeoutMs`.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Read();
            if (done()) {
                return true;
            }
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            QThread::usleep(200);
        }
    }
    // Until `count` packets in all have come.
    bool WaitForPackets(std::size_t count, int timeoutMs = 5000) {
        return WaitUntil([&] { return Packets.size() >= count; }, timeoutMs);
    }

    std::vector<CubePacket> Packets;
    std::vector<std::chrono::steady_clock::time_point> Arrivals; // when each packet was read
    QByteArray Received;

private:
    int Master = -1;
    int Slave = -1;
    QString SlavePath;
    PacketDecoder Decoder;
};

} // namespace dover::test
