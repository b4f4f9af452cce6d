// The selection as document state and every frame operation on it, on a bare
// document (no window): each operation on runs, gaps and the ends, one undo
// step, undone and redone with the frames and the selection as they were.
// The frame strip bound to the document under offscreen Qt: clicks with
// Shift and Ctrl, a drag that reorders, the context menu, the played frame.
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/FrameOperations.h"
#include "editor/FrameStripBinding.h"
#include "editor/Widgets.h"
#include "files/FrameClipboard.h"
#include "tests/editor/FrameViewFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace dover;
using namespace dover::test;

namespace {

// Frames written as letters: "a" is LED 0 lit, "b" LED 1, ...; "0" an empty
// frame, "F" a full one, an upper-case letter the inverse of its lower-case
// one, anything else 16 hex digits; ":ms" after a frame with a duration of
// its own.
Frame FrameOfWord(const QString& word) {
    Frame frame{};
    const QChar letter = word.front();
    if (word == QLatin1String("0")) {
        return frame;
    }
    if (word == QLatin1String("F")) {
        frame.fill(0xFF);
        return frame;
    }
    // A lone lower-case letter lights one bit of the first byte and leaves the rest zero: "c"
    // gives 1u << 2, so byte 0 is 0x04.
    if (word.size() == 1 && letter.isLower()) {
        frame[0] = static_cast<std::uint8_t>(1u << (letter.unicode() - u'a'));
        return frame;
    }
    // A lone upper-case letter is the lower-case frame inverted: "B" gives byte 0 = ~0x02 = 0xFD
    // and every other byte 0xFF.
    if (word.size() == 1 && letter.isUpper()) {
        frame.fill(0xFF);
        frame[0] = static_cast<std::uint8_t>(~(1u << (letter.unicode() - u'A')));
        return frame;
    }
    // Any other word is read as hex, which is how the tables write frames that no letter fits,
    // such as "FFFF000000000000". A shorter word leaves the bytes after it zero, and bytes past
    // FrameBytes are dropped.
    const QByteArray bytes = QByteArray::fromHex(word.toLatin1());
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), FrameBytes), frame.begin());
    return frame;
}

// The inverse of FrameOfWord, so that Written can be compared with the same words the tables use.
// The bit loop runs first, but 0x00 and 0xFF never match a single set or single cleared bit, so
// "0" and "F" are still reached.
QString WordOfFrame(const Frame& frame) {
    const bool restEmpty =
        std::all_of(frame.begin() + 1, frame.end(), [](auto b) { return b == 0; });
    const bool restFull =
        std::all_of(frame.begin() + 1, frame.end(), [](auto b) { return b == 0xFF; });
    // Worked through: byte 0 = 0x04 with the rest empty stops at bit 2 and gives "c"; byte 0 =
    // 0xFD with the rest full gives "B".
    for (int bit = 0; bit < 8; ++bit) {
        if (restEmpty && frame[0] == (1u << bit)) {
            return QChar(u'a' + bit);
        }
        if (restFull && frame[0] == static_cast<std::uint8_t>(~(1u << bit))) {
            return QChar(u'A' + bit);
        }
    }
    if (restEmpty && frame[0] == 0) {
        return QStringLiteral("0");
    }
    if (restFull && frame[0] == 0xFF) {
        return QStringLiteral("F");
    }
    // The fallback writes all FrameBytes bytes as upper-case hex, which is the case the table rows
    // use, so a row's hex word compares equal.
    return QString::fromLatin1(
               QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes).toHex())
        .toUpper();
}

// Writes a whole store in the tables' format, for example "a b:70 c". A frame gets ":ms" only when
// its duration is not FollowsFrameTime.
QString Written(const FrameStore& frames) {
    QStringList words;
    for (std::size_t i = 0; i < frames.FrameCount(); ++i) {
        words << WordOfFrame(frames.FrameAt(i));
        if (frames.DurationAt(i) != FollowsFrameTime) {
            words.last() += QStringLiteral(":%1").arg(frames.DurationAt(i));
        }
    }
    return words.join(u' ');
}

// Parses the tables' format into a frame buffer and a duration list, then hands both to the
// document in one ReplaceFrames call.
void Load(Animation& animation, const QString& written) {
    FrameBuffer bytes;
    DurationBuffer durations;
    bool own = false;
    for (const QString& word : written.split(u' ')) {
        const Frame frame = FrameOfWord(word.section(u':', 0, 0));
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        // A word without ":" has an empty duration section, and toUInt of an empty string gives 0.
        durations.push_back(static_cast<FrameDuration>(word.section(u':', 1).toUInt()));
        own = own || durations.back() != FollowsFrameTime;
    }
    // When no frame has a duration of its own, the list is emptied, so the document receives no
    // durations at all rather than one per frame.
    if (!own) {
        durations.clear();
    }
    // QVERIFY here returns from Load alone and records the failure; the calling test goes on with
    // whatever frames the document has.
    QVERIFY(animation.ReplaceFrames(std::move(bytes), std::move(durations)));
}

