#pragma once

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

// The edits of the Правка and Кадр menus on the current frame, each one undo
// step, and moving through the animation. The clipboard holds frames in two
// forms (files/FrameClipboard.h): our own MIME type and the hex text.
class FrameOperations {
    Q_DECLARE_TR_FUNCTIONS(dover::FrameOperations)

public:
    FrameOperations(Animation& animation, Widgets& widgets, Dialogs& dialogs);

    // An empty frame after the current one, which it becomes.
    void InsertEmptyFrame();
    // A copy of the current frame after it, which it becomes.
    void DuplicateFrame();
    // Removes the current frame; the last remaining frame is cleared instead.
    void DeleteFrame();
    // Whether DeleteFrame (and cut) has anything to do: more than one frame,
    // or the only one not empty, or a duration of its own to drop.
    bool CanDeleteFrame() const;
    // The current frame one place earlier or later, staying current.
    void MoveFrameEarlier();
    void MoveFrameLater();
    void GoToFirstFrame();
    void GoToLastFrame();

    void ClearFrame();
    void FillFrame();
    // A transform of the registry (model/Transforms.h) on the current frame:
    // one undo step named as the transform is; nothing when it would not
    // change the frame. Inverting the frame and a layer on or off are these.
    void TransformCurrentFrame(const TransformEntry& transform);
    // Whether the transform would change the current frame.
    bool CanTransformCurrentFrame(const TransformEntry& transform) const;
    void InvertFrame();
    // Every LED of layer `layer` (0 = A, the top) lit or dark.
    void SetLayer(int layer, bool lit);
    // The transform that sets layer `layer` lit or dark.
    static const TransformEntry& LayerTransform(int layer, bool lit);

    // The current frame to the clipboard in both forms; cut then deletes it.
    void CopyFrame();
    void CutFrame();
    // The clipboard's frames after the current one; anything else on the
    // clipboard changes nothing and says so in the status bar.
    void PasteFrames();

    // Any whole frames after the current one, with their durations (one a
    // frame, or none when they follow the frame time), one undo step named
    // `text`: pasted or generated frames.
    void InsertFramesAfterCurrent(std::vector<std::uint8_t> frames, const QString& text,
                                  std::vector<FrameDuration> durations = {});

    // Длительность кадра…: asks for a range of frames (the current one
    // offered) and the duration they get, their own or the frame time's;
    // one undo step.
    void SetFrameDuration();
    // Runs an edit; false when it changed nothing (or could not, for lack of
    // memory).
    bool Push(QUndoCommand* command);

private:
    void ChangeCurrentFrame(const QString& text, std::uint8_t (*change)(std::uint8_t byte));

    Animation& Doc;
    const FrameStore& Frames;
    Widgets& Ui;
    Dialogs& Questions;
};

} // namespace dover
