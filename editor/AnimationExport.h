#pragma once

#include "dialogs/Dialogs.h"
#include "editor/GifExport.h"
#include "files/FrameLayout.h"

#include <QCoreApplication>
#include <QString>

namespace dover {

class AnimationFiles;
class FrameStore;
class Widgets;
struct HardwareProfile;

// The dialogs' boxes for the options in `offers`, in the registry's order.
QList<ExportDialogOption> OfferedOptions(ExportOptions offers);

// Файл → Экспорт… and Файл → Экспорт в GIF…: one more output of the
// animation, beside the tables every save writes. The durations written are
// the effective ones (each frame's own, else the period of the frame-time
// field). A file that exists is replaced only when one of the export profiles
// wrote it, or after the user agrees.
class AnimationExport {
    Q_DECLARE_TR_FUNCTIONS(dover::AnimationExport)

public:
    AnimationExport(const FrameStore& frames, AnimationFiles& files, Widgets& widgets,
                    Dialogs& dialogs);

    // Asks for a profile and its options (the project's choice offered, the
    // first lines of the output previewed), then for the file; writes it and
    // remembers the choice in the project.
    void ExportAnimation();
    // Asks how the GIF is drawn, its scale and looping, then for the file.
    void ExportGif();
    // Файл → Экспорт скетча Arduino…: asks for a folder and writes the
    // sketch (device/ArduinoSketch.h) of the animation for the cube wired as
    // `profile` says into a folder in it named after the animation's file;
    // a sketch folder already there is written into only after the user
    // agrees.
    void ExportArduinoSketch(const HardwareProfile& profile);

    // Draws a frame as the live 3D view does (the application hands it in
    // from the 3D view); none: the GIF offers the compact canvas alone.
    FramePainter DrawView3D;

private:
    // The file to write, `extension` added unless it is there: asks with
    // `filter`, offering the current file's name; empty when cancelled or
    // when the user would not replace a file of someone else's.
    QString AskForFile(const QString& title, const QString& filter, const QString& extension,
                       bool (*replaceable)(const QString& path));
    QString DefaultPath(const QString& extension) const;
    // The outcome of writing `path`: the failure told, or "Экспортировано" in
    // the status bar.
    void Report(const QString& path, const QString& failure);

    const FrameStore& Frames;
    AnimationFiles& Files;
    Widgets& Ui;
    Dialogs& Questions;
    GifChoice LastGif;
};

} // namespace dover
