#include "files/TableWriters.h"

#include "files/PieceWriter.h"
#include "files/TableText.h"
#include "model/FrameStore.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace dover {

using text::Joined;
using text::Put;
using text::PutByte;
using text::PutCount;

namespace {

// Frames formatted into one room of the piece writer.
constexpr std::size_t FramesPerRoom = 4096;
// Durations written on one line of the duration tables.
constexpr std::size_t DurationsPerLine = 16;

constexpr std::string_view CInclude = "#include <avr/pgmspace.h>\n\n";
constexpr std::string_view CDeclaration = "const unsigned char ";
constexpr std::string_view CDeclarationEnd = "[] PROGMEM={\n";
constexpr std::string_view CCountLead = "    //";
constexpr std::string_view CFooterLead = "};    //";
constexpr std::string_view AsmLineLead = "\t\tdt ";
constexpr std::string_view AsmCountLead = "     ;";
constexpr std::string_view AsmEndLabel = "_END\t;";
constexpr std::string_view CountTail = " Bytes";
constexpr std::string_view TotalTail = " Total Bytes";
constexpr std::string_view SignatureLead = "Written by dover444, profile ";
constexpr std::string_view SignatureOptions = ", options: ";

// The name every table of a save starts with.
constexpr std::string_view EffectPrefix = "effect_";

// The longest frame line of any text profile (with a running count).
constexpr std::size_t MaxFrameLine = 8 * 8 + 16 + text::CountDigits;

std::size_t FrameCount(const TableInput& input) {
    return input.frames.size() / FrameBytes;
}

// Formats every frame, laid out as the options say, with `line(at, frame,
// index)`, which puts at most MaxFrameLine bytes.
template <typename Line> bool PutFrames(PieceWriter& out, const TableInput& input, Line line) {
    const FrameArranger arranger(input.options);
    const std::size_t count = FrameCount(input);
    std::vector<std::uint8_t> arranged(arranger.IsIdentity() ? 0 : FramesPerRoom * FrameBytes);
    for (std::size_t first = 0; first < count; first += FramesPerRoom) {
        const std::size_t last = std::min(count, first + FramesPerRoom);
        const std::span<const std::uint8_t> frames =
            input.frames.subspan(first * FrameBytes, (last - first) * FrameBytes);
        const std::uint8_t* frame = frames.data();
        if (!arranger.IsIdentity()) {
            arranger.Arrange(frames, arranged);
            frame = arranged.data();
        }
        char* at = out.Room(static_cast<qsizetype>((last - first) * MaxFrameLine));
        for (std::size_t f = first; f < last; ++f, frame += FrameBytes) {
            at = line(at, frame, f);
        }
        if (!out.Commit(at)) {
            return false;
        }
    }
    return true;
}

// A duration in decimal, without leading zeros.
char* PutDuration(char* at, FrameDuration value) {
    char digits[5];
    int size = 0;
    do {
        digits[size++] = static_cast<char>('0' + value % 10);
        value = static_cast<FrameDuration>(value / 10);
    } while (value != 0);
    while (size > 0) {
        *at++ = digits[--size];
    }
    return at;
}

// The durations, DurationsPerLine a line: `lead`, the values joined by
// `between`, and `end` on each line.
bool PutDurations(PieceWriter& out, const TableInput& input, std::string_view lead,
                  std::string_view between, std::string_view end) {
    const std::size_t count = std::min(FrameCount(input), input.durations.size());
    const std::size_t lineRoom = lead.size() + end.size() + DurationsPerLine * (5 + between.size());
    for (std::size_t first = 0; first < count; first += DurationsPerLine * 256) {
        const std::size_t last = std::min(count, first + DurationsPerLine * 256);
        char* at = out.Room(static_cast<qsizetype>(256 * lineRoom));
        for (std::size_t line = first; line < last; line += DurationsPerLine) {
            const std::size_t lineEnd = std::min(last, line + DurationsPerLine);
            at = Put(at, lead);
            at = PutDuration(at, input.durations[line]);
            for (std::size_t i = line + 1; i < lineEnd; ++i) {
                at = Put(at, between);
                at = PutDuration(at, input.durations[i]);
            }
            at = Put(at, end);
        }
        if (!out.Commit(at)) {
            return false;
        }
    }
    return true;
}

bool PutText(PieceWriter& out, std::initializer_list<QByteArrayView> pieces) {
    for (QByteArrayView piece : pieces) {
        if (!out.Put(piece)) {
            return false;
        }
    }
    return true;
}

QByteArrayView View(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray Number(std::uint64_t value) {
    return QByteArray::number(static_cast<qulonglong>(value));
}

// The comment lines at the top of the self-describing outputs: the signature,
// what the table holds, and how a frame's bits are laid out.
QByteArray Description(QByteArrayView lead, QByteArrayView profileId, const TableInput& input,
                       bool words) {
    const ExportOptions options = input.options;
    const bool msb = options.testFlag(ExportOption::MsbFirst);
    const QByteArrayView layers = options.testFlag(ExportOption::LayerDFirst)
                                      ? "Layers D (bottom) to A (top)"
                                      : "Layers A (top) to D (bottom)";
    const QByteArrayView bit =
        words ? (msb ? "15-(4r+c) of its layer's word" : "4r+c of its layer's word")
              : (msb ? "7-(4(r mod 2)+c) of its byte" : "4(r mod 2)+c of its byte");
    QByteArray text = Joined(
        {lead, SignatureLine(profileId, options), "\n", lead, input.name, ": ",
         Number(FrameCount(input)), " frames of a 4x4x4 LED cube, ",
         words ? "four 16-bit layer words a frame.\n" : "8 bytes a frame.\n", lead, layers,
         words ? ", one word each.\n" : ", two bytes each: rows 0-1, then rows 2-3.\n", lead,
         "LED (row r, column c) is bit ", bit, ", bit 0 the least significant; ",
         options.testFlag(ExportOption::ActiveLow) ? "0 = lit (active low).\n" : "1 = lit.\n"});
    if (options.testFlag(ExportOption::Durations)) {
        text += Joined({lead, input.name, "_ms: how long each frame is shown, in milliseconds.\n"});
    }
    return text;
}

// "const uint16_t NAME_count = N;" (uint32_t above 65535 frames).
QByteArray CountDeclaration(const TableInput& input) {
    const std::size_t count = FrameCount(input);
    return Joined({count > 0xFFFF ? "const uint32_t " : "const uint16_t ", input.name,
                   "_count = ", Number(count), ";\n"});
}

constexpr std::string_view CHeaderIncludes = "#include <stdint.h>\n#include <avr/pgmspace.h>\n\n";

bool PutCDurations(PieceWriter& out, const TableInput& input) {
    if (!input.options.testFlag(ExportOption::Durations)) {
        return true;
    }
    return PutText(out, {"const uint16_t ", input.name, "_ms[] PROGMEM = {\n"}) &&
           PutDurations(out, input, "    ", ", ", ",\n") && out.Put("};\n");
}

bool StartsWithSignature(QByteArrayView head, QByteArrayView lead, QByteArrayView profileId) {
    return head.startsWith(Joined({lead, View(SignatureLead), profileId, View(SignatureOptions)}));
}

} // namespace

QByteArray SignatureLine(QByteArrayView profileId, ExportOptions options) {
    return Joined({View(SignatureLead), profileId, View(SignatureOptions),
                   ExportOptionIds(options).toLatin1()});
}

std::optional<ExportOptions> SignedOptions(QByteArrayView text, QByteArrayView profileId) {
    const QByteArray marker = Joined({View(SignatureLead), profileId, View(SignatureOptions)});
    const qsizetype at = text.first(std::min(text.size(), ExportedTableHeadSize)).indexOf(marker);
    if (at < 0) {
        return std::nullopt;
    }
    QByteArrayView rest = text.sliced(at + marker.size());
    const qsizetype end = rest.indexOf('\n');
    rest = end < 0 ? rest : rest.first(end);
    return ParseExportOptionIds(QString::fromLatin1(rest.trimmed()));
}

// AVR C, as every save writes it: "0xNN," eight times, then "    //", the
// running byte count in hex and " Bytes"; lines end in LF, the last in nothing.
bool WriteCTable(PieceWriter& out, const TableInput& input) {
    if (!PutText(out, {View(CInclude), View(CDeclaration), input.name, View(CDeclarationEnd)})) {
        return false;
    }
    const bool lines =
        PutFrames(out, input, [](char* at, const std::uint8_t* frame, std::size_t f) {
            for (std::size_t b = 0; b < FrameBytes; ++b) {
                at = PutByte(at, frame[b]);
                *at++ = ',';
            }
            at = Put(at, CCountLead);
            at = PutCount(at, (f + 1) * FrameBytes, 16);
            at = Put(at, CountTail);
            *at++ = '\n';
            return at;
        });
    return lines && PutText(out, {View(CFooterLead), Number(input.frames.size()), View(TotalTail)});
}

// PIC assembler, as every save writes it: the start label, then two tabs, "dt "
// and the items joined by ", ", then "     ;", the running count in decimal and
// " Bytes"; the end label; lines end in CR LF, the last in nothing.
bool WriteAsmTable(PieceWriter& out, const TableInput& input) {
    if (!PutText(out, {input.name, "\r\n"})) {
        return false;
    }
    const bool lines =
        PutFrames(out, input, [](char* at, const std::uint8_t* frame, std::size_t f) {
            at = Put(at, AsmLineLead);
            for (std::size_t b = 0; b < FrameBytes; ++b) {
                if (b > 0) {
                    at = Put(at, std::string_view(", "));
                }
                at = PutByte(at, frame[b]);
            }
            at = Put(at, AsmCountLead);
            at = PutCount(at, (f + 1) * FrameBytes);
            at = Put(at, CountTail);
            return Put(at, std::string_view("\r\n"));
        });
    return lines && PutText(out, {input.name, View(AsmEndLabel), Number(input.frames.size()),
                                  View(TotalTail)});
}

// #pragma once, the description, the count, NAME[][8] with one braced frame a
// line, and NAME_ms[] when the durations go along.
bool WriteArduinoHeader(PieceWriter& out, const TableInput& input) {
    const bool head = PutText(out, {"#pragma once\n", Description("// ", "h", input, false),
                                    View(CHeaderIncludes), CountDeclaration(input),
                                    "const uint8_t ", input.name, "[][8] PROGMEM = {\n"});
    const auto line = [](char* at, const std::uint8_t* frame, std::size_t) {
        at = Put(at, std::string_view("    {"));
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            at = PutByte(at, frame[b]);
            at = Put(at, b + 1 < FrameBytes ? std::string_view(", ") : std::string_view("},\n"));
        }
        return at;
    };
    return head && PutFrames(out, input, line) && out.Put("};\n") && PutCDurations(out, input);
}

