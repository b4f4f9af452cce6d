// Куб → Записать в куб… end to end: the editor (offscreen, scripted dialogs)
// runs the real avrdude, which writes through optiboot into the simulated
// Uno on its pty. The receiver written for a profile of our own wiring takes
// the live link back by itself, and the editor's frames reach the right pins;
// the player is written as the firmware makes it; Cancel stops avrdude and
// leaves a board that takes the next upload; what cannot be written is
// refused before the board is touched.

#include "device/FirmwareImage.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/upload/SimulatedUno.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace dover;
using namespace dover::test;

namespace {

// A cube of our own: a 74HC595 chain on non-SPI pins, its outputs and the
// layers scrambled, the columns active low. The receiver needs D0 and D1
// for the serial line, so a chain it must be.
const QByteArray Wiring = R"({"format": "dover444-hardware", "version": 1, "board": "uno",
 "layers": ["D8", "D5", "D7", "D6"], "layerActive": "high",
 "columns": [3, 12, 0, 9, 15, 6, 1, 10, 4, 13, 7, 2, 11, 14, 5, 8],
 "shift": {"data": "D2", "clock": "D3", "latch": "D4", "registers": 2},
 "columnActive": "low"}
)";

// Long enough for avrdude to write a receiver into the simulated board
// paced to real time, on a busy machine.
constexpr int UploadMs = 90000;

QAction* MenuItem(Editor& editor, const char* text) {
    return Inside(editor.App).Actions.Find(text);
}

} // namespace

class TestUploadDialog : public EditorTestCase {
    Q_OBJECT

public:
    TestUploadDialog() {
        QFile file(ProfilePath);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(Wiring);
        }
    }

