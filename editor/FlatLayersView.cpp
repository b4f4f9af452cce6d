/*
 * Draws a frame's layers as rows of round lamps side by side, scaled to the widget, and turns
 * mouse input into stroke signals carrying LED numbers. Every position comes from Measures, which
 * derives one pitch from the present size; LedBox, LedCentre and LedAt build on it, so painting,
 * hit-testing and tooltips agree at any size. ShowFrame stores the frame and repaints only when it
 * differs. A stroke's state (Stroking, FirstLed, LastLed, LastPoint, MovedOff) is set on press,
 * advanced on each move and cleared on release, where a stroke that never entered another LED is
 * also reported as a click.
 */
#include "editor/FlatLayersView.h"

#include "model/LedAddressing.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace dover {

namespace {

// Measures in LED pitches: the gap between two layers' grids, the room for
// the layer letters above the grids, the margin all round, and an LED's
// diameter.
constexpr qreal LayerGap = 0.6;
constexpr qreal LetterRoom = 0.8;
constexpr qreal Margin = 0.4;
constexpr qreal LampDiameter = 0.78;
constexpr int GridSide = 4;
// Width in pitches; with four layers this is 4·4 + 3·0.6 + 2·0.4 = 18.6.
constexpr qreal TotalWidth = LayerCount * GridSide + (LayerCount - 1) * LayerGap + 2 * Margin;
// Height in pitches: 4 + 0.8 + 0.8 = 5.6.
constexpr qreal TotalHeight = GridSide + LetterRoom + 2 * Margin;
// The pitch the view asks for, in pixels.
constexpr int PreferredPitch = 28;
// The pitch behind minimumSizeHint; below it the view may still shrink, down to a one-pixel pitch.
constexpr int SmallestPitch = 10;

const QColor Background(0, 0, 0);
const QColor DarkLamp(40, 40, 40);

QColor ColourOf(Rgb rgb) {
    return {rgb.r, rgb.g, rgb.b};
}

// Sixteen LEDs a layer and four a row: LED 37 is layer 2, row 1 (37/4 = 9, 9 % 4 = 1), column 1.
constexpr int LayerOf(int led) {
    return led / 16;
}
constexpr int RowOf(int led) {
    return led / 4 % 4;
}
constexpr int ColumnOf(int led) {
    return led % 4;
}

} // namespace

FlatLayersView::FlatLayersView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // paintEvent fills the whole rect with the background, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize FlatLayersView::sizeHint() const {
    // Rounded up so the hint holds the whole picture at the preferred pitch: 18.6·28 = 520.8 gives
    // 521, and 5.6·28 = 156.8 gives 157.
    return {static_cast<int>(std::ceil(TotalWidth * PreferredPitch)),
            static_cast<int>(std::ceil(TotalHeight * PreferredPitch))};
}

QSize FlatLayersView::minimumSizeHint() const {
    return {static_cast<int>(std::ceil(TotalWidth * SmallestPitch)),
            static_cast<int>(std::ceil(TotalHeight * SmallestPitch))};
}

void FlatLayersView::ShowFrame(const Frame& frame) {
    // An unchanged frame causes no repaint.
    if (frame != Shown) {
        Shown = frame;
        update();
    }
}

FlatLayersView::Layout FlatLayersView::Measures() const {
    // The largest pitch that fits both ways, never under one pixel: a 600×200 view gives min(32.3,
    // 35.7), so about 32.3.
    const qreal pitch =
        std::max<qreal>(1.0, std::min(width() / TotalWidth, height() / TotalHeight));
    // The whole picture centred in the view.
    const qreal left = (width() - TotalWidth * pitch) / 2 + Margin * pitch;
    // The picture's centred top, then the margin and the letter room, lands on the top row of the
    // grids.
    const qreal top = (height() - TotalHeight * pitch) / 2 + (Margin + LetterRoom) * pitch;
    return {pitch, {left, top}};
}

QRectF FlatLayersView::LedBox(int led) const {
    const Layout layout = Measures();
    const qreal x =
        layout.Origin.x() + (LayerOf(led) * (GridSide + LayerGap) + ColumnOf(led)) * layout.Pitch;
    const qreal y = layout.Origin.y() + RowOf(led) * layout.Pitch;
    return {x, y, layout.Pitch, layout.Pitch};
}

QPointF FlatLayersView::LedCentre(int led) const {
    return LedBox(led).center();
}

