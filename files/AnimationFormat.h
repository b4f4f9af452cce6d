#pragma once

// The .444 animation file: the frames of the animation back to back, 8 bytes
// each, with nothing before, between or after them. The frame count is the
// file size divided by 8. And the two path parts the file operations use.

#include "files/FileProblems.h"
#include "model/Frame.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

namespace dover {

// The largest animation file that is opened (256 MiB, about 33 million frames);
// anything larger is refused before a byte of it is read.
inline constexpr qint64 MaxAnimationFileSize = qint64{256} * 1024 * 1024;

// The text after the last '/' or '\' of the path (the whole path without either).
QString FilePart(const QString& path);
// The text after the last dot of the file part; empty when it has no dot.
QString ExtensionPart(const QString& path);
// The path a save writes to: the chosen path with ".444" appended unless its
// extension part is exactly "444" ("wave" -> "wave.444", "wave.txt" ->
// "wave.txt.444", "wave." -> "wave..444").
QString AnimationSavePath(const QString& chosen);

// Why an animation file cannot be taken, checked before anything changes:
// None, Missing, Folder, NotAFile, Empty, NotWholeFrames, TooLarge,
// Unreadable (the reason says why) or NoMemory.
using AnimationProblem = FileProblem;

// The size check alone: Empty, NotWholeFrames, TooLarge or None.
AnimationProblem CheckAnimationSize(qint64 size, qint64 limit);

// The whole file, or the Failure whose message, from the one table, names
// the size found, the limit and the system's words as they apply.
using AnimationRead = Expected<FrameBuffer>;

// Reads a whole animation from an open device: its size is checked first, then
// every byte is read into one buffer of that size, ready to be moved into the
// FrameStore (ReplaceFrames). A device that delivers fewer bytes than its size
// is Unreadable.
AnimationRead ReadAnimation(QIODevice& device, qint64 limit = MaxAnimationFileSize);
// The same for a path, adding Missing, Folder, NotAFile and a file that cannot
// be opened. Only a regular file is opened: opening a named pipe would wait for
// a writer, and a device has no size to check.
AnimationRead ReadAnimationFile(const QString& path, qint64 limit = MaxAnimationFileSize);

// What a file holds, told by its first bytes (ContentHeadSize of them, or all
// of a shorter file): a project (its magic), text (no NUL, nothing but
// printable characters, tabs, line and page breaks in ASCII or UTF-8, and at
// least one line break: a C or assembler source, a header, any text, and
// every table of ours but the binary one), or else frames.
enum class FileContent { Frames, Project, Text };
inline constexpr qsizetype ContentHeadSize = 4096;
FileContent ContentOf(QByteArrayView head);
// The same for the file at `path` (only a regular file is opened; anything
// else, or a file that cannot be read, counts as Frames and is left to the
// read to refuse).
FileContent ContentOfFile(const QString& path);

// Writes every byte to an open device; false when the device takes fewer.
bool WriteAnimation(QIODevice& device, std::span<const std::uint8_t> bytes);
// Replaces the file at `path` with `bytes` (ReplaceFileSynced): a failure, even
// a crash of the system, leaves the previous file as it was. The Failure
// (Unwritable) carries the system's reason.
Expected<void> SaveAnimationFile(const QString& path, std::span<const std::uint8_t> bytes);

} // namespace dover
