#include "preview/Preview.h"

#include "dialogs/Dialogs.h"
#include "model/Frame.h"
#include "model/LedAddressing.h"
#include "preview/CarriedEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>
#endif

namespace dover {

namespace {

constexpr std::int32_t RightButton = 2;
constexpr std::int32_t LeftButton = 1;
constexpr std::int32_t EscapeKey = 1;
constexpr int TurnStep = 5;
constexpr float ZoomStep = 0.5f;
constexpr float LitAlpha = 1.0f;
constexpr float UnlitAlpha = 0.1f;
// Pixels between the exit hint and the display's corner.
constexpr int ExitHintMargin = 16;

// The engine's entities of one preview. Sphere n shows LED n.
struct PreviewScene {
    std::int32_t Camera = 0;
    std::int32_t Light = 0;
    std::int32_t Pivot = 0;
    std::int32_t Box = 0;
    std::array<std::int32_t, LedCount> Spheres{};
};

// How the user has turned and zoomed the model, and where the animation is.
struct ViewState {
    int Pitch = 0;
    int Yaw = 0;
    float Zoom = 0.0f;
    std::int32_t LastWheel = 0;
    bool Quit = false;
};

// The engine's display window, found by its title; nullptr when there is none.
QWindow* PreviewWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->title() == QLatin1String(PreviewTitle)) {
            return window;
        }
    }
    return nullptr;
}

// The screen the display opened on.
QScreen* PreviewScreen() {
    QWindow* window = PreviewWindow();
    return window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

// The engine window gets the hand cursor, and the pointer goes to the centre of
// the screen the display opened on. Nothing happens for a window not found.
void PointAtPreviewWindow() {
    if (QWindow* window = PreviewWindow(); window != nullptr) {
        window->setCursor(Qt::PointingHandCursor);
    }
    QScreen* screen = PreviewScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const int height = area.height();
    const int width = area.width();
    QCursor::setPos(screen, area.x() + width / 2, area.y() + height / 2);
}

// How to leave, in one line over the top left corner of the display: a
// window of its own above the engine's, which takes no input and no focus.
std::unique_ptr<QLabel> ShowExitHint() {
    auto hint = std::make_unique<QLabel>(
        QCoreApplication::translate("Preview", "Esc или правая кнопка — выход"));
    hint->setObjectName(QStringLiteral("PreviewExitHint"));
    hint->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    hint->setAttribute(Qt::WA_ShowWithoutActivating);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(32, 32, 32); "
                                       "border: 1px solid rgb(96, 96, 96); padding: 6px 10px; }"));
    QFont font = hint->font();
    font.setPointSize(font.pointSize() + 3);
    hint->setFont(font);
    hint->adjustSize();
    const QScreen* screen = PreviewScreen();
    const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    hint->move(corner + QPoint(ExitHintMargin, ExitHintMargin));
    hint->show();
    hint->raise();
    return hint;
}

