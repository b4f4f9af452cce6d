#pragma once

// The menu Куб: connecting the real cube over the serial link, showing the
// editor's frames on it, its wiring tests, and the calibration wizard.

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class Application;

inline constexpr Menu CubeMenu{QT_TRANSLATE_NOOP("dover::Menus", "Ку&б"), 60};
inline constexpr Menu CubeTestMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Тест"), 30, &CubeMenu};

std::vector<Action> CubeActions(Application& app);

} // namespace dover
