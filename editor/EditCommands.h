#pragma once

// The undo commands: one class per kind of change to the animation. Each keeps
// only what it changes (the bytes of one frame before and after, the frames it
// inserted or removed with their durations, the durations it set), never a
// copy of the animation. Frames carry their durations through every command.
// redo() and
// undo() change the model, put CurrentFrame on the frame they changed, and
// show it (EditorDisplay::ShowFrame). Push them on the application's
// QUndoStack with PushEdit; pushing runs redo().

#include "model/Frame.h"
#include "model/FrameStore.h"
#include "model/FrameTiming.h"
#include "model/Transforms.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <vector>

class QUndoStack;

namespace dover {

class EditorDisplay;

// Pushes `command` and tells whether it changed the animation: false when it
// changed nothing, or could not (no memory for more frames); such a command is
// dropped rather than kept as a step that does nothing.
bool PushEdit(QUndoStack& history, EditorDisplay& display, QUndoCommand* command);

// Frame `index` goes from `before` to `after`: an LED toggle, a drag stroke,
// clearing, filling or inverting a frame, a layer turned on or off, any change
// of one frame. Commands of the same `stroke` (not 0) on the same frame, pushed
// one after the other, merge into one step: a drag stroke is undone at once.
// With a `parent` it is one part of that command's step.
class SetFrameCommand : public QUndoCommand {
public:
    SetFrameCommand(EditorDisplay& display, std::size_t index, const Frame& before,
                    const Frame& after, const QString& text, int stroke = 0,
                    QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Show(const Frame& frame);

    EditorDisplay& Display;
    std::size_t Index;
    Frame Before;
    Frame After;
    int Stroke;
};

// Whole frames put before frame `at` (at == the frame count appends them),
// with their durations (one a frame, or none when they follow the frame
// time): an empty frame inserted or appended, a duplicate, pasted or generated
// frames. Redo leaves CurrentFrame on the last of them; undo removes them and
// leaves it on the frame before them.
class InsertFramesCommand : public QUndoCommand {
public:
    InsertFramesCommand(EditorDisplay& display, std::size_t at, std::vector<std::uint8_t> frames,
                        const QString& text, std::vector<FrameDuration> durations = {});

    void redo() override;
    void undo() override;

private:
    EditorDisplay& Display;
    std::size_t At;
    std::vector<std::uint8_t> Frames;
    std::vector<FrameDuration> Durations;
    bool Inserted = false;
};

// `count` frames from `first` on removed (at least one frame stays). Redo
// leaves CurrentFrame where the removed frames were (the frame after them, or
// the new last one); undo puts them back and leaves it on the first of them.
class RemoveFramesCommand : public QUndoCommand {
public:
    RemoveFramesCommand(EditorDisplay& display, std::size_t first, std::size_t count,
                        const QString& text);

    void redo() override;
    void undo() override;

private:
    EditorDisplay& Display;
    std::size_t First;
    std::vector<std::uint8_t> Removed;
    std::vector<FrameDuration> RemovedDurations;
    bool IsRemoved = false;
};

// `count` frames from `first` on moved so that the first of them becomes frame
// `to`. CurrentFrame goes with them: to their new place on redo, back to
// `first` on undo.
class MoveFramesCommand : public QUndoCommand {
public:
    MoveFramesCommand(EditorDisplay& display, std::size_t first, std::size_t count, std::size_t to,
                      const QString& text);

    void redo() override;
    void undo() override;

private:
    void Move(std::size_t from, std::size_t to);

    EditorDisplay& Display;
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
    SetDurationsCommand(EditorDisplay& display, std::size_t first, std::size_t count,
                        FrameDuration duration, const QString& text,
                        QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void ShowRange();

    EditorDisplay& Display;
    std::size_t First;
    std::size_t Count;
    FrameDuration Duration;
    std::vector<FrameDuration> Before; // empty: they all followed the frame time
    bool IsSet = false;
};

// A transform applied to every frame of the animation: one step, however long
// the animation. An invertible transform is undone by applying its inverse, so
// the command keeps no frames; any other keeps the frames it changed, each
// with its index, while it is done. CurrentFrame stays where it is.
class TransformFramesCommand : public QUndoCommand {
public:
    TransformFramesCommand(EditorDisplay& display, const TransformEntry& transform,
                           const QString& text);

    void redo() override;
    void undo() override;

private:
    EditorDisplay& Display;
    const TransformEntry& Transform;
    std::vector<FormerFrame> Former;
    bool Done = false;
};

} // namespace dover
