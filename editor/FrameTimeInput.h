#pragma once

// The frame-time field (widget 9) as a view of the document's frame time.

#include <QCoreApplication>
#include <QValidator>

class QLineEdit;

namespace dover {

class Animation;

// What the field lets through, typed or pasted: the digits 0 to 9 of it,
// and only while they stay within MaxFieldFrameTime; anything more is
// refused and the field keeps its text.
class FrameTimeValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

// Keeps the field and the document's frame time in step. The field shows the
// document's value. Leaving it (the focus elsewhere, or Enter) with a new
// value changes the frame time: for a project, which keeps it, one undo step
// (the animation is then unsaved); otherwise a setting of the session. A text
// put in the field from outside (not typed) is the frame time at once.
class FrameTimeInput {
    Q_DECLARE_TR_FUNCTIONS(dover::FrameTimeInput)

public:
    explicit FrameTimeInput(Animation& animation);

    // The field made by the main window; once, at start-up.
    void Attach(QLineEdit* field);
    // The value typed becomes the frame time (see above).
    void Commit();

private:
    void Show();

    Animation& Doc;
    QLineEdit* Field = nullptr;
};

} // namespace dover
