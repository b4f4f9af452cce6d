// The song played for real: a private PulseAudio daemon with a null sink is the
// sound device, and what it plays is recorded from the sink's monitor. Songs
// synthesised here (a 500 Hz tick every 500 ms) play through the sound module;
// the recording shows whether they sounded, from where, how the song's clock
// kept with what was heard, and where the metronome's clicks (1.5 kHz) fell.
#include "sound/Soundtrack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <numbers>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dover;

namespace {

constexpr int Rate = 44100;
constexpr SongTime SongLength = 8000;
constexpr SongTime TickEvery = 500;
constexpr SongTime FirstTick = 250;
constexpr double TickHz = 500;
constexpr double ClickHz = 1500; // the metronome's, in SoundPlayer.cpp

// How far the clock may stand from the sound heard (either way), and how much
// that may wander in one run: loose enough for a loaded machine, tight enough
// that a clock not following the player, or a player far from its word, fails.
constexpr std::int64_t LagMs = 120;
constexpr std::int64_t LagSpreadMs = 50;
// The ticks heard are 500 ms apart within 10 ms; a sink starved of the
// processor (other builds on a small machine) may skip some tens of ms once
// in a run of ticks, which the clock then follows.
constexpr std::int64_t SkipMs = 50;

std::int64_t Steady() {
    return SilentClock::SteadyMicroseconds();
}

// Ticks at FirstTick + k * TickEvery: 20 ms of a 500 Hz tone with 2 ms ramps.
std::vector<float> TickTrack() {
    std::vector<float> signal(static_cast<std::size_t>(SongLength) * Rate / 1000);
    const int length = Rate / 50;
    const int ramp = Rate / 500;
    for (SongTime at = FirstTick; at < SongLength; at += TickEvery) {
        const auto start = static_cast<std::size_t>(at * Rate / 1000);
        for (int i = 0; i < length && start + std::size_t(i) < signal.size(); ++i) {
            const double envelope = std::min({1.0, double(i) / ramp, double(length - i) / ramp});
            signal[start + std::size_t(i)] = static_cast<float>(
                0.4 * envelope * std::sin(2 * std::numbers::pi * TickHz * i / Rate));
        }
    }
    return signal;
}

bool WriteSound(const QString& path, const std::vector<float>& signal, int format) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const auto count = static_cast<sf_count_t>(signal.size());
    const bool written = sf_writef_float(file, signal.data(), count) == count;
    sf_close(file);
    return written;
}

// A tone heard: when it began (steady µs) and which.
struct Heard {
    std::int64_t steady = 0;
    double hz = 0;
};

// What the sink's monitor played, as parec records it, with the steady time
// of each sample: the earliest arrival, less the samples it completes, bounds
// when the first sample sounded.
class Recorder {
public:
    std::vector<qint16> Samples;

    ~Recorder() { Stop(); }

