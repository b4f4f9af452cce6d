/*
 * Draws the animation's frames on a time axis, each cell as wide as its duration, with the marks
 * and a ruler above and the song's waveform below, and turns presses, drags, keys and the wheel
 * into selection changes and signals. Starts holds each frame's start, already shifted by the
 * picture offset, plus the end of the last frame; every lookup between pixels and frames goes
 * through it with Scale (pixels per ms) and Origin (the time at the left edge). The scroll bar
 * counts whole milliseconds while Origin keeps fractions, and the Scrolling flag stops the bar's
 * own signal from feeding back.
 */
#include "editor/TimeView.h"

#include "audio/AudioAnalysis.h"
#include "editor/FrameKeys.h"
#include "editor/FrameThumbnail.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace dover {

namespace {

// The frames' cells are the frame strip's, but as wide as their durations.
using thumbnail::Background;
using thumbnail::CurrentFrame;
using thumbnail::Padding;
using thumbnail::PlayedMark;
using thumbnail::SelectedFill;
using thumbnail::TextColour;
// A cell whose width less twice the padding is below this shows no thumbnail.
constexpr int ThumbWidth = thumbnail::Width;

constexpr int MarksBand = 14; // at least; the ruler's labels fit in it
// The least gap between two labelled ticks of the ruler, in pixels.
constexpr double RulerGap = 90;
// Fixed, unlike the other two bands, which follow the font.
constexpr int WaveBand = 64;
// How near a mark a press takes it, in pixels.
constexpr int MarkReach = 5;
// Frames narrower than this are drawn as runs, without borders or texts.
constexpr double ThinFrame = 3;
// The scale a view opens at: a frame of 100 ms shows its thumbnail.
constexpr double OpeningScale = 0.6;

// A run of frames too thin to draw one by one, when none of them is selected.
const QColor ThinFill(48, 48, 48);
// The one-pixel line at each cell's left edge.
const QColor Border(70, 70, 70);
const QColor WaveBackground(14, 18, 26);
const QColor WaveColour(90, 150, 210);
const QColor MarkColour(230, 170, 40);
// The line each mark drops through the frames and the waveform.
const QColor MarkLine(110, 82, 20);
// The chosen or hovered mark, and the mark being dragged.
const QColor ChosenMarkColour(255, 240, 120);
const QColor RulerColour(120, 120, 120);

// Floors a coordinate and keeps it within a quarter of int's range, so a frame far off screen at a
// high scale still gives an int, and adding a width or a padding to it stays in range.
int ToInt(double x) {
    return static_cast<int>(std::clamp(std::floor(x), double{INT_MIN / 4}, double{INT_MAX / 4}));
}

// The keypad flag is masked off so the keypad's Delete counts too, while Shift+Delete or
// Ctrl+Delete does not.
bool IsDeleteKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Delete &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether any frame of [first, end) is in `ranges` (sorted runs).
bool AnySelected(const std::vector<FrameRange>& ranges, std::size_t first, std::size_t end) {
    // Finds the first run ending after `first`; only that run can reach into the span, so its
    // start decides. With runs [2,5) and [8,9), first 5 and end 8 find [8,9), whose start 8 is not
    // below 8: false.
    const auto run = std::upper_bound(
        ranges.begin(), ranges.end(), first,
        [](std::size_t frame, const FrameRange& range) { return frame < range.End(); });
    return run != ranges.end() && run->First < end;
}

// The first of `times` (ascending) at or after `time`, from `from` on. It
// gallops from `from` before it halves, so a search for the next pixel's
// frame or mark reads the memory near the last one, not all over a million.
template <typename Iterator> Iterator FirstFrom(Iterator from, Iterator end, double time) {
    const auto before = [](SongTime value, double t) { return static_cast<double>(value) < t; };
    std::ptrdiff_t step = 1;
    // The step doubles while the element at its end is still before `time`, so every element
    // skipped is earlier; the lower_bound then searches at most `step` elements, or all that
    // remain when fewer.
    while (end - from > step && before(from[step - 1], time)) {
        from += step;
        step *= 2;
    }
    return std::lower_bound(from, std::min(end, from + step), time, before);
}

} // namespace

