// The frame store's invariants and the LED addressing rules.
#include "model/FrameStore.h"
#include "model/LedAddressing.h"
#include "model/Transforms.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace dover;

namespace {

// Two frames, the first being edited, one byte of it set: what a refused
// operation must leave exactly as it was.
FrameStore MarkedStore() {
    FrameStore store;
    store.AppendEmptyFrame();
    store.MoveCurrentBack();
    store.SetCurrentByte(3, 0x5A);
    return store;
}

bool StillMarked(const FrameStore& store, std::uint64_t revision) {
    return store.ByteSize() == 16 && store.CurrentIndex() == 0 && store.CurrentByte(3) == 0x5A &&
           store.Revision() == revision;
}

// A letter names a frame whose 8 bytes are all that letter; "." is an empty
// frame.
std::vector<std::uint8_t> FramesOf(const QString& letters) {
    std::vector<std::uint8_t> bytes;
    for (QChar letter : letters) {
        const auto value = static_cast<std::uint8_t>(letter == u'.' ? 0 : letter.unicode());
        bytes.insert(bytes.end(), FrameBytes, value);
    }
    return bytes;
}

FrameStore Lettered(const QString& letters, int current) {
    FrameStore store;
    store.ReplaceFrames(FramesOf(letters));
    store.SetCurrentIndex(static_cast<std::size_t>(current));
    return store;
}

// A digit n names a frame's own duration of n * 100 ms; "." a frame that
// follows the frame time.
std::vector<FrameDuration> DurationsOf(const QString& digits) {
    std::vector<FrameDuration> durations;
    for (QChar digit : digits) {
        durations.push_back(
            static_cast<FrameDuration>(digit == u'.' ? 0 : 100 * digit.digitValue()));
    }
    return durations;
}

QString Digits(const FrameStore& store) {
    QString digits;
    for (std::size_t i = 0; i < store.FrameCount(); ++i) {
        const FrameDuration duration = store.DurationAt(i);
        digits += duration == FollowsFrameTime ? QChar(u'.') : QChar(u'0' + duration / 100);
    }
    return digits;
}

// The letters of the store's frames ("?" for a frame of mixed bytes).
QString Letters(const FrameStore& store) {
    QString letters;
    for (std::size_t i = 0; i < store.FrameCount(); ++i) {
        const Frame frame = store.FrameAt(i);
        const bool same = std::ranges::all_of(frame, [&](auto b) { return b == frame[0]; });
        letters += !same ? u'?' : frame[0] == 0 ? u'.' : QChar(frame[0]);
    }
    return letters;
}

} // namespace

class TestFrameStore : public QObject {
    Q_OBJECT

private slots:
    void startsWithOneEmptyFrame() {
        FrameStore store;
        QCOMPARE(store.FrameCount(), 1u);
        QCOMPARE(store.ByteSize(), 8u);
        QCOMPARE(store.CurrentIndex(), 0u);
        QVERIFY(store.IsFirstFrame());
        QVERIFY(store.IsLastFrame());
        QVERIFY(std::ranges::all_of(store.AllBytes(), [](auto b) { return b == 0; }));
    }

    void appendOnThreeFrames() {
        FrameStore store = Lettered("ABC", 0);
        QVERIFY(store.AppendEmptyFrame());
        QCOMPARE(Letters(store), QStringLiteral("ABC."));
        QCOMPARE(store.CurrentIndex(), 3u);
        QCOMPARE(store.FrameAt(3), Frame{});
    }

