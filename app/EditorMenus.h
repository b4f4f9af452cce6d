#pragma once

// The editor's own rows of the menu bar: Файл, Правка, Кадр and Справка. A
// later module adds its menu the same way, with a function of its own that
// returns its rows and one line in the Application's constructor.

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class Application;

std::vector<Action> FileActions(Application& app);
std::vector<Action> EditActions(Application& app);
std::vector<Action> FrameActions(Application& app);
std::vector<Action> HelpActions(Application& app);

// The submenus of Правка that turn one layer all on or all off.
inline constexpr Menu LayerOnMenu{QT_TRANSLATE_NOOP("dover::Menus", "Включить &слой"), 40,
                                  &EditMenu};
inline constexpr Menu LayerOffMenu{QT_TRANSLATE_NOOP("dover::Menus", "В&ыключить слой"), 40,
                                   &EditMenu};

} // namespace dover
