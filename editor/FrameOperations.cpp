#include "editor/FrameOperations.h"

#include "dialogs/Dialogs.h"
#include "editor/EditCommands.h"
#include "editor/EditorDisplay.h"
#include "editor/Widgets.h"
#include "files/FrameClipboard.h"
#include "model/FrameStore.h"
#include "model/LedAddressing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

namespace dover {

namespace {

// The bytes of layer `layer`: its two bytes, rows 0-1 and rows 2-3.
constexpr std::size_t LayerFirstByte(int layer) {
    return static_cast<std::size_t>(2 * layer);
}

} // namespace

FrameOperations::FrameOperations(FrameStore& frames, EditorDisplay& display, QUndoStack& history,
                                 Widgets& widgets, Dialogs& dialogs)
    : Frames(frames), Display(display), History(history), Ui(widgets), Questions(dialogs) {}

bool FrameOperations::Push(QUndoCommand* command) {
    return PushEdit(History, Display, command);
}

void FrameOperations::InsertFramesAfterCurrent(std::vector<std::uint8_t> frames,
                                               const QString& text) {
    if (!Push(
            new InsertFramesCommand(Display, Frames.CurrentIndex() + 1, std::move(frames), text))) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти для новых кадров. Анимация осталась прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::InsertEmptyFrame() {
    InsertFramesAfterCurrent(std::vector<std::uint8_t>(FrameBytes, 0), tr("Вставить пустой кадр"));
}

void FrameOperations::DuplicateFrame() {
    const Frame frame = Frames.FrameAt(Frames.CurrentIndex());
    InsertFramesAfterCurrent({frame.begin(), frame.end()}, tr("Дублировать кадр"));
}

void FrameOperations::DeleteFrame() {
    const QString text = tr("Удалить кадр");
    if (Frames.FrameCount() == 1) {
        Push(new SetFrameCommand(Display, 0, Frames.FrameAt(0), Frame{}, text));
        return;
    }
    Push(new RemoveFramesCommand(Display, Frames.CurrentIndex(), 1, text));
}

void FrameOperations::MoveFrameEarlier() {
    const std::size_t current = Frames.CurrentIndex();
    if (current > 0) {
        Push(new MoveFramesCommand(Display, current, 1, current - 1, tr("Переместить раньше")));
    }
}

void FrameOperations::MoveFrameLater() {
    const std::size_t current = Frames.CurrentIndex();
    if (!Frames.IsLastFrame()) {
        Push(new MoveFramesCommand(Display, current, 1, current + 1, tr("Переместить позже")));
    }
}

void FrameOperations::GoToFirstFrame() {
    Frames.SetCurrentIndex(0);
    Display.ShowFrame();
}

void FrameOperations::GoToLastFrame() {
    Frames.SetCurrentIndex(Frames.FrameCount() - 1);
    Display.ShowFrame();
}

void FrameOperations::ChangeCurrentFrame(const QString& text,
                                         std::uint8_t (*change)(std::uint8_t byte)) {
    const std::size_t current = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(current);
    Frame after = before;
    for (std::uint8_t& byte : after) {
        byte = change(byte);
    }
    Push(new SetFrameCommand(Display, current, before, after, text));
}

void FrameOperations::ClearFrame() {
    ChangeCurrentFrame(tr("Очистить кадр"), [](std::uint8_t) -> std::uint8_t { return 0; });
}

void FrameOperations::FillFrame() {
    ChangeCurrentFrame(tr("Заполнить кадр"), [](std::uint8_t) -> std::uint8_t { return 0xFF; });
}

void FrameOperations::InvertFrame() {
    ChangeCurrentFrame(tr("Инвертировать кадр"),
                       [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
}

void FrameOperations::SetLayer(int layer, bool lit) {
    const std::size_t current = Frames.CurrentIndex();
    const Frame before = Frames.FrameAt(current);
    Frame after = before;
    after[LayerFirstByte(layer)] = lit ? 0xFF : 0;
    after[LayerFirstByte(layer) + 1] = lit ? 0xFF : 0;
    const QString letter(QChar(u'A' + layer));
    Push(new SetFrameCommand(Display, current, before, after,
                             lit ? tr("Включить слой %1").arg(letter)
                                 : tr("Выключить слой %1").arg(letter)));
}

void FrameOperations::CopyFrame() {
    const auto frame = Frames.FrameBlock(Frames.CurrentIndex(), 1);
    auto* data = new QMimeData;
    data->setData(QLatin1String(FramesMimeType),
                  QByteArray(reinterpret_cast<const char*>(frame.data()),
                             static_cast<qsizetype>(frame.size())));
    data->setText(QString::fromLatin1(FramesText(frame)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void FrameOperations::CutFrame() {
    CopyFrame();
    DeleteFrame();
}

namespace {

// The clipboard's frames, our own form first.
std::optional<std::vector<std::uint8_t>> ClipboardFrames() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return std::nullopt;
    }
    if (data->hasFormat(QLatin1String(FramesMimeType))) {
        if (auto frames = FramesFromMime(data->data(QLatin1String(FramesMimeType)))) {
            return frames;
        }
    }
    return data->hasText() ? FramesFromText(data->text()) : std::nullopt;
}

} // namespace

void FrameOperations::PasteFrames() {
    std::optional<std::vector<std::uint8_t>> frames = ClipboardFrames();
    if (!frames) {
        Ui.ShowMessage(tr("Буфер обмена не содержит кадров"));
        return;
    }
    const std::size_t count = frames->size() / FrameBytes;
    InsertFramesAfterCurrent(std::move(*frames),
                             count == 1 ? tr("Вставить кадр") : tr("Вставить кадры"));
}

} // namespace dover