// The smallest of 1, 2 or 5 times a power of ten up to 5 s, then 10, 15 or 30 s, then 1, 2, 5, 10,
// 20, 40… minutes, that is at least `minimumPixels` wide. At 0.6 px/ms and 90 px the least is 150
// ms: 100 falls short, so 200 ms.
SongTime RulerStep(double pixelsPerMs, double minimumPixels) {
    // The max keeps a zero or negative scale from dividing by zero; it then asks for a huge step,
    // which the minute loop caps.
    const double least = minimumPixels / std::max(pixelsPerMs, 1e-12);
    SongTime step = 1;
    for (;;) {
        for (const SongTime times : {1, 2, 5}) {
            if (static_cast<double>(step * times) >= least) {
                return step * times;
            }
        }
        if (step == 1000) {
            break;
        }
        step *= 10;
    }
    for (const SongTime seconds : {10, 15, 30}) {
        if (static_cast<double>(seconds * 1000) >= least) {
            return seconds * 1000;
        }
    }
    // At 0.001 px/ms and 90 px the least is 90 000 ms: 30 s and one minute fall short, two minutes
    // (120 000 ms) is the step. The cap at 2^40 minutes ends the loop for any scale.
    SongTime minutes = 1;
    while (static_cast<double>(minutes * 60'000) < least && minutes < SongTime{1} << 40) {
        minutes = minutes < 5 ? minutes + (minutes == 1 ? 1 : 3) : minutes * 2;
    }
    return minutes * 60'000;
}

// Minutes without a bound, seconds in two digits, milliseconds only when the step is not whole
// seconds: -61 500 ms reads "-1:01.500" with a 500 ms step, "-1:01" with a 1 s step.
QString RulerText(SongTime time, SongTime step) {
    const SongTime magnitude = time < 0 ? -time : time;
    QString text = QStringLiteral("%1%2:%3")
                       .arg(time < 0 ? QStringLiteral("-") : QString())
                       .arg(magnitude / 60'000)
                       .arg(magnitude / 1000 % 60, 2, 10, QChar(u'0'));
    if (step % 1000 != 0) {
        text += QStringLiteral(".%1").arg(magnitude % 1000, 3, 10, QChar(u'0'));
    }
    return text;
}

TimeView::TimeView(const FrameSource& source, FrameSelection& selection, QWidget* parent)
    : QAbstractScrollArea(parent), Source(source), Selection(selection), Scale(OpeningScale) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    // The paint event fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    // Lets a mark be hovered with no button down.
    viewport()->setMouseTracking(true);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // While the view sets the bar, its value is the rounded Origin; taking it back would lose
        // the fractions.
        if (!Scrolling) {
            SetViewStart(value);
        }
    });
    FramesChanged();
}

TimeView::~TimeView() = default;

// The song's length can move the timeline's end, so the scroll range is redone.
void TimeView::SetSong(std::shared_ptr<const AudioAnalysis> song) {
    Music = std::move(song);
    UpdateScrollRange();
    viewport()->update();
}

// Indexes into the old list mean nothing now, so hover and drag are dropped; ChosenMark is a time
// and stays chosen while a mark is still at it. The list must be ascending for the searches here.
void TimeView::SetMarks(std::vector<SongTime> marks) {
    MarkTimes = std::move(marks);
    HoveredMark.reset();
    DraggedMark.reset();
    UpdateScrollRange();
    viewport()->update();
}

void TimeView::SetOffset(SongTime offset) {
    if (offset == PictureOffset) {
        return;
    }
    // Every start moves by the same amount, so the starts are shifted rather than summed again
    // from the durations.
    const SongTime shift = offset - PictureOffset;
    PictureOffset = offset;
    for (SongTime& start : Starts) {
        start += shift;
    }
    UpdateScrollRange();
    viewport()->update();
}

// Each start is the offset plus the effective durations before it, and one more entry holds the
// last frame's end: durations 100 and 150 with offset -50 give {-50, 50, 200}.
void TimeView::FramesChanged() {
    const std::size_t count = Source.FrameCount();
    Starts.resize(count + 1);
    SongTime time = PictureOffset;
    for (std::size_t frame = 0; frame < count; ++frame) {
        Starts[frame] = time;
        time += Source.EffectiveDuration(frame);
    }
    Starts[count] = time;
    // A played frame beyond a shortened animation is dropped.
    if (Played && *Played >= count) {
        Played.reset();
    }
    UpdateScrollRange();
    ScrollToFrame(Selection.Current());
    viewport()->update();
}

