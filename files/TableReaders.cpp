/*
 * Turns exported tables, as text or bytes, back into frames and durations. ReadByteArrays and
 * ReadWordArrays scan C arrays through ReadArrays, whose ArrayShape says how values become 8-byte
 * frames. ReadDtLines and ReadDbLines parse assembler data lines through ReadDataLines, and
 * ReadRawFrames slices binary frames that may be followed by durations. Each path checks counts
 * and ranges, converts values to frame bytes and undoes the export layout with Unarranged. Any
 * damage comes back through Refused as a Damaged Failure carrying a message for the user.
 */
#include "files/TableReaders.h"

#include "files/CArrays.h"
#include "files/Counted.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::TableImport)
};

// The problem text becomes the message of a Damaged failure in place of the animation.
TableRead Refused(const QString& problem) {
    TableRead read;
    read.animation = Failure::Because(FileProblem::Damaged, problem);
    return read;
}

QString FramesText(std::size_t frames) {
    return Counted(frames, Texts::tr("кадр"), Texts::tr("кадра"), Texts::tr("кадров"));
}

// Values `perFrame` to a frame, each below `limit`, described for the user as
// `unit` ("байт", ...): the problem with them, or nothing.
QString CountProblem(std::size_t count, std::size_t perFrame, const QString& unit) {
    // Empty input needs its own check, because 0 % perFrame would pass the next one.
    if (count == 0) {
        return Texts::tr("в таблице нет ни одного кадра");
    }
    // For example, 20 bytes at 8 a frame leaves 4 over and is refused, while 24 gives 3 frames.
    if (count % perFrame != 0) {
        return Texts::tr("в таблице %1 %2 — это не целое число кадров по %3")
            .arg(count)
            .arg(unit)
            .arg(perFrame);
    }
    return {};
}

// The frames from bytes laid out with `options`: the layout undone.
std::vector<std::uint8_t> Unarranged(std::vector<std::uint8_t>&& bytes, ExportOptions options) {
    const FrameArranger arranger(options);
    // An identity layout hands the bytes back by move and skips the copy.
    if (arranger.IsIdentity()) {
        return std::move(bytes);
    }
    // Arrange writes into a separate buffer of the same size, never in place.
    std::vector<std::uint8_t> frames(bytes.size());
    arranger.Arrange(bytes, frames);
    return frames;
}

// Durations as they were read: each 1 to 65535 ms, one a frame.
QString DurationProblem(const std::vector<std::uint64_t>& values, std::size_t frames) {
    // One duration per frame is required, so 3 durations for 4 frames is refused.
    if (values.size() != frames) {
        return Texts::tr("длительностей %1, а кадров %2").arg(values.size()).arg(frames);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < MinFrameDuration || values[i] > MaxFrameDuration) {
            return Texts::tr("длительность кадра %1 (%2 мс) вне пределов от %3 до %4 мс")
                .arg(i)
                .arg(values[i])
                .arg(MinFrameDuration)
                .arg(MaxFrameDuration);
        }
    }
    return {};
}

std::vector<FrameDuration> Durations(const std::vector<std::uint64_t>& values) {
    std::vector<FrameDuration> durations(values.size());
    // Both callers run DurationProblem first, so every value here is already within the frame
    // duration limits.
    std::transform(values.begin(), values.end(), durations.begin(),
                   [](std::uint64_t value) { return static_cast<FrameDuration>(value); });
    return durations;
}

// How one array's values become frame bytes.
struct ArrayShape {
    std::size_t perFrame; // values a frame
    std::uint64_t limit;  // the largest value
    QString unit;         // what a value is called
    // Puts one frame's values as 8 bytes.
    void (*toBytes)(const std::uint64_t* values, std::uint8_t* bytes, bool msbFirst);
};

void BytesToBytes(const std::uint64_t* values, std::uint8_t* bytes, bool) {
    // One value per byte; ArrayProblem has already held each value to 0xFF, so the cast loses
    // nothing.
    std::transform(values, values + FrameBytes, bytes,
                   [](std::uint64_t value) { return static_cast<std::uint8_t>(value); });
}

