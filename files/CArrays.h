#pragma once

// Reading the arrays of a C or C++ source: every `NAME[...] ... = { ... }`,
// its values in order (nested braces flattened), as they are written in the
// firmware sources people paste: hexadecimal (0x..), decimal, octal (0..),
// binary (0b..) and Arduino's B01010101, with integer suffixes (u, l, ...) and
// digit separators. Comments, preprocessor lines and string literals are
// skipped; anything else inside an initializer makes that array unreadable.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dover {

struct CArray {
    QString name;
    QByteArray declaration;            // the words before the name ("const uint8_t")
    int line = 0;                      // where the name is, from 1
    std::vector<std::uint64_t> values; // empty when the array is unreadable
    QString problem;                   // why it is unreadable; empty when it is not
};

struct CArrayScan {
    std::vector<CArray> arrays; // in the order they appear
    QString problem;            // the text as a whole cannot be read (an open comment, ...)
};

CArrayScan FindCArrays(QByteArrayView text);

// One integer literal as C writes it (with Arduino's B0101 form): its value,
// or nothing when `literal` is none or does not fit 64 bits.
std::optional<std::uint64_t> ParseIntegerLiteral(QByteArrayView literal);

} // namespace dover
