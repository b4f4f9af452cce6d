/*
 * Makes the song edits of the animation: attaching, removing and offsetting a song, fitting
 * selected frame durations to beats or onsets, and inserting frames on beats. Every change goes
 * through the animation's undo history. Attaching pushes an AttachSongCommand and asks the
 * SongSession to report the beats once found. TakeBeats then folds those marks into that same
 * command while it is still the top, unsaved step; otherwise it pushes a separate SetAudioCommand.
 * Fitting and inserting read marks from the track, or onsets from the session's finished analysis,
 * and tell the user when nothing can change.
 */
#include "editor/MusicEdits.h"

#include "audio/AudioAnalysis.h"
#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/AudioCommands.h"
#include "editor/SongSession.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <limits>
#include <utility>

namespace dover {

namespace {

// A song attached: the track goes from `before` to `after`. The beats found
// when the song has been read may still join it as its marks (TakeMarks), so
// that attaching and its marks are one step.
class AttachSongCommand : public QUndoCommand {
public:
    AttachSongCommand(Animation& animation, AudioTrack before, AudioTrack after,
                      const QString& text)
        : QUndoCommand(text), Doc(animation), Before(std::move(before)), After(std::move(after)) {}

    // QUndoStack::push calls redo, so pushing this command sets the new track at once.
    void redo() override { Doc.SetAudio(After); }
    void undo() override { Doc.SetAudio(Before); }

    const AudioTrack& Attached() const { return After; }
    void TakeMarks(std::vector<SongTime> marks) {
        // The command is already applied, so After changes and is applied immediately. Later undo
        // and redo use the track with its marks.
        After.marks = std::move(marks);
        Doc.SetAudio(After);
    }

private:
    Animation& Doc;
    AudioTrack Before;
    AudioTrack After;
};

// Beats as marks: ascending, each once, within what a project keeps.
std::vector<SongTime> MarksOf(const std::vector<SongTime>& beats) {
    // Capacity is capped at MaxAudioMarks, as no more are ever kept.
    std::vector<SongTime> marks;
    marks.reserve(std::min<std::size_t>(beats.size(), MaxAudioMarks));
    for (const SongTime beat : beats) {
        // Beats are dropped if negative, beyond the 32-bit unsigned range, not strictly after the
        // last kept mark, or past the cap. A beat earlier than the last kept one is dropped, not
        // sorted in: {-5, 100, 100, 80, 200} gives {100, 200}.
        if (beat >= 0 && beat <= std::numeric_limits<std::uint32_t>::max() &&
            (marks.empty() || beat > marks.back()) && marks.size() < MaxAudioMarks) {
            marks.push_back(beat);
        }
    }
    return marks;
}

BeatStep StepOf(FitMarks marks) {
    switch (marks) {
    case FitMarks::SecondBeat:
        return BeatStep::Second;
    case FitMarks::FourthBeat:
        return BeatStep::Fourth;
    // Onsets and Every both step through every mark.
    default:
        return BeatStep::Every;
    }
}

// The longest song time the forms take: a day.
constexpr int LongestSongTime = 24 * 60 * 60 * 1000;

int FieldTime(SongTime time) {
    // Clamping keeps the value within the number fields' range and within int: 90 000 000 ms
    // becomes 86 400 000, and -20 becomes 0.
    return static_cast<int>(std::clamp<SongTime>(time, 0, LongestSongTime));
}

} // namespace

MusicEdits::MusicEdits(Animation& animation, SongSession& session, Widgets& widgets,
                       Dialogs& dialogs)
    : Doc(animation), Session(session), Ui(widgets), Questions(dialogs) {}

bool MusicEdits::IsSongFile(const QString& path) {
    static const QStringList Extensions = {QStringLiteral("wav"),  QStringLiteral("flac"),
                                           QStringLiteral("ogg"),  QStringLiteral("oga"),
                                           QStringLiteral("opus"), QStringLiteral("mp3")};
    // Only the last suffix counts, case-insensitively: "a.MP3" matches, "a.mp3.bak" does not.
    return Extensions.contains(QFileInfo(path).suffix().toLower());
}

bool MusicEdits::HasSong() const {
    return !Doc.Audio().path.isEmpty();
}

void MusicEdits::Tell(const QString& text) {
    Questions.Tell(Ui.Window(), QString(), text, QMessageBox::Information);
}

void MusicEdits::ChooseSong() {
    const QString path =
        Questions.OpenFileName(Ui.Window(), tr("Музыка"),
                               tr("Музыка (*.wav *.flac *.ogg *.oga *.opus *.mp3);;Все файлы (*)"));
    if (!path.isEmpty()) {
        AttachSong(path);
    }
}

bool MusicEdits::AttachSong(const QString& path) {
    // The absolute path is the song's identity, both here and in TakeBeats' comparison.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const AudioProbe probe = ProbeAudio(absolute);
    if (!probe.problem.isEmpty()) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Музыку %1 не удалось открыть: %2.\n\nАнимация осталась прежней.")
                           .arg(QDir::toNativeSeparators(absolute), probe.problem),
                       QMessageBox::Warning);
        return false;
    }
    const auto takeBeats = [this, absolute](const std::vector<SongTime>& beats) {
        TakeBeats(absolute, beats);
    };
    const AudioTrack before = Doc.Audio();
    // Attaching the song already attached adds no undo step. Beats are awaited only if the track
    // has no marks yet.
    if (before.path == absolute) {
        // The same song again: read once more (it may have been mended).
        Session.ReadAgain();
        if (before.marks.empty()) {
            Session.WhenBeatsFound(absolute, takeBeats);
        }
        return true;
    }
    AudioTrack after;
    after.path = absolute;
    // The offset is kept across a change of song.
    after.offset = before.offset;
    // Old marks carry over only when the old song's file no longer exists. Any other new song
    // starts without marks and waits for its beats.
    if (!before.path.isEmpty() && !QFileInfo(before.path).isFile()) {
        after.marks = before.marks; // the song that was missing, found elsewhere
    }
    auto* attach = new AttachSongCommand(Doc, before, after, tr("Прикрепить музыку"));
    // This pointer is only compared to identify the command later. TakeBeats checks that it is
    // still on the history before using it.
    LastAttach = attach;
    Doc.History().push(attach);
    if (after.marks.empty()) {
        Session.WhenBeatsFound(absolute, takeBeats);
    }
    // Only the project format stores the song, so any other format gets a status bar warning.
    if (Doc.FileFormat() != SaveFormat::Project) {
        Ui.ShowMessage(tr("Музыка прикреплена: %1. Её сохранит только проект .d444 (Файл → "
                          "Сохранить как…)")
                           .arg(FilePart(absolute)));
    }
    return true;
}

