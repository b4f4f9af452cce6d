/*
 * Simulates an Uno for upload tests: the constructor builds the part, loads the bootloader, hooks
 * the UART and the three ports, and makes a pseudo-terminal whose slave is the board's port. Start
 * runs Run on a thread of its own until Stop. Run watches the master for a hang-up and resets the
 * part each time the port goes from closed to open. It feeds bytes from the port into the UART
 * while its input has room, and runs the part no faster than the wall clock. The callbacks record
 * what the part sends and its pin levels, turning them into the cube's picture; the test's getters
 * take Lock.
 */
#include "tests/upload/SimulatedUno.h"

#include <avr_ioport.h>
#include <avr_uart.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sim_avr.h>
#include <sim_hex.h>
#include <sim_irq.h>
#include <termios.h>
#include <unistd.h>

namespace dover::test {

namespace {

// 16,000,000 cycles a second makes SliceCycles 16,000 cycles: one millisecond of the part's time,
// the most Run lets it run in one step.
constexpr std::uint64_t Frequency = 16'000'000;
constexpr std::uint64_t SliceCycles = Frequency / 1000; // 1 ms at a time
// MCUSR, by its address in data space, and its flag of a reset by the RESET pin.
constexpr unsigned Mcusr = 0x54;
constexpr std::uint8_t Extrf = 0x02;
// The high fuse of an Uno: 256-word boot section, BOOTRST programmed.
constexpr std::uint8_t UnoHighFuse = 0xDE;
// The byte address where the boot section starts: 256 words of 2 bytes below the end of 32 KB of
// flash, 32768 - 512 = 32256 = 0x7E00.
constexpr std::uint32_t BootSection = 0x7E00;

// Asleep, the part would otherwise wait in real time by itself; the loop
// below paces it instead.
void NoSleep(avr_t*, avr_cycle_count_t) {}

} // namespace

// Each failure sets Problem and returns early, and Start refuses to run while Problem is set.
SimulatedUno::SimulatedUno(const QString& bootloaderHex) {
    Avr = avr_make_mcu_by_name("atmega328p");
    if (Avr == nullptr) {
        Problem = QStringLiteral("simavr knows no atmega328p");
        return;
    }
    avr_init(Avr);
    Avr->frequency = Frequency;
    Avr->sleep = NoSleep;
    Avr->fuse[1] = UnoHighFuse;
    ihex_chunk_p chunks = nullptr;
    const int count = read_ihex_chunks(bootloaderHex.toLocal8Bit().constData(), &chunks);
    if (count <= 0) {
        Problem = QStringLiteral("cannot read the bootloader ") + bootloaderHex;
        return;
    }
    // Each chunk goes in at its own address. A chunk below the boot section sets Problem, but
    // loading goes on, so Error() names it while the board never starts.
    for (int i = 0; i < count; ++i) {
        if (chunks[i].baseaddr < BootSection) {
            Problem = QStringLiteral("the bootloader has code below the boot section");
        }
        avr_loadcode(Avr, chunks[i].data, chunks[i].size, chunks[i].baseaddr);
    }
    free_ihex_chunks(chunks);
    // Whatever gets written to the flash may run.
    Avr->codeend = Avr->flashend;
    // Every avr_reset starts at the bootloader, as the programmed BOOTRST fuse makes a real part
    // do.
    Avr->reset_pc = BootSection;

    std::uint32_t flags = 0; // no console echo, no pauses while it polls the UART
    avr_ioctl(Avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    // OnSent gets each byte the part transmits. The XOFF and XON notifications say when the UART's
    // input is full and free again, keeping InputFull, which Run checks before raising another
    // byte.
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), OnSent,
                            this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF),
                            OnInputFull, this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XON),
                            OnInputFree, this);
    // Each port gets a PortHook held in the object and passed as the callback's parameter, so
    // OnPins knows which port changed; indices 0, 1 and 2 are B, C and D, as in Ports and Level.
    const char names[] = {'B', 'C', 'D'};
    for (int port = 0; port < 3; ++port) {
        Hooks[static_cast<std::size_t>(port)] = {this, port};
        avr_irq_register_notify(avr_io_getirq(Avr,
                                              static_cast<std::uint32_t>(AVR_IOCTL_IOPORT_GETIRQ(
                                                  names[static_cast<std::size_t>(port)])),
                                              IOPORT_IRQ_PIN_ALL),
                                OnPins, &Hooks[static_cast<std::size_t>(port)]);
    }

    // Non-blocking, so TakeFromPort's read returns at once when nothing is waiting.
    Master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) {
        Problem = QStringLiteral("no pseudo-terminal");
        return;
    }
    Port = QString::fromLocal8Bit(ptsname(Master));
    // Raw both ways, so that nothing the board sends is echoed back to it
    // while no program has the port open. Opening and closing the port once
    // also leaves the master reporting a hang-up until the next open.
    const int slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        Problem = QStringLiteral("cannot open ") + Port;
        return;
    }
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    close(slave);
}

