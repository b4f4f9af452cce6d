#include "app/CubeWindow.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace dover {

namespace {

// The gap between the editor's frame and the 3D view's.
constexpr int WindowGap = 8;

} // namespace

QPoint BesidePosition(QSize size, const QRect& editor, const QRect& area) {
    int x = editor.right() + 1 + WindowGap;
    if (x + size.width() > area.right() + 1) {
        x = editor.left() - WindowGap - size.width();
        if (x < area.left()) {
            x = area.right() + 1 - size.width();
        }
    }
    const int y = std::min(editor.top(), area.bottom() + 1 - size.height());
    return {std::max(x, area.left()), std::max(y, area.top())};
}

CubeWindow::CubeWindow() : QWidget(nullptr, Qt::Window), Cube(new CubeView(this)) {
    setWindowTitle(Title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Cube);
    Cube->setFocus();
}

QString CubeWindow::Title() {
    return tr("3D-вид");
}

void CubeWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(Title());
    }
    QWidget::changeEvent(event);
}

void CubeWindow::Open(const QWidget& editor) {
    if (!Placed) {
        Placed = true;
        resize(sizeHint());
        if (const QScreen* screen = editor.screen()) {
            // The frame's edges are known only once shown; the content's size
            // stands for it until then.
            move(BesidePosition(frameGeometry().size(), editor.frameGeometry(),
                                screen->availableGeometry()));
        }
    }
    show();
    raise();
    activateWindow();
}

void CubeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ShownOrHidden) {
        ShownOrHidden();
    }
}

void CubeWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (ShownOrHidden) {
        ShownOrHidden();
    }
}

} // namespace dover
