/*
 * Builds the list of formats once, on the first call, and answers lookups by id or by a path's
 * extension from that list. The vector is a function-local static, so the spans and entry pointers
 * handed out refer to the same storage on every call.
 */
#include "files/FormatRegistry.h"

#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"

#include <algorithm>
#include <vector>

namespace dover {

std::span<const FileFormat> FileFormats() {
    static const std::vector<FileFormat> formats = [] {
        std::vector<FileFormat> all = {
            {QLatin1StringView("444"), QLatin1StringView("444"), FormatKind::Frames},
            {QLatin1StringView(ProjectExtension), QLatin1StringView(ProjectExtension),
             FormatKind::Project},
        };
        for (const ExportProfile& profile : ExportProfiles()) {
            // Each table entry stores the address of its profile in the span that ExportProfiles()
            // returns.
            all.push_back({QLatin1StringView(profile.id), QLatin1StringView(profile.extension),
                           FormatKind::Table, &profile});
        }
        all.push_back({QLatin1StringView("gif"), QLatin1StringView("gif"), FormatKind::Picture});
        return all;
    }();
    return formats;
}

const FileFormat* FindFormat(QAnyStringView id) {
    const std::span<const FileFormat> formats = FileFormats();
    const auto found = std::find_if(formats.begin(), formats.end(), [&](const FileFormat& format) {
        // The id comparison is exact, with no folding of case.
        return QAnyStringView::equal(format.id, id);
    });
    return found == formats.end() ? nullptr : &*found;
}

const FileFormat* AnimationFormatOf(const QString& path) {
    const QString extension = ExtensionPart(path);
    for (const FileFormat& format : FileFormats()) {
        // Only Frames and Project entries are considered, so a path ending in a table's extension
        // or "gif" gives nullptr. The extension must match exactly, case included.
        if ((format.kind == FormatKind::Frames || format.kind == FormatKind::Project) &&
            format.extension == extension) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace dover
