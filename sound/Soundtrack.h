#pragma once

// The song that plays along with the frames, as playback sees it: a clock to
// follow and a metronome click. The program's Soundtrack plays the song
// through the sound module when it can and otherwise keeps the same time on a
// silent clock, saying why.

#include "model/BeatTiming.h"
#include "sound/SongClock.h"
#include "sound/SoundModule.h"

#include <QString>

#include <memory>

namespace dover {

struct SongReady {
    PlaybackClock* clock = nullptr; // never null
    // Why the song does not sound (the clock is then a silent one); empty when
    // it sounds.
    QString silence;
};

class Soundtrack {
public:
    virtual ~Soundtrack() = default;
    // The clock for the song at `path`, ready to be sought and started.
    virtual SongReady Ready(const QString& path) = 0;
    // One click of the metronome; nothing when there is no sound device.
    virtual void Click() = 0;
    // Why the song readied last stopped sounding since (the player gave up on
    // it while it played); empty while all is well.
    virtual QString Problem() const { return {}; }
};

// The program's soundtrack: the sound module is loaded by the first Ready,
// never before, so the editor starts without Qt Multimedia.
class ModuleSoundtrack : public Soundtrack {
public:
    ModuleSoundtrack();
    ~ModuleSoundtrack() override;

    SongReady Ready(const QString& path) override;
    void Click() override;
    QString Problem() const override;

    // Whether the sound module is loaded (the editor starts without it).
    static bool ModuleLoaded();

private:
    SilentClock Silent;
    std::unique_ptr<SongOutput> Output;
    std::unique_ptr<SongClock> Clock;
    QString OpenPath;
};

} // namespace dover