// The selection written as Runs writes it, made by the user's clicks: a
// click on the first run's first frame, Shift+click on its last, Ctrl+click
// on every frame of the other runs, then the current frame Ctrl+clicked off
// and on again.
FrameSelection SelectionOf(std::size_t frameCount, const QString& runs) {
    // The format is "runs @current", as in "0,2-3,5 @2". For that example: Click(0) and
    // ExtendTo(0) select frame 0, then Toggle adds 2, 3 and 5, and the current frame is then
    // checked against 2.
    FrameSelection selection(frameCount);
    // The part before the first space is split on commas into runs, each either "n" or "from-to".
    const QStringList parts = runs.section(u' ', 0, 0).split(u',');
    // Everything after "@" is the current frame. Without an "@" this reads as 0.
    const std::size_t current = runs.section(u'@', 1).toULongLong();
    bool first = true;
    for (const QString& part : parts) {
        const std::size_t from = part.section(u'-', 0, 0).toULongLong();
        // A run written as a single number has no "-", so it spans just that frame.
        const std::size_t to = part.contains(u'-') ? part.section(u'-', 1).toULongLong() : from;
        if (first) {
            selection.Click(from);
            selection.ExtendTo(to);
            first = false;
            continue;
        }
        for (std::size_t frame = from; frame <= to; ++frame) {
            selection.Toggle(frame);
        }
    }
    // Toggling twice leaves the set of selected frames as it was, but ends on the wanted frame, so
    // that frame becomes current without changing what is selected.
    if (selection.Current() != current) {
        selection.Toggle(current);
        selection.Toggle(current);
    }
    return selection;
}

// A document with the editor's operations on it, no window.
struct Bench {
    // Declared before Edits, as are Ui and Dialogs: members are built in declaration order, so all
    // three exist when Edits is constructed with them.
    Animation Doc;
    Widgets Ui;
    ScriptedDialogs Dialogs;
    FrameOperations Edits{Doc, Ui, Dialogs};

    // Can be called again on the same bench, which replaces the frames and the selection.
    void Start(const QString& frames, const QString& selection) {
        Load(Doc, frames);
        Doc.Select(SelectionOf(Doc.Frames().FrameCount(), selection));
        // The selection is written back and compared with the text it came from, so a badly typed
        // table row fails here and not inside the operation.
        QCOMPARE(Runs(Doc.Selection()), selection);
        // Also requires that the document's current frame is the selection's current one.
        QCOMPARE(Doc.CurrentFrame(), Doc.Selection().Current());
    }
    // Runs one operation of the table by its name.
    void Run(const QString& operation) {
        // The verb is the first word and the argument all the rest, spaces included: "paste h g"
        // gives "paste" and "h g".
        const QString verb = operation.section(u' ', 0, 0);
        const QString argument = operation.section(u' ', 1);
        if (verb == QLatin1String("delete")) {
            Edits.DeleteFrame();
        } else if (verb == QLatin1String("cut")) {
            Edits.CutFrame();
        } else if (verb == QLatin1String("duplicate")) {
            Edits.DuplicateFrame();
        } else if (verb == QLatin1String("replace")) {
            // Frames made elsewhere (a script's) in place of the selection.
            std::vector<std::uint8_t> bytes;
            for (const QString& word : argument.split(u' ')) {
                const Frame frame = FrameOfWord(word);
                bytes.insert(bytes.end(), frame.begin(), frame.end());
            }
            Edits.ReplaceSelectedFrames(std::move(bytes), QStringLiteral("replace"));
        } else if (verb == QLatin1String("paste")) {
            // The clipboard holds the frames written after the verb.
            std::vector<std::uint8_t> bytes;
            for (const QString& word : argument.split(u' ')) {
                const Frame frame = FrameOfWord(word);
                bytes.insert(bytes.end(), frame.begin(), frame.end());
            }
            // QClipboard takes ownership of the mime data it is given. The frames go in raw, one
            // after another, under FramesMimeType.
            auto* data = new QMimeData;
            data->setData(QLatin1String(FramesMimeType),
                          QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<qsizetype>(bytes.size())));
            QGuiApplication::clipboard()->setMimeData(data);
            Edits.PasteFrames();
        } else if (verb == QLatin1String("earlier")) {
            Edits.MoveFrameEarlier();
        } else if (verb == QLatin1String("later")) {
            Edits.MoveFrameLater();
        } else if (verb == QLatin1String("drag")) {
            // The argument is a gap index. On six frames, "drag 6" is the gap after the last frame
            // and "drag 0" the gap before the first.
            Edits.MoveSelectionTo(argument.toULongLong());
        } else if (verb == QLatin1String("clear")) {
            Edits.ClearFrame();
        } else if (verb == QLatin1String("fill")) {
            Edits.FillFrame();
        } else if (verb == QLatin1String("invert")) {
            Edits.InvertFrame();
        } else if (verb == QLatin1String("layer-a-on")) {
            Edits.SetLayer(0, true);
        } else if (verb == QLatin1String("shift-left")) {
            // The transform is looked up by name and dereferenced without a check, so the name
            // must exist.
            Edits.TransformSelection(*FindTransform("shift-left"));
        } else if (verb == QLatin1String("duration")) {
            // The range as offered, or "FIRST-LAST MS" (numbers from 1).
            const FrameSelection& selection = Doc.Selection();
            // By default the answer is the range the dialog offers: the selection's first to last
            // frame, counted from 1. For "0,4-5 @4" that is First 1 and Last 6.
            FrameDurationChoice choice{static_cast<int>(selection.First()) + 1,
                                       static_cast<int>(selection.Last()) + 1, 0};
            // The duration is always the last word. For "duration 2-3 300", ms is "300" and the
            // range is 2 to 3, which are frames 1 and 2 counted from 0 (b and c in the table).
            const QString ms = argument.section(u' ', -1);
            if (argument.contains(u'-')) {
                choice.First = argument.section(u'-', 0, 0).toInt();
                // section(u'-', 1) of "2-3 300" gives "3 300"; the first word of that is the last
                // frame.
                choice.Last = argument.section(u'-', 1).section(u' ', 0, 0).toInt();
            }
            choice.Duration = ms.toInt();
            // The answer list is replaced, not added to, so an answer left over from an earlier
            // call cannot be used instead.
            Dialogs.DurationAnswers = {choice};
            Edits.SetFrameDuration();
        } else {
            // qFatal ends the whole run, so a misspelt operation in the table cannot pass
            // silently.
            qFatal("no operation %s", qPrintable(operation));
        }
    }
};

