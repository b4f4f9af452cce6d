// Куб → Настройка куба…: the wizard's window on the editor, with a cube on a
// pseudo-terminal. Each step's frame reaches the cube; the answers, clicked
// as a builder looking at a cube wired otherwise would click them, find its
// profile, which is saved; the editor's frames stop going to the cube while
// it is open and come back after; wires on the serial line and a cube not
// connected are told.
#include "app/Application.h"
#include "app/CalibrationWindow.h"
#include "editor/FlatLayersView.h"
#include "tests/calibration/ScriptedAnswers.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FakeCube.h"
#include "tests/support/FrameHex.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;
using dover::test::FakeCube;
using dover::test::ScriptedDialogs;

namespace {

struct Editor {
    QTemporaryDir Folder;
    ScriptedDialogs Questions;
    Application App{Questions};
    Editor() { App.StartUp(); }
    ~Editor() { App.ShutDown(); }

    CalibrationWindow* OpenWizard() {
        Inside(App).Actions.Find("&Настройка куба…")->trigger();
        return Inside(App).Ui.Window()->findChild<CalibrationWindow*>();
    }
};

QPushButton* Button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QLatin1String(name));
}

HardwareProfile ScrambledCube() {
    HardwareProfile cube = DefaultHardwareProfile();
    cube.columns = {5, 12, 0, 9, 3, 14, 7, 1, 10, 15, 2, 8, 13, 4, 11, 6};
    cube.layers = {17, 15, 14, 16};
    cube.columnActive = ActiveLevel::Low;
    return cube;
}

// Clicks the answer a builder looking at `seen` gives.
void ClickAnswer(CalibrationWindow* wizard, const Frame& seen) {
    Calibration copy = wizard->Steps();
    const int before = copy.StepIndex();
    QVERIFY(test::AnswerFromSight(copy, seen).isEmpty());
    switch (wizard->Steps().Step()) {
    case CalibrationStep::Levels:
    case CalibrationStep::LayerLevels:
        Button(wizard, copy.StepIndex() > before &&
                               copy.ColumnsInverted() == wizard->Steps().ColumnsInverted() &&
                               copy.LayersInverted() == wizard->Steps().LayersInverted()
                           ? "Yes"
                           : "No")
            ->click();
        break;
    case CalibrationStep::Layer:
        for (int x = 0; x < 4; ++x) {
            if (copy.LayerFound(x) && !wizard->Steps().LayerFound(x)) {
                Button(wizard, qPrintable(QStringLiteral("Layer") + QChar(u'A' + x)))->click();
            }
        }
        break;
    case CalibrationStep::Column: {
        int led = -1;
        for (int y = 0; y < 16; ++y) {
            if (copy.ColumnFound(y) && !wizard->Steps().ColumnFound(y)) {
                led = 32 + y; // layer C's LED of that column, as good as any
            }
        }
        if (led < 0) {
            Button(wizard, "Nothing")->click();
            break;
        }
        auto* layers = wizard->findChild<FlatLayersView*>();
        QTest::mouseClick(layers, Qt::LeftButton, {}, layers->LedCentre(led).toPoint());
        break;
    }
    case CalibrationStep::Done:
        break;
    }
    QCOMPARE(wizard->Steps().StepIndex(), before + 1);
}

} // namespace

class TestCalibrationWindow : public QObject {
    Q_OBJECT

private slots:
    // The cube gets each step's frame; the answers clicked from what a
    // scrambled, common-cathode-columns-low cube shows find its profile; Back
    // takes one back; the result is saved as a profile file; after closing,
    // the editor's frame goes to the cube again.
    void findsAndSaves() {
        Editor e;
        FakeCube cube;
        QVERIFY(Inside(e.App).Cube.ConnectCube(cube.Path(), 115200));
        cube.SayBanner();
        QVERIFY(cube.WaitForPackets(1));
        CalibrationWindow* wizard = e.OpenWizard();
        QVERIFY(wizard);
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        QVERIFY(!Inside(e.App).Cube.ShowsOnCube());
        QCOMPARE(e.Questions.Shown, 0);
        QVERIFY(wizard->Question().contains(QStringLiteral("все светодиоды горят?")));

        const HardwareProfile receiver = DefaultHardwareProfile();
        const HardwareProfile wired = ScrambledCube();
        bool wentBack = false;
        while (wizard->Steps().Step() != CalibrationStep::Done) {
            const Frame step = wizard->Steps().StepFrame();
            QVERIFY2(cube.WaitUntil(
                         [&] { return !cube.Frames().empty() && cube.Frames().back() == step; }),
                     qPrintable(QStringLiteral("step %1").arg(wizard->Steps().StepIndex())));
            ClickAnswer(wizard, test::Seen(receiver, wired, step));
            if (!wentBack && wizard->Steps().StepIndex() == 8) {
                Button(wizard, "Back")->click();
                QCOMPARE(wizard->Steps().StepIndex(), 7);
                wentBack = true;
            }
        }
        QVERIFY(wizard->Profile() == wired);
        QVERIFY(Button(wizard, "Save")->isEnabled());

        const QString path = e.Folder.filePath(QStringLiteral("mine"));
        e.Questions.SavePaths << path;
        Button(wizard, "Save")->click();
        const QByteArray written = test::ReadFile(path + QStringLiteral(".cube.json"));
        const ProfileRead read = ReadHardwareProfile(written);
        QVERIFY2(read, qPrintable(read.message()));
        QVERIFY(*read == wired);

        // The test pattern: every LED on, through the profile found.
        cube.Forget();
        Button(wizard, "TestPattern")->click();
        QVERIFY(cube.WaitForPackets(1));
        QCOMPARE(test::FrameHex(test::Seen(receiver, wired, cube.Frames().front())),
                 QByteArray("ffffffffffffffff"));

        cube.Forget();
        wizard->close();
        QVERIFY(Inside(e.App).Cube.ShowsOnCube());
        QVERIFY(cube.WaitForPackets(1));
        QCOMPARE(cube.Frames().back(),
                 Inside(e.App).Frames.FrameAt(Inside(e.App).Display.ShownIndex()));
    }