// The inverse of the layer words' writer: a word is its layer's two bytes,
// little-endian, or the other way round when the bits were reversed.
void WordsToBytes(const std::uint64_t* words, std::uint8_t* bytes, bool msbFirst) {
    // Four 16-bit words make the 8 bytes of a frame. For example, word 0x12AB gives the bytes AB
    // 12, or 12 AB with msbFirst.
    for (std::size_t layer = 0; layer < 4; ++layer) {
        const auto low = static_cast<std::uint8_t>(words[layer] & 0xFF);
        const auto high = static_cast<std::uint8_t>(words[layer] >> 8);
        bytes[2 * layer] = msbFirst ? high : low;
        bytes[2 * layer + 1] = msbFirst ? low : high;
    }
}

QString ArrayProblem(const CArray& array, const ArrayShape& shape) {
    // The array's own parse problem is reported first, then the first value that is too large,
    // then the count.
    if (!array.problem.isEmpty()) {
        return array.problem;
    }
    const auto large = std::find_if(array.values.begin(), array.values.end(),
                                    [&](std::uint64_t value) { return value > shape.limit; });
    if (large != array.values.end()) {
        return Texts::tr("в массиве %1 есть значение %2, а %3 не больше %4")
            .arg(array.name)
            .arg(*large)
            .arg(shape.unit)
            .arg(shape.limit);
    }
    return CountProblem(array.values.size(), shape.perFrame, shape.unit);
}

bool IsDurationTable(const CArray& array, const CArrayScan& scan) {
    // An array NAME_ms beside an array NAME holds durations, not frames. An X_ms with no X beside
    // it is still treated as a frame table.
    return array.name.endsWith(QLatin1String("_ms")) &&
           std::any_of(scan.arrays.begin(), scan.arrays.end(),
                       [&](const CArray& other) { return other.name == array.name.chopped(3); });
}

TableRead ReadArrays(QByteArrayView content, ExportOptions options, QStringView table,
                     const ArrayShape& shape) {
    const CArrayScan scan = FindCArrays(content);
    if (!scan.problem.isEmpty()) {
        return Refused(scan.problem);
    }
    std::vector<const CArray*> tables;
    for (const CArray& array : scan.arrays) {
        if (!IsDurationTable(array, scan)) {
            tables.push_back(&array);
        }
    }
    if (tables.empty()) {
        return Refused(Texts::tr("в файле нет ни одного массива вида ИМЯ[] = { … }"));
    }
    // With no name asked for, a lone table is taken as it is; with several, chosen stays null.
    const CArray* chosen = tables.size() == 1 && table.isEmpty() ? tables.front() : nullptr;
    // A requested name is looked up only among frame tables, so a duration table cannot be picked.
    if (!table.isEmpty()) {
        const auto named = std::find_if(tables.begin(), tables.end(),
                                        [&](const CArray* array) { return array->name == table; });
        if (named == tables.end()) {
            QStringList names;
            for (const CArray* array : tables) {
                names << array->name;
            }
            return Refused(Texts::tr("в файле нет массива %1; есть: %2")
                               .arg(table.toString(), names.join(QStringLiteral(", "))));
        }
        chosen = *named;
    }
    if (chosen == nullptr) {
        // Several tables and no name: the refusal lists each table with its line and either its
        // frame count or its problem, so the caller can offer a choice.
        TableRead read = Refused(Texts::tr("в файле %1: выберите, какой из них читать")
                                     .arg(Counted(tables.size(), Texts::tr("массив"),
                                                  Texts::tr("массива"), Texts::tr("массивов"))));
        for (const CArray* array : tables) {
            const QString problem = ArrayProblem(*array, shape);
            read.candidates.push_back(
                {array->name, array->line,
                 problem.isEmpty() ? FramesText(array->values.size() / shape.perFrame) : problem});
        }
        return read;
    }
    if (const QString problem = ArrayProblem(*chosen, shape); !problem.isEmpty()) {
        return Refused(problem);
    }
    // ArrayProblem has ensured the count divides by perFrame, so this division is exact.
    const std::size_t frames = chosen->values.size() / shape.perFrame;
    std::vector<std::uint8_t> bytes(frames * FrameBytes);
    for (std::size_t f = 0; f < frames; ++f) {
        // Only WordsToBytes uses the MsbFirst flag; BytesToBytes ignores it.
        shape.toBytes(chosen->values.data() + f * shape.perFrame, bytes.data() + f * FrameBytes,
                      options.testFlag(ExportOption::MsbFirst));
    }
    TableRead read;
    read.animation->frames = Unarranged(std::move(bytes), options);
    const QString durationsName = chosen->name + QLatin1String("_ms");
    // Each array named NAME_ms is checked. If two share the name, the later one's durations
    // replace the earlier one's.
    for (const CArray& array : scan.arrays) {
        if (array.name != durationsName) {
            continue;
        }
        QString problem = array.problem;
        if (problem.isEmpty()) {
            problem = DurationProblem(array.values, frames);
        }
        if (!problem.isEmpty()) {
            // A damaged duration table refuses the whole read, frames included.
            return Refused(Texts::tr("таблица длительностей %1: %2").arg(array.name, problem));
        }
        read.animation->durations = Durations(array.values);
    }
    return read;
}

