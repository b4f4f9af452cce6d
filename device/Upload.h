#pragma once

// Writing a firmware image into the cube's Arduino through its bootloader:
// avrdude run as a child process, never waited for. Progress and the end
// arrive as signals; Cancel kills avrdude.

#include "device/AvrdudeOutput.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryFile;

namespace dover {

struct UploadRequest {
    QByteArray hex; // the image, as Intel HEX
    QString port;   // "/dev/ttyACM0"
    int baud = 115200;
    // The avrdude to run: a name looked up on PATH, or a path.
    QString avrdude = QStringLiteral("avrdude");
};

struct UploadResult {
    bool ok = false;
    bool cancelled = false;
    UploadProblem problem = UploadProblem::None;
    QString message; // plain, for the user; empty when it went well
    QString output;  // what avrdude wrote, for the curious
};

class Upload : public QObject {
    Q_OBJECT

public:
    explicit Upload(QObject* parent = nullptr);
    ~Upload() override; // kills an upload under way

    // Starts an upload; Finished follows (never before this returns). One at
    // a time: a Start while one runs is refused with Finished.
    void Start(const UploadRequest& request);
    // Stops the upload under way (avrdude is killed): Finished says cancelled.
    void Cancel();
    bool Running() const;

signals:
    void Progress(int percent);
    void Finished(const dover::UploadResult& result);

private:
    void Finish(UploadResult result);
    void Fail(UploadProblem problem, const QString& message);
    void Read();
    void Exited(int exitCode, bool crashed);

    UploadRequest Request;
    std::unique_ptr<QProcess> Avrdude;
    std::unique_ptr<QTemporaryFile> Image;
    AvrdudeOutput Output;
    QByteArray Log;
    bool Cancelled = false;
};

} // namespace dover
