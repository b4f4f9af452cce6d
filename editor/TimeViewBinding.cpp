#include "editor/TimeViewBinding.h"

#include "document/Animation.h"
#include "document/AudioCommands.h"
#include "editor/FrameOperations.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace dover {

TimeViewBinding::TimeViewBinding(Animation& animation, FrameOperations& edits)
    : Doc(animation), Edits(edits), Frames(animation), Shown(animation.Selection()) {
    // Shown is re-read before the view is told, so the view redraws only the changed range, first
    // to first + count, against the document's current selection.
    connect(&Doc, &Animation::framesChanged, this, [this](std::size_t first, std::size_t count) {
        if (Telling) {
            return;
        }
        Shown = Doc.Selection();
        if (Bound) {
            Bound->FramesChanged(first, count);
        }
    });
    // A frame-time change redraws every frame. Current-frame and selection changes only re-show
    // the selection.
    connect(&Doc, &Animation::frameTimeChanged, this, [this] { FromDocument(true); });
    connect(&Doc, &Animation::currentFrameChanged, this, [this] { FromDocument(false); });
    connect(&Doc, &Animation::selectionChanged, this, [this] { FromDocument(false); });
    // The view gets the track's offset and marks again in full.
    connect(&Doc, &Animation::audioChanged, this, [this] { TrackToView(); });
}

TimeViewBinding::~TimeViewBinding() = default;

void TimeViewBinding::Attach(TimeView& view) {
    // Any earlier view's connections are dropped first, so attaching again never doubles a
    // connection.
    Detach();
    Bound = &view;
    connect(&view, &TimeView::SelectionChanged, this, [this] { ToDocument(); });
    connect(&view, &TimeView::MoveRequested, this,
            [this](std::size_t first, std::size_t count, std::size_t to) {
                MoveFramesAsked(Doc, Edits, first, count, to);
            });
    connect(&view, &TimeView::MarkMoveRequested, this,
            [this](std::size_t mark, SongTime time) { MoveMark(mark, time); });
    connect(&view, &TimeView::MarkDeleteRequested, this,
            [this](std::size_t mark) { DeleteMark(mark); });
    connect(&view, &TimeView::ContextMenuRequested, this,
            [this](QPoint position, std::optional<std::size_t> mark) {
                ShowContextMenu(position, mark);
            });
    // A newly bound view is filled at once: track first, then every frame and the selection.
    TrackToView();
    FromDocument(true);
}

void TimeViewBinding::Detach() {
    if (Bound) {
        // Removes every connection from the view to this binding and leaves the document's
        // connections in place. Bound is a QPointer, so a destroyed view is null here and is
        // skipped.
        disconnect(Bound, nullptr, this, nullptr);
    }
    Bound = nullptr;
}

void TimeViewBinding::FromDocument(bool frames) {
    if (Telling) {
        return;
    }
    Shown = Doc.Selection();
    if (!Bound) {
        return;
    }
    if (frames) {
        Bound->FramesChanged();
    } else {
        Bound->SelectionShown();
    }
}

void TimeViewBinding::ToDocument() {
    // Telling stays set only for the Select call. The explicit FromDocument(false) afterwards
    // re-reads whatever selection the document now holds and shows it once.
    Telling = true;
    Doc.Select(Shown);
    Telling = false;
    FromDocument(false);
}

void TimeViewBinding::TrackToView() {
    if (!Bound) {
        return;
    }
    const AudioTrack& track = Doc.Audio();
    Bound->SetOffset(track.offset);
    Bound->SetMarks(track.marks);
}

bool TimeViewBinding::MoveMark(std::size_t mark, SongTime time) {
    return MoveAudioMark(Doc, mark, time, tr("Перенос доли"));
}

bool TimeViewBinding::DeleteMark(std::size_t mark) {
    return DeleteAudioMark(Doc, mark, tr("Удаление доли"));
}

void TimeViewBinding::ShowContextMenu(QPoint globalPosition, std::optional<std::size_t> mark) {
    // Each menu replaces the previous one, which the unique_ptr destroys along with its actions,
    // so the old DeleteAction is cleared first.
    Menu = std::make_unique<QMenu>();
    DeleteAction = nullptr;
    if (mark) {
        DeleteAction = Menu->addAction(tr("Удалить долю"));
        // at() throws for an index outside the marks. The mark's time, not its index, is captured
        // for later.
        const SongTime time = Doc.Audio().marks.at(*mark);
        connect(DeleteAction, &QAction::triggered, this, [this, time] {
            // The mark by its time: the marks may have changed since.
            const std::vector<SongTime>& marks = Doc.Audio().marks;
            // The marks must be sorted ascending, and only an exact time match is deleted.
            // Example: with marks {1.0, 2.0, 3.0} the menu opens on index 1 (2.0); if mark 0 is
            // deleted before the click, 2.0 is found at index 0 and deleted there.
            const auto found = std::lower_bound(marks.begin(), marks.end(), time);
            if (found != marks.end() && *found == time) {
                DeleteMark(static_cast<std::size_t>(found - marks.begin()));
            }
        });
    } else {
        AddContextActions(*Menu, ContextActions);
    }
    // A menu with no actions is not shown.
    if (!Menu->isEmpty()) {
        Menu->popup(globalPosition);
    }
}

void TimeViewBinding::FollowShownFrame(const ShownFrame& shown) {
    if (Bound) {
        // Without a bound view the played frame is not marked.
        FollowPlayedFrame(*Bound, shown);
    }
}

} // namespace dover