// A change that keeps the frame count and every duration in the changed span needs only a repaint;
// otherwise the starts are rebuilt.
void TimeView::FramesChanged(std::size_t first, std::size_t count) {
    bool same = Source.FrameCount() == Count();
    // The span is kept within the frames, so the comparison never reads past Starts.
    const std::size_t end = std::min(Count(), first + std::min(count, Count()));
    for (std::size_t frame = first; same && frame < end; ++frame) {
        same = Starts[frame + 1] - Starts[frame] == Source.EffectiveDuration(frame);
    }
    if (same) {
        SelectionShown();
    } else {
        FramesChanged();
    }
}

void TimeView::SelectionShown() {
    ScrollToFrame(Selection.Current());
    viewport()->update();
}

void TimeView::SetPlayedFrame(std::optional<std::size_t> frame) {
    // A frame out of range counts as none; a frame being played is scrolled into view.
    Played = frame && *frame < Count() ? frame : std::nullopt;
    if (Played) {
        ScrollToFrame(*Played);
    }
    viewport()->update();
}

SongTime TimeView::FrameStart(std::size_t frame) const {
    // A frame at or past the end gives the last frame's end.
    return Starts[std::min(frame, Count())];
}

// Zero, where the song starts, or earlier when the pictures or the first mark begin before it.
SongTime TimeView::TimelineStart() const {
    SongTime start = std::min<SongTime>(0, Starts.front());
    if (!MarkTimes.empty()) {
        start = std::min(start, MarkTimes.front());
    }
    return start;
}

// The latest of the pictures' end, the song's length and one past the last mark, and at least a
// millisecond past the start, so the span is never zero.
SongTime TimeView::TimelineEnd() const {
    SongTime end = Starts.back();
    if (Music) {
        end = std::max(end, Music->Length());
    }
    if (!MarkTimes.empty()) {
        end = std::max(end, MarkTimes.back() + 1);
    }
    return std::max(end, TimelineStart() + 1);
}

// The scale that fits the whole timeline in the viewport, never above MaxPixelsPerMs so that
// clamping between the two stays valid; a zero width counts as one pixel.
double TimeView::MinPixelsPerMs() const {
    const double span = static_cast<double>(TimelineEnd() - TimelineStart());
    return std::min(MaxPixelsPerMs, std::max(1, viewport()->width()) / span);
}

// The time under `anchor` is taken before the scale changes, and Origin is set so that it is under
// `anchor` again.
void TimeView::SetPixelsPerMs(double scale, int anchor) {
    const double time = TimeAtX(anchor);
    Scale = std::clamp(scale, MinPixelsPerMs(), MaxPixelsPerMs);
    Origin = time - anchor / Scale;
    UpdateScrollRange();
    viewport()->update();
}

// Origin stays between the timeline's start and the last time that still fills the viewport; when
// the whole timeline fits, the start wins.
void TimeView::SetViewStart(double time) {
    const double start = static_cast<double>(TimelineStart());
    const double last = static_cast<double>(TimelineEnd()) - viewport()->width() / Scale;
    Origin = std::max(start, std::min(time, last));
    Scrolling = true;
    horizontalScrollBar()->setValue(
        static_cast<int>(std::clamp<SongTime>(std::llround(Origin), INT_MIN, INT_MAX)));
    Scrolling = false;
    viewport()->update();
}

