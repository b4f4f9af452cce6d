#pragma once

// The song as the user edits it from the menus: attaching one (Файл →
// Музыка…, or a file dropped on the window), taking it away, its offset, and
// the frames fitted to its beats or inserted on them (Кадр). Each is one undo
// step on the document; the song itself is read by the SongSession.

#include "model/BeatTiming.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class QUndoCommand;

namespace dover {

class Animation;
class Dialogs;
class SongSession;
class Widgets;

// The marks Подогнать к долям… fits the frames to, in the order it offers
// them.
enum class FitMarks { EveryBeat, SecondBeat, FourthBeat, Onsets };

class MusicEdits {
    Q_DECLARE_TR_FUNCTIONS(dover::MusicEdits)

public:
    MusicEdits(Animation& animation, SongSession& session, Widgets& widgets, Dialogs& dialogs);

    // Whether `path` names a song by its extension (a file dropped on the
    // window is attached rather than opened).
    static bool IsSongFile(const QString& path);

    // Файл → Музыка…: a song chosen in the open dialog, attached.
    void ChooseSong();
    // The song at `path` becomes the animation's, one undo step, its path
    // made absolute. A file that is no song the program reads is told and
    // changes nothing. A new song takes the old one's offset; its marks go
    // unless the old song's file is missing (the same song found elsewhere).
    // Once read, its beats become the marks when it has none: part of the
    // same step while no other edit came between, else a step of its own
    // ("Доли найдены"). A project keeps the song; a .444 cannot, so it lasts
    // for the session (the status bar says so, and a save as .444 asks).
    bool AttachSong(const QString& path);
    // Файл → Убрать музыку: the track goes (path, offset and marks), one step.
    void RemoveSong();
    // Файл → Смещение музыки…: how far the pictures run behind the sound.
    void AskOffset();
    bool HasSong() const;

    // Кадр → Подогнать к долям…: the marks asked for, then FitSelection.
    void FitToBeats();
    // The selected frames' durations put so that their boundaries fall on
    // `marks` (each run of the selection in turn), one undo step. False, after
    // a message, when there is no mark to fit to.
    bool FitSelection(FitMarks marks);
    // Кадр → Вставить кадры по долям…: the range of song time asked for,
    // then InsertOnBeats after the current frame.
    void AskInsertOnBeats();
    // One empty frame a beat (a mark) in [from, to) ms of song time, after the
    // current frame, one undo step; false, after a message, with no mark there.
    bool InsertOnBeats(SongTime from, SongTime to);

private:
    // The beats found in the song at `path` become its marks, when the track
    // is still that song's and has none.
    void TakeBeats(const QString& path, const std::vector<SongTime>& beats);
    void Tell(const QString& text);

    Animation& Doc;
    SongSession& Session;
    Widgets& Ui;
    Dialogs& Questions;
    // The attach step the beats found may still join.
    const QUndoCommand* LastAttach = nullptr;
};

} // namespace dover
