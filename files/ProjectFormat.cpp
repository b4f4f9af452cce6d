/*
 * Reads and writes the project file laid out in ProjectFormat.h. A read goes through SummedReader,
 * which sums every byte before the trailer as it reads. ReadSections walks the header and each
 * section into a Sections holder, compares the trailer with the sums, and only then lets
 * CheckContent turn the raw sections into a Project. A write builds every payload first, counts
 * the total size for the header, then sends the header and the sections through SummedWriter,
 * whose sums become the trailer. Reader and writer keep the same rule: the checksum covers
 * everything but the last 16 bytes.
 */
#include "files/ProjectFormat.h"

#include "files/AnimationFormat.h"
#include "files/ProjectChecksum.h"
#include "files/ReplaceFile.h"
#include "files/WholeFile.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace dover {

namespace {

// Gives the messages below a tr() under the ProjectFormat context, so they are translated as one
// group.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::ProjectFormat)
};

constexpr std::array<std::uint8_t, 8> Magic = {0x89, 'D', '4', '4', '4', 0x0D, 0x0A, 0x1A};
// The header is 8 bytes of magic, the uint32 version and the uint32 file size; the trailer is the
// two 64-bit sums, A then B.
constexpr qint64 HeaderSize = 16;
constexpr qint64 SectionHeaderSize = 8;
constexpr qint64 TrailerSize = 16;
// Bytes read, summed and written at a time: small enough to be summed while
// they are still in the processor's cache.
constexpr qint64 PieceSize = qint64{256} * 1024;

using SectionId = std::array<char, 4>;
// Ids are compared as 4 raw bytes; the order here is also the order WriteProject writes the
// sections in.
constexpr SectionId FramesId = {'F', 'R', 'M', 'S'};
constexpr SectionId TimesId = {'T', 'I', 'M', 'E'};
constexpr SectionId FrameTimeId = {'F', 'T', 'I', 'M'};
constexpr SectionId NameId = {'N', 'A', 'M', 'E'};
constexpr SectionId ExportId = {'E', 'X', 'P', 'T'};
constexpr SectionId RecoveryId = {'R', 'C', 'V', 'R'};
constexpr SectionId ScriptsId = {'S', 'C', 'P', 'T'};
constexpr SectionId AudioId = {'M', 'U', 'S', 'C'};
constexpr SectionId HardwareId = {'W', 'I', 'R', 'E'};

// The longest payload each small section may have.
constexpr qint64 MaxExportSection = 1 + 255 + 4;
// A recovery payload is 8 bytes of current frame, then up to 64 KiB of path.
constexpr qint64 MaxRecoverySection = 8 + 64 * 1024;

