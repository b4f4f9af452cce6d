#pragma once

// The menu Куб: connecting the real cube over the serial link, showing the
// editor's frames on it, its wiring tests, the hardware profile, writing
// the firmware and the calibration wizard.

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class Animation;
class CubeUpload;
class Dialogs;
class EditorDisplay;
class LiveCube;
class Widgets;

// The parts the rows call (see EditorMenus.h).
struct CubeMenuParts {
    EditorDisplay& Display;
    LiveCube& Cube;
    CubeUpload& Uploads; // the profile and the firmware written into the cube
    // What the calibration wizard's window is made with.
    Widgets& Ui;
    Dialogs& Questions;
    const Animation& Document;
};

inline constexpr Menu CubeMenu{QT_TRANSLATE_NOOP("dover::Menus", "Ку&б"), 60};
inline constexpr Menu CubeTestMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Тест"), 30, &CubeMenu};

std::vector<Action> CubeActions(const CubeMenuParts& parts);

} // namespace dover
