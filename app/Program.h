#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace dover {

class Application;

// What the command line asks of the started editor: the file opened (with the
// same checks and messages as the open button), then the cube connected.
void ApplyCommandLine(Application& app, const CommandLine& line);

class Dialogs;

// What the command line needs of the editor and the 3D view: the GIF export,
// drawn without a display.
CommandLineHooks CommandHooks();

// Names the program before its QApplication is made. The names fix the
// program's private data folder, where the engine library is written out.
void NameProgram();

// The whole run of the editor once the QApplication exists: the command line,
// Qt's Russian translations, then StartUp (unsaved work kept in the per-user
// data folder's "recovery" folder), ApplyCommandLine, the question about work
// an editor that ended without saving left behind (OfferRecovery), EventLoop
// and ShutDown. Returns the exit status: 0, also after the fatal
// path of start-up; 2 for arguments it cannot take (said on stderr).
// `started`, when given, is called once start-up is over and the command line
// applied, before the recovery question (a test build drives the editor
// through it).
int RunProgram(QApplication& qt, Dialogs& dialogs,
               const std::function<void(Application&)>& started = {});

} // namespace dover
