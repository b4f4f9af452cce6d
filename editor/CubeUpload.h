#pragma once

// The cube's own firmware from the editor: the hardware profile the animation
// is made for (Куб → Профиль куба…, read from a *.cube.json file, an undo
// step, the file remembered in the settings), and writing the player of the
// animation or the receiver of the live link into the cube's Arduino (Куб →
// Записать в куб…). The image is made for the document's profile and checked
// before anything is written; avrdude runs as a child process, its progress
// shown in a box whose Cancel stops it, so the window never waits. The live
// link lets go of the port while avrdude has it, and after the receiver is
// written it connects again by itself.

#include "device/FirmwareImage.h"
#include "device/Upload.h"
#include "dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>
#include <optional>
#include <span>

class QSettings;

namespace dover {

class Animation;
class EditorDisplay;
class LiveCube;
class Widgets;

class CubeUpload {
    Q_DECLARE_TR_FUNCTIONS(dover::CubeUpload)

public:
    // `settings` keeps the profile file last used; with one, that profile is
    // the document's from the start (a file gone or spoilt since is told in
    // the status bar and leaves the default profile).
    CubeUpload(Animation& document, LiveCube& cube, EditorDisplay& display, Widgets& widgets,
               Dialogs& dialogs, QSettings* settings);
    ~CubeUpload();
    CubeUpload(const CubeUpload&) = delete;
    CubeUpload& operator=(const CubeUpload&) = delete;

    // Профиль куба…: the file dialog, then LoadProfile.
    void ChooseProfile();
    // Reads the profile in `path` and makes it the document's, one undo step;
    // the file is remembered. A file that does not read, or a profile that
    // is wrong, is told in a message box naming the field, and nothing changes.
    bool LoadProfile(const QString& path);
    // The file of the profile last loaded; empty before one.
    const QString& ProfilePath() const { return ProfileFile; }

    // Записать в куб…: the upload dialog (the player or the receiver, the
    // port, the board and the flash meter), then Write. `offered`: the one
    // offered first (else the one written last).
    void ChooseAndWrite(std::optional<UploadTarget> offered = {});
    // Makes `profile` the document's, one undo step (none when it is the same).
    void UseProfile(const HardwareProfile& profile);
    // Writes the player of the animation or the receiver, made for the
    // document's profile, into the Arduino on `port`. An image that cannot be
    // made (does not fit, a profile the receiver cannot use) is told and
    // nothing is written; then, and while another upload runs, false. Else
    // the upload has started: the progress box shows it, and `done` is called
    // once with the outcome after it has been told.
    bool Write(UploadTarget target, const QString& port,
               std::function<void(const UploadResult&)> done = {});
    // The receiver for the document's profile into the Arduino on `port`;
    // once written, the live link connects to it again by itself. (The
    // calibration writes its receiver through here.)
    bool WriteReceiver(const QString& port, std::function<void(const UploadResult&)> done = {});

    bool IsWriting() const { return Writer.Running(); }
    // Stops the upload under way, as the progress box's Cancel does.
    void Cancel();
    // The progress of the upload under way, 0-100.
    int Percent() const { return Shown; }
    // The box showing it, while it runs.
    QProgressDialog* ProgressBox() const { return Box.data(); }

    // The flash meter of a target for the document as it is now.
    UploadMeter Meter(UploadTarget target) const;

    // The avrdude to run: a name on PATH, or a path.
    QString Avrdude = QStringLiteral("avrdude");

private:
    void Finished(const UploadResult& result);
    FirmwareHex Image(UploadTarget target) const;

    Animation& Document;
    LiveCube& Cube;
    EditorDisplay& Display;
    Widgets& Ui;
    Dialogs& Questions;
    QSettings* Settings;
    QString ProfileFile;
    Upload Writer;
    QPointer<QProgressDialog> Box;
    int Shown = 0;
    UploadTarget Writing = UploadTarget::Player;
    QString WritingPort;
    std::function<void(const UploadResult&)> Done;
};

} // namespace dover
