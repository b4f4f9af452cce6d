/*
 * Keeps a frame strip and an animation document in step. Document changes copy the document's
 * selection into Shown and repaint the strip. Selection changes in the strip are pushed back to
 * the document. Moves and context menus the strip asks for go through the shared FrameViewBinding
 * helpers.
 */
#include "editor/FrameStripBinding.h"

#include "document/Animation.h"
#include "editor/FrameOperations.h"

#include <QMenu>

namespace dover {

FrameStripBinding::FrameStripBinding(Animation& animation, FrameOperations& edits)
    : Doc(animation), Edits(edits), Frames(animation), Shown(animation.Selection()) {
    // Frame, current-frame and selection changes all resync through FromDocument; a frame-time
    // change only repaints, since effective durations can follow the frame time.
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
    // Detaching first drops an earlier strip's connections, so only one strip drives the binding.
    Detach();
    Bound = &strip;
    connect(&strip, &FrameStrip::SelectionChanged, this, [this] { ToDocument(); });
    connect(&strip, &FrameStrip::MoveRequested, this,
            [this](std::size_t first, std::size_t count, std::size_t to) {
                MoveFramesAsked(Doc, Edits, first, count, to);
            });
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
    // One resync after the push leaves Shown equal to whatever selection the document ended up
    // with.
    FromDocument();
}

void FrameStripBinding::ShowContextMenu(QPoint globalPosition) {
    // Replacing the pointer deletes the previous menu; an empty action list shows no menu.
    Menu = std::make_unique<QMenu>();
    AddContextActions(*Menu, ContextActions);
    if (!Menu->isEmpty()) {
        Menu->popup(globalPosition);
    }
}

void FrameStripBinding::FollowShownFrame(const ShownFrame& shown) {
    if (Bound) {
        FollowPlayedFrame(*Bound, shown);
    }
}

} // namespace dover
