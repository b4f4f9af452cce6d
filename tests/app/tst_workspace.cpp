// The workspace around the canvas: the default start, the zoom and the clicks
// at every scale in both editing views, the hex fields' typed bytes, and what
// the settings remember.
#include "app/Application.h"
#include "audio/AudioAnalysis.h"
#include "editor/FlatLayersView.h"
#include "editor/FrameStrip.h"
#include "editor/TimeView.h"
#include "model/LedAddressing.h"
#include "preview/CubeView.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FrameHex.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dover;
using dover::test::FrameHex;
using dover::test::ScriptedDialogs;

namespace {

struct Editor {
    QTemporaryDir Folder;
    // Initialised from the current folder before the constructor body moves into the temporary
    // one, so the destructor can go back there after the application has shut down.
    QString PreviousFolder = QDir::currentPath();
    ScriptedDialogs Questions;
    std::unique_ptr<Application> App;

    // The optional settings are handed straight to Application. Only settingsRememberTheWorkspace
    // passes a file-backed QSettings, so that three editors built one after another share what is
    // remembered.
    explicit Editor(QSettings* settings = nullptr) {
        QDir::setCurrent(Folder.path());
        App = std::make_unique<Application>(Questions, settings);
        if (!App->StartUp()) {
            qFatal("the editor did not start");
        }
    }
    // Members are destroyed in reverse order: App first, then Questions, and Folder last. The
    // temporary folder therefore outlives the application that used it as its working directory.
    ~Editor() {
        App->ShutDown();
        QDir::setCurrent(PreviousFolder);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Looks a widget up by the id the tests use, such as CanvasView, HexField(byte) or
    // FrameTimeField.
    QWidget* Widget(int id) const { return Inside(*App).Ui.Widget(id); }
    // The frame at the current index. The checks below compare it with the frame they expect after
    // a click, a drag or a typed byte.
    Frame Current() const {
        return Inside(*App).Frames.FrameAt(Inside(*App).Frames.CurrentIndex());
    }
    // hexFields needs an active window so that a click gives the line edit keyboard focus. The
    // call returns false if the window does not become active within the wait.
    bool Activate() const {
        Inside(*App).Window->activateWindow();
        return QTest::qWaitForWindowActive(Inside(*App).Window.get());
    }
};

// The CellList entry of LED `led`.
int EntryOf(int led) {
    // Worked numbers: LED 21 gives 21/4 = 5, 5%4 = 1; 21%4 = 1; 21/16 = 1, so CellEntry(1, 1, 1).
    // LED 63 gives CellEntry(3, 3, 3).
    return CellEntry(led / 4 % 4, led % 4, led / 16);
}

} // namespace

// Each test builds its own Editor, so no state is carried from one test to the next except through
// the QSettings file in the last test.
class TestWorkspace : public QObject {
    Q_OBJECT

private slots:
    // With no settings the editor opens as it always did: 100 %, the canvas
    // view's own pixels, the strip below.
    void defaultStart() {
        Editor e;
        QVERIFY(QTest::qWaitForWindowExposed(Inside(*e.App).Window.get()));
        QCOMPARE(Inside(*e.App).Space.Zoom(), 1.0);
        QCOMPARE(Inside(*e.App).Window->CurrentScale(), 1.0);
        // The client area's size at the default zoom.
        QCOMPARE(Inside(*e.App).Ui.ClientArea()->size(), QSize(402, 512));
        // Worked from the formula in clickAtEveryScale: at scale 1 the picture is 224 × 512 and
        // the view is 4 larger each way, giving 228 × 516.
        QCOMPARE(e.Widget(CanvasView)->geometry(), QRect(0, 0, 228, 516));
        // Both images are converted to RGB32 so that only their pixels are compared, not their
        // formats. At 100 % the shown picture is the layer canvas itself.
        QCOMPARE(Inside(*e.App).Ui.CanvasPicture().convertToFormat(QImage::Format_RGB32),
                 Inside(*e.App).Canvas.LayerCanvas().convertToFormat(QImage::Format_RGB32));
        QVERIFY(Inside(*e.App).Space.IsStripShown());
        QVERIFY(!Inside(*e.App).Space.IsFlatLayersShown());
        QVERIFY(Inside(*e.App).Space.FlatView() == nullptr);
        QVERIFY(Inside(*e.App).Actions.Find("&100 %")->isChecked());
        QVERIFY(Inside(*e.App).Actions.Find("&Лента кадров")->isChecked());
        QVERIFY(!Inside(*e.App).Actions.Find("&Слои рядом")->isChecked());
        QVERIFY(!Inside(*e.App).Space.IsTimeViewShown());
        QCOMPARE(Inside(*e.App).Space.Strip()->Style(), ThumbnailStyle::Layers);
        QVERIFY(Inside(*e.App).Actions.Find("&Слои")->isChecked());
        QVERIFY(!Inside(*e.App).Actions.Find("&Куб")->isChecked());
    }

