#pragma once

// Every format the program writes or reads, one entry each: the animation's
// own two (the .444 file of frames and the .d444 project), the table profiles
// of ExportProfiles.h, and the GIF picture. The editor and the command line
// look formats up here, by id or by a path's extension; what each kind does is
// the caller's (a GIF's writer lives above this module and is found by its id).

#include "files/ExportProfiles.h"

#include <QString>
#include <QAnyStringView>

#include <span>

namespace dover {

enum class FormatKind {
    Frames,  // the .444 file: the frames alone
    Project, // the .d444 file: frames, durations, frame time, name, export choice
    Table,   // an export profile (`profile`)
    Picture, // an animated GIF
};

struct FileFormat {
    QLatin1StringView id;        // "444", "d444", a profile's id, "gif"
    QLatin1StringView extension; // without the dot
    FormatKind kind;
    const ExportProfile* profile = nullptr; // Table: its profile
};

// Every format: the animation's two first, then the profiles in their order,
// then GIF.
std::span<const FileFormat> FileFormats();
// The format with that id, or nullptr.
const FileFormat* FindFormat(QAnyStringView id);
// The animation format (Frames or Project) whose extension `path` has, or
// nullptr: the files a save writes an animation to without asking a name.
const FileFormat* AnimationFormatOf(const QString& path);
inline bool IsAnimationSavePath(const QString& path) {
    return AnimationFormatOf(path) != nullptr;
}

} // namespace dover
