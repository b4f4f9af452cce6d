// The layer editor canvas: how it is drawn, which pointer positions hit an LED,
// what a canvas event does to the three copies of the frame, and ShowFrame.
#include "EditorFixture.h"
#include "tests/support/ApplicationProbe.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <array>
#include <memory>

using namespace dover;
using namespace dover::test;

namespace {

// Cells are stored row first, then column, then layer, so the index is 16 * row + 4 * column +
// layer: 16 * 3 + 4 * 1 + 2 = 54. Its box has its top-left at x = 76 - 8 = 68 and y = 32 * 3 + 128
// * 2 = 352. Its bit is byte 5, bit 5, so lighting it alone gives 0x20.
constexpr int Led54 = CellEntry(3, 1, 2); // layer 2, row 3, column 1

// The sprite the application draws for a lit or a dark LED, taken from its image store, so tests
// compare against the same pixels the canvas uses.
const QImage& LedPicture(const Editor& editor, bool lit) {
    return Inside(editor.App).Images.Picture(lit ? LedOnPicture : LedOffPicture);
}

// The corner a box's click area and sprite are measured from; offsets in the tests below are added
// to it.
QPoint TopLeft(const LedCell& cell) {
    return {cell.x, cell.y};
}

// Every pixel of a glyph drawn in `colour` over black is a shade of it: where
// the colour has no red, green or blue, the pixel has none either.
bool IsShadeOf(QRgb pixel, Rgb colour) {
    // Each channel is tested on its own. For cyan (0, 255, 255), a pixel passes only if its red is
    // 0, whatever its green and blue. A glyph's anti-aliased edges can be dimmer than the colour
    // but must not add a channel the colour lacks.
    return (colour.r != 0 || qRed(pixel) == 0) && (colour.g != 0 || qGreen(pixel) == 0) &&
           (colour.b != 0 || qBlue(pixel) == 0);
}

} // namespace

// The slots rely on the editor Ed starting each test with an all-zero frame and every cell dark;
// several compare against Frame{} or against the hex fields of an empty frame.
class TestLayerCanvas : public EditorTestCase {
    Q_OBJECT

private slots:

