/*
 * Loads hardware profiles into the document, builds firmware images for them and runs one avrdude
 * upload at a time through Writer. A profile comes from the settings at construction without an
 * undo step, and later from LoadProfile as an undo step through UseProfile. Write checks its
 * inputs, frees the port from the live link, stores the target, port and callback, starts Writer
 * and shows a progress box. Writer's Progress updates Shown and the box, and its Finished signal
 * reaches Finished, which removes the box, reports the outcome and then calls the stored callback.
 */
#include "editor/CubeUpload.h"

#include "device/CubeProtocol.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/EditorDisplay.h"
#include "editor/LiveCube.h"
#include "editor/Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSettings>

#include <utility>

namespace dover {

namespace {

// LoadProfile writes the path of each profile it accepts under this key, and the constructor reads
// it back.
const QString ProfileKey = QStringLiteral("Cube/HardwareFile");

// A profile file is a few hundred bytes; anything far larger is no profile.
constexpr qint64 MostProfileBytes = 1 << 20;

// Whether two port names lead to the same device ("ttyUSB0" is /dev/ttyUSB0).
bool SamePort(const QString& a, const QString& b) {
    // A bare name is taken as a device under /dev, and a name with a slash as a path.
    const auto device = [](const QString& name) {
        const QFileInfo file(name.contains(u'/') ? name : QStringLiteral("/dev/") + name);
        // An existing file resolves to its canonical path, so a symlink and its target compare
        // equal; a missing one falls back to the absolute path.
        return file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    };
    return device(a) == device(b);
}

FirmwareKind KindOf(UploadTarget target) {
    return target == UploadTarget::Receiver ? FirmwareKind::Receiver : FirmwareKind::Player;
}

// A problem as the firmware names it ("анимация не помещается…"), as a sentence.
QString Sentence(QString text) {
    // The first letter goes to upper case and a full stop is added unless one is there: "too big"
    // becomes "Too big.". Empty text becomes ".".
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

CubeUpload::CubeUpload(Animation& document, LiveCube& cube, EditorDisplay& display,
                       Widgets& widgets, Dialogs& dialogs, QSettings* settings)
    : Document(document), Cube(cube), Display(display), Ui(widgets), Questions(dialogs),
      Settings(settings) {
    // Writer is the context of both connections, so they end when Writer is destroyed; Shown is
    // kept even while no box exists.
    QObject::connect(&Writer, &Upload::Progress, &Writer, [this](const int percent) {
        Shown = percent;
        if (Box) {
            Box->setValue(percent);
        }
    });
    QObject::connect(&Writer, &Upload::Finished, &Writer,
                     [this](const UploadResult& result) { Finished(result); });
    // Without settings there is no remembered profile, and the document keeps the profile it
    // already has.
    if (Settings == nullptr) {
        return;
    }
    const QString path = Settings->value(ProfileKey).toString();
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // The remembered file is read only up to MostProfileBytes, and a profile that does not
        // read is passed over without any message.
        const ProfileRead read = ReadHardwareProfile(file.read(MostProfileBytes));
        if (read) {
            // Setting the hardware directly, rather than through UseProfile, leaves no undo step
            // at startup.
            Document.SetHardware(*read);
            ProfileFile = path;
        }
    }
}

CubeUpload::~CubeUpload() {
    // The QPointer is null once the box has been deleted elsewhere, and deleting null does
    // nothing.
    delete Box.data();
}

void CubeUpload::ChooseProfile() {
    const QString path =
        Questions.OpenFileName(Ui.Window(), tr("Профиль куба"), tr("Профиль куба (*.cube.json)"));
    if (!path.isEmpty()) {
        LoadProfile(path);
    }
}

bool CubeUpload::LoadProfile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Questions.Tell(Ui.Window(), tr("Профиль куба"),
                       tr("Профиль куба %1 не открывается: %2").arg(name, file.errorString()),
                       QMessageBox::Warning);
        return false;
    }
    // One byte more than the limit is read, so a larger file is noticed: 1 MiB + 1 bytes read
    // means the file is too large.
    const QByteArray bytes = file.read(MostProfileBytes + 1);
    const ProfileRead read = bytes.size() > MostProfileBytes
                                 ? DeviceFailure::Because(tr("файл слишком велик для профиля"))
                                 : ReadHardwareProfile(bytes);
    if (!read) {
        Questions.Tell(
            Ui.Window(), tr("Профиль куба"),
            tr("Профиль куба %1 не принят, куб остаётся прежним.\n%2").arg(name, read.message()),
            QMessageBox::Warning);
        return false;
    }
    UseProfile(*read);
    ProfileFile = path;
    if (Settings != nullptr) {
        Settings->setValue(ProfileKey, path);
    }
    Ui.ShowMessage(tr("Профиль куба: %1").arg(name));
    return true;
}

