#pragma once

// A song read in the background: AnalyseAudio on a thread of its own, its
// progress and its end told by queued signals on the thread that started it
// (the GUI's), so a long song never holds the window up. One reading at a
// time; starting another cancels the one under way. A song longer than its
// first screen (AnalysisOptions::firstPartMs) is handed over twice: its
// first part as soon as that is decoded (`firstPart`), then all of it.

#include "audio/AudioAnalysis.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace dover {

class AudioAnalyser : public QObject {
    Q_OBJECT

public:
    explicit AudioAnalyser(QObject* parent = nullptr);
    // Cancels a reading under way and waits for its thread.
    ~AudioAnalyser() override;

    void Start(const QString& path, const AnalysisOptions& options = {});
    // Asks the reading under way to stop; `finished` follows with cancelled set.
    void Cancel();
    bool Busy() const { return Thread != nullptr; }
    // Waits until the reading under way has ended (its signal still comes
    // from the event loop).
    void Wait();

    // The last reading that ended; valid after `finished`.
    const AudioAnalysis& Result() const { return *Last; }
    std::shared_ptr<const AudioAnalysis> TakeResult() { return std::move(Last); }
    const QString& Path() const { return LastPath; }
    // The first part of the reading under way (`partial` set); null before
    // `firstPart` and once the reading has ended.
    std::shared_ptr<const AudioAnalysis> FirstPart() const { return First; }

signals:
    void progress(int permille);
    // The reading under way has decoded its first part: FirstPart().
    void firstPart();
    void finished();

private:
    void Stop();

    QThread* Thread = nullptr;
    std::shared_ptr<std::atomic<bool>> Cancelled;
    std::shared_ptr<AudioAnalysis> Last = std::make_shared<AudioAnalysis>();
    QString LastPath;
    std::shared_ptr<const AudioAnalysis> First;
};

} // namespace dover