void TimeView::UpdateScrollRange() {
    // The scroll bar counts milliseconds; Origin keeps the fractions.
    Scale = std::clamp(Scale, MinPixelsPerMs(), MaxPixelsPerMs);
    const double view = viewport()->width() / Scale;
    const SongTime start = TimelineStart();
    const auto last = std::max(
        start, static_cast<SongTime>(std::ceil(static_cast<double>(TimelineEnd()) - view)));
    QScrollBar* bar = horizontalScrollBar();
    Scrolling = true;
    bar->setRange(static_cast<int>(std::clamp(start, SongTime{INT_MIN}, SongTime{INT_MAX})),
                  static_cast<int>(std::clamp(last, SongTime{INT_MIN}, SongTime{INT_MAX})));
    // The page is the view's width in ms, the single step what 20 pixels cover, both at least 1:
    // 800 px at 0.6 px/ms give a page of 1333 ms and a step of 33 ms.
    bar->setPageStep(static_cast<int>(std::clamp(view, 1.0, double{INT_MAX})));
    bar->setSingleStep(static_cast<int>(std::clamp(20 / Scale, 1.0, double{INT_MAX})));
    Scrolling = false;
    // Clamps Origin to the new range and sets the bar's value.
    SetViewStart(Origin);
}

// The last frame starting at or before `time`: with starts 0, 100, 250, 400, a time of 100 gives
// frame 1. Earlier times give frame 0 and later ones the last frame, since the end entry is left
// out of the search.
std::size_t TimeView::FrameAtTime(double time) const {
    const auto end = Starts.begin() + static_cast<std::ptrdiff_t>(Count());
    const auto after = std::upper_bound(Starts.begin(), end, time, [](double t, SongTime start) {
        return t < static_cast<double>(start);
    });
    return after == Starts.begin() ? 0 : static_cast<std::size_t>(after - Starts.begin()) - 1;
}

// A frame starting left of the view, or wider than it, is shown from its start; one ending past
// the right edge is brought in until its end is at the edge; one already whole in view leaves the
// view alone.
void TimeView::ScrollToFrame(std::size_t frame) {
    if (frame >= Count()) {
        return;
    }
    const double start = XOfTime(static_cast<double>(Starts[frame]));
    const double end = XOfTime(static_cast<double>(Starts[frame + 1]));
    const int width = viewport()->width();
    if (start < 0 || end - start > width) {
        SetViewStart(static_cast<double>(Starts[frame]));
    } else if (end > width) {
        SetViewStart(static_cast<double>(Starts[frame + 1]) - width / Scale);
    }
}

// An empty range has First at Count(). The right edge is moved just inside, so a frame starting
// exactly at the edge is not counted.
FrameRange TimeView::VisibleFrames() const {
    const double from = TimeAtX(0);
    const double to = TimeAtX(viewport()->width());
    if (Count() == 0 || to <= static_cast<double>(Starts.front()) ||
        from >= static_cast<double>(Starts.back())) {
        return {Count(), 0};
    }
    const std::size_t first = FrameAtTime(from);
    const std::size_t last = FrameAtTime(std::nextafter(to, from));
    return {first, last - first + 1};
}

// The frames band and the waveform band both pick a frame; the pixel's centre decides, and a point
// before the first frame or after the last picks none.
std::optional<std::size_t> TimeView::FrameAtPoint(QPoint point) const {
    const int top = MarksBandHeight();
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < top ||
        point.y() >= top + FramesBandHeight() + WaveBandHeight() || Count() == 0) {
        return std::nullopt;
    }
    const double time = TimeAtX(point.x() + 0.5);
    if (time < static_cast<double>(Starts.front()) || time >= static_cast<double>(Starts.back())) {
        return std::nullopt;
    }
    return FrameAtTime(time);
}

// The index past the last frame gives a one-pixel rect at the end.
QRect TimeView::FrameRect(std::size_t frame) const {
    frame = std::min(frame, Count());
    const int left = ToInt(XOfTime(static_cast<double>(Starts[frame])));
    const int right =
        frame < Count() ? ToInt(XOfTime(static_cast<double>(Starts[frame + 1]))) : left;
    return {left, MarksBandHeight(), std::max(1, right - left), FramesBandHeight()};
}

// Only the marks band picks marks. The mark at or after the pointer's time and the one before it
// are the only candidates, and the nearer within MarkReach pixels wins.
std::optional<std::size_t> TimeView::MarkAtPoint(QPoint point) const {
    if (point.y() < 0 || point.y() >= MarksBandHeight() || MarkTimes.empty()) {
        return std::nullopt;
    }
    const double x = point.x() + 0.5;
    const auto after = FirstFrom(MarkTimes.begin(), MarkTimes.end(), TimeAtX(x));
    std::optional<std::size_t> nearest;
    double distance = MarkReach + 1;
    for (auto mark = after == MarkTimes.begin() ? after : after - 1;
         mark != MarkTimes.end() && mark <= after; ++mark) {
        const double away = std::abs(XOfTime(static_cast<double>(*mark)) - x);
        if (away <= MarkReach && away < distance) {
            distance = away;
            nearest = static_cast<std::size_t>(mark - MarkTimes.begin());
        }
    }
    return nearest;
}

