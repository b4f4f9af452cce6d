#include "dialogs/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dover {

QMessageBox::StandardButton QtDialogs::Ask(QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(defaultButton);
    const int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}

void QtDialogs::Tell(QWidget* parent, const QString& title, const QString& text,
                     QMessageBox::Icon icon) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// The animation dialogs: no preset name or folder unless one is given, no extension added by the
// dialog, the process's current folder left alone. The save dialog does not ask
// before replacing a file (the user named it); the open dialog accepts a typed
// name of a file that does not exist, which the caller then answers.
QString QtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& preset) {
    return QFileDialog::getSaveFileName(parent, title, preset, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Dialogs)
};

// The rates serial monitors offer, above the slowest a cube link takes.
constexpr int OfferedRates[] = {9600,   19200,  38400,  57600,   115200,
                                230400, 250000, 500000, 1000000, 2000000};

} // namespace

std::optional<PortChoice> QtDialogs::ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                                const PortChoice& preset, int minBaud,
                                                int maxBaud) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Подключить куб"));
    auto* form = new QFormLayout(&dialog);

    auto* port = new QComboBox(&dialog);
    port->setEditable(true);
    port->setInsertPolicy(QComboBox::NoInsert);
    port->setMinimumContentsLength(24);
    for (const FoundPort& one : found) {
        port->addItem(one.Path);
        port->setItemData(port->count() - 1, one.Description, Qt::ToolTipRole);
    }
    port->setEditText(preset.Path);
    form->addRow(Texts::tr("&Порт:"), port);
    // What the system says of the port chosen, or how to name one.
    auto* about = new QLabel(&dialog);
    form->addRow(QString(), about);

    auto* rate = new QComboBox(&dialog);
    rate->setEditable(true);
    rate->setInsertPolicy(QComboBox::NoInsert);
    for (const int offered : OfferedRates) {
        if (offered >= minBaud && offered <= maxBaud) {
            rate->addItem(QString::number(offered));
        }
    }
    rate->setValidator(new QIntValidator(minBaud, maxBaud, rate));
    rate->setEditText(QString::number(preset.BaudRate));
    form->addRow(Texts::tr("&Скорость (бод):"), rate);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const auto chosenRate = [rate, minBaud, maxBaud]() -> std::optional<int> {
        bool number = false;
        const int value = rate->currentText().trimmed().toInt(&number);
        return number && value >= minBaud && value <= maxBaud ? std::optional(value) : std::nullopt;
    };
    // By value: the dialog, made first, is destroyed after every other local.
    const auto update = [port, about, buttons, chosenRate, noPorts = found.isEmpty()] {
        const QString path = port->currentText().trimmed();
        const int index = port->findText(path);
        if (index >= 0) {
            about->setText(port->itemData(index, Qt::ToolTipRole).toString());
        } else if (noPorts) {
            about->setText(Texts::tr("Порты не найдены: введите путь к устройству."));
        } else {
            about->clear();
        }
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!path.isEmpty() && chosenRate());
    };
    QObject::connect(port, &QComboBox::currentTextChanged, &dialog, update);
    QObject::connect(rate, &QComboBox::currentTextChanged, &dialog, update);
    update();

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return PortChoice{port->currentText().trimmed(), chosenRate().value_or(preset.BaudRate)};
}

QString QtDialogs::SaveFileNameOfType(QWidget* parent, const QString& title,
                                      const QStringList& filters, const QString& preset,
                                      int& type) {
    QFileDialog dialog(parent, title, QString(), filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!preset.isEmpty()) {
        const QFileInfo file(preset);
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
    }
    dialog.selectNameFilter(filters.value(type));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    type = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

} // namespace dover
