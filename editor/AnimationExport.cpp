/*
 * Runs the editor's three exports: an animation table in one of the export profiles, a GIF, and an
 * Arduino sketch. Each asks its dialog, then a file or folder, and writes the frames' bytes with
 * their effective durations at the current frame period; any cancelled dialog ends the export with
 * nothing written. Tables and sketches get names derived from the current file or, for an unsaved
 * document, from the project name. Existing output is replaced only after a question, except table
 * files that IsReplaceableExport accepts. Success goes to the status bar, failure to a warning
 * dialog.
 */
#include "editor/AnimationExport.h"

#include "device/ArduinoSketch.h"
#include "editor/AnimationFiles.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"
#include "files/ExportProfiles.h"
#include "files/FirmwareExport.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QFileInfo>

namespace dover {

namespace {

// How many lines of an output the export dialog previews.
constexpr int PreviewLines = 14;

// No existing GIF counts as written by this export, so replacing any file is asked about.
bool NeverOurs(const QString&) {
    return false;
}

} // namespace

// Options keep the order of ExportOptionEntries, each with its flag as an unsigned value; options
// the profile does not offer are left out.
QList<ExportDialogOption> OfferedOptions(ExportOptions offers) {
    QList<ExportDialogOption> options;
    for (const ExportOptionEntry& option : ExportOptionEntries()) {
        if (offers.testFlag(option.option)) {
            options.append({static_cast<unsigned>(option.option), OptionDisplayName(option)});
        }
    }
    return options;
}

AnimationExport::AnimationExport(const FrameStore& frames, AnimationFiles& files, Widgets& widgets,
                                 Dialogs& dialogs)
    : Frames(frames), Files(files), Ui(widgets), Questions(dialogs) {}

// An unsaved document proposes its project name plus the extension, or nothing when unnamed; a
// saved one proposes ExportBasePath of its file plus the extension.
QString AnimationExport::DefaultPath(const QString& extension) const {
    const QString current = Files.CurrentFile();
    if (current.isEmpty()) {
        return Files.Settings().Name.isEmpty() ? QString()
                                               : Files.Settings().Name + u'.' + extension;
    }
    return ExportBasePath(current) + extension;
}

QString AnimationExport::AskForFile(const QString& title, const QString& filter,
                                    const QString& extension,
                                    bool (*replaceable)(const QString& path)) {
    QString path = Questions.SaveFileName(Ui.Window(), title, filter, DefaultPath(extension));
    if (path.isEmpty()) {
        return {};
    }
    // With extension h, cube becomes cube.h and cube.txt becomes cube.txt.h.
    if (ExtensionPart(path) != extension) {
        path += u'.' + extension;
    }
    const QFileInfo existing(path);
    // Only an existing plain file that `replaceable` rejects needs confirming, No being the
    // default; a refusal ends the export like a cancel.
    if (existing.exists() && !existing.isDir() && !replaceable(path)) {
        const QString question =
            tr("Файл\n%1\nуже есть, и записал его не этот экспорт. Заменить его?").arg(path);
        if (Questions.Ask(Ui.Window(), title, question, QMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) != QMessageBox::Yes) {
            return {};
        }
    }
    return path;
}

void AnimationExport::Report(const QString& path, const QString& failure) {
    // An empty failure text means success, shown with the file name alone.
    if (!failure.isEmpty()) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Файл %1 не записан: %2\n\nПрежний файл с этим именем остался как был.")
                           .arg(path, failure),
                       QMessageBox::Warning);
        return;
    }
    Ui.ShowMessage(tr("Экспортировано: %1").arg(FilePart(path)));
}

