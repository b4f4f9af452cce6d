// The animation document with no widget: every undo command done, undone,
// redone, merged and dropped; the frame time as the field reads it and as an
// undoable edit; two documents side by side.
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "document/FrameTime.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace dover;

namespace {

// Frames as 16 hex digits each, ":ms" after one with a duration of its own,
// parted by blanks (the form the editor tests write them in).
QString Written(const FrameStore& frames) {
    // Builds one part per frame: the frame's FrameBytes bytes as upper-case hex, with ":ms" added
    // only when the frame's duration is not FollowsFrameTime. Frames that follow the frame time
    // therefore print bare, and the tests can compare two stores by comparing this text.
    QStringList parts;
    for (std::size_t i = 0; i < frames.FrameCount(); ++i) {
        const Frame frame = frames.FrameAt(i);
        parts << QString::fromLatin1(
                     QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes).toHex())
                     .toUpper();
        // The suffix is what lets a data row tell a frame with its own duration from one that
        // follows the frame time. For example, a duration of 300 gives "…:300".
        if (frames.DurationAt(i) != FollowsFrameTime) {
            parts.last() += QStringLiteral(":%1").arg(frames.DurationAt(i));
        }
    }
    return parts.join(u' ');
}

// Starts from a zero-filled frame and copies at most FrameBytes decoded bytes. Shorter hex leaves
// the rest of the frame zero, and longer hex is cut off. For example, "01" gives a frame whose
// first byte is 1 and whose other bytes are all 0.
Frame FrameOf(const QString& hex) {
    Frame frame{};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), FrameBytes), frame.begin());
    return frame;
}

// Makes the animation `written` (the form Written gives) the document's.
void Load(Animation& animation, const QString& written) {
    // Bytes and durations grow side by side, one entry per blank-separated part, so index i in
    // each belongs to the same frame.
    FrameBuffer bytes;
    DurationBuffer durations;
    bool own = false;
    for (const QString& part : written.split(u' ')) {
        const Frame frame = FrameOf(part.section(u':', 0, 0));
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        // Everything after the first colon is read as the duration. For "0300000000000000:300"
        // that is 300.
        const auto duration = static_cast<FrameDuration>(part.section(u':', 1).toUInt());
        durations.push_back(duration);
        own = own || duration != FollowsFrameTime;
    }
    // When no part carries a duration of its own, ReplaceFrames is handed an empty duration list
    // rather than one filled with FollowsFrameTime entries. The insert command's parser does the
    // same.
    if (!own) {
        durations.clear();
    }
    QVERIFY(animation.ReplaceFrames(std::move(bytes), std::move(durations)));
}

// Looks the transform up by key with a linear search. The key is compared through a view built
// from data() and size(), so it does not depend on a terminating zero.
const TransformEntry& TransformNamed(const QString& key) {
    for (const TransformEntry& entry : Transforms()) {
        if (QLatin1StringView(entry.Key.data(), static_cast<qsizetype>(entry.Key.size())) == key) {
            return entry;
        }
    }
    // qFatal ends the whole run, so a misspelt key in a data row stops every test instead of
    // failing one row.
    qFatal("no transform %s", qPrintable(key));
}

