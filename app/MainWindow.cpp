#include "app/MainWindow.h"

#include "app/WidgetTable.h"
#include "editor/ActionTable.h"
#include "editor/FrameTimeInput.h"
#include "editor/Pictures.h"
#include "editor/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QUrl>
#include <QValidator>
#include <qdrawutil.h>

#include <algorithm>

namespace dover {

namespace {

constexpr int GlyphSide = 20;

// A status bar text that takes the room left to it and no more: cut short with
// "…" when it does not fit, the whole text then in its tool tip. The window's
// width never follows it.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        setToolTip(shown == text() ? QString() : text());
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};
// The widget texts: a small dialog font, so every caption fits its fixed box.
constexpr int WidgetFontPixels = 11;
// The menu bar: pixels either side of a title, and the smallest font it may
// shrink to so that every title fits.
constexpr int MenuTitleMargin = 3;
constexpr double SmallestMenuPoints = 7;
constexpr int SmallestMenuPixels = 9;

// White text on black. A text field's own text and background too; a check
// box keeps its box in the toolkit's colours, so the mark stays visible.
void PaintWhiteOnBlack(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    if (qobject_cast<QLineEdit*>(widget) != nullptr) {
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Base, Qt::black);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Static text in the toolkit's own colours, whatever the window's background.
// Every colour is set explicitly: a palette with none set would inherit the
// window's black.
void PaintToolkitDefault(QWidget* widget) {
    const QPalette toolkit = QApplication::palette(widget);
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setColor(g, r, toolkit.color(g, r));
        }
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A one-line text field with a one-pixel sunken edge, like the static fields.
class DigitField : public QLineEdit {
public:
    DigitField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
        setFrame(false);
        setTextMargins(1, 0, 1, 0);
        setValidator(new FrameTimeValidator(this));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    }
};

// A push button that shows a picture centred, moved one pixel right and down
// while it is held, greyed while it is disabled. As a toggle it shows its
// second picture while it is down or being pressed.
class ImageButton : public QPushButton {
public:
    ImageButton(const QImage& up, const QImage& down, QWidget* parent)
        : QPushButton(parent), Up(QPixmap::fromImage(up)), Down(QPixmap::fromImage(down)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButton, option);
        QPixmap glyph = isDown() || isChecked() ? Down : Up;
        if (!isEnabled()) {
            glyph = style()->generatedIconPixmap(QIcon::Disabled, glyph, &option);
        }
        QPoint at((width() - GlyphSide) / 2, (height() - GlyphSide) / 2);
        if (isDown()) {
            at += QPoint(1, 1);
        }
        painter.drawPixmap(at, glyph);
    }

private:
    QPixmap Up;
    QPixmap Down;
};

// A check box whose mark and text sit centred in its box; a click anywhere in
// the box flips it.
class CentredCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int contentWidth = std::min(sizeHint().width(), width());
        painter.translate((width() - contentWidth) / 2, 0);
        option.rect.setWidth(contentWidth);
        painter.drawControl(QStyle::CE_CheckBox, option);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A text of the widget table in the interface's language.
QString WidgetText(const char* text) {
    return QCoreApplication::translate("dover::Widgets", text);
}

// Whether a widget's text is its fixed caption, rather than what the display
// or the user writes into it (the hex fields, the frame label, the frame time).
bool HoldsCaption(const WidgetRow& row) {
    return row.kind != WidgetKind::DigitField && *row.text != '\0' && row.id != FrameLabel &&
           (row.id < HexField1 || row.id > HexField8);
}

