/*
 * Builds the editor's rows of the Файл, Правка, Кадр and Справка menus, and of the two layer
 * submenus, as vectors of Action values. Each row names its menu and a group number, and carries
 * its text marked with QT_TRANSLATE_NOOP, so the row holds the source string and translation tools
 * can find it. A row also lists its shortcut keys and a Run callback, and may have predicates for
 * Enabled and On. Every lambda copies the parts struct, so the references inside must outlive the
 * rows. Most rows are enabled only while the display reports editing.
 */
#include "app/EditorMenus.h"

#include "ProgramVersion.h"
#include "device/HardwareProfile.h"
#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "editor/AnimationExport.h"
#include "editor/AnimationFiles.h"
#include "editor/EditorDisplay.h"
#include "editor/FrameOperations.h"
#include "editor/Playback.h"
#include "editor/RecentFiles.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"

#include <QFileInfo>

#include <algorithm>

namespace dover {

namespace {

// Wraps one key combination in a QKeySequence, so a row can list several sequences in its Keys, as
// Повторить does with Ctrl+Shift+Z and Ctrl+Y.
QKeySequence Keys(QKeyCombination keys) {
    return QKeySequence(keys);
}

// Deleting (or cutting) the only frame clears it and its own duration, which an
// empty frame that follows the frame time does not need.
bool MayDelete(const EditorDisplay& display, const FrameOperations& edits) {
    // Shared by Вырезать кадр and Удалить кадр, so both rows grey out together whenever
    // FrameOperations refuses a delete.
    return display.IsEditing() && edits.CanDeleteFrame();
}

// The shortcut list as a table of two columns, keys and action: with tab stops
// the longer keys ("Ctrl+Shift+Z, Ctrl+Y") pushed their action out of line.
// Rows are not wrapped: the box grows to the longest.
QString ShortcutTable(const QStringList& lines) {
    QString table =
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\" style=\"white-space: nowrap\">");
    for (const QString& line : lines) {
        // section(u'\t', 0, 0) takes the text before the first tab, and section(u'\t', 1) takes
        // everything after it, so any later tabs stay in the action cell. A line without a tab
        // puts the whole line in the keys cell and leaves the action cell empty. Both cells are
        // HTML-escaped, so a key such as "<" or an "&" in a text shows literally.
        table += QStringLiteral("<tr><td>%1</td><td style=\"padding-left: 12px\">%2</td></tr>")
                     .arg(line.section(u'\t', 0, 0).toHtmlEscaped(),
                          line.section(u'\t', 1).toHtmlEscaped());
    }
    return table + QStringLiteral("</table>");
}

} // namespace