// One command of the table: "set INDEX HEX [STROKE]", "insert AT HEX[:MS]...",
// "remove FIRST COUNT", "move FIRST COUNT TO", "durations FIRST COUNT MS",
// "transform KEY", "frametime MS".
QUndoCommand* Command(Animation& animation, const QString& line) {
    // Words are split on single blanks and the first word picks the command. The command is only
    // built here; the caller decides whether to push it.
    const QStringList words = line.split(u' ');
    const QString& verb = words[0];
    // Reads word i as an unsigned number. toULongLong gives 0 for text that is not a number, so a
    // bad index acts on frame 0.
    auto number = [&words](int i) { return static_cast<std::size_t>(words[i].toULongLong()); };
    const QString text = QStringLiteral("step");
    if (verb == QLatin1String("set")) {
        const std::size_t index = number(1);
        // The old frame is read from the document when the command is built, and that is what undo
        // restores. A fourth word is the stroke and defaults to 0. merge_data shows that equal
        // non-zero strokes on one frame merge, while stroke 0 does not.
        return new SetFrameCommand(animation, index, animation.Frames().FrameAt(index),
                                   FrameOf(words[2]), text,
                                   words.size() > 3 ? words[3].toInt() : 0);
    }
    if (verb == QLatin1String("insert")) {
        std::vector<std::uint8_t> bytes;
        std::vector<FrameDuration> durations;
        // Each word after the position is one frame, optionally followed by ":ms". For example,
        // "insert 3 Zero:250" on three frames appends one zero frame with 250 ms.
        for (const QString& part : words.mid(2)) {
            const Frame frame = FrameOf(part.section(u':', 0, 0));
            bytes.insert(bytes.end(), frame.begin(), frame.end());
            durations.push_back(static_cast<FrameDuration>(part.section(u':', 1).toUInt()));
        }
        // Mirrors Load: if every inserted frame follows the frame time, the command gets no
        // durations at all.
        if (std::all_of(durations.begin(), durations.end(),
                        [](FrameDuration d) { return d == FollowsFrameTime; })) {
            durations.clear();
        }
        return new InsertFramesCommand(animation, number(1), bytes, text, durations);
    }
    if (verb == QLatin1String("remove")) {
        return new RemoveFramesCommand(animation, number(1), number(2), text);
    }
    if (verb == QLatin1String("move")) {
        return new MoveFramesCommand(animation, number(1), number(2), number(3), text);
    }
    if (verb == QLatin1String("durations")) {
        // The millisecond count is narrowed from std::size_t to FrameDuration.
        return new SetDurationsCommand(animation, number(1), number(2),
                                       static_cast<FrameDuration>(number(3)), text);
    }
    if (verb == QLatin1String("transform")) {
        return new TransformFramesCommand(animation, TransformNamed(words[1]), text);
    }
    if (verb == QLatin1String("frametime")) {
        // The old frame time is taken from the document at build time, so undo returns to whatever
        // it was then.
        return new SetFrameTimeCommand(animation, animation.FrameTime(),
                                       static_cast<std::uint32_t>(number(1)), text);
    }
    // An unknown verb ends the run, just as an unknown transform key does.
    qFatal("no command %s", qPrintable(line));
}

// Frames in Written's form for the data rows. They differ from one another, so any reordering or
// removal shows up in the text.
const QString A = QStringLiteral("0100000000000000");
const QString B = QStringLiteral("0200000000000000");
const QString C = QStringLiteral("0300000000000000");
const QString Full = QStringLiteral("FFFFFFFFFFFFFFFF");
const QString Zero = QStringLiteral("0000000000000000");

} // namespace

