/*
 * Runs avrdude as a child process to write an image and reports the outcome through signals. Start
 * writes the HEX image to a temporary file and launches avrdude in the C locale with its output
 * channels merged. Read appends each chunk to the log and feeds the parser. Exited turns the exit
 * status and the parsed output into a result. Every path ends in Finish, which tears down the
 * process, drops the image file and emits Finished with the log. A non-null Avrdude is what marks
 * an upload as running.
 */
#include "device/Upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Upload)
};

// Whether `program` names an avrdude that can be run.
bool CanRun(const QString& program) {
    if (program.contains(u'/')) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

Upload::Upload(QObject* parent) : QObject(parent) {}

Upload::~Upload() {
    // Disconnects first so no signal reaches this object while it is being destroyed, then waits
    // up to a second for the killed process.
    if (Avrdude) {
        Avrdude->disconnect(this);
        Avrdude->kill();
        Avrdude->waitForFinished(1000);
    }
}

bool Upload::Running() const {
    return Avrdude != nullptr;
}

void Upload::Start(const UploadRequest& request) {
    if (Running()) {
        const auto busy = [this] {
            emit Finished({false, false, UploadProblem::Failed, Texts::tr("Запись уже идёт."), {}});
        };
        // The busy notice is queued, so Finished arrives after Start returns, and the running
        // upload's state is left untouched.
        QMetaObject::invokeMethod(this, busy, Qt::QueuedConnection);
        return;
    }
    // State is reset for each upload, so log, progress and cancel flag never carry over from the
    // last one.
    Request = request;
    Output = AvrdudeOutput();
    Log.clear();
    Cancelled = false;
    if (!CanRun(request.avrdude)) {
        Fail(UploadProblem::AvrdudeMissing,
             UploadProblemText(UploadProblem::AvrdudeMissing, request.port, request.baud));
        return;
    }
    // avrdude reads the image by file name, so the file is kept until Finish resets Image.
    Image =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/dover444-XXXXXX.hex"));
    if (!Image->open() || Image->write(request.hex) != request.hex.size() || !Image->flush()) {
        Fail(UploadProblem::Failed,
             Texts::tr("Не удалось записать образ для avrdude во временный файл: %1")
                 .arg(Image->errorString()));
        Image.reset();
        return;
    }
    Image->close();

    Avrdude = std::make_unique<QProcess>();
    Avrdude->setProcessChannelMode(QProcess::MergedChannels);
    // avrdude's lines are read by their words: the system's messages in them
    // (strerror's) must not come translated.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C alone would not cover LANGUAGE, which can still choose message translations, so it
    // is removed too.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.remove(QStringLiteral("LANGUAGE"));
    Avrdude->setProcessEnvironment(environment);
    connect(Avrdude.get(), &QProcess::readyReadStandardOutput, this, &Upload::Read);
    connect(Avrdude.get(), &QProcess::finished, this,
            [this](const int exitCode, const QProcess::ExitStatus status) {
                Exited(exitCode, status == QProcess::CrashExit);
            });
    connect(
        Avrdude.get(), &QProcess::errorOccurred, this, [this](const QProcess::ProcessError error) {
            // Only a failure to start is handled here; it reports avrdude as missing.
            if (error == QProcess::FailedToStart) {
                Fail(UploadProblem::AvrdudeMissing,
                     UploadProblemText(UploadProblem::AvrdudeMissing, Request.port, Request.baud));
            }
        });
    Avrdude->start(request.avrdude,
                   AvrdudeArguments(request.port, request.baud, Image->fileName()));
}

void Upload::Cancel() {
    // The flag stops a second kill, and it makes Exited report the upload as cancelled whatever
    // the exit code.
    if (Avrdude && !Cancelled) {
        Cancelled = true;
        Avrdude->kill(); // Exited follows
    }
}

void Upload::Read() {
    if (!Avrdude) {
        return;
    }
    const QByteArray bytes = Avrdude->readAllStandardOutput();
    Log += bytes;
    const int before = Output.Percent();
    Output.Feed(bytes);
    // Progress is emitted only when the parsed percentage changes.
    if (Output.Percent() != before) {
        emit Progress(Output.Percent());
    }
}

void Upload::Exited(const int exitCode, const bool crashed) {
    // Drains the output still waiting before judging, so the parser sees avrdude's last lines.
    Read();
    UploadResult result;
    if (Cancelled) {
        result.cancelled = true;
        result.message = Texts::tr("Запись отменена. Загрузчик в плате цел: её можно записать "
                                   "снова.");
    } else if (exitCode == 0 && !crashed) {
        result.ok = true;
        emit Progress(100);
    } else {
        // Uses the problem the parser found, or Failed when it found none.
        result.problem =
            Output.Problem() == UploadProblem::None ? UploadProblem::Failed : Output.Problem();
        result.message = crashed ? Texts::tr("avrdude завершился аварийно.")
                                 : UploadProblemText(result.problem, Request.port, Request.baud,
                                                     Output.LastError());
    }
    Finish(result);
}

void Upload::Fail(const UploadProblem problem, const QString& message) {
    UploadResult result;
    result.problem = problem;
    result.message = message;
    // Never from inside Start: the caller has connected to Finished by the
    // time it arrives.
    QMetaObject::invokeMethod(
        this, [this, result] { Finish(result); }, Qt::QueuedConnection);
}

void Upload::Finish(UploadResult result) {
    if (Avrdude) {
        Avrdude->disconnect(this);
        if (Avrdude->state() != QProcess::NotRunning) {
            Avrdude->kill();
        }
        // Ownership is released and deletion deferred, because Finish can run inside one of the
        // process's own signals.
        Avrdude.release()->deleteLater(); // perhaps inside one of its signals
    }
    Image.reset();
    // The whole log goes with every result, including failures and cancels.
    result.output = QString::fromLocal8Bit(Log);
    emit Finished(result);
}

} // namespace dover
