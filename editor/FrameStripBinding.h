#pragma once

// The frame strip bound to an animation document: the strip reads the
// document's frames and shows its selection; clicks and keys in the strip
// select in the document; a drag in the strip or Alt+Left/Right moves the
// selected frames (one undo step, FrameOperations::MoveSelectionTo); the right
// button opens a menu of the frame operations; the played frame is marked.

#include "editor/FrameStrip.h"
#include "editor/FrameViewBinding.h"
#include "model/FrameSelection.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace dover {

class Animation;
class FrameOperations;

class FrameStripBinding : public QObject {
    Q_OBJECT

public:
    FrameStripBinding(Animation& animation, FrameOperations& edits);
    ~FrameStripBinding() override;

    // What a strip to be bound is made with: FrameStrip(Source(),
    // StripSelection(), parent), then Attach.
    const FrameSource& Source() const { return Frames; }
    FrameSelection& StripSelection() { return Shown; }
    // Binds `strip` (made as above; it must outlive the binding or be
    // detached first) and shows the document in it.
    void Attach(FrameStrip& strip);
    void Detach();
    FrameStrip* Strip() const { return Bound; }

    // The frame viewer that marks the played frame (EditorDisplay::AddFrameViewer).
    void FollowShownFrame(const ShownFrame& shown);

    // The actions of the context menu, in order; a null one is a separator.
    std::function<QList<QAction*>()> ContextActions;
    // The context menu shown last (null before the first).
    QMenu* ContextMenu() const { return Menu.get(); }

private:
    void FromDocument();
    void ToDocument();
    void ShowContextMenu(QPoint globalPosition);

    Animation& Doc;
    FrameOperations& Edits;
    DocumentFrames Frames;
    FrameSelection Shown; // the strip's copy of the document's selection
    QPointer<FrameStrip> Bound;
    std::unique_ptr<QMenu> Menu;
    bool Telling = false; // the strip's change going to the document
};

} // namespace dover
