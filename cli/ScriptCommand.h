#pragma once

// dover444 script EFFECT.js [--frames N] [--seed S] -o OUT.444|OUT.d444 [--force]
//
// Runs an effect script (script/EffectScript.h) and writes its frames: a .444
// file, or a project that keeps their durations (when the script defines
// duration) and the script itself. The same script and seed give the same
// bytes. Exit status 1 for a script that fails (its line, column and reason
// on stderr), stops at the time or memory limit, or a file that cannot be
// read or written; 2 for a wrong call.

#include <QMap>
#include <QString>
#include <QStringList>

namespace dover {

// Runs script with what the command line's table parsed: its input, its
// options by long name (--output, --frames, --seed, --force); `usage` is its
// synopsis, shown when the words make no run.
int RunScriptCommand(const QString& input, const QMap<QString, QStringList>& given,
                     const QString& usage);

// Why --frames or --seed cannot take `value` (empty when it can).
QString CheckScriptFrames(const QString& value);
QString CheckScriptSeed(const QString& value);

// The command's text in --help and the manual page.
QString ScriptCommandHelp();

} // namespace dover
