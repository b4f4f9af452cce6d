/*
 * Draws the animation as one row of cells, each a thumbnail with the frame's number and effective
 * duration, and turns mouse, key and wheel input into changes of the shared FrameSelection or into
 * move and context-menu requests. The scroll bar's value is the index of the first frame in view,
 * so every geometry helper (FrameRect, FrameAtPoint, GapAt, VisibleFrames) derives positions from
 * that value and CellSize. Painting reads only the cells in view through FrameSource. A drag runs
 * across press, move and release through the Pressed, PendingClick, Dragging, Dragged and DropGap
 * fields, and each press resets them.
 */
#include "editor/FrameStrip.h"

#include "editor/FrameKeys.h"
#include "editor/FrameThumbnail.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace dover {

namespace {

using thumbnail::Background;
using thumbnail::CellHeight;
using thumbnail::CurrentFrame;
using thumbnail::Padding;
using thumbnail::PaintLayers;
using thumbnail::PlayedMark;
using thumbnail::SelectedFill;
using thumbnail::TextColour;

// A cube thumbnail, square: big enough to tell the LEDs apart.
constexpr int CubeSide = 48;

const QColor DropMark(255, 200, 40);

// Packs the frame's bytes into the cube-thumbnail cache key, the first byte ending highest; bytes
// beyond the last eight are shifted out of the 64 bits.
std::uint64_t KeyOf(const Frame& frame) {
    std::uint64_t key = 0;
    for (const std::uint8_t byte : frame) {
        key = key << 8 | byte;
    }
    return key;
}

} // namespace

FrameStrip::FrameStrip(const FrameSource& source, FrameSelection& selection, QWidget* parent)
    : QAbstractScrollArea(parent), Source(source), Selection(selection) {
    // The horizontal bar is always shown, so the strip's height does not change as frames come and
    // go.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    UpdateScrollRange();
}

std::size_t FrameStrip::Count() const {
    return Source.FrameCount();
}

QString FrameStrip::SelectionSummary(const FrameSelection& selection) {
    const std::size_t count = selection.SelectedCount();
    // One or no frame selected gives an empty summary; the count is clamped so the %n plural form
    // gets a valid int.
    if (count < 2) {
        return {};
    }
    return tr("Выделено кадров: %n", nullptr,
              static_cast<int>(std::min<std::size_t>(count, INT_MAX)));
}

void FrameStrip::SetThumbnailStyle(ThumbnailStyle style) {
    // Setting the style already in use returns early and keeps the scroll position.
    if (style == Thumbnails) {
        return;
    }
    Thumbnails = style;
    UpdateScrollRange();
    updateGeometry();
    ScrollToFrame(Selection.Current());
    viewport()->update();
}

void FrameStrip::SetCubePainter(CubeThumbnailPainter painter) {
    CubePainter = std::move(painter);
    // Cached images were drawn by the old painter, so they are dropped.
    CubeThumbnails.clear();
    UpdateScrollRange();
    updateGeometry();
    viewport()->update();
}

bool FrameStrip::DrawsCubes() const {
    // The cube style without a painter falls back to the layers.
    return Thumbnails == ThumbnailStyle::Cube && CubePainter;
}

QSize FrameStrip::ThumbnailSize() const {
    return DrawsCubes() ? QSize(CubeSide, CubeSide) : QSize(thumbnail::Width, thumbnail::Height);
}

QSize FrameStrip::CellSize() const {
    const QFontMetrics metrics = fontMetrics();
    // The cell is at least as wide as seven digits, so the number and duration labels fit beneath
    // a narrow thumbnail.
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("0000000"));
    const QSize thumbnail = ThumbnailSize();
    return {std::max(thumbnail.width(), textWidth) + 2 * Padding,
            CellHeight(thumbnail.height(), metrics.height())};
}

QSize FrameStrip::sizeHint() const {
    const QSize cell = CellSize();
    const int frame = 2 * frameWidth();
    // Six cells wide by default; the height adds the scroll bar and the frame on both sides.
    return {cell.width() * 6 + frame,
            cell.height() + horizontalScrollBar()->sizeHint().height() + frame};
}