// Stop joins the thread first, so no pass of Run touches Master or the part after they are closed
// and freed.
SimulatedUno::~SimulatedUno() {
    Stop();
    if (Master >= 0) {
        close(Master);
    }
    if (Avr != nullptr) {
        avr_terminate(Avr);
        std::free(Avr);
    }
}

// Runs only on a board without Problem and with no thread yet, so a second Start is ignored.
// Stopping is cleared so that a board stopped before can run again.
void SimulatedUno::Start() {
    if (Problem.isEmpty() && !Thread.joinable()) {
        Stopping = false;
        Thread = std::thread([this] { Run(); });
    }
}

void SimulatedUno::Stop() {
    Stopping = true;
    if (Thread.joinable()) {
        Thread.join();
    }
}

// Clamped to the flash: asking for 40,000 bytes gives 32,768 (flashend + 1). Lock keeps the copy
// from racing the thread while the bootloader writes.
QByteArray SimulatedUno::Flash(const std::size_t size) const {
    const std::lock_guard guard(Lock);
    return QByteArray(reinterpret_cast<const char*>(Avr->flash),
                      static_cast<qsizetype>(std::min<std::size_t>(size, Avr->flashend + 1u)));
}

std::string SimulatedUno::SentSinceReset() const {
    const std::lock_guard guard(Lock);
    return Sent;
}

// Called by Run with Lock held. Besides resetting the part, it clears everything kept since the
// last reset: bytes sent, bytes not yet fed, pin state, the shift chain and the picture. The wired
// Cube stays. Setting Running lets the part run from here, so until the port is first opened it
// stays in reset.
void SimulatedUno::ResetByPort() {
    avr_reset(Avr);
    Avr->data[Mcusr] = Extrf;
    Sent.clear();
    Pending.clear();
    InputFull = false;
    PinChanges = 0;
    Ports = {};
    Lit = {};
    Shift = Latched = 0;
    ClockWas = LatchWas = false;
    Running = true;
    ++Resets;
}

// Drains the master until read gives 0 or -1, which the non-blocking master returns when nothing
// more is waiting. Bytes arriving while the part is not Running are read and dropped.
void SimulatedUno::TakeFromPort() {
    char bytes[256];
    for (;;) {
        const ssize_t got = read(Master, bytes, sizeof bytes);
        if (got <= 0) {
            return;
        }
        if (Running) {
            Pending.append(bytes, static_cast<std::size_t>(got));
        }
    }
}