    // Layer varies fastest, so the four layers of one row and column sit next to each other in the
    // list. y steps 32 per row and 128 per layer, which stacks the layers in 128-pixel bands down
    // the canvas. x is the perspective entry for the row and column, less 8.
    void cellListIsCellMajorWithPerspectiveColumns() {
        const CellList& cells = Inside(Ed->App).Canvas.Cells();
        QCOMPARE(cells.size(), std::size_t{64});
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                for (int layer = 0; layer < 4; ++layer) {
                    const LedCell& cell =
                        cells[static_cast<std::size_t>(16 * row + 4 * column + layer)];
                    QCOMPARE(cell.x,
                             PerspectiveTable[static_cast<std::size_t>(4 * row + column)] - 8);
                    QCOMPARE(cell.y, 32 * row + 128 * layer);
                    QCOMPARE(cell.lit, 0);
                }
            }
        }
        QCOMPARE(TopLeft(cells[Led54]), QPoint(68, 352));
    }

    // 224 by 512 holds four 128-pixel layer bands. The layer is recovered as cell.y / 128. Digits
    // are sought in an 8 by 14 patch starting 16 pixels below the sprite top, which is below the
    // 16-pixel sprite.
    void drawnCanvasShowsDarkSpritesAndColouredDigits() {
        const QImage& canvas = Inside(Ed->App).Canvas.LayerCanvas();
        QCOMPARE(canvas.size(), QSize(224, 512));
        QVERIFY(SpritesFollowLitFlags(*Ed));
        QVERIFY(Ed->ViewShowsLayerCanvas());
        // Under each sprite its bit digit, in the layer's colour.
        for (const LedCell& cell : Inside(Ed->App).Canvas.Cells()) {
            const Rgb colour = LayerColour[static_cast<std::size_t>(cell.y / 128)];
            int painted = 0;
            for (int y = cell.y + 16; y < cell.y + 30; ++y) {
                for (int x = cell.x + 4; x < cell.x + 12; ++x) {
                    const QRgb pixel = canvas.pixel(x, y);
                    // Alpha is masked off, so only a non-black colour counts as a painted pixel.
                    if ((pixel & 0xFFFFFF) != 0) {
                        ++painted;
                        // The failure message carries cell.y, which tells which layer band and row
                        // went wrong.
                        QVERIFY2(IsShadeOf(pixel, colour), qPrintable(QString::number(cell.y)));
                    }
                }
            }
            QVERIFY(painted > 0);
        }
    }

    // The whole drawn canvas against a reference drawn here from the layout's
    // own numbers: every sprite dark, under each the bit it stands for (rows
    // 0 and 2 read 0 1 2 3, rows 1 and 3 read 4 5 6 7) in its layer's colour,
    // "L" and "H" beside each layer's two bytes, the white letters A to D.
    void drawnCanvasMatchesAReference() {
        // RGB32 is used on both sides because QImage equality also compares formats; the canvas is
        // converted to match at the end.
        QImage reference(224, 512, QImage::Format_RGB32);
        reference.fill(Qt::black);
        QPainter painter(&reference);
        const auto text = [&painter](int x, int y, const QString& what) {
            painter.drawText(QRect(x, y, 224, 512), Qt::AlignLeft | Qt::AlignTop, what);
        };
        const std::array<QColor, 4> colours = {QColor(0, 255, 255), QColor(0, 255, 0),
                                               QColor(255, 255, 0), QColor(255, 0, 0)};
        // Centre x of each of the 16 row and column positions, indexed 4 * row + column; sprites
        // are drawn 8 to the left of it.
        const std::array<int, 16> centres = {54, 94, 128, 166, 38, 88, 132, 182,
                                             24, 82, 138, 198, 8,  76, 146, 216};
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        for (int layer = 0; layer < 4; ++layer) {
            painter.setPen(colours[static_cast<std::size_t>(layer)]);
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const int centre = centres[static_cast<std::size_t>(4 * row + column)];
                    const int y = 32 * row + 128 * layer;
                    painter.drawImage(centre - 8, y, LedPicture(*Ed, false));
                    // Row 3, column 1 reads 4 * 1 + 1 = 5, the same bit the LED sets in its byte.
                    text(centre - 4, y + 16, QString::number(4 * (row % 2) + column));
                }
            }
            // L sits beside rows 0 and 1, which make the layer's first byte; H sits at 82, beside
            // rows 2 and 3 (y 64 and 96), which make its second byte.
            text(106, 16 + 128 * layer, QStringLiteral("L"));
            text(106, 82 + 128 * layer, QStringLiteral("H"));
        }
        // The layer letters use the application's own font, not the system font used for digits
        // and labels.
        painter.setFont(Inside(Ed->App).Images.Font0());
        painter.setPen(Qt::white);
        for (int layer = 0; layer < 4; ++layer) {
            text(104, 48 + 128 * layer, QString(QChar(u'A' + layer)));
        }
        painter.end();
        QCOMPARE(Inside(Ed->App).Canvas.LayerCanvas().convertToFormat(QImage::Format_RGB32),
                 reference);
    }

    // The clickable square of a sprite at (x, y) is x + 1 .. x + 15 by
    // y + 1 .. y + 15 in client coordinates: the box's border does not count,
    // and the canvas view's edge is not taken off.
    void spriteBoxBorders_data() {
        // Each offset sits on one edge of the 16-pixel box, on the first or last pixel inside it,
        // or on a corner.
        QTest::addColumn<QPoint>("offset"); // from the sprite's top-left corner
        QTest::addColumn<bool>("toggles");
        QTest::addRow("x") << QPoint(0, 8) << false;
        QTest::addRow("x+16") << QPoint(16, 8) << false;
        QTest::addRow("y") << QPoint(8, 0) << false;
        QTest::addRow("y+16") << QPoint(8, 16) << false;
        QTest::addRow("x+1") << QPoint(1, 8) << true;
        QTest::addRow("x+15") << QPoint(15, 8) << true;
        QTest::addRow("y+1") << QPoint(8, 1) << true;
        QTest::addRow("y+15") << QPoint(8, 15) << true;
        QTest::addRow("x+1,y+1") << QPoint(1, 1) << true;
        QTest::addRow("x+15,y+15") << QPoint(15, 15) << true;
        QTest::addRow("x+16,y+16") << QPoint(16, 16) << false;
    }
    // Only the pixels 1 to 15 from the corner toggle. The result is checked in all three places:
    // the cell's lit flag, byte 5 of the frame, and the hex field's text.
    void spriteBoxBorders() {
        QFETCH(QPoint, offset);
        QFETCH(bool, toggles);
        const LedCell& cell = Inside(Ed->App).Canvas.Cells()[Led54];
        Ed->Click(TopLeft(cell) + offset);
        QCOMPARE(cell.lit, toggles ? 1 : 0);
        QCOMPARE(Ed->CurrentBytes()[5], static_cast<std::uint8_t>(toggles ? 0x20 : 0));
        QCOMPARE(Ed->Text(HexField(5)), toggles ? QStringLiteral("20") : QStringLiteral("00"));
    }

    // Every point is chosen off all box interiors. For example, (75, 375) lies in the digit under
    // Led54, whose box ends at y 367 and whose digit starts at x 72, y 368.
    void clicksOffTheSpritesChangeNothing_data() {
        QTest::addColumn<QPoint>("client");
        QTest::addRow("between LEDs") << QPoint(70, 8);
        QTest::addRow("between layers") << QPoint(150, 120);
        QTest::addRow("bit digit") << QPoint(75, 375);
        QTest::addRow("L label") << QPoint(109, 20);
        QTest::addRow("H label") << QPoint(109, 86);
        QTest::addRow("layer letter") << QPoint(110, 55);
        QTest::addRow("canvas view edge") << QPoint(1, 1);
    }
    // Three things are checked after the click: the frame revision, the hex texts and the drawn
    // canvas. A click that hit nothing must leave each of them unchanged.
    void clicksOffTheSpritesChangeNothing() {
        QFETCH(QPoint, client);
        const QImage before = Inside(Ed->App).Canvas.LayerCanvas().copy();
        const std::uint64_t revision = Inside(Ed->App).Frames.Revision();
        Ed->Click(client);
        QCOMPARE(Inside(Ed->App).Frames.Revision(), revision);
        QCOMPARE(Ed->HexTexts(), HexTextsOf(Frame{}));
        QCOMPARE(Inside(Ed->App).Canvas.LayerCanvas(), before);
    }

    void pointerOutsideTheWindowHitsNothing() {
        const std::uint64_t revision = Inside(Ed->App).Frames.Revision();
        // A negative x lies left of the canvas view, so the right click reaches no box even though
        // the y is within the layer A band.
        QTest::mouseClick(Inside(Ed->App).Ui.Widget(CanvasView), Qt::RightButton, {},
                          QPoint(-40, 100));
        QCOMPARE(Inside(Ed->App).Frames.Revision(), revision);
    }

    // The way between two pointer events, against the real cells: every box
    // it passes through, in the order it enters them, borders excluded.
    void cellsAlongTheWay_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<int>>("entries");
        // Row 1 of layer B: boxes at x 30, 80, 124, 174 and y 160.
        const QList<int> rowB1 = {CellEntry(1, 0, 1), CellEntry(1, 1, 1), CellEntry(1, 2, 1),
                                  CellEntry(1, 3, 1)};
        // The way runs from the centre of the first box to the centre of the last one, along y
        // 168, crossing all four boxes in column order.
        QTest::addRow("across a row") << QPoint(38, 168) << QPoint(182, 168) << rowB1;
        QTest::addRow("back across it")
            << QPoint(182, 168) << QPoint(38, 168) << QList<int>(rowB1.rbegin(), rowB1.rend());
        // The start at x -300 is far outside the window, but the way still enters the boxes in
        // order. It stops at x 90, inside the second box (81 to 95).
        QTest::addRow("from outside the window")
            << QPoint(-300, 168) << QPoint(90, 168) << rowB1.mid(0, 2);
        // y 160 is each box's top border, which is outside the interior 161 to 175, so nothing is
        // entered.
        QTest::addRow("along a box's top border")
            << QPoint(20, 160) << QPoint(200, 160) << QList<int>{};
        QTest::addRow("just inside it") << QPoint(20, 161) << QPoint(200, 161) << rowB1;
        // Between x 50 and 75 the way stays clear of the box at 30 (interior to 45) and the box at
        // 80 (interior from 81).
        QTest::addRow("between two boxes") << QPoint(50, 150) << QPoint(75, 185) << QList<int>{};
        // At x 45 the way is at y 174, which is inside the first box's interior.
        QTest::addRow("clipping a corner")
            << QPoint(48, 170) << QPoint(42, 178) << QList<int>{CellEntry(1, 0, 1)};
        // At x 45 the way is already at y 178, below the interior's last row at 175, so it only
        // passes the corner.
        QTest::addRow("touching a corner") << QPoint(48, 172) << QPoint(44, 180) << QList<int>{};
        // The way starts inside layer A's row 0, column 0 box (x 47 to 61). It ends inside the row
        // 1, column 0 box, so the list indices entered are 0 and 16.
        QTest::addRow("down two rows of layer A")
            << QPoint(54, 8) << QPoint(38, 40)
            << QList<int>{CellEntry(0, 0, 0), CellEntry(1, 0, 0)};
        // A zero-length way still reports the box it stands on, once.
        QTest::addRow("no way, on a box")
            << QPoint(38, 168) << QPoint(38, 168) << QList<int>{CellEntry(1, 0, 1)};
        QTest::addRow("no way, off the boxes") << QPoint(5, 5) << QPoint(5, 5) << QList<int>{};
    }
    void cellsAlongTheWay() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<int>, entries);
        // CellsAlong returns a std::vector; it is copied into a QList so QCOMPARE can print both
        // sides on failure.
        const std::vector<int> crossed = CellsAlong(Inside(Ed->App).Canvas.Cells(), from, to);
        QCOMPARE(QList<int>(crossed.begin(), crossed.end()), entries);
    }

    // However fast the drag, every LED whose sprite the pointer's way crosses
    // between two events changes: the first one reached toggles, the others
    // follow it, all in one undo step.
    void fastDragChangesEveryLedOnTheWay_data() {
        // Column numbers are lit beforehand by single clicks, which add their own undo steps
        // before the step count is read.
        QTest::addColumn<QList<int>>("litBefore"); // LEDs of layer B's row 1, by column
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<QList<int>>("litAfter");
        QTest::addRow("left to right") << QList<int>{} << 0 << 3 << QList<int>{0, 1, 2, 3};
        QTest::addRow("right to left") << QList<int>{} << 3 << 0 << QList<int>{0, 1, 2, 3};
        // Column 0 starts lit, so the press darkens it and every LED crossed is set dark. Column
        // 1, already dark, stays dark.
        QTest::addRow("erasing from a lit one") << QList<int>{0, 2, 3} << 0 << 3 << QList<int>{};
        QTest::addRow("painting from a dark one")
            << QList<int>{1, 2} << 0 << 3 << QList<int>{0, 1, 2, 3};
    }
    void fastDragChangesEveryLedOnTheWay() {
        QFETCH(QList<int>, litBefore);
        QFETCH(int, fromColumn);
        QFETCH(int, toColumn);
        QFETCH(QList<int>, litAfter);
        // Layer 1, row 1, given a column: the row that the data rows above name.
        const auto ledOf = [](int column) { return LedNumber(1, 1, column); };
        for (int column : litBefore) {
            Ed->Click(LedPoint(*Ed, ledOf(column)));
        }
        // Read after the set-up clicks, so only the drag's steps are counted.
        const int steps = Inside(Ed->App).History.count();
        const QPoint from = LedPoint(*Ed, ledOf(fromColumn));
        const QPoint to = LedPoint(*Ed, ledOf(toColumn));
        QTest::mousePress(Ed->Window(), Qt::LeftButton, {}, Ed->InWindow(from));
        // One move event covers the whole way from the first column to the last. The LEDs in
        // between change only if the handler walks the way between events.
        QTest::mouseMove(Ed->Window(), Ed->InWindow(to));
        QTest::mouseRelease(Ed->Window(), Qt::LeftButton, {}, Ed->InWindow(to));
        Frame expected{};
        for (int column : litAfter) {
            expected = WithLed(expected, ledOf(column), true);
        }
        QCOMPARE(Ed->CurrentBytes(), expected);
        QCOMPARE(Inside(Ed->App).History.count(), steps + 1);
        QVERIFY(SpritesFollowLitFlags(*Ed));
    }

    // Lighting Led54 sets byte 5 to 0x20, shows 20 in its hex field, and draws the lit sprite at
    // its box corner (68, 352). The second click undoes all three.
    void lightingAndDarkeningLed54() {
        const LedCell& cell = Inside(Ed->App).Canvas.Cells()[Led54];
        Ed->Click(Centre(cell));
        QCOMPARE(cell.lit, 1);
        QCOMPARE(Ed->CurrentBytes(), (Frame{0, 0, 0, 0, 0, 0x20, 0, 0}));
        QCOMPARE(Ed->HexTexts(), HexTextsOf(Frame{0, 0, 0, 0, 0, 0x20, 0, 0}));
        QVERIFY(
            ShowsPicture(Inside(Ed->App).Canvas.LayerCanvas(), {68, 352}, LedPicture(*Ed, true)));
        QVERIFY(Ed->ViewShowsLayerCanvas());

        Ed->Click(Centre(cell));
        QCOMPARE(cell.lit, 0);
        QCOMPARE(Ed->CurrentBytes(), Frame{});
        QCOMPARE(Ed->Text(HexField(5)), QStringLiteral("00"));
        QVERIFY(
            ShowsPicture(Inside(Ed->App).Canvas.LayerCanvas(), {68, 352}, LedPicture(*Ed, false)));
        QVERIFY(Ed->ViewShowsLayerCanvas());
    }

    // field is the 1-based hex field and text is its expected value. The byte is 2 * layer + row /
    // 2, and the bit is 4 * (row % 2) + column. For example, C, row 1, column 2 gives byte 4
    // (field 5) and bit 6, which is 40.
    void ledLandsOnItsByteAndBit_data() {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addRow("A r0 c0") << 0 << 0 << 0 << 1 << "01";
        QTest::addRow("A r1 c3, bit 7") << 0 << 1 << 3 << 1 << "80";
        QTest::addRow("A r2 c0") << 0 << 2 << 0 << 2 << "01";
        QTest::addRow("B r2 c0") << 1 << 2 << 0 << 4 << "01";
        QTest::addRow("C r1 c2") << 2 << 1 << 2 << 5 << "40";
        QTest::addRow("D r3 c3, bit 7") << 3 << 3 << 3 << 8 << "80";
    }
    void ledLandsOnItsByteAndBit() {
        QFETCH(int, layer);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, field);
        QFETCH(QString, text);
        Ed->Click(
            Centre(Inside(Ed->App)
                       .Canvas.Cells()[static_cast<std::size_t>(CellEntry(row, column, layer))]));
        // Every other field must stay 00, so a click sets exactly one byte.
        for (int widget = HexField1; widget <= HexField8; ++widget) {
            QCOMPARE(Ed->Text(widget), widget == field ? text : QStringLiteral("00"));
        }
        QCOMPARE(Ed->CurrentBytes()[static_cast<std::size_t>(field - 1)],
                 static_cast<std::uint8_t>(text.toUInt(nullptr, 16)));
    }

    void allBitsOfAByteShowFF() {
        // Byte 6: rows 0 and 1 of layer 3.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                Ed->Click(Centre(Inside(Ed->App).Canvas.Cells()[static_cast<std::size_t>(
                    CellEntry(row, column, 3))]));
                // The field keeps two hex digits at every step, including the leading zero while
                // the value is below 0x10.
                QCOMPARE(Ed->Text(HexField(6)).size(), 2);
            }
        }
        QCOMPARE(Ed->Text(HexField(6)), QStringLiteral("FF"));
        QCOMPARE(Ed->CurrentBytes(), (Frame{0, 0, 0, 0, 0, 0, 0xFF, 0}));
        QVERIFY(SpritesFollowLitFlags(*Ed));
    }

    void togglingTwiceRestoresAllThreeCopies() {
        // 0x5A has bit 0 clear and 0xC3 has bit 7 set, which gives one dark LED and one lit LED to
        // toggle. ShowFrame pushes these bytes to the fields and the canvas before the snapshots
        // are taken.
        Inside(Ed->App).Frames.SetCurrentByte(0, 0x5A);
        Inside(Ed->App).Frames.SetCurrentByte(7, 0xC3);
        Inside(Ed->App).Display.ShowFrame();
        const Frame bytes = Ed->CurrentBytes();
        const QStringList texts = Ed->HexTexts();
        // copy() gives a snapshot of its own to compare against after the toggles.
        const QImage canvas = Inside(Ed->App).Canvas.LayerCanvas().copy();
        // A lit LED (byte 7 bit 7) and a dark one (byte 0 bit 0).
        for (int entry : {ByteBitEntry(7, 7), ByteBitEntry(0, 0)}) {
            const LedCell& cell = Inside(Ed->App).Canvas.Cells()[static_cast<std::size_t>(entry)];
            Ed->Click(Centre(cell));
            QVERIFY(Ed->CurrentBytes() != bytes);
            Ed->Click(Centre(cell));
            QCOMPARE(Ed->CurrentBytes(), bytes);
            QCOMPARE(Ed->HexTexts(), texts);
            QVERIFY(SameSpritePixels(Inside(Ed->App).Canvas.LayerCanvas(), canvas, TopLeft(cell),
                                     LedPicture(*Ed, true)));
        }
        QVERIFY(Ed->ViewShowsLayerCanvas());
    }

    // Each press of the left button, each click of the right button runs the
    // handler once; so a double click toggles twice.
    void buttonsAndDoubleClicks_data() {
        // toggles is how many times the handler should run. The lit flag and byte 5 are then
        // expected to follow its parity.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("toggles");
        QTest::addRow("left click") << Qt::LeftButton << false << 1;
        QTest::addRow("right click") << Qt::RightButton << false << 1;
        QTest::addRow("left double click") << Qt::LeftButton << true << 2;
        QTest::addRow("right double click") << Qt::RightButton << true << 2;
        QTest::addRow("middle click") << Qt::MiddleButton << false << 0;
    }
    void buttonsAndDoubleClicks() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, twice);
        QFETCH(int, toggles);
        const LedCell& cell = Inside(Ed->App).Canvas.Cells()[Led54];
        const std::uint64_t revision = Inside(Ed->App).Frames.Revision();
        if (twice) {
            Ed->DoubleClick(Centre(cell), button);
        } else {
            Ed->Click(Centre(cell), button);
        }
        // Every toggle rewrites the frame, which counts one change.
        QCOMPARE(Inside(Ed->App).Frames.Revision() - revision, static_cast<std::uint64_t>(toggles));
        QCOMPARE(cell.lit, toggles % 2);
        QCOMPARE(Ed->CurrentBytes()[5], static_cast<std::uint8_t>(toggles % 2 == 1 ? 0x20 : 0));
    }

    // A drag with the left button runs the handler where it starts, once per
    // press, wherever the pointer is then.
    void leftDragTogglesWhereTheDragStarts() {
        const CellList& cells = Inside(Ed->App).Canvas.Cells();
        // Entries 0 and 4 are layer A, row 0, columns 0 and 1, which are bits 0 and 1 of byte 0.
        const LedCell& first = cells[static_cast<std::size_t>(CellEntry(0, 0, 0))];
        const LedCell& second = cells[static_cast<std::size_t>(CellEntry(0, 1, 0))];
        QTest::mousePress(Ed->Window(), Qt::LeftButton, {}, Ed->InWindow(Centre(first)));
        // The second point is 2 pixels further inside the same box, so this move enters no new
        // box.
        for (const QPoint to : {Centre(second), Centre(second) + QPoint(2, 2)}) {
            QTest::mouseMove(Ed->Window(), Ed->InWindow(to));
        }
        QTest::mouseRelease(Ed->Window(), Qt::LeftButton, {},
                            Ed->InWindow(Centre(second) + QPoint(2, 2)));
        QCOMPARE(first.lit, 1);
        QCOMPARE(second.lit, 1);
        // 0x03 means both bits 0 and 1 are lit after the press and the moves.
        QCOMPARE(Ed->CurrentBytes(), (Frame{0x03, 0, 0, 0, 0, 0, 0, 0}));
    }

    void showFrameLightsExactlyTheFramesBits() {
        // 0x01 is byte 0 bit 0, which is list entry 0 (layer A, row 0, column 0). 0x80 is byte 7
        // bit 7, which is layer D, row 3, column 3: 16 * 3 + 4 * 3 + 3 = 63.
        Inside(Ed->App).Frames.SetCurrentByte(0, 0x01);
        Inside(Ed->App).Frames.SetCurrentByte(7, 0x80);
        Inside(Ed->App).Display.ShowFrame();
        QCOMPARE(Ed->HexTexts(), QStringList({"01", "00", "00", "00", "00", "00", "00", "80"}));
        const CellList& cells = Inside(Ed->App).Canvas.Cells();
        for (std::size_t entry = 0; entry < cells.size(); ++entry) {
            QCOMPARE(cells[entry].lit, entry == 0 || entry == 63 ? 1 : 0);
        }
        QVERIFY(SpritesFollowLitFlags(*Ed));
        QVERIFY(Ed->ViewShowsLayerCanvas());

        // And back to an empty frame: every sprite dark again.
        Inside(Ed->App).Frames.SetCurrentByte(0, 0);
        Inside(Ed->App).Frames.SetCurrentByte(7, 0);
        Inside(Ed->App).Display.ShowFrame();
        QVERIFY(std::ranges::all_of(cells, [](const LedCell& c) { return c.lit == 0; }));
        QVERIFY(SpritesFollowLitFlags(*Ed));
    }
};

// QTEST_MAIN supplies main(): it creates the QApplication the widgets need and runs each private
// slot as a test.
QTEST_MAIN(TestLayerCanvas)
#include "tst_layercanvas.moc"
