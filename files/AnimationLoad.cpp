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
        if (!read.problem.isEmpty()) {
            return Failure::Because(FileProblem::Damaged, read.problem);
        }
        loaded.frames = std::move(read.project.frames);
        loaded.durations = std::move(read.project.durations);
        loaded.frameTime = read.project.frameTime;
        loaded.project = true;
        loaded.name = read.project.name;
        loaded.exportProfile = read.project.exportProfile;
        loaded.exportOptions = read.project.exportOptions;
        loaded.audio = std::move(read.project.audio);
        loaded.hardware = read.project.hardware;
        loaded.scripts = std::move(read.project.scripts);
        return loaded;
    }
    case FileContent::Text:
        return Failure::Of(FileProblem::NotFrames);
    case FileContent::Frames:
        break;
    }
    AnimationRead read = ReadAnimationFile(path);
    if (read.problem != FileProblem::None) {
        return AnimationFailure(read);
    }
    loaded.frames = std::move(read.bytes);
    return loaded;
}

Expected<void> SaveAnimationIn(const FileFormat& format, const QString& path,
                               const ProjectContent& content) {
    return format.kind == FormatKind::Project ? SaveProjectFile(path, content)
                                              : SaveAnimationFile(path, content.frames);
}

} // namespace dover