void MusicEdits::TakeBeats(const QString& path, const std::vector<SongTime>& beats) {
    const AudioTrack now = Doc.Audio();
    std::vector<SongTime> marks = MarksOf(beats);
    // Beats are ignored if none are usable, if the song changed meanwhile, or if the track already
    // has marks (carried over or set since).
    if (marks.empty() || now.path != path || !now.marks.empty()) {
        return;
    }
    // Still the last step, and not saved since: the beats join it.
    QUndoStack& history = Doc.History();
    const int top = history.index();
    // index equal to count means no undone steps lie above; an index other than cleanIndex means
    // not saved since. So after attaching (index 3, count 3), a save makes cleanIndex 3, and the
    // beats become their own step instead.
    if (LastAttach != nullptr && top > 0 && top == history.count() && top != history.cleanIndex() &&
        history.command(top - 1) == LastAttach) {
        // The cast and the track comparison confirm the top command is still this attach and the
        // document still holds its track.
        if (const auto* attach = dynamic_cast<const AttachSongCommand*>(history.command(top - 1));
            attach != nullptr && attach->Attached() == now) {
            // QUndoStack::command returns a const pointer; the command is changed in place so
            // attaching and its marks undo together.
            const_cast<AttachSongCommand*>(attach)->TakeMarks(std::move(marks));
            return;
        }
    }
    AudioTrack with = now;
    with.marks = std::move(marks);
    // Otherwise the marks become a separate undo step.
    history.push(new SetAudioCommand(Doc, now, with, tr("Доли найдены")));
}

void MusicEdits::RemoveSong() {
    if (!HasSong()) {
        return;
    }
    // An empty AudioTrack removes the path, offset and marks together.
    Doc.History().push(new SetAudioCommand(Doc, Doc.Audio(), AudioTrack{}, tr("Убрать музыку")));
}

void MusicEdits::AskOffset() {
    if (!HasSong()) {
        return;
    }
    const std::optional<QList<int>> values = Questions.AskNumbers(
        Ui.Window(), tr("Смещение музыки"),
        tr("На сколько картинка отстаёт от звука: задержка куба и колонок. Меньше нуля — "
           "картинка опережает звук."),
        {{tr("Смещение:"), -MaxAudioOffset, MaxAudioOffset, Doc.Audio().offset, tr(" мс")}});
    // The dialog's single value is the new offset in ms, bounded by ±MaxAudioOffset.
    if (values && !values->isEmpty()) {
        SetAudioOffset(Doc, values->first(), tr("Смещение музыки"));
    }
}

void MusicEdits::FitToBeats() {
    // The chosen index is cast to FitMarks, so this list's order must follow that enum's order.
    const QStringList items = {tr("каждую долю"), tr("каждую 2-ю долю"), tr("каждую 4-ю долю"),
                               tr("начала звуков")};
    const std::optional<int> chosen =
        Questions.ChooseItem(Ui.Window(), tr("Подогнать к долям"),
                             tr("Границы выделенных кадров встанут на:"), items, 0);
    if (chosen && *chosen >= 0 && *chosen < items.size()) {
        FitSelection(static_cast<FitMarks>(*chosen));
    }
}

