// A song of 5 minutes (30 s with --short), written by the benchmark: MP3 when
// this machine's libsndfile writes MP3, else Ogg Vorbis (said in the output).
//
//   decode_waveform: AnalyseAudio with the waveform summary, no beats, against
//     a bare libsndfile decode of the same file (sf_readf_float to the end);
//   beats: AnalyseAudio with the beats, no waveform, against `aubio tempo` on
//     the same file (aubio-tools; skipped when it is not installed);
//   first_screen: the editor's reading (AudioAnalyser: waveform, beats and
//     onsets), from its start to its first part (the time view's first
//     screen) reaching the calling thread, against the 100 ms goal.
//
// Prints `name: value (ratio vs baseline)`.
#include "audio/AudioAnalyser.h"
#include "audio/AudioAnalysis.h"
#include "bench/MedianTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sndfile.h>
#include <vector>

using namespace dover;
using namespace dover::bench;

namespace {

constexpr int Rate = 44100;

// Drums at 128 beats a minute over a chord: enough for the decoder and the
// beat tracker to work as on a song.
bool WriteSong(const QString& path, int format, int seconds) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 2;
    info.format = format;
    if (sf_format_check(&info) == 0) {
        return false;
    }
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const double beat = 60.0 / 128;
    std::vector<float> block(2 * Rate);
    bool written = true;
    for (int second = 0; second < seconds && written; ++second) {
        for (int i = 0; i < Rate; ++i) {
            const double t = second + static_cast<double>(i) / Rate;
            const double sinceBeat = std::fmod(t, beat);
            const double kick =
                std::exp(-sinceBeat * 25) *
                std::sin(2 * std::numbers::pi * (50 + 90 * std::exp(-sinceBeat * 30)) * sinceBeat);
            const double pad = 0.1 * (std::sin(2 * std::numbers::pi * 220 * t) +
                                      std::sin(2 * std::numbers::pi * 277.18 * t) +
                                      std::sin(2 * std::numbers::pi * 329.63 * t));
            const auto sample = static_cast<float>(0.6 * kick + pad);
            block[static_cast<std::size_t>(2 * i)] = sample;
            block[static_cast<std::size_t>(2 * i + 1)] = sample;
        }
        written = sf_writef_float(file, block.data(), Rate) == Rate;
    }
    sf_close(file);
    return written;
}

double BareDecodeMs(const QString& path) {
    return MedianMs(RoundsOf(5), [&path] {
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        std::vector<float> block(8192 * static_cast<std::size_t>(info.channels));
        while (sf_readf_float(file, block.data(), 8192) > 0) {
        }
        sf_close(file);
    });
}

// From the start of the editor's reading of `path` to its first part being
// on this thread (the reading is then stopped).
double TimeToFirstScreenMs(const QString& path) {
    AudioAnalyser analyser;
    QEventLoop loop;
    QElapsedTimer timer;
    double ms = -1;
    QObject::connect(&analyser, &AudioAnalyser::firstPart, &loop, [&] {
        ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QObject::connect(&analyser, &AudioAnalyser::finished, &loop, [&loop] { loop.quit(); });
    timer.start();
    analyser.Start(path);
    loop.exec();
    analyser.Cancel();
    analyser.Wait();
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ReadShortMode(argc, argv);
    const int seconds = ShortMode() ? 30 : 300;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("song.mp3"));
    const char* kind = "MP3";
    if (!WriteSong(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, seconds)) {
        std::printf("# this libsndfile writes no MP3: the song is Ogg Vorbis\n");
        path = dir.filePath(QStringLiteral("song.ogg"));
        kind = "OGG";
        if (!WriteSong(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, seconds)) {
            std::fprintf(stderr, "cannot write the song\n");
            return 1;
        }
    }
    std::printf("# a %d s song, %s, 44.1 kHz stereo\n", seconds, kind);

    const double bare = BareDecodeMs(path);
    std::printf("bare_libsndfile_decode_baseline: %.1f ms (1.00 vs baseline)\n", bare);
    const double ours = MedianMs(RoundsOf(5), [&path] {
        const AudioAnalysis read =
            AnalyseAudio(path, {.beats = false, .onsets = false, .waveform = true});
        if (!read.problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(read.problem));
        }
    });
    std::printf("decode_waveform: %.1f ms (%.2f vs baseline, goal <= 1.5)\n", ours, ours / bare);
    const double mixed = MedianMs(RoundsOf(5), [&path] {
        AnalyseAudio(path, {.beats = false, .onsets = false, .waveform = false});
    });
    std::printf("decode_to_mono_no_summary: %.1f ms (%.2f vs baseline)\n", mixed, mixed / bare);

    std::vector<double> firstScreens;
    for (int round = 0; round < RoundsOf(7); ++round) {
        firstScreens.push_back(TimeToFirstScreenMs(path));
    }
    const double firstScreen = Median(firstScreens);
    if (firstScreen < 0) {
        std::printf("first_screen: no first part handed over\n");
    } else {
        std::printf("first_screen: %.1f ms, %lld s of waveform (%.2f vs the 100 ms goal, goal <= "
                    "1)\n",
                    firstScreen, static_cast<long long>(FirstScreenMs / 1000), firstScreen / 100.0);
    }

    double beatsMs = 0;
    std::size_t beats = 0;
    beatsMs = MedianMs(RoundsOf(3), [&] {
        const AudioAnalysis read =
            AnalyseAudio(path, {.beats = true, .onsets = false, .waveform = false});
        beats = read.beats.size();
    });
    const QString aubio = QStandardPaths::findExecutable(QStringLiteral("aubio"));
    if (aubio.isEmpty()) {
        std::printf("beats: %.1f ms, %zu beats (aubio-tools not installed: no baseline)\n", beatsMs,
                    beats);
        return 0;
    }
    bool aubioRan = true;
    const double tool = MedianMs(RoundsOf(3), [&] {
        QProcess process;
        process.start(aubio, {QStringLiteral("tempo"), path});
        aubioRan = process.waitForFinished(600000) && process.exitCode() == 0 && aubioRan;
    });
    if (!aubioRan) {
        std::printf("beats: %.1f ms, %zu beats (aubio tempo cannot read the %s file: no "
                    "baseline)\n",
                    beatsMs, beats, kind);
        return 0;
    }
    std::printf("aubio_tempo_baseline: %.1f ms (1.00 vs baseline)\n", tool);
    std::printf("beats: %.1f ms, %zu beats (%.2f vs baseline, goal <= 2)\n", beatsMs, beats,
                beatsMs / tool);
    return 0;
}
