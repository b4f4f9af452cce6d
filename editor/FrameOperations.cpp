/*
 * Carries out the editor's frame commands (insert, duplicate, delete, move, cut, copy, paste,
 * clear, fill, transforms, durations) as undo commands on the animation, pushed through PushEdit.
 * Compound edits are children of a SelectionStepCommand, added in the order they must run, with
 * the selection to set after the step. Several operations warn the user when the push fails. The
 * Can… queries rest on Acting, the set of transforms that would change some selected frame, cached
 * against the store's revision and the selection. Copy writes the own frame form, the durations
 * when any frame has its own, and text; paste prefers the own form.
 */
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

#include <algorithm>

namespace dover {

namespace {

// A selection of `frameCount` frames: `count` from `first` on, the anchor on
// the first and the last current.
FrameSelection RunSelected(std::size_t frameCount, std::size_t first, std::size_t count) {
    FrameSelection selection(frameCount);
    selection.SelectRange(first, count);
    // Expects count of at least one: the current frame is first + count − 1.
    selection.ExtendTo(first + count - 1);
    return selection;
}

// The selected frames' bytes in their order, and their durations (one a
// frame, or none when the animation has no duration of its own).
void SelectedFrames(const FrameStore& frames, const FrameSelection& selection,
                    std::vector<std::uint8_t>& bytes, std::vector<FrameDuration>& durations) {
    // Runs are joined in ascending order with the unselected frames between them left out.
    bytes.reserve(selection.SelectedCount() * FrameBytes);
    for (const FrameRange& run : selection.Ranges()) {
        const auto block = frames.FrameBlock(run.First, run.Count);
        bytes.insert(bytes.end(), block.begin(), block.end());
        const auto own = frames.DurationBlock(run.First, run.Count);
        durations.insert(durations.end(), own.begin(), own.end());
    }
}

// Clearing and filling ignore the frame: every bit off, or every bit on.
FrameBits NoLeds(FrameBits) {
    return 0;
}

FrameBits AllLeds(FrameBits) {
    return ~FrameBits{0};
}

// Collects the bits of `first` and the next LayerCount − 1 ids, so per-layer transforms must have
// consecutive ids, as LayerTransform also needs.
constexpr TransformSet LayerBits(TransformId first) {
    TransformSet set = 0;
    for (int layer = 0; layer < LayerCount; ++layer) {
        set |= TransformBit(static_cast<TransformId>(static_cast<int>(first) + layer));
    }
    return set;
}

} // namespace

FrameOperations::FrameOperations(Animation& animation, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Frames(animation.Frames()), Ui(widgets), Questions(dialogs) {}

// Callers take false as the edit not made.
bool FrameOperations::Push(QUndoCommand* command) {
    return PushEdit(Doc, command);
}

void FrameOperations::InsertFramesAfterSelection(std::vector<std::uint8_t> frames,
                                                 const QString& text,
                                                 std::vector<FrameDuration> durations) {
    const std::size_t count = frames.size() / FrameBytes;
    const Frame only = Frames.FrameAt(0);
    // A single all-zero frame following the frame time counts as the empty start of a new
    // animation.
    const bool oneEmptyFrame =
        Frames.FrameCount() == 1 && !Frames.HasOwnDurations() && only == Frame{};
    auto* step = new SelectionStepCommand(Doc, text);
    if (oneEmptyFrame) {
        // The empty frame a new animation starts with gives its place.
        new InsertFramesCommand(Doc, 1, std::move(frames), text, std::move(durations), step);
        new RemoveFramesCommand(Doc, 0, 1, text, step);
        step->SetSelectionAfter(RunSelected(count, 0, count));
    } else {
        new InsertFramesCommand(Doc, Doc.Selection().PasteIndex(), std::move(frames), text,
                                std::move(durations), step);
    }
    if (!Push(step)) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти для новых кадров. Анимация осталась прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::ReplaceSelectedFrames(std::vector<std::uint8_t> frames, const QString& text,
                                            std::vector<FrameDuration> durations) {
    const FrameSelection& selection = Doc.Selection();
    const std::size_t selected = selection.SelectedCount();
    // With one frame selected nothing is replaced: the new frames go in after it.
    if (selected < 2) {
        InsertFramesAfterSelection(std::move(frames), text, std::move(durations));
        return;
    }
    // The new frames go in after the last selected one, then the selected
    // runs go from the last, so at least one frame stays at every moment.
    const std::size_t count = frames.size() / FrameBytes;
    const std::size_t frameCount = Frames.FrameCount();
    const std::size_t at = selection.Last() + 1;
    auto* step = new SelectionStepCommand(Doc, text);
    new InsertFramesCommand(Doc, at, std::move(frames), text, std::move(durations), step);
    const std::vector<FrameRange> runs = selection.Ranges();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        new RemoveFramesCommand(Doc, run->First, run->Count, text, step);
    }
    // Every selected frame lies before `at`, so the new ones shift down by `selected`. Ten frames,
    // 2 and 5 selected, three new: inserted at 6, they end at 4 to 6 of eleven.
    step->SetSelectionAfter(RunSelected(frameCount - selected + count, at - selected, count));
    if (!Push(step)) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти для новых кадров. Анимация осталась прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::InsertEmptyFrame() {
    // One zeroed frame after the current one, pushed alone with no warning on failure.
    Push(new InsertFramesCommand(Doc, Frames.CurrentIndex() + 1,
                                 std::vector<std::uint8_t>(FrameBytes, 0),
                                 tr("Вставить пустой кадр")));
}

void FrameOperations::DuplicateFrame() {
    std::vector<std::uint8_t> bytes;
    std::vector<FrameDuration> durations;
    SelectedFrames(Frames, Doc.Selection(), bytes, durations);
    // The undo text is singular only when exactly one frame's bytes were taken.
    const QString text =
        bytes.size() == FrameBytes ? tr("Дублировать кадр") : tr("Дублировать кадры");
    auto* step = new SelectionStepCommand(Doc, text);
    new InsertFramesCommand(Doc, Doc.Selection().PasteIndex(), std::move(bytes), text,
                            std::move(durations), step);
    if (!Push(step)) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти для новых кадров. Анимация осталась прежней."),
                       QMessageBox::Warning);
    }
}

bool FrameOperations::CanDeleteFrame() const {
    // Refused only when the lone frame is blank and follows the frame time, where deleting would
    // change nothing.
    const Frame frame = Frames.FrameAt(Frames.CurrentIndex());
    return Frames.FrameCount() > 1 || Frames.HasOwnDurations() ||
           std::any_of(frame.begin(), frame.end(), [](std::uint8_t byte) { return byte != 0; });
}

void FrameOperations::DeleteFrame() {
    if (!CanDeleteFrame()) {
        return;
    }
    const FrameSelection& selection = Doc.Selection();
    const std::size_t frameCount = Frames.FrameCount();
    const std::size_t selected = selection.SelectedCount();
    auto* step =
        new SelectionStepCommand(Doc, selected == 1 ? tr("Удалить кадр") : tr("Удалить кадры"));
    const QString text = step->text();
    // With every frame selected the animation keeps its first frame, cleared.
    if (selected == frameCount) {
        // At least one frame stays: the first, cleared, its own duration with it.
        if (frameCount > 1) {
            new RemoveFramesCommand(Doc, 1, frameCount - 1, text, step);
        }
        new SetFrameCommand(Doc, 0, Frames.FrameAt(0), Frame{}, text, 0, step);
        new SetDurationsCommand(Doc, 0, 1, FollowsFrameTime, text, step);
        // Afterwards one frame of one, selected.
        step->SetSelectionAfter(FrameSelection(1));
        Push(step);
        return;
    }
    // Run by run from the last, so that the runs before keep their places.
    FrameSelection after = selection;
    const std::vector<FrameRange> runs = selection.Ranges();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        new RemoveFramesCommand(Doc, run->First, run->Count, text, step);
        after.FramesRemoved(run->First, run->Count);
    }
    after.Collapse();
    step->SetSelectionAfter(after);
    Push(step);
}

