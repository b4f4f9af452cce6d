#include "files/FrameClipboard.h"

#include "files/TableText.h"
#include "model/Frame.h"

#include <QString>
#include <QStringList>

namespace dover {

namespace {

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

// "0x" and one or two hex digits.
std::optional<std::uint8_t> ByteToken(QStringView token) {
    if (token.size() < 3 || token.size() > 4 || token[0] != u'0' ||
        (token[1] != u'x' && token[1] != u'X')) {
        return std::nullopt;
    }
    int value = 0;
    for (QChar c : token.sliced(2)) {
        const int digit = HexValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

// The line without a comment after "//" or ";".
QStringView WithoutComment(QStringView line) {
    qsizetype end = line.size();
    for (QStringView mark : {QStringView(u"//"), QStringView(u";")}) {
        const qsizetype at = line.indexOf(mark);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    return line.first(end);
}

} // namespace

QByteArray FramesText(std::span<const std::uint8_t> frames) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(frames.size() / FrameBytes * (FrameBytes * 5 + 1)));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::array<char, 4>& piece = text::HexPieces[frames[i]];
        text.append(piece.data(), static_cast<qsizetype>(piece.size())).append(',');
        if (i % FrameBytes == FrameBytes - 1) {
            text.append('\n');
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> FramesFromText(QStringView text) {
    std::vector<std::uint8_t> bytes;
    for (QStringView line : text.tokenize(u'\n')) {
        QString words = WithoutComment(line).toString();
        words.replace(u',', u' ').replace(u'\t', u' ').replace(u'\r', u' ');
        QStringList tokens = words.split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty()) {
            continue;
        }
        if (tokens.size() == FrameBytes + 1 && tokens.front() == QLatin1String("dt")) {
            tokens.removeFirst();
        }
        if (tokens.size() != FrameBytes || bytes.size() >= MaxPastedFrames * FrameBytes) {
            return std::nullopt;
        }
        for (const QString& token : tokens) {
            const std::optional<std::uint8_t> value = ByteToken(token);
            if (!value) {
                return std::nullopt;
            }
            bytes.push_back(*value);
        }
    }
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

QByteArray DurationsMime(std::span<const FrameDuration> durations) {
    QByteArray data;
    for (FrameDuration duration : durations) {
        data.append(static_cast<char>(duration & 0xFF)).append(static_cast<char>(duration >> 8));
    }
    return data;
}

std::vector<FrameDuration> DurationsFromMime(QByteArrayView data, std::size_t frameCount) {
    if (static_cast<std::size_t>(data.size()) != 2 * frameCount) {
        return {};
    }
    std::vector<FrameDuration> durations(frameCount);
    for (std::size_t i = 0; i < frameCount; ++i) {
        durations[i] = static_cast<FrameDuration>(
            static_cast<std::uint8_t>(data[static_cast<qsizetype>(2 * i)]) |
            static_cast<std::uint8_t>(data[static_cast<qsizetype>(2 * i + 1)]) << 8);
    }
    return durations;
}

std::optional<std::vector<std::uint8_t>> FramesFromMime(QByteArrayView data) {
    const auto size = static_cast<std::size_t>(data.size());
    if (size == 0 || size % FrameBytes != 0 || size > MaxPastedFrames * FrameBytes) {
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.data());
    return std::vector<std::uint8_t>(begin, begin + size);
}

} // namespace dover
