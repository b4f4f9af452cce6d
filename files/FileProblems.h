#pragma once

// What goes wrong with a file, in one shape and one set of words: a file
// operation gives its result or a `Failure` carrying the user's message, and
// the messages of the problems every open and save meets (missing, a folder,
// empty, not whole frames, too large, unreadable, no memory, a table rather
// than an animation) come from one table, which the editor and the command
// line both tell word for word. A message is a clause, lower case first and
// without a full stop, as the command line prints it after the file's name;
// the editor's message boxes make a sentence of it (Sentence).

#include "model/Expected.h"

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace dover {

enum class FileProblem {
    None,
    Missing,        // nothing at that path
    Folder,         // the path names a folder
    NotAFile,       // a device, a named pipe or a socket: never opened
    Empty,          // 0 bytes
    NotWholeFrames, // size not a multiple of 8
    TooLarge,       // over the size limit
    Unreadable,     // cannot be opened or read (the reason says why)
    NoMemory,       // no memory for the whole file
    NotFrames,      // a text, a C or assembler source or one of our tables
    Damaged,        // a damaged project or table (the reason says what)
    Unwritable,     // could not be written (the reason says why)
};

// The facts a message names.
struct ProblemFacts {
    qint64 size = 0;  // the file's size in bytes
    qint64 limit = 0; // the size limit that applied, in bytes
    QString reason;   // the system's words, or what is damaged
};

// The message for `problem`, from the one table. None gives an empty text.
QString FileProblemText(FileProblem problem, const ProblemFacts& facts = {});

// A clause as a message box's sentence: capital first, full stop at the end.
QString Sentence(const QString& clause);

// A file operation that did not succeed.
struct Failure {
    FileProblem problem = FileProblem::Unreadable;
    QString message; // the user's words, a clause (see above)

    // The failure of `problem`, its message from the table.
    static Failure Of(FileProblem problem, const ProblemFacts& facts = {}) {
        return {problem, FileProblemText(problem, facts)};
    }
    // A failure told in the words of a format's own reader or writer.
    static Failure Because(FileProblem problem, QString message) {
        return {problem, std::move(message)};
    }

    bool operator==(const Failure&) const = default;
};

// The value of a file operation, or its Failure.
template <typename T> using Expected = BasicExpected<T, Failure>;

} // namespace dover
