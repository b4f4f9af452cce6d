#include "editor/Toolbox.h"

#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/FrameOperations.h"
#include "editor/Playback.h"
#include "editor/Widgets.h"
#include "model/FrameStore.h"

namespace dover {

Toolbox::Toolbox(Animation& animation, FrameOperations& edits, Widgets& widgets, Dialogs& dialogs)
    : Doc(animation), Frames(animation.Frames()), Edits(edits), Ui(widgets), Questions(dialogs) {}

const TransformEntry& Toolbox::Chosen(const TransformEntry& item) const {
    return WrapShifts ? TransformOf(item.Wrapped) : item;
}

bool Toolbox::CanTransform(const TransformEntry& item) const {
    const std::size_t current = Frames.CurrentIndex();
    Acting& now = ActingNow;
    if (!now.Known || now.Revision != Frames.Revision() || now.AllFrames != AllFrames ||
        (!AllFrames && now.Index != current)) {
        now = {Frames.Revision(), current, AllFrames, true,
               TransformsThatChange(AllFrames ? Frames.AllBytes() : Frames.FrameBlock(current, 1))};
    }
    return (now.Set & TransformBit(Chosen(item).Id)) != 0;
}

void Toolbox::Transform(const TransformEntry& item) {
    const TransformEntry& transform = Chosen(item);
    const QString name = QCoreApplication::translate(TransformContext, transform.Text);
    if (!AllFrames) {
        Edits.TransformCurrentFrame(transform);
        return;
    }
    if (!CanTransform(item)) {
        return;
    }
    if (!Edits.Push(new TransformFramesCommand(Doc, transform, tr("%1 (все кадры)").arg(name)))) {
        Questions.Tell(Ui.Window(), QString(),
                       tr("Не хватает памяти, чтобы это можно было отменить. Анимация осталась "
                          "прежней."),
                       QMessageBox::Warning);
    }
}

void Toolbox::AddEffect(const GeneratorEntry& generator) {
    const auto last = LastValues.find(generator.Id);
    const ParameterValues start =
        last != LastValues.end() ? last->second : DefaultValues(generator);
    const std::optional<ParameterValues> chosen =
        Questions.EffectValues(Ui.Window(), generator, start, Doc.Period());
    if (!chosen) {
        return;
    }
    const ParameterValues values = FittedValues(generator, *chosen);
    LastValues[generator.Id] = values;
    const std::vector<Frame> frames = RunGenerator(generator, values);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(frames.size() * FrameBytes);
    for (const Frame& frame : frames) {
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    Edits.InsertFramesAfterCurrent(std::move(bytes),
                                   QCoreApplication::translate(GeneratorContext, generator.Name));
}

} // namespace dover
