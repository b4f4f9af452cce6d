#include "editor/FrameStripBinding.h"

#include "document/Animation.h"
#include "editor/FrameOperations.h"

#include <QAction>
#include <QMenu>

namespace dover {

FrameStripBinding::FrameStripBinding(Animation& animation, FrameOperations& edits)
    : Doc(animation), Edits(edits), Shown(animation.Selection()) {
    connect(&Doc, &Animation::framesChanged, this, [this] { FromDocument(); });
    connect(&Doc, &Animation::currentFrameChanged, this, [this] { FromDocument(); });
    connect(&Doc, &Animation::selectionChanged, this, [this] { FromDocument(); });
    connect(&Doc, &Animation::frameTimeChanged, this, [this] {
        if (Bound) {
            Bound->viewport()->update();
        }
    });
}

FrameStripBinding::~FrameStripBinding() = default;

void FrameStripBinding::Attach(FrameStrip& strip) {
    Detach();
    Bound = &strip;
    connect(&strip, &FrameStrip::SelectionChanged, this, [this] { ToDocument(); });
    connect(
        &strip, &FrameStrip::MoveRequested, this,
        [this](std::size_t first, std::size_t count, std::size_t to) { Move(first, count, to); });
    connect(&strip, &FrameStrip::ContextMenuRequested, this,
            [this](QPoint position) { ShowContextMenu(position); });
    FromDocument();
}

void FrameStripBinding::Detach() {
    if (Bound) {
        disconnect(Bound, nullptr, this, nullptr);
    }
    Bound = nullptr;
}

std::size_t FrameStripBinding::FrameCount() const {
    return Doc.Frames().FrameCount();
}

Frame FrameStripBinding::FrameAt(std::size_t index) const {
    return Doc.Frames().FrameAt(index);
}

FrameDuration FrameStripBinding::EffectiveDuration(std::size_t index) const {
    const FrameDuration own = Doc.Frames().DurationAt(index);
    return own != FollowsFrameTime ? own : Doc.PeriodAsDuration();
}

void FrameStripBinding::FromDocument() {
    if (Telling) {
        return;
    }
    Shown = Doc.Selection();
    if (Bound) {
        Bound->FramesChanged();
    }
}

void FrameStripBinding::ToDocument() {
    Telling = true;
    Doc.Select(Shown);
    Telling = false;
    FromDocument();
}

void FrameStripBinding::Move(std::size_t first, std::size_t count, std::size_t to) {
    // The strip asks for its run of frames to go to `to`; that is the gap
    // before which they end up, counted before the move.
    const std::size_t gap = to < first ? to : to + count;
    const FrameSelection& selection = Doc.Selection();
    bool selected = true;
    for (std::size_t frame = first; frame < first + count && selected; ++frame) {
        selected = selection.Contains(frame);
    }
    if (!selected) {
        Doc.SelectFrames(first, count);
    }
    Edits.MoveSelectionTo(gap);
}

void FrameStripBinding::ShowContextMenu(QPoint globalPosition) {
    Menu = std::make_unique<QMenu>();
    if (ContextActions) {
        for (QAction* action : ContextActions()) {
            if (action == nullptr) {
                Menu->addSeparator();
            } else {
                Menu->addAction(action);
            }
        }
    }
    if (!Menu->isEmpty()) {
        Menu->popup(globalPosition);
    }
}

void FrameStripBinding::FollowShownFrame(const ShownFrame& shown) {
    if (!Bound) {
        return;
    }
    if (shown.State == EditorState::Playing) {
        Bound->SetPlayedFrame(shown.Index);
    } else if (Bound->PlayedFrame()) {
        Bound->SetPlayedFrame(std::nullopt);
    }
}

} // namespace dover
