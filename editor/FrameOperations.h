#pragma once

#include "model/FrameSelection.h"
#include "model/FrameTiming.h"
#include "model/Transforms.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QUndoCommand;

namespace dover {

class Dialogs;
class Animation;
class FrameStore;
class Widgets;

// The edits of the Правка and Кадр menus, each one undo step, and moving
// through the animation. They act on the document's selection of frames
// (Animation::Selection): with one frame selected, the current frame. The
// clipboard holds frames in two forms (files/FrameClipboard.h): our own MIME
// type and the hex text.
class FrameOperations {
    Q_DECLARE_TR_FUNCTIONS(dover::FrameOperations)

public:
    FrameOperations(Animation& animation, Widgets& widgets, Dialogs& dialogs);

    // An empty frame after the current one, which it becomes.
    void InsertEmptyFrame();
    // A copy of the selected frames after the last of them; the copies
    // become the selection.
    void DuplicateFrame();
    // Removes the selected frames; when they are all the frames, the first
    // is cleared (its own duration dropped) and the others removed.
    void DeleteFrame();
    // Whether DeleteFrame (and cut) has anything to do: more than one frame,
    // or the only one not empty, or a duration of its own to drop.
    bool CanDeleteFrame() const;
    // The selected frames one place earlier or later (each run of them past
    // the frame before or after it), staying selected.
    void MoveFrameEarlier();
    void MoveFrameLater();
    bool CanMoveEarlier() const;
    bool CanMoveLater() const;
    // The selected frames, in their order, put together before frame `gap`
    // (0 to the frame count, counted before the move): a drag in the frame
    // strip. They stay selected.
    void MoveSelectionTo(std::size_t gap);
    void GoToFirstFrame();
    void GoToLastFrame();

    // Ctrl+A: every frame; Escape: the current frame alone; Shift+Left and
    // Shift+Right: the range from the anchor one frame shorter or longer.
    void SelectAllFrames();
    void SelectCurrentFrame();
    void ExtendSelection(FrameKey key);

    // Every selected frame dark or lit.
    void ClearFrame();
    void FillFrame();
    // A transform of the registry (model/Transforms.h) on the selected
    // frames: one undo step named as the transform is (on more than one
    // frame, with "(все кадры)" when they are all); nothing when it would not
    // change them. Inverting and a layer on or off are these.
    void TransformSelection(const TransformEntry& transform);
    // Whether the transform would change a selected frame. Worked out once
    // for each state of the animation and selection, for every transform.
    bool CanTransformSelection(const TransformEntry& transform) const;
    bool CanClearFrames() const;
    bool CanFillFrames() const;
    void InvertFrame();
    // Every LED of layer `layer` (0 = A, the top) lit or dark.
    void SetLayer(int layer, bool lit);
    // The transform that sets layer `layer` lit or dark.
    static const TransformEntry& LayerTransform(int layer, bool lit);

    // The selected frames, in their order, to the clipboard in both forms;
    // cut then deletes them.
    void CopyFrame();
    void CutFrame();
    // The clipboard's frames after the last selected frame, then selected;
    // anything else on the clipboard changes nothing and says so in the
    // status bar.
    void PasteFrames();

    // Any whole frames after the last selected frame, with their durations
    // (one a frame, or none when they follow the frame time), one undo step
    // named `text`: pasted or generated frames. They become the selection, the
    // last of them current. Into an animation that is one empty frame, they
    // take that frame's place.
    void InsertFramesAfterSelection(std::vector<std::uint8_t> frames, const QString& text,
                                    std::vector<FrameDuration> durations = {});
    // The frames in place of the selected ones when more than one is
    // selected (they go where the last selected frame was, and are selected),
    // else as InsertFramesAfterSelection; one undo step.
    void ReplaceSelectedFrames(std::vector<std::uint8_t> frames, const QString& text,
                               std::vector<FrameDuration> durations = {});

    // Длительность кадра…: asks for a range of frames (the selected ones
    // offered) and the duration they get, their own or the frame time's;
    // one undo step. A range left as offered over a selection with gaps sets
    // the selected frames alone.
    void SetFrameDuration();
    // Runs an edit; false when it changed nothing (or could not, for lack of
    // memory).
    bool Push(QUndoCommand* command);

private:
    void ChangeSelectedFrames(const QString& text, FrameBits (*change)(FrameBits));
    void MoveSelectionBy(bool later);
    TransformSet Acting() const;

    Animation& Doc;
    const FrameStore& Frames;
    Widgets& Ui;
    Dialogs& Questions;

    // The transforms that change a selected frame, for the state they were
    // worked out in.
    struct ActingSet {
        std::uint64_t Revision = 0;
        FrameSelection Selection;
        bool Known = false;
        TransformSet Set = 0;
    };
    mutable ActingSet ActingNow;
};

} // namespace dover
