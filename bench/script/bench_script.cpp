// An effect script's led(x, y, z, t) over 1,000 frames (64,000 calls), the
// whole run as the editor and the command line make it (a fresh engine, the
// helpers, the script, the frames), against the baseline of the same
// function written in C++ over the same frames; the two must agree. Then a
// 64-frame run, the live preview's work after the 300 ms pause.
//
// Prints `name: value (ratio vs baseline)`. --short: fewer runs, for CI.
#include "bench/MedianTime.h"
#include "model/LedAddressing.h"
#include "script/EffectScript.h"
#include "script/ScriptRules.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

using namespace dover;
using dover::bench::MedianMs;

namespace {

constexpr int Frames = 1000;

// The wave of the examples, with a second term so the function does some
// work: the same formula as the C++ below.
constexpr char Wave[] = R"JS(
function led(x, y, z, t) {
    var height = floor(1.5 + 1.5 * sin((x + t) * PI / 4) * cos((z - t) * PI / 8));
    return y == height;
}
)JS";

FrameBuffer WaveInCpp(int frames) {
    FrameBuffer out(static_cast<std::size_t>(frames) * FrameBytes);
    for (int t = 0; t < frames; ++t) {
        Frame frame{};
        for (int y = 0; y < 4; ++y) {
            for (int z = 0; z < 4; ++z) {
                for (int x = 0; x < 4; ++x) {
                    const double height =
                        std::floor(1.5 + 1.5 * std::sin((x + t) * std::numbers::pi / 4) *
                                             std::cos((z - t) * std::numbers::pi / 8));
                    frame = WithLed(frame, ScriptLed(x, y, z), y == height);
                }
            }
        }
        std::copy(frame.begin(), frame.end(),
                  out.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(t) * FrameBytes));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // the engine needs one
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int runs = quick ? 3 : 9;
    const QString code = QString::fromLatin1(Wave);

    FrameBuffer inCpp;
    const double baseline = MedianMs(runs, [&] { inCpp = WaveInCpp(Frames); });
    std::printf("led_in_cpp_1000_frames_baseline: %.3f ms (1.00 vs baseline)\n", baseline);

    ScriptOutput script;
    const double ms = MedianMs(runs, [&] { script = RunEffectScript(code, {Frames, 0}); });
    if (!script.Ok() || script.frames != inCpp) {
        std::fprintf(stderr, "the script's frames differ from the C++ ones: %s\n",
                     qPrintable(script.error.Text()));
        return 1;
    }
    std::printf("led_script_1000_frames: %.1f ms (%.1f vs baseline)\n", ms, ms / baseline);
    std::printf("led_script_per_call: %.2f us\n", ms * 1000 / (Frames * LedCount));

    const double preview = MedianMs(runs, [&] { script = RunEffectScript(code, {64, 0}); });
    std::printf("preview_run_64_frames: %.1f ms (%.1f vs baseline)\n", preview, preview / baseline);
    return 0;
}