bool FrameOperations::CanMoveEarlier() const {
    // With several runs, moving earlier needs room before the first run and moving later room
    // after the last.
    return Doc.Selection().First() > 0;
}

bool FrameOperations::CanMoveLater() const {
    return Doc.Selection().Last() + 1 < Frames.FrameCount();
}

void FrameOperations::MoveSelectionBy(bool later) {
    if (later ? !CanMoveLater() : !CanMoveEarlier()) {
        return;
    }
    auto* step =
        new SelectionStepCommand(Doc, later ? tr("Переместить позже") : tr("Переместить раньше"));
    FrameSelection after = Doc.Selection();
    const std::vector<FrameRange> runs = after.Ranges();
    // Each run passes the unselected frame next to it; taken from the side
    // they move to, no run meets another's frames.
    const auto move = [&](const FrameRange& run) {
        const std::size_t to = later ? run.First + 1 : run.First - 1;
        new MoveFramesCommand(Doc, run.First, run.Count, to, step->text(), step);
        after.FramesMoved(run.First, run.Count, to);
    };
    if (later) {
        // Runs {3,4} and {6} moving earlier: 3–4 go to 2–3 first, then 6 to 5; moving later starts
        // from the last run.
        std::for_each(runs.rbegin(), runs.rend(), move);
    } else {
        std::for_each(runs.begin(), runs.end(), move);
    }
    step->SetSelectionAfter(after);
    Push(step);
}

