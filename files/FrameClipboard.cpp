/*
 * Converts frames to and from the clipboard. FramesText writes the plain hex text, and
 * FramesFromText reads pasted text line by line against every export profile's line form. The MIME
 * helpers carry raw frame bytes and little-endian durations. Each line passes through
 * WithoutComment, then PartsOf (keyword, braces, value words), then TakeLine for each profile
 * until one accepts it. A single line that no profile accepts rejects the whole paste.
 */
#include "files/FrameClipboard.h"

#include "files/ExportProfiles.h"
#include "files/TableText.h"
#include "model/Frame.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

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
    // Any other character gives -1, which HexToken treats as a rejection.
    return -1;
}

// "0x" and one to `digits` hex digits.
std::optional<std::uint16_t> HexToken(QStringView token, qsizetype digits) {
    // With digits = 2, "0x7" and "0x7E" pass while "0x" and "0x7E0" fail; the prefix may be "0x"
    // or "0X".
    if (token.size() < 3 || token.size() > 2 + digits || token[0] != u'0' ||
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
    return static_cast<std::uint16_t>(value);
}

// A frame's line taken apart: the word before the values, whether they
// stood in braces, and the values' words.
struct LineParts {
    QString keyword;
    bool braces = false;
    QStringList tokens;
};

LineParts PartsOf(QStringView line) {
    LineParts parts;
    QStringView rest = line.trimmed();
    // A line starting with '0' or '{' has no keyword. Otherwise its first word, up to a blank or a
    // comma, is taken as the keyword, as in "dt" or ".db".
    if (!rest.isEmpty() && rest.front() != u'0' && rest.front() != u'{') {
        qsizetype end = 0;
        while (end < rest.size() && !rest[end].isSpace() && rest[end] != u',') {
            ++end;
        }
        parts.keyword = rest.first(end).toString();
        rest = rest.sliced(end).trimmed();
    }
    // Trailing commas are dropped before the brace test, so "{0x7E, …}," is seen as braced.
    while (rest.endsWith(u',')) {
        rest = rest.chopped(1).trimmed();
    }
    if (rest.startsWith(u'{') && rest.endsWith(u'}')) {
        parts.braces = true;
        rest = rest.sliced(1).chopped(1);
    }
    QString words = rest.toString();
    // Commas, tabs and CR all become spaces, so values may be separated by any mix of them, and a
    // CRLF line end leaves no stray token.
    words.replace(u',', u' ').replace(u'\t', u' ').replace(u'\r', u' ');
    parts.tokens = words.split(u' ', Qt::SkipEmptyParts);
    return parts;
}

// The frame of a line in `form`, appended to `bytes`; false when the line is
// not of that form.
bool TakeLine(const LineParts& parts, const FrameLineForm& form, std::vector<std::uint8_t>& bytes) {
    // A form without a keyword matches only a line without one.
    const bool keyword = form.keyword == nullptr ? parts.keyword.isEmpty()
                                                 : parts.keyword == QLatin1String(form.keyword);
    // A form with zero values never matches any line.
    if (form.values == 0 || !keyword || parts.braces != form.braces ||
        parts.tokens.size() != form.values) {
        return false;
    }
    std::array<std::uint16_t, FrameBytes> values{};
    // Every token is checked before any byte is appended. A line that fails partway therefore
    // leaves bytes untouched for the next profile to try.
    for (qsizetype i = 0; i < parts.tokens.size(); ++i) {
        const std::optional<std::uint16_t> value = HexToken(parts.tokens[i], form.bits / 4);
        if (!value) {
            return false;
        }
        values[static_cast<std::size_t>(i)] = *value;
    }
    for (std::size_t i = 0; i < form.values; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(values[i] & 0xFF));
        if (form.bits == 16) {
            // A 16-bit word is stored low byte first: 0x1234 appends 0x34, then 0x12.
            bytes.push_back(static_cast<std::uint8_t>(values[i] >> 8));
        }
    }
    return true;
}

// The line without a comment after "//" or ";".
QStringView WithoutComment(QStringView line) {
    qsizetype end = line.size();
    // Whichever mark comes first cuts the line, so "0x81, ; a // b" is cut at ';'.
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
    // Reserves five characters for each byte ("0xNN,") plus one newline for each whole frame.
    text.reserve(static_cast<qsizetype>(frames.size() / FrameBytes * (FrameBytes * 5 + 1)));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::array<char, 4>& piece = text::HexPieces[frames[i]];
        text.append(piece.data(), static_cast<qsizetype>(piece.size())).append(',');
        // A newline follows every FrameBytes-th byte; a trailing partial frame gets none.
        if (i % FrameBytes == FrameBytes - 1) {
            text.append('\n');
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> FramesFromText(QStringView text) {
    std::vector<std::uint8_t> bytes;
    const std::span<const ExportProfile> profiles = ExportProfiles();
    for (QStringView line : text.tokenize(u'\n')) {
        const LineParts parts = PartsOf(WithoutComment(line));
        // A line with nothing left once its comment is removed is skipped.
        if (parts.keyword.isEmpty() && parts.tokens.isEmpty() && !parts.braces) {
            continue;
        }
        // The limit is checked before each line is taken. The paste fails when bytes already hold
        // MaxPastedFrames frames and another non-blank line follows.
        if (bytes.size() >= MaxPastedFrames * FrameBytes ||
            std::none_of(profiles.begin(), profiles.end(), [&](const ExportProfile& profile) {
                return TakeLine(parts, profile.line, bytes);
            })) {
            return std::nullopt;
        }
    }
    // Text that is blank throughout gives no frames, and so nothing.
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

QByteArray DurationsMime(std::span<const FrameDuration> durations) {
    QByteArray data;
    for (FrameDuration duration : durations) {
        // Low byte first, the order DurationsFromMime reads back.
        data.append(static_cast<char>(duration & 0xFF)).append(static_cast<char>(duration >> 8));
    }
    return data;
}

std::vector<FrameDuration> DurationsFromMime(QByteArrayView data, std::size_t frameCount) {
    // Any length other than two bytes a frame yields an empty list, such as data left from a
    // different copy.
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
    // Empty data, a partial frame or too many frames are all refused.
    if (size == 0 || size % FrameBytes != 0 || size > MaxPastedFrames * FrameBytes) {
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.data());
    return std::vector<std::uint8_t>(begin, begin + size);
}

} // namespace dover