// The index of the mark at the chosen time, found in the ascending list; none once no mark is at
// that time, as after it was moved or deleted.
std::optional<std::size_t> TimeView::SelectedMark() const {
    if (!ChosenMark) {
        return std::nullopt;
    }
    const auto mark = std::lower_bound(MarkTimes.begin(), MarkTimes.end(), *ChosenMark);
    if (mark == MarkTimes.end() || *mark != *ChosenMark) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(mark - MarkTimes.begin());
}

// The mark under the pointer goes before the chosen one.
std::optional<std::size_t> TimeView::MarkToDelete() const {
    return HoveredMark ? HoveredMark : SelectedMark();
}

int TimeView::MarksBandHeight() const {
    // Grows with the font so the ruler's labels fit.
    return std::max(MarksBand, fontMetrics().height() + 2);
}

int TimeView::FramesBandHeight() const {
    return thumbnail::CellHeight(thumbnail::Height, fontMetrics().height());
}

int TimeView::WaveBandHeight() const {
    return WaveBand;
}

// Room for six thumbnails, the three bands and the scroll bar.
QSize TimeView::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {ThumbWidth * 6 + frame, MarksBandHeight() + FramesBandHeight() + WaveBandHeight() +
                                        horizontalScrollBar()->sizeHint().height() + frame};
}

QSize TimeView::minimumSizeHint() const {
    return {ThumbWidth + 2 * frameWidth(), sizeHint().height()};
}

void TimeView::Changed() {
    ScrollToFrame(Selection.Current());
    viewport()->update();
    emit SelectionChanged();
}

void TimeView::PaintCell(QPainter& painter, std::size_t frame, const QRect& cell) {
    const bool selected = Selection.Contains(frame);
    // Only the part in view: a frame can be wider than any int.
    const QRect shown = cell.intersected(viewport()->rect().adjusted(-2, 0, 2, 0));
    if (selected) {
        painter.fillRect(shown, SelectedFill);
    }
    painter.fillRect(cell.left(), cell.top(), 1, cell.height(), Border);
    // The thumbnail and texts keep to the part in view, inside the cell.
    const int inner = cell.width() - 2 * Padding;
    // The thumbnail slides within the cell to stay in view while the cell's left part is scrolled
    // off, but never past its right edge.
    const int left =
        std::clamp(shown.left() + Padding, cell.left() + Padding, cell.right() - ThumbWidth);
    if (inner >= ThumbWidth) {
        thumbnail::PaintLayers(painter, Source.FrameAt(frame), {left, cell.top() + Padding});
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.height();
    const QString number = QString::number(frame);
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // The number is drawn only when its digits, each as wide as a '0', fit inside the padding, and
    // the duration below it only when it fits too.
    if (digit * static_cast<int>(number.size()) <= inner) {
        painter.setPen(selected ? Qt::white : TextColour);
        // The upper bound is kept at least the lower one, as std::clamp requires.
        const int textLeft = std::clamp(shown.left() + Padding, cell.left() + Padding,
                                        std::max(cell.left() + Padding, cell.right() - inner));
        QRect text(textLeft, cell.top() + 2 * Padding + thumbnail::Height, inner, lineHeight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, number);
        const QString duration = tr("%1 мс").arg(Source.EffectiveDuration(frame));
        if (metrics.horizontalAdvance(duration) <= inner) {
            text.translate(0, lineHeight);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, duration);
        }
    }
}