// The items of an assembler data line after its directive, comma-separated:
// C literals or MPASM's H'..', B'..', D'..' forms.
QString ReadItems(QByteArrayView items, int line, std::vector<std::uint64_t>& values) {
    for (QByteArrayView item : items.toByteArray().split(',')) {
        item = item.trimmed();
        std::optional<std::uint64_t> value;
        // Matches a radix letter, a quote, digits and a closing quote, as in H'1F'; size > 3
        // requires at least one digit.
        if (item.size() > 3 && item[1] == '\'' && item.endsWith('\'')) {
            // OR-ing 0x20 lowercases an ASCII letter, so H' and h' are the same radix.
            const char radix = static_cast<char>(item[0] | 0x20);
            const QByteArrayView digits = item.sliced(2, item.size() - 3);
            // For example, B'1010' becomes 0b1010 and D'10' becomes 10. An unknown radix letter
            // gives an empty literal, which is reported as not a number.
            const QByteArray literal = radix == 'h'   ? "0x" + digits.toByteArray()
                                       : radix == 'b' ? "0b" + digits.toByteArray()
                                       : radix == 'd' ? digits.toByteArray()
                                                      : QByteArray();
            value = literal.isEmpty() ? std::nullopt : ParseIntegerLiteral(literal);
        } else {
            value = ParseIntegerLiteral(item);
        }
        if (!value) {
            return Texts::tr("строка %1: «%2» — не число")
                .arg(line)
                .arg(QString::fromUtf8(item.toByteArray()));
        }
        values.push_back(*value);
    }
    return {};
}