QWidget* CreateWidget(const WidgetRow& row, const Pictures& pictures, QWidget* parent) {
    const QString text = WidgetText(row.text);
    switch (row.kind) {
    case WidgetKind::ImageView: {
        // A 2-pixel sunken edge: picture pixel (px, py) shows at (px + 2, py + 2).
        auto* view = new QLabel(parent);
        view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        view->setLineWidth(2);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return view;
    }
    case WidgetKind::StaticText: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(row.alignment);
        if (row.sunkenEdge) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
        }
        return label;
    }
    case WidgetKind::DigitField: {
        auto* field = new DigitField(text, parent);
        field->setAlignment(row.alignment);
        return field;
    }
    case WidgetKind::PushButton:
        return new QPushButton(text, parent);
    case WidgetKind::ImagePushButton:
        return new ImageButton(pictures.Picture(row.picture), pictures.Picture(row.picture),
                               parent);
    case WidgetKind::ImageToggle: {
        auto* button = new ImageButton(pictures.Picture(row.picture),
                                       pictures.Picture(row.pressedPicture), parent);
        button->setCheckable(true);
        return button;
    }
    case WidgetKind::CheckBox:
        return new CentredCheckBox(text, parent);
    }
    return nullptr;
}

// The menu bar's titles close together: no space between them and a few
// pixels either side of each, highlighted as the style draws them.
class CompactMenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_MenuBarItemSpacing || metric == PM_MenuBarHMargin) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize fitted = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) {
            fitted.setWidth(size.width() + 2 * MenuTitleMargin);
        }
        return fitted;
    }
};

} // namespace

void FitMenuBar(QMenuBar* bar, int width) {
    if (dynamic_cast<CompactMenuBarStyle*>(bar->style()) == nullptr) {
        auto* style = new CompactMenuBarStyle(QApplication::style()->name());
        style->setParent(bar);
        bar->setStyle(style);
    }
    bar->setFont(QFont());
    QFont font = QApplication::font(bar);
    const bool points = font.pointSizeF() > 0;
    for (double size = points ? font.pointSizeF() : font.pixelSize();;) {
        bar->setFont(font);
        if (bar->sizeHint().width() <= width) {
            return;
        }
        size -= points ? 0.5 : 1;
        if (size < (points ? SmallestMenuPoints : SmallestMenuPixels)) {
            return;
        }
        if (points) {
            font.setPointSizeF(size);
        } else {
            font.setPixelSize(static_cast<int>(size));
        }
    }
}

QPoint CentredPosition(QSize size, const QRect& area) {
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
    return {std::max(centred.left(), area.left()), std::max(centred.top(), area.top())};
}

MainWindow::MainWindow(const Pictures& pictures, Widgets& widgets, EventSink sink)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      Images(pictures), Ui(widgets), ClientArea(new QWidget(this)), Sink(std::move(sink)) {
    // Decoded here rather than by QIcon from its path, which would first scan
    // for icon engine plugins.
    setWindowIcon(QIcon(
        QPixmap::fromImage(LoadCarriedPng(QStringLiteral(":/pictures/icon.png"), true, nullptr))));
    ClientArea->setFixedSize(ClientWidth, ClientHeight);
    QFont widgetFont(QStringLiteral("Arial"));
    widgetFont.setPixelSize(WidgetFontPixels);
    ClientArea->setFont(widgetFont);
    QPalette black = ClientArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    ClientArea->setPalette(black);
    ClientArea->setAutoFillBackground(true);
    setCentralWidget(ClientArea);
    // The window is as large as the menu bar, the client area and the status
    // bar need, and the user cannot resize it.
    menuBar();
    statusBar()->setSizeGripEnabled(false);
    auto* framePlace = new QLabel(statusBar());
    auto* frameTime = new QLabel(statusBar());
    auto* cubeLink = new ElidedLabel(statusBar());
    statusBar()->addWidget(cubeLink, 1); // a message covers it while shown
    statusBar()->addPermanentWidget(framePlace);
    statusBar()->addPermanentWidget(frameTime);
    Ui.SetStatusBar(statusBar(), framePlace, frameTime, cubeLink);
    setAcceptDrops(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Centre();
    setAttribute(Qt::WA_AlwaysShowToolTips);
    Ui.SetWindow(this, ClientArea);
    Ui.SetTitle(QStringLiteral("Dover 4V4I4"));
}

void MainWindow::CreateWidgets() {
    for (const WidgetRow& row : WidgetTable()) {
        QWidget* widget = CreateWidget(row, Images, ClientArea);
        const int id = row.id;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { Sink(EventKind::WidgetEvent, id, SubKind::Click); });
        }
        if (id == CanvasView || id == FrameTimeField) {
            widget->installEventFilter(this);
        }
        widget->setGeometry(row.x, row.y, row.width, row.height);
        if (row.colours == Colours::WhiteOnBlack) {
            PaintWhiteOnBlack(widget);
        } else if (row.colours == Colours::ToolkitDefault) {
            PaintToolkitDefault(widget);
        }
        if (row.toolTip != nullptr) {
            widget->setToolTip(WidgetText(row.toolTip));
        }
        widget->setEnabled(row.enabled);
        Ui.Register(id, widget);
        widget->show();
    }
    // The window itself holds the focus, so activating it does not hand the
    // focus to the first tab stop; the first Tab then goes to the first tab stop.
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::CreateMenus(ActionTable& actions) {
    actions.BuildMenus(menuBar(), this);
    FitMenuBar(menuBar(), ClientWidth);
    // The menu bar has its height now: the window grows by it, and stays centred.
    adjustSize();
    Centre();
}

