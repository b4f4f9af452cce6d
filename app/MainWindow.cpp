#include "app/MainWindow.h"

#include "app/WidgetTable.h"
#include "editor/ActionTable.h"
#include "editor/FrameTimeInput.h"
#include "editor/Pictures.h"
#include "editor/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QUrl>
#include <QValidator>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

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

// A hex field: the byte as the display shows it, and, after a click, a
// one-line editor over it that takes two hex digits. Enter or leaving the
// editor hands what was typed to `Typed`, Escape drops it; either way the
// editor goes and the field shows what the display writes into it. It is no
// Tab stop, as the static fields were none.
class ByteField : public QLabel {
public:
    ByteField(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    std::function<void(const QString&)> Typed;

    // The editor while the user types into the field, else null.
    QLineEdit* Editor() const { return Editing; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled()) {
            StartEditing();
            return;
        }
        QLabel::mousePressEvent(event);
    }

private:
    class LineEditor : public QLineEdit {
    public:
        LineEditor(ByteField& field) : QLineEdit(field.text(), &field), Field(field) {
            setFrame(false);
            setMaxLength(2);
            setAlignment(Qt::AlignCenter);
            setFocusPolicy(Qt::ClickFocus);
            setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), this));
            QPalette palette = this->palette();
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::Base, Qt::white);
            setPalette(palette);
        }

    protected:
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                Field.Finish(true);
                return;
            }
            if (event->key() == Qt::Key_Escape) {
                Field.Finish(false);
                return;
            }
            QLineEdit::keyPressEvent(event);
        }
        void focusOutEvent(QFocusEvent* event) override {
            QLineEdit::focusOutEvent(event);
            Field.Finish(true);
        }

    private:
        ByteField& Field;
    };

    void StartEditing() {
        if (Editing == nullptr) {
            Editing = new LineEditor(*this);
        }
        Editing->setText(text());
        Editing->setGeometry(contentsRect());
        Editing->selectAll();
        Editing->show();
        Editing->setFocus(Qt::MouseFocusReason);
    }

    void Finish(bool commit) {
        if (Editing == nullptr || Editing->isHidden()) {
            return;
        }
        const QString typed = Editing->text();
        Editing->hide(); // leaving the editor again finishes nothing
        if (commit && Typed) {
            Typed(typed);
        }
    }

    LineEditor* Editing = nullptr;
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
        auto* label = row.id >= HexField1 && row.id <= HexField8 ? new ByteField(text, parent)
                                                                 : new QLabel(text, parent);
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

// An icon made by `make` the first time it is painted, measured or asked
// whether it is empty; the same icon from then on.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : Make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("dover-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!Made) {
            Made = Make();
        }
        return *Made;
    }

    std::function<QIcon()> Make;
    std::optional<QIcon> Made;
};

// The application's style with the overflow buttons' icons deferred. Every
// menu bar asks for its overflow button's icon when it is made, and Qt's
// common style reads that icon's PNG files through QImageReader, which first
// scans the image-format plugins' folder and loads each plugin to ask whether
// it reads PNG: about a millisecond of the start-up, for a button that shows
// only when the titles do not fit (which FitMenuBar avoids).
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option != nullptr || (which != SP_ToolBarHorizontalExtensionButton &&
                                  which != SP_ToolBarVerticalExtensionButton)) {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        return QIcon(new DeferredIconEngine(
            [style = QPointer<QStyle>(baseStyle()), which, on = QPointer<const QWidget>(widget)] {
                return style ? style->standardIcon(which, nullptr, on) : QIcon();
            }));
    }
};

} // namespace

void UseProgramStyle() {
    if (dynamic_cast<ProgramStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new ProgramStyle(QApplication::style()));
    }
}

