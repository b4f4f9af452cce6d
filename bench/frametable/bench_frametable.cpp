// The player's animation table: its packed size against `gzip -9` of the
// plain table (each frame's duration and its 8 bytes), measured in the same
// run, on every example and every generator's output with its default values.
// Each frame follows the default period (105 ms), as a .444 file plays.
//
//   bench_frametable [gzip]      (the gzip to run; default "gzip")
#include "device/FirmwareImage.h"
#include "files/AnimationFormat.h"
#include "model/Generators.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <string>
#include <vector>

using namespace dover;

namespace {

// The size of `bytes` compressed by `gzip -9 -n`, or -1 when gzip cannot run.
qsizetype GzipSize(const QString& gzip, const std::vector<std::uint8_t>& bytes) {
    QProcess process;
    process.start(gzip, {QStringLiteral("-9"), QStringLiteral("-n"), QStringLiteral("-c")});
    if (!process.waitForStarted()) {
        return -1;
    }
    process.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        return -1;
    }
    return process.readAllStandardOutput().size();
}

double Worst = 0;

void Report(const std::string& name, const std::vector<std::uint8_t>& frames, const QString& gzip) {
    const std::vector<FrameDuration> durations(frames.size() / 8, DefaultFrameDuration);
    const std::vector<std::uint8_t> plain = PlainFrameTable(frames, durations);
    const std::vector<std::uint8_t> packed = PackedFrameTable(frames, durations);
    const qsizetype gzipped = GzipSize(gzip, plain);
    const double ratio = gzipped > 0 ? double(packed.size()) / double(gzipped) : 0;
    Worst = std::max(Worst, ratio);
    std::printf("| %-22s | %6zu | %7zu | %7zu | %7lld | %5.2f |\n", name.c_str(), frames.size() / 8,
                plain.size(), packed.size(), static_cast<long long>(gzipped), ratio);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString gzip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gzip");
    std::printf(
        "| animation              | frames |   plain |  packed | gzip -9 | packed / gzip |\n"
        "|---|---:|---:|---:|---:|---:|\n");
    const QDir examples(QStringLiteral(DOVER_EXAMPLES_DIR));
    for (const QString& file :
         examples.entryList({QStringLiteral("*.444")}, QDir::Files, QDir::Name)) {
        const AnimationRead read = ReadAnimationFile(examples.filePath(file));
        if (!read) {
            std::fprintf(stderr, "%s: unreadable\n", qPrintable(file));
            return 1;
        }
        Report("examples/" + file.toStdString(), {read->begin(), read->end()}, gzip);
    }
    for (const GeneratorEntry& generator : Generators()) {
        const std::vector<Frame> made = generator.Make(DefaultValues(generator));
        std::vector<std::uint8_t> frames;
        for (const Frame& frame : made) {
            frames.insert(frames.end(), frame.begin(), frame.end());
        }
        Report("generator " + std::string(generator.Key), frames, gzip);
    }
    std::printf("\nworst packed / gzip -9: %.2f (goal: at most 1.50)\n", Worst);
    return 0;
}