    // For FitZoom, ShownScale derives the scale from the area. A height of 1024 is twice 512, and
    // the width row adds 448, twice 224, so both come out at 2.0. An area smaller than 402 × 512
    // still gives 1.0.
    void shownScale_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("scale");
        QTest::addRow("fixed 150, any area") << 1.5 << QSize(402, 512) << 1.5;
        QTest::addRow("fit, least area") << FitZoom << QSize(402, 512) << 1.0;
        QTest::addRow("fit, height decides") << FitZoom << QSize(2000, 1024) << 2.0;
        QTest::addRow("fit, width decides") << FitZoom << QSize(174 + 4 + 448, 5000) << 2.0;
        QTest::addRow("fit, never below 100") << FitZoom << QSize(300, 300) << 1.0;
    }
    void shownScale() {
        QFETCH(double, zoom);
        QFETCH(QSize, area);
        QFETCH(double, scale);
        // QCOMPARE on doubles is a fuzzy comparison in QtTest, so a scale computed by division
        // still matches the exact value in the row.
        QCOMPARE(ShownScale(zoom, area), scale);
    }

    // A click at the scaled centre of an LED toggles exactly that LED, one
    // undo step, in the perspective canvas and in Слои рядом, at every zoom.
    void clickAtEveryScale_data() {
        QTest::addColumn<QString>("zoomText");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<int>("led");
        // Each zoom pairs the menu text, with its & mnemonic, to the scale that zoom should
        // produce.
        const struct {
            const char* text;
            double scale;
        } zooms[] = {{"&100 %", 1.0}, {"1&50 %", 1.5}, {"&200 %", 2.0}, {"&300 %", 3.0}};
        // 4 zooms × 2 views × 6 LEDs give 48 rows. LEDs 0 and 63 are the first and last, so every
        // corner of the numbering is reached.
        for (const auto& zoom : zooms) {
            for (const bool flat : {false, true}) {
                for (const int led : {0, 5, 21, 42, 54, 63}) {
                    QTest::addRow("%s %s LED %d", zoom.text, flat ? "flat" : "canvas", led)
                        << QString::fromUtf8(zoom.text) << zoom.scale << flat << led;
                }
            }
        }
    }
    void clickAtEveryScale() {
        QFETCH(QString, zoomText);
        QFETCH(double, scale);
        QFETCH(bool, flat);
        QFETCH(int, led);
        Editor e;
        // Find takes a const char*, hence the UTF-8 conversion of the row's menu text.
        Inside(*e.App).Actions.Find(zoomText.toUtf8().constData())->trigger();
        QCOMPARE(Inside(*e.App).Window->CurrentScale(), scale);
        // At 1.5 this is 336 × 768; at 3.0 it is 672 × 1536.
        const QSize scaled(qRound(224 * scale), qRound(512 * scale));
        QCOMPARE(e.Widget(CanvasView)->size(), scaled + QSize(4, 4));
        const int steps = Inside(*e.App).History.count();
        if (flat) {
            Inside(*e.App).Actions.Find("&Слои рядом")->trigger();
            FlatLayersView* view = Inside(*e.App).Space.FlatView();
            QVERIFY(view != nullptr && view->isVisible());
            QVERIFY(!e.Widget(CanvasView)->isVisible());
            // The flat view must be at least as wide as the scaled picture, or LedCentre could
            // place a click outside it.
            QVERIFY(view->width() >= scaled.width());
            QTest::mouseClick(view, Qt::LeftButton, {}, view->LedCentre(led).toPoint());
            // The flat view shows the edited frame, so it follows the document after the click.
            QCOMPARE(view->ShownFrame(), e.Current());
        } else {
            // The picture is drawn at the scale, not enlarged from 100 %.
            QCOMPARE(Inside(*e.App).Ui.CanvasPicture().size(), scaled);
            const LedCell& cell = Inside(*e.App).Canvas.Cells()[std::size_t(EntryOf(led))];
            // The +2 is half of the 4 pixels by which the view exceeds the picture. Worked: a cell
            // at x = 0 with scale 1.5 gives qRound(8 × 1.5) + 2 = 14.
            const QPoint centre(qRound((cell.x + 8) * scale) + 2, qRound((cell.y + 8) * scale) + 2);
            QTest::mouseClick(e.Widget(CanvasView), Qt::LeftButton, {}, centre);
        }
        // FrameHex turns both frames into text, so a failure prints the bytes that differ. The
        // editor starts from an empty frame, as the undo check below confirms.
        QCOMPARE(FrameHex(e.Current()), FrameHex(WithLed(Frame{}, led, true)));
        // The click is a single undo step; undoing it brings back the empty frame.
        QCOMPARE(Inside(*e.App).History.count(), steps + 1);
        Inside(*e.App).History.undo();
        QCOMPARE(e.Current(), Frame{});
    }

