/*
 * Wires the editor's parts into one program and routes its events. The constructor initializes the
 * members in the header's declaration order, then installs the callbacks that join them: display
 * flushes, action updates, menu rows, widget handlers and preview runners. StartUp must run before
 * EventLoop: it chooses the language, binds the engine (returning false if that fails), creates
 * the empty document and the main window, builds widgets and menus, and connects the signals.
 * Every window event passes through Dispatch, which flushes the display before and after Handle
 * routes it. ShutDown clears the hooks first, saves settings and then releases windows, links and
 * the engine.
 */
#include "app/Application.h"

#include "app/CubeMenu.h"
#include "app/EditorMenus.h"
#include "app/MusicMenu.h"
#include "app/ToolboxMenus.h"
#include "dialogs/Dialogs.h"
#include "preview/CubeView.h"
#include "preview/Preview.h"

#include <QLineEdit>
#include <QSettings>

namespace dover {

namespace {

// Where the settings keep the 3D view's window.
const QString CubeViewOpenKey = QStringLiteral("CubeView/Open");
// The 3D window's saved geometry (a byte array given back to PutBack) and its docked flag, read
// only when a place was saved.
const QString CubeViewPlaceKey = QStringLiteral("CubeView/Place");
const QString CubeViewDockedKey = QStringLiteral("CubeView/Docked");
// Кадр → Метроном.
const QString MetronomeKey = QStringLiteral("Playback/Metronome");

} // namespace

// Members are built in declaration order, not list order, so each one handed to a later
// constructor (Display to Player, Cube to Uploads) must be declared earlier; Frames and History
// are references into Document's own parts.
Application::Application(Dialogs& dialogs, QSettings* settings, QString recoveryFolder)
    : Questions(dialogs), Frames(Document.MutableFrames()), History(Document.History()),
      Canvas(Document, Images, Ui), Display(Document, Canvas, Ui),
      Player(Document, Display, Ui, dialogs), Edits(Document, Ui, dialogs),
      StripBinding(Document, Edits), Tools(Document, Edits, Ui, dialogs), Recent(settings),
      Files(Document, Ui, dialogs), Exports(Frames, Files, Ui, dialogs),
      Recovery(Frames, Files, Ui, dialogs, History), Cube(Display, Ui, dialogs, settings),
      Uploads(Document, Cube, Display, Ui, dialogs, settings), Songs(Document, Ui, dialogs),
      Music(Document, Songs, Ui, dialogs), TimeField(Document), Space(*this, settings),
      Settings(settings), RecoveryFolder(std::move(recoveryFolder)) {
    // Files keeps a pointer to the Recent member, so the list lives exactly as long as the
    // Application.
    Files.Recent = &Recent;
    Player.SetSoundtrack(&Sound);
    if (settings != nullptr) {
        // A missing key reads as false, so the metronome starts off on a first run and with no
        // settings.
        Player.SetMetronome(settings->value(MetronomeKey).toBool());
    }
    // Display calls this to refresh which actions are enabled; ShutDown clears it before the
    // window and its menus go.
    Display.UpdateActions = [this] { Actions.Update(); };
    // Whatever reads the window, and every menu action before and after it
    // runs, sees it in line with the document.
    Ui.BeforeRead = [this] { Display.Flush(); };
    Actions.Settle = [this] { Display.Flush(); };
    Actions.Add(
        FileActions({Display, Files, Exports, Recent, Document, [this] { Window->close(); }}));
    Actions.Add(EditActions({Display, Edits, History, Document}));
    Actions.Add(FrameActions({Display, Edits, Player, Frames}));
    Actions.Add(MusicActions({Display, Music}));
    // The song's rows are enabled while there is a song.
    QObject::connect(&Document, &Animation::audioChanged, &Songs,
                     [this] { Display.RefreshControls(); });
    // Transform and effect rows both open the same lazily made script window.
    Actions.Add(TransformActions({Display, Tools, [this] { ShowScriptWindow(); }}));
    Actions.Add(EffectActions({Display, Tools, [this] { ShowScriptWindow(); }}));
    // The View menu gets callbacks rather than the Application: language switch, 3D view show/hide
    // and query, and the workspace's own rows.
    Actions.Add(
        ViewActions({Display, Languages, [this](Language language) { SetLanguage(language); },
                     [this](bool shown) { ShowCubeView(shown); },
                     [this] { return IsCubeViewShown(); }, [this] { return Space.MenuRows(); }}));
    Actions.Add(CubeActions({Display, Cube, Uploads, Ui, Questions, Document}));
    Actions.Add(HelpActions({Questions, Ui, Actions}));

    // The strip's menu: the frame operations of Правка and Кадр (null: a line).
    StripBinding.ContextActions = [this] {
        // Rows are untranslated source texts, used as lookup keys into Actions.
        static constexpr const char* Rows[] = {
            QT_TRANSLATE_NOOP("dover::Menus", "Вы&резать кадр"),
            QT_TRANSLATE_NOOP("dover::Menus", "&Копировать кадр"),
            QT_TRANSLATE_NOOP("dover::Menus", "&Вставить кадр"),
            nullptr,
            QT_TRANSLATE_NOOP("dover::Menus", "&Дублировать кадр"),
            QT_TRANSLATE_NOOP("dover::Menus", "&Удалить кадр"),
            QT_TRANSLATE_NOOP("dover::Menus", "Д&лительность кадра…"),
            nullptr,
            QT_TRANSLATE_NOOP("dover::Menus", "Переместить &раньше"),
            QT_TRANSLATE_NOOP("dover::Menus", "Переместить по&зже"),
            nullptr,
            QT_TRANSLATE_NOOP("dover::Menus", "Вы&делить все кадры")};
        QList<QAction*> actions;
        for (const char* text : Rows) {
            // A missing action drops its row, but separators (null) are always kept, so the menu
            // keeps its three groups even if some rows are absent.
            QAction* action = text != nullptr ? Actions.Find(text) : nullptr;
            if (text == nullptr || action != nullptr) {
                actions.append(action);
            }
        }
        return actions;
    };
    // Keeps the strip's selection on whichever frame the display shows.
    Display.AddFrameViewer(
        [this](const ShownFrame& shown) { StripBinding.FollowShownFrame(shown); });

    // Indexed by widget number; a widget with no entry here stays empty and Handle ignores its
    // events.
    WidgetHandlers[CanvasView] = [this](SubKind sub) { HandleCanvasView(sub); };
    WidgetHandlers[FrameTimeField] = [this](SubKind sub) { HandleFrameTimeFocus(sub); };
    WidgetHandlers[SaveButton] = [this](SubKind) { Files.SaveAnimation(); };
    WidgetHandlers[PreviousButton] = [this](SubKind) { Player.StepBack(); };
    WidgetHandlers[PlayButton] = [this](SubKind) { Player.TogglePlay(); };
    WidgetHandlers[NextButton] = [this](SubKind) { Player.StepForward(); };
    WidgetHandlers[OpenButton] = [this](SubKind) { Files.OpenAnimation(); };

    // A GIF of the 3D view sees the cube as the live view shows it now.
    Exports.DrawView3D = [this](const Frame& frame, int side) {
        // Before the 3D window has been made, the GIF uses the default angle.
        return CubePicture(frame, side,
                           CubeWindowMade ? CubeWindowMade->View().ViewAngle()
                                          : DefaultCubeViewAngle);
    };
    // Plain playback preview: the engine table, the frame buffer, per-frame durations and delay;
    // each played frame index is echoed back to the display.
    Player.RunPreview = [this](std::span<const std::uint8_t> buffer,
                               std::span<const FrameDuration> durations, int delay) {
        RunPreview(
            Engine.Table(), Questions, buffer, delay,
            [this](std::size_t frame) { Display.ShowPlayedFrame(frame); }, durations);
    };
    // Song playback preview: the same runner driven by the song's clock, schedule, offset and beat
    // hooks instead of a fixed delay.
    Player.RunSongPreview = [this](std::span<const std::uint8_t> buffer, PlaybackClock& clock,
                                   const FrameSchedule& schedule, SongTime offset,
                                   const BeatHooks& beats) {
        RunPreview(Engine.Table(), Questions, buffer, PreviewSong{clock, schedule, offset, beats},
                   [this](std::size_t frame) { Display.ShowPlayedFrame(frame); });
    };
}

Application::~Application() = default;

bool Application::StartUp() {
    // The language the user chose last, before anything speaks.
    Languages.Use(Settings != nullptr ? SavedLanguage(*Settings) : Language::Russian);
    // 1. The engine library.
    if (!Engine.BindEngine(Questions)) {
        // Nothing has been made yet, so the caller only needs ShutDown.
        return false;
    }
    // 2. Font 0 and pictures 0 to 5.
    Images.LoadPictures();
    // 3, 4. The empty CellList and one empty frame.
    Canvas.Cells().clear();
    Frames.InitFrameStore();
    // The fresh single-frame document counts as clean, so closing at once asks nothing.
    Files.MarkSaved();
    // 5. The main window, on black, shown before anything is drawn in it.
    Window =
        std::make_unique<MainWindow>(Images, Ui, [this](EventKind kind, int widget, SubKind sub) {
            // Every window event enters through Dispatch, so each is framed by flushes.
            Dispatch(kind, widget, sub);
        });
    Window->show();
    // 6. The layer canvas.
    Canvas.DrawLayerCanvas();
    // 7. The widgets, in the table's order.
    Window->CreateWidgets();
    // Build runs after CreateWidgets and before CreateMenus, so the View rows asked for through
    // Space.MenuRows exist when the menus are made.
    Space.Build();
    Window->CreateMenus(Actions);
    Window->FileDropped = [this](const QString& path) {
        // Drops are ignored unless the display is editing; after one is handled, the window is
        // flushed to match the document.
        if (Display.IsEditing()) {
            // A song is attached to the animation; anything else is opened.
            if (MusicEdits::IsSongFile(path)) {
                Music.AttachSong(path);
            } else {
                Files.OpenFromOutside(path);
            }
            Display.Flush();
        }
    };
    Songs.ShowProgressIn(Window->statusBar());
    // The time view draws the song the session has read.
    QObject::connect(&Songs, &SongSession::songChanged, Window.get(),
                     [this] { Space.SetSong(Songs.Song()); });
    // Sets the song already read before the connection was made.
    Space.SetSong(Songs.Song());
    // The title's marker follows the clean state.
    QObject::connect(&Document, &Animation::cleanChanged, Window.get(),
                     [this](bool clean) { Ui.SetModified(!clean); });
    // qobject_cast yields null if the widget is not a QLineEdit.
    TimeField.Attach(qobject_cast<QLineEdit*>(Ui.Widget(FrameTimeField)));
    // The first show; from now on the display follows the document.
    Display.ShowFrame();
    // The player's timer goes through Dispatch as a Timer event, with widget -1 unused, so
    // playback ticks get the same flushes.
    QObject::connect(&Player.WindowTimer(), &QTimer::timeout, Window.get(),
                     [this] { Dispatch(EventKind::Timer, -1, SubKind::Other); });
    if (Settings != nullptr && Settings->value(CubeViewOpenKey).toBool()) {
        ShowCubeView(true);
    }
    // An empty folder means work is not kept here.
    if (!RecoveryFolder.isEmpty()) {
        KeepUnsavedWork(RecoveryFolder);
    }
    return true;
}

void Application::KeepUnsavedWork(const QString& folder) {
    // Failure only writes to the status bar; the program goes on without recovery.
    if (!Recovery.Keep(folder)) {
        Ui.ShowMessage(QCoreApplication::translate("dover::Application",
                                                   "Несохранённая работа не сберегается: папка %1 "
                                                   "недоступна для записи")
                           .arg(folder));
    }
}

void Application::OpenFile(const QString& path) {
    Files.OpenAnimationFile(path);
}

void Application::ConnectCube(const QString& port, int baud) {
    Cube.ConnectCube(port, baud);
}

void Application::OfferRecovery() {
    Recovery.OfferRecovery();
}

int Application::EventLoop() {
    // A close accepted before the loop starts would otherwise never quit it.
    if (Closing) {
        return 0;
    }
    QEventLoop loop;
    // RunningLoop points at this stack loop only while exec runs, so HandleCloseRequest never
    // quits a finished loop.
    RunningLoop = &loop;
    loop.exec();
    RunningLoop = nullptr;
    return 0;
}

void Application::ShutDown() {
    Display.UpdateActions = nullptr; // the actions go with the window
    Display.Detach();
    // With these cleared, nothing flushes a display that is being torn down.
    Ui.BeforeRead = nullptr;
    Actions.Settle = nullptr;
    // Settings are written only if StartUp got as far as making the window.
    if (Settings != nullptr && Window) {
        Settings->setValue(CubeViewOpenKey, IsCubeViewShown());
        Settings->setValue(MetronomeKey, Player.Metronome());
        if (CubeWindowMade) {
            Settings->setValue(CubeViewPlaceKey, CubeWindowMade->Place());
            Settings->setValue(CubeViewDockedKey, CubeWindowMade->Docked());
        }
        Space.Save();
    }
    Space.Release();
    ScriptWindowMade.reset();
    if (CubeWindowMade) {
        // The viewer dereferences CubeWindowMade, so it is removed before the window is destroyed.
        Display.RemoveFrameViewer(CubeViewer);
        CubeWindowMade->ShownOrHidden = nullptr;
        CubeWindowMade.reset();
    }
    // Timers, song, recovery writer and cube link stop before the window goes; the engine is
    // released last.
    Player.WindowTimer().stop();
    Songs.Stop();
    Recovery.Stop();
    Cube.Link.Close();
    Window.reset();
    Engine.ReleaseEngine();
}

void Application::Dispatch(EventKind kind, int widget, SubKind sub) {
    // The window shows the document before each event and after it.
    Display.Flush();
    Handle(kind, widget, sub);
    Display.Flush();
}

void Application::Handle(EventKind kind, int widget, SubKind sub) {
    switch (kind) {
    case EventKind::CloseRequest:
        HandleCloseRequest();
        return;
    case EventKind::Timer:
        Player.PlaybackTick();
        return;
    case EventKind::WidgetEvent:
        // Out-of-range numbers and empty entries are dropped silently.
        if (widget >= 0 && widget < WidgetCount &&
            WidgetHandlers[static_cast<std::size_t>(widget)]) {
            WidgetHandlers[static_cast<std::size_t>(widget)](sub);
        }
        return;
    }
}

void Application::HandleCloseRequest() {
    // If the user refuses to discard changes, the program keeps running.
    if (!Files.ConfirmDiscard()) {
        return;
    }
    // Closing makes a later EventLoop call return at once.
    Closing = true;
    Player.WindowTimer().stop();
    if (RunningLoop != nullptr) {
        RunningLoop->quit();
    }
}

void Application::HandleCanvasView(SubKind sub) {
    // When not editing, every canvas event just ends any stroke, so a stroke cannot carry on
    // across a mode change.
    if (!Display.IsEditing()) {
        Canvas.EndStroke();
        return;
    }
    switch (sub) {
    case SubKind::Press:
        // Press begins a stroke and paints at once; Move paints only during a stroke; any other
        // sub-kind, such as a click, is handled as a single event.
        Canvas.BeginStroke();
        Canvas.HandleCanvasEvent();
        break;
    case SubKind::Move:
        if (Canvas.IsStroking()) {
            Canvas.HandleCanvasEvent();
        }
        break;
    case SubKind::Release:
        Canvas.EndStroke();
        break;
    default:
        Canvas.HandleCanvasEvent();
        break;
    }
}

void Application::HandleFrameTimeFocus(SubKind sub) {
    auto* field = qobject_cast<QLineEdit*>(Ui.Widget(FrameTimeField));
    // Only focus changes restyle the field; other events are ignored.
    if (field == nullptr || (sub != SubKind::FocusGained && sub != SubKind::FocusLost)) {
        return;
    }
    const bool focused = sub == SubKind::FocusGained;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, focused ? Qt::black : Qt::white);
    palette.setColor(QPalette::Base, focused ? Qt::white : Qt::black);
    field->setPalette(palette);
    if (focused) {
        field->selectAll();
    }
}

