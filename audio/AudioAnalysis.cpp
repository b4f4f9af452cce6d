/*
 * Front end to the song reader module. The file is checked first, then the module is loaded once
 * on first use, and the probe and read go through its function pointers. ProbeAudio and
 * AnalyseAudio share the file checks and the module, so they report the same problem sentences,
 * and a failed load is turned into a sentence in problem.
 */
#include "audio/AudioAnalysis.h"

#include "audio/SongReader.h"
#include "modules/ModuleLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dover {

namespace {

// Gives tr() the translation context dover::AudioAnalysis.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::AudioAnalysis)
};

// Why the file cannot be read before the song reader is asked, or an empty
// text.
QString FileProblem(const QString& path) {
    // Checks run cheapest first: existence, then a regular file, then a non-zero size, then
    // opening. The first failure gives the text, e.g. a directory stops at the second check.
    const QFileInfo info(path);
    if (!info.exists()) {
        return Texts::tr("файла нет");
    }
    if (!info.isFile()) {
        return Texts::tr("это не файл");
    }
    if (info.size() == 0) {
        return Texts::tr("файл пуст (0 байт)");
    }
    // Opened only to test readability; the file closes at the end of the statement.
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        return Texts::tr("файл не читается: %1").arg(file.errorString());
    }
    return {};
}

// The module, loaded once, by the first song read or probed.
const SongReaderModule& LoadedReader() {
    // A function-local static is initialised once even if two threads ask at the same time; a
    // module that failed to load stays failed for the whole run.
    static const SongReaderModule loaded = LoadSongReader(SongReaderPlaces());
    return loaded;
}

} // namespace

QStringList SongReaderPlaces() {
    return ModulePlaces(DOVER_SONG_READER_INSTALLED, DOVER_SONG_READER_BUILT);
}

// Both entry points are looked up by name and cast to their types only when the load succeeded;
// otherwise problem names the missing file or the loader's error, and the pointers stay null.
SongReaderModule LoadSongReader(const QStringList& places) {
    SongReaderModule module;
    QFunctionPointer probe = nullptr;
    QFunctionPointer read = nullptr;
    const ModuleLoad load =
        LoadModule(places, {{ProbeSongEntryName, &probe}, {ReadSongEntryName, &read}});
    if (!load.found) {
        module.problem =
            Texts::tr("модуль чтения звука не установлен: нет файла %1").arg(load.place);
    } else if (!load.Loaded()) {
        module.problem = Texts::tr("модуль чтения звука не загружается: %1").arg(load.error);
    } else {
        module.probe = reinterpret_cast<ProbeSongEntry>(probe);
        module.read = reinterpret_cast<ReadSongEntry>(read);
    }
    return module;
}

AudioProbe ProbeAudio(const QString& path) {
    AudioProbe probe;
    probe.problem = FileProblem(path);
    if (!probe.problem.isEmpty()) {
        return probe;
    }
    const SongReaderModule& reader = LoadedReader();
    // A null entry point means the load failed, so its sentence is returned.
    if (reader.probe == nullptr) {
        probe.problem = reader.problem;
        return probe;
    }
    reader.probe(path, probe);
    return probe;
}

AudioAnalysis AnalyseAudio(const QString& path, const AnalysisOptions& options,
                           const AnalysisProgress& progress, const std::atomic<bool>* cancel) {
    AudioAnalysis result;
    result.problem = FileProblem(path);
    if (!result.problem.isEmpty()) {
        return result;
    }
    const SongReaderModule& reader = LoadedReader();
    if (reader.read == nullptr) {
        result.problem = reader.problem;
        return result;
    }
    // The module fills result in place; cancel may be null.
    reader.read(path, options, progress, cancel, result);
    return result;
}

} // namespace dover
