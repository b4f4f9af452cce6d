#pragma once

// What the install and package tests share: the files an install puts below
// its prefix, and running a tool to its end.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace dover::test {

// Every file below the install prefix (below /usr in the package), sorted.
inline QStringList InstalledFiles() {
    QStringList files = {
        QStringLiteral("bin/dover444"),
        QStringLiteral(DOVER_SCRIPT_ENGINE_FILE), // loaded by the first effect script
        QStringLiteral(DOVER_SONG_READER_FILE),   // loaded by the first song read
        QStringLiteral(DOVER_SOUND_PLAYER_FILE),  // loaded by the first song played
        QStringLiteral("share/applications/dover444.desktop"),
        QStringLiteral("share/metainfo/" DOVER_APPSTREAM_ID ".metainfo.xml"),
        QStringLiteral("share/mime/packages/dover444.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/dover444.svg"),
        QStringLiteral("share/doc/dover444/README.md"),
        QStringLiteral("share/doc/dover444/COPYING"),
        QStringLiteral("share/doc/dover444/copyright"),
        QStringLiteral("share/doc/dover444/changelog.gz"),
        QStringLiteral("share/man/man1/dover444.1.gz"),
        QStringLiteral("share/man/ru/man1/dover444.1.gz"),
    };
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/dover444.png").arg(size);
    }
    // The examples, the effect scripts' folder included.
    const QDir examples(QStringLiteral(DOVER_SOURCE_DIR "/examples"));
    QDirIterator example(examples.path(), QDir::Files, QDirIterator::Subdirectories);
    while (example.hasNext()) {
        files << QStringLiteral("share/doc/dover444/examples/") +
                     examples.relativeFilePath(example.next());
    }
    files.sort();
    return files;
}

// Every file below `folder`, relative to it, sorted.
inline QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// What only a test build holds: the variables the test hook read, and the
// engine's read-back entry (its name is in any file that carries a copy of
// the test engine, as the program carries its engine's bytes).
inline const QList<QByteArray>& TestHookTraces() {
    static const QList<QByteArray> traces = {"DOVER444_TEST_HOOK", "DOVER444_TEST_ANSWERS",
                                             "b3dTestReadBackBuffer"};
    return traces;
}

// "FILE: TRACE" for every trace of a test build in the files below `folder`
// (or in the file `folder`), sorted; empty when there is none. The
// documentation (share/doc/, where the README tells developers of the hook)
// is not looked at.
inline QStringList TestHookTracesBelow(const QString& folder) {
    QStringList found;
    const QStringList files =
        QFileInfo(folder).isFile() ? QStringList{QString()} : FilesBelow(folder);
    for (const QString& file : files) {
        if (file.contains(QLatin1String("share/doc/"))) {
            continue;
        }
        QFile read(file.isEmpty() ? folder : QDir(folder).filePath(file));
        if (!read.open(QIODevice::ReadOnly)) {
            found << file + QStringLiteral(": unreadable");
            continue;
        }
        const QByteArray bytes = read.readAll();
        for (const QByteArray& trace : TestHookTraces()) {
            if (bytes.contains(trace)) {
                found << file + QStringLiteral(": ") + QString::fromLatin1(trace);
            }
        }
    }
    return found;
}

struct ToolRun {
    int Status = -1;   // -1: it could not be started or did not end normally
    QByteArray Output; // standard output
    QByteArray Errors; // standard error
};

// Runs `program` to its end (at most two minutes), with `environment` added to
// this process's own.
inline ToolRun RunTool(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment = {}) {
    QProcess tool;
    QProcessEnvironment merged = QProcessEnvironment::systemEnvironment();
    merged.insert(environment);
    tool.setProcessEnvironment(merged);
    tool.start(program, arguments);
    ToolRun run;
    if (tool.waitForStarted() && tool.waitForFinished(120000) &&
        tool.exitStatus() == QProcess::NormalExit) {
        run.Status = tool.exitCode();
    }
    run.Output = tool.readAllStandardOutput();
    run.Errors = tool.readAllStandardError();
    return run;
}

// What a failed run said, for the test's failure message.
inline QByteArray Said(const QString& program, const ToolRun& run) {
    return program.toLocal8Bit() + " ended with " + QByteArray::number(run.Status) + ":\n" +
           run.Output + run.Errors;
}

} // namespace dover::test
