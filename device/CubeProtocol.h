#pragma once

// The cube link's protocol as pure functions: the packets the editor sends
// (SHOW with a frame, HELLO) and the text lines the cube answers with. The
// packet layout and the decoder are device/CubeCodec.h, the same C source the
// receiver firmware is built from; this is the editor's face of it.
//
// Serial 8N1, 115200 baud unless the user picks another rate.
//   SHOW  = 0xF0, 10 payload bytes of 7 bits (the 64 LED bits, LED 0 first),
//           check byte = sum of the payload mod 128: 12 bytes a frame.
//   HELLO = 0xF1. The cube answers "D444 <version> <free text>\n" (version 1),
//           and sends the same line once after every reset.

#include "device/CubeCodec.h"
#include "model/FrameStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dover {

// The serial line's rates the link and the receiver firmware take.
inline constexpr int DefaultBaudRate = 115200;
inline constexpr int MinBaudRate = 9600;
inline constexpr int MaxBaudRate = 2'000'000;

inline constexpr std::size_t ShowPacketBytes = CubeShowPacketBytes;
using ShowPacket = std::array<std::uint8_t, ShowPacketBytes>;

// The 12 bytes that show `frame` on the cube.
ShowPacket EncodeShow(const Frame& frame);

// The one byte that asks the cube for its banner.
inline constexpr std::array<std::uint8_t, 1> HelloPacket = {CubeHelloCommand};

// One packet found in a byte stream.
struct CubePacket {
    enum class Kind { Show, Hello };
    Kind kind = Kind::Show;
    Frame frame{}; // for Show
    friend bool operator==(const CubePacket&, const CubePacket&) = default;
};

// Reads packets out of any byte stream, a byte at a time or in pieces of any
// size: whole valid SHOWs and HELLOs come out, everything else is dropped (a
// wrong check byte, bits past LED 63 set, a packet cut short by the next byte
// >= 0x80, reserved commands and stray bytes), and the next packet is found at
// the next byte >= 0x80. What the receiver firmware does with its UART.
class PacketDecoder {
public:
    PacketDecoder() { CubeDecoderReset(&State); }

    std::optional<CubePacket> Feed(std::uint8_t byte);

    // Calls found(const CubePacket&) for every packet the bytes complete, in order.
    template <typename Found> void Feed(std::span<const std::uint8_t> bytes, Found&& found) {
        for (std::uint8_t byte : bytes) {
            if (auto packet = Feed(byte)) {
                found(*packet);
            }
        }
    }

    // Forgets the packet in progress (after the link lost bytes).
    void Reset() { CubeDecoderReset(&State); }

private:
    CubeDecoder State;
};

// The longest line of text the cube sends that is taken; longer ones are
// dropped whole.
inline constexpr std::size_t MaxCubeLineLength = 80;

// Collects the cube's text lines out of what it sends: printable ASCII up to a
// line feed. Carriage returns and every other byte (noise while the board
// resets, a wrong baud rate) are skipped; a line longer than
// MaxCubeLineLength is dropped, and so are empty lines.
class CubeLineReader {
public:
    // Calls found(std::string_view line) for every line the bytes complete;
    // the view is valid during the call.
    template <typename Found> void Feed(std::span<const std::uint8_t> bytes, Found&& found) {
        for (std::uint8_t byte : bytes) {
            if (Take(byte)) {
                found(std::string_view(Line));
                Line.clear();
            }
        }
    }

private:
    // True when `byte` completed a line, which is then in Line.
    bool Take(std::uint8_t byte);

    std::string Line;
    bool TooLong = false; // the line so far has gone past the limit
};

// The cube's banner line: "D444", a blank, the protocol version in decimal,
// then a blank and free text (which may be absent).
struct CubeBanner {
    int version = 0;
    std::string text;
    friend bool operator==(const CubeBanner&, const CubeBanner&) = default;
};

// The banner in a line from CubeLineReader; nothing when the line is not one.
std::optional<CubeBanner> ParseBanner(std::string_view line);

// The line a cube sends for `banner`, line feed included.
std::string BannerLine(const CubeBanner& banner);

} // namespace dover
