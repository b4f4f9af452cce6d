#include "preview/CubeView.h"

#include "model/LedAddressing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace dover {

namespace {

// The scene in world units: LEDs 2 apart on -3, -1, 1, 3 (as in the 3D
// preview), the wire cube at +-4, the eye EyeDistance in front of the centre.
constexpr double WireHalfSide = 4.0;
constexpr double LedWorldRadius = 0.45;
constexpr double EyeDistance = 18.0;
// Screen pixels per world unit at the eye distance, per pixel of the shorter
// side, at zoom 1: the turned cube keeps a margin for the layer letters.
constexpr double FocalPerSide = 1.0;
constexpr double DegreesPerPixel = 0.5;
constexpr double KeyTurnDegrees = 15.0;
constexpr double ZoomPerNotch = 1.1;
constexpr double SmallestZoom = 0.5;
constexpr double LargestZoom = 3.0;
const QColor Background(12, 12, 16);
const QColor WireColour(150, 150, 150, 110);
// Sprites kept at most; a view turned and zoomed about needs a few dozen.
constexpr std::size_t MostSprites = 512;

QColor ColourOfLayer(int layer) {
    const Rgb rgb = LayerColour[static_cast<std::size_t>(layer)];
    return {rgb.r, rgb.g, rgb.b};
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The wire cube's corners: bit 0 of the index x, bit 1 y, bit 2 z (clear -4,
// set +4); an edge joins two corners one bit apart.
constexpr std::array<std::array<int, 2>, 12> WireEdges = {{{0, 1},
                                                           {2, 3},
                                                           {4, 5},
                                                           {6, 7},
                                                           {0, 2},
                                                           {1, 3},
                                                           {4, 6},
                                                           {5, 7},
                                                           {0, 4},
                                                           {1, 5},
                                                           {2, 6},
                                                           {3, 7}}};

using Projected = CubeProjection::Point;

void PaintWire(QPainter& painter, const CubeProjection& view, bool front) {
    painter.setPen(QPen(WireColour, 1.0));
    for (const auto& [from, to] : WireEdges) {
        const Projected& a = view.Corners[static_cast<std::size_t>(from)];
        const Projected& b = view.Corners[static_cast<std::size_t>(to)];
        // An edge nearer than the centre is drawn over the LEDs.
        if (((a.Depth + b.Depth) / 2 < EyeDistance) == front) {
            painter.drawLine(a.At, b.At);
        }
    }
}

} // namespace

CubeProjection::CubeProjection(QSizeF size, CubeViewAngle angle) : Size(size), Angle(angle) {
    for (int led = 0; led < LedCount; ++led) {
        const int layer = led / 16;
        const int row = led / 4 % 4;
        const int column = led % 4;
        Leds[static_cast<std::size_t>(led)] =
            Project(2.0 * column - 3.0, 3.0 - 2.0 * layer, 3.0 - 2.0 * row);
    }
    for (std::size_t corner = 0; corner < Corners.size(); ++corner) {
        const auto side = [&](std::size_t bit) {
            return (corner >> bit) & 1 ? WireHalfSide : -WireHalfSide;
        };
        Corners[corner] = Project(side(0), side(1), side(2));
    }
    std::iota(FarToNear.begin(), FarToNear.end(), 0);
    std::ranges::stable_sort(FarToNear, [this](int a, int b) {
        return Leds[static_cast<std::size_t>(a)].Depth > Leds[static_cast<std::size_t>(b)].Depth;
    });
}

CubeProjection::Point CubeProjection::Project(double x, double y, double z) const {
    // Turn about the vertical axis, then tip about the horizontal one; the eye
    // looks along +z, so -z is towards the viewer.
    const double yaw = Radians(Angle.Yaw);
    const double pitch = Radians(Angle.Pitch);
    const double x1 = x * std::cos(yaw) + z * std::sin(yaw);
    const double z1 = -x * std::sin(yaw) + z * std::cos(yaw);
    const double y2 = y * std::cos(pitch) + z1 * std::sin(pitch);
    const double z2 = -y * std::sin(pitch) + z1 * std::cos(pitch);
    const double depth = z2 + EyeDistance;
    const double focal = FocalPerSide * Angle.Zoom * std::min(Size.width(), Size.height());
    const double scale = focal / depth;
    return {QPointF(Size.width() / 2.0 + x1 * scale, Size.height() / 2.0 - y2 * scale), depth,
            scale};
}

const QImage& CubeSprites::Sprite(int layer, bool lit, double radius, double pixelRatio) {
    // Radii in quarter pixels: a turn or a zoom reuses most sprites.
    const int quarters = std::max(1, static_cast<int>(std::lround(radius * 4)));
    const std::uint32_t key = static_cast<std::uint32_t>(quarters) << 3 |
                              static_cast<std::uint32_t>(layer) << 1 | (lit ? 1u : 0u);
    if (pixelRatio != Ratio) {
        Made.clear();
        Ratio = pixelRatio;
    }
    if (const auto found = Made.find(key); found != Made.end()) {
        return found->second;
    }
    if (Made.size() >= MostSprites) {
        Made.clear();
    }
    const double r = quarters / 4.0;
    const int side = static_cast<int>(std::ceil(2 * r + 2));
    QImage sprite(QSize(side, side) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(pixelRatio);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    const QColor colour = ColourOfLayer(layer);
    if (lit) {
        // A sphere lit from the top left.
        QRadialGradient shine(centre, r, centre - QPointF(r, r) * 0.35);
        shine.setColorAt(0.0, colour.lighter(170));
        shine.setColorAt(0.35, colour);
        shine.setColorAt(1.0, colour.darker(170));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shine);
        painter.drawEllipse(centre, r, r);
    } else {
        QColor fill = colour;
        fill.setAlpha(40);
        QColor rim = colour;
        rim.setAlpha(100);
        painter.setPen(QPen(rim, 1.0));
        painter.setBrush(fill);
        painter.drawEllipse(centre, r - 0.5, r - 0.5);
    }
    return Made.emplace(key, std::move(sprite)).first->second;
}

void PaintCube(QPainter& painter, const CubeProjection& view, const Frame& frame,
               CubeSprites& sprites, bool letters) {
    const QSizeF size = view.Size;
    painter.fillRect(QRectF(QPointF(), size), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintWire(painter, view, false);

    const double ratio = painter.device()->devicePixelRatioF();
    for (const int led : view.FarToNear) {
        const Projected& p = view.Leds[static_cast<std::size_t>(led)];
        const QImage& sprite =
            sprites.Sprite(led / 16, LedLit(frame, led), LedWorldRadius * p.Scale, ratio);
        const QSizeF spriteSize = sprite.deviceIndependentSize();
        painter.drawImage(p.At - QPointF(spriteSize.width(), spriteSize.height()) / 2, sprite);
    }

    PaintWire(painter, view, true);
    if (!letters || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // The layer letters, level with each layer's centre, left of the cube.
    double left = size.width();
    for (const Projected& corner : view.Corners) {
        left = std::min(left, corner.At.x());
    }
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(10, static_cast<int>(std::min(size.width(), size.height())) / 24));
    painter.setFont(font);
    const double letterWidth = font.pixelSize();
    for (int layer = 0; layer < LayerCount; ++layer) {
        const QPointF centre = view.Project(0.0, 3.0 - 2.0 * layer, 0.0).At;
        const QRectF box(std::max(2.0, left - 2.2 * letterWidth), centre.y() - letterWidth,
                         1.6 * letterWidth, 2 * letterWidth);
        painter.setPen(ColourOfLayer(layer));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(u'A' + layer)));
    }
}

