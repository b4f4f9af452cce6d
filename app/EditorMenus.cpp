#include "app/EditorMenus.h"

#include "ProgramVersion.h"
#include "app/Application.h"
#include "device/HardwareProfile.h"
#include "dialogs/Dialogs.h"

#include <QFileInfo>

#include <algorithm>

namespace dover {

namespace {

QKeySequence Keys(QKeyCombination keys) {
    return QKeySequence(keys);
}

// Deleting (or cutting) the only frame clears it and its own duration, which an
// empty frame that follows the frame time does not need.
bool MayDelete(const Application& app) {
    return app.Display.IsEditing() && app.Edits.CanDeleteFrame();
}

// The shortcut list as a table of two columns, keys and action: with tab stops
// the longer keys ("Ctrl+Shift+Z, Ctrl+Y") pushed their action out of line.
// Rows are not wrapped: the box grows to the longest.
QString ShortcutTable(const QStringList& lines) {
    QString table =
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\" style=\"white-space: nowrap\">");
    for (const QString& line : lines) {
        table += QStringLiteral("<tr><td>%1</td><td style=\"padding-left: 12px\">%2</td></tr>")
                     .arg(line.section(u'\t', 0, 0).toHtmlEscaped(),
                          line.section(u'\t', 1).toHtmlEscaped());
    }
    return table + QStringLiteral("</table>");
}

} // namespace

std::vector<Action> FileActions(Application& app) {
    const auto editing = [&app] { return app.Display.IsEditing(); };
    return {
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Новая"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_N)},
         .Run = [&app] { app.Files.NewAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Открыть…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_O)},
         .Run = [&app] { app.Files.OpenAnimation(true); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Последние &файлы"),
         .Enabled = [&app] { return app.Display.IsEditing() && !app.Recent.Files().isEmpty(); },
         .Choices =
             [&app] {
                 QList<Choice> choices;
                 int number = 1;
                 for (const QString& path : app.Recent.Files()) {
                     choices.append({QStringLiteral("&%1 %2").arg(number++).arg(path),
                                     [&app, path] { app.Files.OpenFromOutside(path); }});
                 }
                 return choices;
             }},
        {.In = &FileMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Сохранить"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_S)},
         .Run = [&app] { app.Files.QuickSave(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Сохранить &как…"),
         .Keys = {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .Run = [&app] { app.Files.SaveAnimationAs(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Импорт…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_I)},
         .Run = [&app] { app.Files.ImportAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Экспорт…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_E)},
         .Run = [&app] { app.Exports.ExportAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Экспорт в &GIF…"),
         .Run = [&app] { app.Exports.ExportGif(); },
         .Enabled = editing},
        // The sketch is made for the cube the animation is for (Куб → Профиль
        // куба…).
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Экспорт скетча &Arduino…"),
         .Run = [&app] { app.Exports.ExportArduinoSketch(app.Document.Hardware()); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 90,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "В&ыход"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_Q)},
         .Run = [&app] { app.Window->close(); }},
    };
}

