#include "files/CArrays.h"

#include <QCoreApplication>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CArrays)
};

enum class TokenKind { Identifier, Number, Punctuation, Literal, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QByteArrayView text;
    int line = 1;

    bool Is(char punctuation) const {
        return kind == TokenKind::Punctuation && text.size() == 1 && text.front() == punctuation;
    }
};

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The tokens of a C source, without comments, preprocessor lines and blanks.
class Lexer {
public:
    explicit Lexer(QByteArrayView text) : Text(text) {}

    Token Next() {
        SkipBlanks();
        Token token;
        token.line = Line;
        if (At >= Text.size()) {
            return token;
        }
        const qsizetype start = At;
        const char c = Text[At];
        if (IsIdentifierStart(c)) {
            while (At < Text.size() && (IsIdentifierStart(Text[At]) || IsDigit(Text[At]))) {
                ++At;
            }
            token.kind = TokenKind::Identifier;
        } else if (IsDigit(c) || (c == '.' && At + 1 < Text.size() && IsDigit(Text[At + 1]))) {
            // A preprocessing number: digits, letters, '_', '.', digit
            // separators, and a sign after an exponent.
            ++At;
            while (At < Text.size()) {
                const char d = Text[At];
                const char before = Text[At - 1];
                const bool exponentSign =
                    (d == '+' || d == '-') &&
                    (before == 'e' || before == 'E' || before == 'p' || before == 'P');
                if (!IsIdentifierStart(d) && !IsDigit(d) && d != '.' && d != '\'' &&
                    !exponentSign) {
                    break;
                }
                ++At;
            }
            token.kind = TokenKind::Number;
        } else if (c == '"' || c == '\'') {
            SkipQuoted(c);
            token.kind = TokenKind::Literal;
        } else {
            ++At;
            token.kind = TokenKind::Punctuation;
        }
        token.text = Text.sliced(start, At - start);
        return token;
    }

    // Why the text cannot be read through, once it cannot.
    QString Problem;

private:
    void SkipBlanks() {
        while (At < Text.size()) {
            const char c = Text[At];
            if (c == '\n') {
                ++Line;
                ++At;
                LineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++At;
            } else if (c == '#' && LineStart) {
                SkipToLineEnd(true);
            } else if (c == '/' && At + 1 < Text.size() && Text[At + 1] == '/') {
                SkipToLineEnd(false);
            } else if (c == '/' && At + 1 < Text.size() && Text[At + 1] == '*') {
                const int opened = Line;
                const qsizetype end = Text.indexOf("*/", At + 2);
                const qsizetype stop = end < 0 ? Text.size() : end + 2;
                Line += static_cast<int>(Text.sliced(At, stop - At).count('\n'));
                At = stop;
                if (end < 0 && Problem.isEmpty()) {
                    Problem = Texts::tr("комментарий, открытый в строке %1, не закрыт").arg(opened);
                }
            } else {
                LineStart = false;
                return;
            }
        }
    }

    // To the end of the line; a preprocessor line also goes on after a
    // backslash at its end.
    void SkipToLineEnd(bool continued) {
        while (At < Text.size() && Text[At] != '\n') {
            if (continued && Text[At] == '\\' && At + 1 < Text.size() && Text[At + 1] == '\n') {
                ++Line;
                ++At;
            }
            ++At;
        }
    }

    void SkipQuoted(char quote) {
        ++At;
        while (At < Text.size() && Text[At] != quote && Text[At] != '\n') {
            At += Text[At] == '\\' ? 2 : 1;
        }
        At = std::min(At + 1, Text.size());
    }

    QByteArrayView Text;
    qsizetype At = 0;
    int Line = 1;
    bool LineStart = true;
};

