#include "editor/EditorDisplay.h"

#include "document/Animation.h"
#include "editor/FrameStrip.h"
#include "editor/LayerCanvas.h"
#include "editor/Playback.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace dover {

QString FrameLabelText(std::size_t index) {
    return QCoreApplication::translate("dover::EditorDisplay", "Кадр - ") + QString::number(index);
}

EditorDisplay::EditorDisplay(Animation& animation, LayerEditor& canvas, Widgets& widgets)
    : Doc(animation), Store(animation.Frames()), Canvas(canvas), Ui(widgets) {
    QObject::connect(&Doc, &Animation::framesChanged, &Context, [this] { Refresh(); });
    QObject::connect(&Doc, &Animation::currentFrameChanged, &Context, [this] { Refresh(); });
    QObject::connect(&Doc, &Animation::frameTimeChanged, &Context, [this] { RefreshControls(); });
    QObject::connect(&Doc, &Animation::selectionChanged, &Context, [this] { RefreshControls(); });
    // An undo step is shown whole once it is done, undone or redone, however
    // many changes it made.
    QObject::connect(&Doc.History(), &QUndoStack::indexChanged, &Context, [this] {
        RefreshControls();
        Flush();
    });
}

void EditorDisplay::Refresh() {
    Asked = Pending::Whole;
    Post();
}

void EditorDisplay::RefreshControls() {
    if (Asked == Pending::Nothing) {
        Asked = Pending::Controls;
    }
    Post();
}

void EditorDisplay::Post() {
    if (Posted) {
        return;
    }
    Posted = true;
    QMetaObject::invokeMethod(
        &Context,
        [this] {
            Posted = false;
            Flush();
        },
        Qt::QueuedConnection);
}

void EditorDisplay::Flush() {
    if (!Live) {
        return;
    }
    const Pending asked = Asked;
    Asked = Pending::Nothing;
    if (asked == Pending::Whole) {
        ShowFrame();
    } else if (asked == Pending::Controls) {
        ShowControls();
    }
}

std::size_t EditorDisplay::ShownIndex() const {
    if (Now != EditorState::Editing && Played && *Played < Store.FrameCount()) {
        return *Played;
    }
    return Store.CurrentIndex();
}

void EditorDisplay::ShowFrame() {
    Asked = Pending::Nothing;
    Live = true;
    const std::size_t index = ShownIndex();
    const Frame frame = Store.FrameAt(index);
    if (Now == EditorState::Playing && Played) {
        Ui.SetText(FrameLabel, FrameLabelText(index));
        Canvas.LoadFrame(frame);
        Canvas.ShowPlayback(*PlaybackCanvas);
    } else if (Now != EditorState::Previewing) {
        Ui.SetText(FrameLabel, FrameLabelText(index));
        if (OnionSkin && index > 0) {
            const Frame previous = Store.FrameAt(index - 1);
            Canvas.DrawFrame(frame, &previous);
        } else {
            Canvas.DrawFrame(frame);
        }
    }
    if (Now != EditorState::Previewing) {
        ShowControls();
    }
    const ShownFrame shown{index, frame, Now};
    for (const auto& [key, viewer] : Viewers) {
        viewer(shown);
    }
}

void EditorDisplay::ShowPlayedFrame(std::size_t index) {
    Played = index;
    ShowFrame();
}

void EditorDisplay::ShowControls() {
    if (Asked == Pending::Controls) {
        Asked = Pending::Nothing;
    }
    ShowEnabledStates();
    // With more than one frame selected, how many follows the frame's place.
    QString place = QCoreApplication::translate("dover::EditorDisplay", "Кадр %1 из %2")
                        .arg(ShownIndex() + 1)
                        .arg(Store.FrameCount());
    const QString selected = FrameStrip::SelectionSummary(Doc.Selection());
    if (!selected.isEmpty()) {
        place += QStringLiteral("   ") + selected;
    }
    Ui.SetFramePlace(place);
    // How long the shown frame lasts: its own duration, marked so, or the
    // period of the frame time.
    const FrameDuration own = Store.DurationAt(ShownIndex());
    Ui.SetFrameTime(
        own != FollowsFrameTime
            ? QCoreApplication::translate("dover::EditorDisplay", "%1 мс (задана)").arg(own)
            : QCoreApplication::translate("dover::EditorDisplay", "%1 мс").arg(Doc.Period()));
    if (UpdateActions) {
        UpdateActions();
    }
}

void EditorDisplay::ShowEnabledStates() {
    // While playing only the play button (to stop) and the canvas view stay; the
    // 3D preview leaves every widget as it was, since it holds the whole screen.
    const bool playing = Now == EditorState::Playing;
    Ui.Enable(PreviousButton, !playing && Store.CurrentIndex() > 0);
    Ui.Enable(PlayButton, playing || Store.FrameCount() > 1);
    for (int id : {NextButton, FrameTimeField, SaveButton, OpenButton, PreviewCheckBox}) {
        Ui.Enable(id, !playing);
    }
}

void EditorDisplay::SetState(EditorState state) {
    if (state == Now) {
        return;
    }
    // Playback locks the controls; back to editing, the frame being edited
    // is shown again (to the frame viewers too, after the 3D preview).
    if (state == EditorState::Playing) {
        RefreshControls();
    } else if (state == EditorState::Editing) {
        Refresh();
    }
    Now = state;
    Played.reset();
    if (state == EditorState::Playing) {
        PlaybackCanvas.emplace(LayerCanvasWidth, LayerCanvasHeight, QImage::Format_RGB32);
        PlaybackCanvas->fill(Qt::black);
    } else {
        PlaybackCanvas.reset();
    }
}

int EditorDisplay::AddFrameViewer(FrameViewer viewer) {
    const int key = NextViewerKey++;
    Viewers.emplace(key, std::move(viewer));
    return key;
}

void EditorDisplay::RemoveFrameViewer(int key) {
    Viewers.erase(key);
}

} // namespace dover
