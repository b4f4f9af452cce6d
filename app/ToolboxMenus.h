#pragma once

// The toolbox's rows of the menu bar: Преобразования, made from the registry
// of transforms; Эффекты, made from the registry of generators; and Вид (the
// onion skin and the live 3D view).

// Each builder takes only the parts its rows call (see EditorMenus.h).

#include "editor/ActionTable.h"
#include "translations/Language.h"

#include <functional>
#include <vector>

namespace dover {

class EditorDisplay;
class Toolbox;

// Преобразования and Эффекты.
struct ToolboxMenuParts {
    EditorDisplay& Display;
    Toolbox& Tools;
    std::function<void()> ShowScriptWindow; // Эффекты → Скрипт…
};

struct ViewMenuParts {
    EditorDisplay& Display;
    const Translations& Languages;
    std::function<void(Language)> SetLanguage;
    std::function<void(bool)> ShowCubeView;
    std::function<bool()> IsCubeViewShown;
    std::function<std::vector<Action>()> WorkspaceRows; // zoom, Слои рядом, the strip
};

std::vector<Action> TransformActions(const ToolboxMenuParts& parts);
std::vector<Action> EffectActions(const ToolboxMenuParts& parts);
std::vector<Action> ViewActions(const ViewMenuParts& parts);

} // namespace dover