    // Once every step is answered the table can be edited; an edit that
    // breaks the profile is told and nothing can be saved until it is mended.
    void tableEdits() {
        Editor e;
        CalibrationWindow wizard(Inside(e.App).Cube, e.Questions, DefaultHardwareProfile(), {},
                                 nullptr);
        wizard.AnswerYes(true);
        wizard.AnswerYes(true);
        for (int layer = 0; layer < 4; ++layer) {
            wizard.AnswerLayer(layer);
        }
        for (int k = 0; k < 16; ++k) {
            wizard.AnswerLed(k);
        }
        auto* table = wizard.findChild<QTableWidget*>(QStringLiteral("ProfileTable"));
        table->item(1, 0)->setText(QStringLiteral("D10")); // layer B on the chain's latch
        QVERIFY(!wizard.Profile());
        QVERIFY2(wizard.Remark().contains(QStringLiteral("layers[1]")),
                 qPrintable(wizard.Remark()));
        QVERIFY(!Button(&wizard, "Save")->isEnabled());
        table->item(1, 0)->setText(QStringLiteral("a5"));
        QVERIFY(wizard.Profile());
        QCOMPARE(wizard.Profile()->layers[1], ArduinoPin{19});
        QVERIFY(Button(&wizard, "Save")->isEnabled());
    }

    // Not connected: the wizard offers to write the receiver first, through
    // the hook it was given, with the profile it starts from.
    void offersTheReceiver() {
        Editor e;
        std::vector<HardwareProfile> written;
        HardwareProfile start = DefaultHardwareProfile();
        start.layers = {19, 18, 17, 16};
        CalibrationWindow wizard(
            Inside(e.App).Cube, e.Questions, start,
            {.WriteReceiver = [&](const HardwareProfile& profile) { written.push_back(profile); },
             .UseProfile = {}},
            nullptr);
        e.Questions.Answers << QMessageBox::Yes;
        wizard.OfferReceiver();
        QCOMPARE(e.Questions.Asked.size(), 1);
        QCOMPARE(written.size(), std::size_t{1});
        QVERIFY(written.front() == start);
        QVERIFY(Button(&wizard, "Connect")->isVisibleTo(&wizard));

        // From the menu, Yes leads to Записать в куб… with the receiver offered.
        Editor fromMenu;
        fromMenu.Questions.Answers << QMessageBox::Yes;
        QVERIFY(fromMenu.OpenWizard());
        QCOMPARE(fromMenu.Questions.UploadDialogs.size(), 1);
        QCOMPARE(fromMenu.Questions.UploadDialogs.front().Target, UploadTarget::Receiver);
        QVERIFY(fromMenu.Questions.Told.isEmpty());

        // Without a hook, the command that writes it is told.
        Editor plain;
        plain.Questions.Answers << QMessageBox::Yes;
        CalibrationWindow unhooked(Inside(plain.App).Cube, plain.Questions, start, {}, nullptr);
        unhooked.OfferReceiver();
        QCOMPARE(plain.Questions.Told.size(), 1);
        QVERIFY(plain.Questions.Told.front().Text.contains(QLatin1String("--kind receiver")));
    }

    // Wires on D0/D1: no steps, the reason and the free pins; taking the
    // advice starts over from the moved profile.
    void serialLine() {
        Editor e;
        HardwareProfile start = DefaultHardwareProfile();
        start.layers = {0, 1, 16, 17};
        CalibrationWindow wizard(Inside(e.App).Cube, e.Questions, start, {}, nullptr);
        QVERIFY2(wizard.Remark().contains(QStringLiteral("D2, D3")), qPrintable(wizard.Remark()));
        QVERIFY(!Button(&wizard, "Yes")->isVisibleTo(&wizard));
        QVERIFY(Button(&wizard, "Advice")->isVisibleTo(&wizard));
        Button(&wizard, "Advice")->click();
        QCOMPARE(wizard.Steps().Start().layers, (std::array<ArduinoPin, 4>{2, 3, 16, 17}));
        QVERIFY(Button(&wizard, "Yes")->isVisibleTo(&wizard));
        QVERIFY(wizard.Remark().isEmpty());
    }
};

QTEST_MAIN(TestCalibrationWindow)
#include "tst_calibrationwindow.moc"
