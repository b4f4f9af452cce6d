/*
 * Carries out the menu's save, open, import, new and recovery actions on one Animation document,
 * asking every question through Dialogs and showing title and status through Widgets. Every save
 * ends in SaveTo: a .444 write must first pass MaySaveFramesAlone, the content is filled (beyond
 * the frames only for a project), written through the format registry, and then the firmware
 * tables are always written, with every failure gathered into one message. Open, import and
 * restore first hand the frames to the document with ReplaceFrames, and only when the document
 * takes them do they switch the file, hardware, settings, song and scripts through TakeHardware,
 * TakeNewAnimation and TakeFile. FramesAloneAgreed is shared between saves and cleared whenever a
 * new animation is taken. Open, new and import run ConfirmDiscard before anything else.
 */
#include "editor/AnimationFiles.h"

#include "device/HardwareProfile.h"
#include "dialogs/Dialogs.h"
#include "editor/AnimationExport.h"
#include "editor/Playback.h"
#include "editor/RecentFiles.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"
#include "files/AnimationLoad.h"
#include "files/FileProblems.h"
#include "files/FirmwareExport.h"
#include "files/FormatRegistry.h"
#include "files/ProjectFormat.h"
#include "files/TableImport.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace dover {

namespace {

// Both filters match the same *.444 pattern; only the label shown in the dialog differs between
// saving and opening.
const QString SaveFilter = QStringLiteral("Cube 4V4I4.444 (*.444)");
const QString OpenFilter = QStringLiteral("4V4I4 Led Cube (*.444)");

// A function rather than a constant, so tr looks the text up each time a dialog is built instead
// of once at static initialisation.
QString ProjectFilter() {
    return AnimationFiles::tr("Проект Dover 4V4I4 (*.d444)");
}

// One file that could not be written, as the save message lists it.
QString FileFailure(const QString& path, const QString& reason) {
    return AnimationFiles::tr("Файл %1 не записан: %2").arg(path, reason);
}

// The registry's entry of a save format.
const FileFormat& FormatOf(SaveFormat format) {
    // Dereferences the registry's answer directly, so it expects the registry to hold an entry for
    // the project extension and for "444".
    return *FindFormat(format == SaveFormat::Project ? QLatin1StringView(ProjectExtension)
                                                     : QLatin1StringView("444"));
}

// Used for every failed open, including the store refusing the frames, with the reason passed as a
// sentence after the path.
QString OpenFailureText(const QString& path, const QString& why) {
    return AnimationFiles::tr("Не удалось открыть файл\n%1\n\n%2\nАнимация осталась прежней.")
        .arg(path, why);
}

} // namespace

