#include "app/CubeMenu.h"

#include "editor/EditorDisplay.h"
#include "editor/LiveCube.h"

namespace dover {

std::vector<Action> CubeActions(const CubeMenuParts& parts) {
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
             .Run = [parts, pattern = test.Pattern] { parts.Cube.RunTest(pattern); },
             .Enabled = [parts] { return parts.Cube.IsConnected() && parts.Display.IsEditing(); }});
    }
    return rows;
}

} // namespace dover
