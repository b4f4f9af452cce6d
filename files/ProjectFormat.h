#pragma once

// The project file (.d444): what a .444 file cannot keep. The frames, how long
// each is shown, the animation's name and the export profile chosen for it,
// with its options; a recovery file is the same format with one section more
// (the file it recovers and the frame that was being edited).
//
// Little-endian throughout:
//
//   offset  size  content
//   0       8     magic 89 44 34 34 34 0D 0A 1A ("\x89" "D444" CR LF ^Z)
//   8       4     format version, 1
//   12      4     size of the whole file in bytes
//   16      ...   sections, each: a 4-letter id, a 4-byte payload length, the payload
//   size-16 16    checksum of everything before it (ProjectChecksum: A, then B)
//
// Sections of version 1 (each at most once; any other id is skipped, so a
// later version can add sections that this one reads past):
//
//   FRMS  the frames, 8 bytes each, as in a .444 file (required, 1 frame or more)
//   TIME  one uint16 a frame: its own duration in milliseconds, 1 to 65535, or
//         0 for a frame that follows the frame time (absent: every frame does)
//   FTIM  uint32: the frame time in milliseconds, the frame-time field's value;
//         frames that follow it are shown for it + 5 ms (absent: not saved;
//         the program goes on with the frame time it has, 100 at start)
//   NAME  the animation's name, UTF-8, at most 1024 bytes
//   EXPT  the export profile: 1 byte id length, the id (ASCII), 4 bytes of
//         options (bit 0 msb, 1 d-first, 2 active-low, 3 durations)
//   SCPT  the effect scripts used in the animation (ProjectScripts.h)
//   MUSC  the song the animation is timed to, its offset and beat marks
//         (ProjectAudio.h)
//   WIRE  the cube's hardware profile, the text of its *.cube.json file, at
//         most 64 KiB (absent: the profile the editor has; read and checked
//         by whoever takes it)
//   RCVR  recovery files only: 8 bytes the current frame, then the path of
//         the file being recovered, UTF-8
//
// The whole file is checked before anything is handed over: the magic, the
// version, the size against the size found, every section inside the file,
// the checksum, and then what each section holds.

#include "files/FileProblems.h"
#include "files/FrameLayout.h"
#include "files/ProjectAudio.h"
#include "files/ProjectScripts.h"
#include "model/Frame.h"
#include "model/FrameTiming.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QIODevice;

namespace dover {

inline constexpr char ProjectExtension[] = "d444";
inline constexpr int ProjectFormatVersion = 1;
// Room for the largest animation a .444 may hold, with its durations.
inline constexpr qint64 MaxProjectFileSize = qint64{384} * 1024 * 1024;
inline constexpr qsizetype MaxProjectNameBytes = 1024;
inline constexpr qsizetype MaxHardwareSection = qsizetype{64} * 1024;

// What a recovery file adds: the file whose unsaved work it keeps, and the
// frame that was being edited.
struct ProjectRecovery {
    QString originalPath;
    std::uint64_t currentFrame = 0;
    bool operator==(const ProjectRecovery&) const = default;
};

struct Project {
    FrameBuffer frames; // whole frames, at least one
    // One a frame (its own duration, or FollowsFrameTime), or empty when the
    // file holds none: every frame follows the frame time.
    DurationBuffer durations;
    std::optional<std::uint32_t> frameTime; // ms
    QString name;
    QString exportProfile; // a profile id; empty: none chosen
    ExportOptions exportOptions;
    std::optional<ProjectRecovery> recovery;
    std::vector<ProjectScript> scripts; // the effect scripts kept with it
    std::optional<AudioTrack> audio;    // the song, its path made absolute
    QByteArray hardware;                // the cube's profile as JSON; empty: none kept
};

// What a save writes, without copying the frames out of the animation.
struct ProjectContent {
    std::span<const std::uint8_t> frames{};
    std::span<const FrameDuration> durations{}; // one a frame, or none (see Project)
    std::optional<std::uint32_t> frameTime{};
    QString name{};
    QString exportProfile{};
    ExportOptions exportOptions{};
    const ProjectRecovery* recovery = nullptr;
    std::span<const ProjectScript> scripts{};
    const AudioTrack* audio = nullptr; // the song; none: no MUSC section
    QByteArray hardware{};             // empty: none kept
};

// A project read, or the Failure that says why not: the checks of every open
// (Missing, Folder, NotAFile, TooLarge, Unreadable) or Damaged, its message a
// sentence for the user.
using ProjectRead = Expected<Project>;

// Whether a file beginning with `head` is a project file (its magic).
bool IsProjectFile(QByteArrayView head);
// Whether the file at `path` is a regular file that begins as a project file;
// nothing else is opened to look (a named pipe would keep the program
// waiting for a writer).
bool IsProjectFileAt(const QString& path);
// The path a save writes to: ".d444" appended unless the extension is "d444".
QString ProjectSavePath(const QString& chosen);

// Reads and checks a whole project from an open device; `path`, the file's,
// is what a relative path inside it (the song's) is taken against.
ProjectRead ReadProject(QIODevice& device, qint64 limit = MaxProjectFileSize,
                        const QString& path = {});
// The same for a path, after the checks every open makes (a regular file,
// within the limit).
ProjectRead ReadProjectFile(const QString& path, qint64 limit = MaxProjectFileSize);

// Writes the project to an open device; false when it takes fewer bytes.
// `content` holds whole frames, at least one, and a duration for each or none;
// the durations are left out when no frame has one of its own. `path` is the
// file's, for the song's path relative to it.
bool WriteProject(QIODevice& device, const ProjectContent& content, const QString& path = {});
// Replaces the file at `path` (ReplaceFileSynced: a failure, even a crash of
// the system, leaves the previous file as it was). The Failure (Unwritable)
// carries the system's reason.
Expected<void> SaveProjectFile(const QString& path, const ProjectContent& content);
// The content of a project, to write it again.
ProjectContent ContentOf(const Project& project);

} // namespace dover
