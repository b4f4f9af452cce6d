/*
 * Draws and edits the layer canvas. The four layers' LEDs are sprite cells placed by a perspective
 * table, labelled with bit numbers and layer letters. Free functions build the cell list and paint
 * sprites with per-layer offsets. They also hit-test the pointer and find every cell that a
 * straight pointer path crosses. LayerEditor draws the canvas once at 100 %. For each frame it
 * loads the hex fields and lit flags and overlays onion-skin sprites for LEDs lit in the previous
 * frame. When zoomed, it redraws texts and antialiased sprites at zoom times device pixel ratio.
 * Pointer strokes change LEDs through undoable frame commands that share a stroke number.
 */
#include "editor/LayerCanvas.h"

#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/Pictures.h"
#include "editor/Widgets.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace dover {

namespace {

QColor ColourOf(Rgb colour) {
    return {colour.r, colour.g, colour.b};
}

// Text whose top-left corner is at `at`, in the painter's pen and font, with
// only the glyph pixels painted.
void DrawTextAt(QPainter& painter, QPoint at, const QString& text) {
    // The rectangle is as large as the canvas, so only `at` decides where the text starts.
    painter.drawText(QRect(at, QSize(LayerCanvasWidth, LayerCanvasHeight)),
                     Qt::AlignLeft | Qt::AlignTop, text);
}

// Each layer's L and H (in its colour, in the painter's font) and its letter
// (white, in `letters`), the same at every scale.
void DrawLayerLabels(QPainter& painter, const QFont& letters) {
    for (int layer = 0; layer < LayerCount; ++layer) {
        painter.setPen(ColourOf(LayerColour[static_cast<std::size_t>(layer)]));
        // Each layer's labels are offset by LayerBandHeight per layer, so one layout repeats down
        // the canvas.
        DrawTextAt(painter, {106, 16 + LayerBandHeight * layer}, QStringLiteral("L"));
        DrawTextAt(painter, {106, 82 + LayerBandHeight * layer}, QStringLiteral("H"));
    }
    painter.setFont(letters);
    painter.setPen(Qt::white);
    for (int layer = 0; layer < LayerCount; ++layer) {
        // 'A' + layer gives the letters A to D for layers 0 to 3.
        DrawTextAt(painter, {104, 48 + LayerBandHeight * layer},
                   QString(QChar(QLatin1Char(static_cast<char>('A' + layer)))));
    }
}

} // namespace

QImage LedSpriteAt(bool lit, int side) {
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 16-pixel picture's units: the lamp is 15 pixels across, its
    // centre at (7.5, 7.5); one pixel of outline, one of ring.
    painter.scale(side / double(LedSpriteSize), side / double(LedSpriteSize));
    const QPointF centre(7.5, 7.5);
    painter.setPen(Qt::NoPen);
    // Three concentric discs, each one unit smaller: a black outline, a grey ring, then the lamp,
    // green when lit and teal when off.
    painter.setBrush(QColor(0, 0, 0));
    painter.drawEllipse(centre, 7.5, 7.5);
    painter.setBrush(QColor(128, 128, 128));
    painter.drawEllipse(centre, 6.5, 6.5);
    painter.setBrush(lit ? QColor(0, 255, 0) : QColor(0, 128, 128));
    painter.drawEllipse(centre, 5.5, 5.5);
    // The highlight: a short silver stroke up and left of the centre.
    QPen highlight(QColor(192, 192, 192), 1.3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(highlight);
    painter.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, counted counter-clockwise from three o'clock: a 70°
    // arc from 100° lies over the upper left.
    painter.drawArc(QRectF(4.2, 4.2, 6.6, 6.6), 100 * 16, 70 * 16);
    return sprite;
}

QString HexByteText(std::uint8_t value) {
    // A single digit is padded: 10 gives "A", then "0A".
    QString text = QString::number(value, 16).toUpper();
    if (text.size() == 1) {
        text.prepend(QLatin1Char('0'));
    }
    return text;
}

std::optional<std::uint8_t> TypedByte(const QString& text) {
    const QString digits = text.trimmed();
    // Only exactly two hex digits after trimming make a byte; "A", "0x0A" or "1 2" give nullopt.
    if (digits.size() != 2) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9'   ? u - u'0'
                          : u >= u'A' && u <= u'F' ? u - u'A' + 10
                          : u >= u'a' && u <= u'f' ? u - u'a' + 10
                                                   : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        // Example: "7f" gives 7 × 16 + 15 = 127.
        value = 16 * value + digit;
    }
    return static_cast<std::uint8_t>(value);
}