// Like the header, with four uint16_t words a frame: layer L's two bytes as
// one little-endian word (LED (r, c) = bit 4r + c), or the sixteen bits the
// other way round with MsbFirst.
bool WriteLayerWords(PieceWriter& out, const TableInput& input) {
    const bool head = PutText(out, {"#pragma once\n", Description("// ", "words", input, true),
                                    View(CHeaderIncludes), CountDeclaration(input),
                                    "const uint16_t ", input.name, "[][4] PROGMEM = {\n"});
    const bool msb = input.options.testFlag(ExportOption::MsbFirst);
    const auto line = [msb](char* at, const std::uint8_t* frame, std::size_t) {
        at = Put(at, std::string_view("    {"));
        for (std::size_t layer = 0; layer < 4; ++layer) {
            const std::uint8_t first = frame[2 * layer];
            const std::uint8_t second = frame[2 * layer + 1];
            // Bytes reversed bit by bit, then swapped, reverse the whole word.
            const auto word =
                static_cast<std::uint16_t>(msb ? (first << 8) | second : (second << 8) | first);
            at = text::PutWord(at, word);
            at = Put(at, layer < 3 ? std::string_view(", ") : std::string_view("},\n"));
        }
        return at;
    };
    return head && PutFrames(out, input, line) && out.Put("};\n") && PutCDurations(out, input);
}

