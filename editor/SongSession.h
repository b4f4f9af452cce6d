#pragma once

// The song the animation is timed to, as read for this session: it follows
// the document's track (an attach, an open, a recovery, undo and redo), reads
// the file in the background with AudioAnalyser (never on the GUI thread),
// shows the reading in the status bar with a button to stop it, and keeps
// what was read (the waveform summary, the beats, the onsets, the tempo) for
// the views. A song that is missing or cannot be read is told once, and the
// animation stays open and editable with its track as it was.

#include "audio/AudioAnalyser.h"
#include "audio/AudioAnalysis.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QStatusBar;
class QToolButton;

namespace dover {

class Animation;
class Dialogs;
class Widgets;

class SongSession : public QObject {
    Q_OBJECT

public:
    SongSession(Animation& animation, Widgets& widgets, Dialogs& dialogs);
    ~SongSession() override;

    // The song as read: null while there is none, while it is being read,
    // and when nothing of it could be read. A song read only in part (a
    // damaged file) is what was read before the fault. While a long song is
    // read, its first part (`partial` set: the waveform of its first screen,
    // no beats, no onsets) stands in for it until the whole is read.
    std::shared_ptr<const AudioAnalysis> Song() const { return Read; }
    // The file Song() was read from.
    const QString& SongPath() const { return ReadPath; }
    // Whether a song is being read now, and how far (0 to 1000).
    bool Reading() const { return Analyser.Busy(); }
    int ReadPermille() const { return Permille; }

    // The reading's bar and Отмена, at the right of `bar` while a song is
    // read (null before the first reading).
    void ShowProgressIn(QStatusBar* bar);
    QProgressBar* ProgressBar() const;
    // Stops the reading under way, as the status bar's Отмена does: the
    // song stays attached, unread.
    void Cancel();
    // The program ends: the reading under way is stopped and waited for,
    // and nothing more is told or shown.
    void Stop();
    // Waits for the reading under way and takes its end at once (tests, and
    // the command line's kind of use); the same as the event loop would.
    void Finish();

    // Reads the track's song again (the user attached the same file once
    // more: it may have been mended or its reading stopped); a problem with
    // it is told again.
    void ReadAgain();

    // The song at `path` was just attached by the user: once it is read, its
    // beats are handed to `found` (on the GUI thread), unless the track has
    // marks by then or another song took its place.
    void WhenBeatsFound(const QString& path,
                        std::function<void(const std::vector<SongTime>&)> found);

    // The texts of the reports.
    static QString MissingText(const QString& path);
    static QString UnreadableText(const QString& path, const QString& problem);

signals:
    // Song() changed: a song read (or the first part of one), or none any
    // more.
    void songChanged();

private:
    // The document's track changed: a new path is read, the same one is not.
    void FollowTrack();
    void FirstPartRead();
    void ReadingDone();
    void SetSong(std::shared_ptr<const AudioAnalysis> song, const QString& path);
    // Tells `text` about `path` unless it was told already for this file of
    // the document.
    void Report(const QString& path, const QString& text);
    void ShowProgress(bool shown);

    Animation& Doc;
    Widgets& Ui;
    Dialogs& Questions;
    AudioAnalyser Analyser;
    // The path the document's track names now, being read or read.
    QString Wanted;
    std::shared_ptr<const AudioAnalysis> Read;
    QString ReadPath;
    // The last song read whole: undo and redo of an attach take it back
    // without reading it again.
    std::shared_ptr<const AudioAnalysis> Kept;
    QString KeptPath;
    QSet<QString> Told;
    int Permille = 0;
    bool Stopped = false;
    QString BeatsPath;
    std::function<void(const std::vector<SongTime>&)> BeatsFound;
    QPointer<QStatusBar> StatusBar;
    QPointer<QProgressBar> Bar;
    QPointer<QToolButton> CancelButton;
};

} // namespace dover