CellList LayerCanvasCells() {
    CellList cells;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The sprite's left edge is 8 left of the table's centre for that row and column. Rows
            // are 32 apart in a layer's band, and bands are LayerBandHeight apart. The entry is (4
            // × row + column) × LayerCount + layer, so one position's layers are adjacent.
            const int centre = PerspectiveTable[static_cast<std::size_t>(4 * row + column)];
            for (int layer = 0; layer < LayerCount; ++layer) {
                cells.push_back({centre - 8, 32 * row + LayerBandHeight * layer, 0});
            }
        }
    }
    return cells;
}

void DrawCellSprites(QImage& target, const CellList& cells, const std::array<QImage, 2>& sprites,
                     std::span<const int, LayerCount> layerShift) {
    QPainter painter(&target);
    for (const LedCell& cell : cells) {
        // The layer is found from the cell's unshifted y, so a shift moves a whole layer's sprites
        // together.
        const int shift = layerShift[static_cast<std::size_t>(SpriteLayer(cell.y))];
        painter.drawImage(cell.x, cell.y + shift, sprites[cell.lit != 0 ? 1 : 0]);
    }
}

int HitCell(const CellList& cells, QPointF pointer) {
    for (std::size_t entry = 0; entry < cells.size(); ++entry) {
        const LedCell& cell = cells[entry];
        // The bounds are strict, so a pointer exactly on a sprite's edge hits nothing; the first
        // matching entry wins.
        if (cell.x < pointer.x() && pointer.x() < cell.x + LedSpriteSize && cell.y < pointer.y() &&
            pointer.y() < cell.y + LedSpriteSize) {
            return static_cast<int>(entry);
        }
    }
    return -1;
}

std::vector<int> CellsAlong(const CellList& cells, QPointF from, QPointF to) {
    // A zero-length path is one point, tested as a hit.
    if (from == to) {
        const int entry = HitCell(cells, to);
        return entry >= 0 ? std::vector<int>{entry} : std::vector<int>{};
    }
    // The path is from + t (to - from), 0 <= t <= 1. On each axis the open
    // interval of a box holds it for the t of an open interval (all t, or
    // none, when the path runs along that axis); the box is crossed when the
    // two intervals and [0, 1] have some t in common.
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const auto within = [](double start, double delta, double low, double high,
                           std::pair<double, double>& span) {
        // When the path is parallel to this axis, it is inside for every t if start lies strictly
        // between the edges, and otherwise never; {-1, 2} covers all of [0, 1].
        if (delta == 0) {
            span = {-1.0, 2.0};
            return low < start && start < high;
        }
        // a and b are the t at which the path reaches each edge; min and max order them when delta
        // is negative. Example: start 0, delta 10, box 2 to 18 gives t in (0.2, 1.8).
        const double a = (low - start) / delta;
        const double b = (high - start) / delta;
        span = {std::min(a, b), std::max(a, b)};
        return true;
    };
    std::vector<std::pair<double, int>> crossed;
    for (std::size_t entry = 0; entry < cells.size(); ++entry) {
        const LedCell& cell = cells[entry];
        std::pair<double, double> xs;
        std::pair<double, double> ys;
        if (!within(from.x(), dx, cell.x, cell.x + LedSpriteSize, xs) ||
            !within(from.y(), dy, cell.y, cell.y + LedSpriteSize, ys)) {
            continue;
        }
        const double enter = std::max(xs.first, ys.first);
        const double leave = std::min(xs.second, ys.second);
        // A path that starts inside a box enters at a negative t. That t is clamped to 0, so the
        // cell sorts first.
        if (enter < leave && enter < 1.0 && leave > 0.0) {
            crossed.emplace_back(std::max(enter, 0.0), static_cast<int>(entry));
        }
    }
    // Sorting by entry t gives cells in the order the pointer meets them; equal t falls back to
    // the lower entry.
    std::ranges::sort(crossed);
    std::vector<int> entries;
    entries.reserve(crossed.size());
    for (const auto& [t, entry] : crossed) {
        entries.push_back(entry);
    }
    return entries;
}

