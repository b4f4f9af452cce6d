#pragma once

// The small pieces every text export is built from, formatted straight into
// the room a PieceWriter gives: fixed texts, bytes as "0xNN", counts in
// decimal or hexadecimal.

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dover::text {

inline constexpr char HexDigits[] = "0123456789ABCDEF";

// "0xNN" for every byte value, so a line is built by copying pieces.
constexpr std::array<std::array<char, 4>, 256> MakeHexPieces() {
    std::array<std::array<char, 4>, 256> pieces{};
    for (std::size_t value = 0; value < 256; ++value) {
        pieces[value] = {'0', 'x', HexDigits[value >> 4], HexDigits[value & 15]};
    }
    return pieces;
}
inline constexpr auto HexPieces = MakeHexPieces();

// The most digits a count takes (2^64 in decimal).
inline constexpr std::size_t CountDigits = 20;

// The pieces one after another.
inline QByteArray Joined(std::initializer_list<QByteArrayView> pieces) {
    QByteArray joined;
    for (QByteArrayView piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

inline char* Put(char* at, std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    return at + piece.size();
}

inline char* Put(char* at, QByteArrayView piece) {
    std::memcpy(at, piece.data(), static_cast<std::size_t>(piece.size()));
    return at + piece.size();
}

// "0xNN", two uppercase digits.
inline char* PutByte(char* at, std::uint8_t value) {
    std::memcpy(at, HexPieces[value].data(), 4);
    return at + 4;
}

// "0xNNNN", four uppercase digits.
inline char* PutWord(char* at, std::uint16_t value) {
    at = PutByte(at, static_cast<std::uint8_t>(value >> 8));
    std::memcpy(at, HexPieces[value & 0xFF].data() + 2, 2);
    return at + 2;
}

// The count in the given base, uppercase digits, no leading zeros.
inline char* PutCount(char* at, std::uint64_t count, int base = 10) {
    char* end = std::to_chars(at, at + CountDigits, count, base).ptr;
    if (base > 10) {
        std::transform(at, end, at,
                       [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
    }
    return end;
}

} // namespace dover::text
