/*
 * Runs the cube toolbox's edits through FrameOperations. Transforms use either the menu item or
 * its wrapping twin, chosen by WrapShifts. Effects ask for values through a dialog, run the
 * generator, lay its frames end to end as bytes, and insert them after the selection under the
 * generator's translated name. LastValues keeps, per generator id, the values last used, across
 * calls.
 */
#include "editor/Toolbox.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/FrameOperations.h"
#include "editor/Playback.h"
#include "editor/Widgets.h"

namespace dover {

Toolbox::Toolbox(Animation& animation, FrameOperations& edits, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Edits(edits), Ui(widgets), Questions(dialogs) {}

const TransformEntry& Toolbox::Chosen(const TransformEntry& item) const {
    // CanTransform and Transform both go through this, so the check and the edit always use the
    // same entry.
    return WrapShifts ? TransformOf(item.Wrapped) : item;
}

bool Toolbox::CanTransform(const TransformEntry& item) const {
    return Edits.CanTransformSelection(Chosen(item));
}

void Toolbox::Transform(const TransformEntry& item) {
    Edits.TransformSelection(Chosen(item));
}

void Toolbox::AddEffect(const GeneratorEntry& generator) {
    const auto last = LastValues.find(generator.Id);
    // Values from an earlier run of the same generator take precedence over its defaults.
    const ParameterValues start =
        last != LastValues.end() ? last->second : DefaultValues(generator);
    const std::optional<ParameterValues> chosen =
        Questions.EffectValues(Ui.Window(), generator, start, Doc.Period());
    if (!chosen) {
        return;
    }
    // The fitted values, not the raw dialog answer, are stored, so the next dialog starts from
    // what actually ran.
    const ParameterValues values = FittedValues(generator, *chosen);
    LastValues[generator.Id] = values;
    const std::vector<Frame> frames = RunGenerator(generator, values);
    std::vector<std::uint8_t> bytes;
    // n frames give n * FrameBytes bytes, frame 0 first, so the reserve covers the whole copy.
    bytes.reserve(frames.size() * FrameBytes);
    for (const Frame& frame : frames) {
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    Edits.InsertFramesAfterSelection(std::move(bytes),
                                     QCoreApplication::translate(GeneratorContext, generator.Name));
}

} // namespace dover
