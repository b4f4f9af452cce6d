// Any byte stream through the cube link's readers: the packet decoder (what
// the receiver firmware runs on its UART) and the reader of the cube's lines.
//
// The decoder is checked against a model written from the packet rules alone:
// a SHOW comes out exactly when the bytes since the last byte >= 0x80 are
// 0xF0, ten payload bytes below 0x80 with nothing past LED 63, and their sum
// mod 128; its frame is the payload's bits in order. A HELLO comes out for
// each 0xF1. Whatever came before, a whole SHOW that follows is read.
#include "device/CubeProtocol.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <vector>

using namespace dover;
using dover::fuzz::Require;

namespace {

// The frame the model reads from a packet, or false when it is no SHOW.
bool ModelShow(const std::vector<std::uint8_t>& packet, Frame& frame) {
    if (packet.size() != ShowPacketBytes || packet[0] != 0xF0) {
        return false;
    }
    unsigned sum = 0;
    for (std::size_t k = 1; k <= 10; ++k) {
        sum += packet[k];
    }
    if (packet[11] != sum % 128) {
        return false;
    }
    frame = {};
    for (unsigned bit = 0; bit < 70; ++bit) {
        const bool set = ((packet[1 + bit / 7] >> (bit % 7)) & 1) != 0;
        if (set && bit >= 64) {
            return false;
        }
        if (set) {
            frame[bit / 8] = static_cast<std::uint8_t>(frame[bit / 8] | (1u << (bit % 8)));
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);

    PacketDecoder decoder;
    std::vector<std::uint8_t> packet; // the bytes since the last one >= 0x80
    for (std::uint8_t byte : stream) {
        if (byte >= 0x80) {
            packet.clear();
        }
        if (!packet.empty() || byte >= 0x80) {
            packet.push_back(byte);
        }
        Frame expected;
        const bool show = ModelShow(packet, expected);
        const auto found = decoder.Feed(byte);
        if (byte == 0xF1) {
            Require(found && found->kind == CubePacket::Kind::Hello, "a HELLO for every 0xF1");
        } else if (show) {
            Require(found && found->kind == CubePacket::Kind::Show, "a whole SHOW is read");
            Require(found->frame == expected, "the SHOW's frame is its payload's bits");
        } else {
            Require(!found, "nothing else comes out");
        }
    }

    // Whatever the stream left behind, the next whole SHOW is read.
    Frame frame{};
    for (std::size_t b = 0; b < FrameBytes && b < size; ++b) {
        frame[b] = data[b];
    }
    int shows = 0;
    decoder.Feed(EncodeShow(frame), [&](const CubePacket& p) {
        Require(p.kind == CubePacket::Kind::Show && p.frame == frame, "resynchronised");
        ++shows;
    });
    Require(shows == 1, "exactly one frame after resynchronising");

    CubeLineReader reader;
    reader.Feed(stream, [](std::string_view line) {
        Require(!line.empty() && line.size() <= MaxCubeLineLength, "a line has 1 to 80 characters");
        for (char c : line) {
            Require(c >= 0x20 && c <= 0x7E, "a line holds printable ASCII only");
        }
        if (const auto banner = ParseBanner(line)) {
            const std::string sent = BannerLine(*banner);
            Require(ParseBanner(std::string_view(sent).substr(0, sent.size() - 1)) == banner,
                    "a banner reads back as itself");
        }
    });
    return 0;
}
