// Arbitrary text through the table import (ImportTables): C arrays in any
// form, `dt` and `.db` lines, raw frames. A file is either refused with a
// reason and no frames, or it gives whole frames (and a duration of 1 ms or
// more for each, or none); and those frames exported in the profile they were
// read as, with the same options, read back the same.
//
// Input: one control byte, then the file. The control byte picks the file
// name's extension (bits 0-1: .c, .asm, .s, .bin), the options given (bits
// 2-5, bit 6 whether any are given) and whether the first array is asked for
// by name (bit 7).
#include "files/CArrays.h"
#include "files/TableImport.h"
#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t control = data[0];
    const QByteArrayView content(reinterpret_cast<const char*>(data + 1),
                                 static_cast<qsizetype>(size - 1));
    static const char* const Names[] = {"t.c", "t.asm", "t.s", "t.bin"};
    const QString fileName = QString::fromLatin1(Names[control & 3]);
    ImportRequest request;
    if ((control & 0x40) != 0) {
        request.options = ExportOptions::fromInt((control >> 2) & 0xF);
    }
    if ((control & 0x80) != 0) {
        const CArrayScan scan = FindCArrays(content);
        if (!scan.arrays.empty()) {
            request.table = scan.arrays.front().name;
        }
    }
    const ImportedTable read = ImportTables(content, fileName, request);
    if (!read.animation) {
        Require(!read.animation.message().isEmpty(), "a refused file says why");
        return 0; // and gives no frames: a Failure holds none
    }
    const ImportedAnimation& animation = *read.animation;
    Require(read.candidates.empty(), "candidates come only with a refusal");
    Require(read.profile != nullptr && read.profile->read != nullptr, "read as a readable profile");
    Require(!animation.frames.empty() && animation.frames.size() % 8 == 0,
            "whole frames, one or more");
    const std::size_t frames = animation.frames.size() / 8;
    Require(animation.durations.empty() || animation.durations.size() == frames,
            "a duration for every frame, or none");
    for (FrameDuration duration : animation.durations) {
        Require(duration >= MinFrameDuration, "every duration is 1 ms or more");
    }

    // Written again in the profile it was read as, it reads back the same.
    const std::vector<FrameDuration> durations =
        animation.durations.empty() ? std::vector<FrameDuration>(frames, DefaultFrameDuration)
                                    : animation.durations;
    const QByteArray written =
        ExportBytes(*read.profile, {animation.frames, durations, "effect_fuzz", read.options});
    ImportRequest again;
    again.profile = read.profile;
    again.options = read.options;
    const ImportedTable back = ImportTables(written, fileName, again);
    Require(static_cast<bool>(back.animation), "an export reads back");
    Require(back.animation->frames == animation.frames, "the same frames");
    return 0;
}
