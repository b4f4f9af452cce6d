// The 3D preview with the real engine on an X screen (Xvfb, 1280 x 1024): the
// hint on how to leave shows over the full-screen display, in its top left
// corner, without taking the keyboard from it.
#include "preview/EngineBinding.h"
#include "preview/Preview.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <vector>

using namespace dover;

namespace {

constexpr std::int32_t EscapeKey = 1;

// The engine's own entries, asked through by the wrappers below.
decltype(&::bbKeyHit) EngineKeyHit = nullptr;
decltype(&::bbFlip) EngineFlip = nullptr;
int Passes = 0;

// What the screen showed after the first pass's flip, where the hint was,
// and which window had the keyboard.
QImage FirstScreen;
QRect HintPlace;
QString FocusTitle;

std::int32_t EscapeAfterTwoPasses(std::int32_t key) {
    const std::int32_t hit = EngineKeyHit(key);
    return key == EscapeKey && Passes >= 2 ? 1 : hit;
}

void FlipAndLook(std::int32_t vwait) {
    EngineFlip(vwait);
    if (++Passes != 1) {
        return;
    }
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QLabel*>(widget) != nullptr && widget->isVisible()) {
            HintPlace = widget->frameGeometry();
        }
    }
    FirstScreen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QWindow* focus = QGuiApplication::focusWindow();
    FocusTitle = focus != nullptr ? focus->title() : QString();
}

} // namespace

class TestPreviewDisplay : public QObject {
    Q_OBJECT

private slots:
    void exitHintShowsOverTheDisplay() {
        test::ScriptedDialogs dialogs;
        EngineBinding engine;
        QVERIFY(engine.BindEngine(dialogs));
        EngineTable table = engine.Table();
        EngineKeyHit = table.bbKeyHit;
        EngineFlip = table.bbFlip;
        table.bbKeyHit = EscapeAfterTwoPasses;
        table.bbFlip = FlipAndLook;

        QCOMPARE(RunPreview(table, dialogs, std::vector<std::uint8_t>(8, 0xFF), 0), 0);
        QCOMPARE(Passes, 3); // the pass that sees Escape still shows its frame
        QCOMPARE(FirstScreen.size(), QSize(1280, 1024));
        QCOMPARE(HintPlace.topLeft(), QPoint(16, 16));
        // On the screen: the hint's dark box with light letters in it, where
        // the display alone would show its black band and the olive box.
        const QImage hint = FirstScreen.copy(HintPlace.adjusted(2, 2, -2, -2));
        int light = 0;
        int dark = 0;
        for (int y = 0; y < hint.height(); ++y) {
            for (int x = 0; x < hint.width(); ++x) {
                const QColor pixel = hint.pixelColor(x, y);
                light += pixel.lightness() > 200 ? 1 : 0;
                dark += pixel == QColor(32, 32, 32) ? 1 : 0;
            }
        }
        QVERIFY2(light > 50 && dark > hint.width() * hint.height() / 2,
                 qPrintable(QStringLiteral("%1 light, %2 dark").arg(light).arg(dark)));
        QCOMPARE(FocusTitle, QString::fromLatin1(PreviewTitle));
        engine.ReleaseEngine();
    }
};

QTEST_MAIN(TestPreviewDisplay)
#include "tst_preview_display.moc"
