#include "app/Program.h"

#include "app/Application.h"
#include "app/Translations.h"
#include "cli/CommandLine.h"
#include "editor/GifExport.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>

namespace dover {

void NameProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("Dover"));
    QCoreApplication::setApplicationName(QStringLiteral("dover444"));
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
            line.Error = QStringLiteral("unknown option %1").arg(argument);
            return line;
        } else if (!line.OpenPath.isEmpty()) {
            line.Error = QStringLiteral("one animation file at most, not %1 and %2")
                             .arg(line.OpenPath, argument);
            return line;
        } else {
            line.OpenPath = argument;
        }
    }
    return line;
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

int RunProgram(QApplication& qt, Dialogs& dialogs) {
    const CommandLine line = ParseCommandLine(qt.arguments().mid(1));
    if (!line.Error.isEmpty()) {
        std::fprintf(stderr, "dover444: %s\nusage: dover444 [FILE.444]\n", qPrintable(line.Error));
        return 2;
    }
    LoadTranslations(qt);
    QSettings settings;
    Application app(dialogs, &settings);
    int status = 0;
    if (app.StartUp()) {
        if (!line.OpenPath.isEmpty()) {
            app.Files.OpenAnimationFile(line.OpenPath);
        }
        status = app.EventLoop();
    }
    app.ShutDown();
    return status;
}

} // namespace dover
