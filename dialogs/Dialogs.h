#pragma once

#include "model/Generators.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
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

// The frame-duration dialog's fields: a range of frames, counted from 1 as the
// status bar counts them, and their duration in ms, 0 for frames that follow
// the frame time.
struct FrameDurationChoice {
    int First = 1;
    int Last = 1;
    int Duration = 0;
    bool operator==(const FrameDurationChoice&) const = default;
};

// One profile the export dialog offers: its name, and its options as bits
// with their names.
struct ExportDialogOption {
    unsigned Bit = 0;
    QString Name;
};
struct ExportDialogProfile {
    QString Name;
    QList<ExportDialogOption> Options;
    unsigned Defaults = 0; // the options it starts with
};
// What the export dialog chose: the index of a profile and its option bits.
struct ExportDialogChoice {
    int Profile = 0;
    unsigned Options = 0;
    bool operator==(const ExportDialogChoice&) const = default;
};
// The first lines of the output for a choice, as the dialog previews them.
using ExportPreviewText = std::function<QString(const ExportDialogChoice& choice)>;

// How an animated GIF is drawn: the compact playback canvas, or the live 3D
// view; its scale (1 to 8) and whether it loops.
enum class GifDrawing { Canvas, View3D };
struct GifChoice {
    GifDrawing Drawing = GifDrawing::Canvas;
    int Scale = 1;
    bool Loop = true;
    bool operator==(const GifChoice&) const = default;
};

// What Куб → Записать в куб… writes into the cube's Arduino: the player of
// the animation, or the receiver the live link talks to.
enum class UploadTarget { Player, Receiver };
// The flash meter of one target ("Анимация займёт N байт из M"), or why it
// cannot be written; a target that does not fit is refused.
struct UploadMeter {
    QString Text;
    bool Fits = true;
};
// What the upload dialog offers: the ports found (any device path may be
// typed in), the port and target it starts from, the board (as the hardware
// profile names it) and the meter of each target.
struct UploadDialogSetup {
    QList<FoundPort> Found;
    QString Port;
    UploadTarget Target = UploadTarget::Player;
    QString Board;
    std::function<UploadMeter(UploadTarget)> Meter;
};
struct UploadChoice {
    UploadTarget Target = UploadTarget::Player;
    QString Port;
    bool operator==(const UploadChoice&) const = default;
};

// One whole number a form asks for: its label, its range, what it starts
// from and a unit after it (" мс"; may be empty).
struct NumberField {
    QString Label;
    int Minimum = 0;
    int Maximum = 0;
    int Value = 0;
    QString Suffix{};
};

