// The live 3D view, driven as the user drives it: clicks on the pictures of
// chosen LEDs report exactly those (the nearest one where pictures overlap,
// so an LED hidden behind another is reached by turning the cube), drags turn
// it, the wheel zooms, a double click on the background puts it back; and the
// colours it paints.
#include "model/LedAddressing.h"
#include "model/Transforms.h"
#include "preview/CubeView.h"

#include <QSignalSpy>
#include <QTest>

using namespace dover;

namespace {

constexpr int Side = 600;

// Whether `pixel` shows `colour`: its full channels bright, its empty ones low.
bool Shows(const QColor& pixel, const QColor& colour) {
    const auto near = [](int value, int wanted) { return wanted > 0 ? value > 150 : value < 90; };
    return near(pixel.red(), colour.red()) && near(pixel.green(), colour.green()) &&
           near(pixel.blue(), colour.blue());
}

const std::array<QColor, 4> LayerColours = {QColor(0, 255, 255), QColor(0, 255, 0),
                                            QColor(255, 255, 0), QColor(255, 0, 0)};

// A view on screen at the test's size, seen at `angle`.
struct ShownView {
    explicit ShownView(CubeViewAngle angle = DefaultCubeViewAngle) {
        View.resize(Side, Side);
        View.SetViewAngle(angle);
        View.show();
        Exposed = QTest::qWaitForWindowExposed(&View);
    }
    QPoint At(int led) const { return View.LedCentre(led).toPoint(); }

    CubeView View;
    QSignalSpy Clicked{&View, &CubeView::LedClicked};
    bool Exposed = false;
};

QList<int> ClickedLeds(const QSignalSpy& spy) {
    QList<int> leds;
    for (const QList<QVariant>& signal : spy) {
        leds << signal.at(0).toInt();
    }
    return leds;
}

} // namespace

Q_DECLARE_METATYPE(CubeViewAngle)

class TestCubeView : public QObject {
    Q_OBJECT

private slots:
    void clickReportsTheNearestLedUnderThePointer_data() {
        QTest::addColumn<CubeViewAngle>("angle");
        QTest::addColumn<int>("aimedAt");
        QTest::addColumn<int>("reported");
        const CubeViewAngle front{0, 0, 1};
        const CubeViewAngle back{180, 0, 1};
        const CubeViewAngle top{0, 90, 1};
        // The corners, seen from the default three-quarter view.
        for (const int led : {LedNumber(0, 0, 0), LedNumber(0, 0, 3), LedNumber(0, 3, 0),
                              LedNumber(0, 3, 3), LedNumber(3, 3, 0), LedNumber(3, 3, 3)}) {
            QTest::addRow("default view, corner LED %d", led) << DefaultCubeViewAngle << led << led;
        }
        // From the front, the back row hides behind the front row; turned
        // round, the other way.
        const int frontRow = LedNumber(1, 3, 1);
        const int backRow = LedNumber(1, 0, 1);
        QTest::addRow("front view, front LED") << front << frontRow << frontRow;
        QTest::addRow("front view, LED behind it") << front << backRow << frontRow;
        QTest::addRow("back view, the hidden LED") << back << backRow << backRow;
        QTest::addRow("back view, the former front LED") << back << frontRow << backRow;
        // From the top the top layer hides the others.
        QTest::addRow("top view, layer B under layer A")
            << top << LedNumber(1, 2, 2) << LedNumber(0, 2, 2);
        QTest::addRow("top view, layer A") << top << LedNumber(0, 1, 2) << LedNumber(0, 1, 2);
    }
    void clickReportsTheNearestLedUnderThePointer() {
        QFETCH(CubeViewAngle, angle);
        QFETCH(int, aimedAt);
        QFETCH(int, reported);
        ShownView shown(angle);
        QVERIFY(shown.Exposed);
        QTest::mouseClick(&shown.View, Qt::LeftButton, {}, shown.At(aimedAt));
        QCOMPARE(ClickedLeds(shown.Clicked), QList<int>{reported});
        QCOMPARE(shown.View.LedAt(shown.View.LedCentre(aimedAt)), reported);
    }

    // The picture follows the cube's geometry: from the front, the top back
    // left LED is up and left of the middle and smaller than the front ones;
    // turned a quarter to the right, the right column is nearest.
    void projectionFollowsTheCube() {
        CubeView view;
        view.resize(Side, Side);
        view.SetViewAngle({0, 0, 1});
        const QPointF topBackLeft = view.LedCentre(LedNumber(0, 0, 0));
        QVERIFY(topBackLeft.x() < Side / 2 && topBackLeft.y() < Side / 2);
        const QPointF bottomFrontRight = view.LedCentre(LedNumber(3, 3, 3));
        QVERIFY(bottomFrontRight.x() > Side / 2 && bottomFrontRight.y() > Side / 2);
        QVERIFY(view.LedRadius(LedNumber(0, 0, 0)) < view.LedRadius(LedNumber(0, 3, 0)));
        view.SetViewAngle({90, 0, 1});
        QVERIFY(view.LedRadius(LedNumber(0, 0, 3)) > view.LedRadius(LedNumber(0, 0, 0)));
        QCOMPARE(view.LedAt(QPointF(3, 3)), -1);
    }

