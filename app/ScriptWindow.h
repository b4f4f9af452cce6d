#pragma once

// Эффекты → Скрипт…: a window of its own, beside the editor and non-modal,
// where an effect is written in JavaScript and seen at once. The code editor
// (line numbers, colours, its own undo) runs the script in the background
// (ScriptRun) ScriptPause after the last change, and the miniature cube plays
// the frames it made; an error is shown under the code with its line marked.
// Ctrl+S keeps the script in the animation (an undo step; a project save
// writes it), Вставить puts its frames after the current frame, and the menus
// open and save .js files, the project's scripts and the examples the
// program carries.

#include "files/ProjectScripts.h"
#include "model/Frame.h"
#include "model/FrameTiming.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QLineEdit;

namespace dover {

class Animation;
class CodeEditor;
class CubeView;
class Dialogs;
class ScriptRun;

// How long typing must pause before the script runs again.
inline constexpr std::chrono::milliseconds ScriptPause{300};

// An example script the program carries (examples/scripts/, embedded).
struct ScriptExample {
    QString path;  // in the resources
    QString title; // for the menu, in the interface's language
};
// Every example, in the menu's order.
std::vector<ScriptExample> ScriptExamples();

class ScriptWindow : public QMainWindow {
    Q_OBJECT

public:
    // Puts `frames` (with their own durations, or none) after the current
    // frame as one undo step named `text`; false when they could not go in.
    using InsertFunction =
        std::function<bool(std::vector<std::uint8_t> frames, std::vector<FrameDuration> durations,
                           const QString& text)>;

    ScriptWindow(Animation& document, Dialogs& dialogs, InsertFunction insert);
    ~ScriptWindow() override;

    // Shows the window and brings it to the front; the first time beside
    // `editor`.
    void Open(const QWidget& editor);

    // The script as the window holds it now.
    ProjectScript Script() const;
    // Puts `script` in the window: the code replaces the text as one step of
    // the code editor's undo, so nothing typed is lost.
    void SetScript(const ProjectScript& script);

    // Ctrl+S: the script kept in the animation under its name, an undo step.
    void KeepScript();
    // Вставить: the frames of the script as it is now after the current frame,
    // with the script kept, as one undo step. A run under way or due is
    // waited for.
    void InsertFrames();
    // Скрипт → Открыть файл… and Сохранить в файл…, through the dialogs.
    void OpenScriptFile();
    void SaveScriptFile();

    CodeEditor& Code() { return *Editor; }
    CubeView& Preview() { return *Cube; }
    QSpinBox& FramesField() { return *FramesBox; }
    QSpinBox& SeedField() { return *SeedBox; }
    QMenu& ExamplesMenu() { return *Examples; }
    QMenu& ProjectScriptsMenu() { return *Kept; }
    // What is shown under the code: the error of the last run, or nothing.
    QString ErrorText() const;
    // The frames the miniature cube plays, and the one it shows.
    const FrameBuffer& PreviewFrames() const { return Played; }
    std::size_t PreviewIndex() const { return PlayIndex; }
    // Whether the preview shows the script as it is now (no run due or under way).
    bool IsCurrent() const;

signals:
    // A run ended: the preview plays its frames, or its error is shown.
    void runFinished();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowTexts();
    void Changed();
    void RunNow();
    void RunDone();
    void Tick();
    void FillKept();
    void FillExamples();
    void InsertResult();
    void SetCode(const QString& code);

    Animation& Doc;
    Dialogs& Questions;
    InsertFunction Insert;

    CodeEditor* Editor;
    CubeView* Cube;
    QLabel* Problem;
    QLabel* NameLabel;
    QLineEdit* NameField;
    QLabel* FramesLabel;
    QSpinBox* FramesBox;
    QLabel* SeedLabel;
    QSpinBox* SeedBox;
    QPushButton* InsertButton;
    QMenu* ScriptMenu;
    QMenu* Kept;
    QMenu* Examples;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* KeepAction;
    QAction* CloseAction;

    ScriptRun* Run;
    QTimer Pause;
    QTimer Player;
    FrameBuffer Played;
    DurationBuffer PlayedDurations;
    std::size_t PlayIndex = 0;
    bool InsertWhenDone = false;
    bool Placed = false;
};

} // namespace dover
