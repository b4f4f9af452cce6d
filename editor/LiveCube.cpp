/*
 * Sends the frames the editor shows to the cube over the serial link, and runs the wiring tests.
 * The constructor registers a frame viewer with the display and the destructor removes it. Each
 * frame the display reports first stops any running test, then goes to the link while Showing is
 * on. ConnectCube checks the path and rate before opening the link; a successful open turns
 * Showing on and sends the frame shown now. A test sends its frames one per timer tick and, after
 * the last, puts the shown frame back if Showing is on. Every link change refreshes the status
 * text and the display's controls.
 */
#include "editor/LiveCube.h"

#include "editor/Widgets.h"
#include "model/FrameStore.h"

#include <QSerialPortInfo>
#include <QSettings>

#include <algorithm>

namespace dover {

namespace {

const QString PortKey = QStringLiteral("Cube/Port");
const QString BaudKey = QStringLiteral("Cube/BaudRate");

} // namespace

// The description gets the manufacturer appended unless it already contains it: description "USB
// Serial" with manufacturer "M" gives "USB Serial, M", and an empty description gives just "M".
// The list is sorted by path, so the dialog's order does not depend on the system's enumeration
// order.
QList<FoundPort> FoundPorts() {
    QList<FoundPort> found;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        QString about = port.description();
        if (!port.manufacturer().isEmpty() && !about.contains(port.manufacturer())) {
            about = about.isEmpty() ? port.manufacturer()
                                    : about + QStringLiteral(", ") + port.manufacturer();
        }
        found.append({port.systemLocation(), about});
    }
    std::sort(found.begin(), found.end(),
              [](const FoundPort& a, const FoundPort& b) { return a.Path < b.Path; });
    return found;
}

LiveCube::LiveCube(EditorDisplay& display, Widgets& widgets, Dialogs& dialogs, QSettings* settings)
    : Display(display), Ui(widgets), Questions(dialogs), Settings(settings) {
    // The key is kept so the destructor can remove this viewer; otherwise the display would call
    // into a destroyed LiveCube.
    ViewerKey = Display.AddFrameViewer([this](const ShownFrame& shown) { ShowOnCube(shown); });
    TestTimer.setInterval(TestStepMs);
    // The timer itself is the connection's context, so the connection ends when the timer is
    // destroyed.
    QObject::connect(&TestTimer, &QTimer::timeout, &TestTimer, [this] { StepTest(); });
    Link.Changed = [this] { ShowLinkState(); };
    Link.Lost = [this](const QString& reason) { LinkLost(reason); };
}

LiveCube::~LiveCube() {
    Display.RemoveFrameViewer(ViewerKey);
}

// The saved port wins, then the first port found. A saved rate outside MinBaudRate to MaxBaudRate,
// for example a corrupted 99999999, falls back to DefaultBaudRate.
PortChoice LiveCube::DialogPreset(const QList<FoundPort>& found) const {
    PortChoice preset{QString(), DefaultBaudRate};
    if (Settings != nullptr) {
        preset.Path = Settings->value(PortKey).toString();
        preset.BaudRate = Settings->value(BaudKey, DefaultBaudRate).toInt();
    }
    if (preset.Path.isEmpty() && !found.isEmpty()) {
        preset.Path = found.first().Path;
    }
    if (preset.BaudRate < MinBaudRate || preset.BaudRate > MaxBaudRate) {
        preset.BaudRate = DefaultBaudRate;
    }
    return preset;
}

void LiveCube::ChooseAndConnect() {
    const QList<FoundPort> found = FoundPorts();
    const std::optional<PortChoice> choice =
        Questions.ChoosePort(Ui.Window(), found, DialogPreset(found), MinBaudRate, MaxBaudRate);
    if (!choice) {
        return;
    }
    if (Settings != nullptr) {
        Settings->setValue(PortKey, choice->Path);
        Settings->setValue(BaudKey, choice->BaudRate);
    }
    ConnectCube(choice->Path, choice->BaudRate);
}

