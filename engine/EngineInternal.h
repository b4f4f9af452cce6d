#pragma once

// What the engine offers to code linked into the same library and exports to
// no one.

#include <QSize>

#include <cstdint>

namespace b3d {

// Copies the scene drawn by the last bbRenderWorld into `rgba` (see
// b3dTestReadBackBuffer); false when no display is open or `size` is not the
// display's scene size.
bool ReadBackScene(std::uint8_t* rgba, QSize size);

} // namespace b3d
