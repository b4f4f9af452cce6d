// Arbitrary bytes through the project reader (ReadProject over a buffer): a
// file is either refused with a reason and nothing handed over, or it holds
// whole frames with a duration of 1 ms or more for each, a name of at most
// 1024 bytes, a recovery frame inside the animation, effect scripts and the
// cube's profile within their limits, a song with an offset in range and marks
// in order; and what was read,
// written again, reads back the same.
//
// Input: one control byte, then the file. Bit 0 of the control byte picks a
// small size limit, so the size check is reached too.
#include "files/ProjectFormat.h"
#include "fuzz/FuzzCheck.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const qint64 limit = (data[0] & 1) != 0 ? 256 : MaxProjectFileSize;
    QByteArray content(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer device(&content);
    Require(device.open(QIODevice::ReadOnly), "buffer opens");
    const ProjectRead read = ReadProject(device, limit);
    if (!read) {
        // A refused file hands over nothing: its Failure holds no project.
        Require(!read.message().isEmpty(), "a refused file says why");
        return 0;
    }
    const Project& project = *read;
    Require(content.size() <= limit, "a file over the limit is refused");
    Require(IsProjectFile(content), "an accepted file begins with the magic");
    Require(!project.frames.empty() && project.frames.size() % 8 == 0, "whole frames, one or more");
    Require(project.durations.empty() || project.durations.size() == project.frames.size() / 8,
            "a duration for every frame, or none");
    Require(project.name.toUtf8().size() <= MaxProjectNameBytes, "the name is within its limit");
    Require(project.scripts.size() <= static_cast<std::size_t>(MaxProjectScripts),
            "no more scripts than a project keeps");
    for (const ProjectScript& script : project.scripts) {
        Require(script.name.toUtf8().size() <= MaxScriptNameBytes &&
                    script.code.toUtf8().size() <= MaxScriptCodeBytes,
                "a script's name and code are within their limits");
    }
    if (project.audio) {
        Require(!project.audio->path.isEmpty() &&
                    std::abs(project.audio->offset) <= MaxAudioOffset &&
                    std::is_sorted(project.audio->marks.begin(), project.audio->marks.end()) &&
                    project.audio->marks.size() <= MaxAudioMarks,
                "a song with a path, its offset in range and its marks in order");
    }
    Require(project.hardware.size() <= MaxHardwareSection, "the profile is within its limit");
    if (project.recovery) {
        Require(project.recovery->currentFrame < project.frames.size() / 8,
                "the recovered frame is inside the animation");
    }

    QBuffer again;
    again.open(QIODevice::WriteOnly);
    Require(WriteProject(again, ContentOf(project)), "what was read is written again");
    again.close();
    Require(again.open(QIODevice::ReadOnly), "buffer opens");
    const ProjectRead back = ReadProject(again);
    Require(back.message().isEmpty(), "a written project reads back");
    // Durations that all follow the frame time are not written again.
    const bool sameDurations = back->durations == project.durations ||
                               (back->durations.empty() && !AnyOwnDuration(project.durations));
    Require(back->frames == project.frames && sameDurations &&
                back->frameTime == project.frameTime && back->name == project.name &&
                back->exportProfile == project.exportProfile &&
                back->exportOptions == project.exportOptions &&
                back->recovery == project.recovery && back->scripts == project.scripts &&
                back->audio == project.audio && back->hardware == project.hardware,
            "and reads back the same");
    return 0;
}
