#include "files/AnimationFormat.h"

#include "files/ProjectFormat.h"
#include "files/ReplaceFile.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <new>

namespace dover {

QString FilePart(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString ExtensionPart(const QString& path) {
    const QString file = FilePart(path);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot + 1);
}

QString AnimationSavePath(const QString& chosen) {
    if (ExtensionPart(chosen) == QLatin1String("444")) {
        return chosen;
    }
    return chosen + QLatin1String(".444");
}

AnimationProblem CheckAnimationSize(qint64 size, qint64 limit) {
    if (size <= 0) {
        return AnimationProblem::Empty;
    }
    if (size > limit) {
        return AnimationProblem::TooLarge;
    }
    if (size % static_cast<qint64>(FrameBytes) != 0) {
        return AnimationProblem::NotWholeFrames;
    }
    return AnimationProblem::None;
}

AnimationRead ReadAnimation(QIODevice& device, qint64 limit) {
    const qint64 size = device.size();
    if (const AnimationProblem problem = CheckAnimationSize(size, limit);
        problem != AnimationProblem::None) {
        return Failure::Of(problem, {size, limit, {}});
    }
    FrameBuffer bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Failure::Of(FileProblem::NoMemory, {size, limit, {}});
    }
    auto* data = reinterpret_cast<char*>(bytes.data());
    qint64 done = 0;
    while (done < size) {
        const qint64 got = device.read(data + done, size - done);
        if (got <= 0) {
            return Failure::Of(
                FileProblem::Unreadable,
                {size, limit,
                 got < 0 ? device.errorString()
                         : QCoreApplication::translate("dover::AnimationFormat",
                                                       "файл стал короче во время чтения")});
        }
        done += got;
    }
    return bytes;
}

AnimationRead ReadAnimationFile(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return Failure::Of(FileProblem::Missing);
    }
    if (info.isDir()) {
        return Failure::Of(FileProblem::Folder);
    }
    if (!info.isFile()) {
        return Failure::Of(FileProblem::NotAFile);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure::Of(FileProblem::Unreadable, {0, limit, file.errorString()});
    }
    return ReadAnimation(file, limit);
}

FileContent ContentOf(QByteArrayView head) {
    if (IsProjectFile(head)) {
        return FileContent::Project;
    }
    if (!head.contains('\n')) {
        return FileContent::Frames;
    }
    // A character cut off by the end of the head is no sign of frames.
    qsizetype end = head.size();
    for (qsizetype back = 1; back <= 3 && back <= head.size(); ++back) {
        const auto byte = static_cast<unsigned char>(head[head.size() - back]);
        if (byte < 0x80) {
            break;
        }
        if (byte >= 0xC0) {
            end = head.size() - back;
            break;
        }
    }
    const QByteArrayView text = head.first(end);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
        if (control || byte == 0x7F) {
            return FileContent::Frames;
        }
    }
    return text.isValidUtf8() ? FileContent::Text : FileContent::Frames;
}

FileContent ContentOfFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return FileContent::Frames;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileContent::Frames;
    }
    return ContentOf(file.read(ContentHeadSize));
}

bool WriteAnimation(QIODevice& device, std::span<const std::uint8_t> bytes) {
    return WriteAll(device, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

Expected<void> SaveAnimationFile(const QString& path, std::span<const std::uint8_t> bytes) {
    return ReplaceFileSynced(path,
                             [bytes](QIODevice& device) { return WriteAnimation(device, bytes); });
}

} // namespace dover
