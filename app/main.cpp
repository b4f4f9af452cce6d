// dover444: the light animation editor for 4x4x4 LED cubes.
#include "app/EffectDialog.h"
#include "app/Program.h"
#include "cli/CommandLine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    dover::NameProgram();
    if (dover::IsCommand(argc, argv)) {
        return dover::RunCommand(argc, argv, dover::CommandHooks());
    }
    QApplication qt(argc, argv);
    dover::ProgramDialogs dialogs;
    return dover::RunProgram(qt, dialogs);
}
