#include "app/Program.h"

#include "app/Application.h"
#include "app/TestHook.h"
#include "cli/CommandLine.h"
#include "editor/GifExport.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace dover {

void NameProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("Dover"));
    QCoreApplication::setApplicationName(QStringLiteral("dover444"));
}

CommandLineHooks CommandHooks() {
    CommandLineHooks hooks;
    hooks.exportGif = [](const CommandAnimation& animation, const QString& path,
                         const QStringList& options) -> HookAnswer {
        GifChoice choice;
        if (const QString problem = ReadGifOptions(options, choice); !problem.isEmpty()) {
            return {problem, true};
        }
        // The 3D view draws without a display, but without its layer letters:
        // text needs the GUI application the command line does without.
        return {SaveAnimationGif(
            path, animation.frames, animation.durations, choice,
            [](const Frame& frame, int side) { return CubePicture(frame, side); })};
    };
    return hooks;
}

void ApplyCommandLine(Application& app, const CommandLine& line) {
    if (!line.OpenPath.isEmpty()) {
        app.Files.OpenAnimationFile(line.OpenPath);
    }
    if (!line.CubePort.isEmpty()) {
        app.Cube.ConnectCube(line.CubePort, line.CubeBaud != 0 ? line.CubeBaud : DefaultBaudRate);
    }
}

int RunProgram(QApplication& qt, Dialogs& dialogs) {
    const CommandLine line = ParseCommandLine(qt.arguments().mid(1));
    if (!line.Error.isEmpty()) {
        // IsCommand has sent wrong arguments to RunCommand already; this
        // is for a caller that did not ask it.
        std::fprintf(stderr, "dover444: %s\n%s", qPrintable(line.Error), qPrintable(EditorUsage()));
        return ExitWrongUsage;
    }
    QSettings settings;
    const std::unique_ptr<TestHook> hook = TestHook::FromEnvironment();
    Application app(hook ? *hook : dialogs, &settings,
                    QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                        QStringLiteral("/recovery"));
    int status = 0;
    if (app.StartUp()) {
        ApplyCommandLine(app, line);
        if (hook) {
            hook->Attach(app);
        }
        app.Recovery.OfferRecovery();
        status = app.EventLoop();
    }
    app.ShutDown();
    return status;
}

} // namespace dover
