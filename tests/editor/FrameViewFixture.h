#pragma once

// What the tests of the frame strip, the time view and the selection share:
// a source of made-up frames that counts its reads, a selection written as
// text, and a script of clicks and keys played on a view.
#include "editor/FrameStrip.h"
#include "model/FrameSelection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstddef>
#include <cstdint>

namespace dover::test {

// Frames made up from their index, lasting 100 to 106 ms; counts the frames
// it is asked for.
class CountingSource : public FrameSource {
public:
    explicit CountingSource(std::size_t count) : Frames(count) {}
    std::size_t FrameCount() const override { return Frames; }
    Frame FrameAt(std::size_t index) const override {
        ++Reads;
        Frame frame{};
        frame[0] = static_cast<std::uint8_t>(index);
        return frame;
    }
    FrameDuration EffectiveDuration(std::size_t index) const override {
        return static_cast<FrameDuration>(100 + index % 7);
    }

    std::size_t Frames;
    mutable std::size_t Reads = 0;
};

// A selection as runs and the current frame: "1-2,4 @2".
inline QString Runs(const FrameSelection& selection) {
    QStringList runs;
    for (const FrameRange& range : selection.Ranges()) {
        runs << (range.Count == 1 ? QString::number(range.First)
                                  : QStringLiteral("%1-%2").arg(range.First).arg(range.Last()));
    }
    return runs.join(u',') + QStringLiteral(" @%1").arg(selection.Current());
}

// Plays `actions` on `view` (a FrameStrip or a TimeView), one after another,
// apart by blanks: "c3" a click on frame 3, "s3" Shift+click, "t3" Ctrl+click;
// a key by name (Left, Right, Home, End, Escape), "S" before one holds Shift;
// "CtrlA". An action it does not know fails the test.
template <typename View> void PlayActions(View& view, const QString& actions) {
    const QMap<QString, Qt::Key> keys = {{QStringLiteral("Left"), Qt::Key_Left},
                                         {QStringLiteral("Right"), Qt::Key_Right},
                                         {QStringLiteral("Home"), Qt::Key_Home},
                                         {QStringLiteral("End"), Qt::Key_End},
                                         {QStringLiteral("Escape"), Qt::Key_Escape}};
    for (const QString& action : actions.split(u' ')) {
        const QChar kind = action.at(0);
        if (action == u"CtrlA") {
            QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        } else if (keys.contains(action)) {
            QTest::keyClick(&view, keys[action]);
        } else if (kind == u'S' && keys.contains(action.mid(1))) {
            QTest::keyClick(&view, keys[action.mid(1)], Qt::ShiftModifier);
        } else if (kind == u'c' || kind == u's' || kind == u't') {
            const Qt::KeyboardModifiers modifiers = kind == u's'   ? Qt::ShiftModifier
                                                    : kind == u't' ? Qt::ControlModifier
                                                                   : Qt::NoModifier;
            const auto frame = static_cast<std::size_t>(action.mid(1).toUInt());
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers,
                              view.FrameRect(frame).center());
        } else {
            QFAIL(qPrintable(action));
        }
    }
}

} // namespace dover::test
