// Start-up time: from process start to the first painted main window of the
// editor, against a bare Qt window of the same size, both measured here in the
// same run on the same X display (run it under Xvfb, see README).
//
// Each probe prints a line once its window has been painted and flushed to the
// X server; the time is taken from just before the process is spawned to the
// arrival of that line, so loading, Qt's start-up and the first paint all count.
// The two programs are spawned alternately and the median of each is reported.
#include "bench/MedianTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

int Warmups = 2; // none in the short mode
int Runs = 9;    // one in the short mode
constexpr int TimeoutMs = 20000;

struct FirstPaintFigures {
    double Ms = 0;          // until the first paint was reported
    double ResidentKiB = 0; // the process's resident memory then
};

// Until `program` reports its first paint, and its memory then; nothing on
// failure.
std::optional<FirstPaintFigures> TimeToFirstPaint(const QString& program, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setWorkingDirectory(folder); // start-up may write the engine library here
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    std::optional<FirstPaintFigures> painted;
    while (!painted && process.waitForReadyRead(TimeoutMs)) {
        while (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            if (words.value(0) == "painted") {
                painted = FirstPaintFigures{static_cast<double>(clock.nsecsElapsed()) / 1e6,
                                            words.value(1).toDouble()};
            }
        }
    }
    if (!process.waitForFinished(TimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    if (!painted) {
        std::fprintf(stderr, "%s: no first paint (%s)\n", qPrintable(program),
                     process.readAllStandardError().constData());
    }
    return painted;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    dover::bench::ReadShortMode(argc, argv);
    Warmups = dover::bench::RoundsOf(Warmups, 0);
    Runs = dover::bench::RoundsOf(Runs);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "startup: needs an X display; run it under "
                             "xvfb-run -a -s \"-screen 0 1280x1024x24\"\n");
        return 2;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    const QString editor = folder + QStringLiteral("/dover444_probe");
    const QString bare = folder + QStringLiteral("/bare_window");

    const QTemporaryDir scratch;
    std::vector<double> editorTimes;
    std::vector<double> bareTimes;
    std::vector<double> editorMemory;
    std::vector<double> bareMemory;
    for (int i = 0; i < Warmups + Runs; ++i) {
        const std::optional<FirstPaintFigures> e = TimeToFirstPaint(editor, scratch.path());
        const std::optional<FirstPaintFigures> b = TimeToFirstPaint(bare, scratch.path());
        if (!e || !b) {
            return 1;
        }
        if (i >= Warmups) {
            editorTimes.push_back(e->Ms);
            bareTimes.push_back(b->Ms);
            editorMemory.push_back(e->ResidentKiB / 1024);
            bareMemory.push_back(b->ResidentKiB / 1024);
        }
    }
    const double editorMs = Median(editorTimes);
    const double bareMs = Median(bareTimes);
    std::printf("startup: %.1f ms (ratio %.2f vs bare Qt window, %.1f ms; median of %d each)\n",
                editorMs, editorMs / bareMs, bareMs, Runs);
    const double editorMiB = Median(editorMemory);
    const double bareMiB = Median(bareMemory);
    std::printf("startup_resident_at_first_paint: %.1f MiB (ratio %.2f vs bare Qt window, "
                "%.1f MiB)\n",
                editorMiB, bareMiB > 0 ? editorMiB / bareMiB : 0.0, bareMiB);
    return 0;
}