// The player carries the frames and their effective durations; the receiver gets an empty span and
// no durations, so only the profile shapes it.
FirmwareHex CubeUpload::Image(const UploadTarget target) const {
    const FrameStore& frames = Document.Frames();
    const std::vector<FrameDuration> durations =
        target == UploadTarget::Player ? frames.EffectiveDurations(Document.PeriodAsDuration())
                                       : std::vector<FrameDuration>{};
    return MakeFirmwareHex(KindOf(target), Document.Hardware(),
                           target == UploadTarget::Player ? frames.AllBytes()
                                                          : std::span<const std::uint8_t>{},
                           durations);
}

// Builds the same firmware as Image but as bytes, so its size can be measured against the board's
// flash.
UploadMeter CubeUpload::Meter(const UploadTarget target) const {
    const FrameStore& frames = Document.Frames();
    const std::vector<FrameDuration> durations =
        target == UploadTarget::Player ? frames.EffectiveDurations(Document.PeriodAsDuration())
                                       : std::vector<FrameDuration>{};
    const FirmwareBytes made = MakeFirmwareBytes(
        KindOf(target), Document.Hardware(),
        target == UploadTarget::Player ? frames.AllBytes() : std::span<const std::uint8_t>{},
        durations);
    // A size overflow is reported before any problem text, and only when some bytes were made.
    if (made.use.bytes > 0 && !made.use.Fits()) {
        return {tr("%1 — не помещается в память платы.").arg(FlashUseText(made.use)), false};
    }
    if (!made.problem.isEmpty()) {
        return {Sentence(made.problem), false};
    }
    // The receiver shows plain byte counts; the player uses FlashUseText.
    if (target == UploadTarget::Receiver) {
        return {tr("Приёмник займёт %1 байт из %2").arg(made.use.bytes).arg(made.use.capacity),
                true};
    }
    return {FlashUseText(made.use), true};
}

void CubeUpload::UseProfile(const HardwareProfile& profile) {
    // An identical profile pushes nothing, so no undo step is created that changes nothing.
    if (profile != Document.Hardware()) {
        PushEdit(Document, new SetHardwareCommand(Document, Document.Hardware(), profile,
                                                  tr("Профиль куба")));
    }
}

void CubeUpload::ChooseAndWrite(const std::optional<UploadTarget> offered) {
    const HardwareProfile& profile = Document.Hardware();
    UploadDialogSetup setup;
    setup.Found = FoundPorts();
    // A connected link offers its own port; otherwise LiveCube chooses from the ports found.
    setup.Port = Cube.IsConnected() ? Cube.Link.Path() : Cube.DialogPreset(setup.Found).Path;
    // With nothing offered, the dialog starts on the target written last, which is the player
    // before any write.
    setup.Target = offered.value_or(Writing);
    setup.Board = tr("%1, загрузчик на %2 бод")
                      .arg(BoardId(profile.board))
                      .arg(BootloaderBaud(profile.board));
    setup.Meter = [this](const UploadTarget target) { return Meter(target); };
    const std::optional<UploadChoice> choice = Questions.AskUpload(Ui.Window(), setup);
    if (choice) {
        Write(choice->Target, choice->Port);
    }
}

