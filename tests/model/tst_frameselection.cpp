// The frame selection's rules, each row a few user actions or changes of the
// animation from a fresh selection and the selection they leave.
//
// Actions, parted by blanks: "c5" click frame 5, "s5" Shift+click, "t5"
// Ctrl+click, "L" "R" "H" "E" Left, Right, Home, End, "SL" "SR" "SH" "SE" the
// same with Shift, "A" Ctrl+A, "X" Escape, "p2+3" select 3 frames from 2 on;
// "i2+3" 3 frames inserted before frame 2, "r2+3" 3 frames removed from 2
// on, "m2+3>5" 3 frames from 2 on moved to 5.
// A selection is written "0-3,7 @7/5": its runs, the current frame and the
// anchor.
#include "model/FrameSelection.h"

#include <QRegularExpression>
#include <QTest>

using namespace dover;

namespace {

QString Described(const FrameSelection& selection) {
    QStringList runs;
    for (const FrameRange& range : selection.Ranges()) {
        runs << (range.Count == 1 ? QString::number(range.First)
                                  : QStringLiteral("%1-%2").arg(range.First).arg(range.Last()));
    }
    return QStringLiteral("%1 @%2/%3")
        .arg(runs.join(u','))
        .arg(selection.Current())
        .arg(selection.Anchor());
}

// Applies one action; false for one the table does not know.
bool Apply(FrameSelection& selection, const QString& action) {
    static const QRegularExpression form(
        QStringLiteral(R"(^([cstpirm])(\d+)(?:\+(\d+))?(?:>(\d+))?$)"));
    static const QMap<QString, std::pair<FrameKey, bool>> keys = {
        {"L", {FrameKey::Left, false}}, {"R", {FrameKey::Right, false}},
        {"H", {FrameKey::Home, false}}, {"E", {FrameKey::End, false}},
        {"SL", {FrameKey::Left, true}}, {"SR", {FrameKey::Right, true}},
        {"SH", {FrameKey::Home, true}}, {"SE", {FrameKey::End, true}},
    };
    if (keys.contains(action)) {
        selection.Navigate(keys[action].first, keys[action].second);
        return true;
    }
    if (action == u"A") {
        selection.SelectAll();
        return true;
    }
    if (action == u"X") {
        selection.Collapse();
        return true;
    }
    const QRegularExpressionMatch match = form.match(action);
    if (!match.hasMatch()) {
        return false;
    }
    const auto number = [&](int at) {
        return static_cast<std::size_t>(match.captured(at).toULongLong());
    };
    switch (match.captured(1).at(0).unicode()) {
    case 'c':
        selection.Click(number(2));
        break;
    case 's':
        selection.ExtendTo(number(2));
        break;
    case 't':
        selection.Toggle(number(2));
        break;
    case 'p':
        selection.SelectRange(number(2), number(3));
        break;
    case 'i':
        selection.FramesInserted(number(2), number(3));
        break;
    case 'r':
        selection.FramesRemoved(number(2), number(3));
        break;
    case 'm':
        selection.FramesMoved(number(2), number(3), number(4));
        break;
    default:
        return false;
    }
    return true;
}

} // namespace

class FrameSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // What the strip and the keys do, then what the selection makes of
    // changes to the animation.
    void rules_data() {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("selected");

        QTest::addRow("fresh") << 10 << ""
                               << "0 @0/0";
        QTest::addRow("click") << 10 << "c4"
                               << "4 @4/4";
        QTest::addRow("click past the end") << 10 << "c40"
                                            << "9 @9/9";
        QTest::addRow("shift click after") << 10 << "c2 s5"
                                           << "2-5 @5/2";
        QTest::addRow("shift click before") << 10 << "c5 s2"
                                            << "2-5 @2/5";
        QTest::addRow("shift click again narrows") << 10 << "c2 s8 s4"
                                                   << "2-4 @4/2";
        QTest::addRow("shift click through the anchor") << 10 << "c5 s8 s1"
                                                        << "1-5 @1/5";
        QTest::addRow("ctrl adds a gap") << 10 << "c1 t4 t6"
                                         << "1,4,6 @6/6";
        QTest::addRow("ctrl joins touching runs") << 10 << "c1 t3 t2"
                                                  << "1-3 @2/2";
        QTest::addRow("ctrl removes from a run") << 10 << "c2 s6 t4"
                                                 << "2-3,5-6 @4/4";
        QTest::addRow("ctrl keeps the only frame") << 10 << "c3 t3"
                                                   << "3 @3/3";
        QTest::addRow("shift after ctrl ranges from it") << 10 << "c1 t5 s7"
                                                         << "5-7 @7/5";
        QTest::addRow("right left") << 10 << "R R L"
                                    << "1 @1/1";
        QTest::addRow("left at the start") << 10 << "L"
                                           << "0 @0/0";
        QTest::addRow("right at the end") << 10 << "E R"
                                          << "9 @9/9";
        QTest::addRow("home end") << 10 << "c5 E"
                                  << "9 @9/9";
        QTest::addRow("shift right twice") << 10 << "c3 SR SR"
                                           << "3-5 @5/3";
        QTest::addRow("shift right then left") << 10 << "c3 SR SR SL"
                                               << "3-4 @4/3";
        QTest::addRow("shift left past the anchor") << 10 << "c3 SR SL SL"
                                                    << "2-3 @2/3";
        QTest::addRow("shift home") << 10 << "c3 SH"
                                    << "0-3 @0/3";
        QTest::addRow("shift end") << 10 << "c3 SE"
                                   << "3-9 @9/3";
        QTest::addRow("plain key drops the range") << 10 << "c3 SR SR R"
                                                   << "6 @6/6";
        QTest::addRow("select all") << 10 << "c3 A"
                                    << "0-9 @3/3";
        QTest::addRow("escape") << 10 << "c3 SR SR X"
                                << "5 @5/5";
        QTest::addRow("escape after all") << 10 << "c3 A X"
                                          << "3 @3/3";
        QTest::addRow("pasted range") << 10 << "c3 p4+3"
                                      << "4-6 @4/4";
        QTest::addRow("pasted range clipped") << 10 << "p8+5"
                                              << "8-9 @8/8";
        QTest::addRow("one frame") << 1 << "R E SL A"
                                   << "0 @0/0";

        // Insertions: the selection stays on its frames.
        QTest::addRow("insert before") << 10 << "c3 s5 i0+2"
                                       << "5-7 @7/5";
        QTest::addRow("insert after") << 10 << "c3 s5 i6+2"
                                      << "3-5 @5/3";
        QTest::addRow("insert inside splits") << 10 << "c3 s5 i4+2"
                                              << "3,6-7 @7/3";
        QTest::addRow("insert at the end") << 10 << "E i10+3 E"
                                           << "12 @12/12";
        QTest::addRow("insert then select what came") << 10 << "c3 i4+2 p4+2"
                                                      << "4-5 @4/4";

        // Removals: the runs close up; a current frame removed goes to the
        // frame that followed.
        QTest::addRow("remove before") << 10 << "c5 s6 r0+2"
                                       << "3-4 @4/3";
        QTest::addRow("remove after") << 10 << "c2 s3 r5+2"
                                      << "2-3 @3/2";
        QTest::addRow("remove the selection") << 10 << "c3 s5 r3+3"
                                              << "3 @3/3";
        QTest::addRow("remove part of a run") << 10 << "c2 s6 r3+2"
                                              << "2-4 @4/2";
        QTest::addRow("remove between runs joins them") << 10 << "c1 t2 t4 r3+1"
                                                        << "1-3 @3/3";
        QTest::addRow("remove the last frames") << 10 << "E SL SL r7+3"
                                                << "6 @6/6";
        QTest::addRow("remove all but one") << 10 << "A r1+9"
                                            << "0 @0/0";
        QTest::addRow("remove past the end") << 10 << "c2 r8+5"
                                             << "2 @2/2";
        QTest::addRow("remove nothing") << 10 << "c2 r12+1"
                                        << "2 @2/2";

        // Moves: the moved frames stay selected where they went.
        QTest::addRow("move selection later") << 10 << "c2 s3 m2+2>6"
                                              << "6-7 @7/6";
        QTest::addRow("move selection earlier") << 10 << "c6 s7 m6+2>1"
                                                << "1-2 @2/1";
        QTest::addRow("move to the end") << 10 << "c0 m0+1>9"
                                         << "9 @9/9";
        QTest::addRow("move others over the selection") << 10 << "c5 m0+2>8"
                                                        << "3 @3/3";
        QTest::addRow("move others under the selection") << 10 << "c5 m7+2>1"
                                                         << "7 @7/7";
        QTest::addRow("move into a run splits it") << 10 << "c3 s6 m8+2>5"
                                                   << "3-4,7-8 @8/3";
        QTest::addRow("move a run's part out") << 10 << "c2 s5 m4+2>7"
                                               << "2-3,7-8 @8/2";
        QTest::addRow("move gaps together") << 10 << "c1 t3 t5 m3+1>2"
                                            << "1-2,5 @5/5";
        QTest::addRow("move too far is clipped") << 10 << "c8 s9 m8+2>20"
                                                 << "8-9 @9/8";
    }
    void rules() {
        QFETCH(int, frames);
        QFETCH(QString, actions);
        QFETCH(QString, selected);
        FrameSelection selection(static_cast<std::size_t>(frames));
        for (const QString& action : actions.split(u' ', Qt::SkipEmptyParts)) {
            QVERIFY2(Apply(selection, action), qPrintable(action));
        }
        QCOMPARE(Described(selection), selected);
        // Whatever happened, the selection names frames that exist.
        QVERIFY(selection.Current() < selection.FrameCount());
        QVERIFY(selection.Anchor() < selection.FrameCount());
        QVERIFY(!selection.Ranges().empty());
        QVERIFY(selection.Ranges().back().End() <= selection.FrameCount());
    }

    // What the frame operations ask of it, over runs with gaps.
    void queries() {
        FrameSelection selection(20);
        for (const char* action : {"c2", "s4", "t9", "t12", "t13"}) {
            QVERIFY(Apply(selection, QString::fromLatin1(action)));
        }
        QCOMPARE(Described(selection), QStringLiteral("2-4,9,12-13 @13/13"));
        QCOMPARE(selection.SelectedCount(), std::size_t{6});
        QCOMPARE(selection.First(), std::size_t{2});
        QCOMPARE(selection.Last(), std::size_t{13});
        QCOMPARE(selection.PasteIndex(), std::size_t{14});
        QString inside;
        for (std::size_t frame = 0; frame < 20; ++frame) {
            inside += selection.Contains(frame) ? u'x' : u'.';
        }
        QCOMPARE(inside, QStringLiteral("..xxx....x..xx......"));
    }

    // A million frames: Shift+End and Ctrl+A are one run, not a million.
    void longAnimation() {
        FrameSelection selection(1'000'000);
        selection.Click(10);
        selection.Navigate(FrameKey::End, true);
        QCOMPARE(selection.Ranges().size(), std::size_t{1});
        QCOMPARE(selection.SelectedCount(), std::size_t{999'990});
        selection.Toggle(500'000);
        QCOMPARE(selection.Ranges().size(), std::size_t{2});
        QVERIFY(!selection.Contains(500'000));
        QVERIFY(selection.Contains(999'999));
        selection.FramesRemoved(0, 999'999);
        QCOMPARE(Described(selection), QStringLiteral("0 @0/0"));
    }

    // An animation with no frames yet selects nothing and takes its first.
    void noFrames() {
        FrameSelection selection(0);
        selection.Click(3);
        selection.Navigate(FrameKey::End, true);
        selection.SelectAll();
        QVERIFY(selection.Ranges().empty());
        QCOMPARE(selection.PasteIndex(), std::size_t{0});
        selection.FramesInserted(0, 4);
        QCOMPARE(Described(selection), QStringLiteral("0 @0/0"));
        QCOMPARE(selection.FrameCount(), std::size_t{4});
    }
};

QTEST_APPLESS_MAIN(FrameSelectionTest)
#include "tst_frameselection.moc"
