#pragma once

#include "preview/CubeView.h"

#include <QWidget>

#include <functional>

namespace dover {

// The live 3D view in a window of its own beside the editor: one CubeView
// filling a resizable, non-modal window. The window only shows; its owner hands
// it each frame (as a frame viewer of the display) and decides what an LED
// click does.
class CubeWindow : public QWidget {
    Q_OBJECT

public:
    CubeWindow();

    CubeView& View() { return *Cube; }

    // Shows the window and brings it to the front. The first time it goes
    // beside `editor` (right of it where the screen has room, else left),
    // later where the user left it.
    void Open(const QWidget& editor);

    // The window's place and size as saveGeometry keeps them, and back: a
    // window put back is opened there rather than beside the editor.
    QByteArray Place() const { return saveGeometry(); }
    void PutBack(const QByteArray& place) { Placed = restoreGeometry(place) || Placed; }

    // Runs when the window has been shown or hidden (closing hides it).
    std::function<void()> ShownOrHidden;

protected:
    // A switch of the interface's language retitles the window.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QString Title();

    CubeView* Cube;
    bool Placed = false;
};

// Where a window of `size` goes beside `editor` (a frame rectangle) on a screen
// area: right of it, a small gap apart, where that fits, else left of it, else
// at the area's right edge; top-aligned with it, kept inside the area.
QPoint BesidePosition(QSize size, const QRect& editor, const QRect& area);

} // namespace dover
