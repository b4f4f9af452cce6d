#pragma once

// The live 3D view: one frame as the cube's 64 LEDs, drawn with plain Qt
// painting as spheres seen in perspective, far ones first. Lit LEDs shine in
// their layer's colour, unlit ones are faint discs of it; a thin wire cube and
// the layer letters A to D at the side give the orientation.
//
// Dragging turns the cube, the wheel zooms, a double click on the background
// puts the view back; the arrow keys turn it too and Home puts it back (keys
// the view keeps while it has the focus, before any window shortcut). A
// click on an LED reports it (LedClicked); what that does is the owner's
// business. The widget keeps no animation: it shows what ShowFrame gave it.

#include "model/Frame.h"
#include "model/LedAddressing.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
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

// Where the cube's LEDs and the corners of its wire cube fall on an area of
// `size` seen at `angle`, and the LEDs far to near.
struct CubeProjection {
    // One point of the cube on the area: where, and how far from the eye.
    struct Point {
        QPointF At;
        double Depth = 0;
        double Scale = 0; // area pixels per world unit at that depth
    };

    CubeProjection(QSizeF size, CubeViewAngle angle);
    Point Project(double x, double y, double z) const;

    QSizeF Size;
    CubeViewAngle Angle;
    std::array<Point, LedCount> Leds{};
    std::array<Point, 8> Corners{};
    std::array<int, LedCount> FarToNear{};
};

// The pictures of the LEDs, by layer, lit or not and radius, made on first use
// and kept (a turn or a zoom reuses most of them). Images, not pixmaps, so
// that they are made without a display too.
class CubeSprites {
public:
    const QImage& Sprite(int layer, bool lit, double radius, double pixelRatio);

private:
    std::unordered_map<std::uint32_t, QImage> Made;
    double Ratio = 1; // the device pixel ratio they were made for
};

// Paints `frame` as the live view shows it on the area `projection` was made
// for, at the painter's origin: the background, the wire cube, the LEDs far
// to near and, with `letters`, the layer letters (text needs a GUI
// application; without one the letters are left out).
void PaintCube(QPainter& painter, const CubeProjection& projection, const Frame& frame,
               CubeSprites& sprites, bool letters = true);
// `frame` as the live view shows it at `angle`, `side` pixels square, drawn
// into an image: no widget and no display needed.
QImage CubePicture(const Frame& frame, int side, CubeViewAngle angle = DefaultCubeViewAngle);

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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Project();
    // Its title and accessible name, in the interface's language as it is now.
    void ShowTexts();

    Frame Shown{};
    CubeViewAngle Angle = DefaultCubeViewAngle;
    // The LEDs and the wire cube's corners as the current size and angle
    // show them, and the LEDs in drawing order (far first).
    CubeProjection View{QSizeF(), DefaultCubeViewAngle};
    CubeSprites Sprites;
    // The press that may become a click or a drag.
    QPointF PressedAt;
    Qt::MouseButton PressedButton = Qt::NoButton;
    bool Dragging = false;
    bool DoubleClicked = false;
};

} // namespace dover
