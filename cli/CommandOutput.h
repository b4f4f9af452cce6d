#pragma once

// What every command says on its way out: the wrong-usage lines, a failure
// named by its file, a remark, each flushed at once so that a Makefile's log
// keeps the order. The exit statuses are CommandLine.h's.

#include "cli/CommandLine.h"

#include <QString>

#include <cstdio>

namespace dover::command {

inline constexpr int Done = ExitDone;
inline constexpr int Failed = ExitFailed;
inline constexpr int WrongUsage = ExitWrongUsage;

void Print(std::FILE* stream, const QString& text);
// Wrong usage: what was wrong, where the help is and, when given, how the
// command is called. Returns ExitWrongUsage.
int Usage(const QString& what, const QString& usage = {});
// "dover444: FILE: reason" on stderr. Returns ExitFailed.
int FailAt(const QString& path, const QString& reason);
// The same line for something that did not stop the command.
void Note(const QString& path, const QString& text);

} // namespace dover::command