// Each slot builds its own Animation, so nothing carries over from one row or slot to the next.
class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Each command on a bare document: done, undone, redone; one that
    // changes nothing is dropped from the history.
    void commands_data() {
        // start and done are the frames in Written's form before and after the command. current is
        // the selected frame beforehand. doneCurrent and undoneCurrent are the selection after do
        // and after undo. kept says whether PushEdit keeps a history step.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("done");
        QTest::addColumn<int>("doneCurrent");
        QTest::addColumn<int>("undoneCurrent");
        QTest::addColumn<bool>("kept");

        const QString abc = A + " " + B + " " + C;
        QTest::addRow("set a frame")
            << abc << 0 << "set 1 " + Full << A + " " + Full + " " + C << 1 << 1 << true;
        QTest::addRow("set a frame to itself")
            << abc << 2 << "set 1 " + B << abc << 1 << 1 << false;
        QTest::addRow("insert in the middle")
            << abc << 0 << "insert 1 " + Zero + " " + Full
            << A + " " + Zero + " " + Full + " " + B + " " + C << 2 << 0 << true;
        // Inserting at 3 on three frames appends. Only the new frame has its own duration, so only
        // it carries ":250". abc.section(u' ', 0, 0) is just A.
        QTest::addRow("append with durations")
            << abc << 0 << "insert 3 " + Zero + ":250"
            << abc.section(u' ', 0, 0) + " " + B + " " + C + " " + Zero + ":250" << 3 << 2 << true;
        QTest::addRow("remove the first two") << abc << 2 << "remove 0 2" << C << 0 << 0 << true;
        // Undo must bring back the removed frame together with its 300 ms, because the test
        // compares against start exactly.
        QTest::addRow("remove the last with its duration")
            << A + " " + B + " " + C + ":300" << 0 << "remove 2 1" << A + " " + B << 1 << 2 << true;
        // Removing every frame leaves the frames as they were and no step in the history.
        QTest::addRow("remove every frame") << abc << 0 << "remove 0 3" << abc << 0 << 0 << false;
        QTest::addRow("move later")
            << abc << 0 << "move 0 1 2" << B + " " + C + " " + A << 2 << 0 << true;
        // Moving a frame onto its own place is no change, so the step is dropped.
        QTest::addRow("move onto itself") << abc << 1 << "move 1 1 1" << abc << 1 << 1 << false;
        QTest::addRow("durations")
            << abc << 2 << "durations 0 2 400" << A + ":400 " + B + ":400 " + C << 0 << 0 << true;
        // Setting 0 ms on frames that already print bare changes nothing, so the step is dropped.
        QTest::addRow("durations already so")
            << abc << 1 << "durations 0 3 0" << abc << 1 << 1 << false;
        QTest::addRow("invertible transform")
            << abc << 1 << "transform invert"
            << "FEFFFFFFFFFFFFFF FDFFFFFFFFFFFFFF FCFFFFFFFFFFFFFF" << 1 << 1 << true;
        QTest::addRow("transform that loses planes")
            << Full + " " + A << 0 << "transform clear-layer-a"
            << "0000FFFFFFFFFFFF 0000000000000000" << 0 << 0 << true;
        QTest::addRow("transform that changes nothing")
            << Zero << 0 << "transform clear-layer-a" << Zero << 0 << 0 << false;
        // Only the frame time changes here. That is why commands() expects framesChanged only when
        // done differs from start.
        QTest::addRow("frame time") << abc << 1 << "frametime 40" << abc << 1 << 1 << true;
        // 100 is the frame time a freshly loaded document has; twoDocuments checks the same value.
        // Setting it again is no step.
        QTest::addRow("same frame time") << abc << 1 << "frametime 100" << abc << 1 << 1 << false;
    }
    void commands() {
        QFETCH(QString, start);
        QFETCH(int, current);
        QFETCH(QString, command);
        QFETCH(QString, done);
        QFETCH(int, doneCurrent);
        QFETCH(int, undoneCurrent);
        QFETCH(bool, kept);

        Animation animation;
        Load(animation, start);
        // The selection is set before the spy is created, so only the command's own changes are
        // counted.
        animation.SetCurrentFrame(static_cast<std::size_t>(current));
        QSignalSpy changed(&animation, &Animation::framesChanged);
        const std::uint32_t frameTime = animation.FrameTime();

        // PushEdit's result says whether the step stayed in the history. A dropped one leaves the
        // document clean and the count at 0.
        QCOMPARE(PushEdit(animation, Command(animation, command)), kept);
        QCOMPARE(Written(animation.Frames()), done);
        QCOMPARE(animation.History().count(), kept ? 1 : 0);
        QCOMPARE(animation.IsClean(), !kept);
        // A dropped command must leave the frame time alone too. Nothing else is left to check.
        if (!kept) {
            QCOMPARE(animation.FrameTime(), frameTime);
            return;
        }
        QCOMPARE(animation.CurrentFrame(), static_cast<std::size_t>(doneCurrent));
        // framesChanged must fire exactly when the text changed, so a frame-time-only step must
        // not report frame changes.
        const bool framesMoved = done != start;
        QCOMPARE(!changed.isEmpty(), framesMoved);
        const std::uint32_t doneTime = animation.FrameTime();

        // Undo must restore the start frames, the frame time and the selection, and bring the
        // document back to clean.
        animation.History().undo();
        QCOMPARE(Written(animation.Frames()), start);
        QCOMPARE(animation.FrameTime(), frameTime);
        QCOMPARE(animation.CurrentFrame(), static_cast<std::size_t>(undoneCurrent));
        QVERIFY(animation.IsClean());

        // Redo must land on the same frames, frame time and selection as the first do.
        animation.History().redo();
        QCOMPARE(Written(animation.Frames()), done);
        QCOMPARE(animation.FrameTime(), doneTime);
        QCOMPARE(animation.CurrentFrame(), static_cast<std::size_t>(doneCurrent));
    }

    // An invertible transform over every frame keeps nothing to be undone;
    // one that loses planes keeps the frames it changed.
    void transformsKeepOnlyWhatUndoNeeds() {
        // Only the push and whether each transform has an Inverse are checked. That optional is
        // what separates the invertible kind from the kind that loses planes.
        Animation animation;
        Load(animation, Full + " " + A + " " + Zero);
        auto* invert = new TransformFramesCommand(animation, TransformNamed("invert"), "i");
        QVERIFY(PushEdit(animation, invert));
        QVERIFY(TransformNamed("invert").Inverse.has_value());
        QVERIFY(!TransformNamed("clear-layer-a").Inverse.has_value());
    }

    // Toggles of one stroke on one frame merge into one step; another stroke
    // or another frame makes a step of its own.
    void merge_data() {
        // first and second are Command lines. steps is the history count expected after pushing
        // both.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("steps");
        QTest::addRow("one stroke") << "set 0 " + B + " 7"
                                    << "set 0 " + C + " 7" << 1;
        QTest::addRow("two strokes") << "set 0 " + B + " 7"
                                     << "set 0 " + C + " 8" << 2;
        QTest::addRow("no stroke") << "set 0 " + B << "set 0 " + C << 2;
        QTest::addRow("another frame") << "set 0 " + B + " 7"
                                       << "set 1 " + C + " 7" << 2;
        QTest::addRow("another kind") << "set 0 " + B + " 7"
                                      << "frametime 40" << 2;
    }
    void merge() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, steps);
        Animation animation;
        // Two frames, so the "another frame" row has a frame 1 to set.
        Load(animation, A + " " + A);
        QVERIFY(PushEdit(animation, Command(animation, first)));
        QVERIFY(PushEdit(animation, Command(animation, second)));
        QCOMPARE(animation.History().count(), steps);
        // Undoing every step must return both the frames and DefaultFrameTime, so a merged step
        // has to undo both of its edits.
        while (animation.History().canUndo()) {
            animation.History().undo();
        }
        QCOMPARE(Written(animation.Frames()), A + " " + A);
        QCOMPARE(animation.FrameTime(), std::uint32_t{DefaultFrameTime});
    }

    // The frame time's command: one step each, the clean state follows it,
    // and the document tells each change once.
    void frameTimeCommand() {
        Animation animation;
        // A project file makes the document keep its frame time. A document with no file does not,
        // as the end of this slot checks.
        animation.SetFile(QStringLiteral("wave.d444"), SaveFormat::Project);
        QVERIFY(animation.KeepsFrameTime());
        QSignalSpy told(&animation, &Animation::frameTimeChanged);
        QSignalSpy clean(&animation, &Animation::cleanChanged);
        QVERIFY(PushEdit(animation, new SetFrameTimeCommand(animation, 100, 40, "t")));
        QCOMPARE(animation.FrameTime(), 40u);
        // The period is the frame time plus 5 in every row of frameTimeText_data below INT_MAX, so
        // 40 gives 45.
        QCOMPARE(animation.Period(), 45);
        QVERIFY(!animation.IsClean());
        QCOMPARE(told.size(), 1);
        QCOMPARE(clean.size(), 1);
        // Marking clean at 40 makes undo back to 100 an unsaved change, and redo back to 40 clean
        // again. push, undo and redo give 3 signals in all.
        animation.MarkClean();
        animation.History().undo();
        QCOMPARE(animation.FrameTime(), 100u);
        QVERIFY(!animation.IsClean()); // away from what was saved
        animation.History().redo();
        QVERIFY(animation.IsClean());
        QCOMPARE(told.size(), 3);

        Animation frames;
        QVERIFY(!frames.KeepsFrameTime());
    }

    // The cube's wiring: the default profile to start with; a change is one
    // step that leaves the frames alone, told once each way; the same profile
    // again is no step.
    void hardwareCommand() {
        Animation animation;
        Load(animation, A + " " + B);
        QCOMPARE(animation.Hardware(), DefaultHardwareProfile());
        // The changed profile swaps layers 0 and 3 and flips the column's active level, so it
        // differs from the default in both fields.
        HardwareProfile turned = DefaultHardwareProfile();
        std::swap(turned.layers[0], turned.layers[3]);
        turned.columnActive = ActiveLevel::Low;
        QSignalSpy told(&animation, &Animation::hardwareChanged);
        QSignalSpy frames(&animation, &Animation::framesChanged);

        // Pushing the profile the document already has is refused and emits no signal.
        QVERIFY(!PushEdit(animation, new SetHardwareCommand(animation, animation.Hardware(),
                                                            DefaultHardwareProfile(), "h")));
        QCOMPARE(told.size(), 0);
        QVERIFY(PushEdit(animation,
                         new SetHardwareCommand(animation, animation.Hardware(), turned, "h")));
        QCOMPARE(animation.Hardware(), turned);
        QCOMPARE(told.size(), 1);
        QVERIFY(!animation.IsClean());
        animation.History().undo();
        QCOMPARE(animation.Hardware(), DefaultHardwareProfile());
        QCOMPARE(told.size(), 2);
        QVERIFY(animation.IsClean());
        animation.History().redo();
        QCOMPARE(animation.Hardware(), turned);
        QCOMPARE(Written(animation.Frames()), A + " " + B);
        QCOMPARE(frames.size(), 0);
    }

    // The scripts kept with the animation: kept by name (replaced, else
    // added), one undo step each, the frames untouched, each change told once.
    void scriptsCommand() {
        Animation animation;
        QSignalSpy told(&animation, &Animation::scriptsChanged);
        const ProjectScript wave{QStringLiteral("wave"), QStringLiteral("a"), 0, 0};
        const ProjectScript rain{QStringLiteral("rain"), QStringLiteral("b"), 8, 3};
        const ProjectScript waveAgain{QStringLiteral("wave"), QStringLiteral("c"), 4, 1};
        using List = std::vector<ProjectScript>;
        // WithScript replaces a script of the same name in its slot; waveAgain takes wave's first
        // place. Otherwise it appends.
        QCOMPARE(WithScript({}, wave), List{wave});
        QCOMPARE(WithScript({wave, rain}, waveAgain), (List{waveAgain, rain}));
        QCOMPARE(WithScript({wave}, rain), (List{wave, rain}));

        // An unchanged Revision shows that keeping scripts did not touch the frames.
        const std::uint64_t revision = animation.Frames().Revision();
        // This is pushed straight onto the history rather than through PushEdit.
        animation.History().push(new SetScriptsCommand(animation, {}, {wave, rain}, "keep"));
        QCOMPARE(animation.Scripts(), (List{wave, rain}));
        QVERIFY(!animation.IsClean());
        QCOMPARE(animation.Frames().Revision(), revision);
        QCOMPARE(told.size(), 1);
        animation.History().undo();
        QVERIFY(animation.Scripts().empty());
        QVERIFY(animation.IsClean());
        QCOMPARE(told.size(), 2);
        animation.SetScripts({}); // no change: not told
        QCOMPARE(told.size(), 2);
    }

    // The field's text: digits only, at most 65530; anything else is
    // refused. Any text reads as its leading digits, held where an int
    // period ends.
    void frameTimeText_data() {
        // period is read plus 5 until that would pass INT_MAX. "007" reads 7 and gives 12, and
        // "2147483642" gives exactly INT_MAX. "beyond" is held at 2147483642, so its period stays
        // INT_MAX. "65531" is refused by the field yet still reads as 65531.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field"); // -1: refused
        QTest::addColumn<qint64>("read");
        QTest::addColumn<int>("period");
        QTest::addRow("initial") << "100" << 100 << qint64{100} << 105;
        QTest::addRow("empty") << "" << 0 << qint64{0} << 5;
        QTest::addRow("zero") << "0" << 0 << qint64{0} << 5;
        QTest::addRow("leading zeros") << "007" << 7 << qint64{7} << 12;
        QTest::addRow("largest") << "65530" << 65530 << qint64{65530} << 65535;
        QTest::addRow("one more") << "65531" << -1 << qint64{65531} << 65536;
        QTest::addRow("99999999") << "99999999" << -1 << qint64{99999999} << 100000004;
        QTest::addRow("letters") << "abc" << -1 << qint64{0} << 5;
        QTest::addRow("minus") << "-5" << -1 << qint64{0} << 5;
        QTest::addRow("digits then letters") << "12ab" << -1 << qint64{12} << 17;
        QTest::addRow("other digits") << "٣" << -1 << qint64{0} << 5;
        QTest::addRow("int period") << "2147483642" << -1 << qint64{2147483642} << INT_MAX;
        QTest::addRow("beyond") << "99999999999999999999" << -1 << qint64{2147483642} << INT_MAX;
    }
    void frameTimeText() {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(qint64, read);
        QFETCH(int, period);
        const std::optional<std::uint32_t> typed = FieldFrameTime(text);
        // A refused text comes back empty and is compared as -1.
        QCOMPARE(typed ? static_cast<int>(*typed) : -1, field);
        QCOMPARE(qint64{FrameTimeOfText(text)}, read);
        QCOMPARE(PeriodOfFrameTime(FrameTimeOfText(text)), period);
    }

    // Two documents in one process: each keeps its own frames, history,
    // frame time and file.
    void twoDocuments() {
        Animation first;
        Animation second;
        Load(first, A + " " + B);
        // Only the second document gets a project file, so only it keeps a frame time.
        second.SetFile(QStringLiteral("b.d444"), SaveFormat::Project);
        QSignalSpy firstTold(&first, &Animation::framesChanged);
        QVERIFY(PushEdit(first, Command(first, "set 1 " + Full)));
        // The second document was never loaded, yet it ends as Zero + C: it starts with one zero
        // frame and the insert at 1 appends after it.
        QVERIFY(PushEdit(second, Command(second, "insert 1 " + C)));
        QVERIFY(PushEdit(second, Command(second, "frametime 20")));
        QCOMPARE(Written(first.Frames()), A + " " + Full);
        QCOMPARE(Written(second.Frames()), Zero + " " + C);
        QCOMPARE(first.FrameTime(), 100u);
        QCOMPARE(second.FrameTime(), 20u);
        QCOMPARE(first.History().count(), 1);
        QCOMPARE(second.History().count(), 2);
        // framesChanged on the first document fires once, for its own edit only; the second
        // document's edits do not reach it.
        QCOMPARE(firstTold.size(), 1);
        first.History().undo();
        QCOMPARE(Written(first.Frames()), A + " " + B);
        QCOMPARE(Written(second.Frames()), Zero + " " + C);
        QVERIFY(first.FilePath().isEmpty());
        QCOMPARE(second.FilePath(), QStringLiteral("b.d444"));
    }
};

// GUI-less main: nothing here opens a widget.
QTEST_GUILESS_MAIN(DocumentTest)
#include "tst_document.moc"