    // On a screen of pixel ratio 2 the canvas is drawn in device pixels: twice
    // as many each way, shown at its size in the window.
    void highDpiCanvas() {
        Editor e;
        // The second argument is the pixel ratio from the comment above. The shown picture doubles
        // each way to 448 × 1024, while the layer canvas stays 224 × 512.
        Inside(*e.App).Canvas.SetScale(1.0, 2.0);
        // Redraws the picture at the new scale before it is read.
        Inside(*e.App).Display.Refresh();
        const QImage shown = Inside(*e.App).Ui.CanvasPicture();
        QCOMPARE(shown.size(), QSize(448, 1024));
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(Inside(*e.App).Canvas.LayerCanvas().size(), QSize(224, 512));
    }

    // Playback at a zoom shows its stacked layers at that size too, and the
    // frame being edited at that size once it stops.
    void playbackAtZoom() {
        Editor e;
        // A filled frame followed by an empty one, so playback has two different frames to show.
        Inside(*e.App).Edits.FillFrame();
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Space.SetZoom(2.0);
        const QSize scaled(448, 1024);
        // The play button's check is set by hand before each TogglePlay, keeping the button and
        // the player in step as a click would.
        Inside(*e.App).Ui.SetChecked(PlayButton, true);
        Inside(*e.App).Player.TogglePlay();
        // Advances playback by one tick directly instead of waiting for the player's timer.
        Inside(*e.App).Player.PlaybackTick();
        QCOMPARE(Inside(*e.App).Ui.CanvasPicture().size(), scaled);
        QVERIFY(Inside(*e.App).Ui.CanvasPicture() != Inside(*e.App).Canvas.LayerCanvas());
        Inside(*e.App).Ui.SetChecked(PlayButton, false);
        Inside(*e.App).Player.TogglePlay();
        // After stopping, the edited frame is shown, still at the 2× size.
        QCOMPARE(Inside(*e.App).Ui.CanvasPicture().size(), scaled);
        Inside(*e.App).Space.SetZoom(1.0);
        // After the zoom returns to 100 %, Flush redraws, and the picture again matches the layer
        // canvas pixel for pixel.
        Inside(*e.App).Display.Flush();
        QCOMPARE(Inside(*e.App).Ui.CanvasPicture().convertToFormat(QImage::Format_RGB32),
                 Inside(*e.App).Canvas.LayerCanvas().convertToFormat(QImage::Format_RGB32));
    }