void SimulatedUno::Run() {
    using Clock = std::chrono::steady_clock;
    // Starts closed, so the first pass that finds the slave open counts as an opening and resets
    // the part.
    bool portOpen = false;
    Clock::time_point since = Clock::now();
    std::uint64_t cyclesThen = 0;
    while (!Stopping) {
        pollfd watch{Master, POLLIN, 0};
        poll(&watch, 1, 0);
        const bool open = (watch.revents & POLLHUP) == 0;
        {
            const std::lock_guard guard(Lock);
            if (open && !portOpen) {
                ResetByPort();
                since = Clock::now();
                cyclesThen = Avr->cycle;
            }
            portOpen = open;
            if (open) {
                TakeFromPort();
            }
            if (Running) {
                // The part's time follows the wall clock, never ahead of it.
                const auto elapsed =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since);
                // Counts the cycles the wall clock has allowed since then, at 16 per microsecond:
                // 2,500 µs later, due is cyclesThen + 40,000.
                const std::uint64_t due = cyclesThen + static_cast<std::uint64_t>(elapsed.count()) *
                                                           (Frequency / 1'000'000);
                // Allows at most one slice per pass, so Lock is let go and Stop and the getters
                // get through at least once per millisecond of the part's time.
                const std::uint64_t until = std::min(due, Avr->cycle + SliceCycles);
                avr_irq_t* input = avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
                while (Running && Avr->cycle < until) {
                    while (!Pending.empty() && !InputFull) {
                        avr_raise_irq(input, static_cast<std::uint8_t>(Pending.front()));
                        Pending.erase(0, 1);
                    }
                    const int state = avr_run(Avr);
                    if (state == cpu_Done || state == cpu_Crashed) {
                        Running = false; // a dead board, until the port is opened again
                    }
                }
                // Still behind the wall clock: go round again at once, releasing Lock on leaving
                // the block and skipping the sleep below.
                if (Avr->cycle < due) {
                    continue;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Called while Run holds Lock. Each byte is kept for SentSinceReset and passed straight to the
// master; a failed write is ignored.
void SimulatedUno::OnSent(avr_irq_t*, const std::uint32_t value, void* param) {
    auto* uno = static_cast<SimulatedUno*>(param);
    const char byte = static_cast<char>(value);
    uno->Sent.push_back(byte);
    [[maybe_unused]] const ssize_t written = write(uno->Master, &byte, 1);
}

void SimulatedUno::OnInputFull(avr_irq_t*, std::uint32_t, void* param) {
    static_cast<SimulatedUno*>(param)->InputFull = true;
}

void SimulatedUno::OnInputFree(avr_irq_t*, std::uint32_t, void* param) {
    static_cast<SimulatedUno*>(param)->InputFull = false;
}

void SimulatedUno::OnPins(avr_irq_t*, const std::uint32_t value, void* param) {
    const auto* hook = static_cast<PortHook*>(param);
    SimulatedUno* uno = hook->uno;
    ++uno->PinChanges;
    uno->Ports[static_cast<std::size_t>(hook->port)] = static_cast<std::uint8_t>(value);
    uno->PinsChanged();
}

void SimulatedUno::WireCube(const HardwareProfile& profile) {
    const std::lock_guard guard(Lock);
    Cube = profile;
    Lit = {};
}

// Layer l's 16 columns become bits 16 * l to 16 * l + 15, so column 5 of layer 2 is bit 37.
std::uint64_t SimulatedUno::Shown() const {
    const std::lock_guard guard(Lock);
    std::uint64_t bits = 0;
    for (std::size_t layer = 0; layer < Lit.size(); ++layer) {
        bits |= std::uint64_t{Lit[layer]} << (16 * layer);
    }
    return bits;
}

// Uses Arduino numbering: pin 10 is port B (index 0) bit 2, and pin 15 (A1) is port C (index 1)
// bit 1.
bool SimulatedUno::Level(const int pin) const {
    // D0-D7 are port D, D8-D13 port B, A0-A5 port C.
    const int port = pin < 8 ? 2 : pin < 14 ? 0 : 1;
    const int bit = pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14;
    return ((Ports[static_cast<std::size_t>(port)] >> bit) & 1) != 0;
}

void SimulatedUno::PinsChanged() {
    if (!Cube) {
        return;
    }
    if (const std::optional<ShiftChain>& chain = Cube->shift) {
        // Each rising clock moves the bits one output on and takes the data
        // pin into output 0; a rising latch puts them on the outputs.
        const bool clock = Level(chain->clock);
        const bool latch = Level(chain->latch);
        if (clock && !ClockWas) {
            const std::uint32_t mask = (1u << (8 * chain->registers)) - 1;
            // The data bit enters at bit 0 and earlier ones move up, so after 8 clocks the first
            // bit sent is at output 7.
            Shift = ((Shift << 1) | (Level(chain->data) ? 1u : 0u)) & mask;
        }
        if (latch && !LatchWas) {
            Latched = Shift;
        }
        ClockWas = clock;
        LatchWas = latch;
    }
    const auto on = [](bool high, ActiveLevel active) {
        return high == (active == ActiveLevel::High);
    };
    int layer = -1;
    for (int i = 0; i < 4; ++i) {
        if (on(Level(Cube->layers[static_cast<std::size_t>(i)]), Cube->layerActive)) {
            if (layer >= 0) {
                return; // two layers at once: no picture of either
            }
            layer = i;
        }
    }
    if (layer < 0) {
        return;
    }
    std::uint16_t lit = 0;
    for (int k = 0; k < 16; ++k) {
        const int column = Cube->columns[static_cast<std::size_t>(k)];
        const bool high = Cube->shift ? ((Latched >> column) & 1) != 0 : Level(column);
        if (on(high, Cube->columnActive)) {
            lit = static_cast<std::uint16_t>(lit | (1u << k));
        }
    }
    // Only the layer lit now is overwritten; the others keep the last picture seen of them.
    Lit[static_cast<std::size_t>(layer)] = lit;
}

} // namespace dover::test
