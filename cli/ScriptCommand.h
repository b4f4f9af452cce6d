#pragma once

// dover444 script EFFECT.js [--frames N] [--seed S] -o OUT.444|OUT.d444 [--force]
//
// Runs an effect script (script/EffectScript.h) and writes its frames: a .444
// file, or a project that keeps their durations (when the script defines
// duration) and the script itself. The same script and seed give the same
// bytes. Exit status 1 for a script that fails (its line, column and reason
// on stderr), stops at the time or memory limit, or a file that cannot be
// read or written; 2 for a wrong call.

#include <QStringList>

namespace dover {

// `words` are the arguments after "script".
int RunScriptCommand(const QStringList& words);

} // namespace dover
