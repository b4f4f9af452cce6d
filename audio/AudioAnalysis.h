#pragma once

// Reading a song: decoded with libsndfile (WAV, FLAC, OGG, MP3 and the rest
// it knows) a block at a time, mixed to mono, and handed on as it comes to
// the waveform summary and to aubio's beat and onset detection. Nothing keeps
// the whole signal, so a song of any length costs the summary and the marks
// found. Runs on whatever thread calls it (AudioAnalyser runs it on one of
// its own); it reports progress and stops when asked.
//
// The decoding and the detection live in a module of their own
// (dover_song_reader, see audio/SongReader.h), loaded by the first song read
// or probed: libsndfile, aubio and the codec libraries they pull in (FFmpeg's
// among them) are then not loaded when the program starts. A module that
// cannot be loaded makes every song's `problem` say so.

#include "audio/Waveform.h"
#include "model/BeatTiming.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace dover {

struct AudioAnalysis;

// What was read of a song's first part: its waveform summary and the samples
// read, no beats, no onsets (`partial` set). Called on the reading's thread.
using FirstPartReady = std::function<void(const AudioAnalysis& firstPart)>;

// The song time a view shows first: the time view's first screen at its
// starting zoom (0.1 px a millisecond) on a wide window.
inline constexpr SongTime FirstScreenMs = 20000;

struct AnalysisOptions {
    bool beats = true;  // aubio's tempo tracker: the beats and the tempo
    bool onsets = true; // aubio's onset detection
    bool waveform = true;
    // When set, and the song is longer than `firstPartMs` by its header:
    // called once, as soon as that much is decoded, so that the first screen
    // of the waveform can be drawn long before the whole song is read.
    FirstPartReady firstPart{};
    SongTime firstPartMs = FirstScreenMs;
};

struct AudioAnalysis {
    // Empty when the song was read to its end; else a sentence for the user
    // (what was read before a fault is kept).
    QString problem;
    bool cancelled = false;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t samples = 0; // a channel's samples read
    WaveformSummary waveform;
    std::vector<SongTime> beats;  // ms
    std::vector<SongTime> onsets; // ms
    double tempo = 0;             // beats a minute; 0: none found
    // Only the song's first part, handed over while the rest is read
    // (AnalysisOptions::firstPart): the waveform so far, no marks.
    bool partial = false;

    SongTime Length() const { return sampleRate > 0 ? samples * 1000 / sampleRate : 0; }
};

// What a song's header says, without decoding it: its length and format, or
// why it cannot be read (the same sentences as AnalyseAudio's).
struct AudioProbe {
    QString problem;
    int sampleRate = 0;
    int channels = 0;
    SongTime length = 0; // ms
};
AudioProbe ProbeAudio(const QString& path);

// Called now and then with the part read, 0 to 1000.
using AnalysisProgress = std::function<void(int permille)>;

AudioAnalysis AnalyseAudio(const QString& path, const AnalysisOptions& options = {},
                           const AnalysisProgress& progress = {},
                           const std::atomic<bool>* cancel = nullptr);

// The one-line texts of the command line and the status bar: the length of a
// song as "m:ss.mmm".
QString SongTimeText(SongTime time);

} // namespace dover
