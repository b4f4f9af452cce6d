#pragma once

// A way for tests to drive the real program from outside, as a child process
// on the offscreen platform where no one can click. It lives only in
// dover444-testable, the program built again for tests with this hook; the
// program that is installed and packaged has none.
//
// Every question and message goes to the standard output ("asked: TEXT",
// "told: TEXT", line breaks as blanks) and questions are answered from
// DOVER444_TEST_ANSWERS, a comma-separated list used in turn ("yes", "no";
// once it runs out, the default button). The other dialogs are Qt's.
//
// Commands come on the standard input, one a line; each is answered with a
// line "done COMMAND" once it ran:
//   led N          LED N of the current frame clicked (as in the 3D view)
//   action TEXT    the menu action shown as TEXT (without "&") triggered
//   frames         prints "frames HEX… current N modified 0|1 title TITLE"
//   recovery-file  prints "recovery-file PATH"
//   pause-writing  the next recovery write stops for good once half of the
//                  file is written, after printing "paused"

#include "app/EffectDialog.h"

#include <QByteArray>

#include <memory>

class QSocketNotifier;

namespace dover {

class Application;

class TestHook : public ProgramDialogs {
public:
    // The answers taken from DOVER444_TEST_ANSWERS.
    TestHook();
    ~TestHook() override;

    // Starts taking commands for `app`, which must outlive the hook's use.
    void Attach(Application& app);

    QMessageBox::StandardButton Ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void Tell(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::Icon icon) override;

private:
    void ReadCommands();
    void Run(const QString& command);

    Application* App = nullptr;
    std::unique_ptr<QSocketNotifier> Input;
    QByteArray Pending;
    QStringList Answers;
};

} // namespace dover