// Every modal dialog of the program goes through here: message boxes, the
// yes/no questions, the file dialogs, a choice from a list, the cube's connect
// dialog, the effect dialog and the editor's forms (frame duration, export,
// GIF). The program uses ProgramDialogs (app/), which adds the effect dialog
// to QtDialogs; tests put in a scripted one that answers without showing
// anything.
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
    // A folder dialog for an existing folder, starting at `preset` (empty:
    // the current one); the folder chosen, or an empty text when cancelled.
    virtual QString FolderName(QWidget* parent, const QString& title, const QString& preset) = 0;

    // The cube's connect dialog: the ports `found`, or any device path typed
    // in, and a baud rate from `minBaud` to `maxBaud`, starting from `preset`.
    // Returns the choice (a path that is not empty, a rate in the range), or
    // nothing when cancelled.
    virtual std::optional<PortChoice> ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                                 const PortChoice& preset, int minBaud,
                                                 int maxBaud) = 0;

    // Куб → Записать в куб…: the player or the receiver, and the port. OK
    // only for a target whose meter fits and a port that is not empty.
    // Nothing when cancelled.
    virtual std::optional<UploadChoice> AskUpload(QWidget* parent,
                                                  const UploadDialogSetup& setup) = 0;

    // The values of an effect generator's parameters, asked in a dialog made
    // from their descriptions and filled with `values`, with the frames they
    // make playing on a small cube at `framePeriod` ms a frame. The values
    // chosen, or nothing when cancelled.
    virtual std::optional<ParameterValues> EffectValues(QWidget* parent,
                                                        const GeneratorEntry& generator,
                                                        const ParameterValues& values,
                                                        int framePeriod) = 0;

    // A save dialog that offers several file types, one filter each. `type`
    // comes in as the type offered first and goes out as the one chosen.
    virtual QString SaveFileNameOfType(QWidget* parent, const QString& title,
                                       const QStringList& filters, const QString& preset,
                                       int& type) = 0;
    // One of `items`, `current` offered; nothing when cancelled.
    virtual std::optional<int> ChooseItem(QWidget* parent, const QString& title,
                                          const QString& text, const QStringList& items,
                                          int current) = 0;
    // Кадр → Длительность кадра…: frames 1 to `frameCount`; `period` is what
    // a frame that follows the frame time lasts, in ms. Nothing when cancelled.
    virtual std::optional<FrameDurationChoice> AskFrameDuration(QWidget* parent,
                                                                const FrameDurationChoice& preset,
                                                                int frameCount, int period) = 0;
    // Файл → Экспорт…: a profile and its options, with `preview` showing the
    // first lines of the output as the choice changes. Nothing when cancelled.
    virtual std::optional<ExportDialogChoice> AskExport(QWidget* parent,
                                                        const QList<ExportDialogProfile>& profiles,
                                                        const ExportDialogChoice& preset,
                                                        const ExportPreviewText& preview) = 0;
    // Файл → Экспорт в GIF…: how the GIF is drawn; `view3D` says whether the
    // live 3D view can draw it. Nothing when cancelled.
    virtual std::optional<GifChoice> AskGif(QWidget* parent, const GifChoice& preset,
                                            bool view3D) = 0;
    // Файл → Импорт… of a table that does not say how its frames are laid
    // out (a C or assembler table, raw bytes): the options it was written
    // with, of `offered`, `preset` ticked. Nothing when cancelled.
    virtual std::optional<unsigned> AskImportOptions(QWidget* parent, const QString& fileName,
                                                     const QList<ExportDialogOption>& offered,
                                                     unsigned preset) = 0;
    // A small form of whole numbers (the song's offset, a range of song
    // time): `text` above the fields, each held in its range. The values in
    // the fields' order, or nothing when cancelled (also what a dialogs
    // object that shows no forms answers).
    virtual std::optional<QList<int>> AskNumbers(QWidget* parent, const QString& title,
                                                 const QString& text,
                                                 const QList<NumberField>& fields);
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
    QString FolderName(QWidget* parent, const QString& title, const QString& preset) override;
    std::optional<PortChoice> ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                         const PortChoice& preset, int minBaud,
                                         int maxBaud) override;
    std::optional<UploadChoice> AskUpload(QWidget* parent, const UploadDialogSetup& setup) override;
    QString SaveFileNameOfType(QWidget* parent, const QString& title, const QStringList& filters,
                               const QString& preset, int& type) override;
    std::optional<int> ChooseItem(QWidget* parent, const QString& title, const QString& text,
                                  const QStringList& items, int current) override;
    std::optional<FrameDurationChoice> AskFrameDuration(QWidget* parent,
                                                        const FrameDurationChoice& preset,
                                                        int frameCount, int period) override;
    std::optional<ExportDialogChoice> AskExport(QWidget* parent,
                                                const QList<ExportDialogProfile>& profiles,
                                                const ExportDialogChoice& preset,
                                                const ExportPreviewText& preview) override;
    std::optional<GifChoice> AskGif(QWidget* parent, const GifChoice& preset, bool view3D) override;
    std::optional<unsigned> AskImportOptions(QWidget* parent, const QString& fileName,
                                             const QList<ExportDialogOption>& offered,
                                             unsigned preset) override;
    std::optional<QList<int>> AskNumbers(QWidget* parent, const QString& title, const QString& text,
                                         const QList<NumberField>& fields) override;
};

} // namespace dover
