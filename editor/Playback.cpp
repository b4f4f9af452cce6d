#include "editor/Playback.h"

#include "dialogs/Dialogs.h"
#include "editor/EditCommands.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace dover {

int FramePeriod(const QString& frameTimeText) {
    // The field takes digits only; reading stops at anything else. The value is
    // held at INT_MAX while it is read, so no amount of digits overflows it.
    long long milliseconds = 0;
    for (QChar ch : frameTimeText) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            break;
        }
        milliseconds = std::min<long long>(milliseconds * 10 + (ch.unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(std::min<long long>(milliseconds + FramePeriodExtra, INT_MAX));
}

Playback::Playback(FrameStore& frames, EditorDisplay& display, Widgets& widgets, Dialogs& dialogs,
                   QUndoStack& history)
    : Frames(frames), Display(display), Ui(widgets), Questions(dialogs), History(history) {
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
    Frames.MoveCurrentBack();
    Display.ShowFrame();
}

void Playback::StepForward() {
    if (!Frames.IsLastFrame()) {
        Frames.MoveCurrentForward();
        Display.ShowFrame();
        return;
    }
    const QMessageBox::StandardButton answer =
        Questions.Ask(Ui.Window(), QString(),
                      QCoreApplication::translate("dover::Playback", "Добавить пустой кадрик ?"),
                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    auto* append = new InsertFramesCommand(
        Display, Frames.FrameCount(), std::vector<std::uint8_t>(FrameBytes, 0),
        QCoreApplication::translate("dover::Playback", "Добавить кадр"));
    if (!PushEdit(History, Display, append)) {
        Questions.Tell(
            Ui.Window(), QString(),
            QCoreApplication::translate("dover::Playback",
                                        "Не хватает памяти для нового кадра. Кадр не добавлен."),
            QMessageBox::Warning);
    }
}

void Playback::TogglePlay() {
    PlayFrameCount = Frames.FrameCount();
    const bool pressed = Ui.IsChecked(PlayButton);
    if (pressed && Ui.IsChecked(PreviewCheckBox)) {
        Display.SetState(EditorState::Previewing);
        if (RunPreview) {
            RunPreview(Frames.AllBytes(), Frames.AllDurations(),
                       FramePeriod(Ui.Text(FrameTimeField)));
        }
        Display.SetState(EditorState::Editing);
        Ui.SetChecked(PlayButton, false);
        // The window is as it was, but the frame viewers showed the preview's
        // frames: they learn that the frame being edited is shown again.
        Display.ShowFrame();
        return;
    }
    if (pressed && !IsPlaying()) {
        StartPlayback();
    } else if (!pressed && IsPlaying()) {
        StopPlayback();
    }
}

void Playback::StartPlayback() {
    Display.SetState(EditorState::Playing);
    PlayPeriod = FramePeriod(Ui.Text(FrameTimeField));
    Timer0.start(PlayPeriod);
    PlayIndex = Frames.CurrentIndex();
    Display.ShowControls();
}

void Playback::StopPlayback() {
    Timer0.stop();
    Display.SetState(EditorState::Editing);
    Display.ShowFrame();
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
    if (PlayIndex == PlayFrameCount) {
        PlayIndex = 0;
    }
}

} // namespace dover
