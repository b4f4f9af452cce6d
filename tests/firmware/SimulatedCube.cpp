/*
 * Runs a firmware on simavr's ATmega328P at 16 MHz and turns what its pins and UART do into
 * records a test can check. Either constructor loads the code (an ELF, or Intel HEX parsed here
 * into a flash image), then Start registers notifications for every Arduino pin, each port's
 * direction and the UART's output and flow signals. Pin changes drive the wiring model: PinChanged
 * clocks and latches the shift chain, works out the lit columns and calls LayersChanged, which
 * closes each layer turn into Finished; Refreshes then groups four turns in order into whole
 * frames. Bytes from Send wait in Line and a cycle timer hands them to the UART; simavr's log
 * goes, through globals, into the Broken list of the most recently built cube.
 */
#include "tests/firmware/SimulatedCube.h"

#include <QFile>

#include <algorithm>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sim_avr.h>
#include <sim_cycle_timers.h>
#include <sim_elf.h>
#include <sim_io.h>
#include <sim_irq.h>

namespace dover::test {

namespace {

// ATmega328P registers, by their address in data space (data sheet,
// "Register Summary").
constexpr unsigned DdrB = 0x24;
constexpr unsigned DdrC = 0x27;
constexpr unsigned DdrD = 0x2A;
constexpr unsigned PortB = 0x25;
constexpr unsigned PortC = 0x28;
constexpr unsigned PortD = 0x2B;
constexpr unsigned Spl = 0x5D;
constexpr unsigned Sph = 0x5E;
constexpr unsigned Ucsr0A = 0xC0;
constexpr unsigned Ucsr0C = 0xC2;
constexpr unsigned Ubrr0L = 0xC4;
constexpr unsigned Ubrr0H = 0xC5;

constexpr std::uint64_t LineBaud = 115200;
// Ten bits a byte (start, eight data, stop): 160,000,000 / 115200 = 1388 cycles by integer
// division, about 86.8 µs a byte.
constexpr std::uint64_t CyclesPerLineByte = 10 * 16'000'000 / LineBaud;

// simavr reports its errors (a write outside RAM, a bad opcode) through one
// global logger; they become faults of the cube being simulated.
SimulatedCube* LoggingCube = nullptr;
// Points at Broken of the last cube constructed, so while several cubes exist only that one
// collects simavr's messages.
QStringList* LoggingFaults = nullptr;

void Logger(avr_t*, const int level, const char* format, va_list args) {
    // Only errors and warnings become faults, and nothing is kept once the logging cube has been
    // destroyed.
    if ((level != LOG_ERROR && level != LOG_WARNING) || LoggingFaults == nullptr) {
        return;
    }
    char text[256];
    // Messages longer than 255 characters are cut short.
    std::vsnprintf(text, sizeof text, format, args);
    *LoggingFaults << QStringLiteral("simulator: ") + QString::fromLocal8Bit(text).trimmed();
}

// Asleep, the simulated part waits for its next timer in real time by default.
void NoSleep(avr_t*, avr_cycle_count_t) {}

} // namespace

// Either failure ends the whole test run through qFatal rather than returning an empty profile.
HardwareProfile TestProfile(const QString& name) {
    QFile file(QStringLiteral(DOVER_PROFILES_DIR "/") + name + QStringLiteral(".cube.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("no profile %s", qPrintable(name));
    }
    const ProfileRead read = ReadHardwareProfile(file.readAll());
    if (!read) {
        qFatal("%s: %s", qPrintable(name), qPrintable(read.message()));
    }
    return *read;
}

// Each symbol name is freed before the array holding them; the struct itself was made with new in
// the constructors, hence delete.
void SimulatedCube::FreeFirmware::operator()(elf_firmware_t* firmware) const {
    for (std::uint32_t i = 0; i < firmware->symbolcount; ++i) {
        std::free(firmware->symbol[i]);
    }
    std::free(firmware->symbol);
    std::free(firmware->flash);
    std::free(firmware->eeprom);
    std::free(firmware->fuse);
    std::free(firmware->lockbits);
    delete firmware;
}

SimulatedCube::SimulatedCube(const QString& elfPath) : Firmware(new elf_firmware_t{}) {
    LoggingCube = this;
    LoggingFaults = &Broken;
    avr_global_logger_set(Logger);
    // The logger is set before the read so simavr's own complaints about the file land in Broken
    // too; on any failure Avr stays null and RunFor, Now and Reset do nothing.
    if (elf_read_firmware(elfPath.toLocal8Bit().constData(), Firmware.get()) != 0) {
        Error = QStringLiteral("cannot read ") + elfPath;
        return;
    }
    Avr = avr_make_mcu_by_name("atmega328p");
    if (Avr == nullptr) {
        Error = QStringLiteral("simavr knows no atmega328p");
        return;
    }
    avr_init(Avr);
    // The ELF route sets the clock on the firmware before it is loaded into the part.
    Firmware->frequency = 16'000'000;
    avr_load_firmware(Avr, Firmware.get());
    Start();
}

SimulatedCube::SimulatedCube(const QByteArray& hex, const HardwareProfile& profile)
    : Firmware(new elf_firmware_t{}), Wiring(profile) {
    LoggingCube = this;
    LoggingFaults = &Broken;
    avr_global_logger_set(Logger);
    std::vector<std::uint8_t> flash;
    std::uint32_t base = 0;
    for (const QByteArray& line : hex.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const QByteArray bytes = QByteArray::fromHex(line.mid(1));
        // A record is a count byte, two address bytes, a type, the data and a checksum, so count
        // 0x10 needs 21 bytes.
        if (line[0] != ':' || bytes.size() < 5 || bytes.size() != 5 + std::uint8_t(bytes[0])) {
            Error = QStringLiteral("not Intel HEX: ") + QString::fromLatin1(line);
            return;
        }
        // Every byte of the record, the checksum included, must add up to 0 modulo 256.
        std::uint8_t sum = 0;
        for (char byte : bytes) {
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
        }
        if (sum != 0) {
            Error = QStringLiteral("bad checksum: ") + QString::fromLatin1(line);
            return;
        }
        const auto type = static_cast<std::uint8_t>(bytes[3]);
        const std::uint32_t offset =
            (std::uint32_t{std::uint8_t(bytes[1])} << 8) | std::uint8_t(bytes[2]);
        // Type 02 (extended segment address) shifts its value left four bits: 0x1000 puts later
        // data at 0x10000. Types other than 00 and 02 are passed over.
        if (type == 0x02) {
            base = ((std::uint32_t{std::uint8_t(bytes[4])} << 8) | std::uint8_t(bytes[5])) << 4;
        } else if (type == 0x00) {
            const std::uint32_t at = base + offset;
            // The image only grows; gaps between records read 0xFF, like erased flash.
            flash.resize(std::max<std::size_t>(flash.size(), at + std::uint8_t(bytes[0])), 0xFF);
            std::copy_n(bytes.begin() + 4, std::uint8_t(bytes[0]), flash.begin() + at);
        }
    }
    Avr = avr_make_mcu_by_name("atmega328p");
    if (Avr == nullptr) {
        Error = QStringLiteral("simavr knows no atmega328p");
        return;
    }
    avr_init(Avr);
    // With no ELF to carry it, the clock is set on the part itself.
    Avr->frequency = 16'000'000;
    avr_loadcode(Avr, flash.data(), static_cast<std::uint32_t>(flash.size()), 0);
    Start();
}

void SimulatedCube::Start() {
    // Without this the simulator would wait out sleeps in real time.
    Avr->sleep = NoSleep;
    std::uint32_t flags = 0; // no console echo, no pauses while it polls the UART
    avr_ioctl(Avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);

    // Arduino numbering: pins 0–7 are port D, 8–13 port B bits 0–5, 14 on port C; pin 10 is PB2,
    // pin 15 is PC1.
    for (int pin = 0; pin < ArduinoPinCount; ++pin) {
        // The callback gets only a void pointer, so each pin has its own hook holding the cube and
        // its number; Hooks lives in the non-copyable cube, so these pointers stay valid.
        Hooks[static_cast<std::size_t>(pin)] = {this, pin};
        const std::uint32_t port = pin < 8    ? AVR_IOCTL_IOPORT_GETIRQ('D')
                                   : pin < 14 ? AVR_IOCTL_IOPORT_GETIRQ('B')
                                              : AVR_IOCTL_IOPORT_GETIRQ('C');
        const int bit = pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14;
        avr_irq_register_notify(avr_io_getirq(Avr, port, bit), OnPin,
                                &Hooks[static_cast<std::size_t>(pin)]);
    }
    // A layer counts as on only while its pin is an output, so direction changes must also re-run
    // LayersChanged.
    const std::uint32_t ports[] = {AVR_IOCTL_IOPORT_GETIRQ('B'), AVR_IOCTL_IOPORT_GETIRQ('C'),
                                   AVR_IOCTL_IOPORT_GETIRQ('D')};
    for (std::uint32_t port : ports) {
        avr_irq_register_notify(avr_io_getirq(Avr, port, IOPORT_IRQ_DIRECTION_ALL), OnDirection,
                                this);
    }
    // XOFF and XON report when the simulated UART's input store fills and empties; OnLineDue waits
    // while it is full.
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), OnSent,
                            this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF),
                            OnInputFull, this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XON),
                            OnInputFree, this);
}