// The frames of the data lines that start with one of `directives` (`dt`,
// `.db`), and the durations of `durationDirective` lines, if one is given.
// Every other line must be a label, a comment or empty, unless `others` lets it be.
TableRead ReadDataLines(QByteArrayView content, ExportOptions options,
                        std::initializer_list<QByteArrayView> directives,
                        QByteArrayView durationDirective, bool others) {
    std::vector<std::uint64_t> bytes;
    std::vector<std::uint64_t> durations;
    int number = 0;
    for (QByteArrayView line : content.toByteArray().split('\n')) {
        ++number;
        // A ';' anywhere cuts the rest of the line as a comment, so no item can contain one.
        const qsizetype comment = line.indexOf(';');
        const QByteArrayView code = (comment < 0 ? line : line.first(comment)).trimmed();
        if (code.isEmpty()) {
            continue;
        }
        // The first space, or failing that the first tab, ends the directive; when both are
        // present a space wins even if a tab comes earlier.
        const qsizetype space = code.indexOf(' ') < 0 ? code.indexOf('\t') : code.indexOf(' ');
        const QByteArrayView word = space < 0 ? code : code.first(space);
        // Lowercasing makes directives match regardless of case, so DT counts as dt.
        const QByteArray directive = word.toByteArray().toLower();
        const QByteArrayView items = space < 0 ? QByteArrayView() : code.sliced(space + 1);
        std::vector<std::uint64_t>* into = nullptr;
        if (std::find(directives.begin(), directives.end(), QByteArrayView(directive)) !=
            directives.end()) {
            into = &bytes;
        } else if (!durationDirective.isEmpty() && directive == durationDirective) {
            into = &durations;
        }
        if (into != nullptr) {
            if (const QString problem = ReadItems(items, number, *into); !problem.isEmpty()) {
                return Refused(problem);
            }
        } else if (!others && (line.startsWith(' ') || line.startsWith('\t') || space >= 0)) {
            return Refused(Texts::tr("строка %1: «%2» — не строка таблицы")
                               .arg(number)
                               .arg(QString::fromUtf8(code.toByteArray())));
        }
    }
    // Range is checked after all lines are read, so the message names the value but not its line.
    const auto large =
        std::find_if(bytes.begin(), bytes.end(), [](std::uint64_t value) { return value > 0xFF; });
    if (large != bytes.end()) {
        return Refused(Texts::tr("значение %1 не помещается в байт").arg(*large));
    }
    if (const QString problem = CountProblem(bytes.size(), FrameBytes, Texts::tr("байт"));
        !problem.isEmpty()) {
        return Refused(problem);
    }
    std::vector<std::uint8_t> frames(bytes.size());
    std::transform(bytes.begin(), bytes.end(), frames.begin(),
                   [](std::uint64_t value) { return static_cast<std::uint8_t>(value); });
    TableRead read;
    read.animation->frames = Unarranged(std::move(frames), options);
    if (!durations.empty()) {
        // Durations are checked only when duration lines were found; ReadDtLines never collects
        // any.
        if (const QString problem = DurationProblem(durations, bytes.size() / FrameBytes);
            !problem.isEmpty()) {
            return Refused(problem);
        }
        read.animation->durations = Durations(durations);
    }
    return read;
}

} // namespace

TableRead ReadByteArrays(QByteArrayView content, ExportOptions options, QStringView table) {
    // Byte arrays hold 8 values a frame, each at most 0xFF.
    return ReadArrays(content, options, table, {FrameBytes, 0xFF, Texts::tr("байт"), BytesToBytes});
}

TableRead ReadWordArrays(QByteArrayView content, ExportOptions options, QStringView table) {
    // Word arrays hold 4 values of at most 0xFFFF a frame, which still makes 8 bytes.
    return ReadArrays(content, options, table, {4, 0xFFFF, Texts::tr("слов"), WordsToBytes});
}

TableRead ReadDtLines(QByteArrayView content, ExportOptions options, QStringView) {
    // dt lines with no durations; any other indented or multi-word line is refused.
    return ReadDataLines(content, options, {"dt"}, {}, false);
}

TableRead ReadDbLines(QByteArrayView content, ExportOptions options, QStringView) {
    // Around the data lines stand the section, symbols and the macros that
    // make `.db` known to avr-as.
    return ReadDataLines(content, options, {".db"}, ".dw", true);
}

TableRead ReadRawFrames(QByteArrayView content, ExportOptions options, QStringView) {
    // With Durations, every frame comes first, then one two-byte duration per frame. For example,
    // 30 bytes is 3 frames: bytes 0-23 are frames and 24-29 are durations.
    const bool durations = options.testFlag(ExportOption::Durations);
    const std::size_t perFrame = durations ? FrameBytes + 2 : FrameBytes;
    const auto size = static_cast<std::size_t>(content.size());
    if (const QString problem = CountProblem(size, perFrame, Texts::tr("байт"));
        !problem.isEmpty()) {
        return Refused(problem);
    }
    const std::size_t frames = size / perFrame;
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.data());
    TableRead read;
    read.animation->frames =
        Unarranged(std::vector<std::uint8_t>(data, data + frames * FrameBytes), options);
    if (durations) {
        std::vector<std::uint64_t> values(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::uint8_t* at = data + frames * FrameBytes + 2 * i;
            // Low byte first, so the bytes E8 03 give 1000 ms.
            values[i] = at[0] | (std::uint64_t{at[1]} << 8);
        }
        if (const QString problem = DurationProblem(values, frames); !problem.isEmpty()) {
            return Refused(problem);
        }
        read.animation->durations = Durations(values);
    }
    return read;
}

} // namespace dover