// Walks from the frame at the left edge until one starts past the right edge, so a paint costs the
// pixels in view, not the number of frames.
void TimeView::PaintFrames(QPainter& painter, int top, int height) {
    if (Count() == 0) {
        return;
    }
    const int width = viewport()->width();
    const std::vector<FrameRange>& ranges = Selection.Ranges();
    const auto last = Starts.begin() + static_cast<std::ptrdiff_t>(Count());
    std::size_t frame = FrameAtTime(TimeAtX(0));
    while (frame < Count()) {
        const double left = XOfTime(static_cast<double>(Starts[frame]));
        if (left >= width) {
            break;
        }
        const double right = XOfTime(static_cast<double>(Starts[frame + 1]));
        // Frames at least ThinFrame pixels wide get a cell each.
        if (right - left >= ThinFrame) {
            const int x = ToInt(left);
            PaintCell(painter, frame, QRect(x, top, ToInt(right) - x, height));
            ++frame;
            continue;
        }
        // The frames that start in this column of pixels are drawn as one.
        const int column = ToInt(left);
        // Skips every frame starting before the next column; the search may end on the end entry
        // of Starts, the last frame's end, so *next stays valid.
        const auto next = FirstFrom(Starts.begin() + static_cast<std::ptrdiff_t>(frame) + 1, last,
                                    TimeAtX(column + 1));
        const auto end = static_cast<std::size_t>(next - Starts.begin());
        // A run is at least a pixel wide and takes the selection colour when any of its frames is
        // selected.
        const int runRight = std::max(column + 1, ToInt(XOfTime(static_cast<double>(*next))));
        painter.fillRect(column, top, runRight - column, height,
                         AnySelected(ranges, frame, end) ? SelectedFill : ThinFill);
        frame = end;
    }
    // The current frame framed and the played one marked, however thin.
    if (Selection.Current() < Count()) {
        QRect current = FrameRect(Selection.Current());
        // At least 3 px wide so a thin current frame still shows; clipped to the view as cells
        // are.
        current.setWidth(std::max(current.width(), 3));
        if (current.right() >= 0 && current.left() < width) {
            painter.setPen(QPen(CurrentFrame, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(current.intersected(viewport()->rect().adjusted(-2, 0, 2, 0))
                                 .adjusted(0, 1, -1, -2));
        }
    }
    if (Played) {
        const QRect played = FrameRect(*Played);
        // A bar 3 px high along the top of the played frame, at least 2 px wide.
        painter.fillRect(played.left() + 1, top, std::max(2, played.width() - 2), 3, PlayedMark);
    }
}

// The song begins at time zero of the timeline; only the columns between its start and end that
// are in view are drawn.
void TimeView::PaintWaveform(QPainter& painter, int top, int height) {
    if (!Music || Music->sampleRate <= 0 || Music->waveform.SampleCount() == 0) {
        return;
    }
    const int width = viewport()->width();
    const double songStart = std::max(0.0, XOfTime(0));
    const double songEnd = std::min<double>(width, XOfTime(static_cast<double>(Music->Length())));
    if (songEnd <= songStart) {
        return;
    }
    const int from = ToInt(songStart);
    const int to = std::min(width, ToInt(std::ceil(songEnd)));
    painter.fillRect(from, top, to - from, height, WaveBackground);
    // Each column of pixels shows the lowest and the highest sample it covers.
    const double rate = Music->sampleRate / 1000.0;
    // Samples a column covers: 44 100 Hz is 44.1 samples a ms, so at 0.6 px/ms a column covers
    // 73.5.
    const double perColumn = rate / Scale;
    const auto first = static_cast<std::int64_t>(std::floor(TimeAtX(from) * rate));
    const std::vector<SampleRange> columns =
        Music->waveform.Columns(first, perColumn, static_cast<std::size_t>(to - from));
    const double middle = top + height / 2.0;
    const double half = height / 2.0 - 1;
    // One solid rectangle a column: the raster engine fills those far faster
    // than it strokes lines.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Amplitudes are clamped to ±1 so a loud sample stays in the band; the higher value gives
        // the smaller y.
        const int high = ToInt(middle - std::clamp(columns[c].high, -1.0f, 1.0f) * half);
        const int low = ToInt(middle - std::clamp(columns[c].low, -1.0f, 1.0f) * half);
        painter.fillRect(from + static_cast<int>(c), high, 1, low - high + 1, WaveColour);
    }
}

// Marks are taken from MarkReach pixels before the left edge to as many past the right, so a head
// cut by an edge is still drawn; their lines are gathered and stroked in one call.
void TimeView::PaintMarks(QPainter& painter, int bandHeight, int height) {
    if (MarkTimes.empty()) {
        return;
    }
    const int width = viewport()->width();
    const std::optional<std::size_t> chosen = SelectedMark();
    QVarLengthArray<QLine, 1024> lines;
    const auto paintMark = [&](double time, const QColor& colour) {
        const int x = ToInt(XOfTime(time));
        lines.append(QLine(x, bandHeight, x, height - 1));
        painter.fillRect(x - 2, 1, 5, bandHeight - 4, colour);
        painter.fillRect(x - 1, bandHeight - 3, 3, 2, colour);
    };
    auto mark = FirstFrom(MarkTimes.begin(), MarkTimes.end(), TimeAtX(-MarkReach));
    while (mark != MarkTimes.end()) {
        const double x = XOfTime(static_cast<double>(*mark));
        if (x >= width + MarkReach) {
            break;
        }
        const auto index = static_cast<std::size_t>(mark - MarkTimes.begin());
        // The dragged mark is drawn last, at DragTime and on top of the others, not at its place
        // in the list.
        if (index != DraggedMark) {
            paintMark(static_cast<double>(*mark),
                      index == chosen || index == HoveredMark ? ChosenMarkColour : MarkColour);
        }
        // Marks closer than a pixel are one.
        mark = FirstFrom(mark + 1, MarkTimes.end(), TimeAtX(ToInt(x) + 1));
    }
    if (DraggedMark) {
        paintMark(static_cast<double>(DragTime), ChosenMarkColour);
    }
    painter.setPen(QPen(MarkLine, 1));
    painter.drawLines(lines.constData(), static_cast<int>(lines.size()));
}

// Ticks fall on whole multiples of the step, from the one at or before the left edge, so a label
// partly out of view is still drawn; each label gets RulerGap pixels, the least gap between ticks.
void TimeView::PaintRuler(QPainter& painter, int bandHeight) {
    const SongTime step = RulerStep(Scale, RulerGap);
    const double width = viewport()->width();
    const auto first = static_cast<SongTime>(std::floor(TimeAtX(0) / static_cast<double>(step)));
    painter.setPen(RulerColour);
    for (SongTime tick = first * step;; tick += step) {
        const double x = XOfTime(static_cast<double>(tick));
        if (x >= width) {
            break;
        }
        const int left = ToInt(x);
        painter.fillRect(left, bandHeight - 4, 1, 4, RulerColour);
        painter.drawText(QRect(left + 3, 0, ToInt(RulerGap), bandHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, RulerText(tick, step));
    }
}

void TimeView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Background);
    const int marks = MarksBandHeight();
    const int frames = FramesBandHeight();
    // Back to front: the marks last, so their lines cross the frames and the waveform.
    PaintWaveform(painter, marks + frames, WaveBandHeight());
    PaintFrames(painter, marks, frames);
    PaintRuler(painter, marks);
    PaintMarks(painter, marks, marks + frames + WaveBandHeight());
}