// The box and the 64 spheres on the pivot: sphere n = 16L + 4r + c sits at
// (2c - 3, 3 - 2L, 3 - 2r) in the colour of layer L.
PreviewScene BuildScene(const EngineTable& engine) {
    engine.bbBeginBlitz3D();
    engine.bbGraphics3D(800, 600, 0, 1);
    engine.bbSetBlitz3DTitle(PreviewTitle, "");
    PointAtPreviewWindow();
    engine.bbSetBuffer(engine.bbBackBuffer());

    PreviewScene scene;
    scene.Camera = engine.bbCreateCamera(0);
    engine.bbPositionEntity(scene.Camera, 0.0f, 0.0f, -12.0f, 0);
    scene.Light = engine.bbCreateLight(0, 0);
    engine.bbRotateEntity(scene.Light, 45.0f, 0.0f, 0.0f, 0);
    scene.Pivot = engine.bbCreatePivot(0);
    engine.bbPositionEntity(scene.Pivot, 0.0f, 0.0f, 0.0f, 0);
    scene.Box = engine.bbCreateCube(scene.Pivot);
    engine.bbScaleEntity(scene.Box, 4.0f, 4.0f, 4.0f, 0);
    engine.bbEntityColor(scene.Box, 128.0f, 128.0f, 0.0f);
    engine.bbFlipMesh(scene.Box);
    engine.bbEntityShininess(scene.Box, 1.0f);

    std::size_t n = 0;
    for (int y = 6; y >= 0; y -= 2) {
        const Rgb colour = LayerColour[static_cast<std::size_t>((6 - y) / 2)];
        for (int z = 6; z >= 0; z -= 2) {
            for (int x = 0; x <= 6; x += 2) {
                const std::int32_t sphere = engine.bbCreateSphere(16, scene.Pivot);
                scene.Spheres[n++] = sphere;
                engine.bbPositionEntity(sphere, static_cast<float>(x) - 3.0f,
                                        static_cast<float>(y) - 3.0f, static_cast<float>(z) - 3.0f,
                                        1);
                engine.bbScaleEntity(sphere, 0.3f, 0.3f, 0.3f, 0);
                engine.bbEntityColor(sphere, colour.r, colour.g, colour.b);
            }
        }
    }
    return scene;
}

// A right click, or else Escape, since the previous pass.
bool QuitAsked(const EngineTable& engine) {
    return engine.bbMouseHit(RightButton) != 0 || engine.bbKeyHit(EscapeKey) != 0;
}

// Every sphere opaque or nearly clear by its LED's bit of `frame`.
void ShowPreviewFrame(const EngineTable& engine, const PreviewScene& scene,
                      std::span<const std::uint8_t, FrameBytes> frame) {
    for (int led = 0; led < LedCount; ++led) {
        engine.bbEntityAlpha(scene.Spheres[static_cast<std::size_t>(led)],
                             LedLit(frame, led) ? LitAlpha : UnlitAlpha);
    }
}

// With the left button held, the pointer's movement since the last pass turns
// the model one step: down lowers the pitch, up raises it, right raises the yaw,
// left lowers it. Each speed reading covers the time since the previous one, so
// the fresh readings taken for the comparisons are about 0.
void Turn(const EngineTable& engine, ViewState& view) {
    const std::int32_t vy = engine.bbMouseYSpeed();
    const std::int32_t vx = engine.bbMouseXSpeed();
    if (vy > engine.bbMouseYSpeed() && engine.bbMouseDown(LeftButton) != 0) {
        view.Pitch -= TurnStep;
    }
    if (vy < engine.bbMouseYSpeed() && engine.bbMouseDown(LeftButton) != 0) {
        view.Pitch += TurnStep;
    }
    if (vx < engine.bbMouseXSpeed() && engine.bbMouseDown(LeftButton) != 0) {
        view.Yaw -= TurnStep;
    }
    if (vx > engine.bbMouseXSpeed() && engine.bbMouseDown(LeftButton) != 0) {
        view.Yaw += TurnStep;
    }
}

// A wheel turned up brings the model one step nearer, turned down one step
// farther away, however many notches it moved.
void Zoom(const EngineTable& engine, const PreviewScene& scene, ViewState& view) {
    if (engine.bbMouseZ() > view.LastWheel) {
        view.Zoom -= ZoomStep;
        view.LastWheel = engine.bbMouseZ();
        engine.bbPositionEntity(scene.Pivot, 0.0f, 0.0f, view.Zoom, 0);
    }
    if (engine.bbMouseZ() < view.LastWheel) {
        view.Zoom += ZoomStep;
        view.LastWheel = engine.bbMouseZ();
        engine.bbPositionEntity(scene.Pivot, 0.0f, 0.0f, view.Zoom, 0);
    }
}

// Windows rounds every sleep up to its system timer period, 15.6 ms unless
// asked otherwise; while the preview runs the period is 1 ms, so the pause after
// each frame is kept to the millisecond. Elsewhere sleeps are fine already.
void BeginFineSleep() {
#if defined(_WIN32)
    timeBeginPeriod(1);
#endif
}
void EndFineSleep() {
#if defined(_WIN32)
    timeEndPeriod(1);
#endif
}

