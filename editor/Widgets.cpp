/*
 * Gives handlers number-based access to the main window's widgets and to its title and status bar.
 * A fixed table, filled by Register, maps each WidgetId to whatever widget kind the window put
 * there, and the getters and setters dispatch on that kind. Readers call Settle first so the
 * display has caught up with the document. The status bar's message goes through a FittedMessage
 * child of the bar, which the lookup finds again by its object name; that child elides the message
 * to fit its room and refits it on layout changes until the message times out.
 */
#include "editor/Widgets.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <vector>

namespace dover {

namespace {

// Five seconds. The same span applies with or without a fitted message.
constexpr int MessageShownFor = 5000; // ms

// The status bar's message, fitted to the room left of the frame's place and
// time: a message too long for it is shown elided, whole in the bar's tool
// tip, and fitted again whenever the bar or those labels change size or place.
class FittedMessage : public QObject {
public:
    FittedMessage(QStatusBar* bar, std::initializer_list<QLabel*> rightOfIt)
        : QObject(bar), Bar(bar) {
        setObjectName(QStringLiteral("FittedMessage"));
        bar->installEventFilter(this);
        for (QLabel* label : rightOfIt) {
            if (label != nullptr) {
                Right.push_back(label);
                label->installEventFilter(this);
            }
        }
        connect(bar, &QStatusBar::messageChanged, this, [this](const QString& shown) {
            // When the bar clears its message (timeout or another showMessage with empty text),
            // the whole text and the tip are dropped, so later resizes do not bring the message
            // back.
            if (shown.isEmpty()) {
                Whole.clear();
                Bar->setToolTip({});
            }
        });
    }

    void Show(const QString& text) {
        Whole = text;
        // The deadline is set only here, so refits keep the message's original end time.
        Until = QDeadlineTimer(MessageShownFor);
        Fit();
    }
    // Whole only while the bar still shows something: the bar may already have cleared it.
    QString Text() const { return Bar->currentMessage().isEmpty() ? QString() : Whole; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show) &&
            !Whole.isEmpty()) {
            Fit();
        }
        // Events are only watched and always passed on.
        return false;
    }

private:
    void Fit() {
        // Each refit passes only the remaining time to showMessage. Example: a resize 2 s after
        // Show re-shows the message for about 3000 ms. Once the deadline has passed, nothing is
        // re-shown.
        const auto left = static_cast<int>(Until.remainingTime());
        if (left <= 0) {
            return;
        }
        QString shown = Whole;
        if (Bar->isVisible()) {
            // Where the status bar draws its message: from 6 pixels in, up to
            // 2 before the first permanent widget.
            int right = Bar->width() - 12;
            for (const QLabel* label : Right) {
                if (label->isVisible()) {
                    // The leftmost visible label sets the limit, 2 pixels before it.
                    right = std::min(right, label->x() - 2);
                }
            }
            // One space's width is kept as a margin. Example: bar 800 wide, place label at x 600:
            // right = min(788, 598) = 598, room = 592 minus a space.
            const int room = right - 6 - Bar->fontMetrics().horizontalAdvance(u' ');
            shown = Bar->fontMetrics().elidedText(Whole, Qt::ElideRight, std::max(0, room));
            if (shown.isEmpty()) {
                shown = QString(QChar(0x2026)); // no room at all: still a message
            }
        }
        // The tool tip carries the whole text only when it was elided.
        Bar->setToolTip(shown == Whole ? QString() : Whole);
        Bar->showMessage(shown, left);
    }

    QStatusBar* Bar;
    std::vector<QLabel*> Right;
    QString Whole;
    QDeadlineTimer Until;
};

FittedMessage* MessageOf(const QStatusBar* bar) {
    // Only a direct child with that name counts, and the dynamic_cast yields null for any other
    // object so named. A null bar yields null.
    return bar != nullptr ? dynamic_cast<FittedMessage*>(bar->findChild<QObject*>(
                                QStringLiteral("FittedMessage"), Qt::FindDirectChildrenOnly))
                          : nullptr;
}

} // namespace

void Widgets::Register(int id, QWidget* widget) {
    // Ids run from 0 to WidgetCount - 1, 0 to 25; the assert checks this only in debug builds.
    assert(id >= 0 && id < WidgetCount);
    Table[static_cast<std::size_t>(id)] = widget;
}