SimulatedCube::~SimulatedCube() {
    if (Avr != nullptr) {
        avr_terminate(Avr);
        std::free(Avr);
    }
    // A later cube may have taken the logger over; only clear the globals if they are still this
    // one's.
    if (LoggingCube == this) {
        LoggingCube = nullptr;
        LoggingFaults = nullptr;
    }
}

std::uint64_t SimulatedCube::Now() const {
    return Avr != nullptr ? Avr->cycle : 0;
}

void SimulatedCube::RunFor(double ms) {
    if (Avr == nullptr) {
        return;
    }
    // RunFor(2.5) runs 40,000 cycles; avr_run advances a step at a time, so the run may end a
    // little past `until`.
    const std::uint64_t until = Avr->cycle + static_cast<std::uint64_t>(ms * CyclesPerMs);
    while (Avr->cycle < until) {
        const int state = avr_run(Avr);
        if (state == cpu_Done || state == cpu_Crashed) {
            Fault(QStringLiteral("the firmware stopped (simavr state %1)").arg(state));
            break;
        }
        // Depth is RAMEND minus SP, sampled after every step, so it is the deepest stack seen at
        // those samples.
        const unsigned sp = Register(Spl) | (unsigned{Register(Sph)} << 8);
        if (sp != 0) { // 0 before the start-up code sets it
            StackBytes = std::max(StackBytes, unsigned{Avr->ramend} - sp);
        }
    }
}