void FrameOperations::MoveFrameEarlier() {
    MoveSelectionBy(false);
}

void FrameOperations::MoveFrameLater() {
    MoveSelectionBy(true);
}

void FrameOperations::MoveSelectionTo(std::size_t gap) {
    const FrameSelection& selection = Doc.Selection();
    const std::size_t frameCount = Frames.FrameCount();
    // `gap` is a place between frames, 0 to frameCount; larger values mean after the last frame.
    gap = std::min(gap, frameCount);
    const std::vector<FrameRange> runs = selection.Ranges();
    if (runs.empty()) {
        return;
    }
    const QString text = tr("Переместить кадры");
    auto* step = new SelectionStepCommand(Doc, text);
    if (runs.size() == 1) {
        const FrameRange run = runs.front();
        // A gap inside the run or at either edge would leave it where it is, so the step is
        // deleted unpushed.
        if (gap >= run.First && gap <= run.End()) {
            delete step;
            return;
        }
        // A gap after the run loses the run's own frames: run 2–3 and gap 7 give 5, so the run
        // sits just before old frame 7.
        const std::size_t to = gap < run.First ? gap : gap - run.Count;
        new MoveFramesCommand(Doc, run.First, run.Count, to, text, step);
        FrameSelection after = selection;
        after.FramesMoved(run.First, run.Count, to);
        step->SetSelectionAfter(after);
        Push(step);
        return;
    }
    // Runs apart: taken out from the last, put back together at the gap.
    std::vector<std::uint8_t> bytes;
    std::vector<FrameDuration> durations;
    SelectedFrames(Frames, selection, bytes, durations);
    std::size_t before = 0; // selected frames before the gap
    for (const FrameRange& run : runs) {
        // A run the gap cuts counts only its part before it: runs 1–2 and 5 with gap 4 give 2, and
        // the frames go in at 2, old frame 4's new place.
        before += run.First >= gap ? 0 : std::min(run.End(), gap) - run.First;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        new RemoveFramesCommand(Doc, run->First, run->Count, text, step);
    }
    const std::size_t count = selection.SelectedCount();
    new InsertFramesCommand(Doc, gap - before, std::move(bytes), text, std::move(durations), step);
    // Removing and inserting the same frames leaves frameCount unchanged.
    FrameSelection after(frameCount);
    after.SelectRange(gap - before, count);
    step->SetSelectionAfter(after);
    Push(step);
}

void FrameOperations::GoToFirstFrame() {
    Doc.SetCurrentFrame(0);
}

void FrameOperations::GoToLastFrame() {
    Doc.SetCurrentFrame(Frames.FrameCount() - 1);
}

