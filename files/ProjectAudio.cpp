#include "files/ProjectAudio.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>

namespace dover {

namespace {

void PutUint32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

class Cursor {
public:
    explicit Cursor(QByteArrayView bytes) : Bytes(bytes) {}

    std::optional<std::uint32_t> Uint32() {
        if (Bytes.size() - At < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= std::uint32_t{static_cast<unsigned char>(Bytes[At + i])} << (8 * i);
        }
        At += 4;
        return value;
    }

    std::optional<QByteArrayView> Take(std::uint32_t size) {
        if (size > static_cast<std::uint64_t>(Bytes.size() - At)) {
            return std::nullopt;
        }
        const QByteArrayView taken = Bytes.sliced(At, static_cast<qsizetype>(size));
        At += static_cast<qsizetype>(size);
        return taken;
    }

    qsizetype Left() const { return Bytes.size() - At; }

private:
    QByteArrayView Bytes;
    qsizetype At = 0;
};

QString FolderOf(const QString& projectPath) {
    return projectPath.isEmpty() ? QDir::currentPath() : QFileInfo(projectPath).absolutePath();
}

} // namespace

QString StoredAudioPath(const QString& audioPath, const QString& projectPath) {
    const QString absolute = QFileInfo(audioPath).absoluteFilePath();
    const QString relative = QDir(FolderOf(projectPath)).relativeFilePath(absolute);
    // A song far from the project keeps its whole path: "../../../x" breaks
    // more easily than "/home/…/x" when the project moves.
    return relative.startsWith(QLatin1StringView("../../")) || QDir::isAbsolutePath(relative)
               ? absolute
               : relative;
}

QString AudioPathOf(const QString& stored, const QString& projectPath) {
    return QDir::cleanPath(QDir(FolderOf(projectPath)).absoluteFilePath(stored));
}

QByteArray AudioSectionPayload(const AudioTrack& track, const QString& projectPath) {
    QByteArray path = StoredAudioPath(track.path, projectPath).toUtf8();
    if (path.size() > MaxAudioPathBytes) {
        path = QFileInfo(track.path).absoluteFilePath().toUtf8().left(MaxAudioPathBytes);
    }
    QByteArray out;
    PutUint32(out, static_cast<std::uint32_t>(path.size()));
    out.append(path);
    const std::int32_t offset = std::clamp(track.offset, -MaxAudioOffset, MaxAudioOffset);
    PutUint32(out, static_cast<std::uint32_t>(offset));
    std::vector<std::uint32_t> marks;
    SongTime last = -1;
    for (SongTime mark : track.marks) {
        if (mark > last && mark <= std::numeric_limits<std::uint32_t>::max() &&
            marks.size() < MaxAudioMarks) {
            marks.push_back(static_cast<std::uint32_t>(mark));
            last = mark;
        }
    }
    PutUint32(out, static_cast<std::uint32_t>(marks.size()));
    for (std::uint32_t mark : marks) {
        PutUint32(out, mark);
    }
    return out;
}

std::optional<AudioTrack> ReadAudioSection(QByteArrayView payload, const QString& projectPath) {
    Cursor cursor(payload);
    const std::optional<std::uint32_t> pathSize = cursor.Uint32();
    if (!pathSize || *pathSize == 0 || *pathSize > MaxAudioPathBytes) {
        return std::nullopt;
    }
    const std::optional<QByteArrayView> pathBytes = cursor.Take(*pathSize);
    if (!pathBytes) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = decoder(*pathBytes);
    if (decoder.hasError() || path.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> offsetBits = cursor.Uint32();
    const std::optional<std::uint32_t> count = offsetBits ? cursor.Uint32() : std::nullopt;
    if (!count || *count > MaxAudioMarks || cursor.Left() != qsizetype{4} * *count) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::int32_t>(*offsetBits);
    if (offset < -MaxAudioOffset || offset > MaxAudioOffset) {
        return std::nullopt;
    }
    AudioTrack track;
    track.path = AudioPathOf(path, projectPath);
    track.offset = offset;
    track.marks.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const SongTime mark = *cursor.Uint32();
        if (!track.marks.empty() && mark <= track.marks.back()) {
            return std::nullopt;
        }
        track.marks.push_back(mark);
    }
    return track;
}

} // namespace dover
