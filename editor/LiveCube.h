#pragma once

// The real cube on the serial link, as one of the editor's frame viewers:
// every frame the display shows (an edit, undo or redo, a move, a playback
// tick, a frame of the 3D preview) goes to the cube once, while "Показывать
// на кубе" is on. Behind the menu Куб: connecting (the connect dialog, the
// port and rate remembered in the settings), disconnecting, and the wiring
// tests. The link's state stands in the status bar; a fault that closes it is
// told there, and in a message box unless the user is playing. Editing never
// waits for the cube.

#include "device/CubeLink.h"
#include "device/TestPatterns.h"
#include "dialogs/Dialogs.h"
#include "editor/EditorDisplay.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <vector>

class QSettings;

namespace dover {

class Widgets;

// The ports the system has now, by path.
QList<FoundPort> FoundPorts();

class LiveCube {
    Q_DECLARE_TR_FUNCTIONS(dover::LiveCube)

public:
    // How long each frame of a test of several frames stays on the cube.
    static constexpr int TestStepMs = 500;

    // `settings` keeps the port and rate last chosen; none keeps nothing.
    LiveCube(EditorDisplay& display, Widgets& widgets, Dialogs& dialogs, QSettings* settings);
    ~LiveCube();
    LiveCube(const LiveCube&) = delete;
    LiveCube& operator=(const LiveCube&) = delete;

    // Подключить…: the connect dialog with the ports found, preset with the
    // port and rate last chosen (else the first port found, 115200 baud); the
    // choice is remembered, then connected to.
    void ChooseAndConnect();
    // Connects to `path` at `baudRate`, closing any link open before. A rate
    // out of range or a port that cannot be opened is told in a message box,
    // and false returned; a link open before then stays as it was. Once connected, "Показывать на кубе" is on and the
    // frame the editor shows goes to the cube.
    bool ConnectCube(const QString& path, int baudRate);
    // Отключить.
    void DisconnectCube();
    bool IsConnected() const { return Link.IsOpen(); }

    // Показывать на кубе: whether the frames the editor shows go to the cube.
    // Turned on, the cube gets the frame shown now.
    bool ShowsOnCube() const { return Showing; }
    void SetShowOnCube(bool on);

    // Тест: the pattern's frames go to the cube, TestStepMs apart. A pattern
    // of several frames ends with the frame the editor shows; one of a single
    // frame stays. The next frame the editor shows ends the test.
    void RunTest(TestPattern pattern);
    bool IsTesting() const { return TestTimer.isActive(); }

    // The status bar's text for the link.
    QString StatusText() const;
    // What the connect dialog starts from.
    PortChoice DialogPreset(const QList<FoundPort>& found) const;

    CubeLink Link;

private:
    void ShowOnCube(const ShownFrame& shown);
    void SendShownFrame();
    void StepTest();
    void StopTest();
    void ShowLinkState();
    void LinkLost(const QString& reason);

    EditorDisplay& Display;
    Widgets& Ui;
    Dialogs& Questions;
    QSettings* Settings;
    int ViewerKey = 0;
    bool Showing = false;
    bool Tried = false; // a connection was made or tried since start
    QTimer TestTimer;
    std::vector<Frame> TestFrames;
    std::size_t TestStep = 0;
};

} // namespace dover
