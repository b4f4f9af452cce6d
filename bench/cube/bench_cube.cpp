// Timing of the cube link over a pseudo-terminal, with a fake cube on the other
// side, on Qt's offscreen platform:
//   - a canvas click to its SHOW packet (median of 2000): the click handler
//     returning with the packet written to the port, and the packet read on
//     the cube's side. Baselines: the same click with "Показывать на кубе"
//     off, and the terminal alone (12 bytes written to it and read back).
//     Goal: under 1 ms.
//   - playback at the shortest frame time (5 ms) for 10,000 ticks through the
//     real event loop, the cube reading on a thread of its own: every tick's
//     frame arrives, in order, none dropped, and the stream keeps pace with
//     the playback timer (the arrival period against the tick period, the
//     lag of the last thousand frames against the first thousand). A
//     terminal has no baud rate, so the 115200 baud line is played out from
//     the ticks: each packet takes 1.04 ms of wire from its tick or from when
//     the previous one is through, whichever is later. A packet that never
//     waits more than a packet's time means the real line queues at most one
//     frame behind another, and keeps every frame.
// Pass --frames N for another length of the playback run.
#include "app/Application.h"
#include "bench/MedianTime.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FakeCube.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dover;
using dover::bench::Median;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Mean(const std::vector<double>& values, std::size_t first, std::size_t count) {
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(first),
                           values.begin() + static_cast<std::ptrdiff_t>(first + count), 0.0) /
           static_cast<double>(count);
}

void Print(const char* name, double value, const char* unit, double baseline,
           const char* baselineName) {
    std::printf("%s: %.4f %s (%.4f vs baseline %s)\n", name, value, unit, value / baseline,
                baselineName);
}

// Reads from `cube` until a packet more has come; the event loop turns
// meanwhile, as it would in the program. The time it took, in ms.
double UntilPacket(test::FakeCube& cube, const QElapsedTimer& since) {
    const std::size_t before = cube.Packets.size();
    while (cube.Packets.size() == before) {
        cube.Read();
        if (cube.Packets.size() == before) {
            QCoreApplication::processEvents();
        }
    }
    return static_cast<double>(since.nsecsElapsed()) / 1e6;
}

