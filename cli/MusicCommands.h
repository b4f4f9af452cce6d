#pragma once

// dover444 beats AUDIO [--onsets]: the beats aubio finds in a song, one a line
// in seconds with 3 decimals (with --onsets, the onsets instead). Exit status
// 1 for a song that cannot be read, 2 for a wrong call. And the lines `info`
// gives a project's song.

#include "files/ProjectAudio.h"

#include <QString>
#include <QStringList>

namespace dover {

int RunBeatsCommand(const QString& input, bool onsets);
QString BeatsCommandHelp();
// The song of a project as `info` names it: its path, length (or why it
// cannot be read), offset and marks.
QStringList AudioInfoLines(const AudioTrack& track);

} // namespace dover
