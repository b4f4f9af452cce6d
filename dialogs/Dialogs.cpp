#include "dialogs/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace dover {

std::optional<QList<int>> Dialogs::AskNumbers(QWidget*, const QString&, const QString&,
                                              const QList<NumberField>&) {
    return std::nullopt;
}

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

QString QtDialogs::FolderName(QWidget* parent, const QString& title, const QString& preset) {
    return QFileDialog::getExistingDirectory(parent, title, preset);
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
