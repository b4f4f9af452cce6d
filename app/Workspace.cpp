/*
 * Manages the main window's view choices: the zoom, the flat layers view in the canvas view's
 * place, the frame strip dock and its thumbnails, and the time view swapped into that dock, plus
 * bytes typed into the hex fields. Build must run once the window exists. It installs the window's
 * callbacks, makes the strip and its dock, and applies the saved settings. Save writes the choices
 * back, and Release detaches the bindings and frame viewers and forgets the widgets. StripShown,
 * StripThumbnails and Song are kept even without widgets, so a choice made early still applies
 * later. MenuRows hands out lambdas that capture this, so the Workspace must outlive those rows.
 */
#include "app/Workspace.h"

#include "app/Application.h"
#include "editor/FlatLayersView.h"
#include "editor/FrameStrip.h"
#include "editor/TimeView.h"
#include "editor/TimeViewBinding.h"
#include "preview/CubeView.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QPainter>
#include <QSettings>

#include <memory>
#include <utility>

namespace dover {

namespace {

// Where the settings keep the workspace's choices.
const QString ZoomKey = QStringLiteral("Workspace/Zoom");
const QString FlatLayersKey = QStringLiteral("Workspace/FlatLayers");
const QString StripKey = QStringLiteral("Workspace/Strip");
const QString ThumbnailsKey = QStringLiteral("Workspace/Thumbnails");
const QString TimeViewKey = QStringLiteral("Workspace/TimeView");
// The stored texts for the thumbnail style; on reading back, any text other than CubeThumbnails
// leaves the style at Layers.
const QString CubeThumbnails = QStringLiteral("cube");
const QString LayerThumbnails = QStringLiteral("layers");

constexpr Menu ZoomMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Масштаб"), 60, &ViewMenu};
constexpr Menu ThumbnailMenu{QT_TRANSLATE_NOOP("dover::Menus", "Мини&атюры"), 61, &ViewMenu};

// The styles of Вид → Миниатюры.
struct ThumbnailRow {
    const char* Text;
    ThumbnailStyle Style;
};
constexpr ThumbnailRow ThumbnailRows[] = {
    {QT_TRANSLATE_NOOP("dover::Menus", "&Слои"), ThumbnailStyle::Layers},
    {QT_TRANSLATE_NOOP("dover::Menus", "&Куб"), ThumbnailStyle::Cube},
};

// The zooms of Вид → Масштаб, FitZoom last.
struct ZoomRow {
    const char* Text;
    double Zoom;
};
// The menu shows the zooms in this order; MenuRows puts FitZoom alone in group 1.
constexpr ZoomRow ZoomRows[] = {
    {QT_TRANSLATE_NOOP("dover::Menus", "&100 %"), 1.0},
    {QT_TRANSLATE_NOOP("dover::Menus", "1&50 %"), 1.5},
    {QT_TRANSLATE_NOOP("dover::Menus", "&200 %"), 2.0},
    {QT_TRANSLATE_NOOP("dover::Menus", "&300 %"), 3.0},
    {QT_TRANSLATE_NOOP("dover::Menus", "По &размеру окна"), FitZoom},
};

bool KnownZoom(double zoom) {
    for (const ZoomRow& row : ZoomRows) {
        if (row.Zoom == zoom) {
            return true;
        }
    }
    return false;
}

// The strip as the window holds it: it asks for no more width than one
// frame's, so the window opens as wide as its client area.
class StripInWindow : public FrameStrip {
public:
    using FrameStrip::FrameStrip;

