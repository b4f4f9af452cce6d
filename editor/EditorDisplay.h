#pragma once

#include "model/Frame.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>

namespace dover {

class Animation;
class FrameStore;
class LayerEditor;
class Widgets;

// What the editor is doing. It decides which frame the display shows and which
// controls act; nothing else in the editor keeps a flag of its own for it.
enum class EditorState {
    Editing,    // CurrentFrame on the layer canvas; every control acts
    Playing,    // in-window playback: the played frame, layers stacked; editing is locked
    Previewing, // the full-screen 3D preview runs; the window stays as it was
};

// The frame the editor shows, as every frame viewer is handed it.
struct ShownFrame {
    std::size_t Index = 0; // its place in the animation
    Frame Bytes{};
    EditorState State = EditorState::Editing;
};

// Something outside the main window that follows the frame the editor shows
// (a 3D view, the cube on the serial link). Called after the window is drawn,
// once for every frame shown: each edit, move, undo, playback tick and frame
// of the 3D preview.
using FrameViewer = std::function<void(const ShownFrame&)>;

// The frame label's text for frame `index`: "Кадр - " and the index.
QString FrameLabelText(std::size_t index);

// The one presenter of the editor: brings the whole display in line with the
// document and the editor state, and tells the frame viewers.
//
// It follows the document by its signals: a change asks for a show, and the
// shows asked for are made at once (Flush) when an undo step is done, undone
// or redone, or when the event loop next runs: at most one for each step and
// each turn of the loop, however many changes they made. The window still
// reflects each input before the next is handled: whoever hands an input to
// its handler flushes before and after it, and every read of the window
// (Widgets, the layer canvas, the menu actions) flushes first.
class EditorDisplay {
public:
    EditorDisplay(Animation& animation, LayerEditor& canvas, Widgets& widgets);

    // Shows the frame the editor shows: while editing (and before the first
    // playback tick) CurrentFrame, drawn on the layer canvas with its hex fields
    // and frame label; during playback the frame last played, on the playback
    // canvas; during the 3D preview the window is left as it was and only the
    // viewers learn the previewed frame. Then the controls (ShowControls),
    // then every frame viewer. Every change of the
    // model or of CurrentFrame ends here.
    void ShowFrame();
    // One frame of playback or of the 3D preview: frame `index` becomes the
    // played frame, then ShowFrame.
    void ShowPlayedFrame(std::size_t index);
    // The part of ShowFrame that follows the state alone: the enabled state of
    // every button and menu action, the status bar (the shown frame's place
    // and how long it lasts), the title's modified marker. For changes that
    // leave the shown frame's bytes as they were.
    void ShowControls();

    // Asks for ShowFrame (or only ShowControls) soon: once, however many are
    // asked for, when the event loop next runs or at the next Flush.
    void Refresh();
    void RefreshControls();
    // Makes the show asked for now, if any. Nothing is shown before the
    // first ShowFrame (the window is being made) or after Detach.
    void Flush();
    // The window goes: no show is made any more.
    void Detach() { Live = false; }

    EditorState State() const { return Now; }
    bool IsEditing() const { return Now == EditorState::Editing; }
    // Enters a state. Playing makes the playback canvas (picture 100) and
    // forgets the played frame; leaving it releases the canvas. The display
    // follows: the controls on entering playback, the frame being edited on
    // returning to editing.
    void SetState(EditorState state);

    // The frame the display shows now (see ShowFrame).
    std::size_t ShownIndex() const;
    // Picture 100, present only while playing.
    const QImage* PlaybackPicture() const { return PlaybackCanvas ? &*PlaybackCanvas : nullptr; }

    // The onion skin: while editing, the canvas shows the previous frame's lit
    // LEDs dimmed under the current frame's. Off at start.
    bool ShowsPreviousFrame() const { return OnionSkin; }
    void SetShowsPreviousFrame(bool shown) {
        OnionSkin = shown;
        Refresh();
    }

    // Adds a viewer; returns the key that removes it again.
    int AddFrameViewer(FrameViewer viewer);
    void RemoveFrameViewer(int key);

    // Runs at the end of ShowControls: the menu actions' enabled states.
    std::function<void()> UpdateActions;

    const FrameStore& Frames() const { return Store; }

private:
    void ShowEnabledStates();
    void Post();

    Animation& Doc;
    const FrameStore& Store;
    LayerEditor& Canvas;
    Widgets& Ui;
    EditorState Now = EditorState::Editing;
    bool OnionSkin = false;
    std::optional<std::size_t> Played;
    std::optional<QImage> PlaybackCanvas;
    std::map<int, FrameViewer> Viewers;
    int NextViewerKey = 1;
    enum class Pending { Nothing, Controls, Whole };
    Pending Asked = Pending::Nothing;
    bool Posted = false;
    bool Live = false; // the window is there to show in
    QObject Context;   // where the posted show runs
};

} // namespace dover
