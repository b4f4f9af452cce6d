#pragma once

#include "editor/ActionTable.h"
#include "editor/FrameStrip.h"

#include <QString>

#include <memory>
#include <vector>

class QDockWidget;
class QSettings;

namespace dover {

class Application;
class FlatLayersView;
class TimeView;
class TimeViewBinding;
struct AudioAnalysis;

// The main window's workspace around the canvas: the zoom (Вид → Масштаб),
// the editing view (the perspective canvas, or Слои рядом), the frame strip
// in a dock below the client area (Вид → Лента кадров) with its thumbnails
// (Вид → Миниатюры: the layers or the cube), or in its place the time view
// over the song (Вид → Лента кадров по времени), and the typed bytes of
// the hex fields. Each choice is remembered in the settings; with none saved
// the editor opens at 100 % on the canvas, the strip shown.
class Workspace {
public:
    Workspace(Application& app, QSettings* settings);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Once the window's widgets exist, before its menus are built: the strip's
    // dock, the saved zoom and editing view, the hex fields' typed bytes.
    void Build();
    // At shut-down, before the window goes: the choices into the settings.
    void Save();
    void Release();

    // Вид → Масштаб: 1, 1.5, 2, 3 or FitZoom.
    void SetZoom(double zoom);
    double Zoom() const;

    // Вид → Слои рядом: the flat view in the canvas view's place, or back.
    void ShowFlatLayers(bool shown);
    bool IsFlatLayersShown() const;
    FlatLayersView* FlatView() const { return Flat; }

    // Вид → Лента кадров.
    void ShowStrip(bool shown);
    bool IsStripShown() const;
    FrameStrip* Strip() const { return StripView; }
    // Вид → Миниатюры: the strip's thumbnails as the four layers or the cube.
    void SetThumbnailStyle(ThumbnailStyle style);
    ThumbnailStyle Thumbnails() const;

    // Вид → Лента кадров по времени: the time view in the strip's place (made
    // the first time it is shown), or the strip back.
    void ShowTimeView(bool shown);
    bool IsTimeViewShown() const;
    TimeView* Timeline() const { return TimeLine; }
    // The song under the frames in the time view (its waveform and length);
    // null: none. Kept for a time view made later.
    void SetSong(std::shared_ptr<const AudioAnalysis> song);

    // A byte typed into hex field `byte + 1`: two hex digits change that byte
    // of the current frame (one undo step); anything else is refused with a
    // message in the status bar, and the field shows its old value.
    void TypeByte(int byte, const QString& typed);

    // The rows of Вид that belong to the workspace.
    std::vector<Action> MenuRows();

private:
    Application& App;
    QSettings* Settings;
    // Widgets of the main window, gone with it (Release).
    FrameStrip* StripView = nullptr;
    QDockWidget* StripDock = nullptr;
    FlatLayersView* Flat = nullptr;
    int FlatViewer = 0; // their keys among the display's frame viewers
    bool StripShown = true;
    ThumbnailStyle StripThumbnails = ThumbnailStyle::Layers;
    std::unique_ptr<TimeViewBinding> TimeBinding;
    TimeView* TimeLine = nullptr; // the main window's, in the strip's dock
    int TimeViewer = 0;           // its key among the display's frame viewers
    std::shared_ptr<const AudioAnalysis> Song;
};

} // namespace dover
