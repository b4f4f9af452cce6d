#pragma once

// What the program and the sound module (dover_sound_player) share: the
// module's one entry, looked up by name when a song is first played, and the
// song player it makes. Qt Multimedia, and PulseAudio and the rest it pulls
// in, live in the module alone.

#include <QString>

#include <cstdint>

#define DOVER_SOUND_PLAYER_EXPORT __attribute__((visibility("default")))

namespace dover {

// Where the player said the song was, and when (microseconds of the steady
// clock SilentClock::SteadyMicroseconds reads).
struct PositionReport {
    std::int64_t position = 0; // ms of the song
    std::int64_t steadyMicros = 0;
    bool operator==(const PositionReport&) const = default;
};

// A song played on the sound device, and the metronome's click.
class SongOutput {
public:
    virtual ~SongOutput() = default;
    enum class Status { Loading, Ready, Failed };

    // Begins loading the song at `path` (the one loaded before is let go).
    virtual void Open(const QString& path) = 0;
    virtual Status State() const = 0;
    // Why the song cannot be played, when State is Failed.
    virtual QString Problem() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Seek(std::int64_t position) = 0;
    // The player's last word on where the song is, while it sounds; a report
    // with steadyMicros 0 before the first.
    virtual PositionReport LastReport() const = 0;
    // One click of the metronome, now.
    virtual void Click() = 0;
};

// The module's entry: whether a sound device is there, and the player.
struct SoundModuleEntry {
    bool (*HasOutputDevice)();
    SongOutput* (*MakeSongOutput)(); // the caller owns it
};
using SoundModuleEntryFunction = const SoundModuleEntry* (*)();
inline constexpr char SoundModuleEntryName[] = "DoverSoundModule";

} // namespace dover