void TimeView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the least scale and the page, so the range is redone.
    UpdateScrollRange();
}

bool TimeView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Taking the override keeps the window's shortcuts from these keys, so they reach
        // keyPressEvent; Delete only while there is a mark to delete, else it stays the window's.
        if (IsFrameKey(key) || (IsDeleteKey(key) && MarkToDelete())) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::FontChange) {
        // The band heights follow the font, so the size hints change with it.
        updateGeometry();
    }
    return QAbstractScrollArea::event(event);
}

void TimeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A mark under the press goes before the frame under it. DragGrab keeps the distance between
    // the press and the mark's pixel, so the mark does not jump to the pointer.
    if (const std::optional<std::size_t> mark = MarkAtPoint(point)) {
        DraggedMark = mark;
        DragTime = MarkTimes[*mark];
        DragGrab = point.x() - ToInt(XOfTime(static_cast<double>(DragTime)));
        ChosenMark = DragTime;
        viewport()->update();
        return;
    }
    const std::optional<std::size_t> frame = FrameAtPoint(point);
    if (!frame) {
        // A press off the frames lets go of the chosen mark.
        ChosenMark.reset();
        viewport()->update();
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier) {
        Selection.ExtendTo(*frame);
    } else if (modifiers & Qt::ControlModifier) {
        Selection.Toggle(*frame);
    } else {
        Selection.Click(*frame);
    }
    // Choosing frames lets go of the chosen mark, so Delete then acts on frames.
    ChosenMark.reset();
    Changed();
}

void TimeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (DraggedMark) {
        // Follows the pointer less the grab, rounded to a millisecond and never before zero.
        DragTime = std::max<SongTime>(
            0, static_cast<SongTime>(std::llround(TimeAtX(point.x() - DragGrab))));
        viewport()->update();
        return;
    }
    const std::optional<std::size_t> hovered = MarkAtPoint(point);
    if (hovered != HoveredMark) {
        HoveredMark = hovered;
        // A mark under the pointer can be dragged sideways.
        if (hovered) {
            viewport()->setCursor(Qt::SizeHorCursor);
        } else {
            viewport()->unsetCursor();
        }
        viewport()->update();
    }
}

void TimeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !DraggedMark) {
        return;
    }
    const std::size_t mark = *DraggedMark;
    DraggedMark.reset();
    viewport()->update();
    // A mark dropped where it was asks for nothing. The chosen mark follows the new time, so it
    // stays chosen once the moved marks come back through SetMarks.
    if (mark < MarkTimes.size() && DragTime != MarkTimes[mark]) {
        ChosenMark = DragTime;
        emit MarkMoveRequested(mark, DragTime);
    }
}

bool TimeView::viewportEvent(QEvent* event) {
    // Leaving the viewport ends the hover, except during a drag.
    if (event->type() == QEvent::Leave && HoveredMark && !DraggedMark) {
        HoveredMark.reset();
        viewport()->unsetCursor();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TimeView::contextMenuEvent(QContextMenuEvent* event) {
    // A mark under the pointer is chosen and its index sent; otherwise a frame under it that is
    // not selected becomes the selection, so the menu acts on what was clicked.
    if (const std::optional<std::size_t> mark = MarkAtPoint(event->pos())) {
        ChosenMark = MarkTimes[*mark];
        viewport()->update();
        emit ContextMenuRequested(event->globalPos(), mark);
        return;
    }
    const std::optional<std::size_t> frame = FrameAtPoint(event->pos());
    if (frame && !Selection.Contains(*frame)) {
        Selection.Click(*frame);
        Changed();
    }
    emit ContextMenuRequested(event->globalPos(), std::nullopt);
}

void TimeView::keyPressEvent(QKeyEvent* event) {
    if (DraggedMark && event->key() == Qt::Key_Escape) {
        // The drag is called off: the mark stays where it was.
        DraggedMark.reset();
        viewport()->update();
        return;
    }
    if (IsDeleteKey(*event)) {
        if (const std::optional<std::size_t> mark = MarkToDelete()) {
            HoveredMark.reset();
            emit MarkDeleteRequested(*mark);
            return;
        }
    }
    if (!IsFrameKey(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (IsMoveKey(*event)) {
        // Move keys change nothing here: they only emit the move asked, if any.
        if (const std::optional<FrameMove> move = MoveAsked(Selection, Count(), *event)) {
            emit MoveRequested(move->first, move->count, move->to);
        }
        return;
    }
    ApplyFrameKey(Selection, *event);
    // The keys act on frames: Delete then deletes frames, not the mark.
    ChosenMark.reset();
    Changed();
}

void TimeView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The axis with the larger delta decides, so a sideways wheel scrolls too; 120 units are one
    // notch.
    const int dominant = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    const double notches = dominant / 120.0;
    // A notch zooms by 1.25 either way; unzoomed, a notch at 800 px and 0.6 px/ms moves Origin 133
    // ms, earlier for a positive delta.
    if (event->modifiers() & Qt::ControlModifier) {
        // Zoom about the pointer: the time under it stays there.
        SetPixelsPerMs(Scale * std::pow(1.25, notches), ToInt(event->position().x()));
    } else {
        // A notch scrolls a tenth of the view.
        SetViewStart(Origin - notches * viewport()->width() / 10.0 / Scale);
    }
    event->accept();
}

} // namespace dover
