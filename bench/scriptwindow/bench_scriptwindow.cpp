// The script window's live preview: from the last key typed to the miniature
// cube playing the new animation of 64 frames, the 300 ms pause included (the
// goal is under 400 ms), against the baseline of the pause alone, a 300 ms
// single-shot timer waited for in the same event loop. What the preview adds
// to the pause is the run (a fresh engine, the helpers, the script, 64 frames)
// and showing the first frame.
//
// Prints `name: value (ratio vs baseline)`. --short: a few rounds, for CI.
#include "app/ScriptWindow.h"
#include "bench/MedianTime.h"
#include "document/Animation.h"
#include "editor/CodeEditor.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace dover;
using namespace dover::bench;

namespace {

// The wave of the examples over 64 frames.
constexpr char Wave[] = "var frames = 64;\n"
                        "function led(x, y, z, t) {\n"
                        "    var height = floor(1.5 + 1.5 * sin((x + t) * PI / 4) *\n"
                        "                       cos((z - t) * PI / 8));\n"
                        "    return y == height;\n"
                        "}\n";

// Runs the event loop until `done` says so.
template <typename Done> void WaitUntil(Done done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ReadShortMode(argc, argv);
    const int rounds = RoundsOf(15, 2);

    Animation document;
    test::ScriptedDialogs dialogs;
    ScriptWindow window(document, dialogs, [](auto&&...) { return false; });
    window.show();
    window.Code().setPlainText(QString::fromLatin1(Wave));
    WaitUntil([&] { return window.IsCurrent(); });
    if (!window.ErrorText().isEmpty() || window.PreviewFrames().size() != 64 * FrameBytes) {
        std::fprintf(stderr, "the script did not make 64 frames: %s\n",
                     qPrintable(window.ErrorText()));
        return 1;
    }
    window.Code().moveCursor(QTextCursor::End);

    const double pause = MedianMs(rounds, [] {
        bool over = false;
        QTimer::singleShot(ScriptPause, [&] { over = true; });
        WaitUntil([&] { return over; });
    });
    std::printf("script_pause_alone_baseline: %.1f ms (1.00 vs baseline)\n", pause);

    bool playing = false;
    QObject::connect(&window, &ScriptWindow::runFinished, [&] { playing = true; });
    const double preview = MedianMs(rounds, [&] {
        playing = false;
        QTest::keyClick(&window.Code(), Qt::Key_Space); // the last key
        WaitUntil([&] { return playing; });
    });
    if (!window.ErrorText().isEmpty() || window.PreviewIndex() == 0) {
        std::fprintf(stderr, "the preview does not play: %s\n", qPrintable(window.ErrorText()));
        return 1;
    }
    std::printf("script_preview_last_key_to_playing_64_frames: %.1f ms (%.2f vs baseline; "
                "goal < 400 ms)\n",
                preview, preview / pause);
    std::printf("script_preview_beyond_the_pause: %.1f ms\n", preview - pause);
    return 0;
}
