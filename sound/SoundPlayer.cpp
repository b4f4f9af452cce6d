// The sound module (dover_sound_player): the song played through Qt
// Multimedia, its position reported with the steady time it was heard at, and
// the metronome's click made of generated samples. Loaded by the program the
// first time a song plays.

#include "model/BeatTiming.h"
#include "sound/SoundModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Soundtrack)
};

// The click: 25 ms of a 1.5 kHz tone that dies away, 16-bit mono.
QByteArray ClickSamples(int rate) {
    const int count = rate / 40;
    QByteArray bytes(count * 2, Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(bytes.data());
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double fade = std::exp(-t * 160.0);
        samples[i] = static_cast<qint16>(
            std::lround(20000.0 * fade * std::sin(2.0 * std::numbers::pi * 1500.0 * t)));
    }
    return bytes;
}

// The metronome's stream: silence, and the click's samples from where a click
// is asked for. It never ends; the sink reads it as it plays.
class ClickStream : public QIODevice {
public:
    QByteArray Samples;

    void Click() {
        At = 0;
        emit readyRead();
    }

protected:
    qint64 readData(char* data, qint64 most) override {
        most &= ~qint64(1); // whole samples
        qint64 from = 0;
        if (At < Samples.size()) {
            from = std::min(most, qint64(Samples.size()) - At);
            std::memcpy(data, Samples.constData() + At, std::size_t(from));
            At += from;
        }
        std::memset(data + from, 0, std::size_t(most - from));
        return most;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    // One sample: the sink lowers the server's prebuffering to a stream's
    // size, so the stream starts with the first data written. (Left at its
    // default it can exceed what the sink writes before the buffer seems
    // full, and the stream would never start.)
    qint64 size() const override { return 2; }

private:
    qint64 At = std::numeric_limits<qint64>::max(); // in Samples; past its end between clicks
};

class MediaSongOutput : public SongOutput {
public:
    MediaSongOutput() { MakePlayer(); }

    void Open(const QString& path) override {
        Failure.clear();
        Report = {};
        Source = QUrl::fromLocalFile(path);
        Load(0, false);
    }
    Status State() const override {
        if (!Failure.isEmpty()) {
            return Status::Failed;
        }
        const QMediaPlayer::MediaStatus status = Player->mediaStatus();
        return status == QMediaPlayer::LoadingMedia ? Status::Loading : Status::Ready;
    }
    QString Problem() const override { return Failure; }
    void Play() override {
        if (Waiting) {
            PlayWhenLoaded = true;
        } else if (Player->playbackState() != QMediaPlayer::PlayingState) {
            Played = true;
            Player->play();
        }
    }
    void Pause() override {
        PlayWhenLoaded = false;
        Player->pause();
        if (Sink) {
            Sink->stop();
        }
    }
    // GStreamer's player (Qt 6.4, PulseAudio) now and then goes on in silence
    // after a song that has played is sought, while or after it played, its
    // position running on as if it sounded; sought while it loads, before it
    // first plays, it always sounds. So a song that has played is loaded
    // afresh, in a new player, to be sought: that costs the loading.
    void Seek(std::int64_t position) override {
        if (Waiting) {
            Pending = position;
        } else if (!Played) {
            Player->setPosition(position);
        } else {
            Load(position, Player->playbackState() == QMediaPlayer::PlayingState);
        }
    }
    PositionReport LastReport() const override { return Report; }

    void Click() override {
        if (!Sink) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            QAudioFormat format;
            format.setSampleRate(44100);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            if (device.isNull() || !device.isFormatSupported(format)) {
                return;
            }
            Sink = std::make_unique<QAudioSink>(device, format);
            // A short buffer: the click sounds that much after it is asked for.
            Sink->setBufferSize(format.bytesForDuration(ClickBufferMicros));
            Clicks.Samples = ClickSamples(format.sampleRate());
            Clicks.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        }
        Clicks.Click();
        if (Sink->state() != QAudio::ActiveState && Sink->state() != QAudio::IdleState) {
            Sink->start(&Clicks);
        }
    }

private:
    // Loads the song; once the player can seek it, it is sought to `position`
    // and, if `play`, played. The player ignores a seek until then, and a song
    // played before then sounds from its start.
    void Load(std::int64_t position, bool play) {
        Waiting = true;
        Played = false;
        Pending = position;
        PlayWhenLoaded = play;
        if (!Player->source().isEmpty()) {
            MakePlayer();
        }
        Player->setSource(Source);
    }
    // A player of its own for each loading but the first: the player the
    // song was sought in is let go.
    void MakePlayer() {
        if (Player) {
            // Never from one of its own signals: from Open and Seek only.
            Player->disconnect();
            Player.reset();
            Speaker.reset();
        }
        Player = std::make_unique<QMediaPlayer>();
        Speaker = std::make_unique<QAudioOutput>();
        QMediaPlayer* player = Player.get();
        player->setAudioOutput(Speaker.get());
        QObject::connect(player, &QMediaPlayer::positionChanged, player, [this](qint64 at) {
            if (Player->playbackState() == QMediaPlayer::PlayingState) {
                Report = {at, SilentClock::SteadyMicroseconds()};
            }
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [this](QMediaPlayer::Error, const QString& text) {
                             Failure = text.isEmpty() ? Texts::tr("ошибка проигрывателя") : text;
                         });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia && Failure.isEmpty()) {
                                 Failure = Texts::tr("формат не поддерживается");
                             }
                             if (status != QMediaPlayer::LoadedMedia || !Waiting) {
                                 return;
                             }
                             if (Player->isSeekable()) {
                                 Loaded();
                                 return;
                             }
                             // A song that cannot be sought plays as it is.
                             QTimer::singleShot(SeekableWaitMs, Player.get(), [this] {
                                 if (Waiting &&
                                     Player->mediaStatus() == QMediaPlayer::LoadedMedia) {
                                     Loaded();
                                 }
                             });
                         });
        QObject::connect(player, &QMediaPlayer::seekableChanged, player, [this](bool seekable) {
            if (seekable && Waiting && Player->mediaStatus() == QMediaPlayer::LoadedMedia) {
                Loaded();
            }
        });
    }
    void Loaded() {
        Waiting = false;
        if (Pending != 0) {
            Player->setPosition(Pending);
        }
        if (PlayWhenLoaded) {
            PlayWhenLoaded = false;
            Played = true;
            Player->play();
        }
    }

    std::unique_ptr<QAudioOutput> Speaker; // the player's: it goes after it
    std::unique_ptr<QMediaPlayer> Player;
    PositionReport Report;
    QString Failure;
    QUrl Source;
    bool Waiting = false;     // loading, not yet to be sought
    bool Played = false;      // since it loaded
    std::int64_t Pending = 0; // where to seek once it can be sought
    bool PlayWhenLoaded = false;
    // How long a loaded song may take to say it can be sought.
    static constexpr int SeekableWaitMs = 500;
    // The clicks' stream runs from the first click until the song pauses: a
    // stream opened for each click costs its opening each time, and a click
    // now and then was lost between one stream closing and the next opening.
    static constexpr qint64 ClickBufferMicros = 40'000;
    ClickStream Clicks;
    std::unique_ptr<QAudioSink> Sink;
};

bool HasOutputDevice() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

SongOutput* MakeSongOutput() {
    return new MediaSongOutput;
}

const SoundModuleEntry Entry{&HasOutputDevice, &MakeSongOutput};

} // namespace

} // namespace dover

extern "C" DOVER_SOUND_PLAYER_EXPORT const dover::SoundModuleEntry* DoverSoundModule() {
    return &dover::Entry;
}