void AnimationExport::ExportAnimation() {
    const std::span<const ExportProfile> profiles = ExportProfiles();
    QList<ExportDialogProfile> offered;
    // The preset is the first profile with its defaults unless the settings name a profile: then
    // that one, with remembered options limited to its offers. offered.size() before the append
    // equals that profile's index.
    ExportDialogChoice preset{0, profiles.front().defaults.toInt()};
    for (const ExportProfile& profile : profiles) {
        ExportDialogProfile entry{
            tr("%1 (.%2)").arg(ProfileDisplayName(profile), QLatin1StringView(profile.extension)),
            OfferedOptions(profile.offers), profile.defaults.toInt()};
        if (Files.Settings().ProfileId == QLatin1StringView(profile.id)) {
            preset = {static_cast<int>(offered.size()),
                      (Files.Settings().ProfileOptions & profile.offers).toInt()};
        }
        offered.append(entry);
    }
    // Computed once, so preview and written file share one timing.
    const std::vector<FrameDuration> durations = Frames.EffectiveDurations(Files.PeriodNow());
    const auto input = [&](const ExportDialogChoice& choice, const QByteArray& name) {
        return TableInput{Frames.AllBytes(), durations, name,
                          ExportOptions::fromInt(choice.Options)};
    };
    // The name the file will hold when the path offered is taken.
    const auto previewName = [&](const ExportProfile& profile) {
        return ExportTableName(DefaultPath(QString::fromLatin1(profile.extension)));
    };
    const std::optional<ExportDialogChoice> choice =
        Questions.AskExport(Ui.Window(), offered, preset, [&](const ExportDialogChoice& shown) {
            const ExportProfile& profile = profiles[static_cast<std::size_t>(shown.Profile)];
            return ExportPreview(profile, input(shown, previewName(profile)), PreviewLines);
        });
    // An index outside the profile list is treated as a cancel.
    if (!choice || choice->Profile < 0 || choice->Profile >= static_cast<int>(profiles.size())) {
        return;
    }
    const ExportProfile& profile = profiles[static_cast<std::size_t>(choice->Profile)];
    const QString extension = QString::fromLatin1(profile.extension);
    const QString path =
        AskForFile(tr("Экспорт"), tr("%1 (*.%2)").arg(ProfileDisplayName(profile), extension),
                   extension, IsReplaceableExport);
    if (path.isEmpty()) {
        return;
    }
    // Stored before writing, so the choice is remembered even when the write fails.
    ProjectSettings settings = Files.Settings();
    settings.ProfileId = QString::fromLatin1(profile.id);
    settings.ProfileOptions = ExportOptions::fromInt(choice->Options) & profile.offers;
    Files.SetSettings(settings);
    // The table name comes from the chosen path, which may differ from the previewed one.
    Report(path, SaveExportFile(profile, path, input(*choice, ExportTableName(path))).message());
}

void AnimationExport::ExportGif() {
    const std::optional<GifChoice> choice =
        Questions.AskGif(Ui.Window(), LastGif, static_cast<bool>(DrawView3D));
    if (!choice) {
        return;
    }
    // Kept even if the file dialog is cancelled next, so the next GIF export starts from it.
    LastGif = *choice;
    const QString path = AskForFile(tr("Экспорт в GIF"), tr("Анимация GIF (*.gif)"),
                                    QStringLiteral("gif"), NeverOurs);
    if (path.isEmpty()) {
        return;
    }
    Report(path, SaveAnimationGif(path, Frames.AllBytes(),
                                  Frames.EffectiveDurations(Files.PeriodNow()), *choice, DrawView3D)
                     .message());
}

void AnimationExport::ExportArduinoSketch(const HardwareProfile& profile) {
    const QString title = tr("Экспорт скетча Arduino");
    const QString current = Files.CurrentFile();
    // The folder dialog starts in the current file's folder, or nowhere for an unsaved document.
    const QString folder = Questions.FolderName(
        Ui.Window(), title, current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    if (folder.isEmpty()) {
        return;
    }
    const QString name = !current.isEmpty()                 ? EffectName(ExportBasePath(current))
                         : !Files.Settings().Name.isEmpty() ? EffectName(Files.Settings().Name)
                                                            : QString();
    const std::vector<FrameDuration> durations = Frames.EffectiveDurations(Files.PeriodNow());
    const ArduinoSketch sketch =
        MakeArduinoSketch({name, profile, Frames.AllBytes(), durations,
                           current.isEmpty() ? QString() : FilePart(current), QString()});
    // Used only in messages: the sketch's folder inside the chosen one.
    const QString target = QDir(folder).filePath(sketch.name);
    if (!sketch.Ok()) {
        Questions.Tell(Ui.Window(), title, tr("Скетч не записан: %1").arg(sketch.problem),
                       QMessageBox::Warning);
        return;
    }
    // Writing into an existing sketch needs a Yes, and SaveArduinoSketch is told it exists.
    const bool there = SketchExists(sketch, folder);
    if (there &&
        Questions.Ask(Ui.Window(), title,
                      tr("Папка\n%1\nуже есть. Записать скетч в неё? Его файлы в ней будут "
                         "заменены, остальные останутся.")
                          .arg(QDir::toNativeSeparators(target)),
                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    if (const DeviceExpected<void> saved = SaveArduinoSketch(sketch, folder, there); !saved) {
        Questions.Tell(
            Ui.Window(), title,
            tr("Скетч %1 не записан: %2").arg(QDir::toNativeSeparators(target), saved.message()),
            QMessageBox::Warning);
        return;
    }
    // Success names the sketch's first file.
    Ui.ShowMessage(tr("Экспортировано: %1").arg(sketch.files.front().path));
}

} // namespace dover