void BenchClick(Application& app, test::FakeCube& cube) {
    const int Calls = bench::RoundsOf(2000, 20);
    const LedCell& led = Inside(app).Canvas.Cells()[static_cast<std::size_t>(CellEntry(2, 1, 3))];
    Inside(app).Ui.SetPointerPosition(QPoint(led.x + 8, led.y + 8));

    // Baseline: the terminal alone, 12 bytes written to it and read back.
    test::FakeCube bare;
    const int port = ::open(bare.Path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    const ShowPacket packet = EncodeShow(Frame{1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<double> terminal;
    QElapsedTimer clock;
    for (int i = 0; i < Calls; ++i) {
        clock.start();
        if (::write(port, packet.data(), packet.size()) != static_cast<ssize_t>(packet.size())) {
            std::printf("the terminal took no bytes\n");
            return;
        }
        terminal.push_back(UntilPacket(bare, clock));
    }
    ::close(port);
    const double terminalMs = Median(terminal);
    Print("terminal_12_bytes_baseline", terminalMs, "ms", terminalMs, "itself");

    // Baseline: the click with the cube shown nothing.
    Inside(app).Cube.SetShowOnCube(false);
    const double aloneMs = bench::MedianMs(Calls, [&] { Inside(app).Canvas.HandleCanvasEvent(); });
    Print("click_without_cube_baseline", aloneMs, "ms", aloneMs, "itself");
    Inside(app).Cube.SetShowOnCube(true);
    cube.WaitForPackets(1); // the frame shown, sent as the cube is turned on again
    cube.Forget();

    std::vector<double> written;
    std::vector<double> read;
    for (int i = 0; i < Calls; ++i) {
        clock.start();
        Inside(app).Canvas.HandleCanvasEvent();
        written.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        read.push_back(UntilPacket(cube, clock));
    }
    Print("click_to_show_written_to_port", Median(written), "ms", aloneMs, "click without cube");
    Print("click_to_show_read_by_cube", Median(read), "ms", aloneMs + terminalMs,
          "click without cube + terminal alone");
    std::printf("click_to_show_read_by_cube_99th_percentile: %.4f ms\n", [&] {
        std::sort(read.begin(), read.end());
        return read[read.size() * 99 / 100];
    }());
    const auto frames = cube.Frames();
    std::printf("clicks_with_their_packet: %zu of %d\n", frames.size(), Calls);
}

void BenchStream(Application& app, test::FakeCube& cube, std::vector<Clock::time_point>& ticks,
                 bool& stamping, int count) {
    // Sixteen frames, each told apart by its bytes.
    constexpr std::size_t Frames = 16;
    std::vector<std::uint8_t> bytes(Frames * FrameBytes);
    for (std::size_t frame = 0; frame < Frames; ++frame) {
        for (std::size_t byte = 0; byte < FrameBytes; ++byte) {
            bytes[frame * FrameBytes + byte] = static_cast<std::uint8_t>(frame * 17 + byte);
        }
    }
    Inside(app).Frames.ReplaceFrames(std::move(bytes));
    Inside(app).Frames.SetCurrentIndex(0);
    Inside(app).History.clear();
    Inside(app).Display.ShowFrame();
    cube.WaitForPackets(1);
    cube.Forget();

    // The cube's side is the reader's alone until it is joined.
    std::atomic<bool> reading = true;
    std::atomic<std::size_t> received = 0;
    std::thread reader([&] {
        while (reading) {
            if (cube.WaitForBytes(20)) {
                cube.Read();
                received = cube.Packets.size();
            }
        }
    });
    const std::uint64_t droppedBefore = Inside(app).Cube.Link.FramesDropped();
    ticks.clear();
    ticks.reserve(static_cast<std::size_t>(count));
    stamping = true;
    Inside(app).Ui.SetText(FrameTimeField, QStringLiteral("0"));
    Inside(app).Ui.SetChecked(PlayButton, true);
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&Inside(app).Player.WindowTimer(), &QTimer::timeout, &loop, [&] {
            if (static_cast<int>(ticks.size()) >= count) {
                loop.quit();
            }
        });
    Inside(app).Player.TogglePlay();
    loop.exec();
    stamping = false;
    QObject::disconnect(done);
    Inside(app).Ui.SetChecked(PlayButton, false);
    Inside(app).Player.TogglePlay(); // sends the frame being edited: one packet more
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (received < ticks.size() + 1 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reading = false;
    reader.join();

    const std::size_t n = ticks.size();
    const std::vector<Frame> got = cube.Frames();
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < std::min(n, got.size()); ++k) {
        wrong += got[k] == Inside(app).Frames.FrameAt(k % Frames) ? 0 : 1;
    }
    std::printf("stream_ticks: %zu (5 ms frame time, 115200 baud played out)\n", n);
    Print("stream_packets_per_tick", static_cast<double>(std::min(got.size(), n + 1) - 1),
          "packets", static_cast<double>(n), "ticks");
    std::printf("stream_frames_wrong_or_out_of_order: %zu\n",
                wrong + (got.size() < n ? n - got.size() : 0));
    std::printf(
        "stream_frames_dropped: %llu\n",
        static_cast<unsigned long long>(Inside(app).Cube.Link.FramesDropped() - droppedBefore));
    if (got.size() < n || n < 2000) {
        return;
    }

    // Periods, lag, and the line played out at 115200 baud. The packets go
    // into the terminal as their tick runs, so the wire takes each from its
    // tick on (when the cube's reader got it depends on that thread's turn).
    const double wireMs = 12.0 * 10.0 / 115200.0 * 1000.0;
    std::vector<double> lag(n);
    std::vector<double> endToEnd(n);
    double wireFree = 0; // ms since the first tick
    double longestWireWait = 0;
    int waited = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double tick = Ms(ticks[k] - ticks[0]);
        lag[k] = Ms(cube.Arrivals[k] - ticks[0]) - tick;
        const double start = std::max(tick, wireFree);
        longestWireWait = std::max(longestWireWait, start - tick);
        waited += start > tick ? 1 : 0;
        wireFree = start + wireMs;
        endToEnd[k] = wireFree - tick;
    }
    const double tickPeriod = Ms(ticks[n - 1] - ticks[0]) / static_cast<double>(n - 1);
    const double packetPeriod =
        Ms(cube.Arrivals[n - 1] - cube.Arrivals[0]) / static_cast<double>(n - 1);
    Print("stream_tick_period_mean", tickPeriod, "ms", 5.0, "5 ms set");
    Print("stream_packet_period_mean", packetPeriod, "ms", tickPeriod, "tick period");
    std::printf("stream_lag_tick_to_packet_read: median %.4f ms, largest %.4f ms\n", Median(lag),
                *std::max_element(lag.begin(), lag.end()));
    const double drift = Mean(lag, n - 1000, 1000) - Mean(lag, 0, 1000);
    Print("stream_lag_drift_last_vs_first_1000", drift, "ms", tickPeriod, "tick period");
    const double wireDrift = Mean(endToEnd, n - 1000, 1000) - Mean(endToEnd, 0, 1000);
    Print("stream_115200_end_to_end_drift_last_vs_first_1000", wireDrift, "ms", tickPeriod,
          "tick period");
    Print("stream_115200_longest_wait_for_the_wire", longestWireWait, "ms", wireMs,
          "one packet on the wire");
    std::printf("stream_115200_packets_that_waited_for_the_wire: %d of %zu\n", waited, n);
    const double timerDrift = Ms(ticks[n - 1] - ticks[0]) - 5.0 * static_cast<double>(n - 1);
    std::printf("playback_timer_behind_its_5ms_grid_after_%zu_ticks: %.3f ms\n", n, timerDrift);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    int count = 10000;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--frames"));
        at >= 0 && at + 1 < arguments.size()) {
        count = std::max(arguments[at + 1].toInt(), 2000);
    }
    bench::ReadShortMode(argc, argv);
    count = bench::RoundsOf(count, 100);
    QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());

    test::ScriptedDialogs dialogs;
    Application app(dialogs);
    // Each playback tick stamped before the program handles it: connected
    // before start-up connects the program's own handler.
    std::vector<Clock::time_point> ticks;
    bool stamping = false;
    QObject::connect(&Inside(app).Player.WindowTimer(), &QTimer::timeout, [&] {
        if (stamping) {
            ticks.push_back(Clock::now());
        }
    });
    if (!app.StartUp()) {
        return 1;
    }
    test::FakeCube cube;
    if (!cube.IsValid() || !Inside(app).Cube.ConnectCube(cube.Path(), DefaultBaudRate)) {
        std::printf("no pseudo-terminal to connect to\n");
        return 1;
    }
    cube.SayBanner();
    if (!cube.WaitUntil([&] { return Inside(app).Cube.Link.State() == LinkState::Answered; }) ||
        !cube.WaitForPackets(1)) {
        std::printf("the fake cube was not answered\n");
        return 1;
    }
    cube.Forget();

    BenchClick(app, cube);
    BenchStream(app, cube, ticks, stamping, count);
    app.ShutDown();
    return 0;
}