// Assembled byte by byte, low byte first, so the result does not depend on the host's byte order.
std::uint32_t Uint32At(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

std::uint64_t Uint64At(const std::uint8_t* at) {
    return Uint32At(at) | (std::uint64_t{Uint32At(at + 4)} << 32);
}

// Appends the low byte first, the file's order; PutUint64 writes the low half before the high one.
void PutUint32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

void PutUint64(QByteArray& out, std::uint64_t value) {
    PutUint32(out, static_cast<std::uint32_t>(value));
    PutUint32(out, static_cast<std::uint32_t>(value >> 32));
}

// Views any contiguous byte container without copying it, for the decoders that take a
// QByteArrayView.
template <typename Bytes> QByteArrayView View(const Bytes& bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Shows an id in a message: bytes outside printable ASCII become '?', so an id of the bytes 0x01
// 'A' 'B' 'C' shows as ?ABC.
QString IdText(const SectionId& id) {
    QString text;
    for (char c : id) {
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?');
    }
    return text;
}

// Stateless, so each call judges its bytes alone; any invalid sequence gives nothing at all.
std::optional<QString> Utf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Reads exactly the bytes asked for, adding them to the checksum.
class SummedReader {
public:
    explicit SummedReader(QIODevice& device) : Device(device) {}

    // Loops because a device may hand back fewer bytes than asked. A count of zero means the file
    // ended before the size it showed at the start; a negative count is a read error. Offset moves
    // on even for unsummed reads such as the trailer's.
    bool Read(std::uint8_t* into, qint64 size, bool sum = true) {
        qint64 done = 0;
        while (done < size) {
            const qint64 got = Device.read(reinterpret_cast<char*>(into) + done, size - done);
            if (got <= 0) {
                Problem =
                    got < 0 ? FileProblemText(FileProblem::Unreadable, {0, 0, Device.errorString()})
                            : Texts::tr("файл стал короче во время чтения");
                return false;
            }
            done += got;
        }
        if (sum) {
            Checksum.Add({into, static_cast<std::size_t>(size)});
        }
        Offset += size;
        return true;
    }

    // Reads `size` bytes into the end of `into`, a piece at a time, each piece
    // summed while it is fresh. `size` is a whole number of elements.
    template <typename Vector> bool Append(Vector& into, qint64 size) {
        using Element = typename Vector::value_type;
        // The byte position where the new data starts. The vector grows one piece at a time, and
        // into.data() is taken again after each resize because a resize may move the storage.
        // Example: 600 KiB arrives as pieces of 256, 256 and 88 KiB.
        const std::size_t start = into.size() * sizeof(Element);
        into.reserve(into.size() + static_cast<std::size_t>(size) / sizeof(Element));
        for (qint64 done = 0; done < size;) {
            const qint64 piece = std::min(PieceSize, size - done);
            into.resize((start + static_cast<std::size_t>(done + piece)) / sizeof(Element));
            if (!Read(reinterpret_cast<std::uint8_t*>(into.data()) + start + done, piece)) {
                return false;
            }
            done += piece;
        }
        return true;
    }

    // Offset counts every byte read, header and trailer included; Problem holds the message of the
    // last failed Read, which callers return as it is.
    QIODevice& Device;
    ProjectChecksum Checksum;
    qint64 Offset = 0;
    QString Problem;
};

// The sections as they were read, before their content is checked.
struct Sections {
    FrameBuffer frames;   // left unset as they grow: read into straight away
    DurationBuffer times; // as the file holds them: little-endian
    std::vector<std::uint8_t> frameTime;
    std::vector<std::uint8_t> name;
    std::vector<std::uint8_t> exportChoice;
    std::vector<std::uint8_t> recovery;
    std::vector<std::uint8_t> scripts;
    std::vector<std::uint8_t> audio;
    std::vector<std::uint8_t> hardware;
    // Every id met, known or not, in file order; CheckContent uses it to tell an absent section
    // from an empty one.
    std::vector<SectionId> seen;
};

// Runs only after the checksum matched. Returns an empty string on success, else a message for the
// user; by then the project may already be partly filled, and ReadProject discards it.
QString CheckContent(Sections& sections, Project& project, const QString& filePath) {
    if (std::find(sections.seen.begin(), sections.seen.end(), FramesId) == sections.seen.end()) {
        return Texts::tr("в файле проекта нет кадров");
    }
    // Example: 24 bytes are 3 frames; 20 bytes, or a FRMS section of length 0, are refused.
    if (sections.frames.empty() || sections.frames.size() % FrameBytes != 0) {
        return Texts::tr("кадры занимают %1 байт — это не целое число кадров по 8")
            .arg(sections.frames.size());
    }
    const std::size_t count = sections.frames.size() / FrameBytes;
    project.frames = std::move(sections.frames);
    const bool timed =
        std::find(sections.seen.begin(), sections.seen.end(), TimesId) != sections.seen.end();
    // TIME was read at two bytes a duration, so 6 bytes against 3 frames pass and 8 bytes do not.
    if (timed && sections.times.size() != count) {
        return Texts::tr("длительностей %1, а кадров %2").arg(sections.times.size()).arg(count);
    }
    // The file stores each uint16 low byte first; on a big-endian host the loaded values are
    // byte-swapped in place.
    if constexpr (std::endian::native == std::endian::big) {
        for (FrameDuration& duration : sections.times) {
            duration = static_cast<FrameDuration>((duration >> 8) | (duration << 8));
        }
    }
    // Handed over as they are, frames that follow the frame time among them:
    // the FrameStore that takes them looks for one of their own anyway.
    project.durations = std::move(sections.times);
    if (std::find(sections.seen.begin(), sections.seen.end(), FrameTimeId) != sections.seen.end()) {
        if (sections.frameTime.size() != 4) {
            return Texts::tr("раздел времени кадра повреждён");
        }
        project.frameTime = Uint32At(sections.frameTime.data());
    }
    const std::optional<QString> name = Utf8(View(sections.name));
    if (!name) {
        return Texts::tr("имя анимации — не текст UTF-8");
    }
    project.name = *name;
    // An empty EXPT is taken as no profile chosen. The first byte is the id length, so the payload
    // must be exactly that plus 5: an id of 3 letters needs 8 bytes. The id's bytes must be
    // printable ASCII other than a space.
    if (!sections.exportChoice.empty()) {
        const QByteArrayView choice = View(sections.exportChoice);
        const qsizetype idSize = sections.exportChoice[0];
        if (choice.size() != 1 + idSize + 4) {
            return Texts::tr("раздел профиля экспорта повреждён");
        }
        const QByteArrayView id = choice.sliced(1, idSize);
        if (std::any_of(id.begin(), id.end(), [](char c) { return c <= 0x20 || c >= 0x7F; })) {
            return Texts::tr("раздел профиля экспорта повреждён");
        }
        project.exportProfile = QString::fromLatin1(id);
        // Options this version does not know are left out.
        const std::uint32_t known = (LayoutOptions | ExportOption::Durations).toInt();
        project.exportOptions =
            ExportOptions::fromInt(Uint32At(sections.exportChoice.data() + 1 + idSize) & known);
    }
    // An empty RCVR counts as absent. The first 8 bytes are a frame index, which must name an
    // existing frame (below count); the rest is the path and must be UTF-8.
    if (!sections.recovery.empty()) {
        const QByteArrayView recovery = View(sections.recovery);
        const std::optional<QString> path =
            recovery.size() >= 8 ? Utf8(recovery.sliced(8)) : std::nullopt;
        if (!path || Uint64At(sections.recovery.data()) >= count) {
            return Texts::tr("раздел восстановления повреждён");
        }
        project.recovery = ProjectRecovery{*path, Uint64At(sections.recovery.data())};
    }
    // Scripts and music are tested by presence, not by size, so even an empty section goes to its
    // reader and is judged there.
    if (std::find(sections.seen.begin(), sections.seen.end(), ScriptsId) != sections.seen.end()) {
        std::optional<std::vector<ProjectScript>> scripts =
            ReadScriptsSection(View(sections.scripts));
        if (!scripts) {
            return Texts::tr("раздел скриптов эффектов повреждён");
        }
        project.scripts = std::move(*scripts);
    }
    if (std::find(sections.seen.begin(), sections.seen.end(), AudioId) != sections.seen.end()) {
        project.audio = ReadAudioSection(View(sections.audio), filePath);
        if (!project.audio) {
            return Texts::tr("раздел музыки повреждён");
        }
    }
    // The hardware profile is handed on without checks; an absent WIRE gives an empty array.
    project.hardware = QByteArray(reinterpret_cast<const char*>(sections.hardware.data()),
                                  static_cast<qsizetype>(sections.hardware.size()));
    return {};
}

// The order of checks: the file must be big enough for a header and a trailer before anything is
// read, then come the magic, the version, the size in the header against device.size(), and the
// limit last, so a file whose size field disagrees is reported as cut or extended, not as too
// large.
QString ReadSections(QIODevice& device, qint64 limit, Project& project, const QString& path) {
    const qint64 size = device.size();
    SummedReader reader(device);
    std::array<std::uint8_t, HeaderSize> header{};
    if (size < HeaderSize + TrailerSize || !reader.Read(header.data(), HeaderSize) ||
        !std::equal(Magic.begin(), Magic.end(), header.begin())) {
        return Texts::tr("это не файл проекта dover444");
    }
    if (const std::uint32_t version = Uint32At(header.data() + 8);
        version != ProjectFormatVersion) {
        return Texts::tr("файл проекта версии %1, а эта программа читает версию %2")
            .arg(version)
            .arg(ProjectFormatVersion);
    }
    if (const std::uint32_t declared = Uint32At(header.data() + 12); declared != size) {
        return Texts::tr(
                   "файл проекта обрезан или дописан: по заголовку в нём %1 байт, а на деле %2")
            .arg(declared)
            .arg(size);
    }
    if (size > limit) {
        return Texts::tr(
                   "файл проекта слишком большой (%1 байт): открываются файлы не больше %2 МБ")
            .arg(size)
            .arg(limit / (1024 * 1024));
    }
    Sections sections;
    const qint64 end = size - TrailerSize;
    // Sections run until the trailer. Example: a 48-byte file has a 16-byte section area, bytes 16
    // to 31, before its trailer at byte 32.
    while (reader.Offset < end) {
        const qint64 at = reader.Offset;
        std::array<std::uint8_t, SectionHeaderSize> head{};
        if (end - at < SectionHeaderSize) {
            return Texts::tr("файл проекта повреждён: раздел в байте %1 обрезан").arg(at);
        }
        if (!reader.Read(head.data(), SectionHeaderSize)) {
            return reader.Problem;
        }
        SectionId id;
        std::memcpy(id.data(), head.data(), id.size());
        // Each length is checked against what is left before the trailer, so a payload can never
        // run into it.
        const qint64 length = Uint32At(head.data() + 4);
        if (length > end - reader.Offset) {
            return Texts::tr("файл проекта повреждён: раздел %1 в байте %2 длиннее файла")
                .arg(IdText(id))
                .arg(at);
        }
        const bool known = id == FramesId || id == TimesId || id == FrameTimeId || id == NameId ||
                           id == ExportId || id == RecoveryId || id == ScriptsId || id == AudioId ||
                           id == HardwareId;
        // A repeated known id is refused; unknown ids may repeat, since they are only skipped.
        if (known &&
            std::find(sections.seen.begin(), sections.seen.end(), id) != sections.seen.end()) {
            return Texts::tr("файл проекта повреждён: раздел %1 повторяется").arg(IdText(id));
        }
        // FRMS, TIME and unknown ids have no limit of their own beyond the room left in the file,
        // which the size limit above already caps.
        const qint64 largest = id == NameId        ? MaxProjectNameBytes
                               : id == FrameTimeId ? 4
                               : id == ExportId    ? MaxExportSection
                               : id == RecoveryId  ? MaxRecoverySection
                               : id == ScriptsId   ? MaxScriptsSection
                               : id == AudioId     ? MaxAudioSection
                               : id == HardwareId  ? MaxHardwareSection
                                                   : length;
        if (length > largest) {
            return Texts::tr("файл проекта повреждён: раздел %1 слишком длинный").arg(IdText(id));
        }
        // Recorded before the payload is read, so CheckContent sees the section even when its
        // payload is empty.
        sections.seen.push_back(id);
        bool read = true;
        if (id == FramesId) {
            read = reader.Append(sections.frames, length);
        } else if (id == TimesId) {
            // Checked before Append, which needs a whole number of uint16 values.
            if (length % 2 != 0) {
                return Texts::tr("длительностей не целое число: раздел TIME в %1 байт").arg(length);
            }
            read = reader.Append(sections.times, length);
        } else if (id == FrameTimeId) {
            read = reader.Append(sections.frameTime, length);
        } else if (id == NameId) {
            read = reader.Append(sections.name, length);
        } else if (id == ExportId) {
            read = reader.Append(sections.exportChoice, length);
        } else if (id == RecoveryId) {
            read = reader.Append(sections.recovery, length);
        } else if (id == ScriptsId) {
            read = reader.Append(sections.scripts, length);
        } else if (id == AudioId) {
            read = reader.Append(sections.audio, length);
        } else if (id == HardwareId) {
            read = reader.Append(sections.hardware, length);
        } else {
            // A section of a later version: summed and passed over.
            std::vector<std::uint8_t> skipped;
            // Reads through one piece-sized buffer, cleared each time, so a large unknown section
            // takes at most PieceSize of memory; its bytes still go into the checksum.
            for (qint64 done = 0; read && done < length; done += PieceSize) {
                skipped.clear();
                read = reader.Append(skipped, std::min(PieceSize, length - done));
            }
        }
        if (!read) {
            return reader.Problem;
        }
    }
    // Taken before the trailer is read: the sums cover everything before it, and the trailer
    // itself is read with summing off.
    const std::array<std::uint64_t, 2> sums = reader.Checksum.Sums();
    std::array<std::uint8_t, TrailerSize> trailer{};
    if (!reader.Read(trailer.data(), TrailerSize, false)) {
        return reader.Problem;
    }
    if (Uint64At(trailer.data()) != sums[0] || Uint64At(trailer.data() + 8) != sums[1]) {
        return Texts::tr("файл проекта повреждён: контрольная сумма не сходится");
    }
    // Content is judged only once the bytes are known to match their checksum.
    return CheckContent(sections, project, path);
}

// Writes pieces, adding each to the checksum first.
class SummedWriter {
public:
    explicit SummedWriter(QIODevice& device) : Device(device) {}

    bool Write(QByteArrayView bytes) {
        // Each piece is summed just before it is written, while it is still in the cache.
        for (qsizetype done = 0; done < bytes.size(); done += PieceSize) {
            const QByteArrayView piece =
                bytes.sliced(done, std::min<qsizetype>(PieceSize, bytes.size() - done));
            Checksum.Add({reinterpret_cast<const std::uint8_t*>(piece.data()),
                          static_cast<std::size_t>(piece.size())});
            if (!WriteAll(Device, piece)) {
                return false;
            }
        }
        return true;
    }

    // The section header is the 4-letter id, then the payload length as a uint32; WriteProject has
    // already checked that the whole file fits in 32 bits, so the cast cannot cut the length.
    bool Section(const SectionId& id, QByteArrayView payload) {
        QByteArray head(id.data(), static_cast<qsizetype>(id.size()));
        PutUint32(head, static_cast<std::uint32_t>(payload.size()));
        return Write(head) && Write(payload);
    }

    QIODevice& Device;
    ProjectChecksum Checksum;
};

} // namespace

// Compares only the magic; a head shorter than the magic is never a project file.
bool IsProjectFile(QByteArrayView head) {
    return head.size() >= static_cast<qsizetype>(Magic.size()) &&
           std::equal(Magic.begin(), Magic.end(),
                      reinterpret_cast<const std::uint8_t*>(head.data()));
}

// The && chain checks isFile before opening, so no special file is opened; a file shorter than the
// magic reads fewer bytes and gives false.
bool IsProjectFileAt(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) &&
           IsProjectFile(file.read(static_cast<qint64>(Magic.size())));
}

