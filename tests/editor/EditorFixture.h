#pragma once

// A started editor with scripted dialogs, and the picture checks the canvas
// tests share.
#include "app/Application.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FrameHex.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace dover::test {

// The editor right after start-up.
struct Editor {
    ScriptedDialogs Dialogs;
    Application App{Dialogs};

    Editor() {
        if (!App.StartUp()) {
            qFatal("the editor did not start");
        }
    }
    ~Editor() { App.ShutDown(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    QWindow* Window() const { return Inside(App).Window->windowHandle(); }

    // A point of the client area in the coordinates of the whole window (below
    // the menu bar).
    QPoint InWindow(QPoint client) const {
        return Inside(App).Ui.ClientArea()->mapTo(Inside(App).Window.get(), client);
    }
    // A mouse click on the canvas view at a client point, delivered the way the
    // window system delivers it. The real pointer stays wherever it is.
    void Click(QPoint client, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Window(), button, {}, InWindow(client));
    }
    void DoubleClick(QPoint client, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseDClick(Window(), button, {}, InWindow(client));
    }

    QString Text(int widget) const { return Inside(App).Ui.Text(widget); }
    QStringList HexTexts() const {
        QStringList texts;
        for (int byte = 0; byte < 8; ++byte) {
            texts.append(Text(HexField(byte)));
        }
        return texts;
    }
    Frame CurrentBytes() const {
        return Inside(App).Frames.FrameAt(Inside(App).Frames.CurrentIndex());
    }
    bool ViewShowsLayerCanvas() const {
        return Inside(App).Ui.CanvasPicture().convertToFormat(QImage::Format_RGB32) ==
               Inside(App).Canvas.LayerCanvas().convertToFormat(QImage::Format_RGB32);
    }
    // The button clicked as the user clicks it: a toggle flips first.
    void Press(int button) const {
        qobject_cast<QAbstractButton*>(Inside(App).Ui.Widget(button))->click();
    }
};

// The animation's frames as 16 upper-case hex digits each (followed by ":"
// and its duration when it has one of its own), parted by blanks.
inline QString FramesWritten(const FrameStore& frames) {
    QStringList parts;
    for (std::size_t i = 0; i < frames.FrameCount(); ++i) {
        parts << QString::fromLatin1(FrameHex(frames.FrameAt(i))).toUpper();
        if (frames.DurationAt(i) != FollowsFrameTime) {
            parts.last() += QStringLiteral(":%1").arg(frames.DurationAt(i));
        }
    }
    return parts.join(u' ');
}

// For the shortcut tests: the main window made active and the keyboard focus
// put on "canvas" (the canvas view), "button" (the save button) or "field"
// (the frame-time field); the widget that has it.
inline QWidget* FocusOn(const Editor& editor, const QString& focus) {
    QWidget* window = Inside(editor.App).Window.get();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        qWarning("the main window did not become active");
    }
    QWidget* target = focus == QLatin1String("canvas") ? Inside(editor.App).Ui.Widget(CanvasView)
                      : focus == QLatin1String("button")
                          ? Inside(editor.App).Ui.Widget(SaveButton)
                          : Inside(editor.App).Ui.Widget(FrameTimeField);
    target->setFocus();
    return target;
}

inline QPoint Centre(const LedCell& cell) {
    return {cell.x + 8, cell.y + 8};
}

// The canvas point of LED `led`'s sprite.
inline QPoint LedPoint(const Editor& editor, int led) {
    const int entry = CellEntry((led / 4) % 4, led % 4, led / 16);
    return Centre(Inside(editor.App).Canvas.Cells()[static_cast<std::size_t>(entry)]);
}

// A left-button stroke over the LEDs `leds`, first to last, through the window:
// a press on the first, one move event to each of the others.
inline void Stroke(const Editor& editor, const QList<int>& leds) {
    const QPoint first = LedPoint(editor, leds.first());
    QTest::mousePress(editor.Window(), Qt::LeftButton, {}, editor.InWindow(first));
    for (int led : leds.mid(1)) {
        QTest::mouseMove(editor.Window(), editor.InWindow(LedPoint(editor, led)));
    }
    const QPoint last = LedPoint(editor, leds.last());
    QTest::mouseRelease(editor.Window(), Qt::LeftButton, {}, editor.InWindow(last));
}

// The built menu action whose source text is `text`.
inline QAction* ActionOf(const Editor& editor, const char* text) {
    QAction* action = Inside(editor.App).Actions.Find(text);
    if (action == nullptr) {
        qFatal("no action %s", text);
    }
    return action;
}

inline QStringList HexTextsOf(const Frame& frame) {
    QStringList texts;
    for (std::uint8_t byte : frame) {
        texts.append(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
    }
    return texts;
}

// Whether `canvas` shows `picture` with its top-left corner at `at`: every
// opaque pixel of the picture is there unchanged.
inline bool ShowsPicture(const QImage& canvas, QPoint at, const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 255 &&
                (canvas.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (pixel & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Whether two canvases agree wherever a sprite picture is fully opaque or fully
// transparent (a half-transparent edge pixel, if a picture has any, blends
// with what was under it and is left out).
inline bool SameSpritePixels(const QImage& a, const QImage& b, QPoint at, const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            if ((alpha == 0 || alpha == 255) &&
                (a.pixel(at.x() + x, at.y() + y) != b.pixel(at.x() + x, at.y() + y))) {
                return false;
            }
        }
    }
    return true;
}

// Every sprite of the layer canvas shows the picture its lit flag asks for.
inline bool SpritesFollowLitFlags(const Editor& editor) {
    for (const LedCell& cell : Inside(editor.App).Canvas.Cells()) {
        const QImage& picture =
            Inside(editor.App).Images.Picture(cell.lit != 0 ? LedOnPicture : LedOffPicture);
        if (!ShowsPicture(Inside(editor.App).Canvas.LayerCanvas(), {cell.x, cell.y}, picture)) {
            return false;
        }
    }
    return true;
}

// A test case with a freshly started editor for every test function, run in a
// scratch folder of its own.
class EditorTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<Editor> Ed;

private slots:
    void initTestCase() {
        QVERIFY(WorkDir.isValid());
        QDir::setCurrent(WorkDir.path());
    }
    void init() { Ed = std::make_unique<Editor>(); }
    void cleanup() { Ed.reset(); }

private:
    QTemporaryDir WorkDir;
};

} // namespace dover::test