QSize FrameStrip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // The strip may shrink to one cell wide but never below its full height.
    return {CellSize().width() + 2 * frameWidth(), hint.height()};
}

std::size_t FrameStrip::WholeCellsInView() const {
    // At least one, even when the viewport is narrower than a cell.
    return static_cast<std::size_t>(std::max(1, viewport()->width() / CellSize().width()));
}

void FrameStrip::UpdateScrollRange() {
    // The scroll bar counts frames, not pixels, so any length fits its range.
    const std::size_t whole = WholeCellsInView();
    // The bar's maximum is the first frame that still fills the view: 100 frames with 6 whole
    // cells in view give a range of 0 to 94.
    const std::size_t last = Count() > whole ? Count() - whole : 0;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    bar->setPageStep(static_cast<int>(std::min<std::size_t>(whole, INT_MAX)));
    bar->setSingleStep(1);
}

FrameRange FrameStrip::VisibleFrames() const {
    const auto first = static_cast<std::size_t>(horizontalScrollBar()->value());
    if (first >= Count()) {
        return {first, 0};
    }
    const int cellWidth = CellSize().width();
    // Rounds up so a cell cut off at the right edge is still drawn: a 370-pixel viewport with
    // 60-pixel cells gives 7.
    const auto inView = static_cast<std::size_t>((viewport()->width() + cellWidth - 1) / cellWidth);
    return {first, std::min(inView, Count() - first)};
}

QRect FrameStrip::FrameRect(std::size_t frame) const {
    const QSize cell = CellSize();
    const auto first = static_cast<long long>(horizontalScrollBar()->value());
    const long long x = (static_cast<long long>(frame) - first) * cell.width();
    // Clamped to half the int range so that adding the cell width later cannot overflow for frames
    // far out of view.
    const long long clamped = std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2);
    return {static_cast<int>(clamped), 0, cell.width(), cell.height()};
}

std::optional<std::size_t> FrameStrip::FrameAtPoint(QPoint point) const {
    if (point.x() < 0 || point.y() < 0 || point.y() >= CellSize().height() ||
        point.x() >= viewport()->width()) {
        return std::nullopt;
    }
    // Integer division picks the cell under the point, counted from the first frame in view.
    const std::size_t frame = static_cast<std::size_t>(horizontalScrollBar()->value()) +
                              static_cast<std::size_t>(point.x() / CellSize().width());
    if (frame >= Count()) {
        return std::nullopt;
    }
    return frame;
}

std::size_t FrameStrip::GapAt(int x) const {
    const int cellWidth = CellSize().width();
    // Adding half a cell rounds to the nearest boundary: with 60-pixel cells and the view starting
    // at frame 10, x = 95 gives (95 + 30) / 60 = 2, so gap 12.
    const long long gap = static_cast<long long>(horizontalScrollBar()->value()) +
                          (std::max(0, x) + cellWidth / 2) / cellWidth;
    return std::min(static_cast<std::size_t>(gap), Count());
}

void FrameStrip::ScrollToFrame(std::size_t frame) {
    QScrollBar* bar = horizontalScrollBar();
    const auto first = static_cast<std::size_t>(bar->value());
    const std::size_t whole = WholeCellsInView();
    // Scrolls only when needed: a frame left of the view becomes the first one, and a frame past
    // it becomes the last whole one. With 6 whole cells from frame 10, frame 20 sets the value to
    // 15.
    if (frame < first) {
        bar->setValue(static_cast<int>(std::min<std::size_t>(frame, INT_MAX)));
    } else if (frame >= first + whole) {
        bar->setValue(static_cast<int>(std::min<std::size_t>(frame - whole + 1, INT_MAX)));
    }
}

void FrameStrip::FramesChanged() {
    UpdateScrollRange();
    ScrollToFrame(Selection.Current());
    viewport()->update();
}

