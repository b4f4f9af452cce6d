#pragma once

// Taking in an animation file as the editor's Open and the command line's
// export and info commands do: a project file (told by its first bytes) or a
// .444 file, read whole and checked, or the Failure that says why not. A text
// (a C or assembler source, a header, one of our tables) is never taken as
// frames, whatever its size: its Failure is NotFrames, for the caller to
// offer the import instead. And the save in either of the two formats.

#include "files/FileProblems.h"
#include "files/FrameLayout.h"
#include "files/ProjectAudio.h"
#include "files/ProjectScripts.h"
#include "model/Frame.h"
#include "model/FrameTiming.h"

#include <QString>

#include <optional>
#include <vector>

namespace dover {

struct LoadedAnimation {
    FrameBuffer frames;
    DurationBuffer durations; // own ones, or empty (a .444 file: always)
    std::optional<std::uint32_t> frameTime;
    bool project = false;
    QString name;
    QString exportProfile;
    ExportOptions exportOptions;
    std::optional<AudioTrack> audio; // the song, its path made absolute
    QByteArray hardware; // the cube's profile a project keeps, as JSON; empty: none
    std::vector<ProjectScript> scripts; // a project's effect scripts
};

Expected<LoadedAnimation> LoadAnimationFile(const QString& path);

struct FileFormat;
struct ProjectContent;

// Writes the animation to exactly `path` in `format` (the registry's Frames or
// Project entry): the frames alone, or all of `content`. The file is replaced
// as a whole or not at all (ReplaceFileSynced); the failure carries the
// system's reason.
Expected<void> SaveAnimationIn(const FileFormat& format, const QString& path,
                               const ProjectContent& content);

} // namespace dover
