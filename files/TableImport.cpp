/*
 * Chooses how a table file is read and then reads it. ImportProfileFor asks each profile that has
 * a reader whether the file's first bytes are its own, then falls back on the extension, and
 * finally on C byte arrays. ImportTables takes the requested profile or that guess, reconciles the
 * layout options named in the file with those requested, and passes the content to the profile's
 * reader, whose TableRead fills the base part of the result. ImportTableFile first reads the whole
 * file, refusing anything larger than MaxImportFileSize.
 */
#include "files/TableImport.h"

#include "files/AnimationFormat.h"
#include "files/TableWriters.h"
#include "files/WholeFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::TableImport)
};

// The lookup is dereferenced without a check, so each id passed here must be one FindExportProfile
// finds.
const ExportProfile& ProfileById(const char* id) {
    return *FindExportProfile(QLatin1StringView(id));
}

} // namespace

const ExportProfile& ImportProfileFor(QByteArrayView head, const QString& fileName) {
    // Only the first ExportedTableHeadSize bytes are offered to the isOwn checks.
    head = head.first(std::min(head.size(), ExportedTableHeadSize));
    for (const ExportProfile& profile : ExportProfiles()) {
        // Profiles without a reader are skipped, and the first match in ExportProfiles order wins.
        if (profile.read != nullptr && profile.isOwn != nullptr && profile.isOwn(head)) {
            return profile;
        }
    }
    const QString extension = ExtensionPart(fileName).toLower();
    if (extension == QLatin1String("asm") || extension == QLatin1String("inc")) {
        return ProfileById("asm");
    }
    if (extension == QLatin1String("s")) {
        return ProfileById("db");
    }
    if (extension == QLatin1String("bin") || extension == QLatin1String("444")) {
        return ProfileById("bin");
    }
    return ProfileById("c");
}

ImportedTable ImportTables(QByteArrayView content, const QString& fileName,
                           const ImportRequest& request) {
    ImportedTable result;
    result.profile =
        request.profile != nullptr ? request.profile : &ImportProfileFor(content, fileName);
    // A profile without a reader can arrive here through request.profile.
    if (result.profile->read == nullptr) {
        result.animation = Failure::Because(
            FileProblem::Unreadable,
            Texts::tr("файлы профиля %1 не читаются").arg(QLatin1StringView(result.profile->id)));
        return result;
    }
    const std::optional<ExportOptions> named =
        SignedOptions(content, QByteArrayView(result.profile->id));
    // Only the LayoutOptions bits are compared; other option bits may differ between the file and
    // the request.
    if (named && request.options &&
        (*named & LayoutOptions) != (*request.options & LayoutOptions)) {
        result.animation = Failure::Because(
            FileProblem::Damaged, Texts::tr("файл записан с параметрами «%1», а указаны «%2»")
                                      .arg(ExportOptionIds(*named & LayoutOptions),
                                           ExportOptionIds(*request.options & LayoutOptions)));
        return result;
    }
    result.optionsNamed = named.has_value();
    // Options named in the file win over requested ones, and the result is masked to what the
    // profile offers.
    result.options =
        (named ? *named : request.options.value_or(ExportOptions())) & result.profile->offers;
    // Assigns only the TableRead base, so profile, options and optionsNamed set above are kept.
    static_cast<TableRead&>(result) = result.profile->read(content, result.options, request.table);
    return result;
}

Expected<ImportedTable> ImportTableFile(const QString& path, const ImportRequest& request) {
    const Expected<QByteArray> whole = ReadWholeFile(path, MaxImportFileSize);
    if (!whole) {
        return whole.failure();
    }
    return ImportTables(*whole, path, request);
}

} // namespace dover
