/*
 * Encodes a project's scripts into the SCPT section payload and decodes them back.
 * ScriptsSectionPayload reserves a four-byte count, then appends each script's frames, seed and
 * length-prefixed name and code until a limit is reached, and finally patches in the real count.
 * ReadScriptsSection walks the payload with Cursor, which reads little-endian uint32 values and
 * length-prefixed UTF-8 from a moving offset and fails rather than read past the end. A short
 * field, an oversized length, bad UTF-8 or leftover bytes rejects the whole payload.
 */
#include "files/ProjectScripts.h"

#include <QStringDecoder>

namespace dover {

namespace {

// Appends the lowest byte first, so 0x01020304 becomes 04 03 02 01, the order Cursor::Uint32 reads
// back.
void PutUint32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// `text` as UTF-8 of at most `limit` bytes, cut before a character that
// would not fit whole.
QByteArray Utf8Within(const QString& text, qsizetype limit) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit) {
        return bytes;
    }
    qsizetype end = limit;
    // Backs off over continuation bytes (10xxxxxx) until `end` is on a character's first byte, and
    // that character is dropped too. For example, with limit 4 and a three-byte character at 3..5,
    // bytes[4] is a continuation byte, so end becomes 3 and bytes 0..2 are kept.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    bytes.truncate(end);
    return bytes;
}

class Cursor {
public:
    explicit Cursor(QByteArrayView bytes) : Bytes(bytes) {}

    std::optional<std::uint32_t> Uint32() {
        // Compares against the bytes left rather than adding 4 to At, so it cannot overflow. With
        // fewer than four bytes left it yields nothing and leaves At unchanged.
        if (Bytes.size() - At < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= std::uint32_t{static_cast<unsigned char>(Bytes[At + i])} << (8 * i);
        }
        At += 4;
        return value;
    }

    std::optional<QString> Text(qsizetype limit) {
        const std::optional<std::uint32_t> size = Uint32();
        // The length must fit both the caller's limit and the bytes that remain before sliced() is
        // called, so a corrupt length cannot reach past the payload.
        if (!size || *size > static_cast<std::uint64_t>(limit) ||
            *size > static_cast<std::uint64_t>(Bytes.size() - At)) {
            return std::nullopt;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(Bytes.sliced(At, static_cast<qsizetype>(*size)));
        // Invalid UTF-8 makes the read fail instead of being accepted with replacement characters.
        if (decoder.hasError()) {
            return std::nullopt;
        }
        // At moves only after the text is known to be good.
        At += static_cast<qsizetype>(*size);
        return text;
    }

    bool AtEnd() const { return At == Bytes.size(); }

private:
    QByteArrayView Bytes;
    qsizetype At = 0;
};

} // namespace

QByteArray ScriptsSectionPayload(std::span<const ProjectScript> scripts) {
    QByteArray out;
    // No scripts gives an empty payload with no count at all, which matches ReadScriptsSection
    // refusing a count of zero.
    if (scripts.empty()) {
        return out;
    }
    // A placeholder count that the loop below overwrites once it knows how many scripts fit.
    PutUint32(out, 0);
    std::uint32_t count = 0;
    for (const ProjectScript& script : scripts) {
        const QByteArray name = Utf8Within(script.name, MaxScriptNameBytes);
        const QByteArray code = Utf8Within(script.code, MaxScriptCodeBytes);
        // 16 is the four uint32 fields of one script. The first script that would pass a limit
        // ends the loop, so later, smaller scripts are left out too.
        if (count == MaxProjectScripts ||
            out.size() + 16 + name.size() + code.size() > MaxScriptsSection) {
            break;
        }
        PutUint32(out, script.frames);
        PutUint32(out, script.seed);
        for (const QByteArray& text : {name, code}) {
            PutUint32(out, static_cast<std::uint32_t>(text.size()));
            out.append(text);
        }
        ++count;
    }
    // Writes the real count into the placeholder, in the same little-endian order PutUint32 uses.
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    }
    return out;
}

std::optional<std::vector<ProjectScript>> ReadScriptsSection(QByteArrayView payload) {
    Cursor cursor(payload);
    const std::optional<std::uint32_t> count = cursor.Uint32();
    // A count of zero is damage as well, since the writer never emits one.
    if (!count || *count == 0 || *count > MaxProjectScripts) {
        return std::nullopt;
    }
    std::vector<ProjectScript> scripts;
    for (std::uint32_t i = 0; i < *count; ++i) {
        ProjectScript script;
        const std::optional<std::uint32_t> frames = cursor.Uint32();
        // Each field is read only if the one before it succeeded, so the single check of `code`
        // covers all four.
        const std::optional<std::uint32_t> seed = frames ? cursor.Uint32() : std::nullopt;
        std::optional<QString> name = seed ? cursor.Text(MaxScriptNameBytes) : std::nullopt;
        std::optional<QString> code = name ? cursor.Text(MaxScriptCodeBytes) : std::nullopt;
        if (!code) {
            return std::nullopt;
        }
        script.frames = *frames;
        script.seed = *seed;
        script.name = std::move(*name);
        script.code = std::move(*code);
        scripts.push_back(std::move(script));
    }
    // Any bytes left over after the last script mean the payload is damaged.
    if (!cursor.AtEnd()) {
        return std::nullopt;
    }
    return scripts;
}

} // namespace dover
