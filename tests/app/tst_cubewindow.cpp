// Вид → 3D-вид on a real X display: the window beside the editor follows every
// frame the editor shows (edits, moves, undo, playback ticks, the 3D
// preview's frames); clicks on the pictures of chosen LEDs toggle exactly
// those, as undo steps of the canvas's kind; the editor's shortcuts work in it
// while the view keeps its own keys; and the settings remember it.
#include "app/Application.h"
#include "model/LedAddressing.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FrameHex.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dover;
using namespace dover::test;

namespace {

// A started editor in a folder of its own, with settings when given.
struct Editor {
    QTemporaryDir Folder;
    ScriptedDialogs Questions;
    std::unique_ptr<Application> App;

    explicit Editor(QSettings* settings = nullptr) {
        QDir::setCurrent(Folder.path());
        App = std::make_unique<Application>(Questions, settings);
        if (!App->StartUp()) {
            qFatal("the editor did not start");
        }
    }
    ~Editor() { App->ShutDown(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    QAction* CubeViewAction() const { return Inside(*App).Actions.Find("&3D-вид"); }
    CubeWindow* Window() const { return App->CubeViewWindow(); }
    // A read of the window: the shows the display was asked for are made
    // first, as every input handler and read of the editor's widgets does.
    CubeView& View() const {
        Inside(*App).Display.Flush();
        return Window()->View();
    }
    Frame Current() const {
        return Inside(*App).Frames.FrameAt(Inside(*App).Frames.CurrentIndex());
    }

    // Opens the 3D view from the menu and waits until it is on the screen.
    bool OpenCubeView() const {
        CubeViewAction()->trigger();
        return Window() != nullptr && QTest::qWaitForWindowExposed(Window());
    }
    void ClickLed(int led) const {
        QTest::mouseClick(&View(), Qt::LeftButton, {}, View().LedCentre(led).toPoint());
    }
};

} // namespace

class TestCubeWindow : public QObject {
    Q_OBJECT

private slots:
    // A window of its own beside the editor, non-modal and resizable; the
    // menu item is checked while it shows, and closing it unchecks it.
    void opensBesideTheEditor() {
        Editor e;
        QVERIFY(QTest::qWaitForWindowExposed(Inside(*e.App).Window.get()));
        QVERIFY(!e.CubeViewAction()->isChecked());
        QVERIFY(e.Window() == nullptr);
        QVERIFY(e.OpenCubeView());
        QVERIFY(e.CubeViewAction()->isChecked());
        CubeWindow& window = *e.Window();
        QVERIFY(window.isWindow());
        QCOMPARE(window.windowModality(), Qt::NonModal);
        QVERIFY(window.minimumSize() != window.maximumSize());
        const QRect editor = Inside(*e.App).Window->frameGeometry();
        const QRect beside = window.frameGeometry();
        QVERIFY(beside.left() > editor.right() || beside.right() < editor.left());
        QCOMPARE(beside.top(), editor.top());
        // The editor takes input meanwhile.
        Inside(*e.App).Edits.FillFrame();
        QCOMPARE(e.View().ShownFrame(), e.Current());

        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!e.CubeViewAction()->isChecked());
        window.move(window.pos() + QPoint(0, 40));
        const QPoint left = window.pos();
        QVERIFY(e.OpenCubeView());
        QCOMPARE(window.pos(), left);
        e.CubeViewAction()->trigger();
        QVERIFY(!window.isVisible());
    }

    // The open window follows a switch of the interface's language.
    void followsTheLanguage() {
        Editor e;
        QVERIFY(e.OpenCubeView());
        QCOMPARE(e.Window()->windowTitle(), QStringLiteral("3D-вид"));
        e.App->SetLanguage(Language::English);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(e.Window()->windowTitle(), QStringLiteral("3D View"));
        QCOMPARE(e.View().accessibleName(), QStringLiteral("3D view of the cube"));
        e.App->SetLanguage(Language::Russian);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(e.Window()->windowTitle(), QStringLiteral("3D-вид"));
        QCOMPARE(e.View().accessibleName(), QStringLiteral("3D-вид куба"));
    }

