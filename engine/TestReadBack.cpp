// The read-back entry of the test build of the engine (b3d_testable): the
// library the program carries has none.
#include "engine/EngineInternal.h"
#include "engine/b3d_test.h"

std::int32_t b3dTestReadBackBuffer(std::uint8_t* rgba, std::int32_t width, std::int32_t height) {
    return b3d::ReadBackScene(rgba, QSize(width, height)) ? 1 : 0;
}
