#pragma once

// The frame strip by time: the frames in a row, each as wide as its effective
// duration, laid on the song's clock (frame i starts where the durations
// before it and the offset put it), the song's waveform under them and the
// beat marks above. Ctrl+wheel zooms about the pointer, from the whole song
// (or the whole animation, whichever is longer) down to a few pixels a
// millisecond; the wheel scrolls. Only what is in view is drawn: a run of
// frames or marks thinner than a pixel is drawn once, the waveform is read
// from its summary at the level nearest the scale, so a million frames and a
// two-hour song cost no more than a few.
//
// Clicks and keys select frames by the rules of the frame strip. Marks are
// dragged, and deleted with the Delete key or the context menu; both are
// requests to the owner, which changes the document (one undo step each).

#include "editor/FrameStrip.h"
#include "model/BeatTiming.h"
#include "model/FrameSelection.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace dover {

struct AudioAnalysis;

// The time ruler over the marks: the gap between its labelled ticks at
// `pixelsPerMs`, the least of 1, 2 and 5 times a power of ten ms (then 15 s,
// 30 s, whole minutes) that is at least `minimumPixels` wide; and a tick's
// label, "m:ss" when the gap is whole seconds, else "m:ss.mmm" (a minus
// before a time before the song).
SongTime RulerStep(double pixelsPerMs, double minimumPixels);
QString RulerText(SongTime time, SongTime step);

class TimeView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The finest zoom, in pixels a millisecond.
    static constexpr double MaxPixelsPerMs = 16;

    // `source` and `selection` must outlive the view; the owner keeps the
    // selection's frame count in step with the source's and calls
    // FramesChanged after any change to the frames or their durations.
    TimeView(const FrameSource& source, FrameSelection& selection, QWidget* parent = nullptr);
    ~TimeView() override;

    // The song under the frames: its waveform and its length. Null: no song
    // (the frames and the marks are drawn all the same).
    void SetSong(std::shared_ptr<const AudioAnalysis> song);
    const AudioAnalysis* Song() const { return Music.get(); }
    // The beat marks (ms of the song, ascending) and how far the pictures run
    // behind the sound (ms; negative: ahead of it).
    void SetMarks(std::vector<SongTime> marks);
    const std::vector<SongTime>& Marks() const { return MarkTimes; }
    void SetOffset(SongTime offset);
    SongTime Offset() const { return PictureOffset; }

    // The frames or their durations changed: their places are counted again
    // and the current frame is brought into view.
    void FramesChanged();
    // Frames `first` to `first + count - 1` changed: when their count and
    // durations are as they were (their LEDs changed), nothing is counted
    // again, else as FramesChanged().
    void FramesChanged(std::size_t first, std::size_t count);
    // The selection or the current frame changed (the frames did not).
    void SelectionShown();
    // The frame playback shows now, marked and kept in view; none when
    // playback ends.
    void SetPlayedFrame(std::optional<std::size_t> frame);
    std::optional<std::size_t> PlayedFrame() const { return Played; }
    // Scrolls as little as needed to show the start of `frame` (the whole of
    // it when it fits).
    void ScrollToFrame(std::size_t frame);

    // Where frame `frame` starts on the song's clock, and where the frames end.
    SongTime FrameStart(std::size_t frame) const;
    SongTime FramesEnd() const { return Starts.back(); }
    // The frames in view, whole or in part: `Count` from `First` on.
    FrameRange VisibleFrames() const;
    // The frame under a point of the viewport (in the frames' or the
    // waveform's band), if any.
    std::optional<std::size_t> FrameAtPoint(QPoint point) const;
    // Where frame `frame` is drawn in the viewport (its width as its
    // duration at the scale, held to the int range).
    QRect FrameRect(std::size_t frame) const;
    // The mark under a point (in the marks' band, within a few pixels), the
    // nearest one when several are.
    std::optional<std::size_t> MarkAtPoint(QPoint point) const;
    // The selected mark (the one last pressed or dragged), if any.
    std::optional<std::size_t> SelectedMark() const;

    // The scale, in pixels a millisecond, held between MinPixelsPerMs (the
    // whole song or animation in view) and MaxPixelsPerMs; the time at
    // viewport x `anchor` stays there.
    void SetPixelsPerMs(double scale, int anchor = 0);
    double PixelsPerMs() const { return Scale; }
    double MinPixelsPerMs() const;
    // The time at the viewport's left edge, held to the timeline, and the
    // time at a viewport x; the x of a time.
    void SetViewStart(double time);
    double ViewStart() const { return Origin; }
    double TimeAtX(double x) const { return Origin + x / Scale; }
    double XOfTime(double time) const { return (time - Origin) * Scale; }
    // The timeline: from the earlier of the song's start and the first frame,
    // to the later of the song's end, the frames' end and the last mark.
    SongTime TimelineStart() const;
    SongTime TimelineEnd() const;

    // The bands, top to bottom: the marks, the frames, the waveform.
    int MarksBandHeight() const;
    int FramesBandHeight() const;
    int WaveBandHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click or a key changed the selection or the current frame.
    void SelectionChanged();
    // The user asks to move `count` frames from `first` on so that the first
    // of them becomes frame `to` (Alt+Left/Right).
    void MoveRequested(std::size_t first, std::size_t count, std::size_t to);
    // A mark dragged to `time` (ms of the song, 0 or later) and let go.
    void MarkMoveRequested(std::size_t mark, SongTime time);
    // The Delete key on the selected or hovered mark.
    void MarkDeleteRequested(std::size_t mark);
    // The context menu is asked for at `globalPosition`, over mark `mark`
    // when there is one there; else the frame under the pointer is selected
    // by then.
    void ContextMenuRequested(QPoint globalPosition, std::optional<std::size_t> mark);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::size_t Count() const { return Starts.size() - 1; }
    // The frame showing at song time `time`: the last that starts at or
    // before it (0 before the first).
    std::size_t FrameAtTime(double time) const;
    std::optional<std::size_t> MarkToDelete() const;
    void UpdateScrollRange();
    void Changed();
    void PaintFrames(QPainter& painter, int top, int height);
    void PaintCell(QPainter& painter, std::size_t frame, const QRect& cell);
    void PaintWaveform(QPainter& painter, int top, int height);
    void PaintMarks(QPainter& painter, int bandHeight, int height);
    void PaintRuler(QPainter& painter, int bandHeight);

    const FrameSource& Source;
    FrameSelection& Selection;
    std::shared_ptr<const AudioAnalysis> Music;
    std::vector<SongTime> MarkTimes;
    SongTime PictureOffset = 0;
    std::vector<SongTime> Starts{0}; // where each frame starts, then the end
    std::optional<std::size_t> Played;

    double Scale = 0.1;     // pixels a millisecond
    double Origin = 0;      // the time at the viewport's left edge
    bool Scrolling = false; // the scroll bar set from Origin

    // The selected mark, by time (its index follows the marks' changes), the
    // one under the pointer, and the one being dragged and where to.
    std::optional<SongTime> ChosenMark;
    std::optional<std::size_t> HoveredMark;
    std::optional<std::size_t> DraggedMark;
    SongTime DragTime = 0;
    int DragGrab = 0; // the pointer's distance from the mark, in pixels
};

} // namespace dover
