// The toolbox through the real window: the transforms of Преобразования on the
// current frame and, after Ctrl+A, on every frame (one undo step either way),
// with and without wrap, enabled exactly when they would change something, and their shortcuts
// wherever the focus is; the effects of Эффекты through the dialogs interface;
// the onion skin on the canvas.
#include "EditorFixture.h"
#include "model/Generators.h"
#include "model/Transforms.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FrameHex.h"

#include <QAction>
#include <QLineEdit>

#include <vector>

using namespace dover;
using namespace dover::test;

namespace {

// Makes the animation the frames written in `hex` (as FramesWritten writes them),
// with CurrentFrame on `current`, as one fresh start with nothing to undo.
void Load(Editor& editor, const QString& hex, std::size_t current) {
    std::vector<std::uint8_t> bytes;
    for (const QString& frame : hex.split(u' ')) {
        const Frame parsed = FrameFromHex(frame.toLatin1().constData());
        bytes.insert(bytes.end(), parsed.begin(), parsed.end());
    }
    QVERIFY(Inside(editor.App).Frames.ReplaceFrames(std::move(bytes)));
    Inside(editor.App).Frames.SetCurrentIndex(current);
    Inside(editor.App).History.clear();
    Inside(editor.App).Display.ShowFrame();
}

QAction* TransformAction(const Editor& editor, const char* key) {
    QAction* action = Inside(editor.App).Actions.Find(FindTransform(key)->Text);
    if (action == nullptr) {
        qFatal("no menu item for %s", key);
    }
    return action;
}

// Sets a check item of the menus to `on` as the user does, by triggering it.
void SetChecked(const Editor& editor, const char* text, bool on) {
    QAction* action = ActionOf(editor, text);
    if (action->isChecked() != on) {
        action->trigger();
    }
    QCOMPARE(action->isChecked(), on);
}

const char* const Wrap = "С &переносом";
const char* const SelectAll = "Вы&делить все кадры";
const char* const OnionSkin = "&Предыдущий кадр (калька)";

// Every frame selected (Ctrl+A), or the current one alone (Escape), as the
// user does it through the menu; the status bar tells how many are selected.
void SelectAllFrames(Editor& editor, bool all) {
    if (all) {
        ActionOf(editor, SelectAll)->trigger();
        QVERIFY(Inside(editor.App)
                    .Ui.FramePlace()
                    .endsWith(QStringLiteral("Выделено кадров: %1")
                                  .arg(Inside(editor.App).Frames.FrameCount())));
    } else {
        Inside(editor.App).Edits.SelectCurrentFrame();
        QVERIFY(!Inside(editor.App).Ui.FramePlace().contains(QStringLiteral("Выделено")));
    }
}

// LED 0 (top back left), LED 3 (top back right) and LED 21 (layer B, row 1,
// column 1), in hex.
const QString Corner = QStringLiteral("0100000000000000");
const QString RightCorner = QStringLiteral("0800000000000000");
const QString Inner = QStringLiteral("0000200000000000");
const QString Empty = QStringLiteral("0000000000000000");
const QString Full = QStringLiteral("FFFFFFFFFFFFFFFF");

} // namespace

