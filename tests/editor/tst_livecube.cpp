// The editor with a fake cube on a pseudo-terminal: what the cube is sent for
// clicks, strokes, undo, frame changes, playback ticks and the 3D preview;
// the link in the status bar; a cube that never answers, one that never
// reads, one that is unplugged; the menu Куб, its connect dialog and the
// settings it fills; the wiring tests.
#include "EditorFixture.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FakeCube.h"
#include "tests/support/FrameHex.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// Connects the editor to `cube`, which answers at once; the frame the editor
// shows arrives first, and is then forgotten.
bool Connect(Editor& editor, FakeCube& cube) {
    if (!Inside(editor.App).Cube.ConnectCube(cube.Path(), DefaultBaudRate) || !cube.SayBanner()) {
        return false;
    }
    const bool answered = cube.WaitUntil([&] { return cube.Frames().size() == 1; });
    cube.Forget();
    return answered && Inside(editor.App).Cube.Link.State() == LinkState::Answered;
}

// One step done as the user does it: "toggle N", "stroke N M …", "undo",
// "redo", "insert", "previous", "next", or the menu's "fill".
void RunStep(Editor& editor, const QString& step) {
    const QStringList words = step.split(u' ');
    QList<int> numbers;
    for (const QString& word : words.mid(1)) {
        numbers << word.toInt();
    }
    const QString& name = words.first();
    if (name == QLatin1String("toggle")) {
        editor.Click(LedPoint(editor, numbers.first()));
    } else if (name == QLatin1String("stroke")) {
        Stroke(editor, numbers);
    } else if (name == QLatin1String("undo")) {
        QTest::keyClick(Inside(editor.App).Window.get(), Qt::Key_Z, Qt::ControlModifier);
    } else if (name == QLatin1String("redo")) {
        QTest::keyClick(Inside(editor.App).Window.get(), Qt::Key_Y, Qt::ControlModifier);
    } else if (name == QLatin1String("insert")) {
        QTest::keyClick(Inside(editor.App).Window.get(), Qt::Key_Insert);
    } else if (name == QLatin1String("previous")) {
        editor.Press(PreviousButton);
    } else if (name == QLatin1String("next")) {
        editor.Press(NextButton);
    } else if (name == QLatin1String("fill")) {
        ActionOf(editor, "&Заполнить кадр")->trigger();
    } else {
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

// An animation of three frames with LED n lit in frame n, frame 0 being edited.
void ThreeFrames(Editor& editor) {
    for (const char* step :
         {"toggle 0", "insert", "toggle 1", "insert", "toggle 2", "previous", "previous"}) {
        RunStep(editor, QString::fromLatin1(step));
    }
}

const QString Led0 = QStringLiteral("0100000000000000");
const QString Led1 = QStringLiteral("0200000000000000");
const QString Led2 = QStringLiteral("0400000000000000");
const QString Dark = QStringLiteral("0000000000000000");

} // namespace

class TestLiveCube : public EditorTestCase {
    Q_OBJECT

private slots:
    // Every frame the editor shows goes to the cube once, in order.
    void editsSendTheShownFrame_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");
        QTest::addRow("a click") << QStringList{"toggle 0"} << QStringList{Led0};
        QTest::addRow("LED 63 and bit 7 of a byte")
            << QStringList{"toggle 63", "toggle 7"}
            << QStringList{"0000000000000080", "8000000000000080"};
        QTest::addRow("a stroke, LED by LED")
            << QStringList{"stroke 0 1 2"}
            << QStringList{Led0, "0300000000000000", "0700000000000000"};
        QTest::addRow("undo and redo") << QStringList{"toggle 5", "undo", "redo"}
                                       << QStringList{"2000000000000000", Dark, "2000000000000000"};
        QTest::addRow("frame changes") << QStringList{"toggle 0", "insert", "previous", "next"}
                                       << QStringList{Led0, Dark, Led0, Dark};
        QTest::addRow("a menu command") << QStringList{"fill"} << QStringList{"ffffffffffffffff"};
    }
    void editsSendTheShownFrame() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        for (const QString& step : steps) {
            RunStep(*Ed, step);
        }
        QVERIFY(cube.WaitForPackets(static_cast<std::size_t>(sent.size())));
        QTest::qWait(50); // nothing more comes
        cube.Read();
        QCOMPARE(FramesHex(cube.Frames()), sent);
        QCOMPARE(cube.Hellos(), 0);
    }

    // Each tick of playback sends the frame it shows; stopping sends the frame
    // being edited again.
    void playbackSendsOnePerTick() {
        ThreeFrames(*Ed);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000")); // no tick of its own
        Ed->Press(PlayButton);
        for (int tick = 0; tick < 5; ++tick) {
            Ed->App.Dispatch(EventKind::Timer, -1, SubKind::Other);
        }
        Ed->Press(PlayButton);
        QVERIFY(cube.WaitForPackets(6));
        QTest::qWait(50);
        cube.Read();
        QCOMPARE(FramesHex(cube.Frames()), QStringList({Led0, Led1, Led2, Led0, Led1, Led0}));
    }

    // On the real timer at the shortest frame time, as many frames as ticks,
    // each the one its tick showed.
    void playbackOnTheTimer() {
        ThreeFrames(*Ed);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("0"));
        std::vector<std::size_t> shown;
        QObject::connect(&Inside(Ed->App).Player.WindowTimer(), &QTimer::timeout,
                         Inside(Ed->App).Window.get(),
                         [&] { shown.push_back(Inside(Ed->App).Display.ShownIndex()); });
        Ed->Press(PlayButton);
        QVERIFY(cube.WaitUntil([&] { return shown.size() >= 60; }));
        Ed->Press(PlayButton);
        QVERIFY(cube.WaitForPackets(shown.size() + 1));
        QTest::qWait(50);
        cube.Read();
        QStringList expected;
        for (const std::size_t index : shown) {
            expected.append(QString::fromLatin1(FrameHex(Inside(Ed->App).Frames.FrameAt(index))));
        }
        expected.append(Led0);
        QCOMPARE(FramesHex(cube.Frames()), expected);
        QCOMPARE(Inside(Ed->App).Cube.Link.FramesDropped(), std::uint64_t{0});
    }

    // The 3D preview's frames go to the cube, and then the frame being edited.
    void previewFramesReachTheCube() {
        ThreeFrames(*Ed);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        Inside(Ed->App).Ui.SetChecked(PreviewCheckBox, true);
        Inside(Ed->App).Player.RunPreview = [this](std::span<const std::uint8_t>,
                                                   std::span<const FrameDuration>, int) {
            for (const std::size_t frame : std::initializer_list<std::size_t>{0, 1, 2, 0}) {
                Inside(Ed->App).Display.ShowPlayedFrame(frame);
            }
        };
        Ed->Press(PlayButton);
        QVERIFY(cube.WaitForPackets(5));
        QCOMPARE(FramesHex(cube.Frames()), QStringList({Led0, Led1, Led2, Led0, Led0}));
    }

    // The link in the status bar, from connecting to disconnecting; a cube
    // that does not answer still gets the frames.
    void linkInTheStatusBar_data() {
        QTest::addColumn<bool>("answers");
        QTest::addRow("the cube answers") << true;
        QTest::addRow("the cube does not answer") << false;
    }
    void linkInTheStatusBar() {
        QFETCH(bool, answers);
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(), QString());
        FakeCube cube;
        RunStep(*Ed, "toggle 9");
        QVERIFY(Inside(Ed->App).Cube.ConnectCube(cube.Path(), DefaultBaudRate));
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(),
                 QStringLiteral("Куб: %1 — подключение…").arg(cube.Path()));
        if (answers) {
            cube.SayBanner();
        }
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 1; }, BannerWaitMs + 3000));
        QCOMPARE(FramesHex(cube.Frames()), QStringList{"0002000000000000"});
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(),
                 answers ? QStringLiteral("Куб: %1 — D444 1 receiver").arg(cube.Path())
                         : QStringLiteral("Куб не отвечает"));
        QCOMPARE(cube.Hellos(), answers ? 0 : 1);
        RunStep(*Ed, "toggle 9");
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 2; }));
        QCOMPARE(Inside(Ed->App).Window->width(), 402); // the long text does not widen the window

        ActionOf(*Ed, "&Отключить")->trigger();
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(), QStringLiteral("Куб отключён"));
        RunStep(*Ed, "toggle 9");
        QTest::qWait(50);
        cube.Read();
        QCOMPARE(cube.Frames().size(), std::size_t{2});
        QCOMPARE(Ed->Dialogs.Shown, 0);
    }

    // The cable pulled: one message (a box only while editing), the link shown
    // closed, editing goes on, and connecting again from the menu works.
    void unplugged_data() {
        QTest::addColumn<bool>("playing");
        QTest::addRow("while editing") << false;
        QTest::addRow("while playing") << true;
    }
    void unplugged() {
        QFETCH(bool, playing);
        ThreeFrames(*Ed);
        auto cube = std::make_unique<FakeCube>();
        const QString path = cube->Path();
        QVERIFY(Connect(*Ed, *cube));
        if (playing) {
            Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("0"));
            Ed->Press(PlayButton);
        }
        cube->Unplug();
        QVERIFY(QTest::qWaitFor([&] { return !Inside(Ed->App).Cube.IsConnected(); }, 5000));
        QTest::qWait(100);
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(), QStringLiteral("Куб отключён"));
        QVERIFY2(Inside(Ed->App).Ui.Message().contains(path),
                 qPrintable(Inside(Ed->App).Ui.Message()));
        QCOMPARE(Ed->Dialogs.Told.size(), playing ? 0 : 1);
        if (!playing) {
            QCOMPARE(Ed->Dialogs.Told.first().Text, Inside(Ed->App).Ui.Message());
            QCOMPARE(Ed->Dialogs.Told.first().Icon, QMessageBox::Warning);
        }
        QCOMPARE(Inside(Ed->App).Player.IsPlaying(), playing);
        if (playing) {
            Ed->Press(PlayButton);
        }
        RunStep(*Ed, "toggle 3");
        QCOMPARE(Ed->CurrentBytes(), FrameFromHex("0900000000000000"));
        QVERIFY(!ActionOf(*Ed, "&Отключить")->isEnabled());

        FakeCube next;
        Ed->Dialogs.PortChoices = {PortChoice{next.Path(), DefaultBaudRate}};
        ActionOf(*Ed, "&Подключить…")->trigger();
        next.SayBanner();
        QVERIFY(next.WaitUntil([&] { return next.Frames().size() == 1; }));
        QCOMPARE(FramesHex(next.Frames()), QStringList{"0900000000000000"});
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(),
                 QStringLiteral("Куб: %1 — D444 1 receiver").arg(next.Path()));
        QCOMPARE(Ed->Dialogs.Told.size(), playing ? 0 : 1);
    }

    // A cube that reads nothing: playback's ticks do not wait for it, and
    // once it reads again it ends on the frame the editor shows.
    void cubeThatNeverReadsNeverHoldsTheEditor() {
        ThreeFrames(*Ed);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000")); // ticks by hand
        Ed->Press(PlayButton);
        // Enough ticks to fill the terminal several times over (12 bytes each).
        constexpr int Ticks = 6000;
        std::vector<double> ms;
        ms.reserve(Ticks);
        QElapsedTimer clock;
        for (int tick = 0; tick < Ticks; ++tick) {
            clock.start();
            Ed->App.Dispatch(EventKind::Timer, -1, SubKind::Other);
            QCoreApplication::processEvents();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        qInfo("tick with the event loop's turn, the cube not reading: median %.4f ms, "
              "99th percentile %.4f ms, longest %.4f ms; %llu frames dropped",
              sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(),
              static_cast<unsigned long long>(Inside(Ed->App).Cube.Link.FramesDropped()));
        QVERIFY(Inside(Ed->App).Cube.Link.FramesDropped() > 0);
        QVERIFY(sorted[sorted.size() / 2] < 10.0); // generous: the goal is under 1 ms
        QVERIFY(sorted.back() < 1000.0);
        QVERIFY(Inside(Ed->App).Cube.IsConnected());

        // The last tick showed frame (2 + Ticks - 1) mod 3 … then stop: frame 0.
        Ed->Press(PlayButton);
        QVERIFY(cube.WaitUntil(
            [&] {
                cube.Read();
                return Inside(Ed->App).Cube.Link.QueuedBytes() == 0 && !cube.Frames().empty() &&
                       FramesHex({cube.Frames().back()}).first() == Led0;
            },
            10000));
    }

    // Подключить… offers the ports found and starts from what was chosen last;
    // a choice is remembered in the settings, and Cancel changes nothing.
    void dialogChoicesReachSettings() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("dover444.conf")), QSettings::IniFormat);
        ScriptedDialogs dialogs;
        Application app(dialogs, &settings);
        QVERIFY(app.StartUp());
        FakeCube cube;
        const auto chooseAndConnect = [&] { Inside(app).Actions.Find("&Подключить…")->trigger(); };

        dialogs.PortChoices = {PortChoice{cube.Path(), 57600}};
        chooseAndConnect();
        QCOMPARE(dialogs.PortDialogs.size(), 1);
        const ShownPortDialog& first = dialogs.PortDialogs.first();
        QCOMPARE(first.Preset.BaudRate, DefaultBaudRate);
        QCOMPARE(first.Preset.Path, first.Found.isEmpty() ? QString() : first.Found.first());
        QCOMPARE(first.MinBaud, 9600);
        QCOMPARE(first.MaxBaud, 2000000);
        QCOMPARE(settings.value(QStringLiteral("Cube/Port")).toString(), cube.Path());
        QCOMPARE(settings.value(QStringLiteral("Cube/BaudRate")).toInt(), 57600);
        QVERIFY(Inside(app).Cube.IsConnected());
        QCOMPARE(Inside(app).Cube.Link.Path(), cube.Path());

        chooseAndConnect(); // cancelled
        QCOMPARE(dialogs.PortDialogs.size(), 2);
        QCOMPARE(dialogs.PortDialogs.last().Preset, (PortChoice{cube.Path(), 57600}));
        QVERIFY(Inside(app).Cube.IsConnected());
        QCOMPARE(settings.value(QStringLiteral("Cube/BaudRate")).toInt(), 57600);

        // A path that does not open is remembered all the same, and told why;
        // the link that works stays.
        dialogs.PortChoices = {PortChoice{QStringLiteral("/dev/ttyNoSuchPort7"), 9600}};
        chooseAndConnect();
        QVERIFY(Inside(app).Cube.IsConnected());
        QCOMPARE(Inside(app).Cube.Link.Path(), cube.Path());
        QCOMPARE(dialogs.Told.size(), 1);
        QVERIFY(dialogs.Told.first().Text.contains(QStringLiteral("/dev/ttyNoSuchPort7")));
        QVERIFY(Inside(app).Ui.CubeStatus().contains(cube.Path()));
        QCOMPARE(settings.value(QStringLiteral("Cube/Port")).toString(),
                 QStringLiteral("/dev/ttyNoSuchPort7"));
        app.ShutDown();
    }

    // What the connect call itself refuses, before any port is touched.
    void connectRefuses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("says");
        QTest::addRow("no port") << "" << DefaultBaudRate << "Не указан порт";
        QTest::addRow("too slow") << "/dev/ttyUSB0" << 4800 << "4800";
        QTest::addRow("too fast") << "/dev/ttyUSB0" << 2000001 << "2000001";
    }
    void connectRefuses() {
        QFETCH(QString, path);
        QFETCH(int, rate);
        QFETCH(QString, says);
        QVERIFY(!Inside(Ed->App).Cube.ConnectCube(path, rate));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY2(Ed->Dialogs.Told.first().Text.contains(says),
                 qPrintable(Ed->Dialogs.Told.first().Text));
        QVERIFY(!Inside(Ed->App).Cube.IsConnected());
    }

    // A port that does not open, or a call refused before any port is
    // touched, leaves a working link as it was: the cube still follows the
    // edits, and the status bar still names it.
    void failedConnectKeepsTheLink_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("says");
        QTest::addRow("mistyped port") << "/dev/ttyUSB-no-such" << DefaultBaudRate << "не найден";
        QTest::addRow("not a port") << "/dev/null" << DefaultBaudRate << "/dev/null";
        QTest::addRow("no port") << "" << DefaultBaudRate << "Не указан порт";
        QTest::addRow("bad rate") << "/dev/ttyUSB0" << 4800 << "4800";
    }
    void failedConnectKeepsTheLink() {
        QFETCH(QString, path);
        QFETCH(int, rate);
        QFETCH(QString, says);
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        const QString status = Inside(Ed->App).Ui.CubeStatus();
        QVERIFY(!Inside(Ed->App).Cube.ConnectCube(path, rate));
        QCOMPARE(Ed->Dialogs.Told.size(), 1);
        QVERIFY2(Ed->Dialogs.Told.first().Text.contains(says),
                 qPrintable(Ed->Dialogs.Told.first().Text));
        QVERIFY(Inside(Ed->App).Cube.IsConnected());
        QCOMPARE(Inside(Ed->App).Cube.Link.Path(), cube.Path());
        QCOMPARE(Inside(Ed->App).Ui.CubeStatus(), status);
        RunStep(*Ed, "toggle 0");
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 1; }));
        QCOMPARE(FramesHex(cube.Frames()), QStringList{Led0});

        // The same port again is a new connection to it, not a second opener.
        cube.Forget();
        QVERIFY(Inside(Ed->App).Cube.ConnectCube(cube.Path(), DefaultBaudRate));
        QVERIFY(cube.SayBanner());
        QVERIFY(cube.WaitUntil([&] { return cube.Frames().size() == 1; }));
        QCOMPARE(FramesHex(cube.Frames()), QStringList{Led0});
        QVERIFY(QTest::qWaitFor(
            [&] { return Inside(Ed->App).Cube.Link.State() == LinkState::Answered; }, 3000));
    }

    // Показывать на кубе: off, the cube keeps what it has; on again, it gets
    // the frame shown. The menu's commands act only when they can.
    void showOnCubeAndTheMenu() {
        QAction* show = ActionOf(*Ed, "Показывать на &кубе");
        QAction* test = ActionOf(*Ed, "Все &включены");
        QVERIFY(ActionOf(*Ed, "&Подключить…")->isEnabled());
        for (QAction* action : {ActionOf(*Ed, "&Отключить"), show, test}) {
            QVERIFY(!action->isEnabled());
        }
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        QVERIFY(show->isEnabled() && show->isCheckable() && show->isChecked());
        QVERIFY(test->isEnabled());

        show->trigger();
        QVERIFY(!show->isChecked());
        RunStep(*Ed, "toggle 0");
        RunStep(*Ed, "toggle 1");
        show->trigger();
        QVERIFY(show->isChecked());
        RunStep(*Ed, "toggle 2");
        QVERIFY(cube.WaitForPackets(2));
        QTest::qWait(50);
        cube.Read();
        QCOMPARE(FramesHex(cube.Frames()), QStringList({"0300000000000000", "0700000000000000"}));

        RunStep(*Ed, "insert");
        Ed->Press(PlayButton);
        QVERIFY(!test->isEnabled());
        QVERIFY(!ActionOf(*Ed, "&Подключить…")->isEnabled());
        QVERIFY(show->isEnabled());
        Ed->Press(PlayButton);
        QVERIFY(test->isEnabled());
    }

    // The wiring tests from the menu: plain frames, a step at a time; a test of
    // several frames ends on the frame the editor shows, and an edit ends it
    // at once.
    void wiringTests() {
        RunStep(*Ed, "toggle 5");
        FakeCube cube;
        QVERIFY(Connect(*Ed, cube));
        ActionOf(*Ed, "Все &включены")->trigger();
        QVERIFY(cube.WaitForPackets(1));
        QCOMPARE(FramesHex(cube.Frames()), QStringList{"ffffffffffffffff"});
        QTest::qWait(LiveCube::TestStepMs + 200);
        cube.Read();
        QCOMPARE(cube.Frames().size(), std::size_t{1}); // it stays

        cube.Forget();
        ActionOf(*Ed, "По &слоям")->trigger();
        QVERIFY(cube.WaitForPackets(5, 4 * LiveCube::TestStepMs + 3000));
        QCOMPARE(FramesHex(cube.Frames()),
                 QStringList({"ffff000000000000", "0000ffff00000000", "00000000ffff0000",
                              "000000000000ffff", "2000000000000000"}));

        cube.Forget();
        ActionOf(*Ed, "По с&толбцам")->trigger();
        QVERIFY(cube.WaitForPackets(2, LiveCube::TestStepMs + 3000));
        RunStep(*Ed, "toggle 5");
        QTest::qWait(LiveCube::TestStepMs + 200);
        cube.Read();
        QCOMPARE(FramesHex(cube.Frames()),
                 QStringList({"0100010001000100", "0200020002000200", Dark}));
        QVERIFY(!Inside(Ed->App).Cube.IsTesting());
    }
};

QTEST_MAIN(TestLiveCube)
#include "tst_livecube.moc"