void MainWindow::Retranslate(ActionTable& actions) {
    for (const WidgetRow& row : WidgetTable()) {
        if (HoldsCaption(row)) {
            Ui.SetText(row.id, WidgetText(row.text));
        }
        if (row.toolTip != nullptr) {
            Ui.Widget(row.id)->setToolTip(WidgetText(row.toolTip));
        }
    }
    actions.Retranslate();
    FitMenuBar(menuBar(), ClientWidth);
    adjustSize();
}

namespace {

// The first local file among what is dragged; empty when there is none.
QString DraggedFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (FileDropped && !DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (FileDropped && !path.isEmpty()) {
        event->acceptProposedAction();
        // Opening may ask questions: not inside the drop's own event.
        QMetaObject::invokeMethod(
            this, [this, path] { FileDropped(path); }, Qt::QueuedConnection);
    }
}

void MainWindow::Centre() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(CentredPosition(frameGeometry().size(), screen->availableGeometry()));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    // The frame's size is known once the window is shown.
    if (!event->spontaneous()) {
        Centre();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The event loop decides whether the window closes.
    event->ignore();
    Sink(EventKind::CloseRequest, -1, SubKind::Other);
}

void MainWindow::ReportFrameTimeFocus(SubKind sub) {
    QMetaObject::invokeMethod(
        this, [this, sub] { Sink(EventKind::WidgetEvent, FrameTimeField, sub); },
        Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ui.Widget(CanvasView)) {
        const CanvasMouse reported = CanvasViewEvents.Reports(*event);
        if (reported != CanvasMouse::None) {
            // The LEDs are found where the event happened, not where the
            // pointer has gone since.
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            Ui.SetPointerPosition(
                Ui.Widget(CanvasView)->mapTo(Ui.ClientArea(), mouse.position().toPoint()));
        }
        switch (reported) {
        case CanvasMouse::StrokeStart:
            Sink(EventKind::WidgetEvent, CanvasView, SubKind::Press);
            break;
        case CanvasMouse::StrokeMove:
            Sink(EventKind::WidgetEvent, CanvasView, SubKind::Move);
            break;
        case CanvasMouse::StrokeEnd:
            Sink(EventKind::WidgetEvent, CanvasView, SubKind::Release);
            break;
        case CanvasMouse::Click:
            Sink(EventKind::WidgetEvent, CanvasView, SubKind::Click);
            break;
        case CanvasMouse::None:
            break;
        }
    } else if (watched == Ui.Widget(FrameTimeField)) {
        if (event->type() == QEvent::FocusIn) {
            ReportFrameTimeFocus(SubKind::FocusGained);
        } else if (event->type() == QEvent::FocusOut) {
            ReportFrameTimeFocus(SubKind::FocusLost);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace dover
