#pragma once

// The menu Куб: connecting the real cube over the serial link, showing the
// editor's frames on it, and its wiring tests.

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class EditorDisplay;
class LiveCube;

// The parts the rows call (see EditorMenus.h).
struct CubeMenuParts {
    EditorDisplay& Display;
    LiveCube& Cube;
};

inline constexpr Menu CubeMenu{QT_TRANSLATE_NOOP("dover::Menus", "Ку&б"), 60};
inline constexpr Menu CubeTestMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Тест"), 30, &CubeMenu};

std::vector<Action> CubeActions(const CubeMenuParts& parts);

} // namespace dover