    void clicksThatAreNotOnAnLed() {
        ShownView shown;
        QVERIFY(shown.Exposed);
        const QPoint corner(5, 5);
        QTest::mouseClick(&shown.View, Qt::LeftButton, {}, corner);
        QCOMPARE(shown.Clicked.count(), 0);
        // The middle button does not toggle; the right one does, as on the
        // layer canvas.
        const int led = LedNumber(0, 3, 0);
        QTest::mouseClick(&shown.View, Qt::MiddleButton, {}, shown.At(led));
        QTest::mouseClick(&shown.View, Qt::RightButton, {}, shown.At(led));
        QCOMPARE(ClickedLeds(shown.Clicked), QList<int>{led});
    }

    // A drag that starts on an LED turns the cube and toggles nothing.
    void dragTurnsWithoutClicking() {
        ShownView shown;
        QVERIFY(shown.Exposed);
        const QPoint from = shown.At(LedNumber(0, 3, 0));
        QTest::mousePress(&shown.View, Qt::LeftButton, {}, from);
        QTest::mouseMove(&shown.View, from + QPoint(40, 20));
        QTest::mouseMove(&shown.View, from + QPoint(80, 20));
        QTest::mouseRelease(&shown.View, Qt::LeftButton, {}, from + QPoint(80, 20));
        QCOMPARE(shown.Clicked.count(), 0);
        const CubeViewAngle angle = shown.View.ViewAngle();
        QCOMPARE(angle.Yaw, DefaultCubeViewAngle.Yaw - 40.0);
        QCOMPARE(angle.Pitch, DefaultCubeViewAngle.Pitch + 10.0);
    }

    void wheelZoomsAndDoubleClickResets() {
        ShownView shown;
        QVERIFY(shown.Exposed);
        const int led = LedNumber(0, 3, 0);
        const double radius = shown.View.LedRadius(led);
        const auto turnWheel = [&](int notches) {
            QWheelEvent wheel(QPointF(300, 300), shown.View.mapToGlobal(QPointF(300, 300)), {},
                              QPoint(0, 120 * notches), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&shown.View, &wheel);
        };
        turnWheel(2);
        QVERIFY(shown.View.LedRadius(led) > radius * 1.2);
        turnWheel(100);
        QCOMPARE(shown.View.ViewAngle().Zoom, 3.0);
        shown.View.SetViewAngle({10, 200, 0.1});
        QCOMPARE(shown.View.ViewAngle(), (CubeViewAngle{10, 90, 0.5}));

        // A double click on an LED is two clicks on it; on the background it
        // puts the view back and toggles nothing.
        const auto doubleClick = [&](QPoint at) {
            QTest::mouseClick(&shown.View, Qt::LeftButton, {}, at);
            QTest::mouseDClick(&shown.View, Qt::LeftButton, {}, at);
            QTest::mouseRelease(&shown.View, Qt::LeftButton, {}, at);
        };
        doubleClick(QPoint(5, 5));
        QCOMPARE(shown.View.ViewAngle(), DefaultCubeViewAngle);
        QCOMPARE(shown.Clicked.count(), 0);
        shown.View.SetViewAngle({0, 0, 1});
        doubleClick(shown.At(led));
        QCOMPARE(ClickedLeds(shown.Clicked), (QList<int>{led, led}));
        QCOMPARE(shown.View.ViewAngle(), (CubeViewAngle{0, 0, 1}));
    }

    void paintsLitLedsInTheirLayerColour_data() {
        QTest::addColumn<int>("layer");
        for (int layer = 0; layer < 4; ++layer) {
            QTest::addRow("layer %c", 'A' + layer) << layer;
        }
    }
    // A lit LED shows its layer's colour; the same LED unlit is faint but
    // not the background.
    void paintsLitLedsInTheirLayerColour() {
        QFETCH(int, layer);
        const int led = LedNumber(layer, 3, 0); // front left column: never covered
        ShownView shown;
        QVERIFY(shown.Exposed);
        // Off the highlight, towards the lower right of the sphere.
        const QPointF centre = shown.View.LedCentre(led);
        const QPoint probe = (centre + QPointF(0.3, 0.3) * shown.View.LedRadius(led)).toPoint();
        const QColor background = shown.View.grab().toImage().pixelColor(5, 5);

        shown.View.ShowFrame(FrameOfBits(LedMask(led)));
        const QColor lit = shown.View.grab().toImage().pixelColor(probe);
        QVERIFY2(Shows(lit, LayerColours[static_cast<std::size_t>(layer)]), qPrintable(lit.name()));

        shown.View.ShowFrame(Frame{});
        const QColor unlit = shown.View.grab().toImage().pixelColor(probe);
        QVERIFY2(unlit != background, qPrintable(unlit.name()));
        QVERIFY2(std::max({unlit.red(), unlit.green(), unlit.blue()}) < 110,
                 qPrintable(unlit.name()));
    }
};

QTEST_MAIN(TestCubeView)
#include "tst_cubeview.moc"
