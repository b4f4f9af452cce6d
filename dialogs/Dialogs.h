#pragma once

#include "model/Generators.h"

#include <QMessageBox>
#include <QString>

#include <optional>

class QWidget;

namespace dover {

// Every modal dialog of the program goes through here: message boxes, the
// yes/no questions, the file dialogs and the effect dialog. The program uses
// ProgramDialogs (app/), which adds the effect dialog to QtDialogs; tests put in
// a scripted one that answers without showing anything.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A question box; returns the button the user chose (`defaultButton` when
    // the box is closed without a choice).
    virtual QMessageBox::StandardButton Ask(QWidget* parent, const QString& title,
                                            const QString& text, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;

    // A message with one OK button.
    virtual void Tell(QWidget* parent, const QString& title, const QString& text,
                      QMessageBox::Icon icon) = 0;

    // File dialogs with one filter ("Description (*.ext)"); each returns the
    // path chosen, or an empty text when cancelled. The save dialog starts
    // with `preset` chosen (a path; empty for none).
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& preset) = 0;
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;

    // The values of an effect generator's parameters, asked in a dialog made
    // from their descriptions and filled with `values`, with the frames they
    // make playing on a small cube at `framePeriod` ms a frame. The values
    // chosen, or nothing when cancelled.
    virtual std::optional<ParameterValues> EffectValues(QWidget* parent,
                                                        const GeneratorEntry& generator,
                                                        const ParameterValues& values,
                                                        int framePeriod) = 0;
};

// The real dialogs: Qt's message boxes and file dialogs. The effect dialog
// shows the live 3D view, which lives above this module: ProgramDialogs adds it.
class QtDialogs : public Dialogs {
public:
    QMessageBox::StandardButton Ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void Tell(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::Icon icon) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& preset) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override;
};

} // namespace dover