void Application::ShowCubeView(bool shown) {
    // Hiding keeps the window and its state for the next open.
    if (!shown) {
        if (CubeWindowMade) {
            CubeWindowMade->hide();
        }
        return;
    }
    if (!CubeWindowMade) {
        CubeWindowMade = std::make_unique<CubeWindow>(*Window);
        CubeWindow& window = *CubeWindowMade;
        // The editor's shortcuts work there too; the view keeps its own keys.
        window.addActions(Window->actions());
        // Geometry is restored only when a place was saved.
        if (Settings != nullptr && Settings->contains(CubeViewPlaceKey)) {
            window.PutBack(Settings->value(CubeViewPlaceKey).toByteArray(),
                           Settings->value(CubeViewDockedKey).toBool());
        }
        // An LED click edits only while editing, then flushes so the display catches up.
        QObject::connect(&window.View(), &CubeView::LedClicked, &window, [this](int led) {
            if (Display.IsEditing()) {
                Canvas.ClickLed(led);
                Display.Flush();
            }
        });
        // The returned key lets ShutDown remove this viewer.
        CubeViewer = Display.AddFrameViewer(
            [this](const ShownFrame& frame) { CubeWindowMade->View().ShowFrame(frame.Bytes); });
        // Shows the current frame at once rather than waiting for the next change.
        window.View().ShowFrame(Frames.FrameAt(Display.ShownIndex()));
        // Refreshes the controls so the View menu's state follows the window.
        window.ShownOrHidden = [this] { Display.RefreshControls(); };
    }
    CubeWindowMade->Open();
}

