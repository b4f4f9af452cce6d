/*
 * Turns each FileProblem into its translated message clause, filling in the size, limit or reason
 * from ProblemFacts, and turns such a clause into a message-box sentence. Texts exists only to
 * give tr() the context dover::FileProblems, so every message is looked up under that one context.
 */
#include "files/FileProblems.h"

#include "model/Frame.h"

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::FileProblems)
};

// Bytes in one mebibyte. The TooLarge message gives the limit in whole MB: a limit of 67108864
// bytes shows as 64, and any remainder is dropped by the integer division.
constexpr qint64 MiB = 1024 * 1024;

} // namespace

QString FileProblemText(FileProblem problem, const ProblemFacts& facts) {
    switch (problem) {
    case FileProblem::None:
        // None leaves the switch and falls to the empty text at the end.
        break;
    case FileProblem::Missing:
        return Texts::tr("такого файла нет");
    case FileProblem::Folder:
        return Texts::tr("это папка, а не файл");
    case FileProblem::NotAFile:
        return Texts::tr("это не обычный файл, а устройство, канал или сокет");
    case FileProblem::Empty:
        return Texts::tr("файл пустой: в нём нет ни одного кадра");
    case FileProblem::NotWholeFrames:
        return Texts::tr("размер файла %1 байт не делится на 8: это не файл кадров")
            .arg(facts.size);
    case FileProblem::TooLarge:
        return Texts::tr("файл слишком большой (%1 байт): открываются файлы не больше %2 МБ")
            .arg(facts.size)
            .arg(facts.limit / MiB);
    case FileProblem::Unreadable:
        return Texts::tr("файл не читается: %1").arg(facts.reason);
    case FileProblem::NoMemory:
        // The frame count is the byte size divided by FrameBytes, rounded down.
        return Texts::tr("не хватает памяти для %1 кадров")
            .arg(facts.size / static_cast<qint64>(FrameBytes));
    case FileProblem::NotFrames:
        return Texts::tr("это текст (таблица или исходник C, ассемблера), а не файл кадров; "
                         "его читает импорт");
    case FileProblem::Damaged:
        // Damaged has no text of its own here: the reason is returned as the whole message.
        return facts.reason;
    case FileProblem::Unwritable:
        return Texts::tr("файл не записан: %1").arg(facts.reason);
    }
    return {};
}

QString Sentence(const QString& clause) {
    QString sentence = clause;
    if (!sentence.isEmpty()) {
        // Only the first character is raised to upper case. A clause that already ends in '.' gets
        // no second one, and an empty clause stays empty.
        sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(u'.')) {
            sentence += u'.';
        }
    }
    return sentence;
}

} // namespace dover
