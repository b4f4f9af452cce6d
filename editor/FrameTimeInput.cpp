/*
 * Binds a line edit to the document's frame time. The validator lets through only digits within
 * the field's limit. The input object shows the document's value and applies text set from outside
 * at once. Typed text is committed when editing finishes, as an undo step when the document keeps
 * the frame time.
 */
#include "editor/FrameTimeInput.h"

#include "document/Animation.h"
#include "document/EditCommands.h"
#include "document/FrameTime.h"

#include <QLineEdit>

namespace dover {

QValidator::State FrameTimeValidator::validate(QString& input, int& pos) const {
    // When the digits are not a valid field value, the whole edit is refused and the field keeps
    // its old text.
    const QString digits = FrameTimeDigits(input);
    if (!FieldFrameTime(digits)) {
        return Invalid;
    }
    // The cursor moves to the number of digits before it: in "1a2" with the cursor at 3, one
    // non-digit precedes it, so it moves to 2.
    pos = static_cast<int>(FrameTimeDigits(QStringView(input).first(
                                               std::min<qsizetype>(std::max(pos, 0), input.size())))
                               .size());
    input = digits;
    return Acceptable;
}

FrameTimeInput::FrameTimeInput(Animation& animation) : Doc(animation) {}

void FrameTimeInput::Attach(QLineEdit* field) {
    Field = field;
    QObject::connect(&Doc, &Animation::frameTimeChanged, Field, [this] { Show(); });
    QObject::connect(Field, &QLineEdit::editingFinished, Field, [this] { Commit(); });
    // A text set from outside is the frame time at once; a typed one waits
    // until the field is left.
    QObject::connect(Field, &QLineEdit::textChanged, Field, [this](const QString& text) {
        // setText leaves isModified false and typing sets it, so only text set from outside
        // applies here; typed text waits for Commit.
        if (!Field->isModified()) {
            Doc.SetFrameTime(FrameTimeOfText(text));
        }
    });
    Show();
}

void FrameTimeInput::Commit() {
    if (Field == nullptr || !Field->isModified()) {
        return;
    }
    // Clearing the flag first makes a second editingFinished for the same edit return early.
    Field->setModified(false);
    const std::uint32_t before = Doc.FrameTime();
    const std::uint32_t after = FrameTimeOfText(Field->text());
    if (after == before) {
        return;
    }
    // Only a document that keeps the frame time records an undo step.
    if (Doc.KeepsFrameTime()) {
        PushEdit(Doc, new SetFrameTimeCommand(Doc, before, after, tr("Время кадра")));
    } else {
        Doc.SetFrameTime(after);
    }
}

void FrameTimeInput::Show() {
    // The text stays as it is while it says the same ("" and "0", "007").
    if (Field != nullptr && FrameTimeOfText(Field->text()) != Doc.FrameTime()) {
        Field->setText(QString::number(Doc.FrameTime()));
    }
}

} // namespace dover
