#pragma once

// The frame strip: the whole animation as a horizontal row of thumbnails, one
// a frame (its four layers side by side as 4×4 dots, or the cube as the 3D
// view draws it, through a painter the owner hands in), each with its number
// (from 0) and its effective duration below. The current frame is framed, the
// selected ones are shaded, the frame being played is marked and kept in view.
// Only the thumbnails in view are drawn, so a million frames cost no more
// than ten. Clicks and keys change the `FrameSelection` it is given by the
// rules of file lists; reordering by dragging or Alt+Left/Right and the
// context menu are requests to the owner, which changes the frames itself.

#include "model/Frame.h"
#include "model/FrameSelection.h"
#include "model/FrameTiming.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace dover {

// What the strip reads the animation through.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual std::size_t FrameCount() const = 0;
    virtual Frame FrameAt(std::size_t index) const = 0;
    // The frame's own duration, else the frame time's period, in ms.
    virtual FrameDuration EffectiveDuration(std::size_t index) const = 0;
};

// How a frame's thumbnail looks: its four layers side by side, seen from
// above, or the cube drawn small.
enum class ThumbnailStyle { Layers, Cube };

// Draws `frame` as the cube into `area` of the painter's device.
using CubeThumbnailPainter = std::function<void(QPainter&, const QRect&, const Frame&)>;

class FrameStrip : public QAbstractScrollArea {
    Q_OBJECT

public:
    // `source` and `selection` must outlive the strip; the owner keeps the
    // selection's frame count in step with the source's (FramesInserted, …)
    // and calls FramesChanged after any change to the frames.
    FrameStrip(const FrameSource& source, FrameSelection& selection, QWidget* parent = nullptr);

    // The frames, their durations or the selection changed: the scroll range
    // follows the frame count, the current frame is brought into view.
    void FramesChanged();
    // The frame playback shows now, marked and kept in view; none when
    // playback ends.
    void SetPlayedFrame(std::optional<std::size_t> frame);
    std::optional<std::size_t> PlayedFrame() const { return Played; }
    // Scrolls as little as needed to show `frame` whole.
    void ScrollToFrame(std::size_t frame);

    // The frames in view, whole or in part: `Count` from `First` on.
    FrameRange VisibleFrames() const;
    // The frame under a point of the viewport, if any.
    std::optional<std::size_t> FrameAtPoint(QPoint point) const;
    // Where frame `frame` is drawn in the viewport (outside it when not in view).
    QRect FrameRect(std::size_t frame) const;

    // What the status bar says of `selection`: "Выделено кадров: N" when more
    // than one frame is selected, nothing otherwise.
    static QString SelectionSummary(const FrameSelection& selection);

    // The thumbnails' look. The cube needs a painter (SetCubePainter); without
    // one the layers are drawn. The cell grows to keep the cube legible.
    void SetThumbnailStyle(ThumbnailStyle style);
    ThumbnailStyle Style() const { return Thumbnails; }
    void SetCubePainter(CubeThumbnailPainter painter);
    // The area a thumbnail takes, in a cell.
    QSize ThumbnailSize() const;

    // The size of one frame's place, for the owner's layout.
    QSize CellSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click or a key changed the selection or the current frame.
    void SelectionChanged();
    // The user asks to move `count` frames from `first` on so that the first
    // of them becomes frame `to` (FrameStore::MoveFrames).
    void MoveRequested(std::size_t first, std::size_t count, std::size_t to);
    // The context menu is asked for at `globalPosition`; the frame under the
    // pointer is selected by then.
    void ContextMenuRequested(QPoint globalPosition);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::size_t Count() const;
    std::size_t WholeCellsInView() const;
    void UpdateScrollRange();
    void Changed();
    // The gap before which a drag at `x` would put the frames (0 to Count()).
    std::size_t GapAt(int x) const;
    bool DrawsCubes() const;
    void PaintCell(QPainter& painter, std::size_t frame, const QRect& cell);
    void PaintCubeThumbnail(QPainter& painter, const Frame& bytes, QPoint topLeft);

    const FrameSource& Source;
    FrameSelection& Selection;
    std::optional<std::size_t> Played;
    ThumbnailStyle Thumbnails = ThumbnailStyle::Layers;
    CubeThumbnailPainter CubePainter;
    // Cube thumbnails drawn before, by the frame's bytes: the same frames come
    // back as the strip scrolls, and an animation repeats its frames.
    QCache<std::uint64_t, QImage> CubeThumbnails{512};
    double CachedRatio = 0; // the device pixel ratio they were drawn for

    // A press on a selected frame, which selects it alone only when released
    // without dragging; a drag moves the run of selected frames it is in.
    std::optional<std::size_t> Pressed;
    QPoint PressPoint;
    bool PendingClick = false;
    bool Dragging = false;
    FrameRange Dragged;
    std::optional<std::size_t> DropGap;
};

} // namespace dover
