#include "files/Identifier.h"

#include <QList>

#include <string_view>

namespace dover {

namespace {

bool IsTailCharacter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'_';
}

// The Latin spelling of a small Cyrillic letter, empty for anything else.
// Russian, with the letters Ukrainian, Belarusian and Macedonian add.
std::string_view LatinOf(char32_t small) {
    static constexpr std::string_view Russian[32] = {
        "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k",  "l",  "m", "n",  "o",  "p",
        "r", "s", "t", "u", "f", "x", "c",  "ch", "sh", "shh", "``", "y`", "`", "e`", "yu", "ya"};
    if (small >= U'а' && small <= U'я') {
        return Russian[small - U'а'];
    }
    switch (small) {
    case U'ё':
        return "yo";
    case U'є':
        return "ye";
    case U'і':
        return "i";
    case U'ї':
        return "yi";
    case U'ґ':
    case U'ѓ':
        return "g`";
    case U'ў':
        return "u`";
    case U'ѕ':
        return "z`";
    case U'ј':
        return "j";
    case U'љ':
        return "l`";
    case U'њ':
        return "n`";
    case U'ќ':
        return "k`";
    case U'џ':
        return "dh";
    default:
        return {};
    }
}

char32_t Small(char32_t c) {
    return QChar::toLower(c);
}

} // namespace

bool IsIdentifierTail(QStringView name) {
    for (QChar c : name) {
        if (!IsTailCharacter(c.unicode())) {
            return false;
        }
    }
    return true;
}

QString IdentifierTail(QStringView name) {
    QString tail;
    tail.reserve(name.size());
    for (const uint c : name.toUcs4()) {
        tail.append(IsTailCharacter(c) ? QChar(char16_t(c)) : QChar(u'_'));
    }
    return tail;
}

QString Transliterated(QStringView name) {
    const QList<uint> codes = name.toUcs4();
    QString latin;
    latin.reserve(name.size() * 2);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        std::string_view spelling = LatinOf(Small(c));
        if (spelling.empty()) {
            latin.append(QString::fromUcs4(&c, 1));
            continue;
        }
        if (spelling == "c") {
            // "cz", except before the letters i, e, y and j.
            const char32_t next = i + 1 < codes.size() ? Small(codes[i + 1]) : U' ';
            const std::string_view after = LatinOf(next);
            const char32_t first = after.empty() ? next : char32_t(after.front());
            if (first != U'i' && first != U'e' && first != U'y' && first != U'j') {
                spelling = "cz";
            }
        }
        QString piece = QString::fromLatin1(spelling.data(), qsizetype(spelling.size()));
        if (Small(c) != c) {
            piece[0] = piece[0].toUpper();
        }
        latin.append(piece);
    }
    return latin;
}

} // namespace dover
