/*
 * Sorts and applies the keys of the views that show frames in a row. IsFrameKey decides which
 * presses such a view keeps, IsMoveKey and MoveAsked turn Alt+Left/Right into a move request for a
 * single selected run, and ApplyFrameKey hands the other kept keys to FrameSelection as
 * navigation, select-all or collapse. Each test drops the keypad modifier first, so the keypad's
 * arrow, Home and End keys count as the ordinary ones.
 */
#include "editor/FrameKeys.h"

#include <QKeyEvent>

namespace dover {

namespace {

bool IsNavigationKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

Qt::KeyboardModifiers ModifiersOf(const QKeyEvent& event) {
    return event.modifiers() & ~Qt::KeypadModifier;
}

} // namespace

bool IsFrameKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = ModifiersOf(event);
    const int key = event.key();
    if (IsNavigationKey(key)) {
        // Alt is kept only with Left and Right; Alt+Home or Alt+End and any other combination stay
        // with the window's shortcuts.
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
               (modifiers == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right));
    }
    return (key == Qt::Key_A && modifiers == Qt::ControlModifier) ||
           (key == Qt::Key_Escape && modifiers == Qt::NoModifier);
}

bool IsMoveKey(const QKeyEvent& event) {
    return ModifiersOf(event) == Qt::AltModifier &&
           (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right);
}

std::optional<FrameMove> MoveAsked(const FrameSelection& selection, std::size_t frameCount,
                                   const QKeyEvent& event) {
    // Only a selection of exactly one run can move; several runs, or none, ask for nothing.
    if (!IsMoveKey(event) || selection.Ranges().size() != 1) {
        return std::nullopt;
    }
    const FrameRange run = selection.Ranges().front();
    if (event.key() == Qt::Key_Left && run.First > 0) {
        // For a run of three frames from frame 3 among ten, Left asks {3, 3, 2} and Right asks {3,
        // 3, 4}; a run already at either end asks nothing.
        return FrameMove{run.First, run.Count, run.First - 1};
    }
    if (event.key() == Qt::Key_Right && run.End() < frameCount) {
        return FrameMove{run.First, run.Count, run.First + 1};
    }
    return std::nullopt;
}

// Expects a key IsFrameKey took and IsMoveKey did not: modifiers are not checked again, and
// anything neither navigation nor A is handled as Escape. Shift extends only when it is the sole
// modifier.
void ApplyFrameKey(FrameSelection& selection, const QKeyEvent& event) {
    const int key = event.key();
    if (IsNavigationKey(key)) {
        const FrameKey frameKey = key == Qt::Key_Left    ? FrameKey::Left
                                  : key == Qt::Key_Right ? FrameKey::Right
                                  : key == Qt::Key_Home  ? FrameKey::Home
                                                         : FrameKey::End;
        selection.Navigate(frameKey, ModifiersOf(event) == Qt::ShiftModifier);
    } else if (key == Qt::Key_A) {
        selection.SelectAll();
    } else {
        selection.Collapse();
    }
}

} // namespace dover
