// Passes per second of the engine drawing the cube preview at 800 x 600 in
// full-screen mode: render + swap, no sleep, beside an empty clear + swap pass
// measured in the same run. Goal: at least 60 passes/s on llvmpipe.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
//       bench_engine
//
// Under Xvfb the swap does not wait for a vertical blank (there is none), so
// the figures are the drawing cost alone.
#include "bench/MedianTime.h"
#include "engine/b3d.h"

#include <QElapsedTimer>

#include <array>
#include <cstdio>
#include <ctime>

namespace {

int WarmUpPasses = 10;   // fewer in the short mode
qint64 MeasureMs = 3000; // shorter in the short mode
constexpr double VerticalBlankHz = 60.0;

using PassFunction = void (*)(int pass);

struct Speed {
    double PassesPerSecond = 0.0;
    double CpuMsPerPass = 0.0; // this process, all its threads
};

// Runs `pass` repeatedly for MeasureMs after a warm-up.
Speed Measure(PassFunction pass) {
    for (int i = 0; i < WarmUpPasses; ++i) {
        pass(i);
    }
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    int passes = 0;
    while (timer.elapsed() < MeasureMs) {
        pass(passes++);
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return {passes * 1000.0 / static_cast<double>(timer.elapsed()), cpuMs / passes};
}

std::int32_t Pivot = 0;
std::array<std::int32_t, 64> Spheres{};

void BuildPreviewScene() {
    const std::int32_t light = bbCreateLight(0, 0);
    bbRotateEntity(light, 45.0f, 0.0f, 0.0f, 0);
    Pivot = bbCreatePivot(0);
    const std::int32_t box = bbCreateCube(Pivot);
    bbScaleEntity(box, 4.0f, 4.0f, 4.0f, 0);
    bbEntityColor(box, 128.0f, 128.0f, 0.0f);
    bbFlipMesh(box);
    bbEntityShininess(box, 1.0f);
    constexpr std::array<std::array<float, 3>, 4> colours = {
        {{0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}};
    std::size_t n = 0;
    for (int y = 6; y >= 0; y -= 2) {
        for (int z = 6; z >= 0; z -= 2) {
            for (int x = 0; x <= 6; x += 2) {
                const std::int32_t sphere = bbCreateSphere(16, Pivot);
                bbPositionEntity(sphere, static_cast<float>(x - 3), static_cast<float>(y - 3),
                                 static_cast<float>(z - 3), 1);
                bbScaleEntity(sphere, 0.3f, 0.3f, 0.3f, 0);
                const auto& colour = colours[static_cast<std::size_t>((6 - y) / 2)];
                bbEntityColor(sphere, colour[0], colour[1], colour[2]);
                Spheres[n++] = sphere;
            }
        }
    }
}

void EmptyPass(int) {
    bbRenderWorld(1.0f);
    bbFlip(1);
}

// One pass of the preview's loop without its sleep: every sphere gets its
// alpha, the model turns, the scene is drawn and shown.
void PreviewPass(int pass) {
    for (std::size_t led = 0; led < Spheres.size(); ++led) {
        const bool lit = (static_cast<std::size_t>(pass) + led) % 3 == 0;
        bbEntityAlpha(Spheres[led], lit ? 1.0f : 0.1f);
    }
    bbRotateEntity(Pivot, static_cast<float>(pass % 72 * 5), static_cast<float>(pass % 36 * 10),
                   0.0f, 0);
    bbRenderWorld(1.0f);
    bbFlip(1);
}

void PrintRate(const char* name, const char* mode, double value, double baseline) {
    std::printf("%s_%s: %.1f passes/s (%.2f vs baseline)\n", name, mode, value, value / baseline);
}

void PrintCpu(const char* name, const char* mode, double value, double baseline) {
    std::printf("%s_%s: %.2f ms CPU per pass (%.2f vs baseline)\n", name, mode, value,
                value / baseline);
}

// Measures the empty pass and then the preview's pass on one display.
// Returns the preview's passes/s, or 0 without a display.
double MeasureDisplay(std::int32_t displayMode, const char* mode) {
    bbBeginBlitz3D();
    bbGraphics3D(800, 600, 0, displayMode);
    bbSetBlitz3DTitle(" engine bench", "");
    bbSetBuffer(bbBackBuffer());
    if (bbBackBuffer() == 0) {
        bbEndBlitz3D();
        return 0.0;
    }
    const std::int32_t camera = bbCreateCamera(0);
    bbPositionEntity(camera, 0.0f, 0.0f, -12.0f, 0);
    const Speed empty = Measure(EmptyPass);
    BuildPreviewScene();
    const Speed preview = Measure(PreviewPass);
    bbEndGraphics();
    bbEndBlitz3D();
    PrintRate("empty_clear_swap", mode, empty.PassesPerSecond, empty.PassesPerSecond);
    PrintRate("preview_render_swap", mode, preview.PassesPerSecond, empty.PassesPerSecond);
    PrintCpu("empty_clear_swap_cpu", mode, empty.CpuMsPerPass, empty.CpuMsPerPass);
    PrintCpu("preview_render_swap_cpu", mode, preview.CpuMsPerPass, empty.CpuMsPerPass);
    if (empty.PassesPerSecond > VerticalBlankHz * 1.2) {
        std::printf("note (%s): the swap does not wait for a vertical blank on this display "
                    "(Xvfb has none); the figures are drawing cost only\n",
                    mode);
    }
    return preview.PassesPerSecond;
}

} // namespace

int main(int argc, char* argv[]) {
    dover::bench::ReadShortMode(argc, argv);
    WarmUpPasses = dover::bench::RoundsOf(WarmUpPasses, 1);
    MeasureMs = dover::bench::RoundsOf<qint64>(MeasureMs, 100);
    const double fullScreen = MeasureDisplay(1, "fullscreen_800x600_on_screen");
    const double window = MeasureDisplay(2, "window_800x600");
    if (fullScreen == 0.0 || window == 0.0) {
        std::fprintf(stderr, "no display: run under a display (e.g. xvfb-run)\n");
        return 1;
    }
    std::printf("goal: >= 60 passes/s for the preview's full-screen display: %s\n",
                fullScreen >= 60.0 ? "met" : "missed");
    return 0;
}