class TestToolbox : public EditorTestCase {
    Q_OBJECT

private slots:
    // A transform from the menu changes the current frame alone, as one step
    // that undo and redo take back and forth; "С переносом" picks the
    // wrapping shift; after Ctrl+A it changes every frame in one step.
    void transformFromTheMenu_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("allFrames");
        QTest::addColumn<QString>("after"); // frames 0 to 2; frame 1 is current
        QTest::addRow("shift right, frame 1 loses its LED")
            << "shift-right" << false << false << Corner + " " + Empty + " " + Inner;
        QTest::addRow("shift right with wrap")
            << "shift-right" << true << false << Corner + " " + Corner + " " + Inner;
        QTest::addRow("rotate clockwise: (0,0,3) to (0,3,3)")
            << "rotate-cw" << false << false << Corner + " 0080000000000000 " + Inner;
        QTest::addRow("all frames, shift right")
            << "shift-right" << false << true << "0200000000000000 " + Empty + " 0000400000000000";
        QTest::addRow("all frames, shift left with wrap")
            << "shift-left" << true << true << "0800000000000000 0400000000000000 0000100000000000";
        QTest::addRow("all frames, clockwise")
            << "rotate-cw" << false << true << "0800000000000000 0080000000000000 0000400000000000";
        QTest::addRow("all frames, layer B lit")
            << "fill-layer-b" << false << true
            << "0100FFFF00000000 0800FFFF00000000 0000FFFF00000000";
    }
    void transformFromTheMenu() {
        QFETCH(QString, key);
        QFETCH(bool, wrap);
        QFETCH(bool, allFrames);
        QFETCH(QString, after);
        const QString start = Corner + " " + RightCorner + " " + Inner;
        Load(*Ed, start, 1);
        SetChecked(*Ed, Wrap, wrap);
        SelectAllFrames(*Ed, allFrames);
        QAction* action = TransformAction(*Ed, key.toLatin1().constData());
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), after);
        QCOMPARE(Inside(Ed->App).History.count(), 1);
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{1});
        // The display shows the changed frame.
        QCOMPARE(Ed->HexTexts(), HexTextsOf(Ed->CurrentBytes()));
        QVERIFY(SpritesFollowLitFlags(*Ed));
        for (int round = 0; round < 2; ++round) {
            Inside(Ed->App).History.undo();
            QCOMPARE(FramesWritten(Inside(Ed->App).Frames), start);
            Inside(Ed->App).History.redo();
            QCOMPARE(FramesWritten(Inside(Ed->App).Frames), after);
        }
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), std::size_t{1});
        QVERIFY(Inside(Ed->App).Files.HasUnsavedChanges());
    }

    // Undoing a transform over all frames gives back exactly the bytes that
    // were there, whether the transform can be reversed or not, on frames
    // whose planes a shift loses.
    void undoOverAllFramesRestoresEveryByte_data() {
        QTest::addColumn<QString>("key");
        for (const TransformEntry& entry : Transforms()) {
            if (entry.MenuItem) {
                QTest::newRow(entry.Key.data()) << QString::fromLatin1(entry.Key.data());
            }
        }
    }
    void undoOverAllFramesRestoresEveryByte() {
        QFETCH(QString, key);
        const QString start = QStringLiteral("8142001818A5C3FF 0123456789ABCDEF ") + Full + " " +
                              Empty + " FEDCBA9876543210";
        Load(*Ed, start, 2);
        SelectAllFrames(*Ed, true);
        TransformAction(*Ed, key.toLatin1().constData())->trigger();
        const QString after = FramesWritten(Inside(Ed->App).Frames);
        QVERIFY(after != start);
        Inside(Ed->App).History.undo();
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), start);
        QVERIFY(!Inside(Ed->App).Files.HasUnsavedChanges());
        Inside(Ed->App).History.redo();
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), after);
    }

    // Each transform is offered exactly when it would change the current
    // frame, or with every frame selected some frame; never while playing.
    void enabledExactlyWhenItActs_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("allFrames");
        QTest::addColumn<QStringList>("enabled"); // every other transform is disabled
        const QStringList fills = {"fill-layer-a", "fill-layer-b", "fill-layer-c", "fill-layer-d"};
        const QStringList clears = {"clear-layer-a", "clear-layer-b", "clear-layer-c",
                                    "clear-layer-d"};
        const QStringList shifts = {"shift-right", "shift-left", "shift-front",
                                    "shift-back",  "shift-down", "shift-up"};
        QTest::addRow("an empty frame")
            << Empty << 0 << false << false << QStringList{"invert"} + fills;
        QTest::addRow("a full frame")
            << Full << 0 << false << false << QStringList{"invert"} + clears + shifts;
        QTest::addRow("a full frame, with wrap: shifts move nothing")
            << Full << 0 << true << false << QStringList{"invert"} + clears;
        QTest::addRow("an empty current frame before a full one")
            << Empty + " " + Full << 0 << false << false << QStringList{"invert"} + fills;
        QTest::addRow("the same, all frames") << Empty + " " + Full << 0 << false << true
                                              << QStringList{"invert"} + fills + clears + shifts;
    }
    void enabledExactlyWhenItActs() {
        QFETCH(QString, frames);
        QFETCH(int, current);
        QFETCH(bool, wrap);
        QFETCH(bool, allFrames);
        QFETCH(QStringList, enabled);
        Load(*Ed, frames, static_cast<std::size_t>(current));
        SetChecked(*Ed, Wrap, wrap);
        SelectAllFrames(*Ed, allFrames);
        for (const TransformEntry& entry : Transforms()) {
            if (entry.MenuItem) {
                const QString key = QString::fromLatin1(entry.Key.data());
                QVERIFY2(TransformAction(*Ed, entry.Key.data())->isEnabled() ==
                             enabled.contains(key),
                         qPrintable(key));
            }
        }
        // An edit brings the states up to date: one LED more or less, and the
        // frame is no longer symmetric.
        QVERIFY(!TransformAction(*Ed, "rotate-cw")->isEnabled());
        Inside(Ed->App).Canvas.ClickLed(0);
        QVERIFY(TransformAction(*Ed, "rotate-cw")->isEnabled());
        // While playing nothing transforms; the wrap choice stays.
        Inside(Ed->App).Edits.InsertEmptyFrame();
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("100000"));
        Ed->Press(PlayButton);
        QVERIFY(!TransformAction(*Ed, "invert")->isEnabled());
        QVERIFY(ActionOf(*Ed, Wrap)->isEnabled());
        Ed->Press(PlayButton);
        QVERIFY(TransformAction(*Ed, "invert")->isEnabled());
    }

    // The shortcuts reach the transforms with the focus on the canvas or a
    // button; in the frame-time field Ctrl+Left and Ctrl+Right move the text
    // cursor by words instead.
    void shortcuts_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after"); // LED 21 moved, or where it stays
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        for (const char* focus : {"canvas", "button"}) {
            QTest::addRow("%s: Ctrl+Right", focus)
                << focus << int(Qt::Key_Right) << ctrl << "0000400000000000";
            QTest::addRow("%s: Ctrl+Left", focus)
                << focus << int(Qt::Key_Left) << ctrl << "0000100000000000";
            QTest::addRow("%s: Ctrl+Down", focus)
                << focus << int(Qt::Key_Down) << ctrl << "0000000200000000";
            QTest::addRow("%s: Ctrl+Up", focus)
                << focus << int(Qt::Key_Up) << ctrl << "0000020000000000";
            QTest::addRow("%s: Ctrl+PgDown", focus)
                << focus << int(Qt::Key_PageDown) << ctrl << "0000000020000000";
            QTest::addRow("%s: Ctrl+PgUp", focus)
                << focus << int(Qt::Key_PageUp) << ctrl << "2000000000000000";
            // (1, 1, 1) -> (1, 1, 2) clockwise, (1, 2, 1) the other way.
            QTest::addRow("%s: Ctrl+R", focus)
                << focus << int(Qt::Key_R) << ctrl << "0000400000000000";
            QTest::addRow("%s: Ctrl+Shift+R", focus)
                << focus << int(Qt::Key_R) << ctrlShift << "0000000200000000";
        }
        QTest::addRow("field: Ctrl+Left") << "field" << int(Qt::Key_Left) << ctrl << Inner;
        QTest::addRow("field: Ctrl+Right") << "field" << int(Qt::Key_Right) << ctrl << Inner;
        QTest::addRow("field: Ctrl+R still rotates")
            << "field" << int(Qt::Key_R) << ctrl << "0000400000000000";
    }
    void shortcuts() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        Load(*Ed, Inner, 0);
        QWidget* target = FocusOn(*Ed, focus);
        auto* field = qobject_cast<QLineEdit*>(Inside(Ed->App).Ui.Widget(FrameTimeField));
        field->setText(QStringLiteral("1500"));
        field->setCursorPosition(2);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), after);
        if (after == Inner) {
            // To the start or the end of the word "15|00".
            QCOMPARE(field->cursorPosition(), key == Qt::Key_Left ? 0 : 4);
            QCOMPARE(field->text(), QStringLiteral("1500"));
        }
    }

    // An effect: the dialog starts from the generator's defaults (later from
    // the values last chosen) with the editor's frame period; OK puts the
    // generated frames after the current frame as one step; Cancel changes
    // nothing.
    void effects_data() {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QVariantList>("values"); // empty: cancelled
        QTest::addRow("rain") << "rain" << QVariantList{5, 3, 42};
        QTest::addRow("sparkle") << "sparkle" << QVariantList{10, 4, 7};
        QTest::addRow("text") << "text" << QVariantList{QStringLiteral("Куб 4"), 1};
        QTest::addRow("cancelled") << "spin" << QVariantList{};
    }
    void effects() {
        QFETCH(QString, generator);
        QFETCH(QVariantList, values);
        const GeneratorEntry& entry = *FindGenerator(generator.toStdString());
        ParameterValues chosen;
        for (const QVariant& value : values) {
            if (value.typeId() == QMetaType::QString) {
                chosen.emplace_back(value.toString().toStdString());
            } else {
                chosen.emplace_back(value.toInt());
            }
        }
        Load(*Ed, Corner + " " + Inner, 0);
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        Ed->Dialogs.EffectAnswers = {values.isEmpty() ? std::nullopt
                                                      : std::optional<ParameterValues>(chosen)};
        QAction* action = Inside(Ed->App).Actions.Find(entry.Name);
        QVERIFY(action != nullptr && action->isEnabled());
        QCOMPARE(action->text(), QCoreApplication::translate(GeneratorContext, entry.Name) + u'…');
        action->trigger();
        QCOMPARE(Ed->Dialogs.EffectDialogs.size(), 1);
        QCOMPARE(Ed->Dialogs.EffectDialogs[0].Generator, generator);
        QVERIFY(Ed->Dialogs.EffectDialogs[0].Values == DefaultValues(entry));
        QCOMPARE(Ed->Dialogs.EffectDialogs[0].FramePeriod, 45);
        if (values.isEmpty()) {
            QCOMPARE(FramesWritten(Inside(Ed->App).Frames), Corner + " " + Inner);
            QVERIFY(!Inside(Ed->App).History.canUndo());
            return;
        }
        QStringList expected{Corner};
        const std::vector<Frame> made = RunGenerator(entry, chosen);
        for (const Frame& frame : made) {
            expected << QString::fromLatin1(FrameHex(frame)).toUpper();
        }
        expected << Inner;
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), expected.join(u' '));
        QCOMPARE(Inside(Ed->App).Frames.CurrentIndex(), made.size());
        QCOMPARE(Inside(Ed->App).History.count(), 1);
        Inside(Ed->App).History.undo();
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), Corner + " " + Inner);
        // Asked again, the dialog starts from the values chosen.
        action->trigger();
        QCOMPARE(Ed->Dialogs.EffectDialogs.size(), 2);
        QVERIFY(Ed->Dialogs.EffectDialogs[1].Values == FittedValues(entry, chosen));
        QCOMPARE(FramesWritten(Inside(Ed->App).Frames), Corner + " " + Inner);
    }

    // Off, the canvas is exactly what it is without a previous frame; on, the
    // LEDs lit in the previous frame and dark in this one show the dimmed
    // sprite, and nothing else changes.
    void onionSkin() {
        // Frame 1: LEDs 0 and 21; frame 0: LEDs 0, 3 and 63.
        Load(*Ed, "0900000000000080 0100200000000000", 0);
        const QImage firstAlone = Inside(Ed->App).Canvas.LayerCanvas().copy();
        Inside(Ed->App).Frames.SetCurrentIndex(1);
        Inside(Ed->App).Display.ShowFrame();
        const QImage off = Inside(Ed->App).Canvas.LayerCanvas().copy();
        // The same frame with an empty frame before it draws the same pixels.
        Load(*Ed, Empty + " 0100200000000000", 1);
        QCOMPARE(Inside(Ed->App).Canvas.LayerCanvas(), off);
        QVERIFY(!ActionOf(*Ed, OnionSkin)->isChecked());

        Load(*Ed, "0900000000000080 0100200000000000", 1);
        SetChecked(*Ed, OnionSkin, true);
        const QImage on = Inside(Ed->App).Canvas.LayerCanvas().copy();
        QVERIFY(Ed->ViewShowsLayerCanvas());
        const QImage& lit = Inside(Ed->App).Images.Picture(LedOnPicture);
        const QImage& dark = Inside(Ed->App).Images.Picture(LedOffPicture);
        const auto& cells = Inside(Ed->App).Canvas.Cells();
        for (int led = 0; led < 64; ++led) {
            const LedCell& cell =
                cells[static_cast<std::size_t>(CellEntry(led / 4 % 4, led % 4, led / 16))];
            const QPoint at(cell.x, cell.y);
            if (led == 3 || led == 63) {
                // Neither sprite: between the dark and the lit one.
                QVERIFY2(!ShowsPicture(on, at, dark) && !ShowsPicture(on, at, lit),
                         qPrintable(QString::number(led)));
                const QColor middle = on.pixelColor(at + QPoint(8, 8));
                const QColor darkMiddle = dark.pixelColor(8, 8);
                const QColor litMiddle = lit.pixelColor(8, 8);
                QVERIFY(middle.green() > darkMiddle.green() && middle.green() < litMiddle.green());
            } else {
                QVERIFY2(SameSpritePixels(on, off, at, lit), qPrintable(QString::number(led)));
            }
        }
        // Everything outside the sprites (digits, labels, letters) as it was.
        QImage masked = on;
        for (const LedCell& cell : cells) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    masked.setPixel(cell.x + x, cell.y + y, off.pixel(cell.x + x, cell.y + y));
                }
            }
        }
        QCOMPARE(masked, off);
        // The first frame has no previous one; off again, as before.
        Inside(Ed->App).Edits.GoToFirstFrame();
        QCOMPARE(Inside(Ed->App).Canvas.LayerCanvas(), firstAlone);
        Inside(Ed->App).Edits.GoToLastFrame();
        SetChecked(*Ed, OnionSkin, false);
        QCOMPARE(Inside(Ed->App).Canvas.LayerCanvas(), off);
    }
};

QTEST_MAIN(TestToolbox)
#include "tst_toolbox.moc"
