#include "audio/AudioAnalysis.h"

#include "audio/SongReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::AudioAnalysis)
};

// Why the file cannot be read before the song reader is asked, or an empty
// text.
QString FileProblem(const QString& path) {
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
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        return Texts::tr("файл не читается: %1").arg(file.errorString());
    }
    return {};
}

// The folder of the running program.
QString ProgramFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// The module, loaded once, by the first song read or probed.
const SongReaderModule& LoadedReader() {
    static const SongReaderModule loaded = LoadSongReader(SongReaderPlaces());
    return loaded;
}

} // namespace

QStringList SongReaderPlaces() {
    return {QDir(ProgramFolder()).filePath(QStringLiteral(DOVER_SONG_READER_INSTALLED)),
            QStringLiteral(DOVER_SONG_READER_BUILT)};
}

SongReaderModule LoadSongReader(const QStringList& places) {
    SongReaderModule module;
    for (const QString& place : places) {
        if (!QFileInfo::exists(place)) {
            continue;
        }
        QLibrary library(place);
        module.probe = reinterpret_cast<ProbeSongEntry>(library.resolve(ProbeSongEntryName));
        module.read = reinterpret_cast<ReadSongEntry>(library.resolve(ReadSongEntryName));
        if (module.probe == nullptr || module.read == nullptr) {
            module = {};
            module.problem =
                Texts::tr("модуль чтения звука не загружается: %1").arg(library.errorString());
        }
        return module;
    }
    module.problem = Texts::tr("модуль чтения звука не установлен: нет файла %1")
                         .arg(places.isEmpty() ? QString() : places.front());
    return module;
}

AudioProbe ProbeAudio(const QString& path) {
    AudioProbe probe;
    probe.problem = FileProblem(path);
    if (!probe.problem.isEmpty()) {
        return probe;
    }
    const SongReaderModule& reader = LoadedReader();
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
    reader.read(path, options, progress, cancel, result);
    return result;
}

} // namespace dover
