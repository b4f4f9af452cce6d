#pragma once

#include "preview/CubeView.h"

#include <QDockWidget>

#include <functional>

namespace dover {

// The live 3D view as a dock of the editor's window: one CubeView filling a
// resizable, non-modal window of its own beside the editor (floating), or
// docked beside the canvas where the user drags it. It only shows; its owner
// hands it each frame (as a frame viewer of the display) and decides what an
// LED click does.
class CubeWindow : public QDockWidget {
    Q_OBJECT

public:
    // A dock of `editor`, hidden until opened.
    explicit CubeWindow(QMainWindow& editor);

    CubeView& View() { return *Cube; }

    // Shows the view and brings it to the front. The first time it floats
    // beside the editor (right of it where the screen has room, else left),
    // later where the user left it, floating or docked.
    void Open();

    // The floating window's place and size as saveGeometry keeps them, and
    // whether it is docked; and back: a view put back is opened there rather
    // than beside the editor.
    QByteArray Place() const { return saveGeometry(); }
    bool Docked() const { return !isFloating(); }
    void PutBack(const QByteArray& place, bool docked);

    // Runs when the window has been shown or hidden (closing hides it).
    std::function<void()> ShownOrHidden;

protected:
    // A switch of the interface's language retitles the window.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QString Title();

    QMainWindow& Editor;
    CubeView* Cube;
    bool Placed = false;
};

// Where a window of `size` goes beside `editor` (a frame rectangle) on a screen
// area: right of it, a small gap apart, where that fits, else left of it, else
// at the area's right edge; top-aligned with it, kept inside the area.
QPoint BesidePosition(QSize size, const QRect& editor, const QRect& area);

} // namespace dover
