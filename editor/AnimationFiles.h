#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QUndoStack;

namespace dover {

class Dialogs;
class EditorDisplay;
class FrameStore;
class RecentFiles;
class Widgets;

// Saving (with the firmware export that follows every save) and opening .444
// animation files, starting a new animation, and keeping the user's work: a
// save replaces its file atomically, a failure is told in a message, a file is
// checked whole before it replaces the animation, and unsaved changes (the
// undo stack away from its clean state) are not dropped without a question.
// After a save or an open the title names the file, followed by the modified
// marker while there are unsaved changes; opening or a new animation clears
// the undo stack.
class AnimationFiles {
    Q_DECLARE_TR_FUNCTIONS(AnimationFiles)

public:
    AnimationFiles(FrameStore& frames, EditorDisplay& display, Widgets& widgets, Dialogs& dialogs,
                   QUndoStack& history);

    // The save button: asks for a path (no name offered; ".444" appended unless
    // its extension is "444"), writes the whole animation there and exports the
    // firmware tables beside it, even when the .444 failed. Every file that
    // failed is told in one message.
    void SaveAnimation();
    // Сохранить: to the file the animation was opened from or last saved to,
    // without a dialog; without such a file as SaveAnimationAs.
    void QuickSave();
    // Сохранить как…: always asks, the current file's path offered.
    void SaveAnimationAs();
    // The open button: asks first when work is unsaved, then for a path, then
    // OpenAnimationFile.
    void OpenAnimation();
    // Opens `path` after asking about unsaved work: a file given on the
    // command line, dropped on the window or picked from the recent files.
    void OpenFromOutside(const QString& path);
    // A file that is no animation (missing, a folder, empty, not whole frames,
    // too large, unreadable) is told and changes nothing. Otherwise it becomes
    // the animation, CurrentFrame its last frame, shown with title and label.
    bool OpenAnimationFile(const QString& path);
    // Новая: after asking about unsaved work, one empty frame as at start.
    void NewAnimation();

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
    const QString& CurrentFile() const { return FilePath; }
    // Where opened and saved files are remembered; none by default.
    RecentFiles* Recent = nullptr;

private:
    // Writes the animation and its tables to `path` (".444" appended when
    // needed); true when the .444 was written.
    bool SaveTo(const QString& chosen);
    // `path` is the animation's file now: title, recent files.
    void TakeFile(const QString& path);
    bool MayReplaceTable(const QString& tablePath);
    void TellFailure(const QString& text);

    FrameStore& Frames;
    EditorDisplay& Display;
    Widgets& Ui;
    Dialogs& Questions;
    QUndoStack& History;
    QString FilePath;
};

} // namespace dover
