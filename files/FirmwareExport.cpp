/*
 * Derives the table files' paths and the effect_ name from a saved animation's path, and writes a
 * C and an assembler table beside it. ExportFirmwareTables computes the effect name once from the
 * base path. Then, for each table, it picks the table's path and skips a path that is the saved
 * file itself. It asks before replacing a file that is not one of its tables, and writes through
 * SaveExportFile with that table's profile.
 */
#include "files/FirmwareExport.h"

#include "files/AnimationFormat.h"
#include "files/Identifier.h"
#include "files/TableText.h"

#include <QFile>
#include <QFileInfo>

namespace dover {

QString ExportBasePath(const QString& savedPath) {
    const QString extension = ExtensionPart(savedPath);
    // A dot is added only when there is no extension and the file part does not already end in
    // one. Otherwise the extension is cut off and its dot kept ("wave.444" -> "wave."), and
    // "wave." comes back unchanged.
    if (extension.isEmpty() && !FilePart(savedPath).endsWith(u'.')) {
        return savedPath + u'.';
    }
    return savedPath.chopped(extension.size());
}

QString TablePath(FirmwareTable table, const QString& savedPath) {
    return ExportBasePath(savedPath) + QLatin1StringView(TableProfile(table).extension);
}

QString EffectName(const QString& basePath) {
    QString name = FilePart(basePath);
    // Removing the dots also drops the base path's trailing dot, so "wave." gives "wave".
    name.remove(u'.');
    if (IsIdentifierTail(name)) {
        return name;
    }
    return IdentifierTail(Transliterated(name));
}

QByteArray EffectNameBytes(const QString& basePath) {
    return EffectName(basePath).toLatin1();
}

QByteArray TableName(QByteArrayView effect) {
    return text::Joined({"effect_", effect});
}

QByteArray ExportTableName(const QString& exportPath) {
    return TableName(EffectNameBytes(ExportBasePath(exportPath)));
}

const ExportProfile& TableProfile(FirmwareTable table) {
    return table == FirmwareTable::C ? CTableProfile() : AsmTableProfile();
}

Expected<void> SaveTableFile(FirmwareTable table, const QString& path, QByteArrayView effect,
                             std::span<const std::uint8_t> bytes) {
    const QByteArray name = TableName(effect);
    // The profile gets the frame bytes and the array name; the other two parts of its input are
    // left empty.
    return SaveExportFile(TableProfile(table), path, {bytes, {}, name, {}});
}

bool IsExportedTable(FirmwareTable table, QByteArrayView head) {
    return TableProfile(table).isOwn(head);
}

namespace {

// Nothing there, a folder, or a file that begins as our table does.
bool IsFreeForTable(FirmwareTable table, const QString& tablePath) {
    const QFileInfo info(tablePath);
    // A folder counts as free, so the write is attempted and its failure is reported rather than
    // asked about.
    if (!info.exists() || info.isDir()) {
        return true;
    }
    QFile existing(tablePath);
    // A file that cannot be opened for reading is treated as not ours, so mayReplace is asked
    // before it is replaced.
    return existing.open(QIODevice::ReadOnly) &&
           IsExportedTable(table, existing.read(ExportedTableHeadSize));
}

} // namespace

QList<WriteFailure> ExportFirmwareTables(const QString& savedPath,
                                         std::span<const std::uint8_t> bytes,
                                         const MayReplace& mayReplace) {
    // Computed once, so both tables carry the same array name.
    const QByteArray effect = EffectNameBytes(ExportBasePath(savedPath));
    QList<WriteFailure> failures;
    for (FirmwareTable table : {FirmwareTable::C, FirmwareTable::Assembler}) {
        const QString tablePath = TablePath(table, savedPath);
        // A table never goes over the animation it is made from.
        const QString canonical = QFileInfo(tablePath).canonicalFilePath();
        if (tablePath == savedPath ||
            (!canonical.isEmpty() && canonical == QFileInfo(savedPath).canonicalFilePath())) {
            continue;
        }
        // mayReplace is called only for an existing file that does not begin as our table does.
        if (!IsFreeForTable(table, tablePath) && !mayReplace(tablePath)) {
            continue;
        }
        // A failure is recorded and the loop goes on, so the other table is still written.
        if (Expected<void> saved = SaveTableFile(table, tablePath, effect, bytes); !saved) {
            failures.append({tablePath, saved.failure()});
        }
    }
    return failures;
}

} // namespace dover
