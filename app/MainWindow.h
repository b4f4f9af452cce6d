#pragma once

#include "editor/LayerCanvas.h"

#include <QMainWindow>

class QDockWidget;

#include <functional>

namespace dover {

class ActionTable;
class EditorAreaLayout;
class Pictures;
class Widgets;

// What the main window reports to the event loop.
enum class EventKind { CloseRequest, WidgetEvent, Timer };
// Canvas view events are a click (the right button) or the press, moves and
// release of a left-button stroke.
enum class SubKind { Click, Press, Move, Release, FocusGained, FocusLost, Other };
using EventSink = std::function<void(EventKind, int widget, SubKind)>;

inline constexpr int ClientWidth = 402;
inline constexpr int ClientHeight = 512;
// The canvas view's width at 100 %, and what the controls right of it take.
inline constexpr int CanvasViewWidth = 228;
inline constexpr int ControlsWidth = ClientWidth - CanvasViewWidth;

// Вид → Масштаб's last choice: the canvas as large as the client area holds.
inline constexpr double FitZoom = 0;

// The scale the canvas is shown at in a client area of `area` at `zoom`: the
// zoom itself, or at FitZoom the largest that fits the canvas view beside the
// controls, never below 100 %.
double ShownScale(double zoom, QSize area);

// The one window of the editor, centred on the screen: the menu bar, the
// client area on black (the central widget) with the widgets of the widget
// table created in its order (which is the Tab order) and registered by
// number, the docks (the frame strip below, the 3D view) and the status bar.
// The user can resize and maximise it; with no zoom chosen it opens at its
// least size, the 402x512 client area at 100 %. The client area's layout
// places the canvas view at the scale (its picture drawn at that size by
// the layer editor), the hex fields level with the layers' "L" and "H", and
// the other controls right of it. Every close request, widget event and
// focus change of the frame-time field is reported to the sink, which is the
// event loop's dispatch. No widget has the focus until the user gives it one
// (by Tab or a click).
class MainWindow : public QMainWindow {
public:
    MainWindow(const Pictures& pictures, Widgets& widgets, EventSink sink);
    ~MainWindow() override;

    // Вид → Масштаб: 1, 1.5, 2, 3 or FitZoom. A fixed zoom grows the window,
    // where the screen has room and it is not maximised, to show the canvas
    // whole.
    void SetZoom(double zoom);
    double Zoom() const;
    // The scale the canvas view is shown at now.
    double CurrentScale() const;
    // Runs when the scale shown or the screen's pixel ratio changes, before
    // the canvas view takes its new size.
    std::function<void(double scale, double devicePixelRatio)> ScaleChanged;

    // The editing view in the canvas view's place (Слои рядом), filling the
    // room left of the controls; null puts the canvas view back.
    void SetEditingView(QWidget* view);

    // A dock below the client area holding `content`, with no title bar and
    // fixed in its place (the frame strip).
    QDockWidget* AddBottomDock(QWidget* content, const QString& name);

    // A byte typed into hex field `byte + 1` (Enter or leaving the field), as
    // typed; whoever handles it shows the field's old value or the new one.
    std::function<void(int byte, const QString& text)> ByteTyped;

    // Creates the widgets of the table (start-up step 7).
    void CreateWidgets();
    // Turns the action table into the menu bar's menus.
    void CreateMenus(ActionTable& actions);
    // The widgets' captions and tool tips, and the menus built from `actions`,
    // in the interface's language as it is now (after a switch of language).
    void Retranslate(ActionTable& actions);

    // A file dropped on the window (the first of several), by its path.
    std::function<void(const QString& path)> FileDropped;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Reports a focus change of the frame-time field once the event that
    // caused it has been handled, as a queued window event: a click into the
    // field places the cursor first, then the handler selects the whole text.
    void ReportFrameTimeFocus(SubKind sub);
    // Puts the window, frame included, in the middle of the screen.
    void Centre();

    const Pictures& Images;
    Widgets& Ui;
    QWidget* ClientArea;
    EditorAreaLayout* Area;
    bool ScreenFollowed = false;
    EventSink Sink;
    CanvasViewMouse CanvasViewEvents;
};

// Makes every title of `bar` fit into `width` pixels, so that none goes behind
// the toolkit's overflow button: titles close together (a few pixels either
// side, none between) in the interface font, or, when they still do not fit,
// a font as little smaller as needed (not below about 7 points). Run again
// after menus are added.
void FitMenuBar(QMenuBar* bar, int width);

// Puts the program's style over the application's: the same style in every
// respect, except that the toolbar and menu bar overflow buttons' icons are
// made the first time they are shown or measured (see MainWindow.cpp). Called
// once the QApplication exists, before any widget is made.
void UseProgramStyle();

// Where a window of `size` goes on a screen area: centred, but never with its
// top-left corner off the area.
QPoint CentredPosition(QSize size, const QRect& area);

} // namespace dover
