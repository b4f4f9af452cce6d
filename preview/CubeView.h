#pragma once

// The live 3D view: one frame as the cube's 64 LEDs, drawn with plain Qt
// painting as spheres seen in perspective, far ones first. Lit LEDs shine in
// their layer's colour, unlit ones are faint discs of it; a thin wire cube and
// the layer letters A to D at the side give the orientation.
//
// Dragging turns the cube, the wheel zooms, a double click on the background
// puts the view back; the arrow keys turn it too and Home puts it back. A
// click on an LED reports it (LedClicked); what that does is the owner's
// business. The widget keeps no animation: it shows what ShowFrame gave it.

#include "model/Frame.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace dover {

// How the cube is seen: turned by Yaw degrees about the vertical axis (positive
// brings the right side to the front), then tipped by Pitch degrees about the
// horizontal axis (positive shows more of the top), magnified by Zoom.
struct CubeViewAngle {
    double Yaw = 0;
    double Pitch = 0;
    double Zoom = 1;
    friend bool operator==(const CubeViewAngle&, const CubeViewAngle&) = default;
};

// A three-quarter view from above and the front left: every LED shows.
inline constexpr CubeViewAngle DefaultCubeViewAngle{-30, 25, 1};

class CubeView : public QWidget {
    Q_OBJECT

public:
    explicit CubeView(QWidget* parent = nullptr);

    // Shows `frame`; repaints when it differs from the one shown.
    void ShowFrame(const Frame& frame);
    const Frame& ShownFrame() const { return Shown; }

    // The LED whose picture holds `point` (widget coordinates): of several,
    // the one nearest the viewer. -1 when the point is on no LED.
    int LedAt(QPointF point) const;
    // The centre of LED `led`'s picture, and its radius, in widget coordinates.
    QPointF LedCentre(int led) const;
    double LedRadius(int led) const;

    CubeViewAngle ViewAngle() const { return Angle; }
    // Pitch is kept within [-90, 90] degrees and zoom within [0.5, 3].
    void SetViewAngle(CubeViewAngle angle);
    void ResetView() { SetViewAngle(DefaultCubeViewAngle); }

    QSize sizeHint() const override { return {400, 400}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

signals:
    // The user clicked (left or right button, without dragging) on LED `led`.
    void LedClicked(int led);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One point of the cube on the screen: where, and how far from the eye.
    struct Projected {
        QPointF At;
        double Depth = 0;
        double Scale = 0; // screen pixels per world unit at that depth
    };

    void Project();
    Projected ProjectPoint(double x, double y, double z) const;
    void PaintWire(class QPainter& painter, bool front) const;
    // The picture of an LED of `layer`, lit or not, of about `radius` pixels,
    // made on first use and kept.
    const QPixmap& Sprite(int layer, bool lit, double radius) const;

    Frame Shown{};
    CubeViewAngle Angle = DefaultCubeViewAngle;
    // The LEDs and the wire cube's corners as the current size and angle
    // show them, and the LEDs in drawing order (far first).
    std::array<Projected, 64> Leds{};
    std::array<Projected, 8> Corners{};
    std::array<int, 64> FarToNear{};
    mutable std::unordered_map<std::uint32_t, QPixmap> Sprites;
    mutable double SpriteRatio = 1; // the device pixel ratio they were made for
    // The press that may become a click or a drag.
    QPointF PressedAt;
    Qt::MouseButton PressedButton = Qt::NoButton;
    bool Dragging = false;
    bool DoubleClicked = false;
};

} // namespace dover