void FrameStrip::SetPlayedFrame(std::optional<std::size_t> frame) {
    Played = frame;
    if (frame) {
        ScrollToFrame(*frame);
    }
    viewport()->update();
}

void FrameStrip::Changed() {
    ScrollToFrame(Selection.Current());
    viewport()->update();
    emit SelectionChanged();
}

void FrameStrip::PaintCubeThumbnail(QPainter& painter, const Frame& bytes, QPoint topLeft) {
    const double ratio = viewport()->devicePixelRatioF();
    // Images are drawn in device pixels, so a change of pixel ratio, such as a move to another
    // screen, makes every cached one stale.
    if (ratio != CachedRatio) {
        CubeThumbnails.clear();
        CachedRatio = ratio;
    }
    const std::uint64_t key = KeyOf(bytes);
    const QImage* picture = CubeThumbnails.object(key);
    if (picture == nullptr) {
        // The image is sized in device pixels, rounded up, while the painter draws into the
        // CubeSide logical square.
        const int side = static_cast<int>(std::ceil(CubeSide * ratio));
        auto drawn = std::make_unique<QImage>(side, side, QImage::Format_RGB32);
        drawn->setDevicePixelRatio(ratio);
        drawn->fill(Background);
        {
            QPainter thumbnail(drawn.get());
            CubePainter(thumbnail, QRect(0, 0, CubeSide, CubeSide), bytes);
        }
        // The pointer is taken before release() hands ownership of the image to the cache.
        picture = drawn.get();
        CubeThumbnails.insert(key, drawn.release());
    }
    painter.drawImage(topLeft, *picture);
}

void FrameStrip::PaintCell(QPainter& painter, std::size_t frame, const QRect& cell) {
    const bool selected = Selection.Contains(frame);
    if (selected) {
        // Inset by one pixel so neighbouring selected cells stay visibly apart.
        painter.fillRect(cell.adjusted(1, 1, -1, -1), SelectedFill);
    }
    const Frame bytes = Source.FrameAt(frame);
    const QSize thumbnail = ThumbnailSize();
    // The thumbnail is centred across the cell, which can be wider than it because of the labels.
    const int left = cell.left() + (cell.width() - thumbnail.width()) / 2;
    const int top = cell.top() + Padding;
    if (DrawsCubes()) {
        PaintCubeThumbnail(painter, bytes, {left, top});
    } else {
        PaintLayers(painter, bytes, {left, top});
    }
    const int lineHeight = painter.fontMetrics().height();
    QRect text(cell.left(), top + thumbnail.height() + Padding, cell.width(), lineHeight);
    painter.setPen(selected ? Qt::white : TextColour);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(frame));
    text.translate(0, lineHeight);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                     tr("%1 мс").arg(Source.EffectiveDuration(frame)));
    if (Played == frame) {
        // A two-pixel bar across the top of the cell marks the frame playback shows.
        painter.fillRect(cell.left() + 2, cell.top(), cell.width() - 4, 2, PlayedMark);
    }
    if (frame == Selection.Current()) {
        painter.setPen(QPen(CurrentFrame, 1));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

void FrameStrip::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Background);
    const FrameRange visible = VisibleFrames();
    for (std::size_t frame = visible.First; frame < visible.End(); ++frame) {
        PaintCell(painter, frame, FrameRect(frame));
    }
    // FrameRect also works for gap Count(), past the last frame, so the mark can sit at the
    // strip's end; it is 3 pixels wide, centred on the boundary.
    if (Dragging && DropGap) {
        const int x = FrameRect(*DropGap).left();
        painter.fillRect(x - 1, 0, 3, CellSize().height(), DropMark);
    }
}

void FrameStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

bool FrameStrip::event(QEvent* event) {
    // Accepting the override keeps window shortcuts from taking the frame keys, so they reach
    // keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && IsFrameKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FontChange) {
        UpdateScrollRange();
        updateGeometry();
    }
    return QAbstractScrollArea::event(event);
}