private slots:

    // The receiver for the document's profile, written from the menu: the
    // dialog offers the board and both meters, the progress runs to 100 %,
    // the live link connects to the board again by itself and the frames the
    // editor shows light the LEDs the profile wires.
    void receiverThenLiveLink() {
        SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
        QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
        const ProfileRead profile = ReadHardwareProfile(Wiring);
        QVERIFY(profile);
        uno.WireCube(*profile);
        uno.Start();

        Ed->Dialogs.OpenPaths = {ProfilePath};
        MenuItem(*Ed, "Про&филь куба…")->trigger();
        QCOMPARE(Inside(Ed->App).Document.Hardware(), *profile);

        Ed->Dialogs.UploadAnswers = {UploadChoice{UploadTarget::Receiver, uno.PortName()}};
        QElapsedTimer clock;
        clock.start();
        MenuItem(*Ed, "&Записать в куб…")->trigger();
        QCOMPARE(Ed->Dialogs.UploadDialogs.size(), 1);
        const auto& shown = Ed->Dialogs.UploadDialogs.first();
        QCOMPARE(shown.Board, QStringLiteral("uno, загрузчик на 115200 бод"));
        QVERIFY2(shown.Player.Fits && shown.Player.Text.startsWith("Анимация займёт "),
                 qPrintable(shown.Player.Text));
        QVERIFY2(shown.Receiver.Fits && shown.Receiver.Text.endsWith(" из 32256"),
                 qPrintable(shown.Receiver.Text));
        QVERIFY(Inside(Ed->App).Uploads.IsWriting());
        QVERIFY(Inside(Ed->App).Uploads.ProgressBox() != nullptr);
        QVERIFY(!MenuItem(*Ed, "&Записать в куб…")->isEnabled());
        // The window goes on while avrdude writes: an edit is taken at once.
        Inside(Ed->App).Edits.InsertEmptyFrame();
        QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{2});
        QVERIFY(QTest::qWaitFor([&] { return !Inside(Ed->App).Uploads.IsWriting(); }, UploadMs));
        const qint64 written = clock.elapsed();
        QVERIFY2(Ed->Dialogs.Told.isEmpty(), qPrintable(TextsOf(Ed->Dialogs.Told).join('\n')));
        QCOMPARE(Inside(Ed->App).Uploads.Percent(), 100);
        QVERIFY(Inside(Ed->App).Uploads.ProgressBox() == nullptr);
        qInfo("receiver written in %.1f s", static_cast<double>(written) / 1000.0);

        const FirmwareBytes image = MakeFirmwareBytes(FirmwareKind::Receiver, *profile, {}, {});
        QCOMPARE(uno.Flash(static_cast<std::size_t>(image.flash.size())), image.flash);

        // The link came back by itself, and the receiver answers it.
        QVERIFY(Inside(Ed->App).Cube.IsConnected());
        clock.restart();
        QVERIFY(QTest::qWaitFor(
            [&] { return Inside(Ed->App).Cube.Link.State() == LinkState::Answered; }, 10000));
        qInfo("the receiver answered the link %.1f s after the upload",
              static_cast<double>(clock.elapsed()) / 1000.0);
        QCOMPARE(Inside(Ed->App).Cube.Link.BannerText(), QStringLiteral("D444 1 receiver"));

        // SHOW packets through the link drive the pins the profile names.
        for (const char* hex : {"0100000000000080", "F00F0000A5A55AC3", "0000000000000000"}) {
            const Frame frame = FrameFromHex(hex);
            Inside(Ed->App).Document.SetFrame(Inside(Ed->App).Document.CurrentFrame(), frame);
            QVERIFY2(QTest::qWaitFor([&] { return uno.Shown() == BitsOfFrame(frame); }, 5000),
                     qPrintable(QString::fromLatin1(hex) + QStringLiteral(" shown as ") +
                                QString::number(uno.Shown(), 16)));
        }
        uno.Stop();
    }

    // The player of the animation, as the firmware makes it for the profile;
    // a link open on the port lets it go, and stays away (the player speaks
    // no link).
    void player() {
        SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
        QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
        uno.Start();
        QVERIFY(Inside(Ed->App).Uploads.LoadProfile(ProfilePath));
        Inside(Ed->App).Document.SetFrame(0, FrameFromHex("FF000000000000FF"));
        Inside(Ed->App).Edits.InsertEmptyFrame();

        QElapsedTimer clock;
        clock.start();
        QVERIFY(Inside(Ed->App).Uploads.Write(UploadTarget::Player, uno.PortName()));
        QVERIFY(QTest::qWaitFor([&] { return !Inside(Ed->App).Uploads.IsWriting(); }, UploadMs));
        qInfo("player written in %.1f s", static_cast<double>(clock.elapsed()) / 1000.0);
        QVERIFY2(Ed->Dialogs.Told.isEmpty(), qPrintable(TextsOf(Ed->Dialogs.Told).join('\n')));
        const std::vector<FrameDuration> durations =
            Inside(Ed->App).Frames.EffectiveDurations(Inside(Ed->App).Document.PeriodAsDuration());
        const FirmwareBytes image =
            MakeFirmwareBytes(FirmwareKind::Player, Inside(Ed->App).Document.Hardware(),
                              Inside(Ed->App).Frames.AllBytes(), durations);
        QCOMPARE(uno.Flash(static_cast<std::size_t>(image.flash.size())), image.flash);
        QCOMPARE(Inside(Ed->App).Ui.Message(),
                 QStringLiteral("Анимация записана в куб (%1).").arg(uno.PortName()));
        QVERIFY(!Inside(Ed->App).Cube.IsConnected());
        uno.Stop();
    }

    // Cancel in the progress box kills avrdude: told in the status bar, no
    // box; optiboot is still there, and the next upload goes through.
    void cancel() {
        QVERIFY(Inside(Ed->App).Uploads.LoadProfile(ProfilePath));
        SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
        QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
        uno.Start();
        std::optional<UploadResult> outcome;
        QVERIFY(
            Inside(Ed->App).Uploads.Write(UploadTarget::Player, uno.PortName(),
                                          [&](const UploadResult& result) { outcome = result; }));
        QVERIFY(QTest::qWaitFor([&] { return uno.PortResets() > 0; }, 10000));
        QVERIFY(Inside(Ed->App).Uploads.ProgressBox() != nullptr);
        auto* cancelButton = Inside(Ed->App).Uploads.ProgressBox()->findChild<QPushButton*>();
        QVERIFY(cancelButton != nullptr);
        QCOMPARE(cancelButton->text(), QStringLiteral("Отмена"));
        cancelButton->click();
        QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        QVERIFY2(outcome->cancelled, qPrintable(outcome->message));
        QVERIFY(!Inside(Ed->App).Uploads.IsWriting());
        QVERIFY(Ed->Dialogs.Told.isEmpty());
        QVERIFY2(Inside(Ed->App).Ui.Message().startsWith(QStringLiteral("Запись отменена")),
                 qPrintable(Inside(Ed->App).Ui.Message()));

        outcome.reset();
        QVERIFY(Inside(Ed->App).Uploads.WriteReceiver(
            uno.PortName(), [&](const UploadResult& result) { outcome = result; }));
        QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, UploadMs));
        QVERIFY2(outcome->ok, qPrintable(outcome->message + '\n' + outcome->output));
        uno.Stop();
    }

    // Refused before anything is written: an animation that does not fit
    // (both numbers said, in the dialog and in the box), a receiver whose
    // profile takes the serial line, no avrdude (the package named).
    void refusedBeforeWriting() {
        SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
        QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
        uno.Start();

        std::vector<std::uint8_t> noise(8 * 5000);
        QRandomGenerator random(444);
        for (std::uint8_t& byte : noise) {
            byte = static_cast<std::uint8_t>(random.bounded(256));
        }
        QVERIFY(Inside(Ed->App).Document.ReplaceFrames(std::span<const std::uint8_t>(noise)));
        Ed->Dialogs.UploadAnswers = {std::nullopt};
        MenuItem(*Ed, "&Записать в куб…")->trigger();
        const UploadMeter meter = Ed->Dialogs.UploadDialogs.first().Player;
        QVERIFY(!meter.Fits);
        QVERIFY2(meter.Text.startsWith("Анимация займёт ") && meter.Text.contains(" из 32256"),
                 qPrintable(meter.Text));
        QVERIFY(Ed->Dialogs.UploadDialogs.first().Receiver.Fits);
        QVERIFY(!Inside(Ed->App).Uploads.Write(UploadTarget::Player, uno.PortName()));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY2(Ed->Dialogs.Told.first().Text.contains("32256"),
                 qPrintable(Ed->Dialogs.Told.first().Text));

        HardwareProfile serial = DefaultHardwareProfile();
        serial.shift.reset();
        serial.columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19};
        serial.layers = {14, 15, 16, 17};
        Inside(Ed->App).Document.SetHardware(serial);
        QVERIFY(!Inside(Ed->App).Uploads.Meter(UploadTarget::Receiver).Fits);
        QVERIFY(!Inside(Ed->App).Uploads.Write(UploadTarget::Receiver, uno.PortName()));
        QCOMPARE(Ed->Dialogs.Told.size(), 2);
        QVERIFY2(Ed->Dialogs.Told.last().Text.contains("D0"),
                 qPrintable(Ed->Dialogs.Told.last().Text));

        Inside(Ed->App).Document.SetHardware(DefaultHardwareProfile());
        Inside(Ed->App).Uploads.Avrdude = Dir.filePath(QStringLiteral("no-avrdude"));
        std::optional<UploadResult> outcome;
        QVERIFY(Inside(Ed->App).Uploads.WriteReceiver(
            uno.PortName(), [&](const UploadResult& result) { outcome = result; }));
        QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
        QCOMPARE(outcome->problem, UploadProblem::AvrdudeMissing);
        QCOMPARE(Ed->Dialogs.Told.size(), 3);
        QVERIFY2(Ed->Dialogs.Told.last().Text.contains("avrdude"),
                 qPrintable(Ed->Dialogs.Told.last().Text));
        QVERIFY(!Inside(Ed->App).Cube.IsConnected());
        QCOMPARE(uno.PortResets(), 0);
        uno.Stop();
    }

    // A bad profile file is told naming its field, and the cube stays as it was.
    void badProfile() {
        const QString path = Dir.filePath(QStringLiteral("bad.cube.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bad = Wiring;
        bad.replace("\"D6\"]", "\"D9\"]").replace("\"D5\"", "\"D9\"");
        file.write(bad);
        file.close();
        QVERIFY(!Inside(Ed->App).Uploads.LoadProfile(path));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY2(Ed->Dialogs.Told.first().Text.contains("layers["),
                 qPrintable(Ed->Dialogs.Told.first().Text));
        QCOMPARE(Inside(Ed->App).Document.Hardware(), DefaultHardwareProfile());
        QCOMPARE(Inside(Ed->App).History.count(), 0);
    }

private:
    QTemporaryDir Dir;
    QString ProfilePath = Dir.filePath(QStringLiteral("mine.cube.json"));
};

QTEST_MAIN(TestUploadDialog)
#include "tst_uploaddialog.moc"
