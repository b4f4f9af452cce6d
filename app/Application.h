#pragma once

#include "app/CubeWindow.h"
#include "app/MainWindow.h"
#include "app/ScriptWindow.h"
#include "app/Workspace.h"
#include "document/Animation.h"
#include "editor/ActionTable.h"
#include "editor/AnimationExport.h"
#include "editor/AnimationFiles.h"
#include "editor/CubeUpload.h"
#include "editor/EditorDisplay.h"
#include "editor/FrameOperations.h"
#include "editor/FrameStripBinding.h"
#include "editor/FrameTimeInput.h"
#include "editor/LayerCanvas.h"
#include "editor/LiveCube.h"
#include "editor/MusicEdits.h"
#include "editor/Pictures.h"
#include "editor/Playback.h"
#include "editor/RecentFiles.h"
#include "editor/RecoveryKeeper.h"
#include "editor/SongSession.h"
#include "editor/Toolbox.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"
#include "preview/EngineBinding.h"
#include "sound/Soundtrack.h"
#include "translations/Language.h"

#include <QEventLoop>
#include <QUndoStack>

#include <array>
#include <functional>
#include <memory>

namespace dover {

class Dialogs;

// The whole program's state, one object of each kind, and its event flow:
// StartUp builds everything in order, EventLoop hands each event to its handler
// through the dispatch table, ShutDown releases everything. A test makes a
// fresh Application with scripted dialogs and drives it the same way.
//
// The animation is Document (document/Animation.h): its frames, undo
// history, frame time, file and settings. Every change to it is an undo
// command on its History (document/EditCommands.h); the document tells of the
// change, and Display, subscribed to it, draws the window and tells the frame
// viewers. The menu bar is built from Actions, to which each module adds its
// own rows; each module's builder gets only the parts its rows call (a small
// struct of references, see app/EditorMenus.h), never the Application.
class Application {
public:
    // `settings` keeps what the program remembers (the recent files, the
    // cube's port, whether the 3D view was open and where); none keeps
    // nothing, which is what tests want. `recoveryFolder` is where unsaved
    // work is kept while the program runs (RecoveryKeeper); none keeps none.
    explicit Application(Dialogs& dialogs, QSettings* settings = nullptr,
                         QString recoveryFolder = {});
    ~Application();

    // Start-up steps 1 to 7, then the 3D view when it was open at the last
    // shut-down, then the keeping of unsaved work begins. False when the engine library could not
    // be loaded (after the fatal message): then no window exists and ShutDown follows.
    bool StartUp();
    // Begins keeping unsaved work in `folder` (its lock, the writer's thread),
    // or says in the status bar that it cannot. StartUp does this for the
    // folder the application was given; the program gives none and calls it
    // once the window is painted, as the lock's sync can take milliseconds.
    void KeepUnsavedWork(const QString& folder);
    // Runs until the main window is to close; returns the exit status, 0.
    int EventLoop();
    // Releases everything; nothing of the animation is saved (the settings
    // keep whether the 3D view is open), and the recovery file goes.
    void ShutDown();

    // One event, handed to the handler the dispatch table names for it.
    void Dispatch(EventKind kind, int widget, SubKind sub);

    // The frame-time field's handler: black on white with all text selected
    // while it has the focus, white on black otherwise.
    void HandleFrameTimeFocus(SubKind sub);

    // Вид → 3D-вид: the live 3D view's window, made when first opened. It
    // shows the frame the display shows (a frame viewer), and a click on an
    // LED there toggles it as a click on the canvas does.
    void ShowCubeView(bool shown);
    bool IsCubeViewShown() const;

    // Вид → Язык: the interface's language from now on, remembered in the
    // settings. Every text of the open windows changes at once: menus,
    // captions, the title, the status bar, the 3D view's window.
    void SetLanguage(Language language);
    CubeWindow* CubeViewWindow() { return CubeWindowMade.get(); }

    // Эффекты → Скрипт…: the window where effects are written in
    // JavaScript, made when first opened; its Вставить is an edit of the
    // document like any other.
    void ShowScriptWindow();
    ScriptWindow* ScriptEditorWindow() { return ScriptWindowMade.get(); }

    // What the program does from outside the window: open the file named on
    // the command line, connect the cube it names, ask about work other
    // editors left behind; the main window, to watch for its first paint.
    void OpenFile(const QString& path);
    void ConnectCube(const QString& port, int baud);
    void OfferRecovery();
    QWidget& MainWidget() { return *Window; }

private:
    // The tests' view of the parts (tests/support/ApplicationProbe.h).
    friend struct ApplicationProbe;
    // The window's workspace lays out and binds the parts it shows.
    friend class Workspace;

    Dialogs& Questions;
    Animation Document;
    Translations Languages;
    FrameStore& Frames; // Document's

    Pictures Images;
    Widgets Ui;
    EngineBinding Engine;
    std::unique_ptr<MainWindow> Window;
    QUndoStack& History; // Document's
    LayerEditor Canvas;
    EditorDisplay Display;
    ModuleSoundtrack Sound; // the song played along, through the sound module
    Playback Player;
    FrameOperations Edits;
    // The frame strip's presenter: a strip placed in the window is bound with
    // StripBinding.Attach (made over its Source and StripSelection).
    FrameStripBinding StripBinding;
    Toolbox Tools;
    RecentFiles Recent;
    AnimationFiles Files;
    AnimationExport Exports;
    RecoveryKeeper Recovery;
    ActionTable Actions;
    LiveCube Cube;
    CubeUpload Uploads; // the hardware profile and the firmware written into the cube
    // The song as read (Songs.Song(), songChanged) and its edits from the menus.
    SongSession Songs;
    MusicEdits Music;
    FrameTimeInput TimeField;
    Workspace Space; // the zoom, the editing view, the frame strip

    void Handle(EventKind kind, int widget, SubKind sub);
    void HandleCloseRequest();
    // A canvas view event: a stroke's press, moves and release, or a click.
    void HandleCanvasView(SubKind sub);

    QSettings* Settings;
    QString RecoveryFolder;
    std::unique_ptr<CubeWindow> CubeWindowMade;
    std::unique_ptr<ScriptWindow> ScriptWindowMade;
    int CubeViewer = 0; // its key among the frame viewers

    // Widget events by widget number; an empty entry means the event is ignored.
    std::array<std::function<void(SubKind)>, WidgetCount> WidgetHandlers;
    QEventLoop* RunningLoop = nullptr;
    bool Closing = false;
};

} // namespace dover
