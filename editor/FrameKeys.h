#pragma once

// The keys of the views that show the frames in a row (the frame strip and
// the time view), by the rules of file lists: Left, Right, Home and End make
// a frame current and select only it, Shift extends the range, Ctrl+A selects
// all, Escape keeps just the current frame, and Alt+Left/Right asks to move
// the selected run one frame earlier or later.

#include "model/FrameSelection.h"

#include <cstddef>
#include <optional>

class QKeyEvent;

namespace dover {

// Whether the view takes `event` for itself while it has the focus, before
// any shortcut of the window does.
bool IsFrameKey(const QKeyEvent& event);

// A request to move `count` frames from `first` on so that the first of them
// becomes frame `to`.
struct FrameMove {
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t to = 0;
};

// Whether `event` is Alt+Left or Alt+Right, which moves frames and leaves the
// selection as it is.
bool IsMoveKey(const QKeyEvent& event);
// The move a move key asks of `selection` over `frameCount` frames: none
// unless the selection is one run that can go that way.
std::optional<FrameMove> MoveAsked(const FrameSelection& selection, std::size_t frameCount,
                                   const QKeyEvent& event);
// Applies a frame key other than a move key to `selection`.
void ApplyFrameKey(FrameSelection& selection, const QKeyEvent& event);

} // namespace dover
