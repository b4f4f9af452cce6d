#pragma once

// Dialogs for tests and benchmarks: nothing is shown. Questions are answered
// from a script, file dialogs take their paths from a script, and everything
// the program put up is recorded for the test to read.
#include "dialogs/Dialogs.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dover::test {

// One question or message as the program put it up. A message has the single
// OK button.
struct ShownBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::StandardButton DefaultButton = QMessageBox::Ok;
};

enum class FileDialogKind { Save, Open, Folder };

// One file dialog as the program put it up.
struct ShownFileDialog {
    FileDialogKind Kind = FileDialogKind::Open;
    QString Title;
    QString Filter;
    QString Preset{}; // the save dialog's preset path
    bool operator==(const ShownFileDialog&) const = default;
};

// How QtTest prints a file dialog when a comparison fails: "save|title|filter".
inline char* toString(const ShownFileDialog& dialog) {
    const QString kind = dialog.Kind == FileDialogKind::Save   ? QStringLiteral("save")
                         : dialog.Kind == FileDialogKind::Open ? QStringLiteral("open")
                                                               : QStringLiteral("folder");
    return qstrdup(QStringList{kind, dialog.Title, dialog.Filter, dialog.Preset}
                       .join(u'|')
                       .toUtf8()
                       .constData());
}

// The cube's connect dialog as the program put it up.
struct ShownPortDialog {
    QStringList Found; // the paths of the ports offered
    PortChoice Preset;
    int MinBaud = 0;
    int MaxBaud = 0;
};

inline QStringList TextsOf(const QList<ShownBox>& boxes) {
    QStringList texts;
    for (const ShownBox& box : boxes) {
        texts.append(box.Text);
    }
    return texts;
}

// The editor's own dialogs as the program put them up.
struct AskedDuration {
    FrameDurationChoice Preset;
    int FrameCount = 0;
    int Period = 0;
};
struct AskedExport {
    QList<ExportDialogProfile> Profiles;
    ExportDialogChoice Preset;
    QString PresetPreview; // what the preview showed for the preset
    QString AnswerPreview; // and for the answer, when there was one
};
struct AskedNumbers {
    QString Title;
    QString Text;
    QList<NumberField> Fields;
};
struct AskedList {
    QString Title;
    QString Text;
    QStringList Items;
    int Current = 0;
};

class ScriptedDialogs : public Dialogs {
public:
    // The next answers to questions, first first; the default button once
    // they run out.
    QList<QMessageBox::StandardButton> Answers;
    // The paths the next save and open dialogs return, first first; an empty
    // path (cancelled) once they run out.
    QStringList SavePaths;
    QStringList OpenPaths;
    // The folders the next folder dialogs return, the same way.
    QStringList FolderPaths;
    // The next choices of the cube's connect dialog, first first; nothing
    // (cancelled) once they run out.
    QList<std::optional<PortChoice>> PortChoices;
    // The file types the next typed save dialogs choose; the offered one
    // once they run out.
    QList<int> SaveTypes;
    // The type each typed save dialog offered first.
    QList<int> OfferedTypes;
    // The answers of the next list choices, duration, export and GIF dialogs;
    // cancelled once they run out.
    QList<std::optional<int>> ItemAnswers;
    QList<std::optional<FrameDurationChoice>> DurationAnswers;
    QList<std::optional<ExportDialogChoice>> ExportAnswers;
    QList<std::optional<GifChoice>> GifAnswers;
    QList<std::optional<QList<int>>> NumberAnswers;
    // The answers of the next questions about an imported table's options;
    // the options offered ticked as they were once they run out.
    QList<std::optional<unsigned>> ImportOptionAnswers;
    // Runs just before Ask returns its answer.
    std::function<void()> OnAnswer;
    // The values the next effect dialogs return, first first; nothing
    // (cancelled) once they run out.
    QList<std::optional<ParameterValues>> EffectAnswers;

    // What was put up, in order.
    QList<ShownBox> Asked;
    QList<ShownBox> Told;
    QList<ShownFileDialog> FileDialogs;
    QList<ShownPortDialog> PortDialogs;
    // Each effect dialog: the generator's key, the values it started from and
    // the frame period of its preview.
    struct ShownEffectDialog {
        QString Generator;
        ParameterValues Values;
        int FramePeriod = 0;
    };
    QList<ShownEffectDialog> EffectDialogs;
    QList<AskedList> Lists;
    QList<AskedNumbers> Numbers;
    QList<AskedDuration> Durations;
    QList<AskedExport> Exports;
    QList<GifChoice> Gifs;                          // the presets
    QList<QList<ExportDialogOption>> ImportOptions; // what each import question offered
    // Every dialog of any kind.
    int Shown = 0;