CanvasMouse CanvasViewMouse::Reports(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The toolkit turns the second press of a double click into the
        // double-click event; either way it is one press.
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        // A right press only arms a click; a left press starts a stroke.
        if (mouse.button() == Qt::RightButton) {
            RightHeld = true;
        } else if (mouse.button() == Qt::LeftButton) {
            LeftHeld = true;
            return CanvasMouse::StrokeStart;
        }
        return CanvasMouse::None;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        // A move extends the stroke only if the left press was seen here and the button is still
        // down.
        return LeftHeld && (mouse.buttons() & Qt::LeftButton) ? CanvasMouse::StrokeMove
                                                              : CanvasMouse::None;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() == Qt::LeftButton && LeftHeld) {
            LeftHeld = false;
            return CanvasMouse::StrokeEnd;
        }
        // A right release is a Click only after a right press was seen here.
        if (mouse.button() == Qt::RightButton && RightHeld) {
            RightHeld = false;
            return CanvasMouse::Click;
        }
        return CanvasMouse::None;
    }
    default:
        return CanvasMouse::None;
    }
}

LayerEditor::LayerEditor(Animation& animation, const Pictures& pictures, Widgets& widgets)
    : Doc(animation), Frames(animation.Frames()), Images(pictures), Ui(widgets),
      ToggleText(QCoreApplication::translate("dover::LayerEditor", "Переключить светодиод")) {}