// A frame strip bound to the bench's document, shown.
struct BoundStrip {
    // Binding is declared before View, so it is built first and Source() and StripSelection() can
    // be handed to the view. Swapping the two member declarations would give the view a binding
    // that does not exist yet.
    explicit BoundStrip(Bench& bench)
        : Binding(bench.Doc, bench.Edits), View(Binding.Source(), Binding.StripSelection()) {
        // Eight cells wide, so a strip with more frames than that must scroll.
        View.resize(View.CellSize().width() * 8, View.sizeHint().height());
        View.show();
        View.setFocus();
        // If the window is never exposed, this only warns; the checks that follow then fail in
        // their own way.
        if (!QTest::qWaitForWindowExposed(&View)) {
            qWarning("the strip was not shown");
        }
        // Attached only once the view is shown and has focus.
        Binding.Attach(View);
    }
    void Click(std::size_t frame, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(View.viewport(), Qt::LeftButton, modifiers,
                          View.FrameRect(frame).center());
    }
    // A drag with the left button from frame `from` to the gap before `gap`.
    void Drag(std::size_t from, std::size_t gap) {
        QWidget* area = View.viewport();
        const QPoint start = View.FrameRect(from).center();
        // The drop point is 2 px inside the left edge of cell `gap`, which is the gap just before
        // that frame. It stays on the pressed frame's row.
        const QPoint end(View.FrameRect(gap).left() + 2, start.y());
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        // Two moves, to the midpoint and then to the end. They are sent by hand with the left
        // button in their buttons argument, so the view receives them as moves with the button
        // held down.
        for (const QPoint point : {(start + end) / 2, end}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(point), area->mapToGlobal(QPointF(point)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, end);
    }

    // This member order is what the constructor relies on; see the note on the constructor.
    FrameStripBinding Binding;
    FrameStrip View;
};

} // namespace

// Operations are driven through a Bench with no window, or through a BoundStrip whose view is
// really shown offscreen.
class SelectionEditsTest : public QObject {
    Q_OBJECT

private slots:
    // Every operation on a selection: the frames and the selection after it,
    // one undo step (none when it has nothing to do), undone and redone.
    void operations_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selectedAfter"); // empty: nothing done

