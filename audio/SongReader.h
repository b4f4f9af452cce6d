#pragma once

// What the program and the song reader's module (dover_song_reader) share:
// the module's two entries, looked up by name the first time a song is read
// or probed, and the loading itself.
#include "audio/AudioAnalysis.h"

#include <QStringList>

#include <atomic>

#define DOVER_SONG_READER_EXPORT __attribute__((visibility("default")))

namespace dover {

// The module's work, on a file already found to be there and readable: what
// ProbeAudio and AnalyseAudio return.
AudioProbe ProbeSong(const QString& path);
AudioAnalysis ReadSong(const QString& path, const AnalysisOptions& options,
                       const AnalysisProgress& progress, const std::atomic<bool>* cancel);

// The entries' types and names (extern "C", so the names are plain).
using ProbeSongEntry = void (*)(const QString& path, AudioProbe& probe);
using ReadSongEntry = void (*)(const QString& path, const AnalysisOptions& options,
                               const AnalysisProgress& progress, const std::atomic<bool>* cancel,
                               AudioAnalysis& analysis);
inline constexpr char ProbeSongEntryName[] = "DoverProbeSong";
inline constexpr char ReadSongEntryName[] = "DoverReadSong";

struct SongReaderModule {
    ProbeSongEntry probe = nullptr;
    ReadSongEntry read = nullptr;
    QString problem; // why there are no entries, a sentence for the user
};

// Where the program looks for the module: installed beside the program (in
// <libdir>/dover444/modules), then where the build made it.
QStringList SongReaderPlaces();
// The first of `places` that exists, loaded (it stays loaded) and its entries
// looked up; or, in `problem`, why not.
SongReaderModule LoadSongReader(const QStringList& places);

} // namespace dover
