#pragma once

// The time view bound to an animation document: the view reads the
// document's frames, their durations, the song's offset and beat marks, and
// shows the document's selection; clicks and keys in the view select in the
// document; Alt+Left/Right moves the selected frames; a mark dragged and let
// go is moved, and the Delete key or the menu's "Удалить долю" deletes one
// (each one undo step, document/AudioCommands.h); the right button elsewhere
// opens the menu of the frame operations; the played frame is marked.

#include "editor/FrameViewBinding.h"
#include "editor/TimeView.h"
#include "model/FrameSelection.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace dover {

class Animation;
class FrameOperations;

class TimeViewBinding : public QObject {
    Q_OBJECT

public:
    TimeViewBinding(Animation& animation, FrameOperations& edits);
    ~TimeViewBinding() override;

    // What a view to be bound is made with: TimeView(Source(),
    // ViewSelection(), parent), then Attach.
    const FrameSource& Source() const { return Frames; }
    FrameSelection& ViewSelection() { return Shown; }
    // Binds `view` (made as above; it must outlive the binding or be detached
    // first) and shows the document in it.
    void Attach(TimeView& view);
    void Detach();
    TimeView* View() const { return Bound; }

    // The frame viewer that marks the played frame (EditorDisplay::AddFrameViewer).
    void FollowShownFrame(const ShownFrame& shown);

    // The document's mark `mark` moved to `time` or deleted, one undo step;
    // false when nothing changed.
    bool MoveMark(std::size_t mark, SongTime time);
    bool DeleteMark(std::size_t mark);

    // The frame operations of the context menu, in order; a null one is a
    // separator.
    std::function<QList<QAction*>()> ContextActions;
    // The context menu shown last (null before the first), and the action
    // that deletes the mark it was opened on.
    QMenu* ContextMenu() const { return Menu.get(); }
    QAction* DeleteMarkAction() const { return DeleteAction; }

private:
    void FromDocument(bool frames);
    void ToDocument();
    void TrackToView();
    void ShowContextMenu(QPoint globalPosition, std::optional<std::size_t> mark);

    Animation& Doc;
    FrameOperations& Edits;
    DocumentFrames Frames;
    FrameSelection Shown; // the view's copy of the document's selection
    QPointer<TimeView> Bound;
    std::unique_ptr<QMenu> Menu;
    QAction* DeleteAction = nullptr; // Menu's
    bool Telling = false;            // the view's change going to the document
};

} // namespace dover
