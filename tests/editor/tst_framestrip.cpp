// The frame strip under offscreen Qt: clicks with and without Shift and Ctrl,
// the keys, dragging to reorder, a million frames of which only those in view
// are read, and the cube thumbnails.
#include "editor/FrameStrip.h"
#include "tests/editor/FrameViewFixture.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// The colour the test's cube painter gives frame `frame`.
QColor CubeColour(const Frame& frame) {
    return {frame[0], 200, 50};
}

// Whether the column of `picture` at `x` shows `colour` anywhere.
bool ColumnShows(const QImage& picture, int x, const QColor& colour) {
    for (int y = 0; y < picture.height(); ++y) {
        if (picture.pixelColor(x, y) == colour) {
            return true;
        }
    }
    return false;
}

struct Strip {
    explicit Strip(std::size_t count) : Source(count), Selection(count), View(Source, Selection) {
        View.resize(View.CellSize().width() * 8, View.sizeHint().height());
        View.show();
        View.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&View));
    }
    void Click(std::size_t frame, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(View.viewport(), Qt::LeftButton, modifiers,
                          View.FrameRect(frame).center());
    }

    CountingSource Source;
    FrameSelection Selection;
    FrameStrip View;
};

} // namespace

class FrameStripTest : public QObject {
    Q_OBJECT

private slots:
    void clicksAndKeys_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("selected");
        // "c3" click, "s3" Shift+click, "t3" Ctrl+click; keys by name, "S"
        // before one holds Shift.
        QTest::addRow("click") << "c3"
                               << "3 @3";
        QTest::addRow("shift click") << "c2 s5"
                                     << "2-5 @5";
        QTest::addRow("shift click back") << "c5 s1"
                                          << "1-5 @1";
        QTest::addRow("ctrl click gaps") << "c1 t3 t6"
                                         << "1,3,6 @6";
        QTest::addRow("ctrl click out") << "c1 s4 t2"
                                        << "1,3-4 @2";
        QTest::addRow("click in a selection") << "c1 s4 c3"
                                              << "3 @3";
        QTest::addRow("keys") << "c3 Right Right Left"
                              << "4 @4";
        QTest::addRow("shift keys") << "c3 SRight SRight"
                                    << "3-5 @5";
        QTest::addRow("home end") << "c3 End"
                                  << "19 @19";
        QTest::addRow("shift home") << "c3 SHome"
                                    << "0-3 @0";
        QTest::addRow("select all") << "c3 CtrlA"
                                    << "0-19 @3";
        QTest::addRow("escape") << "c3 CtrlA Escape"
                                << "3 @3";
    }
    void clicksAndKeys() {
        QFETCH(QString, actions);
        QFETCH(QString, selected);
        Strip strip(20);
        QSignalSpy changed(&strip.View, &FrameStrip::SelectionChanged);
        PlayActions(strip.View, actions);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(Runs(strip.Selection), selected);
        QCOMPARE(changed.count(), actions.split(u' ').size());
        // The current frame is in view.
        const FrameRange visible = strip.View.VisibleFrames();
        QVERIFY(strip.Selection.Current() >= visible.First);
        QVERIFY(strip.Selection.Current() < visible.End());
    }

    // Dragging asks for the move and changes nothing itself; dropping the
    // frames where they are asks for nothing.
    void dragToReorder_data() {
        QTest::addColumn<QString>("select"); // frames clicked, Shift+click on the second
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("dropGap");          // before this frame
        QTest::addColumn<QList<int>>("requested"); // first, count, to; none when empty
        QTest::addRow("one frame later") << "1" << 1 << 4 << QList<int>{1, 1, 3};
        QTest::addRow("one frame earlier") << "5" << 5 << 2 << QList<int>{5, 1, 2};
        QTest::addRow("to the start") << "5" << 5 << 0 << QList<int>{5, 1, 0};
        QTest::addRow("a run later") << "1 3" << 2 << 6 << QList<int>{1, 3, 3};
        QTest::addRow("a run earlier") << "4 6" << 5 << 1 << QList<int>{4, 3, 1};
        QTest::addRow("onto itself") << "2 4" << 3 << 4 << QList<int>{};
        QTest::addRow("next to itself") << "2 4" << 2 << 5 << QList<int>{};
        QTest::addRow("unselected frame") << "6" << 1 << 4 << QList<int>{1, 1, 3};
    }
    void dragToReorder() {
        QFETCH(QString, select);
        QFETCH(int, from);
        QFETCH(int, dropGap);
        QFETCH(QList<int>, requested);
        Strip strip(8);
        const QStringList clicked = select.split(u' ');
        strip.Click(clicked[0].toUInt());
        if (clicked.size() > 1) {
            strip.Click(clicked[1].toUInt(), Qt::ShiftModifier);
        }
        const FrameSelection before = strip.Selection;
        QSignalSpy moves(&strip.View, &FrameStrip::MoveRequested);
        QWidget* area = strip.View.viewport();
        const QPoint start = strip.View.FrameRect(static_cast<std::size_t>(from)).center();
        const QPoint end(strip.View.FrameRect(static_cast<std::size_t>(dropGap)).left() + 2,
                         start.y());
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF((start + end) / 2),
                         area->mapToGlobal(QPointF((start + end) / 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QMouseEvent moveEnd(QEvent::MouseMove, QPointF(end), area->mapToGlobal(QPointF(end)),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &moveEnd);
        QTest::mouseRelease(area, Qt::LeftButton, {}, end);
        if (requested.isEmpty()) {
            QCOMPARE(moves.count(), 0);
        } else {
            QCOMPARE(moves.count(), 1);
            const QList<QVariant> args = moves.takeFirst();
            QCOMPARE((QList<int>{args[0].value<int>(), args[1].value<int>(), args[2].value<int>()}),
                     requested);
        }
        // The frames are the owner's to move; a dragged selection stays.
        if (before.Contains(static_cast<std::size_t>(from))) {
            QCOMPARE(Runs(strip.Selection), Runs(before));
        }
    }

    // Alt+Left/Right ask to move the selected run by one frame, not past the ends.
    void altKeysMove() {
        Strip strip(10);
        strip.Click(0);
        strip.Click(2, Qt::ShiftModifier);
        QSignalSpy moves(&strip.View, &FrameStrip::MoveRequested);
        QTest::keyClick(&strip.View, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(moves.count(), 0);
        QTest::keyClick(&strip.View, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.at(0).at(2).value<std::size_t>(), std::size_t{1});
    }

    // The status bar's words for the selection: none for one frame.
    void selectionSummary() {
        FrameSelection selection(1'000'000);
        QCOMPARE(FrameStrip::SelectionSummary(selection), QString());
        selection.ExtendTo(1);
        QCOMPARE(FrameStrip::SelectionSummary(selection), QStringLiteral("Выделено кадров: 2"));
        selection.SelectAll();
        QVERIFY(FrameStrip::SelectionSummary(selection).endsWith(QStringLiteral(": 1000000")));
    }

    // The context menu selects the frame under the pointer unless it is
    // already selected, then asks for the menu.
    void contextMenu() {
        Strip strip(10);
        strip.Click(1);
        strip.Click(3, Qt::ShiftModifier);
        QSignalSpy asked(&strip.View, &FrameStrip::ContextMenuRequested);
        const QPoint on2 = strip.View.FrameRect(2).center();
        QContextMenuEvent inside(QContextMenuEvent::Mouse, on2,
                                 strip.View.viewport()->mapToGlobal(on2));
        QApplication::sendEvent(strip.View.viewport(), &inside);
        QCOMPARE(Runs(strip.Selection), QStringLiteral("1-3 @3"));
        const QPoint on6 = strip.View.FrameRect(6).center();
        QContextMenuEvent outside(QContextMenuEvent::Mouse, on6,
                                  strip.View.viewport()->mapToGlobal(on6));
        QApplication::sendEvent(strip.View.viewport(), &outside);
        QCOMPARE(Runs(strip.Selection), QStringLiteral("6 @6"));
        QCOMPARE(asked.count(), 2);
    }

    // A million frames: End, Home, the scroll bar and a played frame far
    // away each show the right frames, reading only those in view.
    // The cube style draws each frame in view through the owner's painter, and
    // only those; the cell grows and clicks follow it.
    void cubeThumbnails() {
        constexpr std::size_t Million = 1'000'000;
        Strip strip(Million);
        std::vector<std::size_t> painted;
        strip.View.SetCubePainter([&](QPainter& painter, const QRect& area, const Frame& frame) {
            QCOMPARE(area.size(), strip.View.ThumbnailSize());
            painted.push_back(frame[0]);
            painter.fillRect(area, CubeColour(frame));
        });
        const QSize layersCell = strip.View.CellSize();
        const auto shows = [&](std::size_t frame) {
            const QImage picture = strip.View.viewport()->grab().toImage();
            Frame bytes{};
            bytes[0] = static_cast<std::uint8_t>(frame);
            return ColumnShows(picture, strip.View.FrameRect(frame).center().x(),
                               CubeColour(bytes));
        };
        QVERIFY(!shows(3));
        QVERIFY(painted.empty());

        strip.View.SetThumbnailStyle(ThumbnailStyle::Cube);
        QCOMPARE(strip.View.Style(), ThumbnailStyle::Cube);
        QVERIFY(strip.View.CellSize().height() > layersCell.height());
        QVERIFY(strip.View.CellSize().width() >= layersCell.width());
        strip.View.resize(strip.View.width(), strip.View.sizeHint().height());
        strip.View.horizontalScrollBar()->setValue(500'000 - 3);
        painted.clear();
        QVERIFY(shows(500'000));
        // The frames in view, each painted once (then kept), none out of view.
        const FrameRange visible = strip.View.VisibleFrames();
        QVERIFY(!painted.empty());
        QVERIFY(painted.size() <= visible.Count);
        for (const std::size_t frame : painted) {
            QVERIFY((frame - visible.First) % 256 < visible.Count);
        }
        const std::size_t paintedOnce = painted.size();
        QVERIFY(shows(500'001));
        QCOMPARE(painted.size(), paintedOnce);

        // A click in the grown cell, below where a layers cell ends.
        const QRect cell = strip.View.FrameRect(500'002);
        QCOMPARE(cell.height(), strip.View.CellSize().height());
        const QPoint low(cell.center().x(), cell.bottom() - 2);
        QVERIFY(low.y() >= layersCell.height());
        QTest::mouseClick(strip.View.viewport(), Qt::LeftButton, {}, low);
        QCOMPARE(strip.Selection.Current(), std::size_t{500'002});
        QCOMPARE(strip.View.FrameAtPoint(strip.View.FrameRect(500'001).topLeft()),
                 std::optional<std::size_t>(500'001));

        strip.View.SetThumbnailStyle(ThumbnailStyle::Layers);
        QCOMPARE(strip.View.CellSize(), layersCell);
        QVERIFY(!shows(500'002));
    }

    void millionFrames() {
        constexpr std::size_t Million = 1'000'000;
        Strip strip(Million);
        const auto readsOfOnePaint = [&] {
            strip.Source.Reads = 0;
            strip.View.viewport()->repaint();
            return strip.Source.Reads;
        };
        const std::size_t inView = strip.View.VisibleFrames().Count;
        QVERIFY(inView >= 8 && inView <= 9);
        QCOMPARE(readsOfOnePaint(), inView);

        QTest::keyClick(&strip.View, Qt::Key_End);
        QCOMPARE(strip.Selection.Current(), Million - 1);
        QCOMPARE(strip.View.VisibleFrames().End(), Million);
        QCOMPARE(strip.View.FrameAtPoint(strip.View.FrameRect(Million - 1).center()),
                 std::optional<std::size_t>(Million - 1));
        QVERIFY(readsOfOnePaint() <= inView);

        QTest::keyClick(&strip.View, Qt::Key_Home);
        QCOMPARE(strip.View.VisibleFrames().First, std::size_t{0});

        QScrollBar* bar = strip.View.horizontalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(strip.View.VisibleFrames().First, static_cast<std::size_t>(bar->pageStep()));
        bar->setValue(bar->maximum() / 2);
        QCOMPARE(readsOfOnePaint(), inView);

        strip.View.SetPlayedFrame(765'432);
        const FrameRange visible = strip.View.VisibleFrames();
        QVERIFY(visible.First <= 765'432 && 765'432 < visible.End());
        QCOMPARE(readsOfOnePaint(), inView);
        strip.View.SetPlayedFrame(std::nullopt);

        // The frames go down to a few: the strip's range follows.
        strip.Source.Frames = 3;
        strip.Selection.FramesRemoved(3, Million - 3);
        strip.View.FramesChanged();
        QCOMPARE(strip.View.VisibleFrames().First, std::size_t{0});
        QCOMPARE(strip.View.VisibleFrames().Count, std::size_t{3});
        QCOMPARE(bar->maximum(), 0);
    }
};

QTEST_MAIN(FrameStripTest)
#include "tst_framestrip.moc"