// Reads the initializer after its opening brace up to the matching closing
// one, into `array`; the first thing that is no value is its problem.
void ReadInitializer(Lexer& lexer, CArray& array) {
    int depth = 1;
    bool valueBefore = false;
    const auto fail = [&array](const QString& problem) {
        if (array.problem.isEmpty()) {
            array.problem = problem;
        }
    };
    while (depth > 0) {
        const Token token = lexer.Next();
        if (token.kind == TokenKind::End) {
            fail(Texts::tr("у массива %1 нет закрывающей скобки }").arg(array.name));
            break;
        }
        if (token.Is('{') || token.Is('}')) {
            depth += token.Is('{') ? 1 : -1;
            valueBefore = false;
            continue;
        }
        if (token.Is(',')) {
            valueBefore = false;
            continue;
        }
        const std::optional<std::uint64_t> value =
            token.kind == TokenKind::Number || token.kind == TokenKind::Identifier
                ? ParseIntegerLiteral(token.text)
                : std::nullopt;
        if (!value) {
            fail(Texts::tr("строка %1: «%2» — не число")
                     .arg(token.line)
                     .arg(QString::fromUtf8(token.text)));
        } else if (valueBefore) {
            fail(Texts::tr("строка %1: между числами нет запятой").arg(token.line));
        } else {
            array.values.push_back(*value);
        }
        valueBefore = true;
    }
    if (array.problem.isEmpty() && array.values.empty()) {
        array.problem = Texts::tr("массив %1 пустой").arg(array.name);
    }
    if (!array.problem.isEmpty()) {
        array.values.clear();
    }
}

// Skips a brace block that initializes something other than an array.
void SkipInitializer(Lexer& lexer) {
    for (int depth = 1; depth > 0;) {
        const Token token = lexer.Next();
        if (token.kind == TokenKind::End) {
            return;
        }
        depth += token.Is('{') ? 1 : token.Is('}') ? -1 : 0;
    }
}

std::optional<std::uint64_t> Digits(QByteArrayView digits, unsigned base) {
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        unsigned digit = base;
        if (IsDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        }
        if (digit >= base || value > (UINT64_MAX - digit) / base) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

} // namespace

std::optional<std::uint64_t> ParseIntegerLiteral(QByteArrayView literal) {
    QByteArray text = literal.toByteArray();
    text.replace('\'', QByteArray());
    // Arduino's binary constants B0 to B11111111 (macros of its core).
    if (text.size() >= 2 && text.size() <= 9 && text.front() == 'B') {
        return Digits(QByteArrayView(text).sliced(1), 2);
    }
    if (text.isEmpty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    // An integer suffix: u, l, ll in either case and order.
    qsizetype end = text.size();
    while (end > 0 && QByteArrayView("uUlL").contains(text[end - 1])) {
        --end;
    }
    const QByteArray suffix = text.sliced(end).toLower();
    if (suffix.size() > 3 || suffix.count('u') > 1 ||
        (suffix.contains('l') && !suffix.contains("ll") && suffix.count('l') > 1)) {
        return std::nullopt;
    }
    const QByteArrayView number = QByteArrayView(text).first(end);
    if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
        return Digits(number.sliced(2), 16);
    }
    if (number.size() > 2 && number[0] == '0' && (number[1] == 'b' || number[1] == 'B')) {
        return Digits(number.sliced(2), 2);
    }
    if (number.size() > 1 && number[0] == '0') {
        return Digits(number.sliced(1), 8);
    }
    return Digits(number, 10);
}

CArrayScan FindCArrays(QByteArrayView text) {
    CArrayScan scan;
    Lexer lexer(text);
    std::vector<Token> statement;
    for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
        if (token.Is(';') || token.Is('{') || token.Is('}')) {
            statement.clear();
            continue;
        }
        if (!token.Is('=')) {
            statement.push_back(token);
            continue;
        }
        const Token next = lexer.Next();
        if (!next.Is('{')) {
            statement.clear();
            continue;
        }
        // An array: the name stands right before the first '['.
        const auto bracket = std::find_if(statement.begin(), statement.end(),
                                          [](const Token& t) { return t.Is('['); });
        if (bracket == statement.begin() || bracket == statement.end() ||
            (bracket - 1)->kind != TokenKind::Identifier) {
            SkipInitializer(lexer);
            statement.clear();
            continue;
        }
        CArray array;
        array.name = QString::fromLatin1((bracket - 1)->text);
        array.line = (bracket - 1)->line;
        for (auto word = statement.begin(); word != bracket - 1; ++word) {
            if (!array.declaration.isEmpty()) {
                array.declaration += ' ';
            }
            array.declaration += word->text;
        }
        ReadInitializer(lexer, array);
        scan.arrays.push_back(std::move(array));
        statement.clear();
    }
    scan.problem = lexer.Problem;
    return scan;
}

} // namespace dover
