#pragma once

#include "document/Animation.h"
#include "files/FrameLayout.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace dover {
struct Project;
}

namespace dover {

class Dialogs;
class FrameStore;
class RecentFiles;
class Widgets;

// Saving (with the firmware tables that follow every save) and opening
// animations in both formats, importing one from a firmware table, starting a
// new animation, and keeping the user's work: a save replaces its file
// atomically, a failure is told in a message, a file is checked whole before
// it replaces the animation, and unsaved changes (the undo stack away from its
// clean state) are not dropped without a question. After a save or an open
// the title names the file, followed by the modified marker while there are
// unsaved changes; opening, importing or a new animation clears the undo
// stack.
class AnimationFiles {
    Q_DECLARE_TR_FUNCTIONS(dover::AnimationFiles)

public:
    AnimationFiles(Animation& animation, Widgets& widgets, Dialogs& dialogs);

    // The save button: asks for a path (no name offered; ".444" appended unless
    // its extension is "444"), writes the whole animation there as a .444 file
    // and exports the firmware tables beside it, even when the .444 failed.
    // Every file that failed is told in one message. While frames have
    // durations of their own, which a .444 file does not keep, it first asks
    // whether to save the frames alone.
    void SaveAnimation();
    // Сохранить: to the file the animation was opened from or last saved to,
    // in the format it has, without a dialog; without such a file, or when
    // that file's name is not .444 or .d444, as SaveAnimationAs.
    void QuickSave();
    // Сохранить как…: always asks, offering the current file and both
    // formats (the current one first); the extension typed, else the format
    // chosen, decides. A project is saved with the tables beside it too.
    void SaveAnimationAs();
    // The open button and Открыть…: asks first when work is unsaved, then for
    // a path, then OpenAnimationFile. The menu's dialog offers both formats.
    void OpenAnimation(bool bothFormats = false);
    // Opens `path` after asking about unsaved work: a file given on the
    // command line, dropped on the window or picked from the recent files.
    void OpenFromOutside(const QString& path);
    // Opens a project file or a .444 file, told apart by their first bytes. A
    // text (a C or assembler source, a header, one of our tables) is offered
    // to the import instead, never taken as frames. A file that is no
    // animation (missing, a folder, empty, not whole frames, too large,
    // unreadable, a damaged project) is told and changes nothing.
    // Otherwise it becomes the animation, CurrentFrame its last frame, shown
    // with title and label; a project's frame time becomes the animation's.
    bool OpenAnimationFile(const QString& path);
    // Новая: after asking about unsaved work, one empty frame as at start.
    void NewAnimation();
    // Импорт…: after asking about unsaved work, a firmware table (any profile
    // that holds the frames, or C arrays of bytes) becomes a new animation
    // with no file of its own, as unsaved work; when the file holds several
    // arrays the user picks one.
    void ImportAnimation();

    // A recovery file's animation (`project` with its recovery section)
    // becomes the animation as unsaved work: its frames, durations, frame time
    // and settings, the frame that was being edited, and the file it belongs
    // to as the file a save writes (in the format that file has; a project by
    // its extension when it is gone). The title names that file with the
    // modified marker, the status bar says it was restored. False, after a
    // message, when the store cannot take the frames.
    bool RestoreAnimation(Project&& project);

    // Writes the firmware tables for the saved file `path` (which ends in
    // ".444"); an existing file that is not one of our tables is only replaced
    // after the user agrees. Returns a line for each file that could not be
    // written, for the caller to tell.
    QStringList ExportFirmwareTables(const QString& path);

    // Whether the animation changed since start, the last open or the last save.
    bool HasUnsavedChanges() const;
    // The animation as it is now counts as saved.
    void MarkSaved();
    // Asks before unsaved work would be lost; true when it may go (nothing
    // unsaved, the user chose not to keep it, or it was saved now).
    bool ConfirmDiscard();

    // The file the animation was opened from or last saved to; empty for none.
    const QString& CurrentFile() const { return Doc.FilePath(); }
    SaveFormat CurrentFormat() const { return Doc.FileFormat(); }
    // The window title: the program's name, or " Файл " and the file's name
    // once the animation belongs to a file.
    void ShowTitle();
    // What a project save keeps beside the frames.
    const ProjectSettings& Settings() const { return Doc.Settings(); }
    // The cube's profile as a project keeps it (its *.cube.json text), or
    // nothing for the default wiring.
    QByteArray KeptHardware() const;
    void SetSettings(const ProjectSettings& settings) { Doc.SetSettings(settings); }
    // The effect scripts a project save keeps.
    const std::vector<ProjectScript>& Scripts() const { return Doc.Scripts(); }
    const AudioTrack& Audio() const { return Doc.Audio(); }
    // The document whose file this is, for those that follow its signals.
    const Animation& Document() const { return Doc; }
    // The playback period of the frame time now, as a duration: what frames
    // without their own duration last in tables and pictures.
    std::uint16_t PeriodNow() const { return Doc.PeriodAsDuration(); }
    // The frame time now, as a project file keeps it.
    std::uint32_t FrameTimeNow() const { return Doc.FrameTime(); }
    // Where opened and saved files are remembered; none by default.
    RecentFiles* Recent = nullptr;

private:
    // Writes the animation in `format` and its tables to exactly `path`; true
    // when the animation was written.
    bool SaveTo(const QString& path, SaveFormat format);
    // Whether a .444 may be written although frames have durations of their
    // own: asks, once for each file.
    bool MaySaveFramesAlone(const QString& path);
    // `path` is the animation's file now: title, recent files.
    void TakeFile(const QString& path, SaveFormat format);
    // The animation was replaced: the undo stack starts anew, the display
    // follows; the settings, song and scripts are the new animation's.
    void TakeNewAnimation(const ProjectSettings& settings, const AudioTrack& audio = {},
                          std::vector<ProjectScript> scripts = {});
    // The profile a project kept becomes the document's; one that does not
    // read is told in the status bar and the profile stays as it was.
    void TakeHardware(const QByteArray& kept);
    bool MayReplaceTable(const QString& tablePath);
    // Asks whether the text at `path` is to be imported; imports it if so.
    bool OfferImport(const QString& path);
    // The import of the table at `path` (its array and options asked for as
    // needed); true when it became the animation.
    bool ImportTableAt(const QString& path);
    void TellFailure(const QString& text);

    Animation& Doc;
    const FrameStore& Frames;
    Widgets& Ui;
    Dialogs& Questions;
    // The .444 file the user agreed to save without durations.
    QString FramesAloneAgreed;
};

} // namespace dover