    // Clicks on the pictures of chosen LEDs toggle exactly those in the
    // current frame, each an undo step as a canvas click is; undo takes them
    // back one by one.
    void clicksToggleExactlyThoseLeds_data() {
        QTest::addColumn<QList<int>>("leds");
        QTest::addRow("a corner") << QList<int>{LedNumber(0, 0, 0)};
        QTest::addRow("three corners")
            << QList<int>{LedNumber(0, 3, 3), LedNumber(3, 3, 0), LedNumber(0, 0, 3)};
        QTest::addRow("on and off again") << QList<int>{LedNumber(3, 3, 3), LedNumber(3, 3, 3)};
    }
    void clicksToggleExactlyThoseLeds() {
        QFETCH(QList<int>, leds);
        Editor e;
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Player.StepBack();
        Inside(*e.App).Edits.SetLayer(1, true); // layer B lit: the clicks must leave it
        QVERIFY(e.OpenCubeView());
        const int stepsBefore = Inside(*e.App).History.count();
        QList<Frame> seen{e.Current()};
        for (const int led : leds) {
            QCOMPARE(e.View().LedAt(e.View().LedCentre(led)), led);
            e.ClickLed(led);
            seen << WithLed(seen.last(), led, !LedLit(seen.last(), led));
            QCOMPARE(FrameHex(e.Current()), FrameHex(seen.last()));
            QCOMPARE(e.View().ShownFrame(), seen.last());
            QCOMPARE(Inside(*e.App).Ui.Text(HexField(led / 8)),
                     QStringLiteral("%1")
                         .arg(seen.last()[std::size_t(led / 8)], 2, 16, QLatin1Char('0'))
                         .toUpper());
        }
        QCOMPARE(Inside(*e.App).History.count(), stepsBefore + int(leds.size()));
        QCOMPARE(Inside(*e.App).Frames.FrameAt(1), Frame{});
        for (qsizetype i = leds.size() - 1; i >= 0; --i) {
            Inside(*e.App).History.undo();
            QCOMPARE(FrameHex(e.Current()), FrameHex(seen[i]));
            QCOMPARE(e.View().ShownFrame(), seen[i]);
        }
    }

