#include "files/FirmwareExport.h"

#include "files/AnimationFormat.h"
#include "files/Identifier.h"
#include "files/TableText.h"

namespace dover {

QString ExportBasePath(const QString& savedPath) {
    return savedPath.chopped(3);
}

QString TablePath(FirmwareTable table, const QString& savedPath) {
    return ExportBasePath(savedPath) + QLatin1StringView(TableProfile(table).extension);
}

QString EffectName(const QString& basePath) {
    QString name = FilePart(basePath);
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

const ExportProfile& TableProfile(FirmwareTable table) {
    return table == FirmwareTable::C ? CTableProfile() : AsmTableProfile();
}

QString SaveTableFile(FirmwareTable table, const QString& path, QByteArrayView effect,
                      std::span<const std::uint8_t> bytes) {
    const QByteArray name = TableName(effect);
    return SaveExportFile(TableProfile(table), path, {bytes, {}, name, {}});
}

bool IsExportedTable(FirmwareTable table, QByteArrayView head) {
    return TableProfile(table).isOwn(head);
}

} // namespace dover