// avr-as source: the description, `.db` and `.dw` defined for avr-as (which
// knows them as `.byte` and `.word`), the table in the program memory section
// under a global label, one `.db` line a frame, NAME_count as a symbol, and
// NAME_ms with `.dw` lines when the durations go along.
bool WriteAvrAssembler(PieceWriter& out, const TableInput& input) {
    const QByteArray name = input.name.toByteArray();
    const bool head =
        PutText(out, {Description("; ", "db", input, false),
                      ".ifndef dover444_db_macros\n"
                      ".set dover444_db_macros, 1\n"
                      ".macro .db bytes:vararg\n"
                      "\t.byte \\bytes\n"
                      ".endm\n"
                      ".macro .dw words:vararg\n"
                      "\t.word \\words\n"
                      ".endm\n"
                      ".endif\n"
                      "\t.section .progmem.data,\"a\",@progbits\n",
                      "\t.equ " + name + "_count, " + Number(FrameCount(input)) + "\n",
                      "\t.global " + name + "\n" + name + ":\n"});
    const auto line = [](char* at, const std::uint8_t* frame, std::size_t) {
        at = Put(at, std::string_view("\t.db "));
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            at = PutByte(at, frame[b]);
            at = Put(at, b + 1 < FrameBytes ? std::string_view(", ") : std::string_view("\n"));
        }
        return at;
    };
    if (!head || !PutFrames(out, input, line)) {
        return false;
    }
    if (!input.options.testFlag(ExportOption::Durations)) {
        return true;
    }
    return PutText(out, {"\t.global " + name + "_ms\n" + name + "_ms:\n"}) &&
           PutDurations(out, input, "\t.dw ", ", ", "\n");
}