    QMessageBox::StandardButton Ask(QWidget*, const QString& title, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override {
        ++Shown;
        Asked.append({title, text, icon, buttons, defaultButton});
        const auto answer = Answers.isEmpty() ? defaultButton : Answers.takeFirst();
        if (OnAnswer) {
            OnAnswer();
        }
        return answer;
    }
    void Tell(QWidget*, const QString& title, const QString& text,
              QMessageBox::Icon icon) override {
        ++Shown;
        Told.append({title, text, icon, QMessageBox::Ok, QMessageBox::Ok});
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& preset) override {
        return FileDialog(FileDialogKind::Save, title, filter, SavePaths, preset);
    }
    QString OpenFileName(QWidget*, const QString& title, const QString& filter) override {
        return FileDialog(FileDialogKind::Open, title, filter, OpenPaths, QString());
    }
    QString FolderName(QWidget*, const QString& title, const QString& preset) override {
        return FileDialog(FileDialogKind::Folder, title, QString(), FolderPaths, preset);
    }
    QString SaveFileNameOfType(QWidget*, const QString& title, const QStringList& filters,
                               const QString& preset, int& type) override {
        OfferedTypes.append(type);
        const QString path = FileDialog(FileDialogKind::Save, title,
                                        filters.join(QStringLiteral(";;")), SavePaths, preset);
        if (!SaveTypes.isEmpty()) {
            type = SaveTypes.takeFirst();
        }
        return path;
    }
    std::optional<int> ChooseItem(QWidget*, const QString& title, const QString& text,
                                  const QStringList& items, int current) override {
        ++Shown;
        Lists.append({title, text, items, current});
        return Next(ItemAnswers);
    }
    std::optional<QList<int>> AskNumbers(QWidget*, const QString& title, const QString& text,
                                         const QList<NumberField>& fields) override {
        ++Shown;
        Numbers.append({title, text, fields});
        return Next(NumberAnswers);
    }
    std::optional<FrameDurationChoice> AskFrameDuration(QWidget*, const FrameDurationChoice& preset,
                                                        int frameCount, int period) override {
        ++Shown;
        Durations.append({preset, frameCount, period});
        return Next(DurationAnswers);
    }
    std::optional<ExportDialogChoice> AskExport(QWidget*,
                                                const QList<ExportDialogProfile>& profiles,
                                                const ExportDialogChoice& preset,
                                                const ExportPreviewText& preview) override {
        ++Shown;
        const std::optional<ExportDialogChoice> answer = Next(ExportAnswers);
        Exports.append({profiles, preset, preview(preset), answer ? preview(*answer) : QString()});
        return answer;
    }
    std::optional<GifChoice> AskGif(QWidget*, const GifChoice& preset, bool) override {
        ++Shown;
        Gifs.append(preset);
        return Next(GifAnswers);
    }
    std::optional<unsigned> AskImportOptions(QWidget*, const QString&,
                                             const QList<ExportDialogOption>& offered,
                                             unsigned preset) override {
        ++Shown;
        ImportOptions.append(offered);
        return ImportOptionAnswers.isEmpty() ? preset : ImportOptionAnswers.takeFirst();
    }

    // The upload dialog: what it offered, with both targets' meters read,
    // and the answers, in order (none left: cancelled).
    struct ShownUploadDialog {
        QString Port;
        UploadTarget Target = UploadTarget::Player;
        QString Board;
        UploadMeter Player;
        UploadMeter Receiver;
    };
    QList<ShownUploadDialog> UploadDialogs;
    QList<std::optional<UploadChoice>> UploadAnswers;
    std::optional<UploadChoice> AskUpload(QWidget*, const UploadDialogSetup& setup) override {
        ++Shown;
        UploadDialogs.append({setup.Port, setup.Target, setup.Board,
                              setup.Meter ? setup.Meter(UploadTarget::Player) : UploadMeter{},
                              setup.Meter ? setup.Meter(UploadTarget::Receiver) : UploadMeter{}});
        return Next(UploadAnswers);
    }

    std::optional<PortChoice> ChoosePort(QWidget*, const QList<FoundPort>& found,
                                         const PortChoice& preset, int minBaud,
                                         int maxBaud) override {
        ++Shown;
        QStringList paths;
        for (const FoundPort& port : found) {
            paths.append(port.Path);
        }
        PortDialogs.append({paths, preset, minBaud, maxBaud});
        return PortChoices.isEmpty() ? std::nullopt : PortChoices.takeFirst();
    }

    std::optional<ParameterValues> EffectValues(QWidget*, const GeneratorEntry& generator,
                                                const ParameterValues& values,
                                                int framePeriod) override {
        ++Shown;
        EffectDialogs.append(
            {QString::fromLatin1(generator.Key.data(), qsizetype(generator.Key.size())), values,
             framePeriod});
        return EffectAnswers.isEmpty() ? std::nullopt : EffectAnswers.takeFirst();
    }

private:
    template <typename T> static std::optional<T> Next(QList<std::optional<T>>& answers) {
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QString FileDialog(FileDialogKind kind, const QString& title, const QString& filter,
                       QStringList& paths, const QString& preset) {
        ++Shown;
        FileDialogs.append({kind, title, filter, preset});
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
};

} // namespace dover::test