// For example "anim" becomes "anim.d444", while "anim.d444" is kept as it is.
QString ProjectSavePath(const QString& chosen) {
    if (ExtensionPart(chosen) == QLatin1StringView(ProjectExtension)) {
        return chosen;
    }
    return chosen + u'.' + QLatin1StringView(ProjectExtension);
}

// Every problem ReadSections reports comes back as Damaged, with its message.
ProjectRead ReadProject(QIODevice& device, qint64 limit, const QString& path) {
    Project project;
    if (QString problem = ReadSections(device, limit, project, path); !problem.isEmpty()) {
        return Failure::Because(FileProblem::Damaged, std::move(problem));
    }
    return project;
}

// The checks on opening come first, and their Failure is returned as it is; `path` is passed on so
// that the song's relative path can be resolved.
ProjectRead ReadProjectFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (Expected<void> opened = OpenRegularFile(file, limit); !opened) {
        return opened.failure();
    }
    return ReadProject(file, limit, path);
}

// Every payload is built before anything is written, because the header must state the size of the
// whole file.
bool WriteProject(QIODevice& device, const ProjectContent& content, const QString& path) {
    // Durations are dropped when AnyOwnDuration says no frame has one, so the file then has no
    // TIME section and a read gives an empty durations buffer.
    const std::span<const FrameDuration> durations =
        AnyOwnDuration(content.durations) ? content.durations : std::span<const FrameDuration>();
    // On a little-endian machine the durations are in memory as the file
    // holds them, and go out as they are.
    QByteArray swapped;
    QByteArrayView times(reinterpret_cast<const char*>(durations.data()),
                         static_cast<qsizetype>(2 * durations.size()));
    if constexpr (std::endian::native == std::endian::big) {
        swapped.resize(times.size());
        for (std::size_t i = 0; i < durations.size(); ++i) {
            swapped[static_cast<qsizetype>(2 * i)] = static_cast<char>(durations[i] & 0xFF);
            swapped[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>(durations[i] >> 8);
        }
        times = swapped;
    }
    QByteArray frameTime;
    if (content.frameTime) {
        PutUint32(frameTime, *content.frameTime);
    }
    // Cut to MaxProjectNameBytes so that the reader accepts its length.
    const QByteArray name = content.name.toUtf8().left(MaxProjectNameBytes);
    QByteArray exportChoice;
    // The id is cut to 255 bytes so that its length fits the one-byte field: a 300-byte id is
    // written as 255 bytes, with the length byte 255.
    if (!content.exportProfile.isEmpty()) {
        const QByteArray id = content.exportProfile.toLatin1().left(255);
        exportChoice.append(static_cast<char>(id.size()));
        exportChoice.append(id);
        PutUint32(exportChoice, static_cast<std::uint32_t>(content.exportOptions.toInt()));
    }
    QByteArray recovery;
    // The path is cut so that the section stays within MaxRecoverySection.
    if (content.recovery != nullptr) {
        PutUint64(recovery, content.recovery->currentFrame);
        recovery.append(content.recovery->originalPath.toUtf8().left(MaxRecoverySection - 8));
    }
    const QByteArray scripts = ScriptsSectionPayload(content.scripts);
    const QByteArray audio =
        content.audio != nullptr ? AudioSectionPayload(*content.audio, path) : QByteArray();
    const QByteArrayView frames(content.frames.data(),
                                static_cast<qsizetype>(content.frames.size()));
    // Sections that would be empty are left out; the frames never are.
    const std::pair<SectionId, QByteArrayView> sections[] = {
        {FramesId, frames},
        {TimesId, times},
        {FrameTimeId, frameTime},
        {NameId, name},
        {ExportId, exportChoice},
        {RecoveryId, recovery},
        {ScriptsId, scripts},
        {AudioId, audio},
        {HardwareId, QByteArrayView(content.hardware)
                         .first(std::min(content.hardware.size(), MaxHardwareSection))}};
    // Both loops skip the same empty sections, so the size written matches the bytes that follow.
    // Example: one 8-byte frame and nothing else gives 16 + 8 + 8 + 16 = 48 bytes.
    qint64 size = HeaderSize + TrailerSize;
    for (const auto& [id, payload] : sections) {
        if (!payload.isEmpty() || id == FramesId) {
            size += SectionHeaderSize + payload.size();
        }
    }
    // Refused before anything is written, so the device is left untouched.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        return false; // more than the size field can say (frames are far fewer)
    }
    SummedWriter out(device);
    QByteArray header(reinterpret_cast<const char*>(Magic.data()), Magic.size());
    PutUint32(header, ProjectFormatVersion);
    PutUint32(header, static_cast<std::uint32_t>(size));
    if (!out.Write(header)) {
        return false;
    }
    for (const auto& [id, payload] : sections) {
        if ((!payload.isEmpty() || id == FramesId) && !out.Section(id, payload)) {
            return false;
        }
    }
    // The trailer goes straight to the device, not through out, so it is not summed; this matches
    // the reader's unsummed read of the trailer.
    const std::array<std::uint64_t, 2> sums = out.Checksum.Sums();
    QByteArray trailer;
    PutUint64(trailer, sums[0]);
    PutUint64(trailer, sums[1]);
    return WriteAll(device, trailer);
}

// The lambda writes into whatever device ReplaceFileSynced gives it and passes the final path
// along for the song's relative path.
Expected<void> SaveProjectFile(const QString& path, const ProjectContent& content) {
    return ReplaceFileSynced(
        path, [&](QIODevice& device) { return WriteProject(device, content, path); });
}

// The spans and pointers refer into `project`, which must outlive the returned content.
ProjectContent ContentOf(const Project& project) {
    return {project.frames,
            project.durations,
            project.frameTime,
            project.name,
            project.exportProfile,
            project.exportOptions,
            project.recovery ? &*project.recovery : nullptr,
            project.scripts,
            project.audio ? &*project.audio : nullptr,
            project.hardware};
}

} // namespace dover
