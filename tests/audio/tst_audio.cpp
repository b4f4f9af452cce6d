// Songs read as the editor reads them, from files the test writes with
// libsndfile: beats and onsets of click tracks, silence, the waveform
// summary, and the files that cannot be read or are very long.
#include "audio/AudioAnalyser.h"
#include "audio/AudioAnalysis.h"
#include "audio/SongReader.h"
#include "tests/support/SoundFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace dover;

namespace {

constexpr int Rate = 44100;

// The largest the process has been, in kB (the kernel's high-water mark).
qint64 PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return 0;
}

// A short click: a decaying 1.5 kHz tone, `loud` 0..1.
void AddClick(std::vector<float>& signal, double atSeconds, float loud = 0.8f) {
    const auto start = static_cast<std::size_t>(atSeconds * Rate);
    for (std::size_t i = 0; i < Rate / 50 && start + i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        signal[start + i] += loud * static_cast<float>(std::exp(-t * 300) *
                                                       std::sin(2 * std::numbers::pi * 1500 * t));
    }
}

bool WriteSound(const QString& path, const std::vector<float>& signal, int format,
                int channels = 1) {
    return test::WriteSoundFile(path, signal, Rate, format, channels);
}

std::vector<float> ClickTrack(double bpm, double leadIn, double seconds) {
    std::vector<float> signal(static_cast<std::size_t>((leadIn + seconds) * Rate));
    for (double t = leadIn; t < leadIn + seconds; t += 60.0 / bpm) {
        AddClick(signal, t);
    }
    return signal;
}

// A 16-bit PCM WAV header for `samples` mono samples at `rate`, the data
// after it left as a hole of zeros in a sparse file.
bool WriteSparseWav(const QString& path, qint64 samples, int rate) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto data = static_cast<quint32>(samples * 2);
    QByteArray head;
    auto u32 = [&head](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            head.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&head](quint16 v) {
        head.append(static_cast<char>(v & 0xFF));
        head.append(static_cast<char>(v >> 8));
    };
    head.append("RIFF");
    u32(36 + data);
    head.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<quint32>(rate));
    u32(static_cast<quint32>(rate * 2));
    u16(2);
    u16(16);
    head.append("data");
    u32(data);
    return file.write(head) == head.size() && file.resize(head.size() + data);
}

} // namespace

class TestAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Dir.isValid()); }

    // A click track at 120 beats a minute after 3 s of silence: the beats
    // lie 500 ms apart and none in the silence; the onsets are the clicks.
    void clickTrackBeats_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::newRow("WAV mono") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 1;
        QTest::newRow("FLAC stereo") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2;
        QTest::newRow("OGG Vorbis") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 1;
    }
    void clickTrackBeats() {
        QFETCH(int, format);
        QFETCH(int, channels);
        const QString path = Dir.filePath(QStringLiteral("clicks%1").arg(format));
        QVERIFY(WriteSound(path, ClickTrack(120, 3.0, 30.0), format, channels));
        const AudioAnalysis read = AnalyseAudio(path);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.channels, channels);
        QCOMPARE(read.Length(), 33000);
        QVERIFY(read.beats.size() >= 40);
        QVERIFY2(read.beats.front() >= 2990, qPrintable(QString::number(read.beats.front())));
        // Past the tracker's first few seconds every gap is a beat's.
        for (std::size_t i = 1; i < read.beats.size(); ++i) {
            if (read.beats[i - 1] < 9000) {
                continue;
            }
            const SongTime gap = read.beats[i] - read.beats[i - 1];
            QVERIFY2(std::abs(gap - 500) <= 10,
                     qPrintable(QStringLiteral("%1 after %2").arg(gap).arg(read.beats[i - 1])));
        }
        QCOMPARE_GE(read.onsets.size(), 55u);
        QCOMPARE_LE(read.onsets.size(), 61u);
        QVERIFY(read.onsets.front() >= 2990);
        QVERIFY(std::abs(read.tempo - 120) < 2);
    }

    void ninetyFiveBeatsAMinute() {
        // Kick on each beat, a quieter hat between: the tempo is the kick's.
        std::vector<float> signal(static_cast<std::size_t>(40 * Rate));
        const double beat = 60.0 / 95;
        for (double t = 0.5; t < 39.5; t += beat) {
            AddClick(signal, t, 0.9f);
            AddClick(signal, t + beat / 2, 0.3f);
        }
        const QString path = Dir.filePath(QStringLiteral("95.wav"));
        QVERIFY(WriteSound(path, signal, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
        const AudioAnalysis read = AnalyseAudio(path);
        QVERIFY(read.problem.isEmpty());
        QVERIFY2(std::abs(read.tempo - 95) < 2, qPrintable(QString::number(read.tempo)));
    }

    void silenceHasNoBeats() {
        const QString path = Dir.filePath(QStringLiteral("silence.wav"));
        QVERIFY(WriteSound(path, std::vector<float>(10 * Rate), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        const AudioAnalysis read = AnalyseAudio(path);
        QVERIFY(read.problem.isEmpty());
        QCOMPARE(read.Length(), 10000);
        QVERIFY(read.beats.empty());
        QVERIFY(read.onsets.empty());
        QCOMPARE(read.tempo, 0.0);
    }

    void waveformSummary() {
        std::vector<float> signal(10000);
        signal[300] = 0.5f;
        signal[5000] = -0.75f;
        signal[9999] = 0.25f;
        WaveformSummary summary;
        summary.Append(signal.data(), 4000);
        summary.Append(signal.data() + 4000, 6000);
        summary.Finish();
        QCOMPARE(summary.SampleCount(), 10000);
        QCOMPARE(summary.Level(0).size(), 79u); // 10000 / 128, rounded up
        QCOMPARE(summary.Level(summary.LevelCount() - 1).size(), 1u);
        for (std::int64_t resolution : {1, 128, 1000, 100000}) {
            QCOMPARE(summary.Range(0, 10000, resolution), (SampleRange{-0.75f, 0.5f}));
        }
        QCOMPARE(summary.Range(0, 256, 128), (SampleRange{0, 0}));
        QCOMPARE(summary.Range(0, 301, 128), (SampleRange{0, 0.5f}));
        QCOMPARE(summary.Range(9990, 20000, 1), (SampleRange{0, 0.25f}));
        QCOMPARE(summary.Range(20000, 30000, 1), SampleRange{});
        const std::vector<SampleRange> columns = summary.Columns(0, 2500, 4);
        QCOMPARE(columns[0], (SampleRange{0, 0.5f}));
        QCOMPARE(columns[2], (SampleRange{-0.75f, 0}));
        QCOMPARE(columns[3], (SampleRange{0, 0.25f}));
    }

    void unreadableFiles_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("файла нет");
        QTest::newRow("zero length") << QByteArray("") << QStringLiteral("файл пуст");
        QTest::newRow("not sound") << QByteArray("this is text, not a song\n").repeated(20)
                                   << QStringLiteral("это не звук");
        QByteArray header(44, '\0');
        QTest::newRow("broken header")
            << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + header << QStringLiteral("это не звук");
    }
    void unreadableFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const QString path =
            Dir.filePath(QStringLiteral("bad-%1.wav").arg(QTest::currentDataTag()));
        if (!bytes.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const AudioAnalysis read = AnalyseAudio(path);
        QVERIFY2(read.problem.startsWith(problem), qPrintable(read.problem));
        QVERIFY(read.beats.empty());
    }

    void noSamples() {
        const QString path = Dir.filePath(QStringLiteral("empty-sound.wav"));
        QVERIFY(WriteSound(path, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        QVERIFY(QFileInfo(path).size() > 0);
        const AudioAnalysis read = AnalyseAudio(path);
        QVERIFY2(read.problem.startsWith(QStringLiteral("в файле нет звука")),
                 qPrintable(read.problem));
    }

    // A song cut short: what was read before the cut is kept, to its end.
    void truncatedFileKeepsWhatWasRead() {
        const QString path = Dir.filePath(QStringLiteral("cut.wav"));
        QVERIFY(WriteSound(path, ClickTrack(120, 0.5, 10), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        QFile file(path);
        QVERIFY(file.resize(44 + 2 * 5 * Rate));
        const AudioAnalysis read = AnalyseAudio(path);
        QCOMPARE(read.Length(), 5000);
        QVERIFY(!read.onsets.empty());
    }

    // Two hours of sound (a sparse file, so the test writes little): read to
    // the end with its waveform, in a small part of the memory its signal
    // would take (635 MB as floats).
    void twoHourSong() {
        const QString path = Dir.filePath(QStringLiteral("long.wav"));
        const qint64 samples = qint64{2} * 3600 * 22050;
        QVERIFY(WriteSparseWav(path, samples, 22050));
        const qint64 before = PeakKilobytes();
        int lastProgress = -1;
        const AudioAnalysis read =
            AnalyseAudio(path, {.beats = false, .onsets = false, .waveform = true},
                         [&lastProgress](int permille) { lastProgress = permille; });
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.samples, samples);
        QCOMPARE(read.Length(), 2 * 3600 * 1000);
        QCOMPARE(lastProgress, 1000);
        QCOMPARE(read.waveform.SampleCount(), samples);
        QCOMPARE_LT(read.waveform.Bytes(), 48u * 1024 * 1024);
        const qint64 grown = PeakKilobytes() - before;
        QVERIFY2(grown < 96 * 1024, qPrintable(QStringLiteral("%1 kB").arg(grown)));
    }

    // The song reader's module: the program's places find the one the build
    // made; a module missing or not a library is named in a sentence, and
    // no song is read.
    void songReaderModule_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QString>("problem");  // empty: loaded
        QTest::newRow("missing") << QByteArray()
                                 << QStringLiteral("модуль чтения звука не установлен: нет файла ");
        QTest::newRow("not a library") << QByteArray("not a library\n")
                                       << QStringLiteral("модуль чтения звука не загружается: ");
    }
    void songReaderModule() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const QString path =
            Dir.filePath(QStringLiteral("reader-%1.so").arg(QTest::currentDataTag()));
        if (!bytes.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const SongReaderModule module = LoadSongReader({path});
        QVERIFY(module.probe == nullptr && module.read == nullptr);
        QVERIFY2(module.problem.startsWith(problem), qPrintable(module.problem));
        QVERIFY2(module.problem.contains(path), qPrintable(module.problem));

        const SongReaderModule built = LoadSongReader(SongReaderPlaces());
        QVERIFY2(built.probe != nullptr && built.read != nullptr, qPrintable(built.problem));
    }

    // The first part of a song longer than it comes once, as soon as it is
    // decoded: its waveform the same as the whole song's over that part, no
    // marks; the beats of the whole are those of a reading without it. A song
    // no longer than the part, or a reading that asks for none, hands none.
    void firstPart_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("partMs");
        QTest::addColumn<bool>("handed");
        QTest::newRow("long song") << 40.0 << qint64{FirstScreenMs} << true;
        QTest::newRow("short song") << 8.0 << qint64{FirstScreenMs} << false;
        QTest::newRow("no part asked") << 40.0 << qint64{0} << false;
    }
    void firstPart() {
        QFETCH(double, seconds);
        QFETCH(qint64, partMs);
        QFETCH(bool, handed);
        const QString path = Dir.filePath(QStringLiteral("part-%1.wav").arg(seconds));
        if (!QFile::exists(path)) {
            QVERIFY(WriteSound(path, ClickTrack(120, 0.5, seconds),
                               SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2));
        }
        std::vector<AudioAnalysis> parts;
        int progressAtPart = -1;
        int lastProgress = -1;
        AnalysisOptions options;
        options.firstPart = [&](const AudioAnalysis& part) {
            parts.push_back(part);
            progressAtPart = lastProgress;
        };
        options.firstPartMs = partMs;
        const AudioAnalysis whole =
            AnalyseAudio(path, options, [&lastProgress](int permille) { lastProgress = permille; });
        QVERIFY2(whole.problem.isEmpty(), qPrintable(whole.problem));
        QVERIFY(!whole.partial);
        QCOMPARE(parts.size(), handed ? 1u : 0u);
        if (handed) {
            const AudioAnalysis& part = parts.front();
            QVERIFY(part.partial);
            QCOMPARE(part.sampleRate, Rate);
            QCOMPARE_GE(part.Length(), partMs);
            QCOMPARE_LT(part.Length(), partMs + 1000);
            QCOMPARE_LT(progressAtPart, 1000); // before the reading ended
            QCOMPARE(part.waveform.SampleCount(), part.samples);
            QVERIFY(part.beats.empty() && part.onsets.empty());
            QCOMPARE(part.tempo, 0.0);
            const double perColumn = static_cast<double>(part.samples) / 400;
            QCOMPARE(part.waveform.Columns(0, perColumn, 400),
                     whole.waveform.Columns(0, perColumn, 400));
        }
        // The beats do not depend on the part handed over first.
        const AudioAnalysis plain = AnalyseAudio(path);
        QCOMPARE(whole.beats, plain.beats);
        QCOMPARE(whole.onsets, plain.onsets);
        QVERIFY(!whole.beats.empty());
    }

    // In the background: progress and the end come on the caller's thread, and
    // a reading can be cancelled.
    void inTheBackground() {
        const QString path = Dir.filePath(QStringLiteral("bg.wav"));
        QVERIFY(WriteSound(path, ClickTrack(120, 0, 8), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        AudioAnalyser analyser;
        QSignalSpy progress(&analyser, &AudioAnalyser::progress);
        QSignalSpy finished(&analyser, &AudioAnalyser::finished);
        analyser.Start(path);
        QVERIFY(analyser.Busy());
        QVERIFY(finished.wait(20000));
        QVERIFY(!analyser.Busy());
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.back().front().toInt(), 1000);
        QVERIFY(analyser.Result().problem.isEmpty());
        QVERIFY(!analyser.Result().beats.empty());

        // A longer song: its first part on the caller's thread before the end.
        const QString partPath = Dir.filePath(QStringLiteral("part-bg.wav"));
        QVERIFY(WriteSound(partPath, ClickTrack(120, 0, 30), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        QSignalSpy first(&analyser, &AudioAnalyser::firstPart);
        bool partWhileBusy = false;
        connect(&analyser, &AudioAnalyser::firstPart, this, [&] {
            partWhileBusy = analyser.Busy() && analyser.FirstPart() &&
                            analyser.FirstPart()->partial &&
                            analyser.FirstPart()->Length() >= FirstScreenMs;
        });
        analyser.Start(partPath);
        QVERIFY(finished.wait(20000));
        QCOMPARE(first.size(), 1);
        QVERIFY(partWhileBusy);
        QVERIFY(!analyser.FirstPart());
        QVERIFY(!analyser.Result().partial);
        QCOMPARE(analyser.Result().Length(), 30000);

        const QString longPath = Dir.filePath(QStringLiteral("long-bg.wav"));
        QVERIFY(WriteSparseWav(longPath, qint64{3600} * 22050, 22050));
        analyser.Start(longPath);
        analyser.Cancel();
        QVERIFY(finished.wait(20000));
        QVERIFY(analyser.Result().cancelled);
        QCOMPARE(first.size(), 1); // a cancelled reading tells no first part
        analyser.Start(longPath);  // left running: the destructor stops it
    }

private:
    QTemporaryDir Dir;
};

QTEST_GUILESS_MAIN(TestAudio)
#include "tst_audio.moc"
