// Frame navigation, the append question, in-window playback and its timer.
#include "EditorFixture.h"
#include "editor/Playback.h"
#include "tests/support/ApplicationProbe.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

using namespace dover;
using namespace dover::test;

// Running out of memory on demand: the next allocation of exactly this many
// bytes fails. (Not in sanitizer builds, whose allocator must stay its own.)
#if !defined(DOVER_SANITIZED)
#define DOVER_FAILING_NEW 1
namespace {
// Zero means nothing is armed. A test stores a byte count here, and the next allocation of exactly
// that size throws and resets it to zero, so only one allocation fails.
std::size_t FailAllocationOf = 0;
}
// Replacing the global allocation function routes every plain new in the test binary through the
// hook. A request for zero bytes never matches the hook and asks malloc for one byte, so a
// distinct pointer still comes back.
void* operator new(std::size_t size) {
    if (size != 0 && size == FailAllocationOf) {
        FailAllocationOf = 0;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    // A failed malloc is reported as std::bad_alloc, as operator new must do, rather than
    // returning null.
    throw std::bad_alloc();
}
// Both delete forms call std::free because every block came from malloc in the replacement new
// above. The sized form ignores its size.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {

// These are the widgets playback disables while it runs. Their order is the order of the booleans
// in the enabled-state comparisons, so adding or moving one changes those expected lists.
const QList<int> LockedWidgets = {NextButton, PreviousButton, FrameTimeField,
                                  SaveButton, OpenButton,     PreviewCheckBox};

// Several bytes depend on n, so neighbouring frames differ visibly. For n = 2 the bytes are {2,
// 0x12, 0, 0x80, 0, 0, 0x20, 0x01}.
Frame Numbered(std::uint8_t n) {
    return {n, static_cast<std::uint8_t>(n + 0x10), 0,   0x80, 0,
            0, static_cast<std::uint8_t>(n << 4),   0x01};
}

// An animation of `frames` built the way the user builds it (next, Yes),
// its bytes then filled in, with frame `current` being edited.
void MakeAnimation(Editor& editor, const QList<Frame>& frames, int current) {
    // Next on the last frame asks whether to append, so one queued Yes is needed per appended
    // frame. Three frames need two presses and two answers.
    editor.Dialogs.Answers =
        QList<QMessageBox::StandardButton>(frames.size() - 1, QMessageBox::Yes);
    for (int i = 1; i < frames.size(); ++i) {
        editor.Press(NextButton);
    }
    // Bytes are written only after all frames exist, because appending adds blank frames.
    for (int i = 0; i < frames.size(); ++i) {
        Inside(editor.App).Frames.SetFrame(static_cast<std::size_t>(i), frames[i]);
    }
    // After the Next presses the editor stands on the last frame, so Previous walks it back down
    // to `current`.
    for (int i = static_cast<int>(frames.size()) - 1; i > current; --i) {
        editor.Press(PreviousButton);
    }
    // The frame bytes were set straight into the frame store, bypassing the editor's own refresh,
    // so the display is redrawn here before the label and index are checked.
    Inside(editor.App).Display.ShowFrame();
    QCOMPARE(Inside(editor.App).Frames.CurrentIndex(), static_cast<std::size_t>(current));
    QCOMPARE(editor.Text(FrameLabel), FrameLabelText(static_cast<std::size_t>(current)));
}

// The flags come back in the order of `widgets`, so the result compares index by index with a
// literal QList<bool>.
QList<bool> EnabledStates(const Editor& editor, const QList<int>& widgets) {
    QList<bool> states;
    for (int id : widgets) {
        states.append(Inside(editor.App).Ui.IsEnabled(id));
    }
    return states;
}

// The playback canvas as it must look for the lit flags now: the sprites of the
// four layers at y = 96, 164, 220, 288 plus 32 per row, painted in CellList
// order, later over earlier, black where no sprite is opaque.
bool ShowsPlaybackOf(const Editor& editor, const QImage& canvas) {
    // These are the top y of each of the four layers; each row of a layer lies 32 pixels lower.
    static constexpr std::array<int, 4> LayerTop = {96, 164, 220, 288};
    // `expected` holds the colour each pixel must have. In `known`, 255 means the pixel is checked
    // and 0 means it is skipped.
    QImage expected(224, 512, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QImage known(224, 512, QImage::Format_Grayscale8);
    known.fill(255);
    const CellList& cells = Inside(editor.App).Canvas.Cells();
    // Entries are painted in CellList order, so a later cell's opaque pixels overwrite an earlier
    // one's.
    for (int entry = 0; entry < 64; ++entry) {
        const LedCell& cell = cells[static_cast<std::size_t>(entry)];
        const QImage& sprite =
            Inside(editor.App).Images.Picture(cell.lit != 0 ? LedOnPicture : LedOffPicture);
        const QPoint at(cell.x, LayerTop[static_cast<std::size_t>(EntryLayer(entry))] +
                                    32 * EntryRow(entry));
        for (int y = 0; y < sprite.height(); ++y) {
            for (int x = 0; x < sprite.width(); ++x) {
                const int alpha = qAlpha(sprite.pixel(x, y));
                // Fully opaque sprite pixels set the expected colour. Partly transparent ones
                // depend on blending, so they are marked unknown and stay unchecked even if a
                // later sprite covers them. Fully transparent pixels change nothing.
                if (alpha == 255) {
                    expected.setPixel(at + QPoint(x, y), sprite.pixel(x, y));
                } else if (alpha != 0) {
                    known.setPixel(at + QPoint(x, y), 0);
                }
            }
        }
    }
    // Converting to RGB32 and masking with 0xFFFFFF compares only the colour channels, whatever
    // the canvas format or alpha.
    const QImage shown = canvas.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 224; ++x) {
            if (qGray(known.pixel(x, y)) != 0 &&
                (shown.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Only the hex texts and lit flags are compared, not pixels. The copy keeps the current cells'
// positions and takes its lit flags from `frame`.
void ExpectFrameShown(const Editor& editor, const Frame& frame) {
    QCOMPARE(editor.HexTexts(), HexTextsOf(frame));
    CellList expected = Inside(editor.App).Canvas.Cells();
    LoadLitFlags(frame, expected);
    for (std::size_t entry = 0; entry < 64; ++entry) {
        QCOMPARE(Inside(editor.App).Canvas.Cells()[entry].lit, expected[entry].lit);
    }
}

} // namespace

class TestPlayback : public EditorTestCase {
    Q_OBJECT

private slots:

    // Cancel stands for the dialog being closed, and must leave the animation as No does.
    void nextOnTheLastFrameAsks_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addRow("No") << QMessageBox::No;
        QTest::addRow("Yes") << QMessageBox::Yes;
        QTest::addRow("closed") << QMessageBox::Cancel;
    }
    void nextOnTheLastFrameAsks() {
        QFETCH(QMessageBox::StandardButton, answer);
        const bool yes = answer == QMessageBox::Yes;
        // An LED lit on frame 0 shows whether the display moved on.
        Ed->Click(Centre(Inside(Ed->App).Canvas.Cells()[0]));
        Ed->Dialogs.Answers = {answer};
        Ed->Press(NextButton);

        QCOMPARE(Ed->Dialogs.Asked.size(), 1);
        const ShownBox& asked = Ed->Dialogs.Asked.first();
        QCOMPARE(asked.Title, QString());
        QCOMPARE(asked.Text, QStringLiteral("Добавить пустой кадрик ?"));
        QCOMPARE(asked.Icon, QMessageBox::Question);
        QCOMPARE(asked.Buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.DefaultButton, QMessageBox::No);

        // Only Yes appends and moves to frame 1. Byte 0 of frame 0 stays 1 from the click either
        // way.
        QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{yes ? 2u : 1u});
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{yes ? 1u : 0u});
        QCOMPARE(Inside(Ed->App).Frames.FrameByte(0, 0), std::uint8_t{1});
        QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(yes ? 1 : 0));
        // After Yes the new frame is blank. Otherwise frame 0 stays shown with its one lit LED.
        ExpectFrameShown(*Ed, yes ? Frame{} : Frame{1, 0, 0, 0, 0, 0, 0, 0});
        QCOMPARE(Inside(Ed->App).Ui.IsEnabled(PreviousButton), yes);
        QCOMPARE(Inside(Ed->App).Ui.IsEnabled(PlayButton), yes);
        // The cell at {46, 0} on the layer canvas shows the off sprite once the blank frame is
        // shown, and the on sprite otherwise.
        QVERIFY(ShowsPicture(Inside(Ed->App).Canvas.LayerCanvas(), {46, 0},
                             Inside(Ed->App).Images.Picture(yes ? LedOffPicture : LedOnPicture)));
        QVERIFY(Ed->ViewShowsLayerCanvas());
    }

    void appendWithoutMemorySaysSoAndChangesNothing() {
#ifdef DOVER_FAILING_NEW
        Ed->Click(Centre(Inside(Ed->App).Canvas.Cells()[0]));
        Ed->Dialogs.Answers = {QMessageBox::Yes};
        // Growing the one-frame buffer asks for 16 bytes.
        Ed->Dialogs.OnAnswer = [] { FailAllocationOf = 16; };
        Ed->Press(NextButton);
        Ed->Dialogs.OnAnswer = nullptr;
        // The counter being back at zero proves the armed 16-byte allocation actually happened
        // during the append.
        QCOMPARE(FailAllocationOf, std::size_t{0});
        // Exactly one message is shown, and nothing below changes: still one frame, frame 0
        // current, its lit byte kept, and Previous and Play disabled.
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY(Ed->Dialogs.Told.first().Text.contains(QStringLiteral("памяти")));
        QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{1});
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{0});
        QCOMPARE(Ed->CurrentBytes(), (Frame{1, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(Ed->Text(FrameLabel), QStringLiteral("Кадр - 0"));
        QVERIFY(!Inside(Ed->App).Ui.IsEnabled(PreviousButton));
        QVERIFY(!Inside(Ed->App).Ui.IsEnabled(PlayButton));
        ExpectFrameShown(*Ed, Frame{1, 0, 0, 0, 0, 0, 0, 0});
#else
        // Without the replacement operator new there is no way to make one allocation fail.
        QSKIP("allocation failures are not simulated under the sanitizers");
#endif
    }

    void nextWithinTheAnimationAsksNothing() {
        MakeAnimation(*Ed, {Numbered(1), Numbered(2), Numbered(3)}, 0);
        QVERIFY(!Inside(Ed->App).Ui.IsEnabled(PreviousButton));
        // Clearing the questions raised while MakeAnimation appended means an empty list after the
        // press proves Next asked nothing.
        Ed->Dialogs.Asked.clear();
        Ed->Press(NextButton);
        QVERIFY(Ed->Dialogs.Asked.isEmpty());
        QCOMPARE(Ed->Text(FrameLabel), QStringLiteral("Кадр - 1"));
        QVERIFY(Inside(Ed->App).Ui.IsEnabled(PreviousButton));
        ExpectFrameShown(*Ed, Numbered(2));
    }

    void previous_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("previousStaysEnabled");
        QTest::addRow("from frame 1") << 1 << false;
        QTest::addRow("from frame 2") << 2 << true;
    }
    void previous() {
        QFETCH(int, from);
        QFETCH(bool, previousStaysEnabled);
        MakeAnimation(*Ed, {Numbered(1), Numbered(2), Numbered(3)}, from);
        Ed->Press(PreviousButton);
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), static_cast<std::size_t>(from - 1));
        QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(static_cast<std::size_t>(from - 1)));
        // From frame 1, Previous lands on frame 0 and disables itself. From frame 2, it lands on
        // frame 1 and stays enabled.
        QCOMPARE(Inside(Ed->App).Ui.IsEnabled(PreviousButton), previousStaysEnabled);
        // Frame i holds Numbered(i + 1), so frame from - 1 shows Numbered(from).
        ExpectFrameShown(*Ed, Numbered(static_cast<std::uint8_t>(from)));
        QVERIFY(Ed->ViewShowsLayerCanvas());
    }

    void playFromFrameTwoOfFour() {
        const QList<Frame> frames = {Numbered(1), Numbered(2), Numbered(3), Numbered(4)};
        MakeAnimation(*Ed, frames, 2);
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000")); // no tick of its own
        Ed->Press(PlayButton);
        QVERIFY(Inside(Ed->App).Player.IsPlaying());
        // Until the first tick the editor still shows frame 2.
        QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(2));
        QVERIFY(Ed->ViewShowsLayerCanvas());

        // Ticks are driven by hand. The first shows the current frame 2, then 3, then wraps past
        // the last of four to 0, 1 and 2.
        for (int shown : {2, 3, 0, 1, 2}) {
            Ed->App.Dispatch(EventKind::Timer, -1, SubKind::Other);
            QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(static_cast<std::size_t>(shown)));
            ExpectFrameShown(*Ed, frames[shown]);
            QVERIFY(ShowsPlaybackOf(*Ed, *Inside(Ed->App).Player.PlaybackPicture()));
            QVERIFY(ShowsPlaybackOf(*Ed, Inside(Ed->App).Ui.CanvasPicture()));
        }
        // Playback changes neither the edited index nor the stored bytes.
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{2});
        QCOMPARE(Inside(Ed->App).Frames.FrameAt(0), frames[0]);

        // Stopping brings back frame 2, its hex texts, and sprites that match the lit flags.
        Ed->Press(PlayButton);
        QVERIFY(!Inside(Ed->App).Player.IsPlaying());
        QVERIFY(!Inside(Ed->App).Player.WindowTimer().isActive());
        QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(2));
        ExpectFrameShown(*Ed, frames[2]);
        QVERIFY(Ed->ViewShowsLayerCanvas());
        QVERIFY(SpritesFollowLitFlags(*Ed));
    }

    void enabledStatesDuringAndAfterPlayback_data() {
        QTest::addColumn<int>("from");
        QTest::addRow("from frame 0") << 0;
        QTest::addRow("from frame 2") << 2;
    }
    void enabledStatesDuringAndAfterPlayback() {
        QFETCH(int, from);
        MakeAnimation(*Ed, {Numbered(1), Numbered(2), Numbered(3)}, from);
        Ed->Press(PlayButton);
        // All six locked widgets are disabled, while Play stays enabled and checked so it can stop
        // playback.
        QCOMPARE(EnabledStates(*Ed, LockedWidgets), QList<bool>(6, false));
        QVERIFY(Inside(Ed->App).Ui.IsEnabled(PlayButton));
        QVERIFY(Inside(Ed->App).Ui.IsChecked(PlayButton));
        // One tick shows a frame before the stop, so restoring the editor is exercised after
        // playback has moved.
        Inside(Ed->App).Player.PlaybackTick();

        Ed->Press(PlayButton);
        QVERIFY(!Inside(Ed->App).Ui.IsChecked(PlayButton));
        QVERIFY(Inside(Ed->App).Ui.IsEnabled(PlayButton));
        // Previous comes back only when playback did not start on frame 0.
        QCOMPARE(EnabledStates(*Ed, LockedWidgets),
                 QList<bool>({true, from != 0, true, true, true, true}));
    }

    void canvasClicksDuringPlaybackAreIgnored() {
        MakeAnimation(*Ed, {Numbered(1), Numbered(2)}, 0);
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000")); // no tick of its own
        Ed->Press(PlayButton);
        Inside(Ed->App).Player.PlaybackTick();
        Inside(Ed->App).Player.PlaybackTick(); // showing frame 1 while frame 0 is edited
        // An unchanged revision proves the click altered no frame bytes.
        const std::uint64_t revision = Inside(Ed->App).Frames.Revision();
        const QImage shown = Inside(Ed->App).Ui.CanvasPicture();
        Ed->Click(Centre(Inside(Ed->App).Canvas.Cells()[0]));
        QCOMPARE(Inside(Ed->App).Frames.Revision(), revision);
        QCOMPARE(Inside(Ed->App).Ui.CanvasPicture(), shown);
        ExpectFrameShown(*Ed, Numbered(2));
        Ed->Press(PlayButton);
        // After stopping, the edited frame 0, Numbered(1), is shown, untouched by the ignored
        // click.
        ExpectFrameShown(*Ed, Numbered(1));
    }

    // FramePeriod adds 5 to the number and clamps at INT_MAX. Empty and "0" give 5, and "100"
    // gives 105. 2147483642 + 5 is exactly INT_MAX, and larger texts, including ones past 32 or 64
    // bits, stay at INT_MAX.
    void framePeriod_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("period");
        QTest::addRow("empty") << "" << 5;
        QTest::addRow("zero") << "0" << 5;
        QTest::addRow("initial") << "100" << 105;
        QTest::addRow("longest") << "2147483642" << INT_MAX;
        QTest::addRow("one past the longest") << "2147483643" << INT_MAX;
        QTest::addRow("32-bit wrap to 0") << "4294967291" << INT_MAX;
        QTest::addRow("64-bit overflow") << "99999999999999999999999" << INT_MAX;
    }
    void framePeriod() {
        QFETCH(QString, text);
        QFETCH(int, period);
        QCOMPARE(FramePeriod(text), period);

        // Playback runs window timer 0 at that period.
        MakeAnimation(*Ed, {Numbered(1), Numbered(2)}, 0);
        Inside(Ed->App).Ui.SetText(FrameTimeField, text);
        Ed->Press(PlayButton);
        QTimer& timer = Inside(Ed->App).Player.WindowTimer();
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), period);
        // Playback asks for a precise timer, so short periods are not coarsened by Qt.
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);
        Ed->Press(PlayButton);
        QVERIFY(!timer.isActive());
    }

    // With more than one frame selected playback plays the selected frames in
    // a loop, from the current one when it is among them; with one, the whole
    // animation from the current frame.
    void playsTheSelection_data() {
        QTest::addColumn<QList<int>>("selected"); // the first, Shift to the second, Ctrl the rest
        QTest::addColumn<QList<int>>("played");
        // Each played list gives the frame index shown at each tick, starting with the first tick
        // after Play. A single selected frame loops through all six frames.
        QTest::addRow("one frame: the whole animation")
            << QList<int>{3} << QList<int>{3, 4, 5, 0, 1, 2, 3};
        QTest::addRow("a run") << QList<int>{1, 3} << QList<int>{3, 1, 2, 3, 1};
        QTest::addRow("runs apart") << QList<int>{0, 1, 4} << QList<int>{4, 0, 1, 4, 0};
    }
    void playsTheSelection() {
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, played);
        MakeAnimation(
            *Ed, {Numbered(1), Numbered(2), Numbered(3), Numbered(4), Numbered(5), Numbered(6)},
            selected.first());
        FrameSelection selection = Inside(Ed->App).Document.Selection();
        selection.Click(static_cast<std::size_t>(selected.first()));
        if (selected.size() > 1) {
            selection.ExtendTo(static_cast<std::size_t>(selected[1]));
        }
        for (const int frame : selected.mid(2)) {
            selection.Toggle(static_cast<std::size_t>(frame));
        }
        Inside(Ed->App).Document.Select(selection);
        QList<int> shown;
        // The viewer records each shown index. The list is cleared after Play, so only the
        // hand-driven ticks count.
        const int key = Inside(Ed->App).Display.AddFrameViewer(
            [&](const ShownFrame& frame) { shown << static_cast<int>(frame.Index); });
        Ed->Press(PlayButton);
        shown.clear();
        for (qsizetype tick = 0; tick < played.size(); ++tick) {
            Inside(Ed->App).Player.PlaybackTick();
        }
        Inside(Ed->App).Display.RemoveFrameViewer(key);
        QCOMPARE(shown, played);
        Ed->Press(PlayButton);
        // Playback leaves the selection as it was set.
        QCOMPARE(Inside(Ed->App).Document.Selection(), selection);
    }

    // In-window playback keeps each frame with a duration of its own for that
    // long and the others for the period: the timer is set after every frame
    // shown, and measured loosely over a real run.
    void framesWithTheirOwnDurationStayThatLong() {
        MakeAnimation(*Ed, {Numbered(1), Numbered(2), Numbered(3)}, 0);
        // A time of 10 gives a period of 15. Frame 1 is given its own 300.
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("10"));
        Inside(Ed->App).Frames.SetDurations(1, 1, 300);
        Ed->Press(PlayButton);
        QTimer& timer = Inside(Ed->App).Player.WindowTimer();
        QCOMPARE(timer.interval(), 15); // before the first frame: the period
        QList<int> intervals;
        for (int tick = 0; tick < 4; ++tick) {
            Inside(Ed->App).Player.PlaybackTick();
            intervals << timer.interval();
        }
        // The interval is set for the frame just shown. Frame 0 gets 15, frame 1 gets 300, and
        // frames 2 and 0 get 15.
        QCOMPARE(intervals, QList<int>({15, 300, 15, 15}));

        // The same through the event loop: when each frame came on.
        QList<std::pair<std::size_t, qint64>> shown;
        QElapsedTimer clock;
        clock.start();
        const int key = Inside(Ed->App).Display.AddFrameViewer([&](const ShownFrame& frame) {
            shown.append({frame.Index, clock.elapsed()});
        });
        // This waits, for up to ten seconds, until five frames have come on from the real timer.
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 5, 10000);
        Inside(Ed->App).Display.RemoveFrameViewer(key);
        Ed->Press(PlayButton);
        // Each gap between showings is how long a frame stayed. Frame 1 must last at least 290,
        // which is 300 less slack, and the others less than that.
        for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
            const qint64 stayed = shown[i + 1].second - shown[i].second;
            if (shown[i].first == 1) {
                QVERIFY2(stayed >= 290, qPrintable(QString::number(stayed)));
            } else {
                QVERIFY2(stayed < 290, qPrintable(QString::number(stayed)));
            }
        }
    }

    // With the preview box checked, Play hands the frames to RunPreview and in-window playback
    // never starts.
    void previewBranchLeavesTheEditorAlone() {
        MakeAnimation(*Ed, {Numbered(1), Numbered(2), Numbered(3)}, 1);
        Inside(Ed->App).Ui.SetChecked(PreviewCheckBox, true);
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        const QList<int> all = LockedWidgets + QList<int>{PlayButton};
        const QList<bool> enabled = EnabledStates(*Ed, all);
        const QStringList hex = Ed->HexTexts();
        const QImage shown = Inside(Ed->App).Ui.CanvasPicture();
        int calls = 0;
        Inside(Ed->App).Player.RunPreview = [&](std::span<const std::uint8_t> buffer,
                                                std::span<const FrameDuration> durations,
                                                int delay) {
            ++calls;
            QCOMPARE(buffer.data(), Inside(Ed->App).Frames.AllBytes().data());
            // Three frames of 8 bytes make 24.
            QCOMPARE(buffer.size(), std::size_t{24});
            // No frame has its own duration, so the list is empty; the delay is FramePeriod("40"),
            // which is 45.
            QVERIFY(durations.empty());
            QCOMPARE(delay, 45);
            QVERIFY(Inside(Ed->App).Ui.IsChecked(PlayButton));
        };
        Ed->Press(PlayButton);
        QCOMPARE(calls, 1);
        QVERIFY(!Inside(Ed->App).Ui.IsChecked(PlayButton));
        QVERIFY(!Inside(Ed->App).Player.IsPlaying());
        QVERIFY(!Inside(Ed->App).Player.WindowTimer().isActive());
        // After the preview returns, the widgets, label, hex texts and canvas are exactly as
        // before the press.
        QCOMPARE(EnabledStates(*Ed, all), enabled);
        QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(1));
        QCOMPARE(Ed->HexTexts(), hex);
        QCOMPARE(Inside(Ed->App).Ui.CanvasPicture(), shown);
    }

    void closingDuringPlaybackEndsTheLoop() {
        // Nothing unsaved, so nothing stands in the way of closing.
        MakeAnimation(*Ed, {Numbered(1), Numbered(2)}, 0);
        Inside(Ed->App).Files.MarkSaved();
        // A time of "0" gives a 5 ms period, so the timer ticks many times before the close.
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("0"));
        Ed->Press(PlayButton);
        int ticks = 0;
        // Counting timeouts shows playback really ran in the event loop.
        QObject::connect(&Inside(Ed->App).Player.WindowTimer(), &QTimer::timeout,
                         Inside(Ed->App).Window.get(), [&ticks] { ++ticks; });
        QTimer::singleShot(60, Inside(Ed->App).Window.get(),
                           [this] { Inside(Ed->App).Window->close(); });
        bool stuck = false;
        // If closing fails to end the loop, the failsafe exits it after ten seconds with `stuck`
        // set.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        QObject::connect(&failsafe, &QTimer::timeout, [&stuck] {
            stuck = true;
            QCoreApplication::exit();
        });
        failsafe.start(10000);
        // The loop ending with 0 from the window's close, with the timer stopped, shows closing
        // ends playback.
        QCOMPARE(Ed->App.EventLoop(), 0);
        QVERIFY(!stuck);
        QVERIFY(ticks > 0);
        QVERIFY(!Inside(Ed->App).Player.WindowTimer().isActive());
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot in order.
QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
