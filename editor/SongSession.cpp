#include "editor/SongSession.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace dover {

SongSession::SongSession(Animation& animation, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Ui(widgets), Questions(dialogs) {
    connect(&Doc, &Animation::audioChanged, this, [this] { FollowTrack(); });
    // Another file (an open, a restore): its song's problems are told anew.
    connect(&Doc, &Animation::fileChanged, this, [this] { Told.clear(); });
    connect(&Analyser, &AudioAnalyser::progress, this, [this](int permille) {
        Permille = permille;
        if (Bar) {
            Bar->setValue(permille);
        }
    });
    connect(&Analyser, &AudioAnalyser::firstPart, this, [this] { FirstPartRead(); });
    connect(&Analyser, &AudioAnalyser::finished, this, [this] { ReadingDone(); });
}

SongSession::~SongSession() = default;

QString SongSession::MissingText(const QString& path) {
    return tr("Музыка анимации не найдена: %1\n\nАнимация открыта без музыки; путь к "
              "ней и доли остались в проекте.")
        .arg(QDir::toNativeSeparators(path));
}

QString SongSession::UnreadableText(const QString& path, const QString& problem) {
    return tr("Музыку %1 не удалось прочитать: %2.\n\nАнимация остаётся открытой; путь к "
              "музыке, смещение и доли остаются как были.")
        .arg(QDir::toNativeSeparators(path), problem);
}

QProgressBar* SongSession::ProgressBar() const {
    return Bar.data();
}

void SongSession::ShowProgressIn(QStatusBar* bar) {
    StatusBar = bar;
    ShowProgress(Analyser.Busy());
}

void SongSession::ShowProgress(bool shown) {
    // Made when first needed, so that the status bar is as it was until a
    // song is read.
    if (shown && !Bar && StatusBar) {
        Bar = new QProgressBar(StatusBar);
        Bar->setRange(0, 1000);
        Bar->setMaximumWidth(160);
        Bar->setFormat(tr("Музыка: %p%"));
        CancelButton = new QToolButton(StatusBar);
        CancelButton->setText(tr("Отмена"));
        CancelButton->setToolTip(tr("Прервать чтение музыки"));
        connect(CancelButton.data(), &QToolButton::clicked, this, [this] { Cancel(); });
        StatusBar->addPermanentWidget(Bar);
        StatusBar->addPermanentWidget(CancelButton);
    }
    if (Bar) {
        Bar->setValue(Permille);
        Bar->setVisible(shown);
    }
    if (CancelButton) {
        CancelButton->setVisible(shown);
    }
}

void SongSession::Cancel() {
    Analyser.Cancel();
}

void SongSession::Stop() {
    Stopped = true;
    BeatsFound = nullptr;
    Analyser.Cancel();
    Analyser.Wait();
}

void SongSession::Finish() {
    if (Analyser.Busy()) {
        Analyser.Wait();
        // The thread's end is a queued signal: take it now.
        QCoreApplication::sendPostedEvents(&Analyser);
        QCoreApplication::sendPostedEvents(this);
        QCoreApplication::processEvents();
    }
}

void SongSession::ReadAgain() {
    Told.remove(Wanted);
    if (Kept && KeptPath == Wanted) {
        Kept.reset();
        KeptPath.clear();
    }
    Wanted.clear();
    FollowTrack();
}

void SongSession::WhenBeatsFound(const QString& path,
                                 std::function<void(const std::vector<SongTime>&)> found) {
    BeatsPath = path;
    BeatsFound = std::move(found);
    if (Read && ReadPath == path && !Analyser.Busy()) {
        // Read already (the same song attached again): the beats are known.
        auto call = std::move(BeatsFound);
        BeatsPath.clear();
        call(Read->beats);
    }
}

void SongSession::SetSong(std::shared_ptr<const AudioAnalysis> song, const QString& path) {
    if (song == Read && path == ReadPath) {
        return;
    }
    Read = std::move(song);
    ReadPath = Read ? path : QString();
    emit songChanged();
}

void SongSession::Report(const QString& path, const QString& text) {
    if (Told.contains(path)) {
        return;
    }
    Told.insert(path);
    Questions.Tell(Ui.Window(), QString(), text, QMessageBox::Warning);
}

void SongSession::FollowTrack() {
    const QString path = Doc.Audio().path;
    if (Stopped || path == Wanted) {
        return; // the marks or the offset: nothing to read
    }
    Wanted = path;
    if (Analyser.Busy()) {
        Analyser.Cancel();
    }
    if (path.isEmpty()) {
        ShowProgress(false);
        SetSong(nullptr, {});
        return;
    }
    if (Kept && KeptPath == path) {
        ShowProgress(false);
        SetSong(Kept, path);
        return;
    }
    SetSong(nullptr, {});
    if (!QFileInfo(path).isFile()) {
        ShowProgress(false);
        Report(path, MissingText(path));
        return;
    }
    Permille = 0;
    Analyser.Start(path);
    ShowProgress(true);
    Ui.ShowMessage(tr("Чтение музыки: %1").arg(FilePart(path)));
}

void SongSession::FirstPartRead() {
    // The reading under way is always the track's: a new path cancels it,
    // and a cancelled reading tells no first part.
    if (Stopped || !Analyser.Busy() || Wanted.isEmpty()) {
        return;
    }
    if (std::shared_ptr<const AudioAnalysis> first = Analyser.FirstPart()) {
        SetSong(std::move(first), Wanted);
    }
}

void SongSession::ReadingDone() {
    std::shared_ptr<const AudioAnalysis> result = Analyser.TakeResult();
    const QString path = Analyser.Path();
    if (Stopped || Analyser.Busy()) {
        return; // another reading has started since: its end follows
    }
    ShowProgress(false);
    if (!result || path != Wanted) {
        return; // read for a track the document no longer has
    }
    if (Read && Read->partial) {
        // The first part stood in for the song: what follows takes its place.
        if (result->cancelled || result->samples == 0) {
            SetSong(nullptr, {});
        }
    }
    if (result->cancelled) {
        Ui.ShowMessage(tr("Чтение музыки прервано: %1").arg(FilePart(path)));
        // Nothing to read any more until another song is attached.
        return;
    }
    if (!result->problem.isEmpty()) {
        Report(path, UnreadableText(path, result->problem));
        if (result->samples > 0) {
            SetSong(result, path); // what was read before the fault
        }
        return;
    }
    Kept = result;
    KeptPath = path;
    SetSong(result, path);
    Ui.ShowMessage(
        result->tempo > 0
            ? tr("Музыка прочитана: %1, %2 уд/мин, долей: %3")
                  .arg(SongTimeText(result->Length()))
                  .arg(std::lround(result->tempo))
                  .arg(result->beats.size())
            : tr("Музыка прочитана: %1, доли не найдены").arg(SongTimeText(result->Length())));
    if (BeatsFound && BeatsPath == path) {
        auto call = std::move(BeatsFound);
        BeatsFound = nullptr;
        BeatsPath.clear();
        call(result->beats);
    }
}

} // namespace dover