bool LiveCube::ConnectCube(const QString& path, int baudRate) {
    StopTest();
    // Once set, a closed link shows "Куб отключён" in the status bar instead of nothing.
    Tried = true;
    QString why;
    if (path.trimmed().isEmpty()) {
        why = tr("Не указан порт куба.");
    } else if (baudRate < MinBaudRate || baudRate > MaxBaudRate) {
        why = tr("Скорость %1 бод не подходит: возможна от %2 до %3.")
                  .arg(baudRate)
                  .arg(MinBaudRate)
                  .arg(MaxBaudRate);
    } else {
        // An empty reason from Open means the link opened; any text is the failure to show.
        why = Link.Open(path, baudRate);
    }
    if (!why.isEmpty()) {
        // A link already working stays: a mistyped port must not drop the cube.
        ShowLinkState();
        Questions.Tell(Ui.Window(), tr("Куб"), why, QMessageBox::Warning);
        return false;
    }
    // A successful connect turns showing on even if the user had it off.
    Showing = true;
    SendShownFrame();
    ShowLinkState();
    if (!Link.Remark().isEmpty()) {
        Ui.ShowMessage(tr("Куб: %1").arg(Link.Remark()));
    }
    return true;
}

void LiveCube::DisconnectCube() {
    StopTest();
    Link.Close();
    ShowLinkState();
}

void LiveCube::SetShowOnCube(bool on) {
    if (on == Showing) {
        return;
    }
    Showing = on;
    if (on) {
        StopTest();
        SendShownFrame();
    }
    Display.RefreshControls();
}

void LiveCube::ShowOnCube(const ShownFrame& shown) {
    // Any frame the display shows ends a running test, even while showing on the cube is off.
    StopTest();
    if (Showing) {
        Link.Send(shown.Bytes);
    }
}

void LiveCube::SendShownFrame() {
    Link.Send(Display.Frames().FrameAt(Display.ShownIndex()));
}

void LiveCube::RunTest(TestPattern pattern) {
    StopTest();
    TestFrames = TestPatternFrames(pattern);
    TestStep = 0;
    // The first frame goes out at once. The timer runs only for patterns of several frames, so a
    // single-frame pattern stays on the cube.
    StepTest();
    if (TestFrames.size() > 1) {
        TestTimer.start();
    }
}

void LiveCube::StepTest() {
    // TestStep is the index of the next frame to send. With three frames, they go out at 0, 500
    // and 1000 ms, and the tick at 1500 ms stops the timer and restores the shown frame.
    if (TestStep < TestFrames.size()) {
        Link.Send(TestFrames[TestStep++]);
        return;
    }
    StopTest();
    if (Showing) {
        SendShownFrame();
    }
}

void LiveCube::StopTest() {
    TestTimer.stop();
}

QString LiveCube::StatusText() const {
    switch (Link.State()) {
    case LinkState::Closed:
        // Before any connection attempt, the status bar stays blank rather than reporting a
        // disconnect.
        return Tried ? tr("Куб отключён") : QString();
    case LinkState::Waiting:
        return tr("Куб: %1 — подключение…").arg(Link.Path());
    case LinkState::Answered:
        return tr("Куб: %1 — %2").arg(Link.Path(), Link.BannerText());
    case LinkState::Silent:
        return tr("Куб не отвечает");
    }
    return {};
}

void LiveCube::ShowLinkState() {
    Ui.SetCubeStatus(StatusText());
    Display.RefreshControls();
}

void LiveCube::LinkLost(const QString& reason) {
    StopTest();
    // The status bar always gets the reason; the box below is only added while editing.
    Ui.ShowMessage(reason);
    // A box would stop playback's flow and stand under the 3D preview; the
    // status bar says it there.
    if (Display.IsEditing()) {
        Questions.Tell(Ui.Window(), tr("Куб"), reason, QMessageBox::Warning);
    }
}

} // namespace dover
