// Editing through the real window: LED clicks and drag strokes, the frame
// operations, the clipboard, undo and redo, the menu actions' enabled states,
// the shortcuts with the focus in different places, the status bar, and the
// frame viewers that follow the shown frame.
#include "EditorFixture.h"
#include "document/EditCommands.h"
#include "files/FrameClipboard.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FrameHex.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// The animation as the tables below write it: each frame as 16 hex digits
// (followed by ":" and its duration when it has one of its own), frames
// parted by blanks, then "@" and the current frame's index.
QString Written(const FrameStore& frames) {
    // The current index goes after the frames, so a row such as "0100000000000000 @0" states both
    // the bytes and which frame is shown.
    return FramesWritten(frames) + QStringLiteral(" @%1").arg(frames.CurrentIndex());
}

// One step of an edit sequence: "toggle N", "stroke N M ...", "duration
// FIRST LAST MS" (frames counted from 1, 0 ms: follow the frame time), or the
// name of an operation.
void RunStep(Editor& editor, const QString& step) {
    // Words are split on single blanks, so a double blank yields an empty word that toInt reads as
    // 0.
    const QStringList words = step.split(u' ');
    const QString& name = words.first();
    QList<int> numbers;
    for (const QString& word : words.mid(1)) {
        // QString::toInt gives 0 for a word that is not a number, so a malformed argument turns
        // into LED, layer or frame 0 and does not fail the step.
        numbers << word.toInt();
    }
    Application& app = editor.App;
    if (name == QLatin1String("toggle")) {
        // A single click through the window on the sprite of that LED, so the click travels
        // through the real mouse handling and not straight into the model.
        editor.Click(LedPoint(editor, numbers.first()));
    } else if (name == QLatin1String("stroke")) {
        // All the numbers are passed on: the stroke presses on the first LED, moves over each of
        // the others and releases on the last.
        Stroke(editor, numbers);
    } else if (name == QLatin1String("insert")) {
        Inside(app).Edits.InsertEmptyFrame();
    } else if (name == QLatin1String("duplicate")) {
        Inside(app).Edits.DuplicateFrame();
    } else if (name == QLatin1String("delete")) {
        Inside(app).Edits.DeleteFrame();
    } else if (name == QLatin1String("earlier")) {
        Inside(app).Edits.MoveFrameEarlier();
    } else if (name == QLatin1String("later")) {
        Inside(app).Edits.MoveFrameLater();
    } else if (name == QLatin1String("copy")) {
        Inside(app).Edits.CopyFrame();
    } else if (name == QLatin1String("cut")) {
        Inside(app).Edits.CutFrame();
    } else if (name == QLatin1String("paste")) {
        Inside(app).Edits.PasteFrames();
    } else if (name == QLatin1String("clear")) {
        Inside(app).Edits.ClearFrame();
    } else if (name == QLatin1String("fill")) {
        Inside(app).Edits.FillFrame();
    } else if (name == QLatin1String("invert")) {
        Inside(app).Edits.InvertFrame();
    } else if (name == QLatin1String("layeron")) {
        Inside(app).Edits.SetLayer(numbers.first(), true);
    } else if (name == QLatin1String("layeroff")) {
        Inside(app).Edits.SetLayer(numbers.first(), false);
    } else if (name == QLatin1String("previous")) {
        // "previous" steps back through the player, not through the edit commands.
        Inside(app).Player.StepBack();
    } else if (name == QLatin1String("first")) {
        Inside(app).Edits.GoToFirstFrame();
    } else if (name == QLatin1String("duration")) {
        // The answer is queued on the scripted dialogs before SetFrameDuration runs, so the dialog
        // that command opens takes it: first frame, last frame, duration, in that order.
        editor.Dialogs.DurationAnswers << FrameDurationChoice{numbers[0], numbers[1], numbers[2]};
        Inside(app).Edits.SetFrameDuration();
    } else if (name == QLatin1String("undo")) {
        // Undo and redo go straight to the undo stack, with no menu action in between.
        Inside(app).History.undo();
    } else if (name == QLatin1String("redo")) {
        Inside(app).History.redo();
    } else {
        // An unknown step name ends the current test function right here, with the whole step in
        // the failure message.
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

// One frame with every LED off, written as 16 hex digits, two per byte.
const QString Empty = QStringLiteral("0000000000000000");

} // namespace

// Deriving from EditorTestCase gives each test function below a fresh editor in Ed, started in
// init and shut down in cleanup, inside the shared scratch folder.
class TestEditing : public EditorTestCase {
    Q_OBJECT

private slots:
    // Each step of a sequence, and the animation and current frame it leaves.
    void editSequence_data() {
        // Each step is paired by position with the state written after it, so the two lists of a
        // row must be the same length.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // LED n sits in byte n / 8 at bit n % 8, and bytes are written in order: LED 0 gives 01 in
        // the first byte, and LED 63 (byte 7, bit 7) gives 80 in the last.
        const QString led0 = QStringLiteral("0100000000000000");
        QTest::addRow("toggle, undo, redo")
            << QStringList{"toggle 0", "toggle 63", "undo", "undo", "redo"}
            << QStringList{led0 + " @0", "0100000000000080 @0", led0 + " @0", Empty + " @0",
                           led0 + " @0"};
        // LEDs 0 to 3 are bits 0 to 3 of byte 0, so the stroke makes it 0F; a single undo removes
        // the whole stroke.
        QTest::addRow("a stroke paints and is one step")
            << QStringList{"stroke 0 1 2 3", "undo", "redo"}
            << QStringList{"0F00000000000000 @0", Empty + " @0", "0F00000000000000 @0"};
        // After fill, a stroke that begins on a lit LED clears bits 4, 5 and 6 of byte 0 and
        // leaves FF as 8F.
        QTest::addRow("a stroke that starts on a lit LED erases")
            << QStringList{"fill", "stroke 4 5 6", "undo"}
            << QStringList{"FFFFFFFFFFFFFFFF @0", "8FFFFFFFFFFFFFFF @0", "FFFFFFFFFFFFFFFF @0"};
        // LED 8 is bit 0 of byte 1; the second click turns it off again, and one undo brings back
        // only the first click's state.
        QTest::addRow("two clicks are two steps")
            << QStringList{"toggle 8", "toggle 8", "undo"}
            << QStringList{"0001000000000000 @0", Empty + " @0", "0001000000000000 @0"};
        // Insert and duplicate put the new frame after the current one and make it current; delete
        // makes the previous frame current; undo restores the duplicate at index 2.
        QTest::addRow("insert, duplicate, delete")
            << QStringList{"toggle 0", "insert", "toggle 1", "duplicate", "delete", "undo"}
            << QStringList{led0 + " @0",
                           led0 + " " + Empty + " @1",
                           led0 + " 0200000000000000 @1",
                           led0 + " 0200000000000000 0200000000000000 @2",
                           led0 + " 0200000000000000 @1",
                           led0 + " 0200000000000000 0200000000000000 @2"};
        // With one frame left, delete empties it and does not remove it, so the count stays at
        // one.
        QTest::addRow("deleting the last frame clears it")
            << QStringList{"fill", "delete", "undo"}
            << QStringList{"FFFFFFFFFFFFFFFF @0", Empty + " @0", "FFFFFFFFFFFFFFFF @0"};
        // Moving a frame takes the current index with it, and undoing a move puts the index back
        // where that frame was.
        QTest::addRow("move earlier and later, undo follows the frame")
            << QStringList{"toggle 0", "insert", "toggle 1", "earlier", "later", "undo", "undo"}
            << QStringList{led0 + " @0",
                           led0 + " " + Empty + " @1",
                           led0 + " 0200000000000000 @1",
                           "0200000000000000 " + led0 + " @0",
                           led0 + " 0200000000000000 @1",
                           "0200000000000000 " + led0 + " @0",
                           led0 + " 0200000000000000 @1"};
        // Paste inserts after the current frame: after "previous" the current frame is 0, so the
        // copy lands at index 1 and pushes the empty frame to index 2.
        QTest::addRow("copy and paste after the current frame")
            << QStringList{"toggle 7", "copy", "insert", "previous", "paste", "undo"}
            << QStringList{"8000000000000000 @0",
                           "8000000000000000 @0",
                           "8000000000000000 " + Empty + " @1",
                           "8000000000000000 " + Empty + " @0",
                           "8000000000000000 8000000000000000 " + Empty + " @1",
                           "8000000000000000 " + Empty + " @0"};
        // Cutting the only other frame leaves one; the paste then goes after frame 0 and becomes
        // current at index 1.
        QTest::addRow("cut and paste moves a frame")
            << QStringList{"toggle 0", "insert", "toggle 1", "first", "cut", "paste"}
            << QStringList{led0 + " @0",
                           led0 + " " + Empty + " @1",
                           led0 + " 0200000000000000 @1",
                           led0 + " 0200000000000000 @0",
                           "0200000000000000 @0",
                           "0200000000000000 " + led0 + " @1"};
        // Invert of 01 gives FE in byte 0; the two undos step back over fill and clear in turn.
        QTest::addRow("clear, fill, invert")
            << QStringList{"toggle 0", "invert", "clear", "fill", "undo", "undo"}
            << QStringList{led0 + " @0",          "FEFFFFFFFFFFFFFF @0", Empty + " @0",
                           "FFFFFFFFFFFFFFFF @0", Empty + " @0",         "FEFFFFFFFFFFFFFF @0"};
        // From these rows, layer n covers bytes 2n and 2n+1: layer 1 is bytes 2 and 3, layer 3 is
        // bytes 6 and 7.
        QTest::addRow("a layer on and off")
            << QStringList{"layeron 1", "layeron 3", "layeroff 1"}
            << QStringList{"0000FFFF00000000 @0", "0000FFFF0000FFFF @0", "000000000000FFFF @0"};
        // After "first" moves away, undo and redo jump back to frame 2, the frame they change,
        // before acting.
        QTest::addRow("undo moves to the frame it changes")
            << QStringList{"insert", "insert", "toggle 0", "first", "undo", "first", "redo"}
            << QStringList{Empty + " " + Empty + " @1",
                           Empty + " " + Empty + " " + Empty + " @2",
                           Empty + " " + Empty + " " + led0 + " @2",
                           Empty + " " + Empty + " " + led0 + " @0",
                           Empty + " " + Empty + " " + Empty + " @2",
                           Empty + " " + Empty + " " + Empty + " @0",
                           Empty + " " + Empty + " " + led0 + " @2"};
        // Durations travel with their frames through the frame operations and undo.
        const QString full = QStringLiteral("FFFFFFFFFFFFFFFF");
        // Frames are counted from 1 here, so "1 2" sets indexes 0 and 1, and the current frame
        // becomes 0, the first of the range.
        QTest::addRow("a range set, undone, redone")
            << QStringList{"insert", "insert", "duration 1 2 250", "undo", "redo"}
            << QStringList{Empty + " " + Empty + " @1", Empty + " " + Empty + " " + Empty + " @2",
                           Empty + ":250 " + Empty + ":250 " + Empty + " @0",
                           Empty + " " + Empty + " " + Empty + " @0",
                           Empty + ":250 " + Empty + ":250 " + Empty + " @0"};
        // Duplicate copies the 300 ms with the bytes, and earlier and delete move or remove the
        // duration along with its frame.
        QTest::addRow("duplicate, move and delete carry the duration")
            << QStringList{"duration 1 1 300", "duplicate", "toggle 0", "earlier", "delete", "undo"}
            << QStringList{Empty + ":300 @0",
                           Empty + ":300 " + Empty + ":300 @1",
                           Empty + ":300 " + led0 + ":300 @1",
                           led0 + ":300 " + Empty + ":300 @0",
                           Empty + ":300 @0",
                           led0 + ":300 " + Empty + ":300 @0"};
        // A frame inserted next to a timed one has no duration of its own and is written without a
        // ":" suffix.
        QTest::addRow("frames inserted among timed ones follow the frame time")
            << QStringList{"duration 1 1 400", "insert", "undo"}
            << QStringList{Empty + ":400 @0", Empty + ":400 " + Empty + " @1", Empty + ":400 @0"};
        // Deleting the only frame empties its bytes and drops its own duration; undo brings both
        // back.
        QTest::addRow("deleting the only frame clears its duration too")
            << QStringList{"fill", "duration 1 1 500", "delete", "undo"}
            << QStringList{full + " @0", full + ":500 @0", Empty + " @0", full + ":500 @0"};
        // A duration of 0 puts frame 2 back on the frame time and leaves the current frame where
        // it is.
        QTest::addRow("back to the frame time")
            << QStringList{"insert", "duration 1 2 200", "duration 2 2 0", "undo"}
            << QStringList{Empty + " " + Empty + " @1", Empty + ":200 " + Empty + ":200 @1",
                           Empty + ":200 " + Empty + " @1", Empty + ":200 " + Empty + ":200 @1"};
        // Pasted into an animation that is one empty frame, the frames take
        // its place.
        QTest::addRow("cut and paste keeps a frame's own duration")
            << QStringList{"duration 1 1 300", "insert", "first", "cut", "paste"}
            << QStringList{Empty + ":300 @0", Empty + ":300 " + Empty + " @1",
                           Empty + ":300 " + Empty + " @0", Empty + " @0", Empty + ":300 @0"};
        // Setting a duration the frame already has adds nothing to the undo stack, so one undo
        // takes the frame back to the frame time.
        QTest::addRow("a duration that is already so is no step")
            << QStringList{"duration 1 1 200", "duration 1 1 200", "undo"}
            << QStringList{Empty + ":200 @0", Empty + ":200 @0", Empty + " @0"};
    }
    // Each step is checked in turn, so a failure names the first step whose result differs.
    void editSequence() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        // Guards against a table row whose two lists have different lengths.
        QCOMPARE(steps.size(), expected.size());
        for (int i = 0; i < steps.size(); ++i) {
            RunStep(*Ed, steps[i]);
            // QVERIFY2 is used in place of QCOMPARE so that the message shows the failing step
            // together with the state actually reached.
            QVERIFY2(Written(Inside(Ed->App).Frames) == expected[i],
                     qPrintable(steps[i] + QStringLiteral(": ") + Written(Inside(Ed->App).Frames)));
            // The display shows what the model holds.
            QCOMPARE(Ed->HexTexts(), HexTextsOf(Ed->CurrentBytes()));
            // The frame label must name the current index after each step, including steps such as
            // undo that move it.
            QCOMPARE(Ed->Text(FrameLabel), FrameLabelText(Inside(Ed->App).Frames.CurrentIndex()));
            // Each sprite on the layer canvas must show the on or off picture that its lit flag
            // asks for.
            QVERIFY(SpritesFollowLitFlags(*Ed));
        }
    }

    // However long the way, undoing all of it gives back the bytes the editor
    // started from, and nothing counts as unsaved.
    void undoAllTheWay() {
        // A scratch folder of its own, apart from the working folder the test case uses.
        QTemporaryDir folder;
        // The explicit length of 16 keeps the embedded zero bytes that a C string would stop at;
        // 16 bytes are two frames of 8.
        const QByteArray start("\x81\x42\x00\x00\x18\x18\x00\xFF"
                               "\x01\x02\x03\x04\x05\x06\x07\x08",
                               16);
        QVERIFY(WriteFile(folder.filePath("start.444"), start));
        // Opening the file sets the starting point: the history starts from these bytes and the
        // document counts as saved.
        QVERIFY(Inside(Ed->App).Files.OpenAnimationFile(folder.filePath("start.444")));
        // A long mix of painting, frame operations, clipboard use, layers and durations, so that
        // undo has every kind of step to reverse.
        for (const char* step : {"toggle 5", "stroke 16 17 18", "duplicate", "first", "invert",
                                 "later", "copy", "paste", "paste", "layeron 2", "duration 1 3 700",
                                 "delete", "insert", "fill", "earlier", "duration 2 2 90", "cut"}) {
            RunStep(*Ed, QString::fromLatin1(step));
        }
        // Checked before undoing, so the later "no unsaved changes" check shows that undo brought
        // back the saved state.
        QVERIFY(Inside(Ed->App).Files.HasUnsavedChanges());
        while (Inside(Ed->App).History.canUndo()) {
            Inside(Ed->App).History.undo();
        }
        // AllBytes is compared as one QByteArray, so frame order, frame count and content are all
        // checked at once.
        const auto bytes = Inside(Ed->App).Frames.AllBytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                 start);
        // The two duration steps must be undone as well, leaving every frame on the frame time.
        QVERIFY(!Inside(Ed->App).Frames.HasOwnDurations());
        // isClean means the undo stack is back at the index marked clean when the file was opened.
        QVERIFY(Inside(Ed->App).History.isClean());
        QVERIFY(!Inside(Ed->App).Files.HasUnsavedChanges());
        // The title shows the file name and no unsaved mark.
        QCOMPARE(Inside(Ed->App).Ui.Title(), QStringLiteral(" Файл start.444"));
    }

    // Both forms on the clipboard, and what paste takes.
    void clipboardForms_data() {
        QTest::addColumn<QByteArray>("mime");
        QTest::addColumn<QString>("text");
        // Several frames are written as in Written, parted by blanks but with no "@" suffix.
        QTest::addColumn<QString>("pasted"); // the frames inserted; empty: none
        QTest::addRow("our own form")
            << QByteArray("\x01\x00\x00\x00\x00\x00\x00\x80", 8) << QString() << "0100000000000080";
        // This row uses hex text that the test expects to be refused, so nothing is pasted.
        QTest::addRow("hex text with bare zeros")
            << QByteArray() << "0x81,0x00,0x00,0x00,0x00,0x00,0x00,0x00,\n0xff,0x1,0,0,0,0,0,0\n"
            << "";
        QTest::addRow("hex text without commas at the ends")
            << QByteArray()
            << "0x81,0x00,0x00,0x00,0x00,0x00,0x00,0x00\n0xFF,0x01,0x00,0x00,0x00,0x00,0x00,0x00"
            << "8100000000000000 FF01000000000000";
        QTest::addRow("lines of an exported C table")
            << QByteArray()
            << "0xFF,0xFF,0x00,0x00,0x00,0x00,0x00,0x00,    //8 Bytes\r\n"
               "0x00,0x00,0x00,0x00,0x0A,0x00,0xFF,0xFF,    //10 Bytes\r\n"
            << "FFFF000000000000 000000000A00FFFF";
        QTest::addRow("a line of an exported assembler table")
            << QByteArray() << "\t\tdt 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF     ;16 Bytes"
            << "000000000A00FFFF";
        QTest::addRow("lines of an exported h header")
            << QByteArray()
            << "    {0x7E, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF},\n"
               "    {0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},\n"
            << "7E0000000A00FFFF FF01000000000080";
        QTest::addRow("a line of exported layer words")
            << QByteArray() << "    {0x0100, 0x0000, 0x0000, 0x8000},"
            << "0001000000000080";
        QTest::addRow("a line of exported .db")
            << QByteArray() << "\t.db 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF"
            << "000000000A00FFFF";
        // Braces around a line of another form make it fail, though the same line without them
        // pastes.
        QTest::addRow("braces round a line of another form")
            << QByteArray() << "{dt 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF}"
            << "";
        QTest::addRow("foreign text") << QByteArray() << "Hello, cube"
                                      << "";
        QTest::addRow("seven bytes") << QByteArray() << "0x01,0x02,0x03,0x04,0x05,0x06,0x07"
                                     << "";
        QTest::addRow("a byte too large")
            << QByteArray() << "0x100,0x00,0x00,0x00,0x00,0x00,0x00,0x00"
            << "";
        // Four bytes are half a frame, and the row expects the own form to be refused.
        QTest::addRow("our form, half a frame")
            << QByteArray("\x01\x02\x03\x04", 4) << QString() << "";
        QTest::addRow("nothing") << QByteArray() << QString() << "";
    }
    void clipboardForms() {
        QFETCH(QByteArray, mime);
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        // setMimeData hands the QMimeData to the clipboard, which owns it from then on, so it is
        // not deleted here.
        auto* data = new QMimeData;
        // Only the forms a row gives are put on the clipboard; the "nothing" row sets an empty
        // QMimeData.
        if (!mime.isEmpty()) {
            data->setData(QLatin1String(FramesMimeType), mime);
        }
        if (!text.isEmpty()) {
            data->setText(text);
        }
        QGuiApplication::clipboard()->setMimeData(data);
        // The state before pasting, for the rows that expect the animation to stay unchanged.
        const QString before = Written(Inside(Ed->App).Frames);
        Inside(Ed->App).Edits.PasteFrames();
        if (pasted.isEmpty()) {
            QCOMPARE(Written(Inside(Ed->App).Frames), before);
            // A refused paste leaves no undo step and reports the message below instead.
            QVERIFY(!Inside(Ed->App).History.canUndo());
            QCOMPARE(Inside(Ed->App).Ui.Message(),
                     QStringLiteral("Буфер обмена не содержит кадров"));
        } else {
            // The editor's one empty frame gives its place to the pasted ones.
            const int count = int(pasted.count(u' ')) + 1;
            QCOMPARE(Written(Inside(Ed->App).Frames),
                     pasted + QStringLiteral(" @%1").arg(count - 1));
        }
    }

    // Copy puts both forms on the clipboard; each alone pastes the same frame.
    void copyRoundTrip_data() {
        // When true, the clipboard is replaced by its plain text alone, which drops the own form,
        // so the paste must come from the text.
        QTest::addColumn<bool>("textOnly");
        QTest::addRow("both forms") << false;
        QTest::addRow("the text alone") << true;
    }
    void copyRoundTrip() {
        QFETCH(bool, textOnly);
        // LEDs 0, 9, 18 and 27 are bit 0 of byte 0, bit 1 of byte 1, bit 2 of byte 2 and bit 3 of
        // byte 3, giving the 01, 02, 04, 08 of the text below.
        RunStep(*Ed, "stroke 0 9 18 27");
        // Layer 3 fills bytes 6 and 7, the FF, FF at the end of the text.
        RunStep(*Ed, "layeron 3");
        const Frame copied = Ed->CurrentBytes();
        Inside(Ed->App).Edits.CopyFrame();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The own form is the frame's 8 bytes just as they are.
        QCOMPARE(data->data(QLatin1String(FramesMimeType)),
                 QByteArray(reinterpret_cast<const char*>(copied.data()), 8));
        // The text form is one line of eight 0x bytes with a trailing comma and a newline.
        QCOMPARE(data->text(), QStringLiteral("0x01,0x02,0x04,0x08,0x00,0x00,0xFF,0xFF,\n"));
        if (textOnly) {
            QGuiApplication::clipboard()->setText(data->text());
        }
        Inside(Ed->App).Edits.PasteFrames();
        // The frame already there is not empty, so the paste goes after it and does not replace
        // it, giving two frames.
        QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{2});
        QCOMPARE(Inside(Ed->App).Frames.FrameAt(1), copied);
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{1});
    }

    // Every action acts exactly when it can: by the frame count, the current
    // frame, the undo stack, and never while playing.
    void actionsEnabled_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        // These actions are checked as enabled in both editing rows and as disabled while playing.
        const QStringList always = {
            "&Новая",     "&Открыть…",        "&Сохранить",      "Вставить &пустой кадр",
            "&Следующий", "&Копировать кадр", "&Заполнить кадр", "&Инвертировать кадр",
            "Слой &A"};
        // An empty single frame: nothing to delete, cut or clear.
        QTest::addRow("at start") << "start" << always
                                  << QStringList{"&Отменить",          "&Повторить",
                                                 "Пред&ыдущий",        "П&ервый",
                                                 "Последн&ий",         "Переместить &раньше",
                                                 "Переместить по&зже", "&Воспроизвести",
                                                 "Последние &файлы",   "&Удалить кадр",
                                                 "Вы&резать кадр",     "О&чистить кадр"};
        // Three frames with the second one shown, and a redo waiting after the undo; that frame is
        // empty, so clearing it stays disabled.
        QTest::addRow("middle of three, after an undo")
            << "middle" << always + QStringList{"&Отменить",          "&Повторить",
                                                "Пред&ыдущий",        "П&ервый",
                                                "Последн&ий",         "Переместить &раньше",
                                                "Переместить по&зже", "&Воспроизвести",
                                                "&Удалить кадр",      "Вы&резать кадр"}
            << QStringList{"О&чистить кадр"};
        // While playing, only the play action (which then reads as stop) and exit stay enabled.
        QTest::addRow("playing") << "playing" << QStringList{"&Воспроизвести", "В&ыход"}
                                 << always + QStringList{"&Отменить", "&Повторить", "Пред&ыдущий",
                                                         "О&чистить кадр", "&Вставить кадр"};
    }
    void actionsEnabled() {
        QFETCH(QString, situation);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        // After insert, insert, toggle on frame 2, insert and undo, "previous" leaves the empty
        // middle frame of three as current.
        if (situation != QLatin1String("start")) {
            for (const char* step :
                 {"insert", "insert", "toggle 0", "insert", "undo", "previous"}) {
                RunStep(*Ed, QString::fromLatin1(step));
            }
            // Confirms the setup reached frame 1 before any action is checked.
            QCOMPARE(Written(Inside(Ed->App).Frames).right(2), QStringLiteral("@1"));
        }
        if (situation == QLatin1String("playing")) {
            Ed->Press(PlayButton);
        }
        for (const QString& text : enabled) {
            // ActionOf looks actions up by their source text, including the & mnemonic; an unknown
            // text stops the whole run with qFatal.
            QVERIFY2(ActionOf(*Ed, text.toUtf8().constData())->isEnabled(), qPrintable(text));
        }
        for (const QString& text : disabled) {
            QVERIFY2(!ActionOf(*Ed, text.toUtf8().constData())->isEnabled(), qPrintable(text));
        }
        // The play action's text becomes stop while playing, and back to play otherwise.
        QCOMPARE(ActionOf(*Ed, "&Воспроизвести")->text(), situation == QLatin1String("playing")
                                                              ? QStringLiteral("&Остановить")
                                                              : QStringLiteral("&Воспроизвести"));
    }

    // Window-wide shortcuts reach their actions wherever the focus is, except
    // that the frame-time field keeps its own editing keys.
    void shortcuts_data() {
        // The focus names are those FocusOn knows; any other name puts the focus on the frame-time
        // field.
        QTest::addColumn<QString>("focus"); // canvas, button or field
        // Key and modifiers are stored as plain ints for the test data and cast back in
        // shortcuts().
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected"); // the animation afterwards
        // The setup below leaves three frames with LED 0 lit in the middle one, which is current.
        const QString three = Empty + " 0100000000000000 " + Empty;
        // Focus on the canvas or on a button must give the same result for each shortcut.
        for (const char* focus : {"canvas", "button"}) {
            QTest::addRow("%s: Left", focus) << focus << int(Qt::Key_Left) << 0 << three + " @0";
            QTest::addRow("%s: Right", focus) << focus << int(Qt::Key_Right) << 0 << three + " @2";
            QTest::addRow("%s: Home", focus) << focus << int(Qt::Key_Home) << 0 << three + " @0";
            QTest::addRow("%s: End", focus) << focus << int(Qt::Key_End) << 0 << three + " @2";
            // Delete removes the current middle frame, leaving the two empty ones with index 1
            // current.
            QTest::addRow("%s: Delete", focus)
                << focus << int(Qt::Key_Delete) << 0 << Empty + " " + Empty + " @1";
            // Ctrl+Z undoes the toggle of LED 0, so all three frames are empty and the current
            // frame stays 1.
            QTest::addRow("%s: Ctrl+Z", focus)
                << focus << int(Qt::Key_Z) << int(Qt::ControlModifier)
                << Empty + " " + Empty + " " + Empty + " @1";
            // Alt+Left moves the current frame earlier, and the index follows it to 0.
            QTest::addRow("%s: Alt+Left", focus)
                << focus << int(Qt::Key_Left) << int(Qt::AltModifier)
                << "0100000000000000 " + Empty + " " + Empty + " @0";
            // Ctrl+D duplicates the middle frame; the copy is placed after it and becomes current.
            QTest::addRow("%s: Ctrl+D", focus)
                << focus << int(Qt::Key_D) << int(Qt::ControlModifier)
                << Empty + " 0100000000000000 0100000000000000 " + Empty + " @2";
        }
        // In the frame-time field these move the text cursor or delete text.
        for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete}) {
            // With the focus in the field, these keys leave the animation and the current frame as
            // the setup left them.
            QTest::addRow("field: key %x", key) << "field" << key << 0 << three + " @1";
        }
        // Alt+Right still reaches the window's "move later" action from inside the field.
        QTest::addRow("field: Alt+Right") << "field" << int(Qt::Key_Right) << int(Qt::AltModifier)
                                          << Empty + " " + Empty + " 0100000000000000 @2";
    }
    void shortcuts() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        // Two inserts leave index 2 current; "previous" goes back to 1 before LED 0 is toggled
        // there.
        for (const char* step : {"insert", "insert", "previous", "toggle 0"}) {
            RunStep(*Ed, QString::fromLatin1(step));
        }
        // The main window is activated first, since keyboard focus and shortcuts only take effect
        // in an active window.
        QWidget* target = FocusOn(*Ed, focus);
        auto* field = qobject_cast<QLineEdit*>(Inside(Ed->App).Ui.Widget(FrameTimeField));
        // A cursor at position 1 gives each editing key something to do: Left, Home, Right and End
        // move it, and Delete removes a character.
        field->setCursorPosition(1);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Written(Inside(Ed->App).Frames), expected);
        if (focus == QLatin1String("field") && modifiers == 0) {
            // Either the cursor moved or the text changed from the "100" the check compares
            // against, so the field itself took the key.
            QVERIFY(field->cursorPosition() != 1 || field->text() != QLatin1String("100"));
        }
    }

    // Tab and Space on a focused button keep working with the menus there.
    void spaceOnAFocusedButton() {
        // Two frames, with index 1 current, so the Previous button has a frame to go back to.
        RunStep(*Ed, "insert");
        QWidget* window = Inside(Ed->App).Window.get();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        Inside(Ed->App).Ui.Widget(FrameTimeField)->setFocus();
        // Tab order runs from the frame-time field to the save button and then to the Previous
        // button.
        QTest::keyClick(Inside(Ed->App).Ui.Widget(FrameTimeField), Qt::Key_Tab);
        QVERIFY(Inside(Ed->App).Ui.Widget(SaveButton)->hasFocus());
        QTest::keyClick(Inside(Ed->App).Ui.Widget(SaveButton), Qt::Key_Tab);
        QVERIFY(Inside(Ed->App).Ui.Widget(PreviousButton)->hasFocus());
        // Space on the focused button clicks it, which moves to frame 0.
        QTest::keyClick(Inside(Ed->App).Ui.Widget(PreviousButton), Qt::Key_Space);
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{0});
    }

    // The status bar names the shown frame from 1 and how long it lasts: the
    // period of the frame time, or its own duration.
    void statusBar() {
        QCOMPARE(Inside(Ed->App).Ui.FramePlace(), QStringLiteral("Кадр 1 из 1"));
        // The status bar shows the period of the frame time, and the expected texts are the field
        // value plus 5 ms: 105 here, and 45 below for a field value of 40.
        QCOMPARE(Inside(Ed->App).Ui.FrameTime(), QStringLiteral("105 мс"));
        RunStep(*Ed, "insert");
        RunStep(*Ed, "insert");
        RunStep(*Ed, "previous");
        QCOMPARE(Inside(Ed->App).Ui.FramePlace(), QStringLiteral("Кадр 2 из 3"));
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        QCOMPARE(Inside(Ed->App).Ui.FrameTime(), QStringLiteral("45 мс"));
        // Frame 2 gets its own 250 ms, which the status bar marks as set.
        RunStep(*Ed, "duration 2 2 250");
        QCOMPARE(Inside(Ed->App).Ui.FrameTime(), QStringLiteral("250 мс (задана)"));
        RunStep(*Ed, "previous");
        QCOMPARE(Inside(Ed->App).Ui.FrameTime(), QStringLiteral("45 мс"));
        // The dialog offered the current frame, its duration and the period.
        RunStep(*Ed, "duration 1 1 0");
        // Each dialog offers the current frame, counted from 1, as both first and last, together
        // with its own duration, where 0 means the frame time.
        QCOMPARE(Ed->Dialogs.Durations.last().Preset, (FrameDurationChoice{1, 1, 0}));
        // The first dialog was opened on frame 2 while it had no duration yet, with three frames
        // and a period of 45 ms.
        QCOMPARE(Ed->Dialogs.Durations.first().Preset, (FrameDurationChoice{2, 2, 0}));
        QCOMPARE(Ed->Dialogs.Durations.first().FrameCount, 3);
        QCOMPARE(Ed->Dialogs.Durations.first().Period, 45);
    }

    // A frame viewer learns every frame the editor shows: edits, undo, moves,
    // playback ticks, frames of the 3D preview.
    void frameViewers() {
        std::vector<ShownFrame> seen;
        // The returned key is what RemoveFrameViewer takes at the end.
        const int key = Inside(Ed->App).Display.AddFrameViewer(
            [&seen](const ShownFrame& shown) { seen.push_back(shown); });
        RunStep(*Ed, "toggle 0");
        // One toggle reaches the viewer once.
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen.back().Bytes, (Frame{1, 0, 0, 0, 0, 0, 0, 0}));
        RunStep(*Ed, "insert");
        RunStep(*Ed, "undo");
        // Insert and undo each show a frame, making three in all; the undo shows frame 0 again.
        QCOMPARE(seen.size(), std::size_t{3});
        QCOMPARE(seen.back().Index, std::size_t{0});
        RunStep(*Ed, "redo");
        // A very long frame time, so the count below rests on the two manual ticks.
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000"));
        Ed->Press(PlayButton);
        seen.clear();
        // PlaybackTick is called by hand, one shown frame each; after frame 1 playback wraps to
        // frame 0.
        Inside(Ed->App).Player.PlaybackTick();
        Inside(Ed->App).Player.PlaybackTick();
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(seen[0].Index, std::size_t{1});
        QCOMPARE(seen[1].Index, std::size_t{0});
        QCOMPARE(seen[1].State, EditorState::Playing);
        // A second press stops the playback.
        Ed->Press(PlayButton);
        // The 3D preview: each frame it shows, the window left alone; at its
        // end the frame being edited again.
        Inside(Ed->App).Ui.SetChecked(PreviewCheckBox, true);
        // RunPreview is replaced, so the 3D preview only shows frames 1 and 0 through
        // ShowPlayedFrame instead of running.
        Inside(Ed->App).Player.RunPreview = [this](std::span<const std::uint8_t>,
                                                   std::span<const FrameDuration>, int) {
            Inside(Ed->App).Display.ShowPlayedFrame(1);
            Inside(Ed->App).Display.ShowPlayedFrame(0);
        };
        const QString label = Ed->Text(FrameLabel);
        seen.clear();
        Ed->Press(PlayButton);
        // Two preview frames and then the frame being edited, shown again once the preview ends.
        QCOMPARE(seen.size(), std::size_t{3});
        QCOMPARE(seen[0].State, EditorState::Previewing);
        QCOMPARE(seen[1].Index, std::size_t{0});
        QCOMPARE(seen[2].Index, Inside(Ed->App).Frames.CurrentIndex());
        QCOMPARE(seen[2].State, EditorState::Editing);
        // The preview frames reach the viewers but do not change the frame label.
        QCOMPARE(Ed->Text(FrameLabel), label);
        Inside(Ed->App).Display.RemoveFrameViewer(key);
        RunStep(*Ed, "toggle 1");
        // After RemoveFrameViewer, a further edit no longer reaches the removed viewer, so the
        // count stays at three.
        QCOMPARE(seen.size(), std::size_t{3});
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because TestEditing declares Q_OBJECT in this .cpp file.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
