#include "editor/FrameOperations.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/Playback.h"
#include "editor/Widgets.h"
#include "files/FrameClipboard.h"
#include "model/FrameStore.h"
#include "model/LedAddressing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

namespace dover {

FrameOperations::FrameOperations(Animation& animation, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Frames(animation.Frames()), Ui(widgets), Questions(dialogs) {}

bool FrameOperations::Push(QUndoCommand* command) {
    return PushEdit(Doc, command);
}

void FrameOperations::InsertFramesAfterCurrent(std::vector<std::uint8_t> frames,
                                               const QString& text,
                                               std::vector<FrameDuration> durations) {
    if (!Push(new InsertFramesCommand(Doc, Frames.CurrentIndex() + 1, std::move(frames), text,
                                      std::move(durations)))) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти для новых кадров. Анимация осталась прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::InsertEmptyFrame() {
    InsertFramesAfterCurrent(std::vector<std::uint8_t>(FrameBytes, 0), tr("Вставить пустой кадр"));
}

void FrameOperations::DuplicateFrame() {
    const std::size_t current = Frames.CurrentIndex();
    const Frame frame = Frames.FrameAt(current);
    const auto duration = Frames.DurationBlock(current, 1);
    InsertFramesAfterCurrent({frame.begin(), frame.end()}, tr("Дублировать кадр"),
                             {duration.begin(), duration.end()});
}

bool FrameOperations::CanDeleteFrame() const {
    const Frame frame = Frames.FrameAt(Frames.CurrentIndex());
    return Frames.FrameCount() > 1 || Frames.HasOwnDurations() ||
           std::any_of(frame.begin(), frame.end(), [](std::uint8_t byte) { return byte != 0; });
}

void FrameOperations::DeleteFrame() {
    if (!CanDeleteFrame()) {
        return;
    }
    const QString text = tr("Удалить кадр");
    if (Frames.FrameCount() == 1) {
        // The only frame is cleared instead, its own duration with it.
        auto* clear = new QUndoCommand(text);
        new SetFrameCommand(Doc, 0, Frames.FrameAt(0), Frame{}, text, 0, clear);
        new SetDurationsCommand(Doc, 0, 1, FollowsFrameTime, text, clear);
        Push(clear);
        return;
    }
    Push(new RemoveFramesCommand(Doc, Frames.CurrentIndex(), 1, text));
}

void FrameOperations::MoveFrameEarlier() {
    const std::size_t current = Frames.CurrentIndex();
    if (current > 0) {
        Push(new MoveFramesCommand(Doc, current, 1, current - 1, tr("Переместить раньше")));
    }
}

void FrameOperations::MoveFrameLater() {
    const std::size_t current = Frames.CurrentIndex();
    if (!Frames.IsLastFrame()) {
        Push(new MoveFramesCommand(Doc, current, 1, current + 1, tr("Переместить позже")));
    }
}

void FrameOperations::GoToFirstFrame() {
    Doc.SetCurrentFrame(0);
}

void FrameOperations::GoToLastFrame() {
    Doc.SetCurrentFrame(Frames.FrameCount() - 1);
}

void FrameOperations::ChangeCurrentFrame(const QString& text,
                                         std::uint8_t (*change)(std::uint8_t byte)) {
    const std::size_t current = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(current);
    Frame after = before;
    for (std::uint8_t& byte : after) {
        byte = change(byte);
    }
    Push(new SetFrameCommand(Doc, current, before, after, text));
}

void FrameOperations::ClearFrame() {
    ChangeCurrentFrame(tr("Очистить кадр"), [](std::uint8_t) -> std::uint8_t { return 0; });
}

void FrameOperations::FillFrame() {
    ChangeCurrentFrame(tr("Заполнить кадр"), [](std::uint8_t) -> std::uint8_t { return 0xFF; });
}

void FrameOperations::TransformCurrentFrame(const TransformEntry& transform) {
    const std::size_t current = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(current);
    const Frame after = FrameOfBits(transform.Apply(BitsOfFrame(before)));
    if (after != before) {
        Push(new SetFrameCommand(Doc, current, before, after,
                                 QCoreApplication::translate(TransformContext, transform.Text)));
    }
}

bool FrameOperations::CanTransformCurrentFrame(const TransformEntry& transform) const {
    return (TransformsThatChange(Frames.FrameBlock(Frames.CurrentIndex(), 1)) &
            TransformBit(transform.Id)) != 0;
}

void FrameOperations::InvertFrame() {
    TransformCurrentFrame(TransformOf(TransformId::Invert));
}

const TransformEntry& FrameOperations::LayerTransform(int layer, bool lit) {
    const int first = static_cast<int>(lit ? TransformId::FillLayerA : TransformId::ClearLayerA);
    return TransformOf(static_cast<TransformId>(first + layer));
}

void FrameOperations::SetLayer(int layer, bool lit) {
    TransformCurrentFrame(LayerTransform(layer, lit));
}

void FrameOperations::CopyFrame() {
    const auto frame = Frames.FrameBlock(Frames.CurrentIndex(), 1);
    auto* data = new QMimeData;
    data->setData(QLatin1String(FramesMimeType),
                  QByteArray(reinterpret_cast<const char*>(frame.data()),
                             static_cast<qsizetype>(frame.size())));
    if (Frames.DurationAt(Frames.CurrentIndex()) != FollowsFrameTime) {
        data->setData(QLatin1String(DurationsMimeType),
                      DurationsMime(Frames.DurationBlock(Frames.CurrentIndex(), 1)));
    }
    data->setText(QString::fromLatin1(FramesText(frame)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void FrameOperations::CutFrame() {
    CopyFrame();
    DeleteFrame();
}

namespace {

// The clipboard's frames, our own form first, with their durations when it
// has them.
std::optional<std::vector<std::uint8_t>> ClipboardFrames(std::vector<FrameDuration>& durations) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return std::nullopt;
    }
    if (data->hasFormat(QLatin1String(FramesMimeType))) {
        if (auto frames = FramesFromMime(data->data(QLatin1String(FramesMimeType)))) {
            durations = DurationsFromMime(data->data(QLatin1String(DurationsMimeType)),
                                          frames->size() / FrameBytes);
            return frames;
        }
    }
    return data->hasText() ? FramesFromText(data->text()) : std::nullopt;
}

} // namespace

void FrameOperations::PasteFrames() {
    std::vector<FrameDuration> durations;
    std::optional<std::vector<std::uint8_t>> frames = ClipboardFrames(durations);
    if (!frames) {
        Ui.ShowMessage(tr("Буфер обмена не содержит кадров"));
        return;
    }
    const std::size_t count = frames->size() / FrameBytes;
    InsertFramesAfterCurrent(std::move(*frames),
                             count == 1 ? tr("Вставить кадр") : tr("Вставить кадры"),
                             std::move(durations));
}

void FrameOperations::SetFrameDuration() {
    const std::size_t current = Frames.CurrentIndex();
    const int frameCount = static_cast<int>(Frames.FrameCount());
    const int number = static_cast<int>(current) + 1;
    const std::optional<FrameDurationChoice> choice = Questions.AskFrameDuration(
        Ui.Window(), {number, number, Frames.DurationAt(current)}, frameCount, Doc.Period());
    if (!choice || choice->First < 1 || choice->Last < choice->First || choice->Last > frameCount ||
        choice->Duration < 0 || choice->Duration > MaxFrameDuration) {
        return;
    }
    const auto first = static_cast<std::size_t>(choice->First - 1);
    const auto count = static_cast<std::size_t>(choice->Last - choice->First + 1);
    Push(
        new SetDurationsCommand(Doc, first, count, static_cast<FrameDuration>(choice->Duration),
                                count == 1 ? tr("Длительность кадра") : tr("Длительность кадров")));
}

} // namespace dover
