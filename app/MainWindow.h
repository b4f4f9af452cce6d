#pragma once

#include "editor/LayerCanvas.h"

#include <QMainWindow>

#include <functional>

namespace dover {

class ActionTable;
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

// The one window of the editor, centred on the screen, of a fixed size: the
// menu bar, the 402x512 client area on black (the central widget) with the
// widgets of the widget table created in its order (which is the Tab order)
// and registered by number, and the status bar. Every close request, widget
// event and focus change of the frame-time field is reported to the sink,
// which is the event loop's dispatch. No widget has the focus until the user
// gives it one (by Tab or a click).
class MainWindow : public QMainWindow {
public:
    MainWindow(const Pictures& pictures, Widgets& widgets, EventSink sink);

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
    EventSink Sink;
    CanvasViewMouse CanvasViewEvents;
};

// Makes every title of `bar` fit into `width` pixels, so that none goes behind
// the toolkit's overflow button: titles close together (a few pixels either
// side, none between) in the interface font, or, when they still do not fit,
// a font as little smaller as needed (not below about 7 points). Run again
// after menus are added.
void FitMenuBar(QMenuBar* bar, int width);

// Where a window of `size` goes on a screen area: centred, but never with its
// top-left corner off the area.
QPoint CentredPosition(QSize size, const QRect& area);

} // namespace dover