// The frames as bytes, laid out as the options say; then, with the durations,
// one uint16_t a frame, least significant byte first.
bool WriteRawFrames(PieceWriter& out, const TableInput& input) {
    const FrameArranger arranger(input.options);
    if (arranger.IsIdentity()) {
        if (!out.Put(
                QByteArrayView(input.frames.data(), static_cast<qsizetype>(input.frames.size())))) {
            return false;
        }
    } else {
        const std::size_t count = FrameCount(input);
        for (std::size_t first = 0; first < count; first += FramesPerRoom) {
            const std::size_t last = std::min(count, first + FramesPerRoom);
            char* at = out.Room(static_cast<qsizetype>((last - first) * FrameBytes));
            arranger.Arrange(
                input.frames.subspan(first * FrameBytes, (last - first) * FrameBytes),
                std::span(reinterpret_cast<std::uint8_t*>(at), (last - first) * FrameBytes));
            if (!out.Commit(at + (last - first) * FrameBytes)) {
                return false;
            }
        }
    }
    if (!input.options.testFlag(ExportOption::Durations)) {
        return true;
    }
    const std::size_t count = std::min(FrameCount(input), input.durations.size());
    if constexpr (std::endian::native == std::endian::little) {
        // In memory they are already as the file holds them.
        return out.Put(QByteArrayView(reinterpret_cast<const char*>(input.durations.data()),
                                      static_cast<qsizetype>(count * 2)));
    }
    for (std::size_t first = 0; first < count; first += FramesPerRoom) {
        const std::size_t last = std::min(count, first + FramesPerRoom);
        char* at = out.Room(static_cast<qsizetype>((last - first) * 2));
        for (std::size_t i = first; i < last; ++i) {
            *at++ = static_cast<char>(input.durations[i] & 0xFF);
            *at++ = static_cast<char>(input.durations[i] >> 8);
        }
        if (!out.Commit(at)) {
            return false;
        }
    }
    return true;
}

// A C table begins with the include line, an empty line and the declaration
// of an effect_ array.
bool IsOwnCTable(QByteArrayView head) {
    return head.startsWith(Joined({View(CInclude), View(CDeclaration), View(EffectPrefix)}));
}

// An assembler table begins with a line "effect_..." ended by CR LF, followed
// by two tabs and "dt 0x".
bool IsOwnAsmTable(QByteArrayView head) {
    const qsizetype lineEnd = head.indexOf(QByteArrayView("\r\n"));
    return head.startsWith(View(EffectPrefix)) && lineEnd > 0 &&
           !head.first(lineEnd).contains('\n') &&
           head.sliced(lineEnd + 2).startsWith(QByteArrayView("\t\tdt 0x"));
}

bool IsOwnArduinoHeader(QByteArrayView head) {
    return StartsWithSignature(head, "#pragma once\n// ", "h");
}

bool IsOwnLayerWords(QByteArrayView head) {
    return StartsWithSignature(head, "#pragma once\n// ", "words");
}

bool IsOwnAvrAssembler(QByteArrayView head) {
    return StartsWithSignature(head, "; ", "db");
}

} // namespace dover