bool MusicEdits::FitSelection(FitMarks kind) {
    std::vector<SongTime> marks;
    if (kind == FitMarks::Onsets) {
        const std::shared_ptr<const AudioAnalysis> song = Session.Song();
        // Onsets need the finished analysis; a partial one is refused, with the message depending
        // on whether reading is still under way.
        if (!song || song->partial) {
            Tell(Session.Reading()
                     ? tr("Музыка ещё читается: начала звуков будут известны, когда она "
                          "прочитается.")
                     : tr("Начала звуков неизвестны: музыка не прочитана."));
            return false;
        }
        marks = song->onsets;
    } else {
        marks = Doc.Audio().marks;
    }
    if (marks.empty()) {
        Tell(kind == FitMarks::Onsets ? tr("В музыке не найдено начал звуков: подгонять не к чему.")
                                      : tr("У музыки нет долей: подгонять не к чему."));
        return false;
    }
    const BeatStep step = StepOf(kind);
    const FrameSelection selection = Doc.Selection();
    const std::vector<FrameRange> runs = selection.Ranges();
    // Whether any run would change, before anything is pushed.
    bool fits = false;
    bool changes = false;
    for (const FrameRange& run : runs) {
        const std::vector<FrameDuration> durations =
            FitDurationsToBeats(marks, SongTimeOfFrame(Doc, run.First), run.Count, step);
        const std::span<const FrameDuration> now =
            Doc.Frames().DurationBlock(run.First, durations.size());
        fits = fits || !durations.empty();
        changes =
            changes || (!durations.empty() &&
                        !std::equal(now.begin(), now.end(), durations.begin(), durations.end()));
    }
    if (!fits) {
        Tell(tr("Выделенные кадры начинаются после последней доли: подгонять не к чему."));
        return false;
    }
    if (!changes) {
        Ui.ShowMessage(tr("Кадры уже стоят на долях"));
        return false;
    }
    const QString text = tr("Подогнать к долям");
    QUndoStack& history = Doc.History();
    // The macro joins several runs into one undo step.
    if (runs.size() > 1) {
        history.beginMacro(text);
    }
    for (const FrameRange& run : runs) {
        FitFramesToMarks(Doc, run.First, run.Count, marks, step, text);
    }
    if (runs.size() > 1) {
        history.endMacro();
    }
    // The selection from before the fit is restored after the pushes.
    Doc.Select(selection);
    return true;
}

void MusicEdits::AskInsertOnBeats() {
    if (!HasSong()) {
        return;
    }
    const std::vector<SongTime>& marks = Doc.Audio().marks;
    // The range starts at the song time of the frame after the current one, never below 0.
    const SongTime from = std::max<SongTime>(0, SongTimeOfFrame(Doc, Doc.CurrentFrame() + 1));
    const std::shared_ptr<const AudioAnalysis> song = Session.Song();
    // The end is the finished song's length if it lies past from; otherwise just past the last
    // mark, so that mark is included. From 1000 with a partial analysis and last mark 5000 gives
    // 5001; with no marks it is from.
    const SongTime to = song && !song->partial && song->Length() > from ? song->Length()
                        : marks.empty()                                 ? from
                                        : std::max(from, marks.back() + 1);
    const std::optional<QList<int>> values = Questions.AskNumbers(
        Ui.Window(), tr("Вставить кадры по долям"),
        tr("Пустой кадр на каждую долю музыки от «С» до «По»; кадры встанут после текущего."),
        {{tr("С:"), 0, LongestSongTime, FieldTime(from), tr(" мс")},
         {tr("По:"), 0, LongestSongTime, FieldTime(to), tr(" мс")}});
    // Both fields are needed; a cancelled or short answer inserts nothing.
    if (values && values->size() == 2) {
        InsertOnBeats(values->at(0), values->at(1));
    }
}

bool MusicEdits::InsertOnBeats(SongTime from, SongTime to) {
    const std::vector<SongTime> marks = Doc.Audio().marks;
    if (marks.empty()) {
        Tell(tr("У музыки нет долей: вставлять не по чему."));
        return false;
    }
    // Empty frames go in after the current frame, one per mark between from and to. A false return
    // means no mark fell in that range.
    if (!InsertFramesOnMarks(Doc, Doc.CurrentFrame() + 1, marks, from, to, BeatStep::Every,
                             tr("Вставить кадры по долям"))) {
        Tell(tr("Между %1 и %2 нет ни одной доли: кадры не вставлены.")
                 .arg(SongTimeText(from), SongTimeText(to)));
        return false;
    }
    return true;
}

} // namespace dover
