#include "editor/Widgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QWidget>

#include <cassert>

namespace dover {

void Widgets::Register(int id, QWidget* widget) {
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
    auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    return button != nullptr && button->isChecked();
}

void Widgets::SetChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget(id))) {
        button->setChecked(checked);
    }
}

void Widgets::SetCanvasPicture(const QImage& picture) {
    if (auto* view = qobject_cast<QLabel*>(Widget(CanvasView))) {
        view->setPixmap(QPixmap::fromImage(picture));
    }
}

QImage Widgets::CanvasPicture() const {
    Settle();
    if (auto* view = qobject_cast<QLabel*>(Widget(CanvasView))) {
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
    return title.replace(QLatin1String("[*]"), MainWindow->isWindowModified() ? "*" : "");
}

void Widgets::SetTitle(const QString& title) {
    if (MainWindow != nullptr) {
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
}

void Widgets::ShowMessage(const QString& text) {
    if (Status != nullptr) {
        constexpr int ShownFor = 5000; // ms
        Status->showMessage(text, ShownFor);
    }
}

QString Widgets::Message() const {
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
