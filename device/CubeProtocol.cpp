/*
 * Wraps the shared C codec for the editor's side of the link. EncodeShow and PacketDecoder pass
 * frames and bytes through the C encoder and decoder state, while CubeLineReader gathers the
 * cube's printable bytes into bounded lines. ParseBanner and BannerLine read and write the banner
 * line that such a line may hold.
 */
#include "device/CubeProtocol.h"

#include <algorithm>

namespace dover {

ShowPacket EncodeShow(const Frame& frame) {
    ShowPacket packet{};
    CubeEncodeShow(frame.data(), packet.data());
    return packet;
}

// State keeps a partly read packet between calls, and a finished SHOW's frame is copied out of
// State.frame so the returned packet holds its own bits.
std::optional<CubePacket> PacketDecoder::Feed(std::uint8_t byte) {
    switch (CubeDecoderFeed(&State, byte)) {
    case CubeShow: {
        CubePacket packet{CubePacket::Kind::Show, {}};
        std::copy(std::begin(State.frame), std::end(State.frame), packet.frame.begin());
        return packet;
    }
    case CubeHello:
        return CubePacket{CubePacket::Kind::Hello, {}};
    case CubeNothing:
        break;
    }
    return std::nullopt;
}

bool CubeLineReader::Take(std::uint8_t byte) {
    if (byte == '\n') {
        // Only a line that stayed within the limit and holds a byte is passed on; Feed clears Line
        // after its callback. A newline after an overlong line only resets TooLong, so the next
        // line starts fresh.
        const bool whole = !TooLong && !Line.empty();
        TooLong = false;
        if (!whole) {
            Line.clear();
        }
        return whole;
    }
    // Control bytes such as '\r' and any byte past '~' are skipped. After an overflow every byte
    // up to the newline is ignored.
    if (byte < 0x20 || byte > 0x7E || TooLong) {
        return false;
    }
    // With 80 characters already held, the 81st printable one drops the whole line instead of
    // cutting it short.
    if (Line.size() == MaxCubeLineLength) {
        TooLong = true;
        Line.clear();
        return false;
    }
    Line.push_back(static_cast<char>(byte));
    return false;
}

namespace {

constexpr std::string_view BannerStart = "D444 ";
constexpr std::size_t MaxVersionDigits = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<CubeBanner> ParseBanner(std::string_view line) {
    if (!line.starts_with(BannerStart)) {
        return std::nullopt;
    }
    // A cube reset while it sent its banner sends it again from the start,
    // on the same line: the last one is the one it meant.
    line.remove_prefix(line.rfind(BannerStart) + BannerStart.size());
    // Example: "D444 12 ok" leaves "12 ok", two digits followed by a blank, giving version 12 and
    // text "ok". "D444 1x" and a bare "D444 " are refused. Five digits at most keep the version
    // within int.
    const std::size_t digits = static_cast<std::size_t>(
        std::find_if_not(line.begin(), line.end(), IsDigit) - line.begin());
    if (digits == 0 || digits > MaxVersionDigits || (digits < line.size() && line[digits] != ' ')) {
        return std::nullopt;
    }
    CubeBanner banner;
    for (char c : line.substr(0, digits)) {
        banner.version = banner.version * 10 + (c - '0');
    }
    // A single blank ends the number, so "D444 7 " gives version 7 with empty text.
    if (digits < line.size()) {
        banner.text = std::string(line.substr(digits + 1));
    }
    return banner;
}

// For a banner whose text is empty, no blank follows the version.
std::string BannerLine(const CubeBanner& banner) {
    std::string line = std::string(BannerStart) + std::to_string(banner.version);
    if (!banner.text.empty()) {
        line += ' ' + banner.text;
    }
    return line + '\n';
}

} // namespace dover
