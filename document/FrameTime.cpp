#include "document/FrameTime.h"

#include <algorithm>

namespace dover {

QString FrameTimeDigits(QStringView text) {
    QString digits;
    for (QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digits.append(ch);
        }
    }
    return digits;
}

std::optional<std::uint32_t> FieldFrameTime(QStringView text) {
    std::uint32_t value = 0;
    for (QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(ch.unicode() - u'0');
        if (value > MaxFieldFrameTime) {
            return std::nullopt;
        }
    }
    return value;
}

std::uint32_t FrameTimeOfText(QStringView text) {
    // Reading stops at anything but a digit; the value is held while it is
    // read, so no amount of digits overflows it.
    std::uint64_t value = 0;
    for (QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            break;
        }
        value = std::min<std::uint64_t>(value * 10 + (ch.unicode() - u'0'), MaxFrameTime);
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace dover