void Application::ShowScriptWindow() {
    if (!ScriptWindowMade) {
        // The insert callback stops playback and refuses unless editing. It returns true only when
        // the frame store's revision changed, that is, when the replacement really edited the
        // document.
        ScriptWindowMade = std::make_unique<ScriptWindow>(
            Document, Questions,
            [this](std::vector<std::uint8_t> frames, std::vector<FrameDuration> durations,
                   const QString& text) {
                Display.Flush();
                if (Player.IsPlaying()) {
                    Player.TogglePlay(); // stops it
                }
                if (!Display.IsEditing()) {
                    return false;
                }
                const std::uint64_t revision = Frames.Revision();
                Edits.ReplaceSelectedFrames(std::move(frames), text, std::move(durations));
                Display.Flush();
                return Frames.Revision() != revision;
            });
    }
    ScriptWindowMade->Open(*Window);
}

void Application::SetLanguage(Language language) {
    Languages.Use(language);
    if (Settings != nullptr) {
        SaveLanguage(*Settings, language);
    }
    // Before StartUp there is no window to retranslate; only the language and setting change.
    if (!Window) {
        return;
    }
    Window->Retranslate(Actions);
    Files.ShowTitle();
    // The cube status is rewritten only when one is shown, so an empty status stays empty.
    if (!Ui.CubeStatus().isEmpty()) {
        Ui.SetCubeStatus(Cube.StatusText());
    }
    Display.Refresh();
}

bool Application::IsCubeViewShown() const {
    return CubeWindowMade && CubeWindowMade->isVisible();
}

} // namespace dover