void FrameOperations::SelectAllFrames() {
    // Selection changes go through Doc.Select on a changed copy.
    FrameSelection selection = Doc.Selection();
    selection.SelectAll();
    Doc.Select(selection);
}

void FrameOperations::SelectCurrentFrame() {
    FrameSelection selection = Doc.Selection();
    selection.Collapse();
    Doc.Select(selection);
}

void FrameOperations::ExtendSelection(FrameKey key) {
    FrameSelection selection = Doc.Selection();
    selection.Navigate(key, true);
    Doc.Select(selection);
}

void FrameOperations::ChangeSelectedFrames(const QString& text, FrameBits (*change)(FrameBits)) {
    const FrameSelection& selection = Doc.Selection();
    // One frame: a direct SetFrameCommand, pushed only if it changes the frame. Several: one
    // command over all runs, with a warning if it cannot be pushed.
    if (selection.SelectedCount() == 1) {
        const std::size_t index = selection.First();
        const Frame before = Frames.FrameAt(index);
        const Frame after = FrameOfBits(change(BitsOfFrame(before)));
        if (after != before) {
            Push(new SetFrameCommand(Doc, index, before, after, text));
        }
        return;
    }
    if (!Push(new TransformFramesCommand(Doc, selection.Ranges(), change, nullptr, text))) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти, чтобы это можно было отменить. Анимация осталась "
                          "прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::ClearFrame() {
    // Acting guards these, so nothing is pushed when no selected frame would change.
    if (CanClearFrames()) {
        ChangeSelectedFrames(tr("Очистить кадр"), NoLeds);
    }
}

void FrameOperations::FillFrame() {
    if (CanFillFrames()) {
        ChangeSelectedFrames(tr("Заполнить кадр"), AllLeds);
    }
}

TransformSet FrameOperations::Acting() const {
    const FrameSelection& selection = Doc.Selection();
    ActingSet& now = ActingNow;
    // Recomputed only when nothing is cached, the store's revision moved or the selection differs.
    if (!now.Known || now.Revision != Frames.Revision() || !(now.Selection == selection)) {
        TransformSet set = 0;
        for (const FrameRange& run : selection.Ranges()) {
            // The union over all runs of the transforms that change some frame in them.
            set |= TransformsThatChange(Frames.FrameBlock(run.First, run.Count));
        }
        now = {Frames.Revision(), selection, true, set};
    }
    return now.Set;
}

bool FrameOperations::CanTransformSelection(const TransformEntry& transform) const {
    return (Acting() & TransformBit(transform.Id)) != 0;
}

bool FrameOperations::CanClearFrames() const {
    // A frame with an LED lit has a layer that clearing it changes.
    return (Acting() & LayerBits(TransformId::ClearLayerA)) != 0;
}

bool FrameOperations::CanFillFrames() const {
    return (Acting() & LayerBits(TransformId::FillLayerA)) != 0;
}

void FrameOperations::TransformSelection(const TransformEntry& transform) {
    const FrameSelection& selection = Doc.Selection();
    const QString name = QCoreApplication::translate(TransformContext, transform.Text);
    // A single frame skips Acting and compares before and after itself.
    if (selection.SelectedCount() == 1) {
        const std::size_t index = selection.First();
        const Frame before = Frames.FrameAt(index);
        const Frame after = FrameOfBits(transform.Apply(BitsOfFrame(before)));
        if (after != before) {
            Push(new SetFrameCommand(Doc, index, before, after, name));
        }
        return;
    }
    if (!CanTransformSelection(transform)) {
        return;
    }
    // The undo text says whether the transform covered every frame or a selection.
    const QString text = selection.SelectedCount() == Frames.FrameCount()
                             ? tr("%1 (все кадры)").arg(name)
                             : tr("%1 (выделенные кадры)").arg(name);
    if (!Push(new TransformFramesCommand(Doc, selection.Ranges(), transform, text))) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти, чтобы это можно было отменить. Анимация осталась "
                          "прежней."),
                       QMessageBox::Warning);
    }
}

