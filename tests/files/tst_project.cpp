// The project file: its checksum against the plain word-by-word definition, a
// golden file, round trips, sections of a later version passed over, and every
// damaged or foreign file refused before anything is handed over.
#include "files/ProjectChecksum.h"
#include "files/ProjectFormat.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;

namespace {

// The checksum as the file format defines it, word by word.
std::array<std::uint64_t, 2> PlainSums(const QByteArray& bytes) {
    // The sum treats the bytes as little-endian 64-bit words. A last partial word is zero-filled
    // in its high bytes, so bytes 01 02 give word 0x0201. A is the sum of the words and B the sum
    // of the running A's, both mod 2^64.
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    for (qsizetype at = 0; at < bytes.size(); at += 8) {
        std::uint64_t word = 0;
        for (qsizetype i = 0; i < 8 && at + i < bytes.size(); ++i) {
            word |= std::uint64_t(quint8(bytes[at + i])) << (8 * i);
        }
        a += word;
        // Adding each running A makes B weigh earlier words more. For two words w1, w2: A = w1 +
        // w2, while B = 2·w1 + w2. So reordering words changes B and leaves A alone.
        b += a;
    }
    return {a, b};
}

QByteArray Le32(std::uint32_t value) {
    QByteArray out;
    // The least significant byte comes first.
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(char((value >> shift) & 0xFF));
    }
    return out;
}

QByteArray Le64(std::uint64_t value) {
    // The low 32 bits are written first, then the high 32, giving little-endian order overall.
    return Le32(std::uint32_t(value)) + Le32(std::uint32_t(value >> 32));
}

QByteArray Section(const QByteArray& id, const QByteArray& payload) {
    // A section is a 4-byte id, a 32-bit little-endian payload length, then the payload, with no
    // padding between them.
    return id + Le32(std::uint32_t(payload.size())) + payload;
}

// A project file of these sections, with a header and a checksum that are
// right unless told otherwise.
QByteArray Build(const QByteArray& sections, std::uint32_t version = 1, qint64 sizeOff = 0) {
    const QByteArray magic("\x89"
                           "D444\r\n\x1A",
                           8);
    // The size counts the 16-byte header (8 magic, 4 version, 4 size), the sections and the
    // 16-byte checksum. sizeOff skews it for damage tests. One FRMS section of OneFrame is 16
    // bytes, so the size is 48.
    const auto size = std::uint32_t(16 + sections.size() + 16 + sizeOff);
    const QByteArray body = magic + Le32(version) + Le32(size) + sections;
    // The checksum covers the header and sections only, and is appended as A then B.
    const auto sums = PlainSums(body);
    return body + Le64(sums[0]) + Le64(sums[1]);
}

const QByteArray OneFrame("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

// The bytes are wrapped in a read-only QBuffer so the device reader sees them as a file. The limit
// and path default to the normal ones.
ProjectRead Read(const QByteArray& bytes, qint64 limit = MaxProjectFileSize,
                 const QString& path = {}) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadProject(buffer, limit, path);
}

QByteArray Written(const ProjectContent& content, const QString& path = {}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A failed write yields an empty array, so byte comparisons fail visibly rather than comparing
    // partial output.
    if (!WriteProject(buffer, content, path)) {
        return {};
    }
    return buffer.data();
}

// A device that claims more bytes than it delivers.
class ShortBuffer : public QBuffer {
public:
    // The device reports 8 bytes more than it holds, so a reader trusting size() finds the data
    // short.
    qint64 size() const override { return QBuffer::size() + 8; }
};

// The project of the README's byte-by-byte example.
Project Example() {
    Project project;
    // 16 bytes make 2 frames, matching the two durations.
    project.frames = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0xFF, 0xFF};
    // The first frame follows the frame time; the second lasts 250.
    project.durations = {FollowsFrameTime, 250};
    project.frameTime = 40;
    project.name = QStringLiteral("волна");
    project.exportProfile = QStringLiteral("h");
    project.exportOptions = ExportOption::MsbFirst | ExportOption::Durations;
    return project;
}

} // namespace

