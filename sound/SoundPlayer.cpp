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
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>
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

class MediaSongOutput : public SongOutput {
public:
    MediaSongOutput() {
        Player.setAudioOutput(&Speaker);
        QObject::connect(&Player, &QMediaPlayer::positionChanged, &Player, [this](qint64 at) {
            if (Player.playbackState() == QMediaPlayer::PlayingState) {
                Report = {at, SilentClock::SteadyMicroseconds()};
            }
        });
        QObject::connect(&Player, &QMediaPlayer::errorOccurred, &Player,
                         [this](QMediaPlayer::Error, const QString& text) {
                             Failure = text.isEmpty() ? Texts::tr("ошибка проигрывателя") : text;
                         });
        QObject::connect(&Player, &QMediaPlayer::mediaStatusChanged, &Player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia && Failure.isEmpty()) {
                                 Failure = Texts::tr("формат не поддерживается");
                             }
                         });
    }

    void Open(const QString& path) override {
        Failure.clear();
        Report = {};
        Player.setSource(QUrl::fromLocalFile(path));
    }
    Status State() const override {
        if (!Failure.isEmpty()) {
            return Status::Failed;
        }
        const QMediaPlayer::MediaStatus status = Player.mediaStatus();
        return status == QMediaPlayer::LoadingMedia ? Status::Loading : Status::Ready;
    }
    QString Problem() const override { return Failure; }
    void Play() override { Player.play(); }
    void Pause() override { Player.pause(); }
    void Seek(std::int64_t position) override { Player.setPosition(position); }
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
            Samples.setData(ClickSamples(format.sampleRate()));
            Samples.open(QIODevice::ReadOnly);
        }
        Sink->stop();
        Samples.seek(0);
        Sink->start(&Samples);
    }

private:
    QMediaPlayer Player;
    QAudioOutput Speaker;
    PositionReport Report;
    QString Failure;
    std::unique_ptr<QAudioSink> Sink;
    QBuffer Samples;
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
