#pragma once

// Слои рядом: the frame's four layers as four 4×4 grids side by side, A to D
// from the left, each seen from above with the back row at the top, the LEDs
// big round lamps. It fills whatever space it is given and draws its geometry
// at that size, so it is sharp at any size and on any screen scale. It shows
// the frame it is given and changes nothing itself: a press, the LEDs a drag
// passes over and the release are reported as a stroke, with LED numbers
// (LED n = 16·layer + 4·row + column). Hovering over an LED tells its number.

#include "model/Frame.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace dover {

class FlatLayersView : public QWidget {
    Q_OBJECT

public:
    explicit FlatLayersView(QWidget* parent = nullptr);

    void ShowFrame(const Frame& frame);
    const Frame& ShownFrame() const { return Shown; }

    // The LED whose square of the grid holds `point`, if any.
    std::optional<int> LedAt(QPointF point) const;
    // Where LED `led` is drawn, at the view's present size.
    QPointF LedCentre(int led) const;
    QRectF LedBox(int led) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The left button went down on `led`: a stroke begins.
    void StrokeStarted(int led);
    // The stroke entered `led`, once each time it does, in the order the
    // pointer crossed the LEDs (every one between two moves, however fast).
    void StrokeEntered(int led);
    // The button was let go.
    void StrokeEnded();
    // A stroke that touched only `led` ended: a click, for whoever wants
    // clicks rather than strokes.
    void LedClicked(int led);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The grid's measures at the present size: the pitch of an LED and the
    // top left corner of layer A's grid.
    struct Layout {
        qreal Pitch = 0;
        QPointF Origin;
    };
    Layout Measures() const;

    Frame Shown{};
    bool Stroking = false;
    bool MovedOff = false;
    QPointF LastPoint;
    std::optional<int> LastLed;
    std::optional<int> FirstLed;
};

} // namespace dover
