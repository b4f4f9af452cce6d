/*
 * Builds the rows of the Куб menu and its Тест submenu as Action entries, each with a translatable
 * text, a Run callback and Enabled or On checks that ask LiveCube, EditorDisplay and CubeUpload at
 * the time they are called. Every lambda captures `parts` by value; its members are references, so
 * each copy reaches the same objects. Настройка куба… opens the calibration wizard as a child of
 * the editor's window and passes it the document's hardware profile as the one the receiver was
 * written with.
 */
#include "app/CubeMenu.h"

#include "app/CalibrationWindow.h"
#include "document/Animation.h"
#include "editor/CubeUpload.h"
#include "editor/EditorDisplay.h"
#include "editor/LiveCube.h"
#include "editor/Widgets.h"

namespace dover {

namespace {

// Настройка куба…: the wizard's window, one at a time, beside the editor.
void OpenCalibration(const CubeMenuParts& parts) {
    QWidget* window = parts.Ui.Window();
    // findChild searches the editor window's children recursively, and the wizard is made with
    // that window as parent, so an open wizard is found and raised rather than a second one made.
    if (auto* open = window->findChild<CalibrationWindow*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The receiver in the cube is taken to carry the document's wiring, the
    // one Записать в куб… writes.
    CalibrationHooks hooks;
    hooks.UseProfile = [parts](const HardwareProfile& profile) {
        parts.Uploads.UseProfile(profile);
    };
    // The profile becomes the one CubeUpload uses before ChooseAndWrite runs, so the receiver
    // written is built for the profile the wizard found.
    hooks.WriteReceiver = [parts](const HardwareProfile& profile) {
        parts.Uploads.UseProfile(profile);
        parts.Uploads.ChooseAndWrite(UploadTarget::Receiver);
    };
    // Parented to the editor's window, so Qt deletes it along with that window.
    auto* wizard = new CalibrationWindow(parts.Cube, parts.Questions, parts.Document.Hardware(),
                                         std::move(hooks), window);
    wizard->show();
    // Called after show(), as OfferReceiver expects the window to be visible already.
    wizard->OfferReceiver();
}

} // namespace

std::vector<Action> CubeActions(const CubeMenuParts& parts) {
    // Shared check for the rows that need a live link.
    const auto connected = [parts] { return parts.Cube.IsConnected(); };
    std::vector<Action> rows = {
        {.In = &CubeMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Подключить…"),
         .Run = [parts] { parts.Cube.ChooseAndConnect(); },
         .Enabled = [parts] { return parts.Display.IsEditing(); }},
        {.In = &CubeMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Отключить"),
         .Run = [parts] { parts.Cube.DisconnectCube(); },
         .Enabled = connected},
        {.In = &CubeMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Показывать на &кубе"),
         .Run = [parts] { parts.Cube.SetShowOnCube(!parts.Cube.ShowsOnCube()); },
         .Enabled = connected,
         .On = [parts] { return parts.Cube.IsConnected() && parts.Cube.ShowsOnCube(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Про&филь куба…"),
         .Run = [parts] { parts.Uploads.ChooseProfile(); },
         .Enabled = [parts] { return parts.Display.IsEditing(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Записать в куб…"),
         .Run = [parts] { parts.Uploads.ChooseAndWrite(); },
         .Enabled = [parts] { return parts.Display.IsEditing() && !parts.Uploads.IsWriting(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Настройка куба…"),
         .Run = [parts] { OpenCalibration(parts); },
         .Enabled = [parts] { return parts.Display.IsEditing(); }},
    };
    // One entry per TestPattern; the loop below turns each entry into a Тест row that copies its
    // pattern into the lambda.
    static constexpr struct {
        const char* Text;
        TestPattern Pattern;
    } Tests[] = {
        {QT_TRANSLATE_NOOP("dover::Menus", "Все &включены"), TestPattern::AllOn},
        {QT_TRANSLATE_NOOP("dover::Menus", "Все в&ыключены"), TestPattern::AllOff},
        {QT_TRANSLATE_NOOP("dover::Menus", "По &слоям"), TestPattern::Layers},
        {QT_TRANSLATE_NOOP("dover::Menus", "По с&толбцам"), TestPattern::Columns},
    };
    // Test rows are enabled only while the cube is connected and the display is editing.
    for (const auto& test : Tests) {
        rows.push_back(
            {.In = &CubeTestMenu,
             .Text = test.Text,
             .Run = [parts, pattern = test.Pattern] { parts.Cube.RunTest(pattern); },
             .Enabled = [parts] { return parts.Cube.IsConnected() && parts.Display.IsEditing(); }});
    }
    return rows;
}

} // namespace dover
