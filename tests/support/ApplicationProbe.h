#pragma once

// The tests' and benchmarks' view of a running Application's parts, which the
// program itself keeps private: Inside(app).Frames, Inside(app).Ui and so on.
// Test code only; the Application names it its friend.
#include "app/Application.h"

namespace dover {

struct ApplicationProbe {
    explicit ApplicationProbe(Application& app)
        : Questions(app.Questions), Document(app.Document), Languages(app.Languages),
          Frames(app.Frames), Images(app.Images), Ui(app.Ui), Engine(app.Engine),
          Window(app.Window), History(app.History), Canvas(app.Canvas), Display(app.Display),
          Sound(app.Sound), Player(app.Player), Edits(app.Edits), StripBinding(app.StripBinding),
          Tools(app.Tools), Recent(app.Recent), Files(app.Files), Exports(app.Exports),
          Recovery(app.Recovery), Actions(app.Actions), Cube(app.Cube), Uploads(app.Uploads),
          Songs(app.Songs), Music(app.Music), TimeField(app.TimeField), Space(app.Space) {}

    Dialogs& Questions;
    Animation& Document;
    Translations& Languages;
    FrameStore& Frames;
    Pictures& Images;
    Widgets& Ui;
    EngineBinding& Engine;
    std::unique_ptr<MainWindow>& Window;
    QUndoStack& History;
    LayerEditor& Canvas;
    EditorDisplay& Display;
    ModuleSoundtrack& Sound;
    Playback& Player;
    FrameOperations& Edits;
    FrameStripBinding& StripBinding;
    Toolbox& Tools;
    RecentFiles& Recent;
    AnimationFiles& Files;
    AnimationExport& Exports;
    RecoveryKeeper& Recovery;
    ActionTable& Actions;
    LiveCube& Cube;
    CubeUpload& Uploads;
    SongSession& Songs;
    MusicEdits& Music;
    FrameTimeInput& TimeField;
    Workspace& Space;
};

inline ApplicationProbe Inside(Application& app) {
    return ApplicationProbe(app);
}
inline ApplicationProbe Inside(const Application& app) {
    return ApplicationProbe(const_cast<Application&>(app));
}

} // namespace dover