std::uint8_t SimulatedCube::Register(unsigned address) const {
    return Avr->data[address];
}

void SimulatedCube::Fault(const QString& what) {
    if (Broken.size() < 20) { // the first few tell the story
        Broken << QStringLiteral("%1 ms: %2").arg(Ms(Now()), 0, 'f', 3).arg(what);
    }
}

// Any nonzero value means the pin is high.
void SimulatedCube::OnPin(avr_irq_t*, std::uint32_t value, void* param) {
    const auto* hook = static_cast<const PinHook*>(param);
    hook->cube->PinChanged(hook->pin, value != 0);
}

void SimulatedCube::OnDirection(avr_irq_t*, std::uint32_t, void* param) {
    auto* cube = static_cast<SimulatedCube*>(param);
    cube->LayersChanged();
}

bool SimulatedCube::Output(int pin) const {
    // The same pin-to-port mapping as Start, read from the DDR registers.
    const unsigned ddr = pin < 8 ? DdrD : pin < 14 ? DdrB : DdrC;
    const int bit = pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14;
    return ((Register(ddr) >> bit) & 1) != 0;
}

// Bit k is LED k; its level comes from output columns[k] of the latched chain, or from pin
// columns[k] without a chain, and it is lit when that level matches columnActive, so with
// active-low columns a low pin lights it.
std::uint16_t SimulatedCube::LitColumns() const {
    const bool onHigh = Wiring.columnActive == ActiveLevel::High;
    std::uint16_t lit = 0;
    for (int k = 0; k < 16; ++k) {
        const int entry = Wiring.columns[static_cast<std::size_t>(k)];
        const bool high =
            Wiring.shift ? ((Outputs >> entry) & 1u) != 0 : High[static_cast<std::size_t>(entry)];
        if (high == onHigh) {
            lit = static_cast<std::uint16_t>(lit | (1u << k));
        }
    }
    return lit;
}