// Builds the Файл rows: file commands go through AnimationFiles, exports through AnimationExport,
// and Выход calls the CloseWindow function held in the struct.
std::vector<Action> FileActions(const FileMenuParts& parts) {
    // Lambda shared by every Файл row that only needs the editing state; it holds its own copy of
    // parts.
    const auto editing = [parts] { return parts.Display.IsEditing(); };
    return {
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Новая"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_N)},
         .Run = [parts] { parts.Files.NewAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Открыть…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_O)},
         .Run = [parts] { parts.Files.OpenAnimation(true); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Последние &файлы"),
         .Enabled =
             [parts] { return parts.Display.IsEditing() && !parts.Recent.Files().isEmpty(); },
         .Choices =
             [parts] {
                 // The choices are rebuilt each time this lambda runs, so they follow the current
                 // recent list. They are numbered from 1 with an & before the number: the first
                 // path becomes "&1 <path>", the second "&2 <path>".
                 QList<Choice> choices;
                 int number = 1;
                 for (const QString& path : parts.Recent.Files()) {
                     choices.append({QStringLiteral("&%1 %2").arg(number++).arg(path),
                                     [parts, path] { parts.Files.OpenFromOutside(path); }});
                 }
                 return choices;
             }},
        {.In = &FileMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Сохранить"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_S)},
         .Run = [parts] { parts.Files.QuickSave(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Сохранить &как…"),
         .Keys = {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .Run = [parts] { parts.Files.SaveAnimationAs(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Импорт…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_I)},
         .Run = [parts] { parts.Files.ImportAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Экспорт…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_E)},
         .Run = [parts] { parts.Exports.ExportAnimation(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Экспорт в &GIF…"),
         .Run = [parts] { parts.Exports.ExportGif(); },
         .Enabled = editing},
        // The sketch is made for the cube the animation is for (Куб → Профиль
        // куба…).
        {.In = &FileMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Экспорт скетча &Arduino…"),
         .Run = [parts] { parts.Exports.ExportArduinoSketch(parts.Document.Hardware()); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 90,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "В&ыход"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_Q)},
         .Run = [parts] { parts.CloseWindow(); }},
    };
}

// Builds the Правка rows: undo and redo on the QUndoStack, frame clipboard and selection commands,
// frame content commands, and one row per layer and state for the two layer submenus.
std::vector<Action> EditActions(const EditMenuParts& parts) {
    const auto editing = [parts] { return parts.Display.IsEditing(); };
    // Kept in a named vector rather than returned directly, because the layer rows are appended
    // below.
    std::vector<Action> rows = {
        {.In = &EditMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Отменить"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_Z)},
         .Run = [parts] { parts.History.undo(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.History.canUndo(); }},
        {.In = &EditMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Повторить"),
         .Keys = {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Keys(Qt::CTRL | Qt::Key_Y)},
         .Run = [parts] { parts.History.redo(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.History.canRedo(); }},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вы&резать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_X)},
         .Run = [parts] { parts.Edits.CutFrame(); },
         .Enabled = [parts] { return MayDelete(parts.Display, parts.Edits); }},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Копировать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_C)},
         .Run = [parts] { parts.Edits.CopyFrame(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Вставить кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_V)},
         .Run = [parts] { parts.Edits.PasteFrames(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 25,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вы&делить все кадры"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_A)},
         .Run = [parts] { parts.Edits.SelectAllFrames(); },
         .Enabled = editing},
        {.In = &EditMenu,
         .Group = 25,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Только &текущий кадр"),
         .Keys = {Keys(Qt::Key_Escape)},
         .Run = [parts] { parts.Edits.SelectCurrentFrame(); },
         .Enabled =
             [parts] {
                 // Enabled only when more than one frame is selected. With exactly one selected
                 // frame the row is greyed, even while editing.
                 return parts.Display.IsEditing() && parts.Document.Selection().SelectedCount() > 1;
             }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "О&чистить кадр"),
         .Run = [parts] { parts.Edits.ClearFrame(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.Edits.CanClearFrames(); }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Заполнить кадр"),
         .Run = [parts] { parts.Edits.FillFrame(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.Edits.CanFillFrames(); }},
        {.In = &EditMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Инвертировать кадр"),
         .Run = [parts] { parts.Edits.InvertFrame(); },
         .Enabled =
             [parts] {
                 // Enabled only when FrameOperations reports that the Invert transform can be
                 // applied to the selection.
                 return parts.Display.IsEditing() &&
                        parts.Edits.CanTransformSelection(TransformOf(TransformId::Invert));
             }},
    };
    // One text per layer, indexed by layer number, with the array sized by LayerCount. The same
    // texts serve both submenus, since the menu they go into tells on from off.
    static constexpr const char* LayerTexts[LayerCount] = {
        QT_TRANSLATE_NOOP("dover::Menus", "Слой &A"), QT_TRANSLATE_NOOP("dover::Menus", "Слой &B"),
        QT_TRANSLATE_NOOP("dover::Menus", "Слой &C"), QT_TRANSLATE_NOOP("dover::Menus", "Слой &D")};
    // Outer loop over the state: first every layer into LayerOnMenu, then every layer into
    // LayerOffMenu. This gives 2 × LayerCount rows, none with keys or a group.
    for (const bool lit : {true, false}) {
        for (int layer = 0; layer < LayerCount; ++layer) {
            rows.push_back({.In = lit ? &LayerOnMenu : &LayerOffMenu,
                            .Text = LayerTexts[layer],
                            .Run = [parts, layer, lit] { parts.Edits.SetLayer(layer, lit); },
                            .Enabled =
                                [parts, layer, lit] {
                                    // Each layer row checks its own LayerTransform(layer, lit), so
                                    // turning on a layer and turning it off are enabled
                                    // independently.
                                    return parts.Display.IsEditing() &&
                                           parts.Edits.CanTransformSelection(
                                               FrameOperations::LayerTransform(layer, lit));
                                }});
        }
    }
    return rows;
}

// Builds the Кадр rows: frame editing through FrameOperations, moving through the frames and play,
// beat marks and the metronome through Playback.
std::vector<Action> FrameActions(const FrameMenuParts& parts) {
    const auto editing = [parts] { return parts.Display.IsEditing(); };
    // Shared by rows that move or extend toward earlier frames; false on the first frame of the
    // FrameStore.
    const auto notFirst = [parts] {
        return parts.Display.IsEditing() && !parts.Frames.IsFirstFrame();
    };
    // Shared by rows that move or extend toward later frames; false on the last frame.
    const auto notLast = [parts] {
        return parts.Display.IsEditing() && !parts.Frames.IsLastFrame();
    };
    return {
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вставить &пустой кадр"),
         .Keys = {Keys(Qt::Key_Insert)},
         .Run = [parts] { parts.Edits.InsertEmptyFrame(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Дублировать кадр"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_D)},
         .Run = [parts] { parts.Edits.DuplicateFrame(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Удалить кадр"),
         .Keys = {Keys(Qt::Key_Delete)},
         .Run = [parts] { parts.Edits.DeleteFrame(); },
         .Enabled = [parts] { return MayDelete(parts.Display, parts.Edits); }},
        {.In = &FrameMenu,
         .Group = 15,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Д&лительность кадра…"),
         .Keys = {Keys(Qt::CTRL | Qt::Key_T)},
         .Run = [parts] { parts.Edits.SetFrameDuration(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Переместить &раньше"),
         .Keys = {Keys(Qt::ALT | Qt::Key_Left)},
         .Run = [parts] { parts.Edits.MoveFrameEarlier(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.Edits.CanMoveEarlier(); }},
        {.In = &FrameMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Переместить по&зже"),
         .Keys = {Keys(Qt::ALT | Qt::Key_Right)},
         .Run = [parts] { parts.Edits.MoveFrameLater(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && parts.Edits.CanMoveLater(); }},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Пред&ыдущий"),
         .Keys = {Keys(Qt::Key_Left)},
         .Run = [parts] { parts.Player.StepBack(); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Следующий"),
         .Keys = {Keys(Qt::Key_Right)},
         .Run = [parts] { parts.Player.StepForward(); },
         .Enabled = editing},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Выделение &назад"),
         .Keys = {Keys(Qt::SHIFT | Qt::Key_Left)},
         .Run = [parts] { parts.Edits.ExtendSelection(FrameKey::Left); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Выделение впер&ёд"),
         .Keys = {Keys(Qt::SHIFT | Qt::Key_Right)},
         .Run = [parts] { parts.Edits.ExtendSelection(FrameKey::Right); },
         .Enabled = notLast},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "П&ервый"),
         .Keys = {Keys(Qt::Key_Home)},
         .Run = [parts] { parts.Edits.GoToFirstFrame(); },
         .Enabled = notFirst},
        {.In = &FrameMenu,
         .Group = 30,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Последн&ий"),
         .Keys = {Keys(Qt::Key_End)},
         .Run = [parts] { parts.Edits.GoToLastFrame(); },
         .Enabled = notLast},
        {.In = &FrameMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Воспроизвести"),
         .Keys = {Keys(Qt::Key_F5)},
         .Run = [parts] { parts.Player.TogglePlay(); },
         .Enabled =
             [parts] {
                 // While playing, the row stays enabled so that F5 stops play, whatever IsEditing
                 // returns. Otherwise it needs editing and at least two frames: with a single
                 // frame there is nothing to play. On and OnText both follow the Playing state,
                 // giving the row's on state and the text it carries then.
                 return parts.Display.State() == EditorState::Playing ||
                        (parts.Display.IsEditing() && parts.Frames.FrameCount() > 1);
             },
         .On = [parts] { return parts.Display.State() == EditorState::Playing; },
         .OnText = QT_TRANSLATE_NOOP("dover::Menus", "&Остановить")},
        // Tapping along with the song: a beat mark where the song is now.
        {.In = &FrameMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Отметить &долю"),
         .Keys = {Keys(Qt::Key_B)},
         .Run = [parts] { parts.Player.TapMark(); },
         .Enabled = [parts] { return parts.Player.CanTapMark(); }},
        {.In = &FrameMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Метроном"),
         .Run = [parts] { parts.Player.SetMetronome(!parts.Player.Metronome()); },
         .On = [parts] { return parts.Player.Metronome(); }},
    };
}

// Builds the Справка rows, each of which shows an information box through Dialogs over the window
// that Widgets returns.
std::vector<Action> HelpActions(const HelpMenuParts& parts) {
    return {
        {.In = &HelpMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Сочетания клавиш"),
         .Run =
             [parts] {
                 // The shortcut list is read from the ActionTable at click time, so it matches the
                 // rows as they are then. The title is the row's own text run through PlainText.
                 parts.Questions.Tell(
                     parts.Ui.Window(),
                     PlainText(QT_TRANSLATE_NOOP("dover::Menus", "&Сочетания клавиш")),
                     ShortcutTable(parts.Actions.ShortcutList()), QMessageBox::Information);
             }},
        {.In = &HelpMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&О программе"),
         .Run =
             [parts] {
                 // The text is translated at click time in the same "dover::Menus" context. %1 is
                 // replaced by ProgramVersion and %2 by ProgramLicense, both read as Latin-1.
                 parts.Questions.Tell(
                     parts.Ui.Window(),
                     PlainText(QT_TRANSLATE_NOOP("dover::Menus", "&О программе")),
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
