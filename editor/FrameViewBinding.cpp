/*
 * Adapts the animation document to the FrameSource that frame views read. Also holds helpers the
 * views' bindings share: turning a drag request into a move of the selection, and filling a
 * context menu from an action list.
 */
#include "editor/FrameViewBinding.h"

#include "document/Animation.h"
#include "editor/FrameOperations.h"

#include <QAction>
#include <QMenu>

namespace dover {

std::size_t DocumentFrames::FrameCount() const {
    return Doc.Frames().FrameCount();
}

Frame DocumentFrames::FrameAt(std::size_t index) const {
    return Doc.Frames().FrameAt(index);
}

FrameDuration DocumentFrames::EffectiveDuration(std::size_t index) const {
    const FrameDuration own = Doc.Frames().DurationAt(index);
    // A frame whose own duration is FollowsFrameTime lasts the document's period.
    return own != FollowsFrameTime ? own : Doc.PeriodAsDuration();
}

void MoveFramesAsked(Animation& animation, FrameOperations& edits, std::size_t first,
                     std::size_t count, std::size_t to) {
    // `to` counts after the move; the gap before which the frames end up
    // counts before it.
    const std::size_t gap = to < first ? to : to + count;
    const FrameSelection& selection = animation.Selection();
    bool selected = true;
    // The loop stops at the first frame not selected. A partly selected run replaces the
    // selection; a run inside a wider selection moves that whole selection.
    for (std::size_t frame = first; frame < first + count && selected; ++frame) {
        selected = selection.Contains(frame);
    }
    if (!selected) {
        animation.SelectFrames(first, count);
    }
    edits.MoveSelectionTo(gap);
}

void AddContextActions(QMenu& menu, const std::function<QList<QAction*>()>& actions) {
    if (!actions) {
        return;
    }
    // actions() is called on each fill, so the list can differ between openings.
    for (QAction* action : actions()) {
        if (action == nullptr) {
            menu.addSeparator();
        } else {
            menu.addAction(action);
        }
    }
}

} // namespace dover