void TellMissingEntries(Dialogs& dialogs, const QStringList& missing) {
    dialogs.Tell(
        QApplication::activeWindow(), QCoreApplication::translate("Preview", "3D Просмотр"),
        QCoreApplication::translate(
            "Preview", "В библиотеке 3D-движка %1 нет функций: %2.\n3D просмотр не запущен.")
            .arg(CarriedEngineFileName(), missing.join(QStringLiteral(", "))),
        QMessageBox::Warning);
}

} // namespace

std::chrono::milliseconds PreviewDelay(std::int32_t delay) {
    return std::clamp(std::chrono::milliseconds(delay), std::chrono::milliseconds(0),
                      LongestPreviewDelay);
}

std::size_t NextFrameOffset(std::size_t offset, std::size_t bufferSize) {
    const std::size_t next = offset + FrameBytes;
    return next + FrameBytes > bufferSize ? 0 : next;
}

namespace {

// The preview's own pace: the frames in order from frame 0, each followed by
// its own duration or else the delay.
class TimedPace {
public:
    TimedPace(std::span<const std::uint8_t> buffer, std::int32_t delay,
              std::span<const FrameDuration> durations,
              const std::function<void(std::size_t frame)>& frameShown)
        : BufferSize(buffer.size()), Pause(PreviewDelay(delay)), Durations(durations),
          FrameShown(frameShown) {}

    void Begin() {}
    std::size_t Frame() const { return Offset / FrameBytes; }
    void Shown(std::size_t frame) {
        if (FrameShown) {
            FrameShown(frame);
        }
        const FrameDuration own = frame < Durations.size() ? Durations[frame] : FollowsFrameTime;
        Wait = own != FollowsFrameTime ? PreviewDelay(own) : Pause;
        Offset = NextFrameOffset(Offset, BufferSize);
    }
    void Keys(const EngineTable&) {}
    void Sleep() const { std::this_thread::sleep_for(Wait); }
    void End() {}

private:
    std::size_t BufferSize;
    std::chrono::milliseconds Pause;
    std::span<const FrameDuration> Durations;
    const std::function<void(std::size_t frame)>& FrameShown;
    // The byte offset of the frame to show next, and the pause after the one shown.
    std::size_t Offset = 0;
    std::chrono::milliseconds Wait{0};
};

// A song's pace: the frame the schedule puts at the clock's time.
class SongPace {
public:
    SongPace(std::span<const std::uint8_t> buffer, const PreviewSong& song,
             const std::function<void(std::size_t frame)>& frameShown)
        : FrameCount(buffer.size() / FrameBytes), Song(song), FrameShown(frameShown) {}

    void Begin() {
        Song.clock.Seek(Song.schedule.ClockOf(0, Song.offset));
        // A mark right where the song starts clicks in the first pass.
        Heard = Song.clock.Now() - 1;
        Song.clock.Start();
    }
    std::size_t Frame() {
        SongTime now = Song.clock.Now();
        FrameSchedule::Shown shown = Song.schedule.At(now, Song.offset, false);
        bool passed = MarkPassed(Marks, Heard, now);
        if (!shown.playing && Song.schedule.FrameCount() > 0) {
            // Past the last frame: the song from frame 0 again, with the
            // frames, and its marks from there to click again (one right
            // where it starts in this pass).
            Song.clock.Seek(Song.schedule.ClockOf(0, Song.offset));
            now = Song.clock.Now();
            passed = MarkPassed(Marks, now - 1, now) || passed;
            shown = Song.schedule.At(now, Song.offset, false);
        }
        Heard = now;
        if (passed && Song.beats.click) {
            Song.beats.click();
        }
        Boundary = shown.nextBoundary;
        // A schedule longer than the buffer shows frame 0 for the frames it lacks.
        return shown.frame < FrameCount ? shown.frame : 0;
    }
    // B, when the song takes taps: a mark at the clock's time, which the
    // metronome takes as heard.
    void Keys(const EngineTable& engine) {
        if (Song.beats.tap && engine.bbKeyHit(TapKey) != 0) {
            const SongTime time = Song.clock.Now();
            Marks = Song.beats.tap(time);
            Heard = std::max(Heard, time);
        }
    }
    void Shown(std::size_t frame) {
        if (FrameShown && (!AnyShown || frame != Last)) {
            FrameShown(frame);
        }
        AnyShown = true;
        Last = frame;
    }
    // Until the next frame begins, or with the metronome the next mark comes,
    // by the clock as it reads after the flip, in µs.
    void Sleep() const {
        const SongTime until =
            Song.beats.click ? std::min(Boundary, NextMarkAfter(Marks, Heard, Boundary)) : Boundary;
        const std::int64_t left = until * 1000 - Song.clock.NowMicros();
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::clamp<std::int64_t>(left, 0, std::chrono::microseconds(LongestSongPass).count())));
    }
    void End() { Song.clock.Pause(); }

