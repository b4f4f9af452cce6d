#include "files/AnimationLoad.h"

#include "files/AnimationFormat.h"
#include "files/FormatRegistry.h"
#include "files/ProjectFormat.h"

namespace dover {

Expected<LoadedAnimation> LoadAnimationFile(const QString& path) {
    LoadedAnimation loaded;
    switch (ContentOfFile(path)) {
    case FileContent::Project: {
        ProjectRead read = ReadProjectFile(path);
        if (!read) {
            return Failure::Because(FileProblem::Damaged, read.message());
        }
        loaded.frames = std::move(read->frames);
        loaded.durations = std::move(read->durations);
        loaded.frameTime = read->frameTime;
        loaded.project = true;
        loaded.name = read->name;
        loaded.exportProfile = read->exportProfile;
        loaded.exportOptions = read->exportOptions;
        loaded.audio = std::move(read->audio);
        loaded.hardware = read->hardware;
        loaded.scripts = std::move(read->scripts);
        return loaded;
    }
    case FileContent::Text:
        return Failure::Of(FileProblem::NotFrames);
    case FileContent::Frames:
        break;
    }
    AnimationRead read = ReadAnimationFile(path);
    if (!read) {
        return read.failure();
    }
    loaded.frames = std::move(*read);
    return loaded;
}

Expected<void> SaveAnimationIn(const FileFormat& format, const QString& path,
                               const ProjectContent& content) {
    return format.kind == FormatKind::Project ? SaveProjectFile(path, content)
                                              : SaveAnimationFile(path, content.frames);
}

} // namespace dover
