#pragma once

#include "editor/EditorDisplay.h"
#include "editor/PreciseWake.h"
#include "model/BeatTiming.h"
#include "model/FrameSelection.h"
#include "model/FrameTiming.h"

#include <QImage>
#include <QString>
#include <QTimer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace dover {

class Dialogs;
class Animation;
class FrameStore;
class EditorDisplay;
class Widgets;
class Soundtrack;
struct SongReady;

// The playback period in milliseconds for the frame-time field's text: the
// text read as decimal (empty reads 0) plus FramePeriodExtra (5). A sum beyond
// the longest period the window timer takes (INT_MAX ms) gives that longest
// period. Frames without a duration of their own are shown this long.
int FramePeriod(const QString& frameTimeText);

// Frame navigation and in-window playback: the previous, play and next buttons
// and window timer 0. Each handler changes CurrentFrame or the editor state and
// leaves the rest to the display, which follows both.
class Playback {
public:
    Playback(Animation& animation, EditorDisplay& display, Widgets& widgets, Dialogs& dialogs);

    // Previous: one frame back.
    void StepBack();
    // Next: one frame forward; on the last frame it asks whether to append an
    // empty frame and, on Yes, appends it (one undo step) and shows it. When
    // the memory for it cannot be had, it says so and changes nothing.
    void StepForward();
    // Play (the button, Кадр → Воспроизвести, F5): while playing, stops and
    // shows the frame being edited again; otherwise, with the 3D box set, runs
    // RunPreview (RunSongPreview with a song), else starts in-window playback
    // from the frame being edited (the display locks the editing controls): of
    // the selected frames in a loop when more than one is selected, else of
    // the whole animation. The button is then set to show whether playback
    // runs.
    void TogglePlay();
    // Window timer 0: shows the next frame of the playback on the playback
    // canvas, with the label and hex fields following; wraps to frame 0 (to
    // the first selected frame when playing the selection). The
    // timer runs at the period read when playback started; after a frame with
    // a duration of its own it is set to that duration, and back.
    //
    // When the animation has a song, the song's clock decides instead: the
    // frame shown is the one the frames' durations put at the clock's time
    // (FrameSchedule, with the song's offset), and the timer, single-shot,
    // only wakes playback at the next frame's start (or the next beat mark for
    // the metronome), so the pictures never drift from the sound. The wait is
    // counted in microseconds of the clock, from when the frame has been
    // shown; besides the timer, which counts whole milliseconds, a
    // PreciseWake fires the timer at once when the wait is over. A wake-up
    // that comes before the start (a clock running slower than the steady
    // one) waits only for what is left. Past the
    // end of the selection or of the animation the song is sought back with
    // the frames. Each beat mark passed clicks when the metronome is on.
    void PlaybackTick();

    // What plays the song along (the program's sound module; a test's fake).
    // Without one, or without a song, playback counts its own timer.
    void SetSoundtrack(Soundtrack* soundtrack) { Track = soundtrack; }
    // The clock the frames follow while playing with a song, else none.
    const PlaybackClock* SongClock() const { return Clock; }
    // Playing with a song: the wait asked for at the last wake-up, in µs of
    // the clock (the timer waits for it rounded up to whole ms).
    std::int64_t NextWaitMicros() const { return AskedWait; }
    // Кадр → Метроном: a click on each beat mark during playback, in the
    // window and in the 3D preview.
    bool Metronome() const { return MetronomeOn; }
    void SetMetronome(bool on) { MetronomeOn = on; }
    // B while playing with a song: a beat mark at the clock's time (one undo
    // step). False when not playing with a song or a mark is already there.
    // (In the 3D preview, whose window takes the keys, the preview asks for B
    // and hands the time to BeatHooks::tap.)
    bool TapMark();
    bool CanTapMark() const { return IsPlaying() && Clock != nullptr; }

    bool IsPlaying() const;
    // Window timer 0: its ticks are timer events of the main window.
    QTimer& WindowTimer() { return Timer0; }
    // Picture 100, present only while playing.
    const QImage* PlaybackPicture() const;

    // The 3D branch of TogglePlay: runs the preview of the whole animation with
    // the frame period as its delay after frames that follow the frame time,
    // and each frame's own duration (`durations`: one a frame, or none) after
    // the others; returns when the user ends it.
    std::function<void(std::span<const std::uint8_t> buffer,
                       std::span<const FrameDuration> durations, int delay)>
        RunPreview;
    // The same for an animation timed to a song: the preview seeks and starts
    // `clock` (the song's, from the soundtrack, or a silent one) with its first
    // frame, shows the frame `schedule` puts at the clock's time with the
    // pictures `offset` ms behind the sound, clicks at the song's beat marks
    // when the metronome is on and adds a mark where B is hit (`beats`), and
    // pauses the clock when it ends. Without this hook a song's animation is
    // previewed by RunPreview, on the frames' own timing.
    std::function<void(std::span<const std::uint8_t> buffer, PlaybackClock& clock,
                       const FrameSchedule& schedule, SongTime offset, const BeatHooks& beats)>
        RunSongPreview;

private:
    void StartPlayback();
    void StopPlayback();
    // The 3D branch of TogglePlay: the preview, with the song when there is one.
    void Preview();
    // The clock branch of StartPlayback and PlaybackTick.
    void StartWithSong();
    // The song made ready to play, its silence said once.
    SongReady ReadySong();
    FrameSchedule SongSchedule() const;
    void ClockTick();
    // A beat mark at `time` of the clock (from 0), one undo step.
    bool MarkAt(SongTime time);
    // Sets the wake-up for `wake` on the clock.
    void WakeAt(SongTime wake);

    Animation& Doc;
    const FrameStore& Frames;
    EditorDisplay& Display;
    Widgets& Ui;
    Dialogs& Questions;
    QTimer Timer0;
    std::size_t PlayIndex = 0;
    // What is played: the selected runs, or the whole animation as one run;
    // PlayRun is the run PlayIndex is in.
    std::vector<FrameRange> PlayRuns;
    std::size_t PlayRun = 0;
    int PlayPeriod = 0;
    // Playing with a song: its clock, the frames' places on it and the offset.
    Soundtrack* Track = nullptr;
    PlaybackClock* Clock = nullptr;
    FrameSchedule Schedule;
    SongTime Offset = 0;
    SongTime Heard = 0; // the marks up to this time have clicked
    std::int64_t AskedWait = 0;
    std::unique_ptr<PreciseWake> Wake; // made with the first song played
    bool FrameShown = false;
    bool MetronomeOn = false;
    // Why the song last played silent: said once, not at every play.
    QString SaidSilence;
};

} // namespace dover