private:
    std::size_t FrameCount;
    const PreviewSong& Song;
    const std::function<void(std::size_t frame)>& FrameShown;
    SongTime Boundary = 0;
    // The marks as the song last gave them, and the clock's time up to which
    // they have been looked at.
    std::span<const SongTime> Marks = Song.beats.marks;
    SongTime Heard = 0;
    std::size_t Last = 0;
    bool AnyShown = false;
};

// Set-up, the frame loop at `pace`, and the end.
template <typename Pace>
int RunScene(const EngineTable& engine, Dialogs& dialogs, std::span<const std::uint8_t> buffer,
             Pace& pace) {
    if (const QStringList missing = MissingEntries(engine); !missing.isEmpty()) {
        TellMissingEntries(dialogs, missing);
        return 0;
    }
    if (buffer.size() < FrameBytes) {
        return 0;
    }
    const PreviewScene scene = BuildScene(engine);
    std::unique_ptr<QLabel> hint = ShowExitHint();
    const auto hintUntil = std::chrono::steady_clock::now() + ExitHintTime;
    ViewState view;
    BeginFineSleep();
    pace.Begin();

    // The pass that sees the quit request still shows its frame; the loop ends
    // after it. Nothing in here allocates (but putting the hint away once).
    while (!view.Quit) {
        view.Quit = QuitAsked(engine);
        if (hint->isVisible() && std::chrono::steady_clock::now() >= hintUntil) {
            hint->hide();
        }
        const std::size_t frame = pace.Frame();
        ShowPreviewFrame(engine, scene, buffer.subspan(frame * FrameBytes).first<FrameBytes>());
        pace.Shown(frame);
        pace.Keys(engine);
        Turn(engine, view);
        Zoom(engine, scene, view);
        engine.bbRotateEntity(scene.Pivot, static_cast<float>(view.Pitch),
                              static_cast<float>(view.Yaw), 0.0f, 0);
        engine.bbRenderWorld(1.0f);
        engine.bbFlip(1);
        pace.Sleep();
    }

    pace.End();
    EndFineSleep();
    engine.bbEndGraphics();
    engine.bbEndBlitz3D();
    return 0;
}

} // namespace

int RunPreview(const EngineTable& engine, Dialogs& dialogs, std::span<const std::uint8_t> buffer,
               std::int32_t delay, const std::function<void(std::size_t frame)>& frameShown,
               std::span<const FrameDuration> durations) {
    TimedPace pace(buffer, delay, durations, frameShown);
    return RunScene(engine, dialogs, buffer, pace);
}

int RunPreview(const EngineTable& engine, Dialogs& dialogs, std::span<const std::uint8_t> buffer,
               const PreviewSong& song, const std::function<void(std::size_t frame)>& frameShown) {
    SongPace pace(buffer, song, frameShown);
    return RunScene(engine, dialogs, buffer, pace);
}

} // namespace dover
