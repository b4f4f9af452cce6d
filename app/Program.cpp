#include "app/Program.h"

#include "app/Application.h"
#include "cli/CommandLine.h"
#include "editor/GifExport.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace dover {

void NameProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("Dover"));
    QCoreApplication::setApplicationName(QStringLiteral("dover444"));
}

namespace {

// The options, each with the value it takes: the value is checked and stored,
// and the reason it cannot be taken returned (empty when it can).
struct ValueOption {
    const char* Name;
    QString (*Take)(CommandLine& line, const QString& value);
};

constexpr ValueOption ValueOptions[] = {
    {"--cube",
     [](CommandLine& line, const QString& value) {
         line.CubePort = value;
         return value.isEmpty() ? QStringLiteral("--cube needs a port") : QString();
     }},
    {"--baud",
     [](CommandLine& line, const QString& value) {
         bool number = false;
         line.CubeBaud = value.toInt(&number);
         if (number && line.CubeBaud >= MinBaudRate && line.CubeBaud <= MaxBaudRate) {
             return QString();
         }
         return QStringLiteral("--baud takes %1 to %2, not %3")
             .arg(MinBaudRate)
             .arg(MaxBaudRate)
             .arg(value);
     }},
};

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
            const QString name = argument.section(u'=', 0, 0);
            const auto option = std::find_if(
                std::begin(ValueOptions), std::end(ValueOptions),
                [&name](const ValueOption& row) { return name == QLatin1String(row.Name); });
            if (option == std::end(ValueOptions)) {
                line.Error = QStringLiteral("unknown option %1").arg(argument);
                return line;
            }
            QString value;
            if (argument.contains(u'=')) {
                value = argument.section(u'=', 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                line.Error = QStringLiteral("%1 needs a value").arg(name);
                return line;
            }
            line.Error = option->Take(line, value);
            if (!line.Error.isEmpty()) {
                return line;
            }
        } else if (!line.OpenPath.isEmpty()) {
            line.Error = QStringLiteral("one animation file at most, not %1 and %2")
                             .arg(line.OpenPath, argument);
            return line;
        } else {
            line.OpenPath = argument;
        }
    }
    if (line.CubeBaud != 0 && line.CubePort.isEmpty()) {
        line.Error = QStringLiteral("--baud goes with --cube");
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
        app.Files.OpenAnimationFile(line.OpenPath);
    }
    if (!line.CubePort.isEmpty()) {
        app.Cube.ConnectCube(line.CubePort, line.CubeBaud != 0 ? line.CubeBaud : DefaultBaudRate);
    }
}

int RunProgram(QApplication& qt, Dialogs& dialogs,
               const std::function<void(Application&)>& started) {
    const CommandLine line = ParseCommandLine(qt.arguments().mid(1));
    if (!line.Error.isEmpty()) {
        std::fprintf(stderr, "dover444: %s\nusage: dover444 [--cube PORT [--baud N]] [FILE.444]\n",
                     qPrintable(line.Error));
        return 2;
    }
    QSettings settings;
    Application app(dialogs, &settings);
    int status = 0;
    if (app.StartUp()) {
        ApplyCommandLine(app, line);
        // What can wait until the window is on the screen: the recovery
        // folder's lock (synced to the disk) and writer, and the question
        // about work other editors left behind.
        AfterFirstPaint(*app.Window, [&app, &started] {
            app.KeepUnsavedWork(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/recovery"));
            if (started) {
                started(app);
            }
            app.Recovery.OfferRecovery();
        });
        status = app.EventLoop();
    }
    app.ShutDown();
    return status;
}

} // namespace dover