    // Width is one cell plus the frame on both sides, e.g. a 64 px cell with a 1 px frame asks for
    // 66; the height stays the strip's own.
    QSize sizeHint() const override {
        return {CellSize().width() + 2 * frameWidth(), FrameStrip::sizeHint().height()};
    }
};

} // namespace

Workspace::Workspace(Application& app, QSettings* settings) : App(app), Settings(settings) {}

Workspace::~Workspace() = default;

void Workspace::Build() {
    MainWindow& window = *App.Window;
    // Each later scale change reaches the canvas and is then redrawn; the call below gives the
    // canvas the current scale once, because the callback only fires on a change.
    window.ScaleChanged = [this](double scale, double devicePixelRatio) {
        App.Canvas.SetScale(scale, devicePixelRatio);
        App.Display.Refresh();
    };
    App.Canvas.SetScale(window.CurrentScale(), window.devicePixelRatioF());
    window.ByteTyped = [this](int byte, const QString& typed) { TypeByte(byte, typed); };

    // The strip shows the document's frames and selection through the
    // binding, which also marks the played frame and owns its context menu.
    StripView = new StripInWindow(App.StripBinding.Source(), App.StripBinding.StripSelection());
    // Keys reach the strip once it is clicked; Tab keeps to the controls.
    StripView->setFocusPolicy(Qt::ClickFocus);
    StripDock = window.AddBottomDock(StripView, QStringLiteral("FrameStrip"));
    StripDock->setWindowTitle(QCoreApplication::translate("dover::Workspace", "Лента кадров"));
    App.StripBinding.Attach(*StripView);
    // The cube thumbnails are the 3D view's picture, small, without the
    // layer letters.
    StripView->SetCubePainter([sprites = std::make_shared<CubeSprites>()](
                                  QPainter& painter, const QRect& area, const Frame& frame) {
        painter.save();
        painter.translate(area.topLeft());
        PaintCube(painter, CubeProjection(QSizeF(area.size()), DefaultCubeViewAngle), frame,
                  *sprites, false);
        painter.restore();
    });

    if (Settings != nullptr) {
        const double zoom = Settings->value(ZoomKey, 1.0).toDouble();
        // 1.0 is skipped, so SetZoom and its refresh run only for another known zoom.
        if (zoom != 1.0 && KnownZoom(zoom)) {
            SetZoom(zoom);
        }
        if (Settings->value(FlatLayersKey).toBool()) {
            ShowFlatLayers(true);
        }
        StripShown = Settings->value(StripKey, true).toBool();
        if (Settings->value(ThumbnailsKey).toString() == CubeThumbnails) {
            StripThumbnails = ThumbnailStyle::Cube;
        }
    }
    StripView->SetThumbnailStyle(StripThumbnails);
    // ShowTimeView needs StripDock, which exists by now; it may swap the dock's widget before the
    // dock's visibility is applied last.
    if (Settings != nullptr && Settings->value(TimeViewKey).toBool()) {
        ShowTimeView(true);
    }
    StripDock->setVisible(StripShown);
}

void Workspace::Save() {
    // Nothing is written without settings or a window, so the settings keep their earlier values.
    if (Settings == nullptr || App.Window == nullptr) {
        return;
    }
    Settings->setValue(ZoomKey, Zoom());
    Settings->setValue(FlatLayersKey, IsFlatLayersShown());
    Settings->setValue(StripKey, IsStripShown());
    Settings->setValue(ThumbnailsKey,
                       Thumbnails() == ThumbnailStyle::Cube ? CubeThumbnails : LayerThumbnails);
    Settings->setValue(TimeViewKey, IsTimeViewShown());
}

// Bindings are detached and frame viewers removed first, so the display and bindings no longer
// call into widgets or lambdas that use Flat or TimeBinding. Zeroed keys prevent a second removal.
// Null pointers make the Is*Shown queries false and the setters skip widgets. The widgets
// themselves are not deleted here.
void Workspace::Release() {
    App.StripBinding.Detach();
    if (TimeBinding) {
        TimeBinding->Detach();
    }
    if (TimeViewer != 0) {
        App.Display.RemoveFrameViewer(TimeViewer);
    }
    TimeViewer = 0;
    TimeLine = nullptr;
    if (FlatViewer != 0) {
        App.Display.RemoveFrameViewer(FlatViewer);
    }
    FlatViewer = 0;
    StripView = nullptr;
    StripDock = nullptr;
    Flat = nullptr;
}

// Dereferences App.Window unchecked, unlike Zoom, so it may only be called while the window
// exists.
void Workspace::SetZoom(double zoom) {
    App.Window->SetZoom(zoom);
    App.Display.RefreshControls();
}

double Workspace::Zoom() const {
    return App.Window != nullptr ? App.Window->Zoom() : 1.0;
}

void Workspace::ShowFlatLayers(bool shown) {
    // The flat view is made on the first show and reused afterwards; hiding it before it exists
    // returns at the check below.
    if (shown && Flat == nullptr) {
        Flat = new FlatLayersView();
        Flat->setObjectName(QStringLiteral("FlatLayers"));
        // The same strokes as on the canvas: one undo step each, the first
        // LED toggled and every later one painted alike.
        QObject::connect(Flat, &FlatLayersView::StrokeStarted, Flat, [this](int led) {
            // The stroke opens only while the display is editing; otherwise the press changes
            // nothing but the display is still flushed.
            App.Display.Flush();
            if (App.Display.IsEditing()) {
                App.Canvas.BeginStroke();
                App.Canvas.StrokeLed(led);
            }
            App.Display.Flush();
        });
        QObject::connect(Flat, &FlatLayersView::StrokeEntered, Flat, [this](int led) {
            // An entered LED is painted only inside an open stroke, so a drag that began while not
            // editing paints nothing.
            if (App.Display.IsEditing() && App.Canvas.IsStroking()) {
                App.Canvas.StrokeLed(led);
            }
            App.Display.Flush();
        });
        QObject::connect(Flat, &FlatLayersView::StrokeEnded, Flat,
                         [this] { App.Canvas.EndStroke(); });
        // The key is kept for Release; the viewer redraws the flat view with each shown frame.
        FlatViewer = App.Display.AddFrameViewer(
            [this](const ShownFrame& frame) { Flat->ShowFrame(frame.Bytes); });
        Flat->ShowFrame(App.Frames.FrameAt(App.Display.ShownIndex()));
    }
    if (Flat == nullptr) {
        return;
    }
    // Null hands the editing place back to the canvas view.
    App.Window->SetEditingView(shown ? Flat : nullptr);
    Flat->setVisible(shown);
    App.Display.RefreshControls();
}

bool Workspace::IsFlatLayersShown() const {
    // isHidden reads the widget's own hidden flag, so this can be true before the window itself is
    // on screen, where isVisible would be false.
    return Flat != nullptr && !Flat->isHidden();
}

void Workspace::ShowStrip(bool shown) {
    // Stored even before the dock exists, so Build applies the choice.
    StripShown = shown;
    if (StripDock != nullptr) {
        StripDock->setVisible(shown);
    }
    App.Display.RefreshControls();
}

void Workspace::SetThumbnailStyle(ThumbnailStyle style) {
    StripThumbnails = style;
    if (StripView != nullptr) {
        StripView->SetThumbnailStyle(style);
    }
    App.Display.RefreshControls();
}

ThumbnailStyle Workspace::Thumbnails() const {
    return StripThumbnails;
}

void Workspace::ShowTimeView(bool shown) {
    // Returns when there is no dock (before Build or after Release) or when nothing changes, so a
    // repeated call never re-attaches the binding.
    if (StripDock == nullptr || shown == IsTimeViewShown()) {
        return;
    }
    if (shown && TimeLine == nullptr) {
        if (!TimeBinding) {
            TimeBinding = std::make_unique<TimeViewBinding>(App.Document, App.Edits);
            // Made once and kept; it takes the strip binding's context actions so both views offer
            // the same menu.
            TimeBinding->ContextActions = App.StripBinding.ContextActions;
        }
        TimeLine = new TimeView(TimeBinding->Source(), TimeBinding->ViewSelection(), StripDock);
        TimeLine->setObjectName(QStringLiteral("TimeView"));
        TimeLine->setFocusPolicy(Qt::ClickFocus);
        TimeLine->SetSong(Song);
        // The key is kept for Release; each shown frame is passed to the binding to follow.
        TimeViewer = App.Display.AddFrameViewer(
            [this](const ShownFrame& frame) { TimeBinding->FollowShownFrame(frame); });
    }
    // Bound only while shown: hidden, it follows no edit.
    if (shown) {
        TimeBinding->Attach(*TimeLine);
    } else {
        TimeBinding->Detach();
    }
    // The dock keeps the one put aside, hidden, as its child.
    StripDock->setWidget(shown ? static_cast<QWidget*>(TimeLine) : StripView);
    App.Display.RefreshControls();
}

bool Workspace::IsTimeViewShown() const {
    // True whenever the time view is the dock's widget, even while the dock itself is hidden.
    return StripDock != nullptr && TimeLine != nullptr && StripDock->widget() == TimeLine;
}

void Workspace::SetSong(std::shared_ptr<const AudioAnalysis> song) {
    // Kept even with no time view, so one made later gets it at creation.
    Song = std::move(song);
    if (TimeLine != nullptr) {
        TimeLine->SetSong(Song);
    }
}

bool Workspace::IsStripShown() const {
    // Without a dock, the remembered choice is reported, e.g. the value read in Build.
    return StripDock != nullptr ? !StripDock->isHidden() : StripShown;
}

void Workspace::TypeByte(int byte, const QString& typed) {
    // The display is refreshed whether or not the byte was accepted, so a refused entry shows the
    // field's old value again; when not editing, nothing changes.
    App.Display.Flush();
    if (App.Display.IsEditing()) {
        if (const std::optional<std::uint8_t> value = TypedByte(typed)) {
            App.Canvas.SetByte(byte, *value);
        } else {
            App.Ui.ShowMessage(
                QCoreApplication::translate("dover::Workspace",
                                            "«%1» — не байт: введите две шестнадцатеричные "
                                            "цифры, от 00 до FF")
                    .arg(typed));
        }
    }
    App.Display.Refresh();
    App.Display.Flush();
}

std::vector<Action> Workspace::MenuRows() {
    std::vector<Action> rows;
    for (const ZoomRow& row : ZoomRows) {
        const double zoom = row.Zoom;
        // Each row's On compares the zoom exactly, so at most one zoom row is checked.
        rows.push_back({.In = &ZoomMenu,
                        .Group = zoom == FitZoom ? 1 : 0,
                        .Text = row.Text,
                        .Run = [this, zoom] { SetZoom(zoom); },
                        .On = [this, zoom] { return Zoom() == zoom; },
                        .OneOf = true});
    }
    // Each toggle reads the current state and asks for its opposite.
    rows.push_back({.In = &ViewMenu,
                    .Group = 1,
                    .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Слои рядом"),
                    .Run = [this] { ShowFlatLayers(!IsFlatLayersShown()); },
                    .On = [this] { return IsFlatLayersShown(); }});
    rows.push_back({.In = &ViewMenu,
                    .Group = 1,
                    .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Лента кадров"),
                    .Run = [this] { ShowStrip(!IsStripShown()); },
                    .On = [this] { return IsStripShown(); }});
    rows.push_back({.In = &ViewMenu,
                    .Group = 1,
                    .Text = QT_TRANSLATE_NOOP("dover::Menus", "Лента кадров по &времени"),
                    .Run = [this] { ShowTimeView(!IsTimeViewShown()); },
                    .On = [this] { return IsTimeViewShown(); }});
    for (const ThumbnailRow& row : ThumbnailRows) {
        const ThumbnailStyle style = row.Style;
        rows.push_back({.In = &ThumbnailMenu,
                        .Text = row.Text,
                        .Run = [this, style] { SetThumbnailStyle(style); },
                        .On = [this, style] { return Thumbnails() == style; },
                        .OneOf = true});
    }
    return rows;
}

} // namespace dover