bool CubeUpload::WriteReceiver(const QString& port, std::function<void(const UploadResult&)> done) {
    return Write(UploadTarget::Receiver, port, std::move(done));
}

bool CubeUpload::Write(const UploadTarget target, const QString& port,
                       std::function<void(const UploadResult&)> done) {
    const QString title = tr("Записать в куб");
    const QString path = port.trimmed();
    QString why;
    FirmwareHex image;
    // The checks run in order, and the image is built only once no upload is running and a port is
    // given.
    if (Writer.Running()) {
        why = tr("Запись в куб уже идёт.");
    } else if (path.isEmpty()) {
        why = tr("Не указан порт куба.");
    } else {
        image = Image(target);
        if (!image.Ok()) {
            why = tr("Ничего не записано: %1").arg(Sentence(image.problem));
        }
    }
    if (!why.isEmpty()) {
        Questions.Tell(Ui.Window(), title, why, QMessageBox::Warning);
        return false;
    }
    // avrdude needs the port to itself; the live link lets it go.
    if (Cube.IsConnected() && SamePort(Cube.Link.Path(), path)) {
        Cube.DisconnectCube();
    }
    // Finished reads the target, port and callback stored here to report the outcome, so they are
    // set before Writer starts.
    Writing = target;
    WritingPort = path;
    Done = std::move(done);
    Shown = 0;
    Writer.Start({image.hex, path, BootloaderBaud(Document.Hardware().board), Avrdude});

    // A box left from an earlier upload is removed before the new one is made.
    delete Box.data();
    Box = new QProgressDialog(target == UploadTarget::Receiver
                                  ? tr("Запись приёмника в куб (%1)…").arg(path)
                                  : tr("Запись анимации в куб (%1)…").arg(path),
                              tr("Отмена"), 0, 100, Ui.Window());
    Box->setWindowTitle(title);
    Box->setWindowModality(Qt::NonModal);
    // With auto close and auto reset off, the box stays at 100 until Finished removes it; a
    // minimum duration of 0 shows it at once.
    Box->setAutoClose(false);
    Box->setAutoReset(false);
    Box->setMinimumDuration(0);
    Box->setValue(0);
    // The box's Cancel reaches Writer through Cancel; the outcome still comes through Finished.
    QObject::connect(Box.data(), &QProgressDialog::canceled, Box.data(), [this] { Cancel(); });
    Box->show();
    Ui.ShowMessage(tr("Запись в куб…"));
    Display.RefreshControls();
    return true;
}

void CubeUpload::Cancel() {
    Writer.Cancel();
}

void CubeUpload::Finished(const UploadResult& result) {
    if (Box) {
        // Disconnecting first stops the box's signals, including canceled, from reaching Cancel as
        // the box goes.
        Box->disconnect();
        Box->hide();
        // Deletion is deferred to the event loop, and Box is cleared so the destructor and
        // ProgressBox no longer see the box.
        Box->deleteLater();
        Box = nullptr;
    }
    // The callback is taken out and Done cleared before it runs, so a callback that starts another
    // Write stores its new callback without it being cleared afterwards.
    std::function<void(const UploadResult&)> done = std::move(Done);
    Done = {};
    if (result.ok) {
        Ui.ShowMessage(Writing == UploadTarget::Receiver
                           ? tr("Приёмник записан в куб (%1).").arg(WritingPort)
                           : tr("Анимация записана в куб (%1).").arg(WritingPort));
        // After a receiver write the live link connects again on the same port at DefaultBaudRate.
        if (Writing == UploadTarget::Receiver) {
            Cube.ConnectCube(WritingPort, DefaultBaudRate);
        }
    } else if (result.cancelled) {
        Ui.ShowMessage(result.message);
    } else {
        Ui.ShowMessage(tr("Запись в куб не удалась."));
        Questions.Tell(Ui.Window(), tr("Записать в куб"), result.message, QMessageBox::Warning);
    }
    Display.RefreshControls();
    // The callback runs last, once the outcome has been shown and the controls refreshed.
    if (done) {
        done(result);
    }
}

} // namespace dover