void FitMenuBar(QMenuBar* bar, int width) {
    if (dynamic_cast<CompactMenuBarStyle*>(bar->style()) == nullptr) {
        // Made by name from the style under the program's own.
        const QStyle* application = QApplication::style();
        if (const auto* proxy = qobject_cast<const QProxyStyle*>(application)) {
            application = proxy->baseStyle();
        }
        auto* style = new CompactMenuBarStyle(application->name());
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

double ShownScale(double zoom, QSize area) {
    if (zoom != FitZoom) {
        return zoom;
    }
    const double across = double(area.width() - ControlsWidth - 4) / LayerCanvasWidth;
    const double down = double(area.height()) / LayerCanvasHeight;
    return std::max(1.0, std::min(across, down));
}

// The client area's layout: the widget table's places at 100 %, and at a
// larger scale the canvas view grown to it, the hex fields and their labels
// level with the layers' "L" and "H" right of it, the other controls right of
// it at their heights. An editing view in the canvas view's place takes the
// whole room left of the controls. The widgets keep the sizes of the table.
class EditorAreaLayout : public QLayout {
public:
    explicit EditorAreaLayout(QWidget* area) : QLayout(area) { setContentsMargins(0, 0, 0, 0); }

    void Place(QWidget* widget, QRect place, bool level) {
        Places.push_back({widget, place, level});
    }
    void SetZoom(double zoom) {
        Chosen = zoom;
        invalidate();
    }
    double Zoom() const { return Chosen; }
    double Scale() const { return Shown; }
    void SetEditingView(QWidget* view) {
        Editing = view;
        invalidate();
        if (QWidget* area = parentWidget()) {
            setGeometry(area->rect());
        }
    }
    std::function<void(double)> ScaleChanged;

    QSize sizeHint() const override {
        const double scale = Chosen == FitZoom ? 1.0 : Chosen;
        return {static_cast<int>(std::lround(LayerCanvasWidth * scale)) + 4 + ControlsWidth,
                std::max(ClientHeight, static_cast<int>(std::lround(LayerCanvasHeight * scale)))};
    }
    QSize minimumSize() const override { return {ClientWidth, ClientHeight}; }
    void addItem(QLayoutItem* item) override { delete item; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const double scale = ShownScale(Chosen, rect.size());
        if (scale != Shown) {
            Shown = scale;
            if (ScaleChanged) {
                ScaleChanged(scale);
            }
        }
        const QSize view(static_cast<int>(std::lround(LayerCanvasWidth * scale)) + 4,
                         static_cast<int>(std::lround(LayerCanvasHeight * scale)) + 4);
        int editWidth = view.width();
        if (Editing != nullptr) {
            editWidth = std::max(view.width(), rect.width() - ControlsWidth);
            Editing->setGeometry(0, 0, editWidth, rect.height());
        }
        const int dx = editWidth - CanvasViewWidth;
        for (const Entry& entry : Places) {
            QRect place = entry.Place;
            if (entry.Widget == Places.front().Widget) {
                place.setSize(view);
            } else {
                place.translate(dx, 0);
                if (entry.Level) {
                    place.moveTop(static_cast<int>(std::lround(entry.Place.top() * scale)));
                }
            }
            entry.Widget->setGeometry(place);
        }
    }

private:
    struct Entry {
        QWidget* Widget;
        QRect Place;
        bool Level; // a hex field or label: level with the layers' "L" and "H"
    };
    std::vector<Entry> Places; // the canvas view first
    double Chosen = 1.0;
    double Shown = 1.0;
    QWidget* Editing = nullptr;
};

MainWindow::MainWindow(const Pictures& pictures, Widgets& widgets, EventSink sink)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      Images(pictures), Ui(widgets), ClientArea(new QWidget(this)),
      Area(new EditorAreaLayout(ClientArea)), Sink(std::move(sink)) {
    // Decoded here rather than by QIcon from its path, which would first scan
    // for icon engine plugins.
    setWindowIcon(QIcon(
        QPixmap::fromImage(LoadCarriedPng(QStringLiteral(":/pictures/icon.png"), true, nullptr))));
    Area->ScaleChanged = [this](double scale) {
        if (ScaleChanged) {
            ScaleChanged(scale, devicePixelRatioF());
        }
    };
    QFont widgetFont(QStringLiteral("Arial"));
    widgetFont.setPixelSize(WidgetFontPixels);
    ClientArea->setFont(widgetFont);
    QPalette black = ClientArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    ClientArea->setPalette(black);
    ClientArea->setAutoFillBackground(true);
    setCentralWidget(ClientArea);
    // The window opens as large as the menu bar, the client area, the strip
    // and the status bar need, and never gets smaller.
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
        Area->Place(widget, widget->geometry(),
                    (id >= HexField1 && id <= HexField8) || (id >= HexLabel1 && id <= HexLabel8));
        if (auto* byteField = dynamic_cast<ByteField*>(widget)) {
            const int byte = id - HexField1;
            byteField->Typed = [this, byte](const QString& typed) {
                if (ByteTyped) {
                    ByteTyped(byte, typed);
                }
            };
        }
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

MainWindow::~MainWindow() {
    // A field being typed into loses its focus while the children go, after
    // this window has stopped being one: what was typed then goes nowhere.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (auto* field = dynamic_cast<ByteField*>(label)) {
            field->Typed = nullptr;
        }
    }
}

void MainWindow::SetZoom(double zoom) {
    Area->SetZoom(zoom);
    if (zoom != FitZoom && !isMaximized() && !isFullScreen()) {
        // Grown as the canvas needs, where the screen has room.
        QSize wanted = size() + (Area->sizeHint() - ClientArea->size()).expandedTo(QSize(0, 0));
        if (const QScreen* screen = this->screen()) {
            wanted = wanted.boundedTo(screen->availableGeometry().size() -
                                      (frameGeometry().size() - size()));
        }
        resize(wanted.expandedTo(minimumSizeHint()));
    }
    Area->setGeometry(ClientArea->rect());
}

double MainWindow::Zoom() const {
    return Area->Zoom();
}

double MainWindow::CurrentScale() const {
    return Area->Scale();
}

void MainWindow::SetEditingView(QWidget* view) {
    Ui.Widget(CanvasView)->setVisible(view == nullptr);
    if (view != nullptr) {
        view->setParent(ClientArea);
        view->lower();
        view->show();
    }
    Area->SetEditingView(view);
}

QDockWidget* MainWindow::AddBottomDock(QWidget* content, const QString& name) {
    auto* dock = new QDockWidget(this);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(content);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    return dock;
}

void MainWindow::CreateMenus(ActionTable& actions) {
    actions.BuildMenus(menuBar(), this);
    FitMenuBar(menuBar(), ClientWidth);
    // The menu bar has its height now: the window grows by it, and stays centred.
    adjustSize();
    Centre();
}

void MainWindow::Retranslate(ActionTable& actions) {
    // A window at its least size stays at it, as the menu bar's height follows
    // its font; one the user sized keeps its size.
    const bool least = size() == minimumSize() && !isMaximized() && !isFullScreen();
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
    if (least) {
        adjustSize();
    }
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
    // On another screen the canvas is drawn again at that screen's pixel ratio.
    if (!ScreenFollowed && windowHandle() != nullptr) {
        ScreenFollowed = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            if (ScaleChanged) {
                ScaleChanged(Area->Scale(), devicePixelRatioF());
            }
        });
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