std::optional<int> FlatLayersView::LedAt(QPointF point) const {
    const Layout layout = Measures();
    const qreal across = (point.x() - layout.Origin.x()) / layout.Pitch;
    const qreal down = (point.y() - layout.Origin.y()) / layout.Pitch;
    // Points left of or above layer A's grid, or below the last row, hit nothing.
    if (across < 0 || down < 0 || down >= GridSide) {
        return std::nullopt;
    }
    const qreal layerWidth = GridSide + LayerGap;
    // The floor picks the layer's slot; the part past GridSide within it is the gap. Across = 4.3
    // gives layer 0 with 4.3 left, which falls in the gap, so no LED.
    const auto layer = static_cast<int>(std::floor(across / layerWidth));
    const qreal inLayer = across - layer * layerWidth;
    if (layer >= LayerCount || inLayer >= GridSide) {
        return std::nullopt;
    }
    // Both offsets are non-negative here, so the casts truncate them to row and column.
    return LedNumber(layer, static_cast<int>(down), static_cast<int>(inLayer));
}

void FlatLayersView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout layout = Measures();
    const qreal pitch = layout.Pitch;
    QFont letters = font();
    // Letters at 55% of the pitch, but never under 6 pixels.
    letters.setPixelSize(std::max(6, static_cast<int>(pitch * 0.55)));
    letters.setBold(true);
    painter.setFont(letters);
    for (int layer = 0; layer < LayerCount; ++layer) {
        const QColor colour = ColourOf(LayerColour[static_cast<std::size_t>(layer)]);
        const QRectF first = LedBox(LedNumber(layer, 0, 0));
        const QRectF letterBox(first.left(), first.top() - LetterRoom * pitch, GridSide * pitch,
                               LetterRoom * pitch);
        painter.setPen(colour);
        painter.drawText(letterBox, Qt::AlignCenter, QString(QChar(u'A' + layer)));
        // Only unlit lamps get this darker rim; lit ones are filled with the layer colour and
        // drawn without a pen.
        QPen rim(colour.darker(250));
        rim.setWidthF(std::max<qreal>(1.0, pitch * 0.05));
        for (int row = 0; row < GridSide; ++row) {
            for (int column = 0; column < GridSide; ++column) {
                const int led = LedNumber(layer, row, column);
                const QPointF centre = LedCentre(led);
                const qreal radius = LampDiameter * pitch / 2;
                const bool lit = LedLit(Shown, led);
                painter.setPen(lit ? Qt::NoPen : rim);
                painter.setBrush(lit ? colour : DarkLamp);
                painter.drawEllipse(centre, radius, radius);
            }
        }
    }
}

bool FlatLayersView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The LED's box goes with the tip, so Qt hides it once the pointer leaves that LED.
        if (const std::optional<int> led = LedAt(help->pos())) {
            QToolTip::showText(
                help->globalPos(),
                tr("Светодиод %1 (слой %2)").arg(*led).arg(QChar(u'A' + LayerOf(*led))), this,
                LedBox(*led).toAlignedRect());
        } else {
            QToolTip::hideText();
            // Returning true with the event ignored hides the tip over empty space.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void FlatLayersView::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and a second press while a stroke runs, go to QWidget unchanged.
    if (event->button() != Qt::LeftButton || Stroking) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::optional<int> led = LedAt(event->position());
    // A press off every LED starts no stroke, so later moves and the release are not reported.
    if (!led) {
        return;
    }
    Stroking = true;
    MovedOff = false;
    LastPoint = event->position();
    // LastLed starts on the pressed LED so the first move does not report it again.
    LastLed = FirstLed = led;
    emit StrokeStarted(*led);
}

void FlatLayersView::mouseMoveEvent(QMouseEvent* event) {
    if (!Stroking) {
        return;
    }
    // Every LED on the way from the last point to this one, a pixel at a
    // time, so a fast drag misses none.
    const QPointF to = event->position();
    const QPointF step = to - LastPoint;
    // One sample per pixel of distance, at least one: a move of (30, 40) takes 50 samples.
    const int samples = std::max(1, static_cast<int>(std::ceil(std::hypot(step.x(), step.y()))));
    for (int sample = 1; sample <= samples; ++sample) {
        const std::optional<int> led = LedAt(LastPoint + step * (qreal(sample) / samples));
        // Only changes are reported; crossing a gap sets LastLed to none, so coming back to the
        // same LED reports it again.
        if (led != LastLed) {
            LastLed = led;
            if (led) {
                // Only entering a different LED counts: a drag into the gap and back to the first
                // LED still ends as a click.
                MovedOff = MovedOff || led != FirstLed;
                emit StrokeEntered(*led);
            }
        }
    }
    // The next move samples on from here.
    LastPoint = to;
}

void FlatLayersView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Stroking) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    Stroking = false;
    // Taken before FirstLed is reset; StrokeEnded is emitted before LedClicked.
    const std::optional<int> clicked = MovedOff ? std::nullopt : FirstLed;
    LastLed.reset();
    FirstLed.reset();
    emit StrokeEnded();
    if (clicked) {
        emit LedClicked(*clicked);
    }
}

} // namespace dover
