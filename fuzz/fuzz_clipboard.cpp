// Arbitrary clipboard content through paste: the same bytes read as text
// (UTF-8) and as our MIME type's data. Whatever is taken holds whole frames,
// at least one; taken text reads back from its own text form to the same
// frames, and the text form of any frames is taken as exactly those frames,
// as are the frame lines of every export profile's text.
#include "files/ExportProfiles.h"
#include "files/FrameClipboard.h"
#include "fuzz/FuzzCheck.h"
#include "model/Frame.h"

#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <span>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto fromText = FramesFromText(QString::fromUtf8(bytes));
    if (fromText) {
        Require(!fromText->empty() && fromText->size() % FrameBytes == 0,
                "pasted text gives whole frames");
        const auto again = FramesFromText(QString::fromLatin1(FramesText(*fromText)));
        Require(again && *again == *fromText, "the text form reads back as the same frames");
    }

    const auto fromMime = FramesFromMime(bytes);
    Require(fromMime.has_value() == (size > 0 && size % FrameBytes == 0),
            "our MIME data is taken exactly when it holds whole frames");
    if (fromMime) {
        Require(std::equal(fromMime->begin(), fromMime->end(), data), "every byte as it is");
    }

    // The bytes as durations of whole frames: taken exactly when there are
    // two a frame, and written back the same.
    const std::size_t frameCount = size / 2;
    const std::vector<FrameDuration> durations = DurationsFromMime(bytes, frameCount);
    Require(durations.size() == (size % 2 == 0 ? frameCount : 0),
            "durations are taken exactly when there are two bytes a frame");
    Require(durations.empty() || DurationsMime(durations) == bytes,
            "durations read back as the same bytes");

    // The input's whole frames, written as text and read back.
    const std::span<const std::uint8_t> frames(data, size - size % FrameBytes);
    if (!frames.empty()) {
        const auto written = FramesFromText(QString::fromLatin1(FramesText(frames)));
        Require(written &&
                    std::equal(written->begin(), written->end(), frames.begin(), frames.end()),
                "written frames read back");
    }
    // The frame lines of every text profile's output, without layout
    // options, paste back as the same frames.
    if (!frames.empty() && frames.size() <= 64 * FrameBytes) {
        for (const ExportProfile& profile : ExportProfiles()) {
            if (profile.binary) {
                continue;
            }
            const QByteArray output = ExportBytes(profile, {frames, {}, "effect_fuzz", {}});
            QByteArrayList lines;
            for (const QByteArray& line : output.split('\n')) {
                if (line.contains("0x")) {
                    lines << line;
                }
            }
            const auto pasted = FramesFromText(QString::fromLatin1(lines.join('\n')));
            Require(pasted &&
                        std::equal(pasted->begin(), pasted->end(), frames.begin(), frames.end()),
                    "every profile's frame lines paste back");
        }
    }
    return 0;
}