void LayerEditor::DrawLayerCanvas() {
    // Must run once, while the cell list is still empty, or cells would be appended twice.
    assert(CellsList.empty());
    for (int picture : {LedOffPicture, LedOnPicture}) {
        LedSprites[static_cast<std::size_t>(picture)] =
            Images.Picture(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The dimmed sprite is the off sprite with the on sprite painted over it at OnionSkinOpacity;
    // SourceAtop keeps the off sprite's alpha shape.
    DimmedSprite = LedSprites[LedOffPicture];
    {
        QPainter dimming(&DimmedSprite);
        dimming.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        dimming.setOpacity(OnionSkinOpacity);
        dimming.drawImage(0, 0, LedSprites[LedOnPicture]);
    }
    Canvas = QImage(LayerCanvasWidth, LayerCanvasHeight, QImage::Format_RGB32);
    Canvas.fill(Qt::black);

    QPainter painter(&Canvas);
    // With a transparent background, text paints only its glyphs over the sprites.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    CellsList = LayerCanvasCells();
    for (std::size_t entry = 0; entry < CellsList.size(); ++entry) {
        // Under each sprite the bit number of its cell within its byte.
        const LedCell& cell = CellsList[entry];
        painter.drawImage(cell.x, cell.y, LedSprites[LedOffPicture]);
        painter.setPen(ColourOf(LayerColour[static_cast<std::size_t>(SpriteLayer(cell.y))]));
        // The bit number sits 4 right and 16 down from the sprite's corner, just under a 16-pixel
        // sprite.
        DrawTextAt(painter, {cell.x + 4, cell.y + 16},
                   QString::number(EntryBit(static_cast<int>(entry))));
    }
    DrawLayerLabels(painter, Images.Font0());
    // A zoom set before the cells existed skipped the scaled background in SetScale, so it is
    // drawn here.
    if (Scaled()) {
        DrawScaledBackground();
    }
}

void LayerEditor::LoadFrame(const Frame& frame) {
    for (int byte = 0; byte < static_cast<int>(FrameBytes); ++byte) {
        // Each frame byte goes to its hex field as two uppercase digits.
        Ui.SetText(HexField(byte), HexByteText(frame[static_cast<std::size_t>(byte)]));
    }
    LoadLitFlags(frame, CellsList);
}

void LayerEditor::DrawSprites(QImage& target, std::span<const int, LayerCount> layerShift) const {
    DrawCellSprites(target, CellsList, LedSprites, layerShift);
}

void LayerEditor::DrawFrame(const Frame& frame, const Frame* previous) {
    LoadFrame(frame);
    // The 100 % canvas is redrawn even when zoomed; the scaled view reads the lit flags that
    // LoadFrame set.
    DrawSprites(Canvas, NoLayerShift);
    if (Scaled()) {
        ShowScaled(ScaledBackground, NoLayerShift, previous);
        return;
    }
    if (previous != nullptr) {
        QPainter painter(&Canvas);
        for (std::size_t entry = 0; entry < CellsList.size(); ++entry) {
            const LedCell& cell = CellsList[entry];
            const int e = static_cast<int>(entry);
            // Only LEDs off now but lit in the previous frame get the dimmed sprite.
            if (cell.lit == 0 &&
                LedLit(*previous, LedNumber(EntryLayer(e), EntryRow(e), EntryColumn(e)))) {
                painter.drawImage(cell.x, cell.y, DimmedSprite);
            }
        }
    }
    Ui.SetCanvasPicture(Canvas);
}

void LayerEditor::ShowPlayback(QImage& playbackCanvas) {
    // Playback draws into the caller's canvas with the layer shifts, leaving Canvas for editing.
    DrawSprites(playbackCanvas, PlaybackLayerShift);
    if (!Scaled()) {
        Ui.SetCanvasPicture(playbackCanvas);
        return;
    }
    // Zoomed playback starts from plain black, so no bit numbers or labels show.
    QImage black(ScaledBackground.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    ShowScaled(black, PlaybackLayerShift, nullptr);
}

void LayerEditor::SetScale(double scale, double devicePixelRatio) {
    // Unchanged values skip the redraw of the background and sprites.
    if (scale == Zoom && devicePixelRatio == Ratio) {
        return;
    }
    Zoom = scale;
    Ratio = devicePixelRatio;
    // Before DrawLayerCanvas there are no cells; DrawLayerCanvas draws the background itself.
    if (Scaled() && !CellsList.empty()) {
        DrawScaledBackground();
    } else {
        ScaledBackground = QImage();
    }
}

QSize LayerEditor::ViewSize() const {
    // The view is the canvas at the zoom, rounded, plus 4 pixels each way.
    return {static_cast<int>(std::lround(LayerCanvasWidth * Zoom)) + 4,
            static_cast<int>(std::lround(LayerCanvasHeight * Zoom)) + 4};
}

void LayerEditor::DrawScaledBackground() {
    // Zoom times ratio gives device pixels: zoom 1.5 on a ratio-2 screen is factor 3, so a
    // 16-pixel sprite becomes 48.
    const double factor = Zoom * Ratio;
    ScaledBackground =
        QImage(static_cast<int>(std::lround(LayerCanvasWidth * factor)),
               static_cast<int>(std::lround(LayerCanvasHeight * factor)), QImage::Format_RGB32);
    ScaledBackground.fill(Qt::black);
    QPainter painter(&ScaledBackground);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The texts as the 100 % canvas places them, drawn at this size.
    painter.scale(factor, factor);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    for (std::size_t entry = 0; entry < CellsList.size(); ++entry) {
        const LedCell& cell = CellsList[entry];
        painter.setPen(ColourOf(LayerColour[static_cast<std::size_t>(SpriteLayer(cell.y))]));
        DrawTextAt(painter, {cell.x + 4, cell.y + 16},
                   QString::number(EntryBit(static_cast<int>(entry))));
    }
    DrawLayerLabels(painter, Images.Font0());
    // Sprites are drawn anew as vectors at device size rather than scaled from the bitmaps. The
    // third is the dimmed onion-skin sprite, made as DimmedSprite is.
    const int side = static_cast<int>(std::lround(LedSpriteSize * factor));
    ScaledSprites[0] = LedSpriteAt(false, side);
    ScaledSprites[1] = LedSpriteAt(true, side);
    ScaledSprites[2] = ScaledSprites[0];
    QPainter dimming(&ScaledSprites[2]);
    dimming.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    dimming.setOpacity(OnionSkinOpacity);
    dimming.drawImage(0, 0, ScaledSprites[1]);
}

void LayerEditor::ShowScaled(const QImage& background, std::span<const int, LayerCount> layerShift,
                             const Frame* previous) {
    const double factor = Zoom * Ratio;
    // Working on a copy keeps the stored background free of sprites.
    QImage shown = background.copy();
    {
        QPainter painter(&shown);
        for (std::size_t entry = 0; entry < CellsList.size(); ++entry) {
            const LedCell& cell = CellsList[entry];
            const int e = static_cast<int>(entry);
            // Sprite 0 is off, 1 lit, 2 dimmed: off now but lit in the previous frame.
            std::size_t sprite = cell.lit != 0 ? 1 : 0;
            if (sprite == 0 && previous != nullptr &&
                LedLit(*previous, LedNumber(EntryLayer(e), EntryRow(e), EntryColumn(e)))) {
                sprite = 2;
            }
            const int shift = layerShift[static_cast<std::size_t>(SpriteLayer(cell.y))];
            // Positions are rounded from 100 % coordinates times the same factor the texts used,
            // so sprites line up with them.
            painter.drawImage(QPoint(static_cast<int>(std::lround(cell.x * factor)),
                                     static_cast<int>(std::lround((cell.y + shift) * factor))),
                              ScaledSprites[sprite]);
        }
    }
    // With the ratio set, the image shows at its logical size, sharp on high-density screens.
    shown.setDevicePixelRatio(Ratio);
    Ui.SetCanvasPicture(shown);
}

void LayerEditor::BeginStroke() {
    InStroke = true;
    // Each stroke gets a new number that its commands carry; StrokeLit is cleared so the stroke's
    // first LED decides.
    ++StrokeNumber;
    StrokeLit.reset();
    StrokePoint.reset();
}

void LayerEditor::EndStroke() {
    InStroke = false;
    StrokeLit.reset();
    StrokePoint.reset();
}

void LayerEditor::HandleCanvasEvent() {
    // A canvas event outside a stroke becomes a stroke of its own.
    const bool alone = !InStroke;
    if (alone) {
        BeginStroke();
    }
    const QPointF pointer = CanvasPoint(Ui.PointerPosition(), Zoom);
    // A stroke's first point has no earlier point, so its path is the pointer alone.
    const QPointF from = StrokePoint.value_or(pointer);
    StrokePoint = pointer;
    for (const int entry : CellsAlong(CellsList, from, pointer)) {
        StrokeLed(LedNumber(EntryLayer(entry), EntryRow(entry), EntryColumn(entry)));
    }
    if (alone) {
        EndStroke();
    }
}

const QImage& LayerEditor::LayerCanvas() const {
    Ui.Settle();
    return Canvas;
}

const CellList& LayerEditor::Cells() const {
    Ui.Settle();
    return CellsList;
}

void LayerEditor::SetByte(int byte, std::uint8_t value) {
    // The byte changes in the current frame; an unchanged value pushes no command.
    const std::size_t index = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(index);
    Frame after = before;
    after[static_cast<std::size_t>(byte)] = value;
    if (after != before) {
        PushEdit(Doc, new SetFrameCommand(
                          Doc, index, before, after,
                          QCoreApplication::translate("dover::LayerEditor", "Изменить байт")));
    }
}

void LayerEditor::ClickLed(int led) {
    // A click is a one-LED stroke, so it toggles that LED.
    BeginStroke();
    StrokeLed(led);
    EndStroke();
}

void LayerEditor::StrokeLed(int led) {
    const std::size_t index = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(index);
    // The stroke's first LED sets its direction: an off LED makes the stroke light, a lit one
    // clears. Later LEDs take that value, so dragging over mixed LEDs makes them alike.
    if (!StrokeLit) {
        StrokeLit = !LedLit(before, led);
    }
    const Frame after = WithLed(before, led, *StrokeLit);
    if (after != before) {
        // LEDs already in the target state push nothing; each command carries the stroke's number.
        PushEdit(Doc, new SetFrameCommand(Doc, index, before, after, ToggleText, StrokeNumber));
    }
}

} // namespace dover