void FrameOperations::InvertFrame() {
    TransformSelection(TransformOf(TransformId::Invert));
}

const TransformEntry& FrameOperations::LayerTransform(int layer, bool lit) {
    // Fill ids or clear ids, counted from layer A; `layer` must be 0 to LayerCount − 1.
    const int first = static_cast<int>(lit ? TransformId::FillLayerA : TransformId::ClearLayerA);
    return TransformOf(static_cast<TransformId>(first + layer));
}

void FrameOperations::SetLayer(int layer, bool lit) {
    TransformSelection(LayerTransform(layer, lit));
}

void FrameOperations::CopyFrame() {
    std::vector<std::uint8_t> bytes;
    std::vector<FrameDuration> durations;
    SelectedFrames(Frames, Doc.Selection(), bytes, durations);
    // setMimeData hands the data to the clipboard, which owns it from then on.
    auto* data = new QMimeData;
    data->setData(QLatin1String(FramesMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    // Durations are written only if some copied frame has its own.
    if (std::any_of(durations.begin(), durations.end(),
                    [](FrameDuration duration) { return duration != FollowsFrameTime; })) {
        data->setData(QLatin1String(DurationsMimeType), DurationsMime(durations));
    }
    // The text form lets other programs, and FramesFromText, read the frames too.
    data->setText(QString::fromLatin1(FramesText(bytes)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void FrameOperations::CutFrame() {
    CopyFrame();
    // Deleting keeps to CanDeleteFrame: a lone blank frame is copied but stays.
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
        // Own form that fails to parse falls through to the text; durations are read for as many
        // frames as were parsed.
        if (auto frames = FramesFromMime(data->data(QLatin1String(FramesMimeType)))) {
            durations = DurationsFromMime(data->data(QLatin1String(DurationsMimeType)),
                                          frames->size() / FrameBytes);
            return frames;
        }
    }
    // From text the durations stay empty.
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
    InsertFramesAfterSelection(std::move(*frames),
                               count == 1 ? tr("Вставить кадр") : tr("Вставить кадры"),
                               std::move(durations));
}

void FrameOperations::SetFrameDuration() {
    const FrameSelection& selection = Doc.Selection();
    const int frameCount = static_cast<int>(Frames.FrameCount());
    // The dialog counts frames from 1.
    const int first = static_cast<int>(selection.First()) + 1;
    const int last = static_cast<int>(selection.Last()) + 1;
    const FrameDurationChoice offered{first, last, Frames.DurationAt(Frames.CurrentIndex())};
    const std::optional<FrameDurationChoice> choice =
        Questions.AskFrameDuration(Ui.Window(), offered, frameCount, Doc.Period());
    // An answer outside 1 to frameCount, with its range reversed or a duration out of 0 to
    // MaxFrameDuration, changes nothing.
    if (!choice || choice->First < 1 || choice->Last < choice->First || choice->Last > frameCount ||
        choice->Duration < 0 || choice->Duration > MaxFrameDuration) {
        return;
    }
    const auto duration = static_cast<FrameDuration>(choice->Duration);
    std::vector<FrameRange> runs = selection.Ranges();
    // The user's range becomes a single run: frames 3 to 7 give {2, 5}.
    if (choice->First != offered.First || choice->Last != offered.Last) {
        // The user named other frames: those, whatever is selected.
        runs = {{static_cast<std::size_t>(choice->First - 1),
                 static_cast<std::size_t>(choice->Last - choice->First + 1)}};
    }
    const bool one = runs.size() == 1 && runs.front().Count == 1;
    const QString text = one ? tr("Длительность кадра") : tr("Длительность кадров");
    // One run needs no step; several share one step that keeps the selection as it was.
    if (runs.size() == 1) {
        Push(new SetDurationsCommand(Doc, runs.front().First, runs.front().Count, duration, text));
        return;
    }
    auto* step = new SelectionStepCommand(Doc, text);
    for (const FrameRange& run : runs) {
        new SetDurationsCommand(Doc, run.First, run.Count, duration, text, step);
    }
    step->SetSelectionAfter(selection);
    Push(step);
}

} // namespace dover
