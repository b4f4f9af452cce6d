// The editor exactly as dover444 starts it (the same libraries, the same
// start-up and event loop), with one watcher added from outside: it reports the
// first paint of the main window, then closes the window the way the user
// would, so the editor ends through its own close path.
//
//   dover444_probe [ARGUMENTS]              prints "painted" once the window is
//                                           on screen
//   dover444_probe [ARGUMENTS] --grab FILE  also saves what the screen shows of
//                                           the window (the program's parser
//                                           never sees --grab)
#include "FirstPaint.h"
#include "app/EffectDialog.h"
#include "app/Program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    dover::NameProgram();
    // --grab FILE is the probe's own: the program's parser does not see it.
    QString grabPath;
    if (argc >= 3 && std::strcmp(argv[argc - 2], "--grab") == 0) {
        grabPath = QString::fromLocal8Bit(argv[argc - 1]);
        argc -= 2;
        argv[argc] = nullptr;
    }
    QApplication qt(argc, argv);
    int status = 0;
    FirstPaint probe([&grabPath, &status](QWidget* window) {
        if (!grabPath.isEmpty()) {
            QThread::msleep(200); // let the X server settle before reading it back
            const QPixmap shot = window->screen()->grabWindow(window->winId());
            if (!shot.save(grabPath, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(grabPath));
                status = 1;
            }
        }
        SayPainted();
        window->close();
    });

    dover::ProgramDialogs dialogs;
    const int runStatus = dover::RunProgram(qt, dialogs);
    return status != 0 ? status : runStatus;
}