void SimulatedCube::PinChanged(int pin, bool high) {
    const bool was = High[static_cast<std::size_t>(pin)];
    High[static_cast<std::size_t>(pin)] = high;
    if (Wiring.shift) {
        const ShiftChain& chain = *Wiring.shift;
        const int outputs = 8 * chain.registers;
        // Only a low-to-high change clocks; setting the clock pin high while already high does
        // nothing.
        if (pin == chain.clock && high && !was) {
            // A rising clock: the data pin's level enters Q0 of the first
            // register and pushes the rest one output along.
            Shift = ((Shift << 1) | (High[chain.data] ? 1u : 0u)) &
                    (outputs == 32 ? 0xFFFFFFFFu : (1u << outputs) - 1u);
        }
        // On a rising latch the shifted bits become the outputs the columns are read from.
        if (pin == chain.latch && high && !was) {
            if (LayersOn != 0) {
                Fault(QStringLiteral("columns latched while layer %1 is on")
                          .arg(QChar(u'A' + Current.layer)));
            }
            Outputs = Shift;
        }
    }
    const std::uint16_t columns = LitColumns();
    if (columns != Columns && LayersOn != 0) {
        Fault(QStringLiteral("columns changed while layer %1 is on")
                  .arg(QChar(u'A' + Current.layer)));
    }
    Columns = columns;
    // The pin that changed may also be a layer pin, so layers are checked after every pin change.
    LayersChanged();
}

// Builds a bit mask of layer pins that are outputs at the active level; any change ends the open
// turn, and a new turn starts for the lowest layer on with the columns lit at that moment.
void SimulatedCube::LayersChanged() {
    int on = 0;
    const bool onHigh = Wiring.layerActive == ActiveLevel::High;
    for (int layer = 0; layer < 4; ++layer) {
        const int pin = Wiring.layers[static_cast<std::size_t>(layer)];
        if (Output(pin) && High[static_cast<std::size_t>(pin)] == onHigh) {
            on |= 1 << layer;
        }
    }
    if (on == LayersOn) {
        return;
    }
    if (LayersOn != 0) {
        Current.off = Now();
        Finished.push_back(Current);
    }
    // Clearing the lowest set bit leaves something only when two or more layers are on: 0b0101 &
    // 0b0100 = 0b0100.
    if ((on & (on - 1)) != 0) {
        Fault(QStringLiteral("several layers on at once (%1)").arg(on, 4, 2, QLatin1Char('0')));
    }
    LayersOn = on;
    if (on != 0) {
        Current = LayerTurn{};
        while (((on >> Current.layer) & 1) == 0) {
            ++Current.layer;
        }
        Current.lit = LitColumns();
        Current.on = Now();
    }
}

void SimulatedCube::OnSent(avr_irq_t*, std::uint32_t value, void* param) {
    static_cast<SimulatedCube*>(param)->Sent.push_back(static_cast<char>(value & 0xFF));
}

// Swapping leaves Sent empty, so each call returns only what came since the previous one.
std::string SimulatedCube::TakeSent() {
    std::string sent;
    sent.swap(Sent);
    return sent;
}

std::uint64_t SimulatedCube::Send(std::span<const std::uint8_t> bytes) {
    // Bytes start no earlier than the end of those still queued; three bytes sent at cycle 0
    // arrive at 1388, 2776 and 4164.
    std::uint64_t at = std::max(Now(), LineFree);
    for (std::uint8_t byte : bytes) {
        // The UART takes a byte in once its stop bit is through.
        at += CyclesPerLineByte;
        Line.push_back({at, byte});
    }
    LineFree = at;
    ScheduleLine();
    return at;
}

void SimulatedCube::ScheduleLine() {
    // Only one timer is ever pending for the line; a byte already due is scheduled one cycle on.
    if (Avr != nullptr && !LineScheduled && !Line.empty()) {
        const std::uint64_t due = Line.front().at;
        avr_cycle_timer_register(Avr, due > Now() ? due - Now() : 1, OnLineDue, this);
        LineScheduled = true;
    }
}

