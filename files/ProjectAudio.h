#pragma once

// The song an animation is timed to (section MUSC of the project file): where
// the song is, how far the pictures run behind it, and the beat marks.
// Little-endian:
//
//   uint32  path length in bytes, then the path, UTF-8 (at most 4096 bytes):
//           relative to the project file's folder where the song lies below
//           or beside it, else absolute
//   int32   offset in ms, -60000 to 60000: the pictures run this far behind
//           the sound (negative: ahead of it)
//   uint32  the number of marks (at most MaxAudioMarks), then for each:
//   uint32  its time in ms from the start of the song, strictly ascending
//
// The song itself is never part of the project.

#include "model/BeatTiming.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dover {

struct AudioTrack {
    QString path; // absolute while the program holds it
    std::int32_t offset = 0;
    std::vector<SongTime> marks; // ms, ascending
    bool operator==(const AudioTrack&) const = default;
};

inline constexpr qsizetype MaxAudioPathBytes = 4096;
inline constexpr std::int32_t MaxAudioOffset = 60000;
inline constexpr std::uint32_t MaxAudioMarks = 1u << 20;
inline constexpr qint64 MaxAudioSection = 4 + MaxAudioPathBytes + 4 + 4 + 4 * qint64{MaxAudioMarks};

// The section's payload for `track` as the project at `projectPath` keeps it:
// the path relative to that file's folder where it can be; marks outside
// 0..2^32-1 ms, out of order or past MaxAudioMarks left out, the offset held
// within its limits.
QByteArray AudioSectionPayload(const AudioTrack& track, const QString& projectPath);
// The track a payload holds, its path made absolute against the folder of
// `projectPath`; nothing when it is damaged (lengths that do not add up, a
// path that is empty or not UTF-8, an offset out of range, marks out of order,
// bytes left over).
std::optional<AudioTrack> ReadAudioSection(QByteArrayView payload, const QString& projectPath);

// The path as a project at `projectPath` keeps it, and back.
QString StoredAudioPath(const QString& audioPath, const QString& projectPath);
QString AudioPathOf(const QString& stored, const QString& projectPath);

} // namespace dover
