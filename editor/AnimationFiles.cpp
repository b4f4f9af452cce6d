#include "editor/AnimationFiles.h"

#include "dialogs/Dialogs.h"
#include "editor/EditorDisplay.h"
#include "editor/RecentFiles.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"
#include "files/FirmwareExport.h"
#include "model/FrameStore.h"

#include <QUndoStack>

namespace dover {

namespace {

const QString SaveTitle = QStringLiteral("Сохранить как 444");
const QString SaveFilter = QStringLiteral("Cube 4V4I4.444 (*.444)");
const QString OpenFilter = QStringLiteral("4V4I4 Led Cube (*.444)");

// What the open message says about a file that is no animation.
QString ProblemText(const AnimationRead& read) {
    switch (read.problem) {
    case AnimationProblem::Missing:
        return QStringLiteral("Такого файла нет.");
    case AnimationProblem::Folder:
        return QStringLiteral("Это папка, а не файл анимации.");
    case AnimationProblem::NotAFile:
        return QStringLiteral("Это не обычный файл, а устройство, канал или сокет.");
    case AnimationProblem::Empty:
        return QStringLiteral("Файл пустой: в нём нет ни одного кадра.");
    case AnimationProblem::NotWholeFrames:
        return QStringLiteral("Размер файла %1 байт не делится на 8: это не файл кадров.")
            .arg(read.size);
    case AnimationProblem::TooLarge:
        return QStringLiteral("Файл слишком большой (%1 байт): открываются файлы не больше %2 МБ.")
            .arg(read.size)
            .arg(MaxAnimationFileSize / (1024 * 1024));
    case AnimationProblem::Unreadable:
        return QStringLiteral("Файл не читается: %1").arg(read.reason);
    case AnimationProblem::NoMemory:
        return QStringLiteral("Не хватает памяти для %1 кадров.")
            .arg(read.size / static_cast<qint64>(FrameBytes));
    case AnimationProblem::None:
        break;
    }
    return {};
}

// One file that could not be written, as the save message lists it.
QString FileFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Файл %1 не записан: %2").arg(path, reason);
}

QString OpenFailureText(const QString& path, const QString& why) {
    return QStringLiteral("Не удалось открыть файл\n%1\n\n%2\nАнимация осталась прежней.")
        .arg(path, why);
}

} // namespace

AnimationFiles::AnimationFiles(FrameStore& frames, EditorDisplay& display, Widgets& widgets,
                               Dialogs& dialogs, QUndoStack& history)
    : Frames(frames), Display(display), Ui(widgets), Questions(dialogs), History(history) {}

void AnimationFiles::SaveAnimation() {
    const QString chosen = Questions.SaveFileName(Ui.Window(), SaveTitle, SaveFilter, QString());
    if (!chosen.isEmpty()) {
        SaveTo(chosen);
    }
}

void AnimationFiles::QuickSave() {
    if (FilePath.isEmpty()) {
        SaveAnimationAs();
    } else {
        SaveTo(FilePath);
    }
}

void AnimationFiles::SaveAnimationAs() {
    const QString chosen = Questions.SaveFileName(Ui.Window(), SaveTitle, SaveFilter, FilePath);
    if (!chosen.isEmpty()) {
        SaveTo(chosen);
    }
}

bool AnimationFiles::SaveTo(const QString& chosen) {
    const QString path = AnimationSavePath(chosen);
    QStringList failures;
    const QString failure = SaveAnimationFile(path, Frames.AllBytes());
    if (failure.isEmpty()) {
        MarkSaved();
        TakeFile(path);
        Ui.ShowMessage(tr("Сохранено: %1").arg(FilePart(path)));
    } else {
        failures << FileFailure(path, failure);
    }
    failures << ExportFirmwareTables(path);
    if (!failures.isEmpty()) {
        const QString head = failure.isEmpty()
                                 ? QStringLiteral("Анимация сохранена, но не все таблицы для "
                                                  "прошивки записаны.")
                                 : QStringLiteral("Анимация не сохранена.");
        TellFailure(head + QStringLiteral("\n\n") + failures.join(QStringLiteral("\n\n")) +
                    QStringLiteral("\n\nПрежние файлы с этими именами остались как были."));
    }
    return failure.isEmpty();
}

void AnimationFiles::TakeFile(const QString& path) {
    FilePath = path;
    Ui.SetTitle(QStringLiteral(" Файл ") + FilePart(path));
    if (Recent != nullptr) {
        Recent->Add(path);
    }
}

void AnimationFiles::OpenAnimation() {
    if (!ConfirmDiscard()) {
        return;
    }
    const QString path = Questions.OpenFileName(Ui.Window(), QString(), OpenFilter);
    if (!path.isEmpty()) {
        OpenAnimationFile(path);
    }
}

void AnimationFiles::OpenFromOutside(const QString& path) {
    if (ConfirmDiscard()) {
        OpenAnimationFile(path);
    }
}

bool AnimationFiles::OpenAnimationFile(const QString& path) {
    AnimationRead read = ReadAnimationFile(path);
    // A read without a problem holds whole frames, which the store takes.
    if (read.problem != AnimationProblem::None || !Frames.ReplaceFrames(std::move(read.bytes))) {
        TellFailure(OpenFailureText(path, ProblemText(read)));
        if (read.problem == AnimationProblem::Missing && Recent != nullptr) {
            Recent->Remove(path); // a recent file that is gone is offered no more
        }
        return false;
    }
    History.clear();
    TakeFile(path);
    Display.ShowFrame();
    return true;
}

void AnimationFiles::NewAnimation() {
    if (!ConfirmDiscard()) {
        return;
    }
    Frames.InitFrameStore();
    History.clear();
    FilePath.clear();
    Ui.SetTitle(QStringLiteral("Dover 4V4I4"));
    Display.ShowFrame();
}

QStringList AnimationFiles::ExportFirmwareTables(const QString& path) {
    QStringList lines;
    const auto failures =
        dover::ExportFirmwareTables(path, Frames.AllBytes(), [this](const QString& tablePath) {
            return MayReplaceTable(tablePath);
        });
    for (const WriteFailure& failure : failures) {
        lines << FileFailure(failure.Path, failure.Reason);
    }
    return lines;
}

bool AnimationFiles::MayReplaceTable(const QString& tablePath) {
    const QString question =
        QStringLiteral("Файл\n%1\nуже есть, и это не таблица, записанная редактором.\n"
                       "Заменить его таблицей анимации?")
            .arg(tablePath);
    return Questions.Ask(Ui.Window(), QString(), question, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void AnimationFiles::TellFailure(const QString& text) {
    Questions.Tell(Ui.Window(), QString(), text, QMessageBox::Warning);
}

bool AnimationFiles::HasUnsavedChanges() const {
    return !History.isClean();
}

void AnimationFiles::MarkSaved() {
    History.setClean();
}

bool AnimationFiles::ConfirmDiscard() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    const QMessageBox::StandardButton answer = Questions.Ask(
        Ui.Window(), QString(), QStringLiteral("Анимация изменена. Сохранить изменения?"),
        QMessageBox::Question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Cancel);
    if (answer == QMessageBox::Save) {
        QuickSave();
        return !HasUnsavedChanges();
    }
    return answer == QMessageBox::Discard;
}

} // namespace dover