QImage CubePicture(const Frame& frame, int side, CubeViewAngle angle) {
    QImage picture(side, side, QImage::Format_RGB32);
    CubeSprites sprites;
    QPainter painter(&picture);
    PaintCube(painter, CubeProjection(QSizeF(side, side), angle), frame, sprites);
    return picture;
}

CubeView::CubeView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ShowTexts();
    Project();
}

void CubeView::ShowTexts() {
    setWindowTitle(tr("3D-вид"));
    setAccessibleName(tr("3D-вид куба"));
}

void CubeView::ShowFrame(const Frame& frame) {
    if (frame != Shown) {
        Shown = frame;
        update();
    }
}

int CubeView::LedAt(QPointF point) const {
    // Drawing order is far to near, so the last hit is the nearest.
    int found = -1;
    for (const int led : View.FarToNear) {
        const Projected& p = View.Leds[static_cast<std::size_t>(led)];
        const QPointF d = point - p.At;
        const double radius = LedWorldRadius * p.Scale;
        if (d.x() * d.x() + d.y() * d.y() <= radius * radius) {
            found = led;
        }
    }
    return found;
}

QPointF CubeView::LedCentre(int led) const {
    return View.Leds.at(static_cast<std::size_t>(led)).At;
}

double CubeView::LedRadius(int led) const {
    return LedWorldRadius * View.Leds.at(static_cast<std::size_t>(led)).Scale;
}

