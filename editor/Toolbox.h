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
class FrameStore;
class Widgets;

// The cube toolbox's edits: the transforms of the registry (model/Transforms.h)
// on the current frame or on every frame, and the effects of the generators'
// registry (model/Generators.h) put after the current frame. Each is one undo
// step; the menus are made from the registries and call these.
class Toolbox {
    Q_DECLARE_TR_FUNCTIONS(dover::Toolbox)

public:
    Toolbox(Animation& animation, FrameOperations& edits, Widgets& widgets, Dialogs& dialogs);

    // "С переносом": a shift brings the plane that leaves back on the other
    // side. Kept for the session.
    bool WrapShifts = false;
    // "Ко всем кадрам": a transform changes every frame of the animation, not
    // only the current one. Kept for the session.
    bool AllFrames = false;

    // The transform a menu item runs: the item's own, or with WrapShifts the
    // wrapping twin of a shift.
    const TransformEntry& Chosen(const TransformEntry& item) const;
    // Whether `item` would change the current frame (with AllFrames, some
    // frame of the animation). Worked out once for each state of the
    // animation, for every transform at once.
    bool CanTransform(const TransformEntry& item) const;
    // Applies `item`: to the current frame, as a change of that frame; with
    // AllFrames, to every frame as one TransformFramesCommand. Nothing
    // happens when it would change nothing; without the memory to keep what
    // undo needs, nothing changes and the user is told.
    void Transform(const TransformEntry& item);

    // Asks for the generator's values (those last chosen for it in this
    // session, at first its defaults) and puts its frames after the current
    // frame, one undo step; a cancelled dialog changes nothing.
    void AddEffect(const GeneratorEntry& generator);

private:
    Animation& Doc;
    const FrameStore& Frames;
    FrameOperations& Edits;
    Widgets& Ui;
    Dialogs& Questions;
    std::map<GeneratorId, ParameterValues> LastValues;

    // The transforms that act, for the state they were worked out in.
    struct Acting {
        std::uint64_t Revision = 0;
        std::size_t Index = 0;
        bool AllFrames = false;
        bool Known = false;
        TransformSet Set = 0;
    };
    mutable Acting ActingNow;
};

} // namespace dover
