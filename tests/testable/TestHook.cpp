/*
 * Lets a test drive the real editor as a child process: questions and messages are printed on
 * standard output, questions are answered from the DOVER444_TEST_ANSWERS list, and commands arrive
 * on standard input. Attach sets a notifier on standard input; each time it fires, ReadCommands
 * reads what is there, cuts it into whole lines and passes each to Run, then prints "done". Run
 * reaches into the application through Inside, and pause-writing uses RecoveryKeeperProbe to stop
 * the recovery writer halfway. Commands are taken only after Attach, and the application must
 * outlive the hook.
 */
#include "tests/testable/TestHook.h"

#include "app/Application.h"
#include "tests/support/ApplicationProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace dover {

// The one door into the recovery writer that only test builds open: the
// product never defines this class.
struct RecoveryKeeperProbe {
    // Only stores the callback, replacing any earlier one; the keeper calls it partway through a
    // write.
    static void PauseHalfway(RecoveryKeeper& keeper, std::function<void()> halfway) {
        keeper.WriteHalfDone = std::move(halfway);
    }
};

namespace {

// Line breaks become blanks so each message stays on one output line for the test to read; the
// flush sends it through the pipe at once instead of when the buffer fills.
void Say(const QString& line) {
    QString flat = line;
    flat.replace(u'\n', u' ');
    std::fputs(qPrintable(flat + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

// Empty entries are skipped, so "yes,,no" gives two answers.
TestHook::TestHook()
    : Answers(qEnvironmentVariable("DOVER444_TEST_ANSWERS").split(u',', Qt::SkipEmptyParts)) {}

TestHook::~TestHook() = default;

void TestHook::Attach(Application& app) {
    App = &app;
    // The notifier fires whenever standard input has bytes to read; using Input as the
    // connection's context ends the connection with the notifier.
    Input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(Input.get(), &QSocketNotifier::activated, Input.get(),
                     [this] { ReadCommands(); });
}

QMessageBox::StandardButton TestHook::Ask(QWidget*, const QString&, const QString& text,
                                          QMessageBox::Icon, QMessageBox::StandardButtons,
                                          QMessageBox::StandardButton defaultButton) {
    Say(QStringLiteral("asked: ") + text);
    if (Answers.isEmpty()) {
        return defaultButton;
    }
    // A word other than yes or no still uses up an answer and gives the default button.
    const QString answer = Answers.takeFirst();
    return answer == QLatin1String("yes")  ? QMessageBox::Yes
           : answer == QLatin1String("no") ? QMessageBox::No
                                           : defaultButton;
}

void TestHook::Tell(QWidget*, const QString&, const QString& text, QMessageBox::Icon) {
    Say(QStringLiteral("told: ") + text);
}

void TestHook::ReadCommands() {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A read gives 0 at end of file and a negative count on error; disabling the notifier stops it
    // firing again and again on a closed pipe.
    if (got <= 0) {
        Input->setEnabled(false); // the test closed its end
        return;
    }
    // A command may arrive split across reads, so bytes after the last newline wait in Pending;
    // "led 3\nfra" runs "led 3" and keeps "fra".
    Pending.append(buffer, got);
    for (qsizetype end = Pending.indexOf('\n'); end >= 0; end = Pending.indexOf('\n')) {
        const QString command = QString::fromUtf8(Pending.left(end)).trimmed();
        Pending.remove(0, end + 1);
        Run(command);
        Say(QStringLiteral("done ") + command);
    }
}

void TestHook::Run(const QString& command) {
    const QString verb = command.section(u' ', 0, 0);
    const QString rest = command.section(u' ', 1);
    // A led command outside editing, and an unknown verb, do nothing but still get their "done"
    // line.
    if (verb == QLatin1String("led") && Inside(*App).Display.IsEditing()) {
        Inside(*App).Canvas.ClickLed(rest.toInt());
    } else if (verb == QLatin1String("action")) {
        for (QAction* action : Inside(*App).Window->findChildren<QAction*>()) {
            // Only the first enabled action whose text without "&" matches is triggered.
            if (action->text().remove(u'&') == rest && action->isEnabled()) {
                action->trigger();
                break;
            }
        }
    } else if (verb == QLatin1String("frames")) {
        QStringList frames;
        for (std::size_t i = 0; i < Inside(*App).Frames.FrameCount(); ++i) {
            const Frame frame = Inside(*App).Frames.FrameAt(i);
            frames << QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes).toHex());
        }
        Say(QStringLiteral("frames %1 current %2 modified %3 title %4")
                .arg(frames.join(u' '))
                .arg(Inside(*App).Frames.CurrentIndex())
                .arg(Inside(*App).Window->isWindowModified() ? 1 : 0)
                .arg(Inside(*App).Ui.Title()));
    } else if (verb == QLatin1String("frame-time")) {
        // With a value: typed into the frame-time field, which is then left.
        if (!rest.isEmpty()) {
            // Selecting all and then inserting replaces the field's text; Commit then applies it
            // as leaving the field would.
            auto* field = qobject_cast<QLineEdit*>(Inside(*App).Ui.Widget(FrameTimeField));
            field->selectAll();
            field->insert(rest);
            Inside(*App).TimeField.Commit();
        }
        Say(QStringLiteral("frame-time %1").arg(Inside(*App).Document.FrameTime()));
    } else if (verb == QLatin1String("recovery-file")) {
        Say(QStringLiteral("recovery-file ") + Inside(*App).Recovery.RecoveryPath());
    } else if (verb == QLatin1String("pause-writing")) {
        // The callback never returns, so the write blocks there for good; the test waits for
        // "paused" and then kills the process.
        RecoveryKeeperProbe::PauseHalfway(Inside(*App).Recovery, [] {
            Say(QStringLiteral("paused"));
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        });
    }
}

} // namespace dover
