// The time view under offscreen Qt: frames as wide as their durations at a
// table of zooms and offsets, what lies under a point, Ctrl+wheel zooming
// about the pointer, the selection's clicks and keys, a million frames of
// which only those in view are read, the waveform, and the beat marks dragged
// and deleted through a document, each one undo step.
#include "audio/AudioAnalysis.h"
#include "document/Animation.h"
#include "editor/FrameOperations.h"
#include "editor/TimeView.h"
#include "editor/TimeViewBinding.h"
#include "editor/Widgets.h"
#include "tests/editor/FrameViewFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

constexpr int ViewWidth = 800;

// Expected start of `frame` when each frame i lasts 100 + i % 7 ms, counted from `offset`; e.g.
// frame 3 from 0 starts at 100 + 101 + 102 = 303. Linear in `frame`, which is fine for the 40
// frames it is asked about.
SongTime StartOf(std::size_t frame, SongTime offset) {
    SongTime start = offset;
    for (std::size_t i = 0; i < frame; ++i) {
        start += static_cast<SongTime>(100 + i % 7);
    }
    return start;
}

void Show(TimeView& view) {
    // The two frame widths are added so that the viewport itself, not the outer widget, is exactly
    // ViewWidth pixels wide; the x values used in the tests rely on that.
    view.resize(ViewWidth + 2 * view.frameWidth(), view.sizeHint().height());
    view.show();
    // Focus is needed so that QTest key clicks sent to the view reach it; waiting for exposure
    // makes geometry and painting real before anything is measured.
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// Members are built in declaration order, so Source and Selection exist before Shown takes them in
// its constructor; reordering them would hand the view unbuilt objects.
struct View {
    explicit View(std::size_t count) : Source(count), Selection(count), Shown(Source, Selection) {
        Show(Shown);
    }
    CountingSource Source;
    FrameSelection Selection;
    TimeView Shown;
};

// A point in the middle of a band: "marks", "frames" or "wave".
int BandY(const TimeView& view, const QString& band) {
    // Bands are stacked top to bottom as marks, frames, wave; any name other than "marks" or
    // "frames" yields the middle of the wave band.
    const int marks = view.MarksBandHeight();
    if (band == u"marks") {
        return marks / 2;
    }
    if (band == u"frames") {
        return marks + view.FramesBandHeight() / 2;
    }
    return marks + view.FramesBandHeight() + view.WaveBandHeight() / 2;
}

void Wheel(TimeView& view, QPoint at, int angle, Qt::KeyboardModifiers modifiers) {
    // Angle 120 is one wheel notch; the pixel delta is left empty so that only the angle drives
    // scrolling or zooming, and the event goes to the viewport, where the view takes its mouse
    // input.
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

// A document of ten frames of 100 ms and three marks, in a view bound to it.
struct Document {
    Document() {
        // Ten all-zero frames of 100 ms each, so frame n starts at n * 100 while the audio offset
        // is 0.
        std::vector<std::uint8_t> bytes(10 * FrameBytes, 0);
        std::vector<FrameDuration> durations(10, 100);
        Doc.ReplaceFrames(bytes, durations);
        Doc.SetCurrentFrame(0);
        // The marks sit at 100, 400 and 700 ms; with 1 px/ms from 0, set below, each mark's x
        // equals its time.
        Doc.SetAudio({QStringLiteral("/music/song.wav"), 0, {100, 400, 700}});
        // The binding is attached before the view is shown, so the first paint already reflects
        // the document.
        Binding.Attach(Shown);
        Show(Shown);
        Shown.SetPixelsPerMs(1);
        Shown.SetViewStart(0);
    }
    QPoint MarkPoint(SongTime time) const {
        // Flooring maps time 400 to x 400 at 1 px/ms; y 5 is the row the mark tests press and move
        // on.
        return {static_cast<int>(std::floor(Shown.XOfTime(static_cast<double>(time)))), 5};
    }

    // Declaration order matters: Edits needs Doc, Ui and Dialogs; Binding needs Doc and Edits;
    // Shown needs the binding's source and selection, so it must come last.
    Animation Doc;
    Widgets Ui;
    ScriptedDialogs Dialogs;
    FrameOperations Edits{Doc, Ui, Dialogs};
    TimeViewBinding Binding{Doc, Edits};
    TimeView Shown{Binding.Source(), Binding.ViewSelection()};
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TimeViewTest : public QObject {
    Q_OBJECT

private slots:
    void frameWidthsFollowDurations_data() {
        // Scale 0 asks for the coarsest zoom, at which the whole timeline fits the view.
        QTest::addColumn<double>("scale"); // 0: the whole animation
        QTest::addColumn<int>("offset");
        QTest::addRow("whole") << 0.0 << 0;
        QTest::addRow("0.05 px/ms") << 0.05 << 0;
        QTest::addRow("0.6 px/ms, late") << 0.6 << 250;
        QTest::addRow("1 px/ms, early") << 1.0 << -300;
        QTest::addRow("4 px/ms") << 4.0 << 0;
        QTest::addRow("finest") << TimeView::MaxPixelsPerMs << 40;
    }
    void frameWidthsFollowDurations() {
        QFETCH(double, scale);
        QFETCH(int, offset);
        View view(40);
        view.Shown.SetOffset(offset);
        view.Shown.SetPixelsPerMs(scale);
        // The 40 frames last 4115 ms, so at 0.05 px/ms they would use about 206 of the 800 pixels;
        // the expected scale is therefore never below MinPixelsPerMs.
        const double shown = scale == 0 ? view.Shown.MinPixelsPerMs() : scale;
        QCOMPARE(view.Shown.PixelsPerMs(), std::max(shown, view.Shown.MinPixelsPerMs()));
        for (std::size_t frame = 0; frame < 40; ++frame) {
            const SongTime start = StartOf(frame, offset);
            QCOMPARE(view.Shown.FrameStart(frame), start);
            const QRect rect = view.Shown.FrameRect(frame);
            const double left = view.Shown.XOfTime(static_cast<double>(start));
            const double width = view.Shown.PixelsPerMs() * static_cast<double>(100 + frame % 7);
            // One pixel of slack allows for rounding; a frame too short to cover a pixel is still
            // expected to be drawn 1 pixel wide.
            QVERIFY2(std::abs(rect.left() - left) <= 1, qPrintable(QString::number(frame)));
            QVERIFY2(std::abs(rect.width() - std::max(1.0, width)) <= 1,
                     qPrintable(QString::number(frame)));
        }
        // The whole animation and the time before it fit at the coarsest zoom.
        if (scale == 0) {
            QCOMPARE(view.Shown.VisibleFrames(), (FrameRange{0, 40}));
            // The right edge of the last frame must fall inside the viewport, so the time before
            // the animation (a negative offset) is not the only thing that fits.
            QVERIFY(view.Shown.FrameRect(39).right() <= ViewWidth);
        }
    }

    void rulerStep_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<SongTime>("step");
        // At least 90 pixels apart.
        QTest::addRow("finest") << 16.0 << SongTime{10};
        QTest::addRow("10 px/ms") << 10.0 << SongTime{10};
        QTest::addRow("1 px/ms") << 1.0 << SongTime{100};
        QTest::addRow("just under 1 px/ms") << 0.89 << SongTime{200};
        QTest::addRow("0.1 px/ms") << 0.1 << SongTime{1000};
        QTest::addRow("seconds") << 0.01 << SongTime{10'000};
        QTest::addRow("quarter minutes") << 0.007 << SongTime{15'000};
        // About 0.00533 px/ms: 15 s would be 80 px and 30 s is 160 px.
        QTest::addRow("a 5-minute song in 1600 px") << 1600 / 300'000.0 << SongTime{30'000};
        QTest::addRow("minutes") << 0.001 << SongTime{120'000};
        // About 1.07e-5 px/ms: 160 minutes, 9 600 000 ms, is 102.4 px.
        QTest::addRow("a million frames") << 1600 / 150e6 << SongTime{160 * 60'000};
    }
    void rulerStep() {
        QFETCH(double, scale);
        QFETCH(SongTime, step);
        QCOMPARE(RulerStep(scale, 90), step);
    }

    void rulerText_data() {
        QTest::addColumn<SongTime>("time");
        QTest::addColumn<SongTime>("step");
        QTest::addColumn<QString>("text");
        QTest::addRow("zero") << SongTime{0} << SongTime{1000} << "0:00";
        // Milliseconds appear when the step is below a second; seconds are zero-padded and minutes
        // are never folded into hours, as the 60:00 row shows.
        QTest::addRow("milliseconds") << SongTime{61'250} << SongTime{50} << "1:01.250";
        QTest::addRow("whole seconds") << SongTime{125'000} << SongTime{5000} << "2:05";
        QTest::addRow("before the song") << SongTime{-1500} << SongTime{500} << "-0:01.500";
        QTest::addRow("an hour on") << SongTime{3'600'000} << SongTime{60'000} << "60:00";
    }
    void rulerText() {
        QFETCH(SongTime, time);
        QFETCH(SongTime, step);
        QFETCH(QString, text);
        QCOMPARE(RulerText(time, step), text);
    }

    void underPoint_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("frame"); // -1: none
        QTest::addColumn<int>("mark");  // -1: none
        // At 1 px/ms from 0: frames [0,100) [100,201) [201,303) …; marks at
        // 50, 300, 302 and 700.
        QTest::addRow("first frame") << 0 << "frames" << 0 << -1;
        QTest::addRow("frame's last pixel") << 99 << "frames" << 0 << -1;
        QTest::addRow("next frame") << 100 << "frames" << 1 << -1;
        // Frames are also found under the waveform: x 250 lies in frame 2, [201, 303).
        QTest::addRow("under the waveform") << 250 << "wave" << 2 << -1;
        // In the marks band no frame is reported, even where a frame lies under the point.
        QTest::addRow("on a mark") << 50 << "marks" << -1 << 0;
        // x 53 is 3 px from the mark at 50 and counts as on it; x 57, at 7 px, does not.
        QTest::addRow("near a mark") << 53 << "marks" << -1 << 0;
        QTest::addRow("too far from it") << 57 << "marks" << -1 << -1;
        // x 301 is 1 px from both 300 and 302; the row expects index 2, the later mark.
        QTest::addRow("the nearer of two") << 301 << "marks" << -1 << 2;
        QTest::addRow("mark over no frame") << 700 << "marks" << -1 << 3;
        // x -1 lies left of the viewport, so no frame is reported.
        QTest::addRow("left of the view") << -1 << "frames" << -1 << -1;
    }
    void underPoint() {
        QFETCH(int, x);
        QFETCH(QString, band);
        QFETCH(int, frame);
        QFETCH(int, mark);
        View view(40);
        view.Shown.SetMarks({50, 300, 302, 700});
        view.Shown.SetPixelsPerMs(1);
        view.Shown.SetViewStart(0);
        const QPoint point(x, BandY(view.Shown, band));
        // Both lookups run on every row, so each row also pins the other answer to none.
        const std::optional<std::size_t> frameThere = view.Shown.FrameAtPoint(point);
        const std::optional<std::size_t> markThere = view.Shown.MarkAtPoint(point);
        QCOMPARE(frameThere ? static_cast<int>(*frameThere) : -1, frame);
        QCOMPARE(markThere ? static_cast<int>(*markThere) : -1, mark);
    }

    void ctrlWheelZoomsAboutPointer_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("angle");
        QTest::addColumn<double>("scale"); // after
        // Each notch multiplies the scale by 1.25: two notches give 1.5625, one notch out gives
        // 0.8, and half a notch gives the square root of 1.25, so the factor is 1.25 raised to the
        // power angle / 120.
        QTest::addRow("in at the middle") << 400 << 120 << 1.25;
        QTest::addRow("in at the left") << 0 << 240 << 1.5625;
        QTest::addRow("out at the right") << 799 << -120 << 0.8;
        // Thirty notches would reach about 807 times the scale, so the result is clamped to
        // MaxPixelsPerMs.
        QTest::addRow("in past the finest") << 300 << 120 * 30 << TimeView::MaxPixelsPerMs;
        QTest::addRow("half a notch") << 200 << 60 << std::sqrt(1.25);
    }
    void ctrlWheelZoomsAboutPointer() {
        QFETCH(int, x);
        QFETCH(int, angle);
        QFETCH(double, scale);
        // 100 frames lasting 100 + i % 7 ms sum to 10 295 ms.
        View view(100); // about 10 s
        view.Shown.SetPixelsPerMs(1);
        view.Shown.SetViewStart(3000);
        // The time under the pointer must not move: at x 400 the time is 3400 ms, so after a 1.25
        // zoom the view start becomes 3400 - 400 / 1.25 = 3080.
        const double before = view.Shown.TimeAtX(x);
        Wheel(view.Shown, {x, 30}, angle, Qt::ControlModifier);
        QVERIFY(std::abs(view.Shown.PixelsPerMs() - scale) < 1e-9);
        QVERIFY(std::abs(view.Shown.TimeAtX(x) - before) < 1e-6);
        // The scroll bar follows ViewStart rounded to the nearest integer.
        QCOMPARE(view.Shown.horizontalScrollBar()->value(),
                 static_cast<int>(std::llround(view.Shown.ViewStart())));
    }

    void zoomLimitsAndPlainWheel() {
        View view(100);
        view.Shown.SetPixelsPerMs(1);
        view.Shown.SetViewStart(3000);
        // The wheel alone scrolls a tenth of the view a notch.
        Wheel(view.Shown, {400, 30}, -120, {});
        QCOMPARE(view.Shown.PixelsPerMs(), 1.0);
        // At 1 px/ms the 800 px view spans 800 ms; a tenth of it is 80, and a notch toward the
        // user moves the view later, from 3000 to 3080.
        QCOMPARE(view.Shown.ViewStart(), 3080.0);
        // Out to the whole animation, and no further: it all fits.
        Wheel(view.Shown, {400, 30}, -120 * 40, Qt::ControlModifier);
        // Forty notches out would pass the coarsest zoom, so the scale stops there and the start
        // is pinned to 0.
        QCOMPARE(view.Shown.PixelsPerMs(), view.Shown.MinPixelsPerMs());
        QCOMPARE(view.Shown.ViewStart(), 0.0);
        QCOMPARE(view.Shown.VisibleFrames(), (FrameRange{0, 100}));
        // A song longer than the animation is the whole then.
        auto song = std::make_shared<AudioAnalysis>();
        song->sampleRate = 1000;
        // 60 000 samples at 1000 Hz last 60 000 ms, longer than the frames' 10 295 ms, so the song
        // sets the end.
        song->samples = 60'000;
        view.Shown.SetSong(song);
        QCOMPARE(view.Shown.TimelineEnd(), SongTime{60'000});
        view.Shown.SetPixelsPerMs(0);
        // Fitting 60 000 ms into 800 px gives about 0.0133 px/ms.
        QVERIFY(std::abs(view.Shown.PixelsPerMs() - ViewWidth / 60'000.0) < 1e-9);
    }

    void selection_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("selected");
        // "c3" click, "s3" Shift+click, "t3" Ctrl+click; keys by name, "S"
        // before one holds Shift.
        QTest::addRow("click") << "c3"
                               << "3 @3";
        QTest::addRow("shift click") << "c2 s5"
                                     << "2-5 @5";
        QTest::addRow("ctrl click gaps") << "c1 t3 t6"
                                         << "1,3,6 @6";
        // c1 s4 selects 1 to 4; Ctrl+click on 2 then drops it but makes it current, giving "1,3-4
        // @2".
        QTest::addRow("ctrl click out") << "c1 s4 t2"
                                        << "1,3-4 @2";
        QTest::addRow("keys") << "c3 Right Right Left"
                              << "4 @4";
        QTest::addRow("shift keys") << "c3 SRight SRight"
                                    << "3-5 @5";
        QTest::addRow("end") << "c3 End"
                             << "19 @19";
        QTest::addRow("select all, escape") << "c3 CtrlA Escape"
                                            << "3 @3";
    }
    void selection() {
        QFETCH(QString, actions);
        QFETCH(QString, selected);
        View view(20);
        view.Shown.SetPixelsPerMs(1);
        QSignalSpy changed(&view.Shown, &TimeView::SelectionChanged);
        PlayActions(view.Shown, actions);
        // PlayActions reports an action it cannot play by failing the test; returning here keeps
        // the later checks from adding to that failure.
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(Runs(view.Selection), selected);
        // Exactly one SelectionChanged per action, including the Escape that undoes Ctrl+A.
        QCOMPARE(changed.count(), actions.split(u' ').size());
        // The current frame is in view.
        const FrameRange visible = view.Shown.VisibleFrames();
        // Keyboard moves must scroll so that the current frame stays inside the visible range.
        QVERIFY(visible.First <= view.Selection.Current() &&
                view.Selection.Current() < visible.End());
    }

    void millionFrames() {
        constexpr std::size_t Million = 1'000'000;
        View view(Million);
        // The whole animation: every frame in view, none of them read.
        view.Shown.SetPixelsPerMs(0);
        QCOMPARE(view.Shown.VisibleFrames(), (FrameRange{0, Million}));
        // The counter is reset just before a synchronous repaint, so Reads counts that paint
        // alone.
        view.Source.Reads = 0;
        view.Shown.viewport()->repaint();
        // At the coarsest zoom frames are drawn without reading a single frame from the source.
        QCOMPARE(view.Source.Reads, std::size_t{0});
        // At 1 px/ms, a few frames in the middle, only they read.
        view.Shown.SetPixelsPerMs(1);
        view.Shown.SetViewStart(static_cast<double>(view.Shown.FrameStart(Million / 2)));
        const FrameRange middle = view.Shown.VisibleFrames();
        QCOMPARE(middle.First, Million / 2);
        // 800 ms at 1 px/ms covers about 7.5 to 8 frames of 100 to 106 ms; partial frames at
        // either edge allow 7 to 9.
        QVERIFY(middle.Count >= 7 && middle.Count <= 9);
        view.Source.Reads = 0;
        view.Shown.viewport()->repaint();
        // Painting reads at most the visible frames, never all million.
        QVERIFY(view.Source.Reads <= middle.Count);
        // The end key and a played frame far away are brought into view.
        QTest::keyClick(&view.Shown, Qt::Key_End);
        // End selects the last frame and scrolls until the visible range reaches Million.
        QCOMPARE(view.Shown.VisibleFrames().End(), Million);
        view.Shown.SetPlayedFrame(123'456);
        const FrameRange played = view.Shown.VisibleFrames();
        // Setting the played frame scrolls the view to it, as the current frame does.
        QVERIFY(played.First <= 123'456 && 123'456 < played.End());
        QCOMPARE(view.Shown.PlayedFrame(), std::optional<std::size_t>(123'456));
    }

    void waveformUnderFrames() {
        // A second of silence, then a second of a loud square wave.
        std::vector<float> samples(2000, 0.0f);
        for (std::size_t i = 1000; i < samples.size(); ++i) {
            // Samples alternate between +0.9 and -0.9, so every pixel column of the second second
            // spans almost the full range.
            samples[i] = i % 2 == 0 ? 0.9f : -0.9f;
        }
        auto song = std::make_shared<AudioAnalysis>();
        song->sampleRate = 1000;
        song->samples = 2000;
        song->waveform.Append(samples.data(), samples.size());
        song->waveform.Finish();
        View view(4);
        view.Shown.SetSong(song);
        // The song outlasts the 406 ms of the four frames, so the coarsest zoom fits the two
        // seconds.
        view.Shown.SetPixelsPerMs(0);
        const QImage picture = view.Shown.viewport()->grab().toImage();
        const QColor wave(90, 150, 210);
        // Eight pixels below the top of the wave band; the second probe, WaveBandHeight - 16
        // further down, is 8 pixels above its bottom, so the loud part must fill nearly the whole
        // band.
        const int nearTop = view.Shown.MarksBandHeight() + view.Shown.FramesBandHeight() + 8;
        const auto xAt = [&](double time) { return static_cast<int>(view.Shown.XOfTime(time)); };
        // Exact colour comparison, so the probes sit well inside the filled area, away from the
        // edges.
        QCOMPARE(picture.pixelColor(xAt(1500), nearTop), wave);
        QCOMPARE(picture.pixelColor(xAt(1500), nearTop + view.Shown.WaveBandHeight() - 16), wave);
        // Silence draws nothing near the top of the band.
        QVERIFY(picture.pixelColor(xAt(500), nearTop) != wave);
    }

    void dragMark_data() {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("to");      // x, at 1 px/ms from 0
        QTest::addColumn<bool>("escape"); // Escape before the release
        QTest::addColumn<QList<SongTime>>("marks");
        QTest::addRow("later") << 1 << 650 << false << QList<SongTime>{100, 650, 700};
        // Dragged past 700, the mark keeps the list sorted: {100, 700, 750}.
        QTest::addRow("past the next") << 1 << 750 << false << QList<SongTime>{100, 700, 750};
        // A negative x clamps the mark to time 0, and the list is re-sorted.
        QTest::addRow("before zero") << 2 << -40 << false << QList<SongTime>{0, 100, 400};
        QTest::addRow("back where it was") << 0 << 100 << false << QList<SongTime>{100, 400, 700};
        QTest::addRow("called off") << 1 << 650 << true << QList<SongTime>{100, 400, 700};
    }
    void dragMark() {
        QFETCH(int, mark);
        QFETCH(int, to);
        QFETCH(bool, escape);
        QFETCH(QList<SongTime>, marks);
        Document doc;
        const std::vector<SongTime> before = doc.Doc.Audio().marks;
        const std::vector<SongTime> after(marks.begin(), marks.end());
        QWidget* viewport = doc.Shown.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {},
                          doc.MarkPoint(before[static_cast<std::size_t>(mark)]));
        // Moves halfway first, then to the target; e.g. mark 1 at 400 dragged to 650 passes 525.
        QTest::mouseMove(viewport,
                         {(doc.MarkPoint(before[static_cast<std::size_t>(mark)]).x() + to) / 2, 5});
        QTest::mouseMove(viewport, {to, 5});
        if (escape) {
            QTest::keyClick(&doc.Shown, Qt::Key_Escape);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, {to, 5});
        QCOMPARE(doc.Doc.Audio().marks, after);
        QCOMPARE(doc.Shown.Marks(), after);
        // One undo step, or none when the mark stayed.
        QCOMPARE(doc.Doc.History().count(), after != before ? 1 : 0);
        doc.Doc.History().undo();
        QCOMPARE(doc.Doc.Audio().marks, before);
        QCOMPARE(doc.Shown.Marks(), before);
    }

    void deleteMark_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("deleted");
        QTest::addRow("Delete on the hovered mark") << "hover" << true;
        QTest::addRow("Delete on the one pressed") << "pressed" << true;
        QTest::addRow("the context menu") << "menu" << true;
        // A key for the frames after the press: Delete is the frames' then.
        QTest::addRow("pressed, then a frame key") << "pressed Right" << false;
    }
    void deleteMark() {
        QFETCH(QString, how);
        QFETCH(bool, deleted);
        Document doc;
        QWidget* viewport = doc.Shown.viewport();
        const QPoint point = doc.MarkPoint(400);
        if (how == u"hover") {
            QTest::mouseMove(viewport, point);
            QCOMPARE(doc.Shown.MarkAtPoint(point), std::optional<std::size_t>(1));
            QTest::keyClick(&doc.Shown, Qt::Key_Delete);
        } else if (how.startsWith(u"pressed")) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
            // The pointer leaves the mark, so Delete must act on the pressed mark, not the hovered
            // one.
            QTest::mouseMove(viewport, {point.x(), BandY(doc.Shown, QStringLiteral("wave"))});
            QCOMPARE(doc.Shown.SelectedMark(), std::optional<std::size_t>(1));
            if (how.endsWith(u"Right")) {
                QTest::keyClick(&doc.Shown, Qt::Key_Right);
            }
            QTest::keyClick(&doc.Shown, Qt::Key_Delete);
        } else {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
            QApplication::sendEvent(viewport, &menu);
            QVERIFY(doc.Binding.DeleteMarkAction() != nullptr);
            QCOMPARE(doc.Binding.DeleteMarkAction()->text(), QStringLiteral("Удалить долю"));
            doc.Binding.DeleteMarkAction()->trigger();
            // The menu is closed so that it does not stay open for the rest of the test.
            doc.Binding.ContextMenu()->close();
        }
        const std::vector<SongTime> all{100, 400, 700};
        const std::vector<SongTime> left{100, 700};
        QCOMPARE(doc.Doc.Audio().marks, deleted ? left : all);
        QCOMPARE(doc.Doc.History().count(), deleted ? 1 : 0);
        // With no mark to delete, Delete leaves the marks alone.
        QTest::mouseMove(viewport, {point.x(), BandY(doc.Shown, QStringLiteral("frames"))});
        QTest::keyClick(&doc.Shown, Qt::Key_Delete);
        QCOMPARE(doc.Doc.History().count(), deleted ? 1 : 0);
        doc.Doc.History().undo();
        // Undo restores all three marks; on the row where nothing was deleted the history is empty
        // and the marks never changed.
        QCOMPARE(doc.Doc.Audio().marks, all);
    }

    void documentDrivesView() {
        Document doc;
        // The offset shifts the pictures against the sound.
        doc.Doc.SetAudio({QStringLiteral("/music/song.wav"), 250, {100}});
        QCOMPARE(doc.Shown.FrameStart(0), SongTime{250});
        QCOMPARE(doc.Shown.FrameStart(3), SongTime{550});
        QCOMPARE(doc.Shown.Marks(), (std::vector<SongTime>{100}));
        // A longer frame widens it, and the frames after it move.
        doc.Doc.SetDurations(1, 1, 400);
        // Frame 1 now lasts 400 ms, so frame 2 starts at 250 + 100 + 400 = 750.
        QCOMPARE(doc.Shown.FrameStart(2), SongTime{750});
        QCOMPARE(doc.Shown.FrameRect(1).width(), 400);
        // Moved later, it takes its duration along.
        QVERIFY(doc.Doc.MoveFrames(1, 1, 3));
        QCOMPARE(doc.Shown.FrameStart(3), SongTime{550});
        QCOMPARE(doc.Shown.FrameStart(4), SongTime{950});
        // Its LEDs changed, its place stays.
        Frame lit{};
        lit[0] = 0xFF;
        // Only the LEDs change; durations, and with them the start times, stay as they are.
        doc.Doc.SetFrame(3, lit);
        QCOMPARE(doc.Shown.FrameStart(4), SongTime{950});
        // The long frame goes back to index 1, so the click below lands on it.
        QVERIFY(doc.Doc.MoveFrames(3, 1, 1));
        // A click selects in the document.
        QTest::mouseClick(doc.Shown.viewport(), Qt::LeftButton, {},
                          doc.Shown.FrameRect(1).center());
        QCOMPARE(doc.Doc.CurrentFrame(), std::size_t{1});
    }
};

// QTEST_MAIN supplies main with a QApplication; the .moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TimeViewTest)
#include "tst_timeview.moc"
