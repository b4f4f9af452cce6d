#include "editor/Playback.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace dover {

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
        if (RunPreview) {
            RunPreview(Frames.AllBytes(), Frames.AllDurations(), Doc.Period());
        }
        // The window is as it was, but the frame viewers showed the preview's
        // frames: the display tells them the frame being edited is shown again.
        Display.SetState(EditorState::Editing);
    } else {
        StartPlayback();
    }
    Ui.SetChecked(PlayButton, IsPlaying());
}

void Playback::StartPlayback() {
    Display.SetState(EditorState::Playing);
    PlayPeriod = Doc.Period();
    Timer0.start(PlayPeriod);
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
}

void Playback::StopPlayback() {
    Timer0.stop();
    Display.SetState(EditorState::Editing);
}

void Playback::PlaybackTick() {
    if (!IsPlaying()) {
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
