/*
 * Runs AnalyseAudio on a fresh QThread for each Start and brings progress, the first part and the
 * end back to the analyser's thread through queued lambdas. Each reading gets its own atomic
 * cancel flag, and Start first stops and joins any earlier thread, so only one runs. QPointer
 * guards let callbacks posted after the analyser is gone do nothing. The finished handler ignores
 * a thread that was already replaced, then stores the result in Last.
 */
#include "audio/AudioAnalyser.h"

#include <QPointer>
#include <QThread>

namespace dover {

AudioAnalyser::AudioAnalyser(QObject* parent) : QObject(parent) {}

AudioAnalyser::~AudioAnalyser() {
    Stop();
}

// Blocks until the worker returns; a queued finished already posted for it then finds Thread
// changed and returns.
void AudioAnalyser::Stop() {
    if (Thread != nullptr) {
        Cancelled->store(true);
        Thread->wait();
        delete Thread;
        Thread = nullptr;
    }
}

void AudioAnalyser::Start(const QString& path, const AnalysisOptions& asked) {
    Stop();
    First.reset();
    // A new flag for each reading, so pending callbacks of an older reading no longer match
    // Cancelled.
    Cancelled = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<AudioAnalysis>();
    QPointer<AudioAnalyser> self(this);
    const std::shared_ptr<std::atomic<bool>> cancel = Cancelled;
    AnalysisOptions options = asked;
    // Wrapped only when the waveform is wanted and a first part is set; the caller's own callback
    // still runs first, on the reading thread.
    if (options.waveform && options.firstPartMs > 0) {
        options.firstPart = [self, cancel, also = asked.firstPart](const AudioAnalysis& part) {
            if (also) {
                also(part);
            }
            if (!self) {
                return;
            }
            // Only a reference is passed in, and the queued call runs later, so the part is copied
            // first.
            auto copy = std::make_shared<const AudioAnalysis>(part);
            QMetaObject::invokeMethod(
                self.data(),
                [self, cancel, copy] {
                    // Told only while this reading is the one under way.
                    if (self && self->Cancelled == cancel && !cancel->load()) {
                        self->First = copy;
                        emit self->firstPart();
                    }
                },
                Qt::QueuedConnection);
        };
    }
    Thread = QThread::create([self, path, options, cancel, result] {
        *result = AnalyseAudio(
            path, options,
            [self](int permille) {
                if (self) {
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self, permille] {
                            if (self) {
                                emit self->progress(permille);
                            }
                        },
                        Qt::QueuedConnection);
                }
            },
            cancel.get());
    });
    QThread* thread = Thread;
    // Context object this, so the connection goes with the analyser. wait ensures the thread has
    // fully returned before deleting it.
    connect(thread, &QThread::finished, this, [this, thread, result, path] {
        if (thread != Thread) {
            return; // a reading already replaced by another
        }
        Thread->wait();
        delete Thread;
        Thread = nullptr;
        Last = result;
        LastPath = path;
        First.reset();
        emit finished();
    });
    Thread->start(QThread::LowPriority);
}

// Does not wait: the thread runs on until the reading checks the flag.
void AudioAnalyser::Cancel() {
    if (Cancelled) {
        Cancelled->store(true);
    }
}

// Blocks, but Thread is only cleared and the result only stored when the queued finished handler
// runs.
void AudioAnalyser::Wait() {
    if (Thread != nullptr) {
        Thread->wait();
    }
}

} // namespace dover
