// dover444-testable: the editor exactly as dover444 starts it, plus the test
// hook (TestHook.h), for the tests that drive the real program as a child
// process. Built with the tests only; never installed.
#include "app/EffectDialog.h"
#include "app/Program.h"
#include "cli/CommandLine.h"
#include "tests/testable/TestHook.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    dover::NameProgram();
    if (dover::IsCommand(argc, argv)) {
        return dover::RunCommand(argc, argv, dover::CommandHooks());
    }
    QApplication qt(argc, argv);
    dover::TestHook hook;
    return dover::RunProgram(qt, hook, [&hook](dover::Application& app) { hook.Attach(app); });
}