void CubeView::SetViewAngle(CubeViewAngle angle) {
    angle.Pitch = std::clamp(angle.Pitch, -90.0, 90.0);
    angle.Zoom = std::clamp(angle.Zoom, SmallestZoom, LargestZoom);
    angle.Yaw = std::remainder(angle.Yaw, 360.0);
    if (angle != Angle) {
        Angle = angle;
        Project();
        update();
    }
}

void CubeView::Project() {
    View = CubeProjection(QSizeF(size()), Angle);
}

void CubeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintCube(painter, View, Shown, Sprites);
}

void CubeView::resizeEvent(QResizeEvent* event) {
    Project();
    QWidget::resizeEvent(event);
}

void CubeView::mousePressEvent(QMouseEvent* event) {
    PressedAt = event->position();
    PressedButton = event->button();
    Dragging = false;
    DoubleClicked = false;
}

void CubeView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    DoubleClicked = true;
}

void CubeView::mouseMoveEvent(QMouseEvent* event) {
    // A button pressed outside the view and dragged in turns nothing.
    if (PressedButton == Qt::NoButton || !(event->buttons() & PressedButton)) {
        setCursor(LedAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        return;
    }
    const QPointF moved = event->position() - PressedAt;
    if (!Dragging && moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Dragging right brings the left side to the front; dragging down tips the
    // top towards the viewer.
    Dragging = true;
    setCursor(Qt::ClosedHandCursor);
    SetViewAngle({Angle.Yaw - moved.x() * DegreesPerPixel,
                  Angle.Pitch + moved.y() * DegreesPerPixel, Angle.Zoom});
    PressedAt = event->position();
}

void CubeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != PressedButton) {
        return;
    }
    PressedButton = Qt::NoButton;
    if (Dragging) {
        Dragging = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    // A double click on an LED is a second click on it, as on the layer
    // canvas; on the background it puts the view back.
    if (const int led = LedAt(event->position()); led >= 0) {
        emit LedClicked(led);
    } else if (DoubleClicked) {
        ResetView();
    }
}

void CubeView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    SetViewAngle({Angle.Yaw, Angle.Pitch, Angle.Zoom * std::pow(ZoomPerNotch, notches)});
    event->accept();
}

namespace {

// The keys that turn the view or put it back: the arrows and Home, alone.
bool IsViewKey(const QKeyEvent& event) {
    if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CubeView::event(QEvent* event) {
    // A window that shares its owner's shortcuts (Left and Right go to other
    // frames there) still leaves these keys to the view.
    if (event->type() == QEvent::ShortcutOverride && IsViewKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::LanguageChange) {
        ShowTexts();
    }
    return QWidget::event(event);
}

void CubeView::keyPressEvent(QKeyEvent* event) {
    if (!IsViewKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    CubeViewAngle angle = Angle;
    switch (event->key()) {
    case Qt::Key_Left:
        angle.Yaw += KeyTurnDegrees;
        break;
    case Qt::Key_Right:
        angle.Yaw -= KeyTurnDegrees;
        break;
    case Qt::Key_Up:
        angle.Pitch -= KeyTurnDegrees;
        break;
    case Qt::Key_Down:
        angle.Pitch += KeyTurnDegrees;
        break;
    case Qt::Key_Home:
        angle = DefaultCubeViewAngle;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetViewAngle(angle);
}

} // namespace dover