QWidget* Widgets::Widget(int id) const {
    Settle();
    assert(id >= 0 && id < WidgetCount);
    return Table[static_cast<std::size_t>(id)];
}

QString Widgets::Text(int id) const {
    Settle();
    QWidget* w = Widget(id);
    // Labels, line edits and buttons give their text; any other widget kind gives an empty string.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
        return field->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    return {};
}

void Widgets::SetText(int id, const QString& text) {
    QWidget* w = Widget(id);
    // Widget kinds without text are left unchanged.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
        field->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    }
}

bool Widgets::IsEnabled(int id) const {
    Settle();
    return Widget(id)->isEnabled();
}

void Widgets::Enable(int id, bool enabled) {
    Widget(id)->setEnabled(enabled);
}

bool Widgets::IsChecked(int id) const {
    Settle();
    // A widget that is not a button reports unchecked.
    auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    return button != nullptr && button->isChecked();
}

void Widgets::SetChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget(id))) {
        button->setChecked(checked);
    }
}

void Widgets::SetCanvasPicture(const QImage& picture) {
    // Nothing happens if the canvas slot holds anything but a QLabel.
    if (auto* view = qobject_cast<QLabel*>(Widget(CanvasView))) {
        view->setPixmap(QPixmap::fromImage(picture));
    }
}

QImage Widgets::CanvasPicture() const {
    Settle();
    if (auto* view = qobject_cast<QLabel*>(Widget(CanvasView))) {
        // A label with no pixmap gives a null image.
        return view->pixmap().toImage();
    }
    return {};
}

QString Widgets::Title() const {
    Settle();
    if (MainWindow == nullptr) {
        return {};
    }
    QString title = MainWindow->windowTitle();
    // Qt's "[*]" placeholder is turned into what the title bar shows. Example: "Anim[*]" reads
    // "Anim*" while modified and "Anim" otherwise.
    return title.replace(QLatin1String("[*]"), MainWindow->isWindowModified() ? "*" : "");
}

void Widgets::SetTitle(const QString& title) {
    if (MainWindow != nullptr) {
        // The placeholder is appended so that SetModified can make Qt show or hide the marker.
        MainWindow->setWindowTitle(title + QLatin1String("[*]"));
    }
}

void Widgets::SetModified(bool modified) {
    if (MainWindow != nullptr) {
        MainWindow->setWindowModified(modified);
    }
}

void Widgets::SetStatusBar(QStatusBar* bar, QLabel* framePlace, QLabel* frameTime,
                           QLabel* cubeLink) {
    Status = bar;
    PlaceLabel = framePlace;
    TimeLabel = frameTime;
    CubeLabel = cubeLink;
    // At most one fitter per bar. The cube label is not passed, so the message may extend over it.
    if (bar != nullptr && MessageOf(bar) == nullptr) {
        new FittedMessage(bar, {framePlace, frameTime});
    }
}

void Widgets::ShowMessage(const QString& text) {
    // A bar without a fitter gets the plain, unfitted message with the same timeout.
    if (FittedMessage* message = MessageOf(Status)) {
        message->Show(text);
    } else if (Status != nullptr) {
        Status->showMessage(text, MessageShownFor);
    }
}

QString Widgets::Message() const {
    // The whole text, even while the bar shows it elided.
    if (const FittedMessage* message = MessageOf(Status)) {
        return message->Text();
    }
    return Status != nullptr ? Status->currentMessage() : QString();
}

void Widgets::SetFramePlace(const QString& text) {
    if (PlaceLabel != nullptr) {
        PlaceLabel->setText(text);
    }
}

void Widgets::SetFrameTime(const QString& text) {
    if (TimeLabel != nullptr) {
        TimeLabel->setText(text);
    }
}

QString Widgets::FramePlace() const {
    Settle();
    return PlaceLabel != nullptr ? PlaceLabel->text() : QString();
}

QString Widgets::FrameTime() const {
    Settle();
    return TimeLabel != nullptr ? TimeLabel->text() : QString();
}

void Widgets::SetCubeStatus(const QString& text) {
    if (CubeLabel != nullptr) {
        CubeLabel->setText(text);
    }
}

QString Widgets::CubeStatus() const {
    return CubeLabel != nullptr ? CubeLabel->text() : QString();
}

} // namespace dover