// Frames is taken from the animation once, so it is the same store that Doc's methods replace and
// clear.
AnimationFiles::AnimationFiles(Animation& animation, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Frames(animation.Frames()), Ui(widgets), Questions(dialogs) {}

// Always saves in the .444 format, whatever format the current file has, and offers no name;
// MaySaveFramesAlone still runs inside SaveTo.
void AnimationFiles::SaveAnimation() {
    const QString chosen = Questions.SaveFileName(
        Ui.Window(), AnimationFiles::tr("Сохранить как 444"), SaveFilter, QString());
    // An empty name means the dialog was cancelled; nothing is written then.
    if (!chosen.isEmpty()) {
        SaveTo(AnimationSavePath(chosen), SaveFormat::Frames);
    }
}

void AnimationFiles::QuickSave() {
    // Only a file of ours is written without a question: any other (a .444
    // opened under another name, a recovered file) is asked a name for, so
    // that neither it nor the tables beside it are written over.
    if (Doc.FilePath().isEmpty() || !IsAnimationSavePath(Doc.FilePath())) {
        SaveAnimationAs();
    } else {
        // The current format is kept, so a project opened or saved earlier is written again as a
        // project.
        SaveTo(Doc.FilePath(), Doc.FileFormat());
    }
}

void AnimationFiles::SaveAnimationAs() {
    // The two formats' filters, by type: 0 the .444 file, 1 the project.
    const QStringList filters = {SaveFilter, ProjectFilter()};
    // The filter of the current format is preselected: 1 for a project, else 0.
    int type = Doc.FileFormat() == SaveFormat::Project ? 1 : 0;
    // After the dialog, type stands for the filter the user left chosen, which decides the format
    // when the typed extension is not one of ours.
    const QString chosen = Questions.SaveFileNameOfType(Ui.Window(), tr("Сохранить как"), filters,
                                                        Doc.FilePath(), type);
    if (chosen.isEmpty()) {
        return;
    }
    // The extension typed decides; without one of ours, the type chosen.
    SaveFormat format = type == 1 ? SaveFormat::Project : SaveFormat::Frames;
    // The typed extension wins over the filter: typing "show.d444" with the .444 filter chosen
    // still saves a project.
    if (const FileFormat* typed = AnimationFormatOf(chosen)) {
        format = typed->kind == FormatKind::Project ? SaveFormat::Project : SaveFormat::Frames;
    }
    SaveTo(format == SaveFormat::Project ? ProjectSavePath(chosen) : AnimationSavePath(chosen),
           format);
}

// No question when nothing would be lost (no own durations, no song), or when the user already
// agreed for this same path; only one agreed path is remembered, so saving to another file asks
// again.
bool AnimationFiles::MaySaveFramesAlone(const QString& path) {
    const bool durations = Frames.HasOwnDurations();
    const bool song = !Doc.Audio().path.isEmpty();
    if ((!durations && !song) || path == FramesAloneAgreed) {
        return true;
    }
    // Three texts by what the .444 would drop: the durations alone, the song alone, or both.
    const QString question =
        !song ? tr("В файле .444 хранятся только кадры: длительности, заданные кадрам, в нём не "
                   "сохранятся, и после открытия все кадры пойдут по времени кадра.\n\n"
                   "Сохранить в %1 только кадры?\n\n"
                   "Чтобы сохранить и длительности, выберите «Нет» и сохраните проект .d444 "
                   "(Файл → Сохранить как…).")
                    .arg(FilePart(path))
        : !durations
            ? tr("В файле .444 хранятся только кадры: музыка, её смещение и доли в нём не "
                 "сохранятся.\n\n"
                 "Сохранить в %1 только кадры?\n\n"
                 "Чтобы сохранить и музыку, выберите «Нет» и сохраните проект .d444 "
                 "(Файл → Сохранить как…).")
                  .arg(FilePart(path))
            : tr("В файле .444 хранятся только кадры: длительности, заданные кадрам, музыка, её "
                 "смещение и доли в нём не сохранятся.\n\n"
                 "Сохранить в %1 только кадры?\n\n"
                 "Чтобы сохранить всё, выберите «Нет» и сохраните проект .d444 "
                 "(Файл → Сохранить как…).")
                  .arg(FilePart(path));
    // No is the default button, so pressing Enter keeps the durations and song rather than
    // dropping them.
    if (Questions.Ask(Ui.Window(), QString(), question, QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return false;
    }
    // Remembered so that repeated quick saves to this file do not ask each time.
    FramesAloneAgreed = path;
    return true;
}

bool AnimationFiles::SaveTo(const QString& path, SaveFormat format) {
    // A refusal here returns before anything is written, tables included.
    if (format == SaveFormat::Frames && !MaySaveFramesAlone(path)) {
        return false;
    }
    QStringList failures;
    ProjectContent content;
    // The frames go into every format; the fields below are filled only for a project, since a
    // .444 keeps frames alone.
    content.frames = Frames.AllBytes();
    if (format == SaveFormat::Project) {
        content.durations = Frames.AllDurations();
        content.frameTime = FrameTimeNow();
        content.name = Doc.Settings().Name;
        content.exportProfile = Doc.Settings().ProfileId;
        content.exportOptions = Doc.Settings().ProfileOptions;
        if (!Doc.Audio().path.isEmpty()) {
            // A pointer into the document, set only when a song is chosen; it must stay valid
            // until SaveAnimationIn returns, which it does as nothing changes the document in
            // between.
            content.audio = &Doc.Audio();
        }
        // Empty for the default wiring, so a project only carries a profile that differs from it.
        content.hardware = KeptHardware();
        content.scripts = Doc.Scripts();
    }
    const Expected<void> saved = SaveAnimationIn(FormatOf(format), path, content);
    if (saved) {
        // The document is marked clean and takes the path only after a successful write; a failed
        // save leaves the file, title and unsaved state as they were.
        MarkSaved();
        TakeFile(path, format);
        Ui.ShowMessage(tr("Сохранено: %1").arg(FilePart(path)));
    } else {
        failures << FileFailure(path, saved.message());
    }
    // The tables are written even when the animation failed, and their failures are added to the
    // same list.
    failures << ExportFirmwareTables(path);
    if (!failures.isEmpty()) {
        // The heading depends on whether the animation itself was written; the table lines follow
        // either way.
        const QString head = saved ? AnimationFiles::tr("Анимация сохранена, но не все таблицы для "
                                                        "прошивки записаны.")
                                   : AnimationFiles::tr("Анимация не сохранена.");
        TellFailure(head + QStringLiteral("\n\n") + failures.join(QStringLiteral("\n\n")) +
                    AnimationFiles::tr("\n\nПрежние файлы с этими именами остались как были."));
    }
    return static_cast<bool>(saved);
}

// Does not mark the document clean; each caller decides that itself.
void AnimationFiles::TakeFile(const QString& path, SaveFormat format) {
    Doc.SetFile(path, format);
    ShowTitle();
    if (Recent != nullptr) {
        Recent->Add(path);
    }
}

void AnimationFiles::ShowTitle() {
    // The program's name while there is no file, else " Файл " and the file name.
    Ui.SetTitle(Doc.FilePath().isEmpty() ? QStringLiteral("Dover 4V4I4")
                                         : tr(" Файл ") + FilePart(Doc.FilePath()));
}

void AnimationFiles::OpenAnimation(bool bothFormats) {
    // Asked before the file dialog, so cancelling leaves before any file is picked.
    if (!ConfirmDiscard()) {
        return;
    }
    // With both formats, the first filter lists *.444 and the project extension together, followed
    // by each format on its own.
    const QString filter =
        bothFormats ? tr("Анимации (*.444 *.%1);;%2;;%3")
                          .arg(QLatin1StringView(ProjectExtension), OpenFilter, ProjectFilter())
                    : OpenFilter;
    const QString path = Questions.OpenFileName(Ui.Window(), QString(), filter);
    if (!path.isEmpty()) {
        OpenAnimationFile(path);
    }
}

void AnimationFiles::OpenFromOutside(const QString& path) {
    if (ConfirmDiscard()) {
        OpenAnimationFile(path);
    }
}

bool AnimationFiles::OpenAnimationFile(const QString& path) {
    Expected<LoadedAnimation> loaded = LoadAnimationFile(path);
    // A text file that is not frames is sent to the import offer instead of being told as a
    // failure.
    if (!loaded && loaded.failure().problem == FileProblem::NotFrames) {
        return OfferImport(path);
    }
    if (loaded) {
        // The count is read before the frames are moved into ReplaceFrames, for the memory
        // failure's numbers.
        const auto size = static_cast<qint64>(loaded->frames.size());
        if (!Doc.ReplaceFrames(std::move(loaded->frames), std::move(loaded->durations))) {
            // A store that cannot take the frames is turned into a NoMemory failure, so it is told
            // below like any failed load.
            loaded = Failure::Of(FileProblem::NoMemory, {size, 0, {}});
        }
    }
    if (!loaded) {
        TellFailure(OpenFailureText(path, Sentence(loaded.failure().message)));
        // Only a missing file leaves the recent list; one that is there but unreadable stays
        // offered.
        if (loaded.failure().problem == FileProblem::Missing && Recent != nullptr) {
            Recent->Remove(path); // a recent file that is gone is offered no more
        }
        return false;
    }
    // Only a file that carried a frame time changes it; otherwise the current frame time stays.
    if (loaded->frameTime) {
        Doc.SetFrameTime(*loaded->frameTime);
    }
    TakeHardware(loaded->hardware);
    // A file without a song gives an empty AudioTrack, which replaces any song the previous
    // animation had.
    TakeNewAnimation({loaded->name, loaded->exportProfile, loaded->exportOptions},
                     loaded->audio.value_or(AudioTrack{}), std::move(loaded->scripts));
    // Last, once everything else is taken, so the title and recent list name the file only after a
    // full open.
    TakeFile(path, loaded->project ? SaveFormat::Project : SaveFormat::Frames);
    // A song that is missing or unreadable is told by the one who reads it
    // (SongSession, following the document); the animation opens without it
    // and the song's place stays in the project, for when the file is back.
    return true;
}

bool AnimationFiles::OfferImport(const QString& path) {
    const QString question =
        tr("Файл %1 — текст: таблица или исходник C, ассемблера, а не кадры анимации.\n\n"
           "Импортировать анимацию из него? Сам файл останется как есть.")
            .arg(FilePart(path));
    // Yes is the default here, as importing is the likely wish for such a file.
    if (Questions.Ask(Ui.Window(), QString(), question, QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
        return false;
    }
    return ImportTableAt(path);
}

QByteArray AnimationFiles::KeptHardware() const {
    // Compares the whole profile with the default; only a difference is written out.
    return Doc.Hardware() == DefaultHardwareProfile() ? QByteArray()
                                                      : WriteHardwareProfile(Doc.Hardware());
}

void AnimationFiles::TakeHardware(const QByteArray& kept) {
    // An empty blob means nothing was kept, and the current profile stays.
    if (kept.isEmpty()) {
        return;
    }
    const ProfileRead read = ReadHardwareProfile(kept);
    if (read) {
        Doc.SetHardware(*read);
    } else {
        Ui.ShowMessage(
            tr("Профиль куба в файле не принят, остаётся прежний: %1").arg(read.message()));
    }
}

void AnimationFiles::TakeNewAnimation(const ProjectSettings& settings, const AudioTrack& audio,
                                      std::vector<ProjectScript> scripts) {
    // The undo stack is emptied and the agreed .444 path forgotten, so the first .444 save of the
    // new animation asks again if durations or a song would be lost.
    Doc.History().clear();
    FramesAloneAgreed.clear();
    Doc.SetSettings(settings);
    Doc.SetAudio(audio);
    Doc.SetScripts(std::move(scripts));
}

bool AnimationFiles::RestoreAnimation(Project&& project) {
    // A project without a recovery section falls back to a default ProjectRecovery for the current
    // frame and path.
    const ProjectRecovery recovery = project.recovery.value_or(ProjectRecovery{});
    // On failure nothing else is touched and the caller learns it from false.
    if (!Doc.ReplaceFrames(std::move(project.frames), std::move(project.durations))) {
        TellFailure(tr("Не хватает памяти, чтобы восстановить несохранённую анимацию."));
        return false;
    }
    if (project.frameTime) {
        Doc.SetFrameTime(*project.frameTime);
    }
    Doc.SetCurrentFrame(static_cast<std::size_t>(recovery.currentFrame));
    const QString& path = recovery.originalPath;
    const FileFormat* named = AnimationFormatOf(path);
    // When the file is there, IsProjectFileAt decides; only when it is gone does the extension
    // name the format.
    const bool isProject = IsProjectFileAt(path) || (!QFileInfo::exists(path) && named != nullptr &&
                                                     named->kind == FormatKind::Project);
    Doc.SetFile(path, isProject ? SaveFormat::Project : SaveFormat::Frames);
    ShowTitle();
    TakeHardware(project.hardware);
    TakeNewAnimation({project.name, project.exportProfile, project.exportOptions},
                     project.audio.value_or(AudioTrack{}), std::move(project.scripts));
    // Nothing of it is saved: the question comes before it would be lost.
    Doc.MarkUnsaved();
    Ui.ShowMessage(tr("Восстановлена несохранённая анимация: %1")
                       .arg(path.isEmpty() ? tr("без имени") : FilePart(path)));
    return true;
}

void AnimationFiles::NewAnimation() {
    if (!ConfirmDiscard()) {
        return;
    }
    // A new animation has no file and default-constructed settings, so a save asks for a name.
    Doc.Clear();
    Doc.SetFile(QString(), SaveFormat::Frames);
    ShowTitle();
    TakeNewAnimation({});
}

void AnimationFiles::ImportAnimation() {
    if (!ConfirmDiscard()) {
        return;
    }
    // Lists .444 too, among the table formats the import reads.
    const QString path = Questions.OpenFileName(
        Ui.Window(), tr("Импорт"),
        tr("Таблицы для прошивки (*.c *.h *.asm *.inc *.s *.bin *.444);;Все файлы (*)"));
    if (!path.isEmpty()) {
        ImportTableAt(path);
    }
}

bool AnimationFiles::ImportTableAt(const QString& path) {
    ImportRequest request;
    // ImportTableAt may read the file up to three times: first plain, then with the array the user
    // picks, then with the layout options the user gives.
    Expected<ImportedTable> read = ImportTableFile(path, request);
    if (read && !read->candidates.empty()) {
        QStringList items;
        for (const ImportCandidate& candidate : read->candidates) {
            items << tr("%1 (строка %2): %3")
                         .arg(candidate.name)
                         .arg(candidate.line)
                         .arg(candidate.summary);
        }
        const std::optional<int> chosen = Questions.ChooseItem(
            Ui.Window(), tr("Импорт"),
            tr("В файле %1 несколько массивов. Какой из них читать?").arg(FilePart(path)), items,
            0);
        // Cancelling the choice, or an index outside the candidates, ends the import with the
        // animation unchanged.
        if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(read->candidates.size())) {
            return false;
        }
        request.table = read->candidates[static_cast<std::size_t>(*chosen)].name;
        // The second read names the table, so it is expected to come back without candidates.
        read = ImportTableFile(path, request);
    }
    // A table that does not say how it was laid out is read as the user says
    // it was exported (a .444 holds frames as the editor lays them out). Read
    // as it was not, it may not even be whole frames (raw bytes with their
    // durations), so the question comes before any failure is told.
    if (read && read->profile != nullptr && !read->optionsNamed && read->candidates.empty() &&
        ExtensionPart(path).toLower() != QLatin1String("444")) {
        // A profile that offers no options asks nothing and keeps the first read.
        const QList<ExportDialogOption> offered = OfferedOptions(read->profile->offers);
        if (!offered.isEmpty()) {
            const std::optional<unsigned> options = Questions.AskImportOptions(
                Ui.Window(), FilePart(path), offered, read->options.toInt());
            if (!options) {
                return false;
            }
            // Read again only when the user changed the options, as the previous read already used
            // these.
            if (*options != read->options.toInt()) {
                request.options = ExportOptions::fromInt(*options);
                read = ImportTableFile(path, request);
            }
        }
    }
    // The file may read yet hold no usable animation; the message comes from whichever of the two
    // failed.
    const QString problem = read ? read->animation.message() : read.message();
    // ReplaceFrames, and the use of read->animation, is reached only when problem is empty, that
    // is when both the read and its animation succeeded.
    if (!problem.isEmpty() || !Doc.ReplaceFrames(std::move(read->animation->frames),
                                                 std::move(read->animation->durations))) {
        TellFailure(tr("Не удалось импортировать файл\n%1\n\n%2\nАнимация осталась прежней.")
                        .arg(path, Sentence(problem)));
        return false;
    }
    // The import gets no file of its own, so QuickSave goes to SaveAnimationAs and the source
    // table is not written over.
    Doc.SetFile(QString(), SaveFormat::Frames);
    ShowTitle();
    QString name = FilePart(path);
    // The name loses its extension: "cube.h" gives "cube"; a name with no dot, or whose only dot
    // is first, as ".tbl", stays whole.
    name.truncate(name.lastIndexOf(u'.') > 0 ? name.lastIndexOf(u'.') : name.size());
    TakeNewAnimation({name, QString::fromLatin1(read->profile->id), read->options});
    // Nothing of it is saved yet: the question before it would be lost.
    Doc.MarkUnsaved();
    Ui.ShowMessage(tr("Импортировано: %1").arg(FilePart(path)));
    return true;
}

QStringList AnimationFiles::ExportFirmwareTables(const QString& path) {
    QStringList lines;
    const auto failures =
        dover::ExportFirmwareTables(path, Frames.AllBytes(), [this](const QString& tablePath) {
            return MayReplaceTable(tablePath);
        });
    for (const WriteFailure& failure : failures) {
        lines << FileFailure(failure.Path, failure.Why.message);
    }
    return lines;
}

bool AnimationFiles::MayReplaceTable(const QString& tablePath) {
    const QString question =
        AnimationFiles::tr("Файл\n%1\nуже есть, и это не таблица, записанная редактором.\n"
                           "Заменить его таблицей анимации?")
            .arg(tablePath);
    // No is the default, so a file that is not one of ours is kept unless the user says otherwise.
    return Questions.Ask(Ui.Window(), QString(), question, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void AnimationFiles::TellFailure(const QString& text) {
    Questions.Tell(Ui.Window(), QString(), text, QMessageBox::Warning);
}

bool AnimationFiles::HasUnsavedChanges() const {
    return !Doc.IsClean();
}

void AnimationFiles::MarkSaved() {
    Doc.MarkClean();
}

bool AnimationFiles::ConfirmDiscard() {
    // Nothing unsaved: no question at all.
    if (!HasUnsavedChanges()) {
        return true;
    }
    const QMessageBox::StandardButton answer = Questions.Ask(
        Ui.Window(), QString(), AnimationFiles::tr("Анимация изменена. Сохранить изменения?"),
        QMessageBox::Question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Cancel);
    if (answer == QMessageBox::Save) {
        // QuickSave may open the Save As dialog, where the user can cancel, or the write can fail;
        // checking the clean state afterwards covers both, returning false so the caller stops.
        QuickSave();
        return !HasUnsavedChanges();
    }
    // Cancel, or closing the box, returns false and keeps the work.
    return answer == QMessageBox::Discard;
}

} // namespace dover