        // Six frames, each with one LED lit, so any reordering can be read straight from the
        // letters.
        const QString six = QStringLiteral("a b c d e f");
        // One frame: as the editor always did.
        QTest::addRow("delete one") << six << "2 @2"
                                    << "delete"
                                    << "a b d e f"
                                    << "2 @2";
        // When the last frame is deleted, the frame before it (now the last) becomes selected and
        // current.
        QTest::addRow("delete the last") << six << "5 @5"
                                         << "delete"
                                         << "a b c d e"
                                         << "4 @4";
        // The copy goes right after the original and becomes the selection.
        QTest::addRow("duplicate one") << six << "1 @1"
                                       << "duplicate"
                                       << "a b b c d e f"
                                       << "2 @2";
        // d moves one place earlier, and the selection and the current frame follow it from 3 to
        // 2.
        QTest::addRow("earlier, one") << six << "3 @3"
                                      << "earlier"
                                      << "a b d c e f"
                                      << "2 @2";
        // The first frame cannot move earlier. The empty last column means no undo step is made
        // and the selection stays as it was.
        QTest::addRow("earlier, the first") << six << "0 @0"
                                            << "earlier" << six << "";
        // Only the selected frame is inverted: b becomes B.
        QTest::addRow("invert one") << six << "1 @1"
                                    << "invert"
                                    << "a B c d e f"
                                    << "1 @1";
        // A run.
        QTest::addRow("delete a run") << six << "1-3 @3"
                                      << "delete"
                                      << "a e f"
                                      << "1 @1";
        // Frames d to f go; c, the last one left, becomes selected.
        QTest::addRow("delete a run at the end") << six << "3-5 @4"
                                                 << "delete"
                                                 << "a b c"
                                                 << "2 @2";
        // The copies of b and c go right after the run and become the selection, and the current
        // frame moves from 2 to 4, two places on.
        QTest::addRow("duplicate a run") << six << "1-2 @2"
                                         << "duplicate"
                                         << "a b c b c d e f"
                                         << "3-4 @4";
        // The run c d e moves one place earlier past b, so b lands after it. The selection becomes
        // 1-3 and the current frame goes from 4 to 3.
        QTest::addRow("earlier, a run") << six << "2-4 @4"
                                        << "earlier"
                                        << "a c d e b f"
                                        << "1-3 @3";
        // The run a b moves past c; the current frame, a, goes from 0 to 1.
        QTest::addRow("later, a run") << six << "0-1 @0"
                                      << "later"
                                      << "c a b d e f"
                                      << "1-2 @1";
        // A run that ends on the last frame cannot move later: no step is made.
        QTest::addRow("later, a run at the end") << six << "4-5 @5"
                                                 << "later" << six << "";
        // Both selected frames are inverted.
        QTest::addRow("invert a run") << six << "1-2 @1"
                                      << "invert"
                                      << "a B C d e f"
                                      << "1-2 @1";
        // Both frames become empty, and the selection is unchanged.
        QTest::addRow("clear a run") << six << "0-1 @0"
                                     << "clear"
                                     << "0 0 c d e f"
                                     << "0-1 @0";
        // Both frames are filled.
        QTest::addRow("fill a run") << six << "4-5 @5"
                                    << "fill"
                                    << "a b c d F F"
                                    << "4-5 @5";
        // The result is written in hex because no letter form fits it.
        QTest::addRow("layer A lit, a run") << "a 0"
                                            << "0-1 @1"
                                            << "layer-a-on"
                                            << "FFFF000000000000 FFFF000000000000"
                                            << "0-1 @1";
        // Two empty frames shifted stay the same, so no step is made.
        QTest::addRow("shift, nothing to lose") << "0 0"
                                                << "0-1 @0"
                                                << "shift-left"
                                                << "0 0"
                                                << "";
        // Only the two selected frames get 250.
        QTest::addRow("duration of a run") << six << "2-3 @2"
                                           << "duration 250"
                                           << "a b c:250 d:250 e f"
                                           << "2-3 @2";
        // The pasted frames go after the run's last frame and become the selection, with the last
        // pasted frame current.
        QTest::addRow("paste after a run") << six << "1-2 @1"
                                           << "paste h g"
                                           << "a b c h g d e f"
                                           << "3-4 @4";
        // Gap 0 is before the first frame: d and e go to the front, and the current frame, e, is
        // now at 1.
        QTest::addRow("drag a run to the front") << six << "3-4 @4"
                                                 << "drag 0"
                                                 << "d e a b c f"
                                                 << "0-1 @1";
        // Gap 6 is after the last of six frames: a and b go to the end, at 4 and 5.
        QTest::addRow("drag a run to the end") << six << "0-1 @0"
                                               << "drag 6"
                                               << "c d e f a b"
                                               << "4-5 @4";
        // Gap 3 is right after the run 1-2, so nothing moves and no step is made.
        QTest::addRow("drag a run onto itself") << six << "1-2 @1"
                                                << "drag 3" << six << "";
        // Runs with gaps.
        QTest::addRow("delete with gaps") << six << "0,2-3,5 @2"
                                          << "delete"
                                          << "b e"
                                          << "1 @1";
        // The copies of a, c and e are put together after e, the last selected frame, at 5 to 7.
        QTest::addRow("duplicate with gaps") << six << "0,2,4 @2"
                                             << "duplicate"
                                             << "a b c d e a c e f"
                                             << "5-7 @7";
        // Each run moves one place earlier on its own: b goes to 0, and d e go to 2-3.
        QTest::addRow("earlier with gaps") << six << "1,3-4 @3"
                                           << "earlier"
                                           << "b a d e c f"
                                           << "0,2-3 @2";
        // Each selected frame moves one place later: a goes to 1 and c to 3.
        QTest::addRow("later with gaps") << six << "0,2 @2"
                                         << "later"
                                         << "b a d c e f"
                                         << "1,3 @3";
        // Only a and e are inverted; the unselected frames between them stay as they are.
        QTest::addRow("invert with gaps") << six << "0,4 @4"
                                          << "invert"
                                          << "A b c d E f"
                                          << "0,4 @4";
        // The offered range 1 to 6 includes unselected frames, but only the selected a, e and f
        // get 300.
        QTest::addRow("duration with gaps") << six << "0,4-5 @4"
                                            << "duration 300"
                                            << "a:300 b c d e:300 f:300"
                                            << "0,4-5 @4";
        // The named range 2-3 picks b and c, which are counted from 0 as 1 and 2, whatever the
        // selection is.
        QTest::addRow("duration of frames named instead") << six << "0,2-3 @2"
                                                          << "duration 2-3 300"
                                                          << "a b:300 c:300 d e f"
                                                          << "0,2-3 @2";
        // The pasted frame goes after d, the last selected frame, not after the current one.
        QTest::addRow("paste after gaps") << six << "0,3 @0"
                                          << "paste g"
                                          << "a b c d g e f"
                                          << "4 @4";
        // a, c and f leave their places, and gap 4 (before e) receives them together: b d a c f e,
        // with the moved run selected at 2-4.
        QTest::addRow("drag gaps together") << six << "0,2,5 @2"
                                            << "drag 4"
                                            << "b d a c f e"
                                            << "2-4 @2";
        // c and e go to the front together, in their order.
        QTest::addRow("drag gaps to the front") << six << "2,4 @4"
                                                << "drag 0"
                                                << "c e a b d f"
                                                << "0-1 @0";
        // Every frame.
        QTest::addRow("delete all") << six << "0-5 @3"
                                    << "delete"
                                    << "0"
                                    << "0 @0";
        // Deleting every frame leaves one empty frame, and the duration of b does not stay.
        QTest::addRow("delete all with a duration") << "a b:40"
                                                    << "0-1 @0"
                                                    << "delete"
                                                    << "0"
                                                    << "0 @0";
        // Cut on every frame also leaves one empty frame.
        QTest::addRow("cut all") << six << "0-5 @0"
                                 << "cut"
                                 << "0"
                                 << "0 @0";
        // Inverting every frame of a two-frame animation gives A B.
        QTest::addRow("invert all") << "a b"
                                    << "0-1 @1"
                                    << "invert"
                                    << "A B"
                                    << "0-1 @1";
        // Into an animation that is one empty frame, frames take its place.
        QTest::addRow("paste into an empty animation") << "0"
                                                       << "0 @0"
                                                       << "paste a b"
                                                       << "a b"
                                                       << "0-1 @1";
        // Made frames replace a selection of more than one frame, else go
        // after it.
        QTest::addRow("replace a run") << six << "1-3 @2"
                                       << "replace g h"
                                       << "a g h e f"
                                       << "1-2 @2";
        // a, c and d go and one g comes in: four frames are left, with g selected at 1.
        QTest::addRow("replace runs with gaps") << six << "0,2-3 @0"
                                                << "replace g"
                                                << "b g e f"
                                                << "1 @1";
        // With every frame selected, the made frames are all that is left.
        QTest::addRow("replace all") << "a b"
                                     << "0-1 @0"
                                     << "replace g h"
                                     << "g h"
                                     << "0-1 @1";
        // With a single frame selected, g goes after b and nothing is removed.
        QTest::addRow("replace one: after it") << six << "1 @1"
                                               << "replace g"
                                               << "a b g c d e f"
                                               << "2 @2";
        // The first frame keeps its 40 ms, and the pasted frame has no duration of its own.
        QTest::addRow("paste after a frame with a duration") << "0:40"
                                                             << "0 @0"
                                                             << "paste a"
                                                             << "0:40 a"
                                                             << "1 @1";
    }
    void operations() {
        QFETCH(QString, frames);
        QFETCH(QString, selection);
        QFETCH(QString, operation);
        QFETCH(QString, after);
        QFETCH(QString, selectedAfter);

        Bench bench;
        bench.Start(frames, selection);
        // The spy starts after Start, so it sees only the signals sent by the operation.
        QSignalSpy told(&bench.Doc, &Animation::selectionChanged);
        bench.Run(operation);
        QCOMPARE(Written(bench.Doc.Frames()), after);
        const bool done = !selectedAfter.isEmpty();
        // A change makes exactly one undo step, even when it touches several runs.
        QCOMPARE(bench.Doc.History().count(), done ? 1 : 0);
        if (!done) {
            QCOMPARE(Runs(bench.Doc.Selection()), selection);
            return;
        }
        QCOMPARE(Runs(bench.Doc.Selection()), selectedAfter);
        QCOMPARE(bench.Doc.CurrentFrame(), bench.Doc.Selection().Current());
        // A selectionChanged signal is required only when the selection's written form changed.
        if (selectedAfter != selection) {
            QVERIFY(!told.isEmpty());
        }
        // Two rounds, so a redo followed by another undo is checked as well. Each undo must bring
        // back both the frames and the old selection.
        for (int round = 0; round < 2; ++round) {
            bench.Doc.History().undo();
            QCOMPARE(Written(bench.Doc.Frames()), frames);
            QCOMPARE(Runs(bench.Doc.Selection()), selection);
            QCOMPARE(bench.Doc.CurrentFrame(), bench.Doc.Selection().Current());
            bench.Doc.History().redo();
            QCOMPARE(Written(bench.Doc.Frames()), after);
            QCOMPARE(Runs(bench.Doc.Selection()), selectedAfter);
        }
    }

    // Copy puts the selected frames on the clipboard in their order, with
    // the durations of their own, whatever lies between them.
    void copyTakesTheSelectedFrames() {
        Bench bench;
        // b has a duration of its own, and c, which lies between the selected frames, must not be
        // copied.
        bench.Start("a b:70 c d e", "1,3 @3");
        bench.Edits.CopyFrame();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        // Exactly two frames' worth of raw bytes go under FramesMimeType.
        QCOMPARE(data->data(QLatin1String(FramesMimeType)).size(), 2 * FrameBytes);
        std::vector<std::uint8_t> copied;
        // The expected text is built from the store's own bytes for frames 1 and 3, in that order.
        for (const std::size_t frame : {std::size_t{1}, std::size_t{3}}) {
            const auto block = bench.Doc.Frames().FrameBlock(frame, 1);
            copied.insert(copied.end(), block.begin(), block.end());
        }
        QCOMPARE(data->text(), QString::fromLatin1(FramesText(copied)));
        // Start replaces the frames and the selection, but the clipboard keeps the copy.
        bench.Start("a b c d e", "4 @4");
        bench.Edits.PasteFrames();
        // The copied frames go after e with b's 70 ms, so the duration travels with the clipboard
        // copy.
        QCOMPARE(Written(bench.Doc.Frames()), QStringLiteral("a b c d e b:70 d"));
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("5-6 @6"));
        QVERIFY(!bench.Doc.IsClean());
        // A paste marks the document unsaved and is one undo step.
        QCOMPARE(bench.Doc.History().count(), 1);
    }

    // The selection follows every change of the frames made by a command,
    // and a move to another frame selects it alone.
    void selectionFollowsTheFrames_data() {
        // Each row is one change made by a command, or a move of the current frame, followed by
        // the selection expected afterwards.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        // Start: frames a to f, 1-2 and 4 selected, 4 current.
        QTest::addRow("insert before") << "insert 0"
                                       << "0 @0";
        // A removal leaves the frame after the removed ones current.
        QTest::addRow("remove before") << "remove 0 1"
                                       << "0 @0";
        // Frame 4 is removed, and the frame after it, which is now at 4, becomes current and
        // selected alone.
        QTest::addRow("remove the current") << "remove 4 1"
                                            << "4 @4";
        // The current frame moves to the front; frames 1-2 shift to 2-3, and the selection moves
        // with them.
        QTest::addRow("move the current earlier") << "move 4 1 0"
                                                  << "0,2-3 @0";
        // This move takes part of the selection, and the selection becomes frame 3 alone.
        QTest::addRow("move a run of the selection") << "move 1 2 3"
                                                     << "3 @3";
        QTest::addRow("move others past it") << "move 0 1 4"
                                             << "4 @4";
        // Changing a frame other than the current one selects that frame alone.
        QTest::addRow("a frame set elsewhere") << "set 0"
                                               << "0 @0";
        // Changing the current frame keeps the whole selection.
        QTest::addRow("the current frame set") << "set 4"
                                               << "1-2,4 @4";
        // Moving to another frame selects it alone.
        QTest::addRow("go to a frame") << "current 3"
                                       << "3 @3";
        // Moving to the frame that is already current still drops the other selected frames.
        QTest::addRow("go to the current frame") << "current 4"
                                                 << "4 @4";
    }
    void selectionFollowsTheFrames() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        Bench bench;
        bench.Start("a b c d e f", "1-2,4 @4");
        const QStringList words = command.split(u' ');
        // Reads word i of the command as a frame number.
        const auto number = [&words](int i) {
            return static_cast<std::size_t>(words[i].toULongLong());
        };
        Animation& doc = bench.Doc;
        if (words[0] == QLatin1String("insert")) {
            // Inserts one zeroed frame of FrameBytes bytes.
            PushEdit(doc, new InsertFramesCommand(doc, number(1),
                                                  std::vector<std::uint8_t>(FrameBytes), "i"));
        } else if (words[0] == QLatin1String("remove")) {
            PushEdit(doc, new RemoveFramesCommand(doc, number(1), number(2), "r"));
        } else if (words[0] == QLatin1String("move")) {
            PushEdit(doc, new MoveFramesCommand(doc, number(1), number(2), number(3), "m"));
        } else if (words[0] == QLatin1String("set")) {
            // The command is given the frame's present bytes, read from the store, as its old
            // value.
            PushEdit(doc, new SetFrameCommand(doc, number(1), doc.Frames().FrameAt(number(1)),
                                              Frame{0xFF}, "s"));
        } else {
            // Not a command: this changes the current frame directly, without an undo step.
            doc.SetCurrentFrame(number(1));
        }
        QCOMPARE(Runs(doc.Selection()), selected);
        QCOMPARE(doc.CurrentFrame(), doc.Selection().Current());
    }

    // Changed straight on the store (as a load does), the selection is the
    // current frame of the new frames.
    void selectionKeepsToTheStore() {
        Bench bench;
        bench.Start("a b c d", "0-3 @1");
        // Two empty frames are written straight into the store, with no command. The selection
        // becomes frame 1 alone.
        QVERIFY(bench.Doc.MutableFrames().ReplaceFrames(std::vector<std::uint8_t>(2 * FrameBytes)));
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("1 @1"));
        // A selection made for four frames no longer fits the two-frame store, so it is not taken.
        bench.Doc.Select(SelectionOf(4, "0-3 @0")); // made for other frames: ignored
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("1 @1"));
    }

    // The selection keys: Ctrl+A, Escape and Shift+Left/Right.
    void selectionKeys() {
        Bench bench;
        bench.Start("a b c d e f", "2 @2");
        bench.Edits.ExtendSelection(FrameKey::Right);
        bench.Edits.ExtendSelection(FrameKey::Right);
        // Shift+Right extends from the anchor at 2 and moves the current frame each time: 2-3,
        // then 2-4.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2-4 @4"));
        bench.Edits.ExtendSelection(FrameKey::Left);
        // Shift+Left shrinks the run back toward the anchor.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2-3 @3"));
        bench.Edits.SelectAllFrames();
        // Select all keeps the current frame at 3.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("0-5 @3"));
        QCOMPARE(FrameStrip::SelectionSummary(bench.Doc.Selection()),
                 QStringLiteral("Выделено кадров: 6"));
        // This is what Escape does: the current frame is left selected alone.
        bench.Edits.SelectCurrentFrame();
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("3 @3"));
        // A single selected frame has no summary text.
        QVERIFY(FrameStrip::SelectionSummary(bench.Doc.Selection()).isEmpty());
        // Selecting is never an undo step.
        QVERIFY(!bench.Doc.History().canUndo());
    }

    // What the Правка rows offer follows the selected frames, not the
    // current one alone.
    void enabledBySelection() {
        Bench bench;
        bench.Start("0 F a", "0 @0");
        // The only selected frame is already empty, so there is nothing to clear.
        QVERIFY(!bench.Edits.CanClearFrames());
        QVERIFY(bench.Edits.CanFillFrames());
        // Shifting an empty frame would change nothing, so the transform is not offered.
        QVERIFY(!bench.Edits.CanTransformSelection(*FindTransform("shift-left")));
        bench.Edits.ExtendSelection(FrameKey::Right);
        // With F added to the selection, clearing and shifting have something to act on.
        QVERIFY(bench.Edits.CanClearFrames());
        QVERIFY(bench.Edits.CanTransformSelection(*FindTransform("shift-left")));
        // The selection starts at frame 0, so it cannot move earlier, but it can move later.
        QVERIFY(!bench.Edits.CanMoveEarlier());
        QVERIFY(bench.Edits.CanMoveLater());
    }

    // The strip shows the document's selection and selects in it: a click,
    // Shift and Ctrl, the keys; none of it is an undo step.
    void stripSelectsInTheDocument() {
        Bench bench;
        bench.Start("a b c d e f g h i j", "0 @0");
        BoundStrip strip(bench);
        strip.Click(2);
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2 @2"));
        strip.Click(5, Qt::ShiftModifier);
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2-5 @5"));
        strip.Click(7, Qt::ControlModifier);
        // Ctrl+click adds 7 to the selection and makes it current.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2-5,7 @7"));
        strip.Click(3, Qt::ControlModifier);
        // Ctrl+click on the selected frame 3 takes it out of the runs but still makes it current,
        // so the written form shows @3 outside the runs.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2,4-5,7 @3"));
        QCOMPARE(bench.Doc.CurrentFrame(), std::size_t{3});
        QTest::keyClick(&strip.View, Qt::Key_Escape);
        // Escape leaves only the current frame selected.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("3 @3"));
        QTest::keyClick(&strip.View, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("3-4 @4"));
        QTest::keyClick(&strip.View, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects every frame and keeps frame 4 current.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("0-9 @4"));
        QTest::keyClick(&strip.View, Qt::Key_Home);
        // Home selects frame 0 alone.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("0 @0"));
        QVERIFY(!bench.Doc.History().canUndo());
        // And the other way: what the document selects, the strip shows.
        bench.Doc.SelectFrames(6, 3);
        // Selecting three frames from 6 makes the last of them, 8, current, and the strip's
        // selection follows the document's.
        QCOMPARE(Runs(strip.Binding.StripSelection()), QStringLiteral("6-8 @8"));
        bench.Edits.DeleteFrame();
        // After the delete, the strip's copy of the selection has shrunk to seven frames as well.
        QCOMPARE(Runs(strip.Binding.StripSelection()), QStringLiteral("6 @6"));
        QCOMPARE(strip.Binding.StripSelection().FrameCount(), std::size_t{7});
    }

    // A drag in the strip moves the selected frames to the gap, as one undo
    // step: a run, or runs apart put together; Alt+Right by one frame.
    void stripDragMovesTheSelection_data() {
        QTest::addColumn<QString>("selection"); // clicked: the first, Shift, then Ctrl
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selectedAfter");
        // Gap 4 lies after d, so b lands between d and e, at 3.
        QTest::addRow("one frame later") << "1" << 1 << 4 << "a c d b e f g h"
                                         << "3 @3";
        // Frame 5 is inside the run 4-6, so the whole run moves to gap 1, before b.
        QTest::addRow("a run earlier") << "4-6" << 5 << 1 << "a e f g b c d h"
                                       << "1-3 @3";
        // Frames b, d and f come together at the end, at 5 to 7.
        QTest::addRow("runs apart to the end") << "1,3,5" << 3 << 8 << "a c e g h b d f"
                                               << "5-7 @5";
        // Frame 2 is not selected, so pressing on it selects it alone and only c moves to the
        // front.
        QTest::addRow("an unselected frame") << "6" << 2 << 0 << "c a b d e f g h"
                                             << "0 @0";
    }
    void stripDragMovesTheSelection() {
        QFETCH(QString, selection);
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(QString, after);
        QFETCH(QString, selectedAfter);
        Bench bench;
        const QString frames = QStringLiteral("a b c d e f g h");
        bench.Start(frames, "0 @0");
        BoundStrip strip(bench);
        // The first run is made with a plain click and every later run with Ctrl, each extended by
        // Shift+click when it has a "-".
        const QStringList parts = selection.split(u',');
        for (const QString& part : parts) {
            const std::size_t first = part.section(u'-', 0, 0).toUInt();
            strip.Click(first, part == parts.first() ? Qt::NoModifier : Qt::ControlModifier);
            if (part.contains(u'-')) {
                strip.Click(part.section(u'-', 1).toUInt(), Qt::ShiftModifier);
            }
        }
        const QString selectedBefore = Runs(bench.Doc.Selection());
        strip.Drag(static_cast<std::size_t>(from), static_cast<std::size_t>(gap));
        QCOMPARE(Written(bench.Doc.Frames()), after);
        QCOMPARE(Runs(bench.Doc.Selection()), selectedAfter);
        QCOMPARE(Runs(strip.Binding.StripSelection()), selectedAfter);
        // The whole drag is one undo step.
        QCOMPARE(bench.Doc.History().count(), 1);
        bench.Doc.History().undo();
        QCOMPARE(Written(bench.Doc.Frames()), frames);
        // Undo here brings back the selection the drag started from, which the press had already
        // changed to frame 2, not the one clicked before it.
        if (from == 2 && selection == QLatin1String("6")) {
            return; // the press selected the frame it dragged
        }
        QCOMPARE(Runs(bench.Doc.Selection()), selectedBefore);
    }

    void stripAltKeysMoveTheSelection() {
        Bench bench;
        bench.Start("a b c d e", "1-2 @2");
        BoundStrip strip(bench);
        // Alt+Right moves the run b c one place later, past d, and the selection follows it.
        QTest::keyClick(&strip.View, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Written(bench.Doc.Frames()), QStringLiteral("a d b c e"));
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("2-3 @3"));
        // The first Alt+Left puts b c back at 1-2, and the second moves them to the front: b c a d
        // e.
        QTest::keyClick(&strip.View, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(&strip.View, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Written(bench.Doc.Frames()), QStringLiteral("b c a d e"));
        // Each Alt move is an undo step of its own.
        QCOMPARE(bench.Doc.History().count(), 3);
    }

    // The right button selects the frame under it (unless it is selected)
    // and opens the menu of the actions handed in; the played frame is marked.
    void stripContextMenuAndPlayback() {
        Bench bench;
        bench.Start("a b c d e", "1-3 @3");
        BoundStrip strip(bench);
        QAction cut(QStringLiteral("cut"));
        QAction copy(QStringLiteral("copy"));
        // A null entry in the list becomes a separator, as the check on the second action shows.
        strip.Binding.ContextActions = [&] { return QList<QAction*>{&cut, nullptr, &copy}; };
        // Frame 2 is inside the selection, which is kept; frame 4 is outside it and becomes
        // selected alone.
        for (const std::size_t frame : {std::size_t{2}, std::size_t{4}}) {
            const QPoint at = strip.View.FrameRect(frame).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                    strip.View.viewport()->mapToGlobal(at));
            QApplication::sendEvent(strip.View.viewport(), &event);
            QVERIFY(strip.Binding.ContextMenu() != nullptr);
            QCOMPARE(strip.Binding.ContextMenu()->actions().size(), 3);
            QCOMPARE(strip.Binding.ContextMenu()->actions().at(0), &cut);
            QVERIFY(strip.Binding.ContextMenu()->actions().at(1)->isSeparator());
            // Closed before the next right-click opens the menu again.
            strip.Binding.ContextMenu()->close();
            QCOMPARE(Runs(bench.Doc.Selection()),
                     frame == 2 ? QStringLiteral("1-3 @3") : QStringLiteral("4 @4"));
        }
        // The played frame is marked only while the editor is playing; once it is editing again,
        // the mark is gone.
        strip.Binding.FollowShownFrame({2, Frame{}, EditorState::Playing});
        QCOMPARE(strip.View.PlayedFrame(), std::optional<std::size_t>(2));
        strip.Binding.FollowShownFrame({4, Frame{}, EditorState::Editing});
        QVERIFY(!strip.View.PlayedFrame());
    }

    // A million frames: the strip reads the document through the binding,
    // shows only a few cells, and End, a click and Shift+Home reach anywhere.
    void stripWithAMillionFrames() {
        constexpr std::size_t Million = 1'000'000;
        Bench bench;
        // A million zeroed frames. The strip reads them through the binding; it holds no copy of
        // its own.
        QVERIFY(bench.Doc.ReplaceFrames(std::vector<std::uint8_t>(Million * FrameBytes)));
        BoundStrip strip(bench);
        // After the replace, the last frame is current and selected, and the strip opens scrolled
        // to it.
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("999999 @999999"));
        FrameRange visible = strip.View.VisibleFrames();
        // The strip is eight cells wide, and scrolling can leave a cell partly shown at each side,
        // so up to nine are counted.
        QVERIFY(visible.Count > 0 && visible.Count <= 9);
        QVERIFY(visible.First <= Million - 1 && visible.End() == Million);
        QTest::keyClick(&strip.View, Qt::Key_Home);
        QCOMPARE(strip.View.VisibleFrames().First, std::size_t{0});
        strip.Click(3);
        // Shift+End extends from the clicked frame 3 to the very last frame.
        QTest::keyClick(&strip.View, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(Runs(bench.Doc.Selection()), QStringLiteral("3-999999 @999999"));
        visible = strip.View.VisibleFrames();
        QVERIFY(visible.First > Million - 10 && visible.End() == Million);
        // Painting with a million frames must still give an image.
        QVERIFY(!strip.View.grab().isNull());
        // Frames 3 to 999999 make 999997 selected frames.
        QCOMPARE(FrameStrip::SelectionSummary(bench.Doc.Selection()),
                 QStringLiteral("Выделено кадров: 999997"));
    }
};

QTEST_MAIN(SelectionEditsTest)
#include "tst_selectionedits.moc"