// This lets the width enum serve as a QTest data column.
Q_DECLARE_METATYPE(dover::ProjectChecksum::Width)

class TestProject : public QObject {
    Q_OBJECT

private slots:
    // Eight words at a time, with whatever instructions, must give the sums
    // of one word at a time, for any length and however the bytes come in.
    void checksum_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("split"); // bytes added at a time; 0: all at once
        QTest::addColumn<ProjectChecksum::Width>("width");
        const std::pair<const char*, ProjectChecksum::Width> widths[] = {
            {"widest", ProjectChecksum::Width::Widest},
            {"SSE2", ProjectChecksum::Width::Sse2},
            {"plain", ProjectChecksum::Width::Plain}};
        // The table runs every width against every size and split: 3 × 10 × 5 rows, less the 3
        // byte-at-a-time rows of 300001 bytes, giving 147.
        for (const auto& [widthName, width] : widths) {
            for (int size : {0, 1, 7, 8, 63, 64, 65, 127, 1000, 300001}) {
                for (int split : {0, 1, 7, 64, 100}) {
                    // Feeding 300001 bytes one at a time is skipped. The other splits still cover
                    // that size.
                    if (split == 1 && size > 1000) {
                        continue;
                    }
                    QTest::addRow("%s, %d bytes, by %d", widthName, size, split)
                        << size << split << width;
                }
            }
        }
    }
    void checksum() {
        QFETCH(int, size);
        QFETCH(int, split);
        QFETCH(ProjectChecksum::Width, width);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) {
            // The pattern varies within each word and over many words, and includes high bytes, so
            // carries and byte order both matter.
            bytes[i] = char(i * 131 + i / 7 + 0xF0);
        }
        ProjectChecksum sum(width);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        // Split 0 feeds everything in one Add. std::max keeps the step at least 1.
        const int step = split == 0 ? std::max(size, 1) : split;
        for (int at = 0; at < size; at += step) {
            // The last piece is cut to what remains. For example, 65 bytes by 64 go in as 64 and
            // then 1.
            sum.Add({data + at, std::size_t(std::min(step, size - at))});
        }
        QCOMPARE(sum.Sums(), PlainSums(bytes));
    }

    // The example file of the README, byte for byte, and back.
    void golden() {
        // An empty read means the data file was not found, so the test stops before comparing
        // against nothing.
        const QByteArray golden = test::ReadFile(QFINDTESTDATA("data/project/wave.d444"));
        QVERIFY(!golden.isEmpty());
        const Project example = Example();
        // Writing the example must reproduce the stored file exactly, header and checksum
        // included.
        QCOMPARE(Written(ContentOf(example)), golden);
        const ProjectRead read = Read(golden);
        QCOMPARE(read.message(), QString());
        QVERIFY(read->frames == example.frames);
        QVERIFY(read->durations == example.durations);
        QCOMPARE(read->frameTime, example.frameTime);
        QCOMPARE(read->name, example.name);
        QCOMPARE(read->exportProfile, example.exportProfile);
        QCOMPARE(read->exportOptions, example.exportOptions);
        // The example has no recovery section, so none may appear on reading.
        QVERIFY(!read->recovery);
    }

    // Everything a project holds comes back, through a file on disk; the
    // recovery section too.
    void roundTrip_data() {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<QString>("name");
        QTest::addRow("one frame, no name") << 1 << true << false << QString();
        QTest::addRow("every frame by the frame time") << 5 << false << false << QString();
        QTest::addRow("recovery file") << 3 << true << true << QStringLiteral("моя анимация");
        // 2^17 frames of 8 bytes make a mebibyte.
        QTest::addRow("a mebibyte of frames")
            << (1 << 17) << true << false << QStringLiteral("big");
    }
    void roundTrip() {
        QFETCH(int, frames);
        QFETCH(bool, timed);
        QFETCH(bool, recovery);
        QFETCH(QString, name);
        Project project;
        project.frames.resize(std::size_t(frames) * 8);
        for (std::size_t i = 0; i < project.frames.size(); ++i) {
            // The frame bytes vary within and across frames, so a shifted or reordered frame would
            // not compare equal.
            project.frames[i] = std::uint8_t(i * 29 + i / 8);
        }
        if (timed) {
            // Frames of their own duration (the first one, at least) and ones
            // that follow the frame time.
            project.durations.resize(std::size_t(frames));
            for (std::size_t i = 0; i < project.durations.size(); ++i) {
                // Every index with i % 3 == 1 gets 0, meaning it follows the frame time. The
                // others get 1 + (i·7919 mod 65535), in 1..65535. For example, i = 0 gives 1 and i
                // = 2 gives 15839.
                project.durations[i] = FrameDuration(i % 3 == 1 ? 0 : 1 + i * 7919 % 65535);
            }
        } else {
            // Untimed projects keep no durations and set only the frame time.
            project.frameTime = 2147483642;
        }
        project.name = name;
        if (recovery) {
            project.recovery = ProjectRecovery{QStringLiteral("/home/u/волна.444"), 2};
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.d444"));
        // This saves through a real file on disk, not a buffer.
        QCOMPARE(SaveProjectFile(path, ContentOf(project)).message(), QString());
        const ProjectRead read = ReadProjectFile(path);
        QCOMPARE(read.message(), QString());
        QVERIFY(read->frames == project.frames);
        QVERIFY(read->durations == project.durations);
        QCOMPARE(read->frameTime, project.frameTime);
        QCOMPARE(read->name, name);
        // No export profile was set, so it reads back empty.
        QCOMPARE(read->exportProfile, QString());
        QCOMPARE(read->recovery, project.recovery);
        // Hidden files are listed too, so the save must leave nothing beside p.d444.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.d444"});
    }

    // What a later version may add is passed over; what this one leaves out
    // takes its default: frames that follow the frame time, none saved.
    void laterAndFewerSections_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("duration");  // -1: none in the file
        QTest::addColumn<int>("frameTime"); // -1: none saved
        QTest::addColumn<QString>("profile");
        // TIME holds one 16-bit little-endian duration per frame, here 7. The 1000-byte XTRA
        // section before it must simply be skipped.
        QTest::addRow("an unknown section")
            << Build(Section("XTRA", QByteArray(1000, 'x')) + Section("FRMS", OneFrame) +
                     Section("TIME", Le32(7).left(2)))
            << 7 << -1 << QString();
        QTest::addRow("an empty unknown section at the end")
            << Build(Section("FRMS", OneFrame) + Section("TIME", Le32(7).left(2)) +
                     Section("ZZZZ", {}))
            << 7 << -1 << QString();
        QTest::addRow("no durations") << Build(Section("FRMS", OneFrame)) << -1 << -1 << QString();
        // A duration of 0 is kept as such, and FTIM's 32-bit frame time of 0 is kept too.
        QTest::addRow("durations that all follow the frame time")
            << Build(Section("FRMS", OneFrame) + Section("TIME", Le32(0).left(2)) +
                     Section("FTIM", Le32(0)))
            << 0 << 0 << QString();
        // The name gif2 is preceded by its length byte, then 32 option bits. Only MsbFirst
        // survives, so the other bits of 0xF1 are dropped.
        QTest::addRow("a profile of a later version, unknown options")
            << Build(Section("FRMS", OneFrame) +
                     Section("EXPT", QByteArray("\x04gif2", 5) + Le32(0xF1)))
            << -1 << -1 << QStringLiteral("gif2");
    }
    void laterAndFewerSections() {
        QFETCH(QByteArray, file);
        QFETCH(int, duration);
        QFETCH(int, frameTime);
        QFETCH(QString, profile);
        const ProjectRead read = Read(file);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->frames.size(), std::size_t(8));
        // -1 stands for no duration at all, so an empty buffer is expected.
        QVERIFY(read->durations ==
                (duration < 0 ? DurationBuffer() : DurationBuffer{FrameDuration(duration)}));
        QCOMPARE(read->frameTime, frameTime < 0 ? std::optional<std::uint32_t>()
                                                : std::optional<std::uint32_t>(frameTime));
        QCOMPARE(read->exportProfile, profile);
        QCOMPARE(read->exportOptions,
                 profile.isEmpty() ? ExportOptions() : ExportOptions(ExportOption::MsbFirst));
    }

    // Damaged and foreign files: refused with a reason, nothing handed over.
    void refused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        // The good file is one frame with one 2-byte duration. Several rows below damage it.
        const QByteArray good = Build(Section("FRMS", OneFrame) + Section("TIME", Le32(5).left(2)));
        QTest::addRow("empty") << QByteArray() << "не файл проекта";
        QTest::addRow("a .444 file") << QByteArray(64, '\x11') << "не файл проекта";
        // 16 bytes are the header alone, with no sections and no checksum.
        QTest::addRow("header alone") << good.left(16) << "не файл проекта";
        QTest::addRow("a later version")
            << Build(Section("FRMS", OneFrame), 2) << "версии 2, а эта программа читает версию 1";
        // Removing or adding a byte makes the length disagree with the size in the header,
        // whichever end changes.
        QTest::addRow("cut short") << good.chopped(1) << "обрезан или дописан";
        QTest::addRow("written on") << good + "x"
                                    << "обрезан или дописан";
        // The declared length of 9 overruns the 8 bytes present into the checksum. Build sizes the
        // file from the real bytes, so only this section is wrong.
        QTest::addRow("section longer than the file")
            << Build(QByteArray("FRMS") + Le32(9) + OneFrame) << "длиннее файла";
        // "TIM" is shorter than the 8-byte section header.
        QTest::addRow("section header cut")
            << Build(Section("FRMS", OneFrame) + "TIM") << "обрезан";
        QTest::addRow("frames twice")
            << Build(Section("FRMS", OneFrame) + Section("FRMS", OneFrame)) << "повторяется";
        QByteArray flipped = good;
        // Offset 16 + 8 + 3 skips the file header and the FRMS section header, landing on the
        // fourth frame byte. One bit of it is flipped after the checksum was computed.
        flipped[16 + 8 + 3] = char(flipped[16 + 8 + 3] ^ 0x10);
        QTest::addRow("one bit changed") << flipped << "контрольная сумма";
        // Two frames swapped: the same words, in another order (B sees it).
        QByteArray swapped = Build(Section("FRMS", OneFrame + QByteArray(8, '\x55')));
        // Bytes 24..31 and 32..39 are the two frame words. Swapping them keeps A, the plain sum,
        // but changes B.
        std::swap_ranges(swapped.begin() + 24, swapped.begin() + 32, swapped.begin() + 32);
        QTest::addRow("two frames swapped") << swapped << "контрольная сумма";
        // The file has a TIME section but no FRMS.
        QTest::addRow("no frames") << Build(Section("TIME", {})) << "нет кадров";
        QTest::addRow("frames of 7 bytes") << Build(Section("FRMS", OneFrame.left(7))) << "7 байт";
        // A FRMS section with an empty payload holds no frames.
        QTest::addRow("no frame at all") << Build(Section("FRMS", {})) << "0 байт";
        QTest::addRow("durations of another count")
            << Build(Section("FRMS", OneFrame) + Section("TIME", Le32(5)))
            << "длительностей 2, а кадров 1";
        QTest::addRow("a frame time cut short")
            << Build(Section("FRMS", OneFrame) + Section("FTIM", Le32(40).left(3)))
            << "времени кадра";
        QTest::addRow("a frame time too long")
            << Build(Section("FRMS", OneFrame) + Section("FTIM", Le64(40))) << "слишком длинный";
        QTest::addRow("a name that is no UTF-8")
            << Build(Section("FRMS", OneFrame) + Section("NAME", "\xFF\xFE")) << "UTF-8";
        QTest::addRow("a name too long")
            << Build(Section("FRMS", OneFrame) + Section("NAME", QByteArray(1025, 'n')))
            << "слишком длинный";
        QTest::addRow("export section cut")
            << Build(Section("FRMS", OneFrame) + Section("EXPT", QByteArray("\x05h", 2) + Le32(0)))
            << "профиля экспорта";
        QTest::addRow("a hardware profile too long")
            << Build(Section("FRMS", OneFrame) + Section("WIRE", QByteArray(64 * 1024 + 1, ' ')))
            << "слишком длинный";
        QTest::addRow("recovery of a frame that is not there")
            << Build(Section("FRMS", OneFrame) + Section("RCVR", Le64(1) + "/a.444"))
            << "восстановления";
        // The scripts section: counts and lengths that do not add up.
        const QByteArray frames = Section("FRMS", OneFrame);
        // Each script is two 32-bit values, then the name length and name, then the code length
        // and code, all after a script count. A count of 0 is refused, since no scripts means no
        // section.
        QTest::addRow("scripts: none counted")
            << Build(frames + Section("SCPT", Le32(0))) << "скриптов эффектов";
        QTest::addRow("scripts: more counted than there are")
            << Build(frames +
                     Section("SCPT", Le32(2) + Le32(16) + Le32(7) + Le32(1) + "w" + Le32(2) + "f;"))
            << "скриптов эффектов";
        // One byte follows the only counted script, so the section does not add up.
        QTest::addRow("scripts: bytes left over")
            << Build(frames + Section("SCPT", Le32(1) + Le32(16) + Le32(7) + Le32(1) + "w" +
                                                  Le32(2) + "f;" + "x"))
            << "скриптов эффектов";
        QTest::addRow("scripts: code longer than the section")
            << Build(frames +
                     Section("SCPT", Le32(1) + Le32(16) + Le32(7) + Le32(1) + "w" + Le32(9) + "f;"))
            << "скриптов эффектов";
        QTest::addRow("scripts: a name that is no UTF-8")
            << Build(frames +
                     Section("SCPT", Le32(1) + Le32(16) + Le32(7) + Le32(1) + "\xFF" + Le32(0)))
            << "скриптов эффектов";
        QTest::addRow("scripts: a name too long")
            << Build(frames + Section("SCPT", Le32(1) + Le32(16) + Le32(7) + Le32(1025) +
                                                  QByteArray(1025, 'n') + Le32(0)))
            << "скриптов эффектов";
        // The music section.
        const QByteArray song = Le32(6) + "a.flac";
        QTest::addRow("music: no path")
            << Build(frames + Section("MUSC", Le32(0) + Le32(0) + Le32(0))) << "музыки";
        QTest::addRow("music: path longer than the section")
            << Build(frames + Section("MUSC", Le32(60) + "a.flac")) << "музыки";
        QTest::addRow("music: offset out of range")
            << Build(frames + Section("MUSC", song + Le32(60001) + Le32(0))) << "музыки";
        QTest::addRow("music: marks out of order")
            << Build(frames + Section("MUSC", song + Le32(0) + Le32(2) + Le32(500) + Le32(500)))
            << "музыки";
        QTest::addRow("music: fewer marks than counted")
            << Build(frames + Section("MUSC", song + Le32(0) + Le32(3) + Le32(500) + Le32(900)))
            << "музыки";
        QTest::addRow("music: a path that is no UTF-8")
            << Build(frames + Section("MUSC", Le32(2) + "\xC3(" + Le32(0) + Le32(0))) << "музыки";
    }
    void refused() {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        const ProjectRead read = Read(file);
        // Foreign, later-version and damaged files all fail with the same problem kind, checked
        // next.
        QVERIFY2(read.message().contains(problem), qPrintable(read.message()));
        // Refused, it hands over no frames: its Failure holds none.
        QVERIFY(!read);
        QCOMPARE(read.failure().problem, FileProblem::Damaged);
    }

    // The scripts kept with the animation come back as they went, byte by
    // byte as the README gives them; names and code too long are cut at a
    // whole character.
    void scripts() {
        const std::vector<ProjectScript> scripts = {
            {QStringLiteral("волна"),
             QStringLiteral("function led(x, y, z, t) {\n  return y == t % 4;\n}\n"), 16, 7},
            {QStringLiteral("w"), QStringLiteral("f;"), 0, 0xFFFFFFFF}};
        ProjectContent content;
        content.frames = {reinterpret_cast<const std::uint8_t*>(OneFrame.data()), 8};
        content.scripts = scripts;
        const QByteArray file = Written(content);
        const ProjectRead read = Read(file);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->scripts, scripts);
        // Written again from what was read: the same bytes.
        QCOMPARE(Written(ContentOf(*read)), file);
        const QByteArray second = Le32(0) + Le32(0xFFFFFFFF) + Le32(1) + "w" + Le32(2) + "f;";
        // The section length is 4 for the count, 16 for the two values and two lengths, and 10 for
        // волна (five two-byte letters). The first script's code and the whole second script
        // follow.
        QVERIFY(file.contains(QByteArray("SCPT") +
                              Le32(static_cast<std::uint32_t>(
                                  4 + 16 + 10 + scripts[0].code.toUtf8().size() + second.size())) +
                              Le32(2) + Le32(16) + Le32(7) + Le32(10) + "волна" +
                              Le32(static_cast<std::uint32_t>(scripts[0].code.toUtf8().size())) +
                              scripts[0].code.toUtf8() + second));
        // No scripts: no section.
        content.scripts = {};
        QVERIFY(!Written(content).contains("SCPT"));

        // Each ж is two UTF-8 bytes, so this name is one letter over what fits in
        // MaxScriptNameBytes. It comes back one letter shorter, never split inside a letter.
        const ProjectScript longName{QString(MaxScriptNameBytes / 2 + 1, QChar(u'ж')), {}, 0, 0};
        content.scripts = {&longName, 1};
        const ProjectRead cut = Read(Written(content));
        QCOMPARE(cut.message(), QString());
        QCOMPARE(cut->scripts.front().name, QString(MaxScriptNameBytes / 2, QChar(u'ж')));
    }

    // The song: its path kept relative to the project where it lies beside or
    // below it, the offset and the marks as they went, byte by byte.
    void music_data() {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("stored");
        // Songs beside or below the project, or one folder up, are stored relative to
        // /home/u/show. A song elsewhere keeps its whole path.
        QTest::newRow("beside") << "/home/u/show/song.mp3"
                                << "song.mp3";
        QTest::newRow("below") << "/home/u/show/music/song.ogg"
                               << "music/song.ogg";
        QTest::newRow("one folder up") << "/home/u/song.wav"
                                       << "../song.wav";
        QTest::newRow("far away: whole path") << "/srv/music/song.flac"
                                              << "/srv/music/song.flac";
    }
    void music() {
        QFETCH(QString, song);
        QFETCH(QString, stored);
        const QString project = QStringLiteral("/home/u/show/show.d444");
        // The marks reach 4294967295, the largest 32-bit value.
        const AudioTrack track{song, -120, {0, 500, 1000, 4294967295LL}};
        ProjectContent content;
        content.frames = {reinterpret_cast<const std::uint8_t*>(OneFrame.data()), 8};
        content.audio = &track;
        const QByteArray file = Written(content, project);
        const QByteArray path = stored.toUtf8();
        // The length is 4 for the path length, the path, 8 for the offset and count, and 16 for
        // four marks. -120 is stored as its 32-bit two's complement.
        QVERIFY(file.contains(QByteArray("MUSC") +
                              Le32(static_cast<std::uint32_t>(4 + path.size() + 8 + 16)) +
                              Le32(static_cast<std::uint32_t>(path.size())) + path +
                              Le32(static_cast<std::uint32_t>(-120)) + Le32(4) + Le32(0) +
                              Le32(500) + Le32(1000) + Le32(0xFFFFFFFF)));
        const ProjectRead read = Read(file, MaxProjectFileSize, project);
        QCOMPARE(read.message(), QString());
        // Reading with the project path turns the stored relative path back into the absolute one
        // given.
        QCOMPARE(read->audio, std::optional<AudioTrack>(track));
        QCOMPARE(Written(ContentOf(*read), project), file);
        // Marks out of order or out of range are left out, the offset held.
        const AudioTrack odd{song, 99999, {-5, 700, 300, 800, 800, 5000000000LL}};
        content.audio = &odd;
        const ProjectRead held = Read(Written(content, project), MaxProjectFileSize, project);
        QCOMPARE(held.message(), QString());
        QCOMPARE(held->audio->offset, MaxAudioOffset);
        QCOMPARE(held->audio->marks, (std::vector<SongTime>{700, 800}));
        // No song: no section, and the file as before.
        content.audio = nullptr;
        QVERIFY(!Written(content, project).contains("MUSC"));
        // Without a song, the project path changes nothing in the output.
        QCOMPARE(Written(content, project), Written(content));
    }

    // The cube's profile is kept as the text it was given, and given back as
    // it is (the editor reads it); none given, no section, so a project that
    // never had one is written byte for byte as before.
    void hardware() {
        const QByteArray profile = R"({"format": "dover444-hardware", "version": 1})";
        ProjectContent content;
        content.frames = {reinterpret_cast<const std::uint8_t*>(OneFrame.data()), 8};
        const QByteArray without = Written(content);
        QVERIFY(!without.contains("WIRE"));
        // Without a profile, the writer adds no other section, so the file matches the hand-built
        // one byte for byte.
        QCOMPARE(without, Build(Section("FRMS", OneFrame)));
        QVERIFY(Read(without)->hardware.isEmpty());
        content.hardware = profile;
        const QByteArray file = Written(content);
        // The profile text is stored as given, with only a length in front of it.
        QVERIFY(file.contains(QByteArray("WIRE") +
                              Le32(static_cast<std::uint32_t>(profile.size())) + profile));
        const ProjectRead read = Read(file);
        QCOMPARE(read.message(), QString());
        QCOMPARE(read->hardware, profile);
        QCOMPARE(Written(ContentOf(*read)), file);
    }

    void tooLarge() {
        // The file is 1024 frame bytes plus 8 of section header and 32 of header and checksum,
        // 1064 in all.
        const QByteArray file = Build(Section("FRMS", QByteArray(1024, '\0')));
        QVERIFY(Read(file, 1024).message().contains(QStringLiteral("слишком большой")));
        // A limit equal to the file's size is accepted, so the limit is inclusive.
        QCOMPARE(Read(file, file.size()).message(), QString());
    }

    void shortDevice() {
        ShortBuffer buffer;
        // The file as its header says, less the 8 bytes the device only claims.
        buffer.setData(Build(Section("FRMS", OneFrame + OneFrame)).chopped(8));
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(ReadProject(buffer).message().contains(QStringLiteral("короче")));
    }

    void savePath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::addRow("no extension") << "/t/wave"
                                      << "/t/wave.d444";
        QTest::addRow("kept") << "/t/wave.d444"
                              << "/t/wave.d444";
        QTest::addRow("a .444 name") << "/t/wave.444"
                                     << "/t/wave.444.d444";
    }
    void savePath() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(ProjectSavePath(chosen), saved);
    }
};

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
