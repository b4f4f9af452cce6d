#include "app/CubeMenu.h"

#include "app/Application.h"
#include "app/CalibrationWindow.h"

namespace dover {

namespace {

// Настройка куба…: the wizard's window, one at a time, beside the editor.
void OpenCalibration(Application& app) {
    QWidget* window = app.Ui.Window();
    if (auto* open = window->findChild<CalibrationWindow*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The receiver in the cube is taken to carry the document's wiring, the
    // one Записать в куб… writes.
    CalibrationHooks hooks;
    hooks.UseProfile = [&app](const HardwareProfile& profile) { app.Uploads.UseProfile(profile); };
    hooks.WriteReceiver = [&app](const HardwareProfile& profile) {
        app.Uploads.UseProfile(profile);
        app.Uploads.ChooseAndWrite(UploadTarget::Receiver);
    };
    auto* wizard = new CalibrationWindow(app.Cube, app.Questions, app.Document.Hardware(),
                                         std::move(hooks), window);
    wizard->show();
    wizard->OfferReceiver();
}

} // namespace

std::vector<Action> CubeActions(Application& app) {
    const auto connected = [&app] { return app.Cube.IsConnected(); };
    std::vector<Action> rows = {
        {.In = &CubeMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Подключить…"),
         .Run = [&app] { app.Cube.ChooseAndConnect(); },
         .Enabled = [&app] { return app.Display.IsEditing(); }},
        {.In = &CubeMenu,
         .Group = 10,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Отключить"),
         .Run = [&app] { app.Cube.DisconnectCube(); },
         .Enabled = connected},
        {.In = &CubeMenu,
         .Group = 20,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Показывать на &кубе"),
         .Run = [&app] { app.Cube.SetShowOnCube(!app.Cube.ShowsOnCube()); },
         .Enabled = connected,
         .On = [&app] { return app.Cube.IsConnected() && app.Cube.ShowsOnCube(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Про&филь куба…"),
         .Run = [&app] { app.Uploads.ChooseProfile(); },
         .Enabled = [&app] { return app.Display.IsEditing(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Записать в куб…"),
         .Run = [&app] { app.Uploads.ChooseAndWrite(); },
         .Enabled = [&app] { return app.Display.IsEditing() && !app.Uploads.IsWriting(); }},
        {.In = &CubeMenu,
         .Group = 40,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Настройка куба…"),
         .Run = [&app] { OpenCalibration(app); },
         .Enabled = [&app] { return app.Display.IsEditing(); }},
    };
    static constexpr struct {
        const char* Text;
        TestPattern Pattern;
    } Tests[] = {
        {QT_TRANSLATE_NOOP("dover::Menus", "Все &включены"), TestPattern::AllOn},
        {QT_TRANSLATE_NOOP("dover::Menus", "Все в&ыключены"), TestPattern::AllOff},
        {QT_TRANSLATE_NOOP("dover::Menus", "По &слоям"), TestPattern::Layers},
        {QT_TRANSLATE_NOOP("dover::Menus", "По с&толбцам"), TestPattern::Columns},
    };
    for (const auto& test : Tests) {
        rows.push_back(
            {.In = &CubeTestMenu,
             .Text = test.Text,
             .Run = [&app, pattern = test.Pattern] { app.Cube.RunTest(pattern); },
             .Enabled = [&app] { return app.Cube.IsConnected() && app.Display.IsEditing(); }});
    }
    return rows;
}

} // namespace dover
