#pragma once

#include "model/Generators.h"
#include "model/Transforms.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <map>

namespace dover {

class Dialogs;
class Animation;
class FrameOperations;
class Widgets;

// The cube toolbox's edits: the transforms of the registry (model/Transforms.h)
// on the selected frames, and the effects of the generators' registry
// (model/Generators.h) put after the selected frames. Each is one undo
// step; the menus are made from the registries and call these.
class Toolbox {
    Q_DECLARE_TR_FUNCTIONS(dover::Toolbox)

public:
    Toolbox(Animation& animation, FrameOperations& edits, Widgets& widgets, Dialogs& dialogs);

    // "С переносом": a shift brings the plane that leaves back on the other
    // side. Kept for the session.
    bool WrapShifts = false;

    // The transform a menu item runs: the item's own, or with WrapShifts the
    // wrapping twin of a shift.
    const TransformEntry& Chosen(const TransformEntry& item) const;
    // Whether `item` would change a selected frame. Worked out once for each
    // state of the animation and the selection, for every transform at once.
    bool CanTransform(const TransformEntry& item) const;
    // Applies `item` to the selected frames (FrameOperations::TransformSelection):
    // one frame, as a change of that frame; more, as one TransformFramesCommand
    // (Ctrl+A first for every frame). Nothing happens when it would change
    // nothing; without the memory to keep what undo needs, nothing changes and
    // the user is told.
    void Transform(const TransformEntry& item);

    // Asks for the generator's values (those last chosen for it in this
    // session, at first its defaults) and puts its frames after the selected
    // frames, one undo step; a cancelled dialog changes nothing.
    void AddEffect(const GeneratorEntry& generator);

private:
    Animation& Doc;
    FrameOperations& Edits;
    Widgets& Ui;
    Dialogs& Questions;
    std::map<GeneratorId, ParameterValues> LastValues;
};

} // namespace dover
