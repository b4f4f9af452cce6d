#pragma once

// The song's rows of the menus: Файл → Музыка…, Смещение музыки…, Убрать
// музыку; Кадр → Подогнать к долям…, Вставить кадры по долям….

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class EditorDisplay;
class MusicEdits;

// The parts the rows call (see EditorMenus.h).
struct MusicMenuParts {
    EditorDisplay& Display;
    MusicEdits& Music;
};

std::vector<Action> MusicActions(const MusicMenuParts& parts);

} // namespace dover