    // A drag in Слои рядом is one stroke, as on the canvas: row 1 of layer B
    // from column 0 to 3 with one move between lights all four, one undo step.
    void flatDragIsOneStroke() {
        Editor e;
        Inside(*e.App).Space.ShowFlatLayers(true);
        FlatLayersView* view = Inside(*e.App).Space.FlatView();
        QVERIFY(view != nullptr);
        const auto at = [view](int column) {
            return view->LedCentre(LedNumber(1, 1, column)).toPoint();
        };
        // Only one move event separates the press at column 0 from the release at column 3, yet
        // columns 1 and 2 must light too. The view fills in the LEDs along the path between the
        // points.
        QTest::mousePress(view, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(view, at(3));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(3));
        Frame expected{};
        for (int column = 0; column < 4; ++column) {
            expected = WithLed(expected, LedNumber(1, 1, column), true);
        }
        QCOMPARE(FrameHex(e.Current()), FrameHex(expected));
        // A fresh editor has no undo steps, so the whole drag must be exactly one.
        QCOMPARE(Inside(*e.App).History.count(), 1);
        // Switching the flat view off gives the canvas view its place back.
        Inside(*e.App).Space.ShowFlatLayers(false);
        QVERIFY(e.Widget(CanvasView)->isVisible());
        QVERIFY(!view->isVisible());
    }