    // The view takes every position from its events, never from where the
    // real pointer is: quick clicks along row 1 of layer B light each LED
    // clicked. A drag there turns the view, as it does anywhere, and changes
    // no LED, however far one move event goes.
    void eventsCarryTheirOwnPositions_data() {
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QList<int>>("lit"); // columns of row 1 of layer B
        QTest::addRow("clicks") << false << QList<int>{0, 1, 2, 3};
        QTest::addRow("one fast drag") << true << QList<int>{};
    }
    void eventsCarryTheirOwnPositions() {
        QFETCH(bool, drag);
        QFETCH(QList<int>, lit);
        Editor e;
        QVERIFY(e.OpenCubeView());
        // A point of the LED's picture that no nearer LED hides.
        const auto at = [&e](int column) {
            const int led = LedNumber(1, 1, column);
            const QPointF centre = e.View().LedCentre(led);
            const int reach = int(e.View().LedRadius(led));
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const QPoint point = (centre + QPointF(dx, dy)).toPoint();
                    if (e.View().LedAt(point) == led) {
                        return point;
                    }
                }
            }
            return centre.toPoint();
        };
        const CubeViewAngle before = e.View().ViewAngle();
        if (drag) {
            QTest::mousePress(&e.View(), Qt::LeftButton, {}, at(0));
            QTest::mouseMove(&e.View(), at(3));
            QTest::mouseRelease(&e.View(), Qt::LeftButton, {}, at(3));
            QVERIFY(e.View().ViewAngle().Yaw != before.Yaw);
        } else {
            for (int column = 0; column < 4; ++column) {
                QTest::mouseClick(&e.View(), Qt::LeftButton, {}, at(column));
            }
            QCOMPARE(e.View().ViewAngle().Yaw, before.Yaw);
        }
        Frame expected{};
        for (const int column : lit) {
            expected = WithLed(expected, LedNumber(1, 1, column), true);
        }
        QCOMPARE(FrameHex(e.Current()), FrameHex(expected));
        QCOMPARE(e.View().ShownFrame(), expected);
    }

    // The view shows every frame the editor shows: moves, playback ticks
    // (where clicks change nothing) and the frames of the 3D preview.
    void followsEveryShownFrame() {
        Editor e;
        QVERIFY(e.OpenCubeView());
        Inside(*e.App).Edits.FillFrame();
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Edits.SetLayer(3, true);
        const Frame full = Inside(*e.App).Frames.FrameAt(0);
        const Frame layerD = Inside(*e.App).Frames.FrameAt(1);
        QCOMPARE(e.View().ShownFrame(), layerD);
        Inside(*e.App).Player.StepBack();
        QCOMPARE(e.View().ShownFrame(), full);

        Inside(*e.App).Ui.SetText(FrameTimeField, QStringLiteral("100000"));
        Inside(*e.App).Ui.SetChecked(PlayButton, true);
        Inside(*e.App).Player.TogglePlay();
        const int steps = Inside(*e.App).History.count();
        for (const Frame& expected : {full, layerD, full}) {
            Inside(*e.App).Player.PlaybackTick();
            QCOMPARE(e.View().ShownFrame(), expected);
        }
        e.ClickLed(LedNumber(0, 0, 0));
        QCOMPARE(Inside(*e.App).History.count(), steps);
        QCOMPARE(Inside(*e.App).Frames.FrameAt(0), full);
        Inside(*e.App).Ui.SetChecked(PlayButton, false);
        Inside(*e.App).Player.TogglePlay();
        QCOMPARE(e.View().ShownFrame(), full);

        Inside(*e.App).Ui.SetChecked(PreviewCheckBox, true);
        QList<Frame> previewed;
        Inside(*e.App).Player.RunPreview = [&](std::span<const std::uint8_t>,
                                               std::span<const FrameDuration>, int) {
            for (const std::size_t index : {std::size_t{1}, std::size_t{0}, std::size_t{1}}) {
                Inside(*e.App).Display.ShowPlayedFrame(index);
                previewed << e.View().ShownFrame();
            }
        };
        Inside(*e.App).Ui.SetChecked(PlayButton, true);
        Inside(*e.App).Player.TogglePlay();
        QCOMPARE(previewed, (QList<Frame>{layerD, full, layerD}));
        QCOMPARE(e.View().ShownFrame(), full);
    }

    // With the focus in the view its keys turn it; the editor's other
    // shortcuts act as they do in the main window.
    void keysInTheWindow() {
        Editor e;
        Inside(*e.App).Edits.InsertEmptyFrame();
        Inside(*e.App).Edits.SetLayer(0, true);
        QVERIFY(e.OpenCubeView());
        e.Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.Window()));
        e.View().setFocus();
        const CubeViewAngle angle = e.View().ViewAngle();
        QTest::keyClick(&e.View(), Qt::Key_Left);
        QVERIFY(e.View().ViewAngle() != angle);
        QCOMPARE(Inside(*e.App).Frames.CurrentIndex(), std::size_t{1});
        QTest::keyClick(&e.View(), Qt::Key_Home);
        QCOMPARE(e.View().ViewAngle(), DefaultCubeViewAngle);
        QCOMPARE(Inside(*e.App).Frames.CurrentIndex(), std::size_t{1});

        QTest::keyClick(&e.View(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(FrameHex(e.Current()), QByteArray("0000ffff00000000"));
        QTest::keyClick(&e.View(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(FrameHex(e.Current()), QByteArray("ffff000000000000"));
        // Right on the last frame would ask to append one.
        QTest::keyClick(&e.View(), Qt::Key_Right);
        QCOMPARE(e.Questions.Shown, 0);
        QCOMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{2});
    }

    // Open at the end, open at the next start, where it was left; closed,
    // closed at the next start. Without settings it starts closed.
    void settingsRememberIt() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath("test.conf"), QSettings::IniFormat);
        QRect place;
        {
            Editor e(&settings);
            QVERIFY(e.Window() == nullptr);
            QVERIFY(e.OpenCubeView());
            e.Window()->setGeometry(QRect(30, 60, 320, 280));
            QTRY_COMPARE(e.Window()->geometry(), QRect(30, 60, 320, 280));
            place = e.Window()->geometry();
        }
        {
            Editor e(&settings);
            QVERIFY(e.Window() != nullptr && e.Window()->isVisible());
            QVERIFY(e.CubeViewAction()->isChecked());
            QVERIFY(QTest::qWaitForWindowExposed(e.Window()));
            QCOMPARE(e.Window()->geometry(), place);
            e.Window()->close();
        }
        {
            Editor e(&settings);
            QVERIFY(e.Window() == nullptr);
        }
    }
};

QTEST_MAIN(TestCubeWindow)
#include "tst_cubewindow.moc"
