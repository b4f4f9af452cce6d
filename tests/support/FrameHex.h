#pragma once

// Frames written as 16 hex digits in tests ("0100000000000080": LED 0 and
// LED 63 lit), and back.
#include "model/FrameStore.h"

#include <QByteArray>

#include <algorithm>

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

} // namespace dover::test
