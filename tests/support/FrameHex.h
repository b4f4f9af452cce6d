#pragma once

// Frames written as 16 hex digits in tests ("0100000000000080": LED 0 and
// LED 63 lit), and back; runs of frames as lists of such texts.
#include "model/FrameStore.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace dover::test {

inline Frame FrameFromHex(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    Frame frame{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), FrameBytes), frame.begin());
    return frame;
}

inline QByteArray FrameHex(const Frame& frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes).toHex();
}

// A run of frames as hex, one text a frame, for comparing sequences.
inline QStringList FramesHex(const std::vector<Frame>& frames) {
    QStringList texts;
    for (const Frame& frame : frames) {
        texts.append(QString::fromLatin1(FrameHex(frame)));
    }
    return texts;
}

} // namespace dover::test
