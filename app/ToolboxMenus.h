#pragma once

// The toolbox's rows of the menu bar: Преобразования, made from the registry
// of transforms; Эффекты, made from the registry of generators; and Вид (the
// onion skin and the live 3D view).

#include "editor/ActionTable.h"

#include <vector>

namespace dover {

class Application;

std::vector<Action> TransformActions(Application& app);
std::vector<Action> EffectActions(Application& app);
std::vector<Action> ViewActions(Application& app);

} // namespace dover
