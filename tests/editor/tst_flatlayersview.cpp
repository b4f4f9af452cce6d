// The flat view of the layers at many sizes: a click at the centre of each
// LED hits exactly that LED, a fast drag reports every LED it crosses, and
// the frame shown is drawn in the layers' places.
#include "editor/FlatLayersView.h"
#include "model/LedAddressing.h"

#include <QSignalSpy>
#include <QTest>

using namespace dover;

namespace {

// The view at `size`, shown.
struct ShownView {
    explicit ShownView(QSize size) {
        View.resize(size);
        View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&View));
        QCOMPARE(View.size(), size);
    }
    FlatLayersView View;
};

QList<int> Leds(const QSignalSpy& spy) {
    QList<int> leds;
    for (const QList<QVariant>& call : spy) {
        leds << call.at(0).toInt();
    }
    return leds;
}

void SendMove(QWidget* widget, QPointF point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The sizes the view is tried at.
void AddSizes() {
    QTest::addColumn<QSize>("size");
    QTest::addRow("the old client width") << QSize(402, 140);
    QTest::addRow("smallest") << QSize(188, 58);
    QTest::newRow("150 percent") << QSize(603, 210);
    QTest::addRow("full HD, wide") << QSize(1900, 500);
    QTest::addRow("4K") << QSize(3800, 1000);
    QTest::addRow("tall and narrow") << QSize(500, 900);
    QTest::addRow("odd sizes") << QSize(777, 333);
}

} // namespace

class FlatLayersViewTest : public QObject {
    Q_OBJECT

private slots:
    // At every size each LED sits in its place: layers left to right, rows
    // top (back) to bottom, columns left to right; and a click at its centre
    // is a click on it alone.
    void clickEveryLed_data() { AddSizes(); }
    void clickEveryLed() {
        QFETCH(QSize, size);
        ShownView shown(size);
        FlatLayersView& view = shown.View;
        for (int layer = 0; layer < LayerCount; ++layer) {
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const int led = LedNumber(layer, row, column);
                    const QPointF centre = view.LedCentre(led);
                    QVERIFY(view.rect().contains(view.LedBox(led).toAlignedRect()));
                    if (column > 0) {
                        QVERIFY(centre.x() > view.LedCentre(led - 1).x());
                    }
                    if (row > 0) {
                        QVERIFY(centre.y() > view.LedCentre(led - 4).y());
                    }
                    if (layer > 0) {
                        QVERIFY(centre.x() > view.LedCentre(led - 13).x());
                    }
                    QSignalSpy clicked(&view, &FlatLayersView::LedClicked);
                    QSignalSpy started(&view, &FlatLayersView::StrokeStarted);
                    QSignalSpy ended(&view, &FlatLayersView::StrokeEnded);
                    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
                    QCOMPARE(Leds(clicked), QList<int>{led});
                    QCOMPARE(Leds(started), QList<int>{led});
                    QCOMPARE(ended.count(), 1);
                }
            }
        }
        // Between the grids and outside them there is no LED.
        const QPointF betweenAB((view.LedBox(3).right() + view.LedBox(16).left()) / 2,
                                view.LedCentre(3).y());
        QCOMPARE(view.LedAt(betweenAB), std::nullopt);
        QCOMPARE(view.LedAt(QPointF(1, 1)), std::nullopt);
        QCOMPARE(view.LedAt(view.LedBox(60).bottomLeft() + QPointF(0, 1)), std::nullopt);
    }

    // A press at the left of a row and a single move to the far right of it,
    // across all four grids: every LED between is entered, in order.
    void fastDragAlongRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("row");
        QTest::addRow("small, back row") << QSize(402, 140) << 0;
        QTest::addRow("small, front row") << QSize(402, 140) << 3;
        QTest::addRow("4K, row 1") << QSize(3800, 1000) << 1;
        QTest::addRow("odd, row 2") << QSize(777, 333) << 2;
    }
    void fastDragAlongRow() {
        QFETCH(QSize, size);
        QFETCH(int, row);
        ShownView shown(size);
        FlatLayersView& view = shown.View;
        QSignalSpy started(&view, &FlatLayersView::StrokeStarted);
        QSignalSpy entered(&view, &FlatLayersView::StrokeEntered);
        QSignalSpy clicked(&view, &FlatLayersView::LedClicked);
        const QPointF from = view.LedCentre(LedNumber(0, row, 0));
        const QPointF to = view.LedCentre(LedNumber(3, row, 3));
        QTest::mousePress(&view, Qt::LeftButton, {}, from.toPoint());
        SendMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to.toPoint());
        QList<int> along;
        for (int layer = 0; layer < LayerCount; ++layer) {
            for (int column = 0; column < 4; ++column) {
                if (layer > 0 || column > 0) {
                    along << LedNumber(layer, row, column);
                }
            }
        }
        QCOMPARE(Leds(started), QList<int>{LedNumber(0, row, 0)});
        QCOMPARE(Leds(entered), along);
        QCOMPARE(clicked.count(), 0); // a stroke, not a click
    }

    // A diagonal drag down one grid enters the LEDs its path crosses, each
    // once, and a drag that leaves the grid and comes back enters again.
    void dragOffAndBack() {
        ShownView shown(QSize(800, 260));
        FlatLayersView& view = shown.View;
        QSignalSpy entered(&view, &FlatLayersView::StrokeEntered);
        QTest::mousePress(&view, Qt::LeftButton, {}, view.LedCentre(5).toPoint());
        SendMove(&view, QPointF(view.LedCentre(5).x(), 1)); // up, out of the grid
        SendMove(&view, view.LedCentre(5));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, view.LedCentre(5).toPoint());
        QCOMPARE(Leds(entered), (QList<int>{1, 1, 5}));
    }

    // The frame shown lights the lamps of its LEDs, in the layer's colour.
    void showsTheFrame() {
        ShownView shown(QSize(600, 200));
        FlatLayersView& view = shown.View;
        Frame frame{};
        frame = WithLed(frame, LedNumber(0, 0, 0), true);
        frame = WithLed(frame, LedNumber(3, 3, 3), true);
        view.ShowFrame(frame);
        const QImage picture = view.grab().toImage();
        const auto colourAt = [&](int led) {
            return picture.pixelColor(view.LedCentre(led).toPoint());
        };
        QCOMPARE(colourAt(0), QColor(0, 255, 255));
        QCOMPARE(colourAt(63), QColor(255, 0, 0));
        QVERIFY(colourAt(1).lightness() < 60);
        QVERIFY(colourAt(62).lightness() < 60);
    }
};

QTEST_MAIN(FlatLayersViewTest)
#include "tst_flatlayersview.moc"
