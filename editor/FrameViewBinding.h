#pragma once

// What the frame strip's and the time view's bindings to an animation
// document share: the document's frames as the views read them, a view's
// request to move frames, the frame operations of the context menu and the
// played frame's mark.

#include "editor/EditorDisplay.h"
#include "editor/FrameStrip.h"

#include <QList>

#include <cstddef>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace dover {

class Animation;
class FrameOperations;

// The document's frames, each lasting its own duration or else the frame
// time's period.
class DocumentFrames final : public FrameSource {
public:
    explicit DocumentFrames(const Animation& animation) : Doc(animation) {}
    std::size_t FrameCount() const override;
    Frame FrameAt(std::size_t index) const override;
    FrameDuration EffectiveDuration(std::size_t index) const override;

private:
    const Animation& Doc;
};

// A view asks for its run of `count` frames from `first` on to go so that the
// first of them becomes frame `to`: the run is selected unless all of it is,
// and the selection moved (one undo step, FrameOperations::MoveSelectionTo).
void MoveFramesAsked(Animation& animation, FrameOperations& edits, std::size_t first,
                     std::size_t count, std::size_t to);

// The actions `actions` gives (none without it) added to `menu` in order; a
// null one is a separator.
void AddContextActions(QMenu& menu, const std::function<QList<QAction*>()>& actions);

// The played frame marked in `view` while `shown` plays, the mark taken off
// after.
template <typename View> void FollowPlayedFrame(View& view, const ShownFrame& shown) {
    if (shown.State == EditorState::Playing) {
        view.SetPlayedFrame(shown.Index);
    } else if (view.PlayedFrame()) {
        view.SetPlayedFrame(std::nullopt);
    }
}

} // namespace dover
