#include "editor/Playback.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/AudioCommands.h"
#include "document/EditCommands.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"
#include "sound/Soundtrack.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace dover {

namespace {

// The millisecond a time in µs falls in (before the song's start too).
SongTime MillisecondOf(std::int64_t micros) {
    return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
}

} // namespace

int FramePeriod(const QString& frameTimeText) {
    return PeriodOfFrameTime(FrameTimeOfText(frameTimeText));
}

Playback::Playback(Animation& animation, EditorDisplay& display, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Frames(animation.Frames()), Display(display), Ui(widgets),
      Questions(dialogs) {
    Timer0.setTimerType(Qt::PreciseTimer);
}

bool Playback::IsPlaying() const {
    return Display.State() == EditorState::Playing;
}

const QImage* Playback::PlaybackPicture() const {
    return Display.PlaybackPicture();
}

void Playback::StepBack() {
    if (Frames.IsFirstFrame()) {
        return;
    }
    Doc.SetCurrentFrame(Frames.CurrentIndex() - 1);
}

void Playback::StepForward() {
    if (!Frames.IsLastFrame()) {
        Doc.SetCurrentFrame(Frames.CurrentIndex() + 1);
        return;
    }
    const QMessageBox::StandardButton answer =
        Questions.Ask(Ui.Window(), QString(),
                      QCoreApplication::translate("dover::Playback", "Добавить пустой кадрик ?"),
                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    auto* append =
        new InsertFramesCommand(Doc, Frames.FrameCount(), std::vector<std::uint8_t>(FrameBytes, 0),
                                QCoreApplication::translate("dover::Playback", "Добавить кадр"));
    if (!PushEdit(Doc, append)) {
        Questions.Tell(
            Ui.Window(), QString(),
            QCoreApplication::translate("dover::Playback",
                                        "Не хватает памяти для нового кадра. Кадр не добавлен."),
            QMessageBox::Warning);
    }
}

void Playback::TogglePlay() {
    // What the editor is doing decides, not the button: the button, the menu
    // item and F5 all come here, and the button is set to follow.
    if (IsPlaying()) {
        StopPlayback();
    } else if (Ui.IsChecked(PreviewCheckBox)) {
        Display.SetState(EditorState::Previewing);
        Preview();
        // The window is as it was, but the frame viewers showed the preview's
        // frames: the display tells them the frame being edited is shown again.
        Display.SetState(EditorState::Editing);
    } else {
        StartPlayback();
    }
    Ui.SetChecked(PlayButton, IsPlaying());
}

SongReady Playback::ReadySong() {
    const SongReady ready = Track->Ready(Doc.Audio().path);
    if (ready.silence != SaidSilence) {
        SaidSilence = ready.silence;
        if (!SaidSilence.isEmpty()) {
            Ui.ShowMessage(SaidSilence);
        }
    }
    return ready;
}

// The frames' places on the song: each its own duration, else the frame time.
FrameSchedule Playback::SongSchedule() const {
    std::vector<FrameDuration> durations(Frames.FrameCount(), Doc.PeriodAsDuration());
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (const FrameDuration own = Frames.DurationAt(i); own != FollowsFrameTime) {
            durations[i] = own;
        }
    }
    return FrameSchedule(durations);
}

void Playback::Preview() {
    if (Track == nullptr || Doc.Audio().path.isEmpty() || !RunSongPreview) {
        if (RunPreview) {
            RunPreview(Frames.AllBytes(), Frames.AllDurations(), Doc.Period());
        }
        return;
    }
    const SongReady ready = ReadySong();
    // The preview's own copy of the marks: a mark tapped in it changes the
    // document's, and the copy follows.
    std::vector<SongTime> marks = Doc.Audio().marks;
    BeatHooks beats{marks, {}, [this, &marks](SongTime time) -> std::span<const SongTime> {
                        MarkAt(time);
                        marks = Doc.Audio().marks;
                        return marks;
                    }};
    if (MetronomeOn) {
        beats.click = [this] { Track->Click(); };
    }
    RunSongPreview(Frames.AllBytes(), *ready.clock, SongSchedule(), Doc.Audio().offset, beats);
    // However the preview ended, the song is quiet now.
    ready.clock->Pause();
    if (const QString problem = Track->Problem(); !problem.isEmpty() && problem != SaidSilence) {
        SaidSilence = problem;
        Ui.ShowMessage(SaidSilence);
    }
}

void Playback::StartPlayback() {
    Display.SetState(EditorState::Playing);
    PlayPeriod = Doc.Period();
    const FrameSelection& selection = Doc.Selection();
    PlayRuns = selection.SelectedCount() > 1 ? selection.Ranges()
                                             : std::vector<FrameRange>{{0, Frames.FrameCount()}};
    // From the frame being edited when it is played, else from the first.
    PlayIndex = PlayRuns.front().First;
    PlayRun = 0;
    const std::size_t current = Frames.CurrentIndex();
    for (std::size_t run = 0; run < PlayRuns.size(); ++run) {
        if (current >= PlayRuns[run].First && current < PlayRuns[run].End()) {
            PlayIndex = current;
            PlayRun = run;
        }
    }
    if (Track != nullptr && !Doc.Audio().path.isEmpty()) {
        StartWithSong();
    } else {
        Timer0.start(PlayPeriod);
    }
}

void Playback::StartWithSong() {
    const SongReady ready = ReadySong();
    Clock = ready.clock;
    Offset = Doc.Audio().offset;
    Schedule = SongSchedule();
    // The song from where the frame played first starts.
    const SongTime from = Schedule.ClockOf(PlayIndex, Offset);
    Clock->Seek(from);
    Clock->Start();
    Heard = from - 1;
    FrameShown = false;
    if (!Wake) {
        // It only fires the timer, whose ticks are the window's: every
        // wake-up takes the one way in.
        Wake = std::make_unique<PreciseWake>([this] {
            if (Clock != nullptr && IsPlaying()) {
                Timer0.start(0);
            }
        });
    }
    Timer0.setSingleShot(true);
    Timer0.start(0);
}

void Playback::StopPlayback() {
    Timer0.stop();
    Timer0.setSingleShot(false);
    if (Wake) {
        Wake->Cancel();
    }
    if (Clock != nullptr) {
        Clock->Pause();
        Clock = nullptr;
    }
    Display.SetState(EditorState::Editing);
}

bool Playback::TapMark() {
    if (!CanTapMark()) {
        return false;
    }
    return MarkAt(Clock->Now());
}

bool Playback::MarkAt(SongTime time) {
    return AddAudioMark(Doc, std::max<SongTime>(time, 0),
                        QCoreApplication::translate("dover::Playback", "Отметить долю"));
}

void Playback::ClockTick() {
    // A song the player gave up on while it played goes on silent, said once.
    if (const QString problem = Track->Problem(); !problem.isEmpty() && problem != SaidSilence) {
        SaidSilence = problem;
        Ui.ShowMessage(SaidSilence);
    }
    SongTime now = MillisecondOf(Clock->NowMicros());
    const std::vector<SongTime>& marks = Doc.Audio().marks;
    if (MetronomeOn) {
        // One click for the marks passed since the last look, however many.
        if (MarkPassed(marks, Heard, now)) {
            Track->Click();
        }
    }
    Heard = now;
    FrameSchedule::Shown shown = Schedule.At(now, Offset, false);
    if (!shown.playing || shown.frame >= PlayRuns[PlayRun].End()) {
        // Past the run: the next one (the same one, looping) from its start,
        // and the song from there with it.
        PlayRun = (PlayRun + 1) % PlayRuns.size();
        const SongTime from = Schedule.ClockOf(PlayRuns[PlayRun].First, Offset);
        Clock->Seek(from);
        now = MillisecondOf(Clock->NowMicros());
        Heard = from - 1;
        shown = Schedule.At(now, Offset, false);
    }
    const std::size_t frame = std::max(shown.frame, PlayRuns[PlayRun].First);
    if (!FrameShown || frame != PlayIndex) {
        PlayIndex = frame;
        FrameShown = true;
        Display.ShowPlayedFrame(PlayIndex);
    }
    SongTime wake = shown.playing ? shown.nextBoundary : now + 1;
    if (MetronomeOn) {
        wake = std::min(wake, NextMarkAfter(marks, now, wake));
    }
    WakeAt(wake);
}

void Playback::WakeAt(SongTime wake) {
    // Counted from now, after the frame has been shown, in µs: a wait counted
    // from the clock's whole millisecond read before showing wakes late by
    // the part of a millisecond cut off and by the time the showing took.
    const std::int64_t clock = Clock->NowMicros();
    const std::int64_t steady = SilentClock::SteadyMicroseconds();
    AskedWait = std::max<std::int64_t>(wake * 1000 - clock, 0);
    Timer0.start(static_cast<int>(std::min<std::int64_t>((AskedWait + 999) / 1000, INT_MAX)));
    if (Wake) {
        Wake->At(steady + AskedWait);
    }
}

void Playback::PlaybackTick() {
    if (!IsPlaying()) {
        return;
    }
    if (Clock != nullptr) {
        ClockTick();
        return;
    }
    Display.ShowPlayedFrame(PlayIndex);
    if (Frames.HasOwnDurations()) {
        // Re-armed only when the next wait differs: a running timer keeps its
        // beat, a restarted one counts from now.
        const FrameDuration own = Frames.DurationAt(PlayIndex);
        const int wait = own != FollowsFrameTime ? int{own} : PlayPeriod;
        if (Timer0.interval() != wait) {
            Timer0.start(wait);
        }
    }
    ++PlayIndex;
    if (PlayIndex == PlayRuns[PlayRun].End()) {
        PlayRun = (PlayRun + 1) % PlayRuns.size();
        PlayIndex = PlayRuns[PlayRun].First;
    }
}

} // namespace dover