std::vector<Action> EditActions(Application& app) {
    const auto editing = [&app] { return app.Display.IsEditing(); };
    std::vector<Action> rows = {
        {.In = &EditMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Отменить"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_Z)},
         .Run = [&app] { app.History.undo(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.History.canUndo(); }},
        {.In = &EditMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Повторить"),
         .Keys = {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Keys(Qt::CTRL | Qt::Key_Y)},
         .Run = [&app] { app.History.redo(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.History.canRedo(); }},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вы&резать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_X)},
         .Run = [&app] { app.Edits.CutFrame(); },
         .Enabled = [&app] { return MayDelete(app); }},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Копировать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_C)},
         .Run = [&app] { app.Edits.CopyFrame(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Вставить кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_V)},
         .Run = [&app] { app.Edits.PasteFrames(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 25,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вы&делить все кадры"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_A)},
         .Run = [&app] { app.Edits.SelectAllFrames(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 25,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Только &текущий кадр"),
         .Keys = {Keys(Qt::Key_Escape)},
         .Run = [&app] { app.Edits.SelectCurrentFrame(); },
         .Enabled =
             [&app] {
                 return app.Display.IsEditing() && app.Document.Selection().SelectedCount() > 1;
             }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "О&чистить кадр"),
         .Run = [&app] { app.Edits.ClearFrame(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.Edits.CanClearFrames(); }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Заполнить кадр"),
         .Run = [&app] { app.Edits.FillFrame(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.Edits.CanFillFrames(); }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Инвертировать кадр"),
         .Run = [&app] { app.Edits.InvertFrame(); },
         .Enabled =
             [&app] {
                 return app.Display.IsEditing() &&
                        app.Edits.CanTransformSelection(TransformOf(TransformId::Invert));
             }},
    };
    static constexpr const char* LayerTexts[LayerCount] = {
        QT_TRANSLATE_NOOP("dover::Menus", "Слой &A"), QT_TRANSLATE_NOOP("dover::Menus", "Слой &B"),
        QT_TRANSLATE_NOOP("dover::Menus", "Слой &C"), QT_TRANSLATE_NOOP("dover::Menus", "Слой &D")};
    for (const bool lit : {true, false}) {
        for (int layer = 0; layer < LayerCount; ++layer) {
            rows.push_back({.In = lit ? &LayerOnMenu : &LayerOffMenu,
                            .Text = LayerTexts[layer],
                            .Run = [&app, layer, lit] { app.Edits.SetLayer(layer, lit); },
                            .Enabled =
                                [&app, layer, lit] {
                                    return app.Display.IsEditing() &&
                                           app.Edits.CanTransformSelection(
                                               FrameOperations::LayerTransform(layer, lit));
                                }});
        }
    }
    return rows;
}

std::vector<Action> FrameActions(Application& app) {
    const auto editing = [&app] { return app.Display.IsEditing(); };
    const auto notFirst = [&app] { return app.Display.IsEditing() && !app.Frames.IsFirstFrame(); };
    const auto notLast = [&app] { return app.Display.IsEditing() && !app.Frames.IsLastFrame(); };
    return {
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вставить &пустой кадр"),
         .Keys = {Keys(Qt::Key_Insert)},
         .Run = [&app] { app.Edits.InsertEmptyFrame(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Дублировать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_D)},
         .Run = [&app] { app.Edits.DuplicateFrame(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Удалить кадр"),
         .Keys = {Keys(Qt::Key_Delete)},
         .Run = [&app] { app.Edits.DeleteFrame(); },
         .Enabled = [&app] { return MayDelete(app); }},
        {.In = &FrameMenu,
         .Group = 15,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Д&лительность кадра…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_T)},
         .Run = [&app] { app.Edits.SetFrameDuration(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Переместить &раньше"),
         .Keys = {Keys(Qt::ALT | Qt::Key_Left)},
         .Run = [&app] { app.Edits.MoveFrameEarlier(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.Edits.CanMoveEarlier(); }},
        {.In = &FrameMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Переместить по&зже"),
         .Keys = {Keys(Qt::ALT | Qt::Key_Right)},
         .Run = [&app] { app.Edits.MoveFrameLater(); },
         .Enabled = [&app] { return app.Display.IsEditing() && app.Edits.CanMoveLater(); }},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Пред&ыдущий"),
         .Keys = {Keys(Qt::Key_Left)},
         .Run = [&app] { app.Player.StepBack(); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Следующий"),
         .Keys = {Keys(Qt::Key_Right)},
         .Run = [&app] { app.Player.StepForward(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Выделение &назад"),
         .Keys = {Keys(Qt::SHIFT | Qt::Key_Left)},
         .Run = [&app] { app.Edits.ExtendSelection(FrameKey::Left); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Выделение впер&ёд"),
         .Keys = {Keys(Qt::SHIFT | Qt::Key_Right)},
         .Run = [&app] { app.Edits.ExtendSelection(FrameKey::Right); },
         .Enabled = notLast},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "П&ервый"),
         .Keys = {Keys(Qt::Key_Home)},
         .Run = [&app] { app.Edits.GoToFirstFrame(); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Последн&ий"),
         .Keys = {Keys(Qt::Key_End)},
         .Run = [&app] { app.Edits.GoToLastFrame(); },
         .Enabled = notLast},
        {.In = &FrameMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Воспроизвести"),
         .Keys = {Keys(Qt::Key_F5)},
         .Run = [&app] { app.Player.TogglePlay(); },
         .Enabled =
             [&app] {
                 return app.Display.State() == EditorState::Playing ||
                        (app.Display.IsEditing() && app.Frames.FrameCount() > 1);
             },
         .On = [&app] { return app.Display.State() == EditorState::Playing; },
         .OnText = QT_TRANSLATE_NOOP("dover::Menus", "&Остановить")},
    };
}

std::vector<Action> HelpActions(Application& app) {
    return {
        {.In = &HelpMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Сочетания клавиш"),
         .Run =
             [&app] {
                 app.Questions.Tell(
                     app.Ui.Window(),
                     PlainText(QT_TRANSLATE_NOOP("dover::Menus", "&Сочетания клавиш")),
                     ShortcutTable(app.Actions.ShortcutList()), QMessageBox::Information);
             }},
        {.In = &HelpMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&О программе"),
         .Run =
             [&app] {
                 app.Questions.Tell(
                     app.Ui.Window(), PlainText(QT_TRANSLATE_NOOP("dover::Menus", "&О программе")),
                     QCoreApplication::translate(
                         "dover::Menus",
                         "Dover 4V4I4, версия %1\n\nРедактор световых анимаций для "
                         "светодиодного куба 4×4×4: кадры, воспроизведение, 3D-просмотр, "
                         "файлы .444 и таблицы для прошивки AVR и PIC.\n\n"
                         "Лицензия: GNU GPL версии 3 или любой более поздней версии (%2). "
                         "Программа распространяется без каких-либо гарантий.")
                         .arg(QLatin1String(ProgramVersion), QLatin1String(ProgramLicense)),
                     QMessageBox::Information);
             }},
    };
}

} // namespace dover
