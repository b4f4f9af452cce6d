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

constexpr std::uint64_t Frequency = 16'000'000;
constexpr std::uint64_t SliceCycles = Frequency / 1000; // 1 ms at a time
// MCUSR, by its address in data space, and its flag of a reset by the RESET pin.
constexpr unsigned Mcusr = 0x54;
constexpr std::uint8_t Extrf = 0x02;
// The high fuse of an Uno: 256-word boot section, BOOTRST programmed.
constexpr std::uint8_t UnoHighFuse = 0xDE;
constexpr std::uint32_t BootSection = 0x7E00;

// Asleep, the part would otherwise wait in real time by itself; the loop
// below paces it instead.
void NoSleep(avr_t*, avr_cycle_count_t) {}

} // namespace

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
    for (int i = 0; i < count; ++i) {
        if (chunks[i].baseaddr < BootSection) {
            Problem = QStringLiteral("the bootloader has code below the boot section");
        }
        avr_loadcode(Avr, chunks[i].data, chunks[i].size, chunks[i].baseaddr);
    }
    free_ihex_chunks(chunks);
    // Whatever gets written to the flash may run.
    Avr->codeend = Avr->flashend;
    Avr->reset_pc = BootSection;

    std::uint32_t flags = 0; // no console echo, no pauses while it polls the UART
    avr_ioctl(Avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), OnSent,
                            this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF),
                            OnInputFull, this);
    avr_irq_register_notify(avr_io_getirq(Avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XON),
                            OnInputFree, this);
    for (const char port : {'B', 'C', 'D'}) {
        avr_irq_register_notify(
            avr_io_getirq(Avr, static_cast<std::uint32_t>(AVR_IOCTL_IOPORT_GETIRQ(port)),
                          IOPORT_IRQ_PIN_ALL),
            OnPins, this);
    }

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

QByteArray SimulatedUno::Flash(const std::size_t size) const {
    const std::lock_guard guard(Lock);
    return QByteArray(reinterpret_cast<const char*>(Avr->flash),
                      static_cast<qsizetype>(std::min<std::size_t>(size, Avr->flashend + 1u)));
}

std::string SimulatedUno::SentSinceReset() const {
    const std::lock_guard guard(Lock);
    return Sent;
}

void SimulatedUno::ResetByPort() {
    avr_reset(Avr);
    Avr->data[Mcusr] = Extrf;
    Sent.clear();
    Pending.clear();
    InputFull = false;
    PinChanges = 0;
    Running = true;
    ++Resets;
}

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
                const std::uint64_t due = cyclesThen + static_cast<std::uint64_t>(elapsed.count()) *
                                                           (Frequency / 1'000'000);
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
                if (Avr->cycle < due) {
                    continue;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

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

void SimulatedUno::OnPins(avr_irq_t*, std::uint32_t, void* param) {
    ++static_cast<SimulatedUno*>(param)->PinChanges;
}

} // namespace dover::test