    // parec is read on a thread of its own: it drops what it records while
    // its output waits to be taken, and this test's thread is busy at times
    // (the sound module loading, GStreamer starting).
    QString Start(const QString& source) {
        int ends[2];
        if (pipe(ends) != 0) {
            return QStringLiteral("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        const QByteArray device = "--device=" + source.toUtf8();
        const QByteArray rate = "--rate=" + QByteArray::number(Rate);
        char* arguments[] = {const_cast<char*>("parec"),
                             const_cast<char*>(device.constData()),
                             const_cast<char*>("--format=s16le"),
                             const_cast<char*>(rate.constData()),
                             const_cast<char*>("--channels=1"),
                             const_cast<char*>("--latency-msec=5"),
                             nullptr};
        const int failed = posix_spawnp(&Parec, "parec", &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (failed != 0) {
            close(ends[0]);
            return QStringLiteral("parec did not start: ") +
                   QString::fromLocal8Bit(strerror(failed));
        }
        Reader = std::thread([this, from = ends[0]] {
            char bytes[4096];
            for (;;) {
                const ssize_t count = read(from, bytes, sizeof bytes);
                if (count <= 0) {
                    break;
                }
                const std::int64_t now = Steady();
                const std::lock_guard lock(Lock);
                Incoming.append(bytes, count);
                Times.push_back({Incoming.size(), now});
            }
            close(from);
        });
        return {};
    }
    void Stop() {
        if (Parec != 0) {
            kill(Parec, SIGTERM);
            waitpid(Parec, nullptr, 0);
            Parec = 0;
            Reader.join();
        }
    }
    // Takes in what was recorded since.
    void Take() {
        QByteArray bytes;
        std::vector<std::pair<qsizetype, std::int64_t>> times;
        {
            const std::lock_guard lock(Lock);
            bytes.swap(Incoming);
            times.swap(Times);
        }
        if (bytes.isEmpty()) {
            return;
        }
        const qsizetype before = Raw.size();
        Raw += bytes;
        const std::size_t had = Samples.size();
        Samples.resize(std::size_t(Raw.size()) / 2);
        std::memcpy(Samples.data() + had, Raw.constData() + had * 2, (Samples.size() - had) * 2);
        for (const auto& [size, now] : times) {
            const auto samples = std::size_t(before + size) / 2;
            Arrivals.push_back({samples, now - Micros(samples)});
            // The earliest origin of any arrival from here on bounds when
            // the samples before it sounded. A sink starved of the processor
            // skips ahead, so the origin of later arrivals grows: each sample
            // is timed by the arrivals that follow it, not by those before.
            for (auto at = Arrivals.rbegin() + 1;
                 at != Arrivals.rend() && at->origin > Arrivals.back().origin; ++at) {
                at->origin = Arrivals.back().origin;
            }
        }
    }
    std::int64_t SteadyOf(std::size_t sample) const {
        auto arrival =
            std::lower_bound(Arrivals.begin(), Arrivals.end(), sample,
                             [](const Arrival& a, std::size_t s) { return a.samples <= s; });
        if (arrival == Arrivals.end()) {
            --arrival;
        }
        return arrival->origin + Micros(sample);
    }
    std::size_t SampleAt(std::int64_t steady) const {
        // Steady times grow with the samples: a binary search.
        std::size_t low = 0;
        std::size_t high = Samples.size();
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (SteadyOf(middle) < steady) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    // What was recorded between the steady times: how much, and how loud.
    QString Describe(std::int64_t from, std::int64_t to) const {
        const std::size_t first = SampleAt(from);
        const std::size_t last = SampleAt(to);
        int loudest = 0;
        for (std::size_t i = first; i < last; ++i) {
            loudest = std::max(loudest, std::abs(int(Samples[i])));
        }
        return QStringLiteral("%1 ms recorded of %2 ms, the loudest sample %3")
            .arg(Micros(last - first) / 1000)
            .arg((to - from) / 1000)
            .arg(loudest);
    }

    // The tones at `hz` that begin between the steady times, found with a
    // Goertzel filter over 10 ms windows a millisecond apart: a tone begins
    // where its window first reaches half its peak (the window then half
    // covers it).
    std::vector<Heard> Tones(double hz, std::int64_t from, std::int64_t to) const {
        const std::size_t window = Rate / 100;
        const std::size_t hop = Rate / 1000;
        const std::size_t first = SampleAt(from);
        const std::size_t last = SampleAt(to);
        std::vector<double> levels;
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / Rate);
        for (std::size_t at = first; at + window <= last; at += hop) {
            double s1 = 0;
            double s2 = 0;
            for (std::size_t i = 0; i < window; ++i) {
                const double s = Samples[at + i] + coefficient * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
            levels.push_back(2 * std::sqrt(std::max(power, 0.0)) / double(window));
        }
        constexpr double Loud = 2000; // of 32767: the ticks are about 6500
        std::vector<Heard> heard;
        for (std::size_t i = 0; i < levels.size();) {
            if (levels[i] < Loud) {
                ++i;
                continue;
            }
            std::size_t end = i;
            double peak = 0;
            while (end < levels.size() && levels[end] >= Loud / 4) {
                peak = std::max(peak, levels[end]);
                ++end;
            }
            std::size_t begin = i;
            while (begin > 0 && levels[begin - 1] >= peak / 2) {
                --begin;
            }
            while (levels[begin] < peak / 2) {
                ++begin;
            }
            heard.push_back({SteadyOf(first + begin * hop + window / 2), hz});
            i = end;
        }
        return heard;
    }

private:
    static std::int64_t Micros(std::size_t samples) {
        return std::int64_t(samples) * 1'000'000 / Rate;
    }
    // The samples recorded by a steady time, and the steady time of sample 0
    // that makes it (the latest suffix minimum, see Take).
    struct Arrival {
        std::size_t samples = 0;
        std::int64_t origin = 0;
    };
    pid_t Parec = 0;
    std::thread Reader;
    std::mutex Lock;
    QByteArray Incoming; // the reader's, under Lock, with when each part came
    std::vector<std::pair<qsizetype, std::int64_t>> Times;
    QByteArray Raw;
    std::vector<Arrival> Arrivals;
};

// What the clock told, and when.
struct Told {
    std::int64_t steady = 0;
    SongTime time = 0;
    bool running = false;
};

QString Ms(std::int64_t micros) {
    return QString::number(double(micros) / 1000, 'f', 1);
}

} // namespace

class SoundDeviceTest : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;
    QProcess Daemon;
    Recorder Record;
    std::vector<Told> Clock;
    std::vector<std::int64_t> Lags; // µs, of every song played, for the summary
    std::vector<std::int64_t> ClickLags;

    QString Song(const char* extension) const {
        return Folder.filePath(QStringLiteral("ticks.") + QLatin1String(extension));
    }

    // Runs the event loop for `ms`, recording and noting the clock's time,
    // until `done` says so.
    void Run(PlaybackClock& clock, int ms, const std::function<bool()>& done = {}) {
        const std::int64_t end = Steady() + ms * 1000;
        while (Steady() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            Record.Take();
            Clock.push_back({Steady(), clock.Now(), clock.Running()});
            if (done && done()) {
                return;
            }
            QThread::usleep(700);
        }
    }

    // The clock's time at a steady time (the last told before it).
    const Told& ClockAt(std::int64_t steady) const {
        auto after = std::upper_bound(Clock.begin(), Clock.end(), steady,
                                      [](std::int64_t at, const Told& t) { return at < t.steady; });
        return after == Clock.begin() ? *after : *(after - 1);
    }

    // The song's ticks heard between the steady times, each with where the
    // clock stood against it (µs; positive: the clock ahead of the sound) and
    // which tick it was (the one nearest the clock's time).
    struct Tick {
        std::int64_t steady = 0;
        SongTime song = 0;
        std::int64_t lag = 0;
    };
    std::vector<Tick> Ticks(std::int64_t from, std::int64_t to) const {
        std::vector<Tick> ticks;
        for (const Heard& heard : Record.Tones(TickHz, from, to)) {
            const Told& told = ClockAt(heard.steady);
            const std::int64_t clockMicros =
                told.time * 1000 + (told.running ? heard.steady - told.steady : 0);
            const SongTime song =
                FirstTick + std::max<SongTime>(0, (clockMicros / 1000 - FirstTick + TickEvery / 2) /
                                                      TickEvery) *
                                TickEvery;
            ticks.push_back({heard.steady, song, clockMicros - song * 1000});
        }
        return ticks;
    }

    // Checks the ticks are a run of consecutive ones from `first` on, with
    // the clock within LagMs of them and steady against them.
    void CheckRun(std::int64_t from, std::int64_t to, SongTime first, std::size_t atLeast,
                  const char* what) {
        const std::vector<Tick> ticks = Ticks(from, to);
        QString told;
        for (const Tick& tick : ticks) {
            told += QStringLiteral(" %1@%2(lag %3)")
                        .arg(tick.song)
                        .arg(Ms(tick.steady - ticks.front().steady))
                        .arg(Ms(tick.lag));
        }
        qInfo("%s:%s", what, qPrintable(told));
        QVERIFY2(ticks.size() >= atLeast,
                 qPrintable(QStringLiteral("%1: %2 ticks heard, %3 wanted (%4)")
                                .arg(QLatin1String(what))
                                .arg(ticks.size())
                                .arg(atLeast)
                                .arg(Record.Describe(from, to))));
        QCOMPARE(ticks.front().song, first);
        std::int64_t least = ticks.front().lag;
        std::int64_t most = least;
        int skips = 0;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const Tick& tick = ticks[i];
            QVERIFY2(std::abs(tick.lag) <= LagMs * 1000,
                     qPrintable(QStringLiteral("%1: the clock is %2 ms from tick %3")
                                    .arg(QLatin1String(what), Ms(tick.lag))
                                    .arg(tick.song)));
            if (i > 0) {
                QCOMPARE(tick.song, ticks[i - 1].song + TickEvery);
                const std::int64_t off = tick.steady - ticks[i - 1].steady - TickEvery * 1000;
                QVERIFY2(std::abs(off) <= SkipMs * 1000,
                         qPrintable(QStringLiteral("%1: ticks %2 ms apart")
                                        .arg(QLatin1String(what), Ms(off + TickEvery * 1000))));
                skips += std::abs(off) > 10'000 ? 1 : 0;
            }
            least = std::min(least, tick.lag);
            most = std::max(most, tick.lag);
            Lags.push_back(tick.lag);
        }
        QVERIFY2(skips <= 1, qPrintable(QStringLiteral("%1: the sound skipped %2 times")
                                            .arg(QLatin1String(what))
                                            .arg(skips)));
        QVERIFY2(most - least <= LagSpreadMs * 1000,
                 qPrintable(QStringLiteral("%1: the clock wandered %2 ms against the sound")
                                .arg(QLatin1String(what), Ms(most - least))));
    }

private slots:
    void initTestCase() {
        QVERIFY(Folder.isValid());
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (pulseaudio.isEmpty() || parec.isEmpty()) {
            QFAIL("pulseaudio and parec are needed (Debian pulseaudio, pulseaudio-utils: "
                  "tools/setup.sh --tests installs them)");
        }
        // The daemon and this test share a private runtime folder and socket;
        // nothing of the machine's own sound is used or disturbed. Should the
        // test die, parec dies with its pipe and the daemon, left with no
        // client, ends itself 10 s later.
        const QString socket = Folder.filePath(QStringLiteral("native"));
        QDir(Folder.path()).mkpath(QStringLiteral("run"));
        QDir(Folder.path()).mkpath(QStringLiteral("home"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder.filePath(QStringLiteral("run"))));
        qputenv("HOME", QFile::encodeName(Folder.filePath(QStringLiteral("home"))));
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        Daemon.start(
            pulseaudio,
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=10"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=yes"),
             QStringLiteral("--log-target=stderr"),
             QStringLiteral("--load=module-null-sink sink_name=test rate=%1").arg(Rate),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                 socket});
        QVERIFY2(Daemon.waitForStarted(5000), qPrintable(Daemon.errorString()));
        QProcess probe;
        for (int i = 0;; ++i) {
            probe.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (probe.waitForFinished(5000) && probe.exitCode() == 0) {
                break;
            }
            if (Daemon.state() != QProcess::Running || i == 50) {
                Daemon.kill();
                Daemon.waitForFinished();
                QFAIL(qPrintable(QStringLiteral("the PulseAudio daemon did not start:\n") +
                                 QString::fromLocal8Bit(Daemon.readAll())));
            }
            QThread::msleep(100);
        }
        const QString problem = Record.Start(QStringLiteral("test.monitor"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The recording takes a moment to begin: the songs wait for it.
        for (int i = 0; Record.Samples.size() < Rate / 5; ++i) {
            QVERIFY2(i < 1000, "nothing recorded from the sound device's monitor in 10 s");
            QThread::msleep(10);
            Record.Take();
        }

        const std::vector<float> ticks = TickTrack();
        QVERIFY(WriteSound(Song("wav"), ticks, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        QVERIFY(WriteSound(Song("flac"), ticks, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
        QVERIFY(WriteSound(Song("ogg"), ticks, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
        QVERIFY(WriteSound(Song("mp3"), ticks, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    }

    void cleanupTestCase() {
        if (!Lags.empty()) {
            std::sort(Lags.begin(), Lags.end());
            qInfo("the clock against the sound heard, over %zu ticks: median %s ms, from %s to "
                  "%s ms",
                  Lags.size(), qPrintable(Ms(Lags[Lags.size() / 2])), qPrintable(Ms(Lags.front())),
                  qPrintable(Ms(Lags.back())));
        }
        if (!ClickLags.empty()) {
            std::sort(ClickLags.begin(), ClickLags.end());
            qInfo("the metronome against the song's ticks, over %zu clicks: median %s ms, from %s "
                  "to %s ms",
                  ClickLags.size(), qPrintable(Ms(ClickLags[ClickLags.size() / 2])),
                  qPrintable(Ms(ClickLags.front())), qPrintable(Ms(ClickLags.back())));
        }
        Record.Stop();
        Daemon.terminate();
        if (!Daemon.waitForFinished(5000)) {
            Daemon.kill();
            Daemon.waitForFinished(5000);
        }
    }

    // Each format is opened and, before it has loaded, sought and started, as
    // playback does: the song sounds from where it was sought to, and the
    // clock keeps with what is heard.
    void playsTheSong_data() {
        QTest::addColumn<QString>("extension");
        for (const char* extension : {"wav", "flac", "ogg", "mp3"}) {
            QTest::addRow("%s", extension) << QString::fromLatin1(extension);
        }
    }
    void playsTheSong() {
        QFETCH(QString, extension);
        ModuleSoundtrack track;
        const SongReady ready = track.Ready(Song(qPrintable(extension)));
        QCOMPARE(ready.silence, QString());
        PlaybackClock& clock = *ready.clock;
        const std::int64_t began = Steady();
        clock.Seek(1000);
        clock.Start();
        Run(clock, 2300);
        clock.Pause();
        const std::int64_t paused = Steady();
        Run(clock, 300);
        QCOMPARE(track.Problem(), QString());
        CheckRun(began, paused, 1250, 4, qPrintable(extension));
    }

    // Paused, nothing sounds and the clock stands; played again, the song
    // goes on from there; sought while playing, it sounds from the new place;
    // played to its end and sought back, it sounds again.
    void pausesSeeksAndEnds() {
        ModuleSoundtrack track;
        const SongReady ready = track.Ready(Song("wav"));
        QCOMPARE(ready.silence, QString());
        PlaybackClock& clock = *ready.clock;
        clock.Seek(0);
        const std::int64_t began = Steady();
        clock.Start();
        Run(clock, 4000, [&] { return clock.Now() >= 1500; }); // between two ticks
        clock.Pause();
        const std::int64_t paused = Steady();
        const SongTime stood = clock.Now();
        Run(clock, 800);
        QCOMPARE(clock.Now(), stood);
        const std::int64_t resumed = Steady();
        clock.Start();
        Run(clock, 1200);
        const std::int64_t sought = Steady();
        clock.Seek(5000);
        Run(clock, 1200);
        const std::int64_t nearEnd = Steady();
        clock.Seek(6900);
        Run(clock, 1400); // the song ends 800 ms on
        const std::int64_t again = Steady();
        clock.Seek(3000);
        Run(clock, 1200);
        clock.Pause();
        Run(clock, 300);
        QCOMPARE(track.Problem(), QString());

        // The sound of a pause or a seek reaches the sink a little later than
        // it is asked for: the ticks of that moment are not counted.
        constexpr std::int64_t Settle = 250'000;
        CheckRun(began, paused, 250, 3, "from the start");
        QVERIFY(stood >= 1500 && stood < 1550);
        const std::vector<Tick> whilePaused = Ticks(paused + Settle, resumed);
        QVERIFY2(whilePaused.empty(), "ticks were heard while paused");
        CheckRun(resumed, sought, 1750, 2, "played again");
        CheckRun(sought + Settle, nearEnd, 5250, 2, "sought ahead");
        // How long the sound took to come back from where it was sought to
        // (the song is loaded afresh, see SoundPlayer.cpp).
        const std::int64_t resumedAfter = Ticks(sought, nearEnd).front().steady - sought - 250'000;
        qInfo("sought while playing, the song sounded again %s ms later",
              qPrintable(Ms(resumedAfter)));
        CheckRun(nearEnd + Settle, again, 7250, 2, "to the end");
        CheckRun(again + Settle, Steady(), 3250, 2, "sought back after the end");
    }

    // The metronome, clicked as the clock passes each tick's time, is heard
    // with the song's ticks.
    void metronome() {
        ModuleSoundtrack track;
        const SongReady ready = track.Ready(Song("wav"));
        QCOMPARE(ready.silence, QString());
        PlaybackClock& clock = *ready.clock;
        clock.Seek(0);
        const std::int64_t began = Steady();
        clock.Start();
        SongTime mark = FirstTick;
        int clicked = 0;
        Run(clock, 3000, [&] {
            if (clock.Now() >= mark) {
                track.Click();
                mark += TickEvery;
                ++clicked;
            }
            return false;
        });
        clock.Pause();
        Run(clock, 300);
        const std::vector<Tick> ticks = Ticks(began, Steady());
        const std::vector<Heard> clicks = Record.Tones(ClickHz, began, Steady());
        QString told;
        for (const Tick& tick : ticks) {
            told += QStringLiteral(" %1").arg(Ms(tick.steady - began));
        }
        qInfo("ticks heard at:%s", qPrintable(told));
        told.clear();
        for (const Heard& click : clicks) {
            told += QStringLiteral(" %1").arg(Ms(click.steady - began));
        }
        qInfo("%d clicks asked, heard at:%s", clicked, qPrintable(told));
        QCOMPARE(clicks.size(), std::size_t(clicked));
        QVERIFY(clicked >= 5);
        for (const Heard& click : clicks) {
            const auto nearest =
                std::min_element(ticks.begin(), ticks.end(), [&](auto& a, auto& b) {
                    return std::abs(a.steady - click.steady) < std::abs(b.steady - click.steady);
                });
            QVERIFY(nearest != ticks.end());
            const std::int64_t apart = click.steady - nearest->steady;
            ClickLags.push_back(apart);
            QVERIFY2(std::abs(apart) <= LagMs * 1000,
                     qPrintable(QStringLiteral("a click %1 ms from tick %2")
                                    .arg(Ms(apart))
                                    .arg(nearest->song)));
        }
    }
};

QTEST_GUILESS_MAIN(SoundDeviceTest)
#include "tst_sounddevice.moc"
