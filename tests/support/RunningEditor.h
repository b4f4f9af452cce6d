#pragma once

// The real editor started as a child process, for tests that look at it from
// outside: which libraries and files it has mapped once start-up is over. The
// editor has no way to end by itself; the test kills it when it has looked.
// Tests that look at the program as shipped start dover444; tests that drive it
// through the test hook start dover444-testable (tests/testable), the same
// program with the hook, which only the tests build.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <optional>

namespace dover::test {

// The process's memory map: every library and mapped file, one a line.
inline QString ReadMaps(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

// Starts `program` in `folder` on Qt's offscreen platform, with its private data
// folder (where the engine library is written out) below `dataHome`.
inline bool StartEditor(QProcess& editor, const QString& program, const QString& folder,
                        const QString& dataHome) {
    editor.setProgram(program);
    editor.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // The settings (the recent files) in the same folder: never the user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome);
    editor.setProcessEnvironment(environment);
    editor.start();
    return editor.waitForStarted();
}

// The editor's memory map once start-up is over: the engine library loaded from
// below `dataHome`, then the rest of start-up (the window, its plugins) and
// some idle time. Nothing when the engine is not loaded within 30 s or the
// editor ends.
inline std::optional<QString> MapsAfterStartUp(const QProcess& editor, const QString& dataHome) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && editor.state() == QProcess::Running) {
        if (ReadMaps(editor.processId()).contains(dataHome)) {
            QTest::qWait(1500);
            if (editor.state() != QProcess::Running) {
                break;
            }
            return ReadMaps(editor.processId());
        }
        QTest::qWait(20);
    }
    return std::nullopt;
}

} // namespace dover::test