    void typedByte_data() {
        QTest::addColumn<QString>("text");
        // Rows with -1 must give an empty optional. TypedByte accepts surrounding blanks but only
        // exactly two ASCII hex digits, with no sign or prefix.
        QTest::addColumn<int>("value"); // -1: refused
        QTest::addRow("upper case") << "3C" << 0x3C;
        QTest::addRow("lower case") << "a5" << 0xA5;
        QTest::addRow("zeros") << "00" << 0;
        QTest::addRow("all on") << "FF" << 255;
        QTest::addRow("blanks around") << " 7e " << 0x7E;
        QTest::addRow("one digit") << "7" << -1;
        QTest::addRow("three digits") << "123" << -1;
        QTest::addRow("empty") << "" << -1;
        QTest::addRow("not hex") << "G1" << -1;
        QTest::addRow("sign") << "+1" << -1;
        QTest::addRow("prefix") << "0x" << -1;
        // Fullwidth digits are refused even though they are digits in Unicode.
        QTest::addRow("fullwidth digits") << QString::fromUtf8("１２") << -1;
    }
    void typedByte() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // has_value must agree with the row's sign. The value is compared only when a byte was
        // accepted.
        const std::optional<std::uint8_t> typed = TypedByte(text);
        QCOMPARE(typed.has_value(), value >= 0);
        if (typed) {
            QCOMPARE(int(*typed), value);
        }
    }

    // Typing into a hex field: two hex digits and Enter or leaving the field
    // change that byte, one undo step; anything else is refused with the old
    // value back and a message; Escape drops what was typed.
    void hexFields_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("finish"); // "enter", "leave", "escape"
        QTest::addColumn<QString>("shown");  // the field afterwards
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("message");
        // The finish column chooses how the edit ends: Return, Escape, or focus moving to another
        // field.
        QTest::addRow("Enter") << 0 << "3c"
                               << "enter"
                               << "3C" << true << false;
        QTest::addRow("leaving") << 7 << "A5"
                                 << "leave"
                                 << "A5" << true << false;
        QTest::addRow("one digit") << 3 << "7"
                                   << "enter"
                                   << "00" << false << true;
        // Letters never enter the field, so Enter finds nothing to commit. No message is shown,
        // unlike the one-digit row.
        QTest::addRow("letters refused as typed") << 2 << "zq"
                                                  << "enter"
                                                  << "00" << false << false;
        // The field takes two characters, so "1234" commits 0x12.
        QTest::addRow("only two taken") << 5 << "1234"
                                        << "enter"
                                        << "12" << true << false;
        QTest::addRow("Escape") << 1 << "FF"
                                << "escape"
                                << "00" << false << false;
        // Typing the value already there makes no undo step.
        QTest::addRow("same value") << 4 << "00"
                                    << "enter"
                                    << "00" << false << false;
    }
    void hexFields() {
        QFETCH(int, byte);
        QFETCH(QString, keys);
        QFETCH(QString, finish);
        QFETCH(QString, shown);
        QFETCH(bool, changed);
        QFETCH(bool, message);
        Editor e;
        QVERIFY(e.Activate());
        QWidget* field = e.Widget(HexField(byte));
        // A click on the field opens a QLineEdit child with the keyboard focus, which needs the
        // window to be active.
        QTest::mouseClick(field, Qt::LeftButton);
        auto* editor = field->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr && editor->isVisible() && editor->hasFocus());
        QTest::keyClicks(editor, keys);
        if (finish == QLatin1String("enter")) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (finish == QLatin1String("escape")) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            // Moving focus to the frame time field is what counts as leaving the field.
            e.Widget(FrameTimeField)->setFocus(Qt::TabFocusReason);
        }
        // The line edit closes on every finish, whether it commits, refuses or drops the text.
        QVERIFY(!editor->isVisible());
        QCOMPARE(Inside(*e.App).Ui.Text(HexField(byte)), shown);
        Frame expected{};
        // The expected byte is parsed from the shown text. Refused or dropped rows show "00", so
        // the frame stays empty.
        expected[std::size_t(byte)] = std::uint8_t(shown.toUInt(nullptr, 16));
        QCOMPARE(FrameHex(e.Current()), FrameHex(expected));
        QCOMPARE(Inside(*e.App).History.count(), changed ? 1 : 0);
        // A message appears only when a complete entry is refused, as in the one-digit row.
        QCOMPARE(!Inside(*e.App).Ui.Message().isEmpty(), message);
        if (changed) {
            Inside(*e.App).History.undo();
            QCOMPARE(Inside(*e.App).Ui.Text(HexField(byte)), QStringLiteral("00"));
            QCOMPARE(e.Current(), Frame{});
        }
        // The fields stay out of the Tab order.
        QCOMPARE(field->focusPolicy(), Qt::NoFocus);
        QCOMPARE(editor->focusPolicy(), Qt::ClickFocus);
    }

    // The strip follows the document and a click in it makes a frame current.
    void stripFollowsTheDocument() {
        Editor e;
        // Each insertion makes the new frame current (cubeThumbnails sees index 1 after one), so
        // three frames exist here and the last is current.
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Edits.InsertEmptyFrame();
        FrameStrip* strip = Inside(*e.App).Space.Strip();
        QCOMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{3});
        QCOMPARE(strip->VisibleFrames().Count, std::size_t{3});
        // The click is at the centre of frame 0's cell in viewport coordinates, since the strip
        // reacts to clicks in its viewport.
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->FrameRect(0).center());
        QCOMPARE(Inside(*e.App).Frames.CurrentIndex(), std::size_t{0});
        // The frame label follows the current index.
        QCOMPARE(Inside(*e.App).Ui.Text(FrameLabel), QStringLiteral("Кадр - 0"));
        // Toggles the strip off; it was on at the start.
        Inside(*e.App).Actions.Find("&Лента кадров")->trigger();
        QVERIFY(!strip->isVisible());
        QVERIFY(!Inside(*e.App).Space.IsStripShown());
    }

    // Вид → Лента кадров по времени: the time view in the strip's place,
    // showing the document's frames and the song handed in, and back.
    void timeViewInTheStripsPlace() {
        Editor e;
        Workspace& space = Inside(*e.App).Space;
        QAction* item = Inside(*e.App).Actions.Find("Лента кадров по &времени");
        QVERIFY(item != nullptr);
        QVERIFY(!item->isChecked());
        QVERIFY(space.Timeline() == nullptr);
        auto song = std::make_shared<AudioAnalysis>();
        // 5000 samples at a rate of 1000. TimelineEnd is expected to be SongTime{5000}.
        song->sampleRate = 1000;
        song->samples = 5000;
        space.SetSong(song);
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Edits.InsertEmptyFrame();
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(space.IsTimeViewShown());
        TimeView* timeline = space.Timeline();
        QVERIFY(timeline != nullptr);
        // Visibility is changed through the event loop, hence the retrying check.
        QTRY_VERIFY(timeline->isVisible());
        QVERIFY(!space.Strip()->isVisible());
        QCOMPARE(timeline->Song(), song.get());
        QCOMPARE(timeline->TimelineEnd(), SongTime{5000});
        // Frames start one period apart, so frame 2 starts at two periods.
        QCOMPARE(timeline->FrameStart(2), SongTime{2} * Inside(*e.App).Document.PeriodAsDuration());
        QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {},
                          timeline->FrameRect(1).center());
        QCOMPARE(Inside(*e.App).Frames.CurrentIndex(), std::size_t{1});
        // Вид → Лента кадров hides whichever is shown.
        Inside(*e.App).Actions.Find("&Лента кадров")->trigger();
        QVERIFY(!timeline->isVisible());
        Inside(*e.App).Actions.Find("&Лента кадров")->trigger();
        item->trigger();
        QVERIFY(!space.IsTimeViewShown());
        QTRY_VERIFY(space.Strip()->isVisible());
        QVERIFY(!timeline->isVisible());
    }

    // Вид → Миниатюры → Куб: the strip draws each frame as the 3D view does,
    // in a taller cell, and a click there still picks the frame.
    void cubeThumbnails() {
        Editor e;
        Inside(*e.App).Edits.InsertEmptyFrame();
        // The inserted frame is current, and TypeByte below changes that frame, not frame 0.
        const std::size_t litIndex = Inside(*e.App).Frames.CurrentIndex();
        QCOMPARE(litIndex, std::size_t{1});
        Inside(*e.App).Space.TypeByte(0, QStringLiteral("FF"));
        FrameStrip* strip = Inside(*e.App).Space.Strip();
        // Heights are taken in the Слои style so the growth after switching can be measured.
        const int layersHeight = strip->CellSize().height();
        const int layersStripHeight = strip->height();
        Inside(*e.App).Actions.Find("&Куб")->trigger();
        QCOMPARE(Inside(*e.App).Space.Thumbnails(), ThumbnailStyle::Cube);
        QCOMPARE(strip->Style(), ThumbnailStyle::Cube);
        QVERIFY(Inside(*e.App).Actions.Find("&Куб")->isChecked());
        QVERIFY(!Inside(*e.App).Actions.Find("&Слои")->isChecked());
        QVERIFY(strip->CellSize().height() > layersHeight);
        // The dock grows with the cell.
        QTRY_COMPARE(strip->height() - layersStripHeight,
                     strip->CellSize().height() - layersHeight);

        // The lit frame's thumbnail is the 3D view's picture of it, small and
        // without the layer letters.
        const Frame lit = Inside(*e.App).Frames.FrameAt(litIndex);
        QVERIFY(lit != Frame{});
        const QSize side = strip->ThumbnailSize();
        QImage expected(side, QImage::Format_RGB32);
        {
            CubeSprites sprites;
            QPainter painter(&expected);
            PaintCube(painter, CubeProjection(QSizeF(side), DefaultCubeViewAngle), lit, sprites,
                      false);
        }
        const QImage shown =
            strip->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = strip->FrameRect(litIndex);
        // The thumbnail is centred across the cell and placed 4 pixels below its top.
        const QRect thumbnail(cell.left() + (cell.width() - side.width()) / 2, cell.top() + 4,
                              side.width(), side.height());
        QCOMPARE(shown.copy(thumbnail), expected);

        // The click lands 2 pixels above the bottom of frame 0's taller cell, so the lower part of
        // the cell must still pick the frame.
        QTest::mouseClick(
            strip->viewport(), Qt::LeftButton, {},
            QPoint(strip->FrameRect(0).center().x(), strip->FrameRect(0).bottom() - 2));
        QCOMPARE(Inside(*e.App).Frames.CurrentIndex(), std::size_t{0});
    }

    // The settings keep the zoom, the editing view, the strip and where the
    // 3D view was: docked beside the canvas.
    void settingsRememberTheWorkspace() {
        QTemporaryDir folder;
        // A temporary ini file shared by the three editors. Each editor lives in its own block, so
        // it shuts down before the next one reads the file.
        QSettings settings(folder.filePath(QStringLiteral("test.conf")), QSettings::IniFormat);
        {
            Editor e(&settings);
            Inside(*e.App).Actions.Find("&200 %")->trigger();
            Inside(*e.App).Actions.Find("&Слои рядом")->trigger();
            Inside(*e.App).Actions.Find("&Лента кадров")->trigger();
            Inside(*e.App).Actions.Find("&Куб")->trigger();
            Inside(*e.App).Actions.Find("Лента кадров по &времени")->trigger();
            Inside(*e.App).Actions.Find("&3D-вид")->trigger();
            QVERIFY(e.App->CubeViewWindow() != nullptr);
            // Docked, so that the next start can check the dock area.
            e.App->CubeViewWindow()->setFloating(false);
        }
        {
            Editor e(&settings);
            QCOMPARE(Inside(*e.App).Space.Zoom(), 2.0);
            QCOMPARE(Inside(*e.App).Window->CurrentScale(), 2.0);
            QVERIFY(Inside(*e.App).Space.IsFlatLayersShown());
            QVERIFY(!Inside(*e.App).Space.IsStripShown());
            QCOMPARE(Inside(*e.App).Space.Strip()->Style(), ThumbnailStyle::Cube);
            QVERIFY(Inside(*e.App).Space.IsTimeViewShown());
            QVERIFY(Inside(*e.App).Actions.Find("Лента кадров по &времени")->isChecked());
            CubeWindow* cube = e.App->CubeViewWindow();
            QVERIFY(cube != nullptr);
            QVERIFY(!cube->isFloating());
            QVERIFY(cube->isVisible());
            QCOMPARE(Inside(*e.App).Window->dockWidgetArea(cube), Qt::RightDockWidgetArea);
            // Each trigger toggles its setting back, and the third editor must see them all
            // restored.
            Inside(*e.App).Actions.Find("&100 %")->trigger();
            Inside(*e.App).Actions.Find("&Слои рядом")->trigger();
            Inside(*e.App).Actions.Find("&Лента кадров")->trigger();
            Inside(*e.App).Actions.Find("&Слои")->trigger();
            Inside(*e.App).Actions.Find("Лента кадров по &времени")->trigger();
        }
        {
            Editor e(&settings);
            QCOMPARE(Inside(*e.App).Space.Zoom(), 1.0);
            QCOMPARE(Inside(*e.App).Space.Strip()->Style(), ThumbnailStyle::Layers);
            QVERIFY(!Inside(*e.App).Space.IsFlatLayersShown());
            QVERIFY(Inside(*e.App).Space.IsStripShown());
            QVERIFY(!Inside(*e.App).Space.IsTimeViewShown());
        }
    }
};

// QTEST_MAIN creates the application object and runs TestWorkspace with the command-line
// arguments.
QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