void SimulatedCube::OnInputFull(avr_irq_t*, std::uint32_t value, void* param) {
    static_cast<SimulatedCube*>(param)->InputFull = value != 0;
}

void SimulatedCube::OnInputFree(avr_irq_t*, std::uint32_t value, void* param) {
    // Only a nonzero XON clears the full flag.
    if (value != 0) {
        static_cast<SimulatedCube*>(param)->InputFull = false;
    }
}

// The simulated UART keeps what comes in until the firmware reads it, and
// drops bytes once that store is full: the line waits while it is, as if the
// sender were slower.
std::uint64_t SimulatedCube::OnLineDue(avr_t* avr, std::uint64_t when, void* param) {
    auto* cube = static_cast<SimulatedCube*>(param);
    avr_irq_t* input = avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    // Delivers every byte due by now, stopping as soon as the UART is full.
    while (!cube->Line.empty() && cube->Line.front().at <= when && !cube->InputFull) {
        avr_raise_irq(input, cube->Line.front().value);
        cube->Line.pop_front();
    }
    if (cube->Line.empty()) {
        cube->LineScheduled = false;
        return 0;
    }
    // Returning 0 ends the timer; otherwise it fires again one byte time on if the UART is full,
    // else when the next byte is due.
    return cube->InputFull ? when + CyclesPerLineByte : cube->Line.front().at;
}

void SimulatedCube::Reset() {
    if (Avr == nullptr) {
        return;
    }
    // ScheduleLine then re-registers whatever was still waiting on the line.
    avr_reset(Avr); // also drops the simulator's timers, the line's among them
    LineScheduled = false;
    ScheduleLine();
    // The model's pin levels are reloaded from the PORT registers after the reset so the next
    // layer check starts from them.
    for (int pin = 0; pin < ArduinoPinCount; ++pin) {
        const unsigned port = pin < 8 ? PortD : pin < 14 ? PortB : PortC;
        const int bit = pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14;
        High[static_cast<std::size_t>(pin)] = ((Register(port) >> bit) & 1) != 0;
    }
    LayersChanged();
}

// A refresh is four turns in a row, layers 0, 1, 2, 3, beginning with a layer-0 turn at or after
// `from`; runs like A, B, A are dropped. Layer L's lit bits fill frame bytes 2L (low) and 2L+1
// (high).
std::vector<Refresh> SimulatedCube::Refreshes(std::uint64_t from) const {
    std::vector<Refresh> refreshes;
    for (std::size_t i = 0; i + 3 < Finished.size(); ++i) {
        if (Finished[i].layer != 0 || Finished[i].on < from) {
            continue;
        }
        Refresh refresh;
        refresh.start = Finished[i].on;
        bool whole = true;
        for (int layer = 0; layer < 4; ++layer) {
            const LayerTurn& turn = Finished[i + static_cast<std::size_t>(layer)];
            whole = whole && turn.layer == layer;
            refresh.frame[static_cast<std::size_t>(2 * layer)] =
                static_cast<std::uint8_t>(turn.lit);
            refresh.frame[static_cast<std::size_t>(2 * layer + 1)] =
                static_cast<std::uint8_t>(turn.lit >> 8);
            refresh.end = turn.off;
        }
        if (whole) {
            refreshes.push_back(refresh);
        }
    }
    return refreshes;
}

double SimulatedCube::Baud() const {
    // UBRR0 has 12 bits; baud is 16 MHz over 16(UBRR+1), or 8(UBRR+1) with U2X0: UBRR 16 with U2X0
    // gives 16,000,000 / 136 ≈ 117,647.
    const unsigned ubrr = Register(Ubrr0L) | ((Register(Ubrr0H) & 0x0Fu) << 8u);
    const bool doubleSpeed = (Register(Ucsr0A) & 0x02) != 0; // U2X0
    return 16'000'000.0 / ((doubleSpeed ? 8.0 : 16.0) * (ubrr + 1));
}

// Bit 0 (UCPOL) only matters in synchronous mode, so the mask leaves it out.
bool SimulatedCube::EightNoneOne() const {
    // UCSR0C: asynchronous, no parity, 1 stop bit, 8 data bits (UCSZ01:00 = 11).
    return (Register(Ucsr0C) & 0xFE) == 0x06;
}

} // namespace dover::test