void FrameStrip::mousePressEvent(QMouseEvent* event) {
    // Each press starts with no drag pending, whatever an earlier press left behind.
    Pressed.reset();
    PendingClick = false;
    Dragging = false;
    const std::optional<std::size_t> frame = FrameAtPoint(event->position().toPoint());
    // Presses with other buttons or outside any frame go to the base class.
    if (event->button() != Qt::LeftButton || !frame) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier) {
        Selection.ExtendTo(*frame);
    } else if (modifiers & Qt::ControlModifier) {
        Selection.Toggle(*frame);
    } else {
        Pressed = frame;
        PressPoint = event->position().toPoint();
        // A press on a selected frame may start dragging the selection: it
        // becomes the only one selected at the release.
        PendingClick = Selection.Contains(*frame) && Selection.SelectedCount() > 1;
        if (PendingClick) {
            // Returns without Changed, so the selection is kept whole in case a drag starts.
            return;
        }
        Selection.Click(*frame);
    }
    Changed();
}

void FrameStrip::mouseMoveEvent(QMouseEvent* event) {
    // Only a plain left press sets Pressed, so Shift and Ctrl clicks never start a drag.
    if (!Pressed || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (!Dragging) {
        if ((point - PressPoint).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        Dragging = true;
        // Defaults to the pressed frame alone, then takes the run of selected frames that contains
        // it.
        Dragged = {*Pressed, 1};
        for (const FrameRange& run : Selection.Ranges()) {
            if (run.First <= *Pressed && *Pressed < run.End()) {
                Dragged = run;
            }
        }
    }
    DropGap = GapAt(point.x());
    viewport()->update();
}

void FrameStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Pressed) {
        return;
    }
    const std::size_t pressed = *Pressed;
    Pressed.reset();
    if (Dragging) {
        Dragging = false;
        const std::size_t gap = GapAt(event->position().toPoint().x());
        DropGap.reset();
        viewport()->update();
        PendingClick = false;
        // Gaps are counted before the move, so a gap after the run is reduced by its length. For a
        // run of frames 5 to 7, gap 2 asks for to = 2 and gap 10 asks for to = 7; gaps 5 to 8
        // leave the frames where they are and emit nothing.
        if (gap < Dragged.First) {
            emit MoveRequested(Dragged.First, Dragged.Count, gap);
        } else if (gap > Dragged.End()) {
            emit MoveRequested(Dragged.First, Dragged.Count, gap - Dragged.Count);
        }
        return;
    }
    // A release with no drag after a press on a multi-selection now selects the pressed frame
    // alone.
    if (PendingClick) {
        PendingClick = false;
        Selection.Click(pressed);
        Changed();
    }
}

void FrameStrip::contextMenuEvent(QContextMenuEvent* event) {
    const std::optional<std::size_t> frame = FrameAtPoint(event->pos());
    // A right click on an unselected frame selects it alone; on a selected one it keeps the whole
    // selection for the menu.
    if (frame && !Selection.Contains(*frame)) {
        Selection.Click(*frame);
        Changed();
    }
    emit ContextMenuRequested(event->globalPos());
}

void FrameStrip::keyPressEvent(QKeyEvent* event) {
    if (!IsFrameKey(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (IsMoveKey(*event)) {
        // Move keys change no selection here; the owner moves the frames, and the request is
        // dropped when MoveAsked finds nothing to move.
        if (const std::optional<FrameMove> move = MoveAsked(Selection, Count(), *event)) {
            emit MoveRequested(move->first, move->count, move->to);
        }
        return;
    }
    ApplyFrameKey(Selection, *event);
    Changed();
}

void FrameStrip::wheelEvent(QWheelEvent* event) {
    // The strip scrolls sideways whichever way the wheel turns.
    QScrollBar* bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    // The larger axis wins, and every 40 units of angle delta scroll one frame; turning the wheel
    // forward, a positive delta, scrolls towards earlier frames, and the scroll bar keeps the
    // value within its range.
    const int steps = (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y()) / 40;
    bar->setValue(bar->value() - steps);
    event->accept();
}

} // namespace dover
