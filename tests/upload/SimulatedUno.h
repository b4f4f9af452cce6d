#pragma once

// An Arduino Uno in the simulator, for uploads: an ATmega328P at 16 MHz
// (simavr) with optiboot in its boot section and the BOOTRST fuse
// programmed, so every reset starts the bootloader. Its UART is the slave
// side of a pseudo-terminal, the board's USB serial port.
//
// A real Uno resets when a program opens its port (DTR pulls RESET low
// through a capacitor), and avrdude -c arduino counts on it. A pty carries
// no DTR, so the board does what the capacitor would: each time the port is
// opened (the pty's master stops reporting a hang-up), it is reset as by the
// RESET pin (EXTRF), and optiboot waits for avrdude. Until the port is first
// opened the board is held in reset.
//
// The simulation runs on a thread of its own, paced to real time (optiboot's
// watchdog and avrdude's timeouts are both in seconds), until Stop.

#include "device/HardwareProfile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct avr_t;
struct avr_irq_t;

namespace dover::test {

class SimulatedUno {
public:
    // `bootloaderHex`: optiboot as Intel HEX, placed where its addresses say.
    explicit SimulatedUno(const QString& bootloaderHex);
    ~SimulatedUno();
    SimulatedUno(const SimulatedUno&) = delete;
    SimulatedUno& operator=(const SimulatedUno&) = delete;

    // Empty when the board is ready, else why not.
    QString Error() const { return Problem; }
    // The serial port to give avrdude (/dev/pts/N).
    QString PortName() const { return Port; }

    void Start();
    void Stop();

    // How often the board was reset by its port being opened.
    int PortResets() const { return Resets.load(); }
    // The first `size` bytes of the flash.
    QByteArray Flash(std::size_t size) const;
    // What the board sent on its UART since the last reset by the port.
    std::string SentSinceReset() const;
    // Changes of the output pins (ports B, C and D) since the last reset.
    std::uint64_t PinChangesSinceReset() const { return PinChanges.load(); }

    // The LEDs of a cube wired to the pins as `profile` says (columns on pins
    // of their own, or a 74HC595 chain clocked from its pins): while one
    // layer is on, the columns lit are that layer's. Shown() is the last seen of each layer since
    // the last reset, LED n = bit n (16 * layer + column).
    void WireCube(const HardwareProfile& profile);
    std::uint64_t Shown() const;

private:
    void Run();
    void ResetByPort();
    void TakeFromPort();
    static void OnSent(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnInputFull(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnInputFree(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnPins(avr_irq_t* irq, std::uint32_t value, void* param);
    struct PortHook {
        SimulatedUno* uno = nullptr;
        int port = 0; // 0 = B, 1 = C, 2 = D
    };
    bool Level(int pin) const;
    void PinsChanged();

    avr_t* Avr = nullptr;
    int Master = -1;
    QString Port;
    QString Problem;
    std::thread Thread;
    std::atomic<bool> Stopping{false};
    std::atomic<int> Resets{0};
    std::atomic<std::uint64_t> PinChanges{0};
    mutable std::mutex Lock; // the part's memory and Sent, between the thread and a test
    std::string Sent;
    std::string Pending; // bytes from the port not yet in the UART
    bool InputFull = false;
    bool Running = false;
    std::array<PortHook, 3> Hooks{};
    std::array<std::uint8_t, 3> Ports{}; // the levels of ports B, C and D
    std::optional<HardwareProfile> Cube;
    std::array<std::uint16_t, 4> Lit{}; // per layer
    std::uint32_t Shift = 0;            // the chain's shift register: bit i is output i
    std::uint32_t Latched = 0;          // its outputs
    bool ClockWas = false;
    bool LatchWas = false;
};

} // namespace dover::test
