#pragma once

// The program run as a command in a child process, the way a Makefile runs
// it: no display, its settings (the language) in a folder of the test's own.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace dover::test {

struct CommandRun {
    int status = -1; // -1: it crashed or did not end within the time
    QString out;
    QString err;
};

inline CommandRun RunCommandLine(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder, const QString& configHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    CommandRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace dover::test
