/*
 * Builds and writes the messages a command leaves on its way out. Usage and FailAt compose lines
 * headed by the program's name and send them through Print, which writes the text as UTF-8 and
 * flushes at once. Both then return the exit status that the command hands back.
 */
#include "cli/CommandOutput.h"

#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QDir>

namespace dover::command {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

} // namespace

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

int Usage(const QString& what, const QString& usage) {
    Print(stderr, Texts::tr("dover444: %1\nСправка: dover444 --help\n").arg(what));
    if (!usage.isEmpty()) {
        Print(stderr, Texts::tr("Вызов: %1\n").arg(usage));
    }
    return ExitWrongUsage;
}

int FailAt(const QString& path, const QString& reason) {
    Note(path, reason);
    return ExitFailed;
}

void Note(const QString& path, const QString& text) {
    Print(stderr, QStringLiteral("dover444: %1: %2\n").arg(QDir::toNativeSeparators(path), text));
}

} // namespace dover::command
