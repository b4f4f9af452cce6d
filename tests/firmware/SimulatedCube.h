#pragma once

// A cube in the simulator: a firmware (an ELF, or an Intel HEX image as the
// editor writes it) running on a simulated ATmega328P at 16 MHz (simavr),
// wired as a hardware profile says. A test sends bytes into its UART at
// 115200 baud, reads the text it sends back, and sees the LEDs through a model
// of the hardware built from the recorded pins: the column pins, or a chain
// of 74HC595 (its shift register clocked from the data and clock pins, the
// outputs that follow it on the latch's rising edge), and the four layer
// pins. What the model records is every turn of a layer with the columns it
// was on with; rules the wiring depends on that the firmware breaks are
// collected as faults.

#include "device/HardwareProfile.h"
#include "model/FrameStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct avr_t;
struct avr_irq_t;
struct elf_firmware_t;

namespace dover::test {

inline constexpr std::uint64_t CyclesPerMs = 16000;

constexpr double Ms(std::uint64_t cycles) {
    return static_cast<double>(cycles) / CyclesPerMs;
}

// One layer switched on and off again, and the LEDs of it that were lit.
struct LayerTurn {
    int layer = 0;         // 0 = A, the top
    std::uint16_t lit = 0; // bit 4r + c: row r, column c
    std::uint64_t on = 0;  // cycles
    std::uint64_t off = 0;
};

// Layers A to D in turn: what the whole cube showed.
struct Refresh {
    std::uint64_t start = 0; // layer A on
    std::uint64_t end = 0;   // layer D off
    Frame frame{};
};

// A profile of tests/firmware/profiles by its name ("turned"); a test that
// names a missing or bad one stops.
HardwareProfile TestProfile(const QString& name);

class SimulatedCube {
public:
    // A firmware ELF built for today's wiring.
    explicit SimulatedCube(const QString& elfPath);
    // An Intel HEX image, on a cube wired as `profile` says.
    SimulatedCube(const QByteArray& hex, const HardwareProfile& profile);
    ~SimulatedCube();
    SimulatedCube(const SimulatedCube&) = delete;
    SimulatedCube& operator=(const SimulatedCube&) = delete;

    // Empty when the firmware was loaded, else why not.
    QString LoadError() const { return Error; }

    // Runs the firmware for `ms` milliseconds of simulated time.
    void RunFor(double ms);
    std::uint64_t Now() const;

    // Puts bytes on the line to the cube at 115200 baud (10 bits each),
    // after any still going out. Returns the cycle by which the last one has
    // arrived.
    std::uint64_t Send(std::span<const std::uint8_t> bytes);

    // Pulls the reset line: the firmware starts again. What was recorded stays.
    void Reset();

    // What the cube sent since the last call.
    std::string TakeSent();

    const std::vector<LayerTurn>& Turns() const { return Finished; }
    // The whole refreshes (layers A, B, C, D in turn) that began at `from` or later.
    std::vector<Refresh> Refreshes(std::uint64_t from = 0) const;

    // The wiring rules broken so far (and errors the simulator reported).
    const QStringList& Faults() const { return Broken; }

    // The most RAM the stack has taken so far, in bytes.
    unsigned DeepestStack() const { return StackBytes; }

    // How the firmware set the UART up: the baud rate, and whether 8N1.
    double Baud() const;
    bool EightNoneOne() const;

private:
    struct PinHook {
        SimulatedCube* cube = nullptr;
        int pin = 0;
    };
    static void OnPin(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnDirection(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnSent(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnInputFull(avr_irq_t* irq, std::uint32_t value, void* param);
    static void OnInputFree(avr_irq_t* irq, std::uint32_t value, void* param);
    static std::uint64_t OnLineDue(avr_t* avr, std::uint64_t when, void* param);

    void Start();
    void PinChanged(int pin, bool high);
    void LayersChanged();
    bool Output(int pin) const;
    std::uint16_t LitColumns() const;
    void Fault(const QString& what);
    std::uint8_t Register(unsigned address) const;
    void ScheduleLine();

    struct FreeFirmware {
        void operator()(elf_firmware_t* firmware) const;
    };
    std::unique_ptr<elf_firmware_t, FreeFirmware> Firmware; // outlives the part it was loaded into
    avr_t* Avr = nullptr;
    QString Error;
    QStringList Broken;

    HardwareProfile Wiring;
    std::array<PinHook, ArduinoPinCount> Hooks{};
    std::array<bool, ArduinoPinCount> High{}; // each pin's output level
    std::uint32_t Shift = 0;                  // the chain's shift register: bit i is output i
    std::uint32_t Outputs = 0;                // as latched
    std::uint16_t Columns = 0;                // lit, as last seen
    int LayersOn = 0;                         // bit per layer
    LayerTurn Current;                        // of the layer on, when one is
    std::vector<LayerTurn> Finished;

    struct LineByte {
        std::uint64_t at = 0;
        std::uint8_t value = 0;
    };
    std::deque<LineByte> Line;
    std::uint64_t LineFree = 0; // when the line can take the next byte
    bool LineScheduled = false;
    bool InputFull = false; // the simulated UART holds as many bytes as it can
    std::string Sent;
    unsigned StackBytes = 0;
};

} // namespace dover::test
