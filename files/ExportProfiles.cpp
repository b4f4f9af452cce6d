#include "files/ExportProfiles.h"

#include "files/PieceWriter.h"
#include "files/ReplaceFile.h"
#include "files/TableReaders.h"
#include "files/TableWriters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dover {

namespace {

constexpr ExportOptions AllOptions = LayoutOptions | ExportOption::Durations;

// The registry. The first two are the tables every save writes: their text is
// fixed to the byte, so they offer the layout options alone.
constexpr ExportProfile Profiles[] = {
    {"c",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Таблица C для AVR (PROGMEM)"),
     "c",
     LayoutOptions,
     {},
     false,
     WriteCTable,
     ReadByteArrays,
     IsOwnCTable,
     {nullptr, false, 8, 8}},
    {"asm",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Таблица ассемблера PIC (dt)"),
     "asm",
     LayoutOptions,
     {},
     false,
     WriteAsmTable,
     ReadDtLines,
     IsOwnAsmTable,
     {"dt", false, 8, 8}},
    {"h",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Заголовок Arduino"),
     "h",
     AllOptions,
     ExportOption::Durations,
     false,
     WriteArduinoHeader,
     ReadByteArrays,
     IsOwnArduinoHeader,
     {nullptr, true, 8, 8}},
    {"words",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Слова слоёв (4 × uint16_t на кадр)"),
     "h",
     AllOptions,
     {},
     false,
     WriteLayerWords,
     ReadWordArrays,
     IsOwnLayerWords,
     {nullptr, true, 4, 16}},
    {"db",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Ассемблер AVR для avr-as (.db)"),
     "s",
     AllOptions,
     {},
     false,
     WriteAvrAssembler,
     ReadDbLines,
     IsOwnAvrAssembler,
     {".db", false, 8, 8}},
    {"bin",
     QT_TRANSLATE_NOOP("dover::ExportProfile", "Двоичный файл кадров"),
     "bin",
     AllOptions,
     {},
     true,
     WriteRawFrames,
     ReadRawFrames,
     nullptr,
     {}},
};

TableInput Offered(const ExportProfile& profile, const TableInput& input) {
    TableInput offered = input;
    offered.options &= profile.offers;
    return offered;
}

// Takes the first bytes of an output until it holds `lines` lines (a text) or
// `bytes` bytes (a binary output), then refuses the rest, which stops the
// writer.
class PreviewDevice : public QIODevice {
public:
    PreviewDevice(int lines, qint64 bytes) : Lines(lines), Bytes(bytes) {
        open(QIODevice::WriteOnly);
    }
    QByteArray Taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 take = 0;
        while (take < size && Taken.size() + take < Bytes && Lines > 0) {
            if (data[take++] == '\n') {
                --Lines;
            }
        }
        Taken.append(data, take);
        return take > 0 ? take : -1;
    }

private:
    int Lines;
    qint64 Bytes;
};

QString HexDump(const QByteArray& bytes) {
    QString dump;
    for (qsizetype at = 0; at < bytes.size(); at += 16) {
        dump += QStringLiteral("%1 ").arg(at, 8, 16, QLatin1Char('0')).toUpper();
        for (qsizetype i = at; i < std::min(at + 16, bytes.size()); ++i) {
            dump += QStringLiteral(" %1").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        }
        dump += u'\n';
    }
    return dump;
}

} // namespace

std::span<const ExportProfile> ExportProfiles() {
    return Profiles;
}

const ExportProfile* FindExportProfile(QAnyStringView id) {
    const auto found =
        std::find_if(std::begin(Profiles), std::end(Profiles), [id](const ExportProfile& p) {
            return QAnyStringView::compare(id, QLatin1StringView(p.id)) == 0;
        });
    return found == std::end(Profiles) ? nullptr : found;
}

const ExportProfile& CTableProfile() {
    return Profiles[0];
}

const ExportProfile& AsmTableProfile() {
    return Profiles[1];
}

QString ProfileDisplayName(const ExportProfile& profile) {
    return QCoreApplication::translate("dover::ExportProfile", profile.displayName);
}

bool WriteExport(const ExportProfile& profile, QIODevice& device, const TableInput& input) {
    PieceWriter out(device);
    return profile.write(out, Offered(profile, input)) && out.Finish();
}

QByteArray ExportBytes(const ExportProfile& profile, const TableInput& input) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteExport(profile, buffer, input);
    return buffer.data();
}

QString ExportPreview(const ExportProfile& profile, const TableInput& input, int lines) {
    PreviewDevice device(profile.binary ? INT_MAX : lines,
                         profile.binary ? qint64{16} * lines : std::numeric_limits<qint64>::max());
    WriteExport(profile, device, input);
    return profile.binary ? HexDump(device.Taken) : QString::fromLatin1(device.Taken);
}

Expected<void> SaveExportFile(const ExportProfile& profile, const QString& path,
                              const TableInput& input) {
    return ReplaceFile(path,
                       [&](QIODevice& device) { return WriteExport(profile, device, input); });
}

bool IsReplaceableExport(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        return true; // nothing to lose; a folder fails the write, which says so
    }
    QFile existing(path);
    if (!info.isFile() || !existing.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = existing.read(ExportedTableHeadSize);
    return std::any_of(std::begin(Profiles), std::end(Profiles),
                       [&](const ExportProfile& p) { return p.isOwn != nullptr && p.isOwn(head); });
}

} // namespace dover
