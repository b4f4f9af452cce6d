/*
 * Keeps the live 3D view in a dock of the editor's main window, floating beside it or docked at
 * the left or right. Open places it only the first time, or after PutBack finds no stored place.
 * Each show or hide reports to the owner through ShownOrHidden.
 */
#include "app/CubeWindow.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace dover {

namespace {

// The gap between the editor's frame and the 3D view's.
constexpr int WindowGap = 8;

} // namespace

// Example: editor right() 1699, area 0..1919, width 400: x = 1708, and 2108 > 1920, so it moves
// left to editor.left() − 408. The +1 turns QRect's inclusive right() and bottom() into exclusive
// edges.
QPoint BesidePosition(QSize size, const QRect& editor, const QRect& area) {
    int x = editor.right() + 1 + WindowGap;
    if (x + size.width() > area.right() + 1) {
        x = editor.left() - WindowGap - size.width();
        if (x < area.left()) {
            x = area.right() + 1 - size.width();
        }
    }
    // Top-aligned with the editor, but raised so the bottom stays on screen. The max() below keeps
    // the top-left inside the area even when the window is larger than it.
    const int y = std::min(editor.top(), area.bottom() + 1 - size.height());
    return {std::max(x, area.left()), std::max(y, area.top())};
}

CubeWindow::CubeWindow(QMainWindow& editor)
    : QDockWidget(&editor), Editor(editor), Cube(new CubeView(this)) {
    setObjectName(QStringLiteral("CubeView"));
    setWindowTitle(Title());
    setWidget(Cube);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Added to the right dock area, then floated and hidden, so nothing shows until Open.
    editor.addDockWidget(Qt::RightDockWidgetArea, this);
    setFloating(true);
    hide();
    Cube->setFocus();
}

void CubeWindow::PutBack(const QByteArray& place, bool docked) {
    if (docked) {
        setFloating(false);
        Placed = true;
        return;
    }
    // A failed restore keeps Placed as it was, so Open still puts the view beside the editor.
    Placed = restoreGeometry(place) || Placed;
}

QString CubeWindow::Title() {
    return tr("3D-вид");
}

void CubeWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(Title());
    }
    QDockWidget::changeEvent(event);
}

void CubeWindow::Open() {
    if (!Placed) {
        Placed = true;
        setFloating(true);
        resize(sizeHint());
        if (const QScreen* screen = Editor.screen()) {
            // The frame's edges are known only once shown; the content's size
            // stands for it until then.
            move(BesidePosition(frameGeometry().size(), Editor.frameGeometry(),
                                screen->availableGeometry()));
        }
    }
    show();
    raise();
    activateWindow();
}

void CubeWindow::showEvent(QShowEvent* event) {
    // The base handler runs first, so ShownOrHidden sees the new visibility.
    QDockWidget::showEvent(event);
    if (ShownOrHidden) {
        ShownOrHidden();
    }
}

void CubeWindow::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    if (ShownOrHidden) {
        ShownOrHidden();
    }
}

} // namespace dover
