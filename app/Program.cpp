#include "app/Program.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "cli/CommandLine.h"
#include "editor/GifExport.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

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
        return {
            SaveAnimationGif(path, animation.frames, animation.durations, choice,
                             [](const Frame& frame, int side) { return CubePicture(frame, side); })
                .message()};
    };
    return hooks;
}

namespace {

// Runs `then` once, from the event loop, after the first paint of `window`
// (the paint pass over, so the picture is on its way to the screen). Nothing
// when the window goes unpainted.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), Then(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Seen) {
            Seen = true;
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Then();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> Then;
    bool Seen = false;
};

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

} // namespace

void ApplyCommandLine(Application& app, const CommandLine& line) {
    if (!line.OpenPath.isEmpty()) {
        app.OpenFile(line.OpenPath);
    }
    if (!line.CubePort.isEmpty()) {
        app.ConnectCube(line.CubePort, line.CubeBaud != 0 ? line.CubeBaud : DefaultBaudRate);
    }
}

int RunProgram(QApplication& qt, Dialogs& dialogs,
               const std::function<void(Application&)>& started) {
    const CommandLine line = ParseCommandLine(qt.arguments().mid(1));
    if (!line.Error.isEmpty()) {
        // IsCommand has sent wrong arguments to RunCommand already; this
        // is for a caller that did not ask it.
        std::fprintf(stderr, "dover444: %s\n%s", qPrintable(line.Error), qPrintable(EditorUsage()));
        return ExitWrongUsage;
    }
    UseProgramStyle();
    QSettings settings;
    Application app(dialogs, &settings);
    int status = 0;
    if (app.StartUp()) {
        ApplyCommandLine(app, line);
        // What can wait until the window is on the screen: the recovery
        // folder's lock (synced to the disk) and writer, and the question
        // about work other editors left behind.
        AfterFirstPaint(app.MainWidget(), [&app, &started] {
            app.KeepUnsavedWork(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/recovery"));
            if (started) {
                started(app);
            }
            app.OfferRecovery();
        });
        status = app.EventLoop();
    }
    app.ShutDown();
    return status;
}

} // namespace dover
