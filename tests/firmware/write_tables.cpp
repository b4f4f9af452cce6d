// Writes the C table of an animation file exactly as a save in the editor
// does, into a folder of its own (the examples stay untouched):
//
//   dover444_write_tables ANIMATION.444 FOLDER   -> FOLDER/<name>.c
//
// The firmware tests build their players from these.
#include "files/AnimationFormat.h"
#include "files/FirmwareExport.h"

#include <QDir>
#include <QString>

#include <cstdio>

using namespace dover;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dover444_write_tables ANIMATION.444 FOLDER\n");
        return 2;
    }
    const QString animation = QString::fromLocal8Bit(argv[1]);
    const AnimationRead read = ReadAnimationFile(animation);
    if (read.problem != AnimationProblem::None) {
        std::fprintf(stderr, "%s: cannot be read as an animation\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot be made\n", argv[2]);
        return 1;
    }
    const QString saved = folder.filePath(FilePart(animation));
    const QString failure = SaveTableFile(FirmwareTable::C, TablePath(FirmwareTable::C, saved),
                                          EffectNameBytes(ExportBasePath(saved)), read.bytes);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
