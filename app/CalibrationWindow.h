#pragma once

// Куб → Настройка куба…: the calibration wizard. It takes the cube over the
// live link while it is open (the editor's frames stop going to it), lights
// each step of a Calibration through the receiver written with the starting
// profile, and takes the builder's answers: yes or no, a layer letter, an LED
// clicked on the flat view of the layers or in the 3D view, or "ничего".
// Beside the steps: a picture of the wiring found so far (pins to LEDs), the
// profile as a table the user can still edit once every step is answered,
// the wiring tests run through it, saving it as a *.cube.json and writing the
// receiver with it.

#include "device/Calibration.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace dover {

class CubeView;
class Dialogs;
class FlatLayersView;
class LiveCube;
class WiringPicture;

// What the wizard cannot do itself.
struct CalibrationHooks {
    // Writes the receiver made for `profile` into the cube (the upload
    // dialog); the link comes back by itself once it is written. Empty: the
    // wizard tells the command that does it.
    std::function<void(const HardwareProfile&)> WriteReceiver;
    // Takes the profile found as the one the editor uses. Empty: only saving.
    std::function<void(const HardwareProfile&)> UseProfile;
};

class CalibrationWindow : public QDialog {
    Q_OBJECT

public:
    // How long each frame of a test pattern stays on the cube.
    static constexpr int TestStepMs = 500;

    // `start`: the profile the receiver in the cube was written with.
    CalibrationWindow(LiveCube& cube, Dialogs& dialogs, const HardwareProfile& start,
                      CalibrationHooks hooks, QWidget* parent);
    ~CalibrationWindow() override;

    // Without a connected cube: offers to write the receiver first. Called
    // once the window is shown.
    void OfferReceiver();

    const Calibration& Steps() const { return Wizard; }
    // The profile as the table holds it: the one found so far, with the
    // user's edits once every step is answered; nothing while an edit is bad.
    std::optional<HardwareProfile> Profile() const;
    // What the window says under the answers (a refused answer, a warning).
    QString Remark() const;
    QString Question() const;

    // What the buttons do.
    void AnswerYes(bool yes);
    void AnswerLayer(int layer);
    void AnswerLed(std::optional<int> led);
    void Back();
    void StartOver(const HardwareProfile& start);
    void RunTestPattern();
    bool IsTesting() const { return TestTimer.isActive(); }
    // Сохранить…: the save dialog, then the file. False when cancelled or
    // not written (told in a box).
    bool Save();
    void WriteReceiver();

protected:
    void changeEvent(QEvent* event) override;
    // Shown, the window takes the cube over; hidden (closed), it gives it back
    // to the editor.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Answered(const QString& refused);
    void ShowStep();
    void SendStep();
    void FillTable();
    void TableEdited();
    void StepTest();
    void ShowTexts();
    void WatchLink();
    void TakeCube();
    void GiveCubeBack();

    LiveCube& Cube;
    Dialogs& Questions;
    CalibrationHooks Hooks;
    Calibration Wizard;
    SerialLineAdvice Advice;
    std::optional<HardwareProfile> Edited; // the table's profile, once done
    QString Said;
    bool Holding = false;    // the cube shows the wizard's frames, not the editor's
    bool WasShowing = false; // and showed the editor's before
    bool WasConnected = false;
    bool Filling = false;

    QLabel* StepLabel = nullptr;
    QLabel* QuestionLabel = nullptr;
    QLabel* RemarkLabel = nullptr;
    QLabel* LinkLabel = nullptr;
    QLabel* NoteLabel = nullptr;
    QWidget* YesNoRow = nullptr;
    QWidget* LayerRow = nullptr;
    QWidget* ColumnRow = nullptr;
    QPushButton* YesButton = nullptr;
    QPushButton* NoButton = nullptr;
    std::vector<QPushButton*> LayerButtons;
    QPushButton* NothingButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* StartOverButton = nullptr;
    QPushButton* TestButton = nullptr;
    QPushButton* AdviceButton = nullptr;
    QPushButton* ConnectButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* WriteButton = nullptr;
    QPushButton* UseButton = nullptr;
    QPushButton* CloseButton = nullptr;
    FlatLayersView* Layers = nullptr;
    CubeView* View = nullptr;
    WiringPicture* Picture = nullptr;
    QTableWidget* Table = nullptr;
    QComboBox* LayerLevel = nullptr;
    QComboBox* ColumnLevel = nullptr;
    QLabel* LayerLevelLabel = nullptr;
    QLabel* ColumnLevelLabel = nullptr;

    QTimer TestTimer;
    std::vector<Frame> TestFrames;
    std::size_t TestIndex = 0;
    QTimer LinkTimer;
};

// The wiring as a picture: the sixteen columns seen from above (the back row
// at the top), each with its pin or chain output, and the four layers with
// their pins; the places not known yet are drawn dimmed.
class WiringPicture : public QWidget {
    Q_OBJECT

public:
    explicit WiringPicture(QWidget* parent = nullptr);
    void ShowProfile(const HardwareProfile& profile, std::vector<bool> knownColumns,
                     std::vector<bool> knownLayers);
    QSize sizeHint() const override { return {300, 230}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HardwareProfile Shown;
    std::vector<bool> ColumnsKnown = std::vector<bool>(16, true);
    std::vector<bool> LayersKnown = std::vector<bool>(4, true);
};

} // namespace dover
