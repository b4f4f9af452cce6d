#pragma once

#include "model/Generators.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <optional>

class QWidget;

namespace dover {

// A serial port found on the system, as the cube's connect dialog offers it.
struct FoundPort {
    QString Path;        // "/dev/ttyUSB0"
    QString Description; // what the system says of it ("USB2.0-Serial"); may be empty
};

// A port and its baud rate, as the user picks them to connect the cube.
struct PortChoice {
    QString Path;
    int BaudRate = 0;
    bool operator==(const PortChoice&) const = default;
};

// Every modal dialog of the program goes through here: message boxes, the
// yes/no questions, the file dialogs, the cube's connect dialog and the
// effect dialog. The program uses ProgramDialogs (app/), which adds the effect
// dialog to QtDialogs; tests put in a scripted one that answers without
// showing anything.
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

    // The cube's connect dialog: the ports `found`, or any device path typed
    // in, and a baud rate from `minBaud` to `maxBaud`, starting from `preset`.
    // Returns the choice (a path that is not empty, a rate in the range), or
    // nothing when cancelled.
    virtual std::optional<PortChoice> ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                                 const PortChoice& preset, int minBaud,
                                                 int maxBaud) = 0;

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
    std::optional<PortChoice> ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                         const PortChoice& preset, int minBaud,
                                         int maxBaud) override;
};

} // namespace dover
