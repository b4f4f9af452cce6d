#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QStatusBar;
class QWidget;

namespace dover {

// The main window's widgets by their fixed numbers. The number is a widget's
// identity in the dispatch table, and handlers address widgets only by it.
enum WidgetId : int {
    CanvasView = 0,
    HexField1 = 1, // hex field b + 1 shows byte b of CurrentFrame
    HexField8 = 8,
    FrameTimeField = 9,
    SaveButton = 10,
    HexLabel1 = 11,
    HexLabel8 = 18,
    FrameTimeCaption = 19,
    PreviousButton = 20,
    PlayButton = 21,
    NextButton = 22,
    FrameLabel = 23,
    OpenButton = 24,
    PreviewCheckBox = 25,
};
inline constexpr int WidgetCount = 26;

// The hex field that shows frame byte `byte` (0 to 7).
constexpr int HexField(int byte) {
    return HexField1 + byte;
}

// Widget access by number, over whatever widget kind sits at that number:
// texts of labels, fields and buttons, enabled and checked states, the picture
// of the canvas view. The main window registers its widgets here as it creates
// them; handlers read and write them through it.
class Widgets {
public:
    void Register(int id, QWidget* widget);
    // The main window, and its client area that holds the numbered widgets.
    void SetWindow(QWidget* window, QWidget* clientArea) {
        MainWindow = window;
        Client = clientArea;
    }

    QWidget* Widget(int id) const;
    QWidget* Window() const { return MainWindow; }
    QWidget* ClientArea() const { return Client; }

    QString Text(int id) const;
    void SetText(int id, const QString& text);
    bool IsEnabled(int id) const;
    void Enable(int id, bool enabled);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // Shows `picture` in the canvas view (widget 0), which repaints.
    void SetCanvasPicture(const QImage& picture);
    // What the canvas view shows now.
    QImage CanvasPicture() const;

    // The window title as shown: Qt's modified marker "*" follows the text
    // while the animation has unsaved changes.
    QString Title() const;
    void SetTitle(const QString& title);
    void SetModified(bool modified);

    // The status bar below the client area: a message for a few seconds at
    // its left, over the cube link's state, and the frame's place ("Кадр N из
    // M") and the frame time at its right. A message never runs into those:
    // one too long for its room is elided, whole in the bar's tool tip, and
    // fitted again as the window changes width. Message() is the whole text.
    void SetStatusBar(QStatusBar* bar, QLabel* framePlace, QLabel* frameTime, QLabel* cubeLink);
    void ShowMessage(const QString& text);
    QString Message() const;
    void SetFramePlace(const QString& text);
    void SetFrameTime(const QString& text);
    QString FramePlace() const;
    QString FrameTime() const;
    // The cube link's state ("Куб: /dev/ttyUSB0 — D444 1 receiver"); empty
    // before the first connection.
    void SetCubeStatus(const QString& text);
    QString CubeStatus() const;

    // Where the last mouse event of the canvas view happened, in client area
    // coordinates (outside the client area too, while a button is held); the
    // window reports it with each event, before the event is handled.
    // (-1, -1) before the first.
    void SetPointerPosition(QPoint client) { Pointer = client; }
    QPoint PointerPosition() const { return Pointer; }

    // Runs before every read of the window: the display makes the show it
    // was asked for, so that what is read is what the document holds.
    std::function<void()> BeforeRead;
    void Settle() const {
        if (BeforeRead) {
            BeforeRead();
        }
    }

private:
    std::array<QWidget*, WidgetCount> Table{};
    QWidget* MainWindow = nullptr;
    QWidget* Client = nullptr;
    QPoint Pointer{-1, -1};
    QStatusBar* Status = nullptr;
    QLabel* PlaceLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* CubeLabel = nullptr;
};

} // namespace dover