    // The frame operations on a lettered animation: what it holds afterwards,
    // where CurrentFrame is, and that a refused operation changes nothing.
    void frameOperations_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("arguments");
        QTest::addColumn<QString>("after"); // empty: refused, nothing changes
        QTest::addColumn<int>("currentAfter");
        // InsertFrames(at, frames "xy"): CurrentFrame on the last inserted frame.
        QTest::addRow("insert one in the middle")
            << "ABC" << 0 << "insert" << QList<int>{1} << "AxBC" << 1;
        QTest::addRow("insert two at the start")
            << "ABC" << 2 << "insert2" << QList<int>{0} << "xyABC" << 1;
        QTest::addRow("insert at the end")
            << "ABC" << 0 << "insert" << QList<int>{3} << "ABCx" << 3;
        QTest::addRow("insert past the end") << "ABC" << 1 << "insert" << QList<int>{4} << "" << 1;
        QTest::addRow("insert nothing") << "ABC" << 1 << "insert0" << QList<int>{1} << "" << 1;
        QTest::addRow("insert half a frame")
            << "ABC" << 1 << "insertHalf" << QList<int>{1} << "" << 1;
        // RemoveFrames(first, count).
        QTest::addRow("remove before current")
            << "ABCDE" << 3 << "remove" << QList<int>{0, 2} << "CDE" << 1;
        QTest::addRow("remove after current")
            << "ABCDE" << 1 << "remove" << QList<int>{2, 2} << "ABE" << 1;
        QTest::addRow("remove current")
            << "ABCDE" << 2 << "remove" << QList<int>{1, 2} << "ADE" << 1;
        QTest::addRow("remove current at the end")
            << "ABCDE" << 4 << "remove" << QList<int>{3, 2} << "ABC" << 2;
        QTest::addRow("remove the first")
            << "ABC" << 0 << "remove" << QList<int>{0, 1} << "BC" << 0;
        QTest::addRow("remove every frame")
            << "ABC" << 0 << "remove" << QList<int>{0, 3} << "" << 0;
        QTest::addRow("remove past the end")
            << "ABC" << 0 << "remove" << QList<int>{2, 2} << "" << 0;
        QTest::addRow("remove none") << "ABC" << 0 << "remove" << QList<int>{1, 0} << "" << 0;
        QTest::addRow("remove from outside")
            << "ABC" << 0 << "remove" << QList<int>{3, 1} << "" << 0;
        // MoveFrames(first, count, to): CurrentFrame follows its frame.
        QTest::addRow("move one earlier")
            << "ABCD" << 2 << "move" << QList<int>{2, 1, 1} << "ACBD" << 1;
        QTest::addRow("move one later")
            << "ABCD" << 1 << "move" << QList<int>{1, 1, 2} << "ACBD" << 2;
        QTest::addRow("move past current")
            << "ABCDE" << 1 << "move" << QList<int>{0, 1, 3} << "BCDAE" << 0;
        QTest::addRow("move before current")
            << "ABCDE" << 2 << "move" << QList<int>{4, 1, 0} << "EABCD" << 3;
        QTest::addRow("move a block to the end")
            << "ABCDE" << 4 << "move" << QList<int>{0, 2, 3} << "CDEAB" << 2;
        QTest::addRow("move to itself")
            << "ABC" << 1 << "move" << QList<int>{1, 1, 1} << "ABC" << 1;
        QTest::addRow("move past the end")
            << "ABC" << 1 << "move" << QList<int>{1, 1, 3} << "" << 1;
        QTest::addRow("move a block past the end")
            << "ABC" << 1 << "move" << QList<int>{0, 2, 2} << "" << 1;
        // DuplicateFrames(first, count): the copies right after, CurrentFrame on the last copy.
        QTest::addRow("duplicate current")
            << "ABC" << 1 << "duplicate" << QList<int>{1, 1} << "ABBC" << 2;
        QTest::addRow("duplicate the last")
            << "ABC" << 2 << "duplicate" << QList<int>{2, 1} << "ABCC" << 3;
        QTest::addRow("duplicate a block")
            << "ABC" << 0 << "duplicate" << QList<int>{0, 2} << "ABABC" << 3;
        QTest::addRow("duplicate past the end")
            << "ABC" << 0 << "duplicate" << QList<int>{2, 2} << "" << 0;
        // SetFrame(index, "x"): CurrentFrame stays.
        QTest::addRow("set a frame") << "ABC" << 0 << "set" << QList<int>{2} << "ABx" << 0;
    }
    void frameOperations() {
        QFETCH(QString, before);
        QFETCH(int, current);
        QFETCH(QString, operation);
        QFETCH(QList<int>, arguments);
        QFETCH(QString, after);
        QFETCH(int, currentAfter);
        FrameStore store = Lettered(before, current);
        const std::uint64_t revision = store.Revision();
        const auto arg = [&](int i) { return static_cast<std::size_t>(arguments.at(i)); };
        const std::vector<std::uint8_t> xy = FramesOf("xy");
        bool done = true;
        if (operation == "insert") {
            done = store.InsertFrames(arg(0), std::span(xy).first(8));
        } else if (operation == "insert2") {
            done = store.InsertFrames(arg(0), xy);
        } else if (operation == "insert0") {
            done = store.InsertFrames(arg(0), {});
        } else if (operation == "insertHalf") {
            done = store.InsertFrames(arg(0), std::span(xy).first(4));
        } else if (operation == "remove") {
            done = store.RemoveFrames(arg(0), arg(1));
        } else if (operation == "move") {
            done = store.MoveFrames(arg(0), arg(1), arg(2));
        } else if (operation == "duplicate") {
            done = store.DuplicateFrames(arg(0), arg(1));
        } else if (operation == "set") {
            store.SetFrame(arg(0), Lettered("x", 0).FrameAt(0));
        }
        QCOMPARE(done, !after.isEmpty());
        QCOMPARE(Letters(store), after.isEmpty() ? before : after);
        QCOMPARE(store.CurrentIndex(), static_cast<std::size_t>(currentAfter));
        QCOMPARE(store.Revision() != revision, !after.isEmpty() && after != before);
    }

    // Durations travel with their frames through every operation; the store
    // keeps none once no frame has one of its own.
    void durationsFollowTheirFrames_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("durations");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("arguments");
        QTest::addColumn<QString>("after");          // empty: refused, nothing changes
        QTest::addColumn<QString>("durationsAfter"); // the frames' durations
        // InsertFrames(at, "xy", durations "12", "..", "1" or none).
        QTest::addRow("insert timed frames") << "ABC"
                                             << "..."
                                             << "insert12" << QList<int>{1} << "AxyBC"
                                             << ".12..";
        QTest::addRow("insert untimed frames among timed ones")
            << "ABC"
            << "3.."
            << "insert" << QList<int>{1} << "AxyBC"
            << "3....";
        QTest::addRow("insert frames that follow the frame time")
            << "ABC"
            << "..."
            << "insert.." << QList<int>{3} << "ABCxy"
            << ".....";
        QTest::addRow("insert with a duration too few") << "ABC"
                                                        << ".4."
                                                        << "insert1" << QList<int>{1} << ""
                                                        << ".4.";
        QTest::addRow("remove the only timed frame") << "ABC"
                                                     << ".5."
                                                     << "remove" << QList<int>{1, 1} << "AC"
                                                     << "..";
        QTest::addRow("remove an untimed frame") << "ABC"
                                                 << "5.."
                                                 << "remove" << QList<int>{1, 2} << "A"
                                                 << "5";
        QTest::addRow("move a block later") << "ABCD"
                                            << "12.."
                                            << "move" << QList<int>{0, 2, 2} << "CDAB"
                                            << "..12";
        QTest::addRow("move one earlier") << "ABCD"
                                          << "...9"
                                          << "move" << QList<int>{3, 1, 0} << "DABC"
                                          << "9...";
        QTest::addRow("duplicate a timed frame") << "ABC"
                                                 << ".5."
                                                 << "duplicate" << QList<int>{1, 1} << "ABBC"
                                                 << ".55.";
        QTest::addRow("duplicate a block") << "ABC"
                                           << "1.2"
                                           << "duplicate" << QList<int>{0, 2} << "ABABC"
                                           << "1.1.2";
        QTest::addRow("shrink away the timed frame") << "AB"
                                                     << ".4"
                                                     << "resize" << QList<int>{8} << "A"
                                                     << ".";
        QTest::addRow("grow a timed animation") << "A"
                                                << "4"
                                                << "resize" << QList<int>{16} << "A."
                                                << "4.";
        // SetDurations(first, count, n * 100 ms) and PutDurations(first, count, none).
        QTest::addRow("set a range") << "ABC"
                                     << "..."
                                     << "set" << QList<int>{1, 2, 7} << "ABC"
                                     << ".77";
        QTest::addRow("set every frame back") << "ABC"
                                              << "1.2"
                                              << "set" << QList<int>{0, 3, 0} << "ABC"
                                              << "...";
        QTest::addRow("set to what it is") << "ABC"
                                           << "1.2"
                                           << "set" << QList<int>{0, 1, 1} << "ABC"
                                           << "1.2";
        QTest::addRow("set past the end") << "ABC"
                                          << "..."
                                          << "set" << QList<int>{2, 2, 7} << ""
                                          << "...";
        QTest::addRow("set none") << "ABC"
                                  << "..."
                                  << "set" << QList<int>{1, 0, 7} << ""
                                  << "...";
        QTest::addRow("put nothing over a range") << "ABC"
                                                  << "312"
                                                  << "put" << QList<int>{1, 2} << "ABC"
                                                  << "3..";
        // ReplaceFrames("xy", durations "12", "..", "1").
        QTest::addRow("replace with durations") << "ABC"
                                                << "..."
                                                << "replace12" << QList<int>{} << "xy"
                                                << "12";
        QTest::addRow("replace with untimed frames") << "ABC"
                                                     << "123"
                                                     << "replace.." << QList<int>{} << "xy"
                                                     << "..";
        QTest::addRow("replace with a duration too few") << "ABC"
                                                         << "1.."
                                                         << "replace1" << QList<int>{} << ""
                                                         << "1..";
    }
    void durationsFollowTheirFrames() {
        QFETCH(QString, before);
        QFETCH(QString, durations);
        QFETCH(QString, operation);
        QFETCH(QList<int>, arguments);
        QFETCH(QString, after);
        QFETCH(QString, durationsAfter);
        FrameStore store;
        QVERIFY(store.ReplaceFrames(FramesOf(before), DurationsOf(durations)));
        const std::uint64_t revision = store.Revision();
        const auto arg = [&](int i) { return static_cast<std::size_t>(arguments.at(i)); };
        const std::vector<std::uint8_t> xy = FramesOf("xy");
        const QString given = operation.mid(operation.indexOf(QRegularExpression("[.0-9]")));
        bool done = true;
        if (operation.startsWith("insert")) {
            done = store.InsertFrames(arg(0), xy,
                                      operation == "insert" ? std::vector<FrameDuration>{}
                                                            : DurationsOf(given));
        } else if (operation == "remove") {
            done = store.RemoveFrames(arg(0), arg(1));
        } else if (operation == "move") {
            done = store.MoveFrames(arg(0), arg(1), arg(2));
        } else if (operation == "duplicate") {
            done = store.DuplicateFrames(arg(0), arg(1));
        } else if (operation == "resize") {
            done = store.ResizeFrames(arg(0));
        } else if (operation == "set") {
            done = store.SetDurations(arg(0), arg(1), static_cast<FrameDuration>(100 * arg(2)));
        } else if (operation == "put") {
            done = store.PutDurations(arg(0), arg(1), {});
        } else if (operation.startsWith("replace")) {
            done = store.ReplaceFrames(FramesOf("xy"), DurationsOf(given));
        }
        QCOMPARE(done, !after.isEmpty());
        QCOMPARE(Letters(store), after.isEmpty() ? before : after);
        QCOMPARE(Digits(store), durationsAfter);
        QCOMPARE(store.HasOwnDurations(), durationsAfter.contains(QRegularExpression("[0-9]")));
        QCOMPARE(store.AllDurations().size(), store.HasOwnDurations() ? store.FrameCount() : 0u);
        const bool changed = after != before || durationsAfter != durations;
        QCOMPARE(store.Revision() != revision, !after.isEmpty() && changed);
    }

    void effectiveDurations() {
        FrameStore store;
        QVERIFY(store.ReplaceFrames(FramesOf("ABC"), DurationsOf(".3.")));
        QCOMPARE(store.EffectiveDurations(105), (std::vector<FrameDuration>{105, 300, 105}));
        store.SetDurations(1, 1, FollowsFrameTime);
        QCOMPARE(store.EffectiveDurations(55), (std::vector<FrameDuration>(3, 55)));
    }

    void currentIndexStaysInside_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addRow("first") << 0 << 0;
        QTest::addRow("last") << 2 << 2;
        QTest::addRow("past the end") << 7 << 2;
    }
    void currentIndexStaysInside() {
        QFETCH(int, index);
        QFETCH(int, expected);
        FrameStore store = Lettered("ABC", 1);
        const std::uint64_t revision = store.Revision();
        store.SetCurrentIndex(static_cast<std::size_t>(index));
        QCOMPARE(store.CurrentIndex(), static_cast<std::size_t>(expected));
        QCOMPARE(store.Revision(), revision);
    }

    void resize_data() {
        QTest::addColumn<int>("fromFrames");
        QTest::addColumn<int>("toBytes");
        QTest::addRow("grow 1 to 2") << 1 << 16;
        QTest::addRow("shrink 5 to 2") << 5 << 16;
        QTest::addRow("same size") << 3 << 24;
        QTest::addRow("shrink to 1") << 4 << 8;
    }
    void resize() {
        QFETCH(int, fromFrames);
        QFETCH(int, toBytes);
        FrameStore store;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fromFrames) * 8);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
        }
        store.ReplaceFrames(std::move(bytes));
        QVERIFY(store.ResizeFrames(static_cast<std::size_t>(toBytes)));
        QCOMPARE(store.ByteSize(), static_cast<std::size_t>(toBytes));
        QCOMPARE(store.CurrentIndex(), static_cast<std::size_t>(toBytes / 8 - 1));
        QVERIFY(store.IsLastFrame());
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(fromFrames) * 8,
                                                       static_cast<std::size_t>(toBytes));
        for (std::size_t i = 0; i < store.ByteSize(); ++i) {
            QCOMPARE(store.AllBytes()[i],
                     i < kept ? static_cast<std::uint8_t>(0xA0 + i) : std::uint8_t{0});
        }
    }

    void resizeRefusesSizesThatAreNotWholeFrames_data() {
        QTest::addColumn<qulonglong>("size");
        QTest::addRow("zero") << 0ull;
        QTest::addRow("seven") << 7ull;
        QTest::addRow("nine") << 9ull;
        QTest::addRow("no memory") << static_cast<qulonglong>(SIZE_MAX - 7);
    }
    void resizeRefusesSizesThatAreNotWholeFrames() {
        QFETCH(qulonglong, size);
        FrameStore store = MarkedStore();
        store.SetDurations(1, 1, 250);
        const auto revision = store.Revision();
        QVERIFY(!store.ResizeFrames(static_cast<std::size_t>(size)));
        QVERIFY(StillMarked(store, revision));
        QCOMPARE(store.AllDurations().size(), 2u);
        QCOMPARE(store.DurationAt(1), FrameDuration{250});
    }

    // Replacing takes the given buffer itself; a size that is not whole frames
    // leaves both the store and the buffer alone.
    void replace_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::addRow("one frame") << 8 << true;
        QTest::addRow("three frames") << 24 << true;
        QTest::addRow("empty") << 0 << false;
        QTest::addRow("seven") << 7 << false;
        QTest::addRow("a frame and a half") << 12 << false;
    }
    void replace() {
        QFETCH(int, size);
        QFETCH(bool, taken);
        FrameStore store = MarkedStore();
        const auto revision = store.Revision();
        FrameBuffer bytes(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
        }
        const FrameBuffer given = bytes;
        const std::uint8_t* buffer = bytes.data();

        QCOMPARE(store.ReplaceFrames(std::move(bytes)), taken);
        if (taken) {
            QVERIFY(std::ranges::equal(store.AllBytes(), given));
            QCOMPARE(store.AllBytes().data(), buffer);
            QCOMPARE(store.CurrentIndex(), given.size() / 8 - 1);
            QVERIFY(store.Revision() != revision);
        } else {
            QVERIFY(bytes == given);
            QVERIFY(StillMarked(store, revision));
        }
    }

    void movesStayInside() {
        FrameStore store;
        store.MoveCurrentBack();
        QCOMPARE(store.CurrentIndex(), 0u);
        store.MoveCurrentForward();
        QCOMPARE(store.CurrentIndex(), 0u);
        store.AppendEmptyFrame();
        store.AppendEmptyFrame();
        store.MoveCurrentForward();
        QCOMPARE(store.CurrentIndex(), 2u);
        store.MoveCurrentBack();
        store.MoveCurrentBack();
        store.MoveCurrentBack();
        QCOMPARE(store.CurrentIndex(), 0u);
        QVERIFY(store.IsFirstFrame());
        QVERIFY(!store.IsLastFrame());
    }

    void setCurrentByteWritesOnlyTheCurrentFrame() {
        FrameStore store;
        store.AppendEmptyFrame();
        store.SetCurrentByte(7, 0x80);
        QCOMPARE(store.FrameByte(1, 7), std::uint8_t{0x80});
        QCOMPARE(store.FrameByte(0, 7), std::uint8_t{0});
    }

    void revisionCountsChangesOnly() {
        FrameStore store;
        const auto start = store.Revision();
        store.SetCurrentByte(0, 0);
        store.MoveCurrentForward();
        QCOMPARE(store.Revision(), start);
        store.SetCurrentByte(0, 1);
        QVERIFY(store.Revision() != start);
    }

    // A transform over every frame changes them in place and counts the
    // frames it changed; recorded, exactly those can be put back.
    void transformFrames_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changed");
        // A letter's frame has 8 equal bytes: a layer cleared or a plane lost
        // makes it a frame of mixed bytes ("?").
        QTest::addRow("a layer cleared") << "A.A"
                                         << "clear-layer-b"
                                         << "?.?" << 2;
        QTest::addRow("a shift changes the lit frames alone") << ".A."
                                                              << "shift-up"
                                                              << ".?." << 1;
        QTest::addRow("clearing a layer of empty frames changes nothing") << "..."
                                                                          << "clear-layer-b"
                                                                          << "..." << 0;
        // Equal bytes are equal layers.
        QTest::addRow("mirroring symmetric frames changes nothing") << "A.B"
                                                                    << "mirror-z"
                                                                    << "A.B" << 0;
    }
    void transformFrames() {
        QFETCH(QString, start);
        QFETCH(QString, key);
        QFETCH(QString, after);
        QFETCH(int, changed);
        const TransformEntry& transform = *FindTransform(key.toStdString());
        for (const bool recorded : {false, true}) {
            FrameStore store = Lettered(start, 1);
            const std::vector<std::uint8_t> before(store.AllBytes().begin(),
                                                   store.AllBytes().end());
            const auto revision = store.Revision();
            std::vector<FormerFrame> former;
            const auto count = store.TransformFrames(transform.Apply, recorded ? &former : nullptr);
            QCOMPARE(count, std::optional<std::size_t>(static_cast<std::size_t>(changed)));
            QCOMPARE(Letters(store), after);
            QCOMPARE(store.CurrentIndex(), 1u);
            QCOMPARE(store.Revision() != revision, changed > 0);
            std::vector<std::uint8_t> expected = before;
            ApplyToFrames(transform, expected);
            QVERIFY(std::ranges::equal(store.AllBytes(), expected));
            if (!recorded) {
                continue;
            }
            QCOMPARE(former.size(), static_cast<std::size_t>(changed));
            for (const FormerFrame& frame : former) {
                QVERIFY(std::ranges::equal(
                    frame.Bytes, std::span(before).subspan(frame.Index * FrameBytes, FrameBytes)));
                QVERIFY(store.FrameAt(frame.Index) != frame.Bytes);
            }
            const auto transformed = store.Revision();
            store.RestoreFrames(former);
            QVERIFY(std::ranges::equal(store.AllBytes(), before));
            QCOMPARE(store.Revision() != transformed, changed > 0);
        }
    }

    void ledAddressing_data() {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("bit");
        QTest::addRow("L0 r0 c0") << 0 << 0 << 0 << 0 << 0;
        QTest::addRow("L0 r1 c3") << 0 << 1 << 3 << 0 << 7;
        QTest::addRow("L0 r2 c0") << 0 << 2 << 0 << 1 << 0;
        QTest::addRow("L2 r3 c1") << 2 << 3 << 1 << 5 << 5;
        QTest::addRow("L3 r3 c3") << 3 << 3 << 3 << 7 << 7;
    }
    void ledAddressing() {
        QFETCH(int, layer);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, byte);
        QFETCH(int, bit);
        const int led = LedNumber(layer, row, column);
        QCOMPARE(LedByte(led), byte);
        QCOMPARE(LedBit(led), bit);
        const Frame lit = WithLed(Frame{}, led, true);
        QCOMPARE(lit[static_cast<std::size_t>(byte)], static_cast<std::uint8_t>(1u << bit));
        QVERIFY(LedLit(lit, led));
        QVERIFY(!LedLit(WithLed(Frame{}, led + (led < 63 ? 1 : -1), true), led));
        QCOMPARE(WithLed(lit, led, false), Frame{});
        // The sprite list reaches the same byte and bit from the other side.
        const int entry = CellEntry(row, column, layer);
        QCOMPARE(EntryByte(32 * row + 128 * layer), byte);
        QCOMPARE(EntryBit(entry), bit);
        QCOMPARE(ByteBitEntry(byte, bit), entry);
    }

    void cellEntries_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("layer");
        QTest::addRow("0") << 0 << 0 << 0 << 0;
        QTest::addRow("1") << 1 << 0 << 0 << 1;
        QTest::addRow("4") << 4 << 0 << 1 << 0;
        QTest::addRow("33") << 33 << 2 << 0 << 1;
        QTest::addRow("54") << 54 << 3 << 1 << 2;
        QTest::addRow("63") << 63 << 3 << 3 << 3;
    }
    void cellEntries() {
        QFETCH(int, entry);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, layer);
        QCOMPARE(CellEntry(row, column, layer), entry);
        QCOMPARE(EntryRow(entry), row);
        QCOMPARE(EntryColumn(entry), column);
        QCOMPARE(EntryLayer(entry), layer);
    }

    void entry33IsByte3Bit0() {
        QCOMPARE(EntryByte(64 + 128), 3);
        QCOMPARE(EntryBit(33), 0);
    }

    void litWalkMatchesTheNumbering() {
        CellList cells(LedCount);
        const std::array<std::uint8_t, 8> frame = {0x01, 0, 0, 0, 0, 0, 0, 0x80};
        LoadLitFlags(frame, cells);
        for (int e = 0; e < LedCount; ++e) {
            QCOMPARE(cells[static_cast<std::size_t>(e)].lit, (e == 0 || e == 63) ? 1 : 0);
        }
        // Every single bit lights exactly the entry the numbering rule names.
        for (int led = 0; led < LedCount; ++led) {
            std::array<std::uint8_t, 8> one{};
            one[static_cast<std::size_t>(LedByte(led))] =
                static_cast<std::uint8_t>(1u << LedBit(led));
            LoadLitFlags(one, cells);
            const int entry = CellEntry((led / 4) % 4, led % 4, led / 16);
            for (int e = 0; e < LedCount; ++e) {
                QCOMPARE(cells[static_cast<std::size_t>(e)].lit, e == entry ? 1 : 0);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestFrameStore)
#include "tst_framestore.moc"
