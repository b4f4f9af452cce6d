#pragma once

// The undo commands: one class per kind of change to an animation document.
// Each keeps only what it changes (the bytes of one frame before and after,
// the frames it inserted or removed with their durations, the durations it
// set, the frame time before and after), never a copy of the animation.
// Frames carry their durations through every command. redo() and undo()
// change the document through its functions and put CurrentFrame on the frame
// they changed; the document tells its views. Push them on the document's
// undo stack with PushEdit; pushing runs redo().

#include "document/Animation.h"
#include "model/Frame.h"
#include "model/FrameStore.h"
#include "model/FrameTiming.h"
#include "model/Transforms.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dover {

// The ids by which QUndoStack tries to merge two commands, one for each kind
// of command that merges.
enum class CommandId : int {
    Stroke = 1, // SetFrameCommand of one drag stroke
};

// Pushes `command` on the document's undo stack and tells whether it changed
// the animation: false when it changed nothing, or could not (no memory for
// more frames); such a command is dropped rather than kept as a step that
// does nothing.
bool PushEdit(Animation& animation, QUndoCommand* command);

// Frame `index` goes from `before` to `after`: an LED toggle, a drag stroke,
// clearing, filling or inverting a frame, a layer turned on or off, any change
// of one frame. Commands of the same `stroke` (not 0) on the same frame, pushed
// one after the other, merge into one step: a drag stroke is undone at once.
// With a `parent` it is one part of that command's step.
class SetFrameCommand : public QUndoCommand {
public:
    SetFrameCommand(Animation& animation, std::size_t index, const Frame& before,
                    const Frame& after, const QString& text, int stroke = 0,
                    QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Show(const Frame& frame);

    Animation& Doc;
    std::size_t Index;
    Frame Before;
    Frame After;
    int Stroke;
};

// Whole frames put before frame `at` (at == the frame count appends them),
// with their durations (one a frame, or none when they follow the frame
// time): an empty frame inserted or appended, a duplicate, pasted or generated
// frames. Redo selects them, CurrentFrame on the last of them; undo removes
// them and leaves it on the frame before them. With a `parent`, the command
// is a part of that command's step (as are the next two).
class InsertFramesCommand : public QUndoCommand {
public:
    InsertFramesCommand(Animation& animation, std::size_t at, std::vector<std::uint8_t> frames,
                        const QString& text, std::vector<FrameDuration> durations = {},
                        QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::size_t At;
    std::vector<std::uint8_t> Frames;
    std::vector<FrameDuration> Durations;
    bool Inserted = false;
};

// `count` frames from `first` on removed (at least one frame stays). Redo
// leaves CurrentFrame where the removed frames were (the frame after them, or
// the new last one); undo puts them back, selected, and leaves it on the first
// of them.
class RemoveFramesCommand : public QUndoCommand {
public:
    RemoveFramesCommand(Animation& animation, std::size_t first, std::size_t count,
                        const QString& text, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::size_t First;
    std::vector<std::uint8_t> Removed;
    std::vector<FrameDuration> RemovedDurations;
    bool IsRemoved = false;
};

// `count` frames from `first` on moved so that the first of them becomes frame
// `to`. The selection follows its frames; CurrentFrame goes with them: to
// their new place on redo, back to `first` on undo (when it was not one of
// them, it goes to the first of them).
class MoveFramesCommand : public QUndoCommand {
public:
    MoveFramesCommand(Animation& animation, std::size_t first, std::size_t count, std::size_t to,
                      const QString& text, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void Move(std::size_t from, std::size_t to);

    Animation& Doc;
    std::size_t First;
    std::size_t Count;
    std::size_t To;
};

// `count` frames from `first` on get the duration `duration` (their own, or
// FollowsFrameTime); undo gives each its duration back. CurrentFrame stays
// when it is one of them, else goes to the first. With a `parent` it is one
// part of that command's step.
class SetDurationsCommand : public QUndoCommand {
public:
    SetDurationsCommand(Animation& animation, std::size_t first, std::size_t count,
                        FrameDuration duration, const QString& text,
                        QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void ShowRange();

    Animation& Doc;
    std::size_t First;
    std::size_t Count;
    FrameDuration Duration;
    std::vector<FrameDuration> Before; // empty: they all followed the frame time
    bool IsSet = false;
};

// A transform applied to every frame of the animation, or to the frames of
// `ranges` (sorted, disjoint runs, as FrameSelection::Ranges gives them): one
// step, however many frames. An invertible transform is undone by applying its
// inverse, so the command keeps no frames; any other keeps the frames it
// changed, each with its index, while it is done. Undo and redo select again
// the frames it was done on, CurrentFrame where it was.
class TransformFramesCommand : public QUndoCommand {
public:
    TransformFramesCommand(Animation& animation, const TransformEntry& transform,
                           const QString& text);
    TransformFramesCommand(Animation& animation, std::vector<FrameRange> ranges,
                           const TransformEntry& transform, const QString& text);
    // Any change of a frame's bits that is no transform of the registry (a
    // frame cleared or filled): `inverse`, when there is one, undoes it.
    TransformFramesCommand(Animation& animation, std::vector<FrameRange> ranges,
                           FrameBits (*apply)(FrameBits), FrameBits (*inverse)(FrameBits),
                           const QString& text);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::vector<FrameRange> Ranges;
    FrameBits (*Apply)(FrameBits);
    FrameBits (*Inverse)(FrameBits);
    FrameSelection Selected;
    std::vector<FormerFrame> Former;
    bool Done = false;
};

// One step made of several commands (its children, made with it as their
// parent) that act on the selection: the selected frames removed, moved,
// copied or given a duration run by run. Redo does the parts in order and
// then selects `after`; undo undoes them in reverse and selects again what
// was selected when the step was made. A step whose parts changed nothing is
// dropped.
class SelectionStepCommand : public QUndoCommand {
public:
    SelectionStepCommand(Animation& animation, const QString& text);

    // The selection the step leaves; without one, what its parts left.
    void SetSelectionAfter(const FrameSelection& after) { After = after; }

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    FrameSelection Before;
    std::optional<FrameSelection> After;
    bool First = true;
};

// The frame time goes from `before` to `after` (see Animation::FrameTime).
// CurrentFrame stays where it is.
class SetFrameTimeCommand : public QUndoCommand {
public:
    SetFrameTimeCommand(Animation& animation, std::uint32_t before, std::uint32_t after,
                        const QString& text);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::uint32_t Before;
    std::uint32_t After;
};

// The cube's hardware profile goes from `before` to `after` (see
// Animation::Hardware). The frames and CurrentFrame stay as they are.
class SetHardwareCommand : public QUndoCommand {
public:
    SetHardwareCommand(Animation& animation, const HardwareProfile& before,
                       const HardwareProfile& after, const QString& text);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    HardwareProfile Before;
    HardwareProfile After;
};

// The animation's scripts go from `before` to `after` (Animation::Scripts):
// a script kept, replaced or removed. The frames and CurrentFrame stay.
class SetScriptsCommand : public QUndoCommand {
public:
    SetScriptsCommand(Animation& animation, std::vector<ProjectScript> before,
                      std::vector<ProjectScript> after, const QString& text,
                      QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::vector<ProjectScript> Before;
    std::vector<ProjectScript> After;
};

// `scripts` with `script` kept: in place of the one of the same name, else
// added at the end.
std::vector<ProjectScript> WithScript(std::vector<ProjectScript> scripts,
                                      const ProjectScript& script);

} // namespace dover
