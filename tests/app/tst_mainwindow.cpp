// The main window as the user meets it at start: every widget of the table,
// the keyboard focus, clicks that must change nothing, closing, and the
// Russian buttons of the standard dialogs.
#include "app/Application.h"
#include "app/Program.h"
#include "editor/FlatLayersView.h"
#include "editor/FrameStrip.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/FakeCube.h"
#include "tests/support/FrameHex.h"
#include "tests/support/RunningEditor.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

using namespace dover;
using dover::test::ScriptedDialogs;

// Registers Language with the meta-type system, so that about_data and dialogButtons_data can add
// QTest columns of that type and the tests can QFETCH them back.
Q_DECLARE_METATYPE(dover::Language)

namespace {

// A started editor in a folder of its own.
struct Editor {
    // Removed with its files when the Editor is destroyed. The constructor makes it the current
    // directory, so anything the application writes by a relative path lands here, and
    // closingEndsTheLoopAndWritesNothing can list it.
    QTemporaryDir Folder;
    // Initialised before the constructor body changes the current directory, so it still holds the
    // caller's directory for the destructor to restore.
    QString PreviousFolder = QDir::currentPath();
    // Declared before App, so it is constructed first and destroyed last; App is built with it and
    // keeps using it for its whole life, while tests read Shown and Told from it.
    ScriptedDialogs Questions;
    Application App{Questions};

    // StartUp runs only after the current directory has been switched to Folder. Its result is
    // kept in started, and only window() asserts it.
    Editor() {
        QDir::setCurrent(Folder.path());
        started = App.StartUp();
    }
    // ShutDown runs while the temporary folder is still current. Afterwards the members are
    // destroyed in reverse order: App, then Questions, then Folder, which removes the directory.
    ~Editor() {
        App.ShutDown();
        QDir::setCurrent(PreviousFolder);
    }
    // Both helpers go through Inside(App).Ui. Widget takes the same ids that the table rows and
    // Take use.
    QWidget* Window() const { return Inside(App).Ui.Window(); }
    QWidget* Widget(int id) const { return Inside(App).Ui.Widget(id); }
    // Declared after App but assigned in the constructor body, which runs after every member
    // initialiser, so the default false never overwrites the result of StartUp.
    bool started = false;
};

// WhiteOnBlack requires white text on a filled black background. ToolkitDefault requires the
// application's own palette for that widget, not black and filled. Unset skips the colour checks
// altogether.
enum class Look { WhiteOnBlack, ToolkitDefault, Unset };

// One row of the expected client area. The geometry is in the parent's coordinates, because
// widgetTable compares it with QWidget::geometry(). The text is compared with Ui.Text for the id,
// not read from the widget.
struct ExpectedWidget {
    int id;
    const char* className;
    QRect geometry;
    const char* text;
    Look look;
    const char* toolTip; // empty for none
    bool enabled;
};

// Decodes the narrow literals in the table as UTF-8, so that the Cyrillic captions compare equal
// to the QStrings the UI returns.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The widget table as the user sees it, in creation order.
const std::vector<ExpectedWidget>& ExpectedTable() {
    // Built once by an immediately invoked lambda into a function-local static. Every test reads
    // the same vector, and the row order must match the order of the client area's widget
    // children.
    static const std::vector<ExpectedWidget> table = [] {
        std::vector<ExpectedWidget> rows;
        // Id 0 has no text and no tool tip, starts at the client origin and is 228 wide. textsFit
        // skips it because its text is empty.
        rows.push_back({0, "QLabel", {0, 0, 228, 516}, "", Look::Unset, "", true});
        // Tops of the eight rows of hex fields and their labels. The steps alternate: 16 to 78 is
        // 62, 78 to 144 is 66, and so on down to 400 to 462, which is 62.
        const int ys[8] = {16, 78, 144, 206, 272, 334, 400, 462};
        // Ids 1 to 8 are the 30-pixel value fields at x 229, each starting as "00". For example, b
        // = 3 gives id 4 at y 206.
        for (int b = 0; b < 8; ++b) {
            rows.push_back(
                {b + 1, "QLabel", {229, ys[b], 30, 16}, "00", Look::WhiteOnBlack, "", true});
        }
        // Ids 11 to 18 are the "Hex" labels at x 259, which is 229 + 30, so each label touches its
        // field on the right. Ids 9 and 10 are not in these loops; they are listed below.
        for (int b = 0; b < 8; ++b) {
            rows.push_back(
                {b + 11, "QLabel", {259, ys[b], 23, 16}, "Hex", Look::ToolkitDefault, "", true});
        }
        // The caption over the frame-time field shares top 334 with the sixth hex row.
        rows.push_back(
            {19, "QLabel", {289, 334, 100, 16}, "Время кадра (мс)", Look::WhiteOnBlack, "", true});
        // Id 9, the frame-time line edit, starts with "100". Other tests expect this value to be
        // selected whole when the field takes focus.
        rows.push_back({9, "QLineEdit", {294, 354, 90, 16}, "100", Look::WhiteOnBlack, "", true});
        rows.push_back({10,
                        "QPushButton",
                        {294, 454, 100, 30},
                        "Сохранить в файл",
                        Look::Unset,
                        " Сохронить в файл ",
                        true});
        // Ids 20, 21 and 22 are textless picture buttons at y 422, placed at x 294, 329 and 364:
        // 30 wide with 5 pixels between them. At start 20 and 21 are disabled and 22 is enabled.
        rows.push_back(
            {20, "QPushButton", {294, 422, 30, 30}, "", Look::Unset, " Предыдущий ", false});
        rows.push_back(
            {21, "QPushButton", {329, 422, 30, 30}, "", Look::Unset, " Просмотреть ", false});
        rows.push_back(
            {22, "QPushButton", {364, 422, 30, 30}, "", Look::Unset, " Следующий, (Новый) ", true});
        rows.push_back(
            {23, "QLabel", {294, 372, 100, 16}, "Кадр - 0", Look::WhiteOnBlack, "", true});
        // Id 24 is the open button, placed between the frame label (372 + 16 = 388) and the
        // picture buttons at 422.
        rows.push_back({24,
                        "QPushButton",
                        {294, 390, 100, 30},
                        "Открыть файл",
                        Look::Unset,
                        " Открыть файл ",
                        true});
        rows.push_back({25,
                        "QCheckBox",
                        {294, 489, 100, 16},
                        "3D Просмотр",
                        Look::WhiteOnBlack,
                        " Просмотреть в 3D ",
                        true});
        return rows;
    }();
    return table;
}

// These read the widget's effective palette for its own foreground and background roles, whatever
// palette was set on it or inherited.
QColor Foreground(const QWidget* w) {
    return w->palette().color(w->foregroundRole());
}
QColor Background(const QWidget* w) {
    return w->palette().color(w->backgroundRole());
}

// Everything a click could change, for before/after comparisons.
struct Snapshot {
    // The texts, enabled and checked lists are indexed by widget id, from 0 to WidgetCount - 1,
    // because Take appends them in that order.
    QStringList texts;
    QList<bool> enabled;
    QList<bool> checked;
    QImage canvas;
    QString title;
    std::vector<std::uint8_t> bytes;
    // The number of dialogs ScriptedDialogs has shown, so that a click which opens any dialog
    // makes the snapshots differ.
    int dialogs;
    // The defaulted comparison is memberwise, so one changed pixel, byte, flag or text makes two
    // snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

// Walks the ids in ascending order, so list position equals id. checkBoxClickOnlyFlipsIt relies on
// this when it writes checked[PreviewCheckBox].
Snapshot Take(Editor& e) {
    Snapshot s;
    for (int id = 0; id < WidgetCount; ++id) {
        s.texts << Inside(e.App).Ui.Text(id);
        s.enabled << Inside(e.App).Ui.IsEnabled(id);
        s.checked << Inside(e.App).Ui.IsChecked(id);
    }
    s.canvas = Inside(e.App).Ui.CanvasPicture();
    s.title = Inside(e.App).Ui.Title();
    const auto all = Inside(e.App).Frames.AllBytes();
    // Copies the frame bytes into the snapshot's own vector, so that later edits to the frames
    // cannot change a snapshot already taken.
    s.bytes.assign(all.begin(), all.end());
    s.dialogs = e.Questions.Shown;
    return s;
}

// Sends the key to the focused widget, or to the window when nothing has focus yet, as at start.
// Backward travel is Backtab with Shift. Pending events are then processed, so the focus has moved
// before FocusedId looks.
void PressTab(QWidget* window, bool backwards = false) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
}

// Returns the lowest id whose widget has focus, or -1 when none does. The start-up tests expect
// -1.
int FocusedId(const Editor& e) {
    for (int id = 0; id < WidgetCount; ++id) {
        if (e.Widget(id)->hasFocus()) {
            return id;
        }
    }
    return -1;
}

// The button's picture area: 20x20 centred in the 30x30 button, shifted by `offset`.
QImage GlyphArea(QWidget* button, QPoint offset = {}) {
    return button->grab().toImage().copy(QRect(QPoint(5, 5) + offset, QSize(20, 20)));
}

// Both images are brought to one format first, so that pictures with equal colours but different
// storage formats compare equal.
bool SamePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each private slot is one test run by QTEST_MAIN. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void window() {
        Editor e;
        QVERIFY(e.started);
        QWidget* w = e.Window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(Inside(e.App).Ui.Title(), QStringLiteral("Dover 4V4I4"));
        // The client area, unchanged, between the menu bar and the frame
        // strip, the status bar below the strip; the window opens as large as
        // these need, never gets smaller, and can be resized and maximised.
        auto* main = qobject_cast<QMainWindow*>(w);
        QVERIFY(main);
        QCOMPARE(main->centralWidget(), Inside(e.App).Ui.ClientArea());
        QCOMPARE(Inside(e.App).Ui.ClientArea()->size(), QSize(402, 512));
        // QRect::bottom() is top + height - 1, so the + 1 requires the client area to start on the
        // first pixel row below the menu bar.
        QCOMPARE(Inside(e.App).Ui.ClientArea()->geometry().top(),
                 main->menuBar()->geometry().bottom() + 1);
        QWidget* strip = Inside(e.App).Space.Strip();
        QVERIFY(strip != nullptr && strip->isVisible());
        // The strip is mapped into window coordinates, so its place can be compared with the
        // client area and the status bar whatever its parent is.
        const QRect stripPlace(strip->mapTo(w, QPoint()), strip->size());
        QVERIFY(stripPlace.top() > Inside(e.App).Ui.ClientArea()->geometry().bottom());
        QVERIFY(main->statusBar()->geometry().top() > stripPlace.bottom());
        QCOMPARE(w->width(), 402);
        // The minimum size equals the opening size, so the window cannot shrink. The next line
        // requires a larger maximum, so it can still grow.
        QCOMPARE(w->minimumSize(), w->size());
        QVERIFY(w->maximumSize().width() > w->width() && w->maximumSize().height() > w->height());
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(Inside(e.App).Space.Zoom(), 1.0);
        QCOMPARE(e.Widget(CanvasView)->size(), QSize(228, 516));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(Background(Inside(e.App).Ui.ClientArea()), QColor(Qt::black));
        QVERIFY(w->testAttribute(Qt::WA_AlwaysShowToolTips));
        QVERIFY(w->windowIcon().availableSizes().contains(QSize(128, 128)));
        const QRect area = w->screen()->availableGeometry();
        // Centred, to the pixel that an odd size leaves open.
        QVERIFY((w->frameGeometry().center() - area.center()).manhattanLength() <= 1);
    }

    // Each row is worked out from a window of 402x512. On the large screen, (1280 - 402) / 2 = 439
    // and (1024 - 512) / 2 = 256. On the offset screen, 100 + 299 = 399 and 50 + 144 = 194. When
    // the area is too small, the row expects (0, 0), not the (-51, -56) that plain centring would
    // give.
    void centredPosition_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        QTest::addRow("large screen") << QRect(0, 0, 1280, 1024) << QPoint(439, 256);
        QTest::addRow("offset screen") << QRect(100, 50, 1000, 800) << QPoint(399, 194);
        QTest::addRow("too small") << QRect(0, 0, 300, 400) << QPoint(0, 0);
    }
    void centredPosition() {
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(CentredPosition(QSize(402, 512), area), expected);
    }

    void widgetTable() {
        Editor e;
        // Only QWidget children are kept, because the client area can also own objects that are
        // not widgets.
        const QObjectList children = Inside(e.App).Ui.ClientArea()->children();
        QList<QWidget*> created;
        for (QObject* child : children) {
            if (auto* w = qobject_cast<QWidget*>(child)) {
                created << w;
            }
        }
        // The counts are compared before indexing, so a short list fails here instead of reading
        // created past its end.
        QCOMPARE(created.size(), qsizetype(ExpectedTable().size()));
        for (std::size_t i = 0; i < ExpectedTable().size(); ++i) {
            const ExpectedWidget& row = ExpectedTable()[i];
            QWidget* w = e.Widget(row.id);
            const QByteArray where = QByteArray::number(row.id);
            // Tying id to position checks that the widgets were made in table order, not just that
            // each one exists.
            QVERIFY2(w == created[qsizetype(i)], where.constData()); // creation order
            QVERIFY2(w->inherits(row.className), where.constData());
            QCOMPARE(w->geometry(), row.geometry);
            QCOMPARE(Inside(e.App).Ui.Text(row.id), Utf8(row.text));
            QCOMPARE(w->toolTip(), Utf8(row.toolTip));
            QCOMPARE(w->isEnabled(), row.enabled);
            QVERIFY2(w->isVisible(), where.constData());
            if (row.look == Look::WhiteOnBlack) {
                QCOMPARE(Foreground(w), QColor(Qt::white));
                QCOMPARE(Background(w), QColor(Qt::black));
                QVERIFY(w->autoFillBackground());
            } else if (row.look == Look::ToolkitDefault) {
                // The palette the application gives this widget's class. The extra checks require
                // that it is not black and that the widget fills its own box over the black client
                // area.
                const QPalette toolkit = QApplication::palette(w);
                QCOMPARE(Foreground(w), toolkit.color(w->foregroundRole()));
                QCOMPARE(Background(w), toolkit.color(w->backgroundRole()));
                QVERIFY(Background(w) != QColor(Qt::black));
                QVERIFY(w->autoFillBackground());
            }
        }
        // At start neither the play button nor the preview box is checked. The play button must
        // also be checkable, which imageButtons relies on when it calls setChecked.
        QVERIFY(!Inside(e.App).Ui.IsChecked(PlayButton));
        QVERIFY(!Inside(e.App).Ui.IsChecked(PreviewCheckBox));
        QVERIFY(qobject_cast<QAbstractButton*>(e.Widget(PlayButton))->isCheckable());
    }

    // What the static fields look like on screen: the background in their
    // lower left corner, inside the edge, is the colour the table gives them.
    void renderedBackgrounds_data() {
        // Each row pairs a widget id with whether its rendered corner must be black or the
        // toolkit's Window colour.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("black");
        QTest::addRow("hex field 1") << 1 << true;
        QTest::addRow("hex field 8") << 8 << true;
        QTest::addRow("Hex label 11") << 11 << false;
        QTest::addRow("caption 19") << 19 << true;
        QTest::addRow("frame label 23") << 23 << true;
        QTest::addRow("frame-time field 9") << 9 << true;
    }
    void renderedBackgrounds() {
        QFETCH(int, id);
        QFETCH(bool, black);
        Editor e;
        QWidget* w = e.Widget(id);
        const QImage image = w->grab().toImage();
        // Two pixels in from the left and three up from the bottom (y 13 for a 16-high field), so
        // that the widget's outer edge is missed.
        const QColor corner = image.pixelColor(2, image.height() - 3);
        QCOMPARE(corner,
                 black ? QColor(Qt::black) : QApplication::palette(w).color(QPalette::Window));
    }

    // Every caption is readable whole in its fixed box.
    void textsFit() {
        // Fields with empty text are skipped; that is id 0 and the three picture buttons.
        Editor e;
        for (const ExpectedWidget& row : ExpectedTable()) {
            QWidget* w = e.Widget(row.id);
            const QString text = Inside(e.App).Ui.Text(row.id);
            if (text.isEmpty()) {
                continue;
            }
            const QFontMetrics metrics = w->fontMetrics();
            // A check box's size hint covers its indicator, spacing and text. Subtracting the
            // text's advance leaves the indicator's share, which is added back so that box and
            // text must fit together.
            const int indicator = w->inherits("QCheckBox")
                                      ? w->sizeHint().width() - metrics.horizontalAdvance(text)
                                      : 0;
            const int width = metrics.horizontalAdvance(text) + indicator;
            // Push buttons must keep 4 pixels spare around their text. Other widgets may use their
            // whole contents rect.
            QVERIFY2(width <= w->contentsRect().width() - (w->inherits("QPushButton") ? 4 : 0),
                     qPrintable(text));
            QVERIFY2(metrics.height() <= w->contentsRect().height(), qPrintable(text));
        }
    }

    // The check box's box stands out from the black: somewhere in it is a
    // light 6x6 block, which no stroke of its text makes.
    void checkBoxMarkVisible() {
        Editor e;
        const QImage image = e.Widget(PreviewCheckBox)->grab().toImage();
        bool found = false;
        // Slides a 6x6 window over every position that fits inside the image. A position counts
        // only if every pixel in the window has a grey level above 200. Both loops stop at the
        // first such block.
        for (int y = 0; y + 6 <= image.height() && !found; ++y) {
            for (int x = 0; x + 6 <= image.width() && !found; ++x) {
                bool light = true;
                for (int dy = 0; dy < 6 && light; ++dy) {
                    for (int dx = 0; dx < 6 && light; ++dx) {
                        light = qGray(image.pixel(x + dx, y + dy)) > 200;
                    }
                }
                found = light;
            }
        }
        QVERIFY(found);
    }

    // Picture pixel (px, py) of the canvas view shows at client (px + 2, py + 2).
    void canvasViewEdge() {
        Editor e;
        // The picture is 224x508, which is 228 - 4 by 516 - 4, leaving room for a 2-pixel edge on
        // each side.
        QImage picture(228 - 4, 516 - 4, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Red follows x (at most 223, so it never wraps), green y modulo 256 and blue (7x
                // + y) modulo 256, so the sampled points differ from each other and from their
                // neighbours.
                picture.setPixel(x, y, qRgb(x, y % 256, (x * 7 + y) % 256));
            }
        }
        Inside(e.App).Ui.SetCanvasPicture(picture);
        const QImage shown = Inside(e.App).Ui.ClientArea()->grab().toImage();
        for (QPoint p :
             {QPoint(0, 0), QPoint(223, 0), QPoint(0, 507), QPoint(100, 300), QPoint(223, 507)}) {
            QCOMPARE(shown.pixel(p + QPoint(2, 2)), picture.pixel(p));
        }
        QVERIFY(shown.pixel(0, 0) != picture.pixel(0, 0)); // the edge itself
    }

    void imageButtons() {
        Editor e;
        auto* next = qobject_cast<QAbstractButton*>(e.Widget(NextButton));
        auto* play = qobject_cast<QAbstractButton*>(e.Widget(PlayButton));
        auto* previous = qobject_cast<QAbstractButton*>(e.Widget(PreviousButton));
        const QImage& right = Inside(e.App).Images.Picture(RightArrowPicture);
        const QImage& playGlyph = Inside(e.App).Images.Picture(PlayPicture);
        const QImage& stopGlyph = Inside(e.App).Images.Picture(StopPicture);

        QVERIFY(SamePixels(GlyphArea(next), right));
        next->setDown(true); // held: one pixel right and down
        QVERIFY(SamePixels(GlyphArea(next, {1, 1}), right));
        next->setDown(false);

        // Disabled buttons show their picture greyed.
        const QImage greyed = GlyphArea(previous);
        QVERIFY(!SamePixels(greyed, Inside(e.App).Images.Picture(LeftArrowPicture)));
        // Samples inside the 20x20 area: greying must lift the arrow's black above 20 and pull the
        // white around it below 235.
        QVERIFY(qGray(greyed.pixel(3, 10)) > 20); // the arrow's black
        QVERIFY(qGray(greyed.pixel(0, 0)) < 235); // the white around it

        // The table starts the play button disabled, so it is enabled first to show its normal
        // picture. It shows the play picture when up, and the stop picture while pressed or once
        // checked.
        play->setEnabled(true);
        QVERIFY(SamePixels(GlyphArea(play), playGlyph));
        play->setDown(true); // being pressed while up
        QVERIFY(SamePixels(GlyphArea(play, {1, 1}), stopGlyph));
        play->setDown(false);
        play->setChecked(true); // down
        QVERIFY(SamePixels(GlyphArea(play), stopGlyph));
    }

    void noFocusAtStartThenTabOrder_data() {
        QTest::addColumn<bool>("allEnabled");
        QTest::addColumn<QList<int>>("forward");
        // Starting from no focus, Tab lands on 9 first, then visits only the buttons and the check
        // box, skipping every label. The disabled 20 and 21 are skipped, and the trailing 9 shows
        // the wrap back to the start.
        QTest::addRow("as at start") << false << QList<int>{9, 10, 22, 24, 25, 9};
        QTest::addRow("all enabled") << true << QList<int>{9, 10, 20, 21, 22, 24, 25, 9};
    }
    void noFocusAtStartThenTabOrder() {
        QFETCH(bool, allEnabled);
        QFETCH(QList<int>, forward);
        Editor e;
        QWidget* w = e.Window();
        // Waits until the window is active, because keyboard focus and Tab travel only take effect
        // in the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(FocusedId(e), -1);
        if (allEnabled) {
            Inside(e.App).Ui.Enable(PreviousButton, true);
            Inside(e.App).Ui.Enable(PlayButton, true);
        }
        for (int id : forward) {
            PressTab(w);
            QCOMPARE(FocusedId(e), id);
        }
        // Backtab from 9, after the wrap, goes back to 25, the last widget in the tab order.
        PressTab(w, true);
        QCOMPARE(FocusedId(e), 25);
    }

    void frameTimeFieldFocusColours() {
        Editor e;
        QWidget* w = e.Window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* field = qobject_cast<QLineEdit*>(e.Widget(FrameTimeField));
        const auto colours = [field] {
            return std::pair(field->palette().color(QPalette::Text),
                             field->palette().color(QPalette::Base));
        };
        const std::pair blackOnWhite{QColor(Qt::black), QColor(Qt::white)};
        const std::pair whiteOnBlack{QColor(Qt::white), QColor(Qt::black)};

        // Entering the field by Tab turns it black on white and selects all of "100". Leaving it
        // by Backtab turns it white on black again.
        PressTab(w);
        QCOMPARE(colours(), blackOnWhite);
        QCOMPARE(field->selectedText(), QStringLiteral("100"));
        PressTab(w, true);
        QCOMPARE(colours(), whiteOnBlack);

        // A click into the field selects all of it, after the click placed the cursor.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(70, 8));
        QCoreApplication::processEvents();
        QCOMPARE(colours(), blackOnWhite);
        QCOMPARE(field->selectedText(), QStringLiteral("100"));

        // A click on the check box takes the focus away.
        QTest::mouseClick(e.Widget(PreviewCheckBox), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(colours(), whiteOnBlack);
    }

    // Only digits reach the frame-time field, typed or pasted.
    void frameTimeFieldDigitsOnly_data() {
        // Only one of typed and pasted is set in each row. The last row shows that a digit from
        // another script is dropped while the ASCII 4 stays.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addRow("typed letters") << QStringLiteral("a2b5-") << QString() << "25";
        QTest::addRow("typed minus and space") << QStringLiteral("- 7") << QString() << "7";
        QTest::addRow("pasted mixed") << QString() << QStringLiteral("1x 2\t3") << "123";
        QTest::addRow("pasted letters only") << QString() << QStringLiteral("abc") << "";
        QTest::addRow("pasted other digits") << QString() << QStringLiteral("٣4") << "4";
    }
    void frameTimeFieldDigitsOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        Editor e;
        auto* field = qobject_cast<QLineEdit*>(e.Widget(FrameTimeField));
        // Focusing the field and selecting all makes the input replace the initial "100", so
        // expected holds only what the input leaves.
        field->setFocus();
        field->selectAll();
        if (!typed.isEmpty()) {
            QTest::keyClicks(field, typed);
        } else {
            // This sets the system clipboard, so its previous content is lost for the rest of the
            // session.
            QApplication::clipboard()->setText(pasted);
            field->paste();
        }
        QCOMPARE(field->text(), expected);
    }

    void clicksOnIgnoredWidgetsChangeNothing_data() {
        QTest::addColumn<int>("id");
        // Ids 1 and 8 are the first and last value fields, and 11 and 18 the first and last "Hex"
        // labels.
        QTest::addRow("hex field 1") << 1;
        QTest::addRow("hex field 8") << 8;
        QTest::addRow("Hex label 11") << 11;
        QTest::addRow("Hex label 18") << 18;
        QTest::addRow("caption 19") << 19;
        QTest::addRow("frame label 23") << 23;
    }
    void clicksOnIgnoredWidgetsChangeNothing() {
        QFETCH(int, id);
        Editor e;
        const Snapshot before = Take(e);
        QWidget* w = e.Widget(id);
        // A hover, a left click, a double click and a right click are all sent before one
        // comparison. Any change to texts, states, picture, title, frames or dialogs fails the
        // test, and so does focus landing on the widget.
        QTest::mouseMove(w);
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::mouseDClick(w, Qt::LeftButton);
        QTest::mouseClick(w, Qt::RightButton);
        QCoreApplication::processEvents();
        QVERIFY(Take(e) == before);
        QCOMPARE(FocusedId(e), -1);
    }

    void checkBoxClickOnlyFlipsIt() {
        Editor e;
        Snapshot expected = Take(e);
        QWidget* box = e.Widget(PreviewCheckBox);
        // The click is at x 97 of the 100-wide box, far from the indicator, yet it must still
        // toggle the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(97, 8)); // far right of the box
        QCoreApplication::processEvents();
        // The only expected change is the box's own checked flag. Everything else in the snapshot
        // must stay as it was.
        expected.checked[PreviewCheckBox] = true;
        QVERIFY(Take(e) == expected);
        // With no position given, QTest clicks the widget's centre, and that must toggle the box
        // back.
        QTest::mouseClick(box, Qt::LeftButton);
        expected.checked[PreviewCheckBox] = false;
        QVERIFY(Take(e) == expected);
    }

    void closingEndsTheLoopAndWritesNothing() {
        Editor e;
        const QStringList filesBefore = QDir(e.Folder.path()).entryList(QDir::Files);
        // The zero-timeout single shot runs only once EventLoop is spinning, so the close happens
        // inside the loop. EventLoop must then return 0.
        QTimer::singleShot(0, e.Window(), [&e] { e.Window()->close(); });
        QCOMPARE(e.App.EventLoop(), 0);
        // The file list before and after must be equal, and no question may have been asked, so
        // closing writes no file.
        QCOMPARE(QDir(e.Folder.path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(e.Questions.Shown, 0);
    }

    // The menu bar: the menus in order, and the shortcut list that Справка
    // shows names every shortcut with its action (the keys named as Qt's
    // Russian translations name them).
    void menusAndShortcutList() {
        Editor e;
        auto* main = qobject_cast<QMainWindow*>(e.Window());
        QStringList titles;
        for (QAction* menu : main->menuBar()->actions()) {
            titles << menu->text();
        }
        // Exactly these eight titles in this order, with the & that marks each mnemonic.
        QCOMPARE(titles, QStringList({"&Файл", "&Правка", "&Кадр", "П&реобразования", "&Эффекты",
                                      "&Вид", "Ку&б", "&Справка"}));
        const QStringList list = Inside(e.App).Actions.ShortcutList();
        // Each line is the keys, a tab, then the action. Several keys for one action are joined by
        // ", ", as in the Повторить line.
        for (const char* line :
             {"Ctrl+Z\tОтменить", "Ctrl+Shift+Z, Ctrl+Y\tПовторить", "Ins\tВставить пустой кадр",
              "Del\tУдалить кадр", "Alt+Влево\tПереместить раньше", "Влево\tПредыдущий",
              "F5\tВоспроизвести", "Ctrl+Shift+S\tСохранить как…", "Ctrl+Q\tВыход",
              "Ctrl+Вправо\tСдвинуть вправо", "Ctrl+PgDown\tСдвинуть вниз",
              "Ctrl+R\tПовернуть по часовой стрелке (вид сверху)",
              "Ctrl+Shift+R\tПовернуть против часовой стрелки (вид сверху)",
              "Ctrl+A\tВыделить все кадры", "Esc\tТолько текущий кадр",
              "Shift+Влево\tВыделение назад", "Shift+Вправо\tВыделение вперёд",
              "B\tОтметить долю"}) {
            QVERIFY2(list.contains(QString::fromUtf8(line)), qPrintable(list.join(u'|')));
        }
        // There are 36 lines in all, so the fixed lines above are only a sample of the list.
        QCOMPARE(list.size(), 36);
        Inside(e.App).Actions.Find("&Сочетания клавиш")->trigger();
        QCOMPARE(e.Questions.Told.size(), 1);
        // Shown as a table, keys and action each in a cell of their own, so
        // the longest keys do not push their action out of line.
        const QString shown = e.Questions.Told.first().Text;
        QVERIFY(Qt::mightBeRichText(shown));
        // One <tr> per line of the list, so no shortcut is dropped or merged when shown as a
        // table.
        QCOMPARE(shown.count(QLatin1String("<tr>")), list.size());
        QVERIFY2(shown.contains(QString::fromUtf8(
                     "<tr><td>Ctrl+Shift+Z, Ctrl+Y</td><td style=\"padding-left: 12px\">"
                     "Повторить</td></tr>")),
                 qPrintable(shown));
    }

    // Вид → Язык → English turns the open window English at once (menus,
    // captions, tool tips, the status bar, the title with its file name) and
    // remembers the choice for the next start; Русский
    // brings back every text as it was. Only the language items keep their
    // own names.
    void switchesLanguage() {
        QTemporaryDir folder;
        // Sixteen zero bytes, opened so that the title and the frame texts depend on a file.
        QVERIFY(test::WriteFile(folder.filePath(QStringLiteral("wave.444")), QByteArray(16, '\0')));
        // An INI file in the temporary folder holds the chosen language across the two Application
        // instances below.
        QSettings settings(folder.filePath(QStringLiteral("settings.conf")), QSettings::IniFormat);
        ScriptedDialogs questions;
        // std::optional lets the test destroy the application and build a new one in place, while
        // questions and settings outlive both.
        std::optional<Application> app(std::in_place, questions, &settings);
        QVERIFY(app->StartUp());
        Inside(*app).Files.OpenAnimationFile(folder.filePath(QStringLiteral("wave.444")));
        const auto main = [&] { return qobject_cast<QMainWindow*>(Inside(*app).Ui.Window()); };
        // Collects the title, frame place, frame time, the captions and tool tips of five widgets,
        // and every menu action text through all submenus.
        const auto texts = [&] {
            QStringList shown = {Inside(*app).Ui.Title(), Inside(*app).Ui.FramePlace(),
                                 Inside(*app).Ui.FrameTime()};
            for (const int id :
                 {SaveButton, OpenButton, FrameTimeCaption, PreviewCheckBox, FrameLabel}) {
                shown << Inside(*app).Ui.Text(id) << Inside(*app).Ui.Widget(id)->toolTip();
            }
            // A std::function is used so that the lambda can call itself through add, which it
            // captures by reference.
            const std::function<void(const QList<QAction*>&)> add =
                [&](const QList<QAction*>& actions) {
                    for (QAction* action : actions) {
                        shown << action->text();
                        if (action->menu() != nullptr) {
                            add(action->menu()->actions());
                        }
                    }
                };
            add(main()->menuBar()->actions());
            // Separators and other empty texts are removed, so the lists hold only words.
            shown.removeAll(QString());
            return shown;
        };
        const QStringList russian = texts();
        const QSize windowSize = main()->size();

        Inside(*app).Actions.Find("&English")->trigger();
        // Delivers the events the switch posted before any text is read back.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Inside(*app).Languages.Current(), Language::English);
        const QStringList english = texts();
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        // The pattern covers the Cyrillic block, U+0400 to U+04FF. Only the Russian language item
        // may still contain such letters.
        QCOMPARE(english.filter(cyrillic), QStringList{QStringLiteral("&Русский")});
        // The same count in both languages means no text appeared or vanished in the switch.
        QCOMPARE(english.size(), russian.size());
        for (const char* text :
             {" File wave.444", "Frame 2 of 2", "105 ms", "Save to file", " Save to file ",
              "Frame time (ms)", "Frame - 1", "&File", "&Edit", "Cu&be", "&Help", "&Language",
              "&Play", "Export as &GIF…", "Shift Right", "Rain…"}) {
            QVERIFY2(english.contains(QString::fromUtf8(text)), qPrintable(english.join(u'|')));
        }
        // The menu bar fits its new titles; the client area stays as it is.
        QCOMPARE(main()->width(), 402);
        QCOMPARE(Inside(*app).Ui.ClientArea()->size(), QSize(402, 512));
        QCOMPARE(Inside(*app).Actions.Find("&English")->isChecked(), true);
        QCOMPARE(Inside(*app).Actions.Find("&Русский")->isChecked(), false);
        Inside(*app).Actions.Find("&English")->trigger(); // chosen again: still the one
        QCOMPARE(Inside(*app).Actions.Find("&English")->isChecked(), true);
        QCOMPARE(english, texts());

        app->ShutDown();
        // emplace destroys the old application before building a new one with the same questions
        // and settings, like a restart. StartUp must then read English back.
        app.emplace(questions, &settings);
        QVERIFY(app->StartUp());
        QCOMPARE(Inside(*app).Languages.Current(), Language::English);
        QCOMPARE(Inside(*app).Ui.Text(SaveButton), QStringLiteral("Save to file"));
        // The file is opened again so the title and frame texts match the first Russian list.
        Inside(*app).Files.OpenAnimationFile(folder.filePath(QStringLiteral("wave.444")));

        Inside(*app).Actions.Find("&Русский")->trigger();
        QCoreApplication::sendPostedEvents();
        // Every text is back as it was, including the title with the file name, and the window
        // keeps its Russian-time size.
        QCOMPARE(texts(), russian);
        QCOMPARE(main()->size(), windowSize);
        QCOMPARE(SavedLanguage(settings), Language::Russian);
        app->ShutDown();
    }

    // Справка → О программе tells the version the project sets and the
    // licence, in the interface's language.
    void about_data() {
        // DOVER_VERSION is pasted next to a string literal, so it must expand to one. The first
        // entry of said is the dialog title, taken off by takeFirst. The rest must each appear in
        // the text.
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("said");
        QTest::addRow("Russian") << Language::Russian
                                 << QStringList{"О программе", "Dover 4V4I4, версия " DOVER_VERSION,
                                                "GPL-3.0-or-later", "GNU GPL версии 3"};
        QTest::addRow("English") << Language::English
                                 << QStringList{"About", "Dover 4V4I4, version " DOVER_VERSION,
                                                "GPL-3.0-or-later", "GNU GPL version 3"};
    }
    void about() {
        QFETCH(Language, language);
        QFETCH(QStringList, said);
        Editor e;
        e.App.SetLanguage(language);
        Inside(e.App).Actions.Find("&О программе")->trigger();
        QCOMPARE(e.Questions.Told.size(), 1);
        QCOMPARE(e.Questions.Told.first().Title, said.takeFirst());
        for (const QString& text : said) {
            QVERIFY2(e.Questions.Told.first().Text.contains(text),
                     qPrintable(e.Questions.Told.first().Text));
        }
        // The language is set back to Russian before the Editor is destroyed.
        e.App.SetLanguage(Language::Russian);
    }

    // Every menu's title shows in full within the window's width, none behind
    // the toolkit's overflow button, the client area unchanged; a menu more
    // still fits. Titles that fit keep the interface font.
    void menuTitlesFit() {
        Editor e;
        auto* main = qobject_cast<QMainWindow*>(e.Window());
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QMenuBar* bar = main->menuBar();
        // Requires that every title has a non-empty place ending inside the bar, and that the
        // bar's extension button exists but is hidden. qt_menubar_ext_button is the object name Qt
        // gives that button.
        const auto everyTitleShown = [](QMenuBar* menus) {
            auto* overflow =
                menus->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
            for (QAction* menu : menus->actions()) {
                const QRect title = menus->actionGeometry(menu);
                if (title.isEmpty() || title.right() >= menus->width()) {
                    qWarning("%s at %d..%d of %d", qPrintable(menu->text()), title.left(),
                             title.right(), menus->width());
                    return false;
                }
            }
            return overflow != nullptr && !overflow->isVisible();
        };
        QCOMPARE(bar->width(), 402);
        QVERIFY(everyTitleShown(bar));
        // Fitting may make the font smaller, but never below 7 points.
        QVERIFY(bar->font().pointSizeF() >= 7);

        // An extra menu goes before the last title, and FitMenuBar refits the bar to the same 402
        // pixels without widening the window.
        bar->insertMenu(bar->actions().last(), new QMenu(QStringLiteral("&Окно"), bar));
        FitMenuBar(bar, 402);
        main->adjustSize();
        QVERIFY(everyTitleShown(bar));
        QCOMPARE(Inside(e.App).Ui.ClientArea()->size(), QSize(402, 512));
        QCOMPARE(main->width(), 402);

        // A bar with only four menus must be left in the application's own font for menu bars.
        QMenuBar few;
        few.resize(402, 30);
        for (const char* title : {"&Файл", "&Правка", "&Кадр", "&Справка"}) {
            few.addMenu(QString::fromUtf8(title));
        }
        FitMenuBar(&few, 402);
        QVERIFY(everyTitleShown(&few));
        QCOMPARE(few.font(), QApplication::font(&few));
    }

    // The program's style makes the overflow button's icon only when it is
    // drawn (the start-up does without it), and it is the style's own icon:
    // the same pixels as the style under it gives, in every state.
    void overflowIconIsTheStyles() {
        // A proxy is unwrapped to the style beneath it. A fresh instance of that style, made by
        // name, gives the reference icon.
        const QStyle* application = QApplication::style();
        if (const auto* proxy = qobject_cast<const QProxyStyle*>(application)) {
            application = proxy->baseStyle();
        }
        // The factory returns a style the caller owns, so the unique_ptr deletes it at the end of
        // the test.
        const std::unique_ptr<QStyle> own(QStyleFactory::create(application->name()));
        QVERIFY(own);
        UseProgramStyle();
        QMenuBar bar;
        FitMenuBar(&bar, 402);
        const auto* overflow = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow != nullptr);
        const QIcon expected = own->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!overflow->icon().isNull());
        // The pixels are compared at 16x16 in the normal, disabled and active modes.
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            QCOMPARE(overflow->icon().pixmap(QSize(16, 16), mode).toImage(),
                     expected.pixmap(QSize(16, 16), mode).toImage());
        }
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("cube");
        QTest::addColumn<int>("baud");
        QTest::addColumn<bool>("refused");
        // Columns: the arguments, the file to open, the cube port, the rate (0 when none is
        // given), and whether the parser refuses the line. Only one file is taken. Both "--" and a
        // lone "-" take the next word as a file. --baud needs --cube, and the rows accept 57600
        // and 2000000 but refuse 4800 and 2000001.
        QTest::addRow("nothing") << QStringList{} << ""
                                 << "" << 0 << false;
        QTest::addRow("a file") << QStringList{"wave.444"} << "wave.444"
                                << "" << 0 << false;
        QTest::addRow("a file after --") << QStringList{"--", "-odd.444"} << "-odd.444"
                                         << "" << 0 << false;
        QTest::addRow("a file named -") << QStringList{"-"} << "-"
                                        << "" << 0 << false;
        QTest::addRow("an unknown option") << QStringList{"--frobnicate"} << ""
                                           << "" << 0 << true;
        QTest::addRow("two files") << QStringList{"a.444", "b.444"} << ""
                                   << "" << 0 << true;
        QTest::addRow("a cube") << QStringList{"--cube", "/dev/ttyUSB0"} << ""
                                << "/dev/ttyUSB0" << 0 << false;
        QTest::addRow("a cube, its rate and a file")
            << QStringList{"--cube", "/dev/ttyACM0", "--baud", "57600", "wave.444"} << "wave.444"
            << "/dev/ttyACM0" << 57600 << false;
        QTest::addRow("values after =")
            << QStringList{"wave.444", "--baud=2000000", "--cube=ttyUSB1"} << "wave.444"
            << "ttyUSB1" << 2000000 << false;
        QTest::addRow("a port named like a file") << QStringList{"--cube", "wave.444"} << ""
                                                  << "wave.444" << 0 << false;
        QTest::addRow("--cube without a port") << QStringList{"--cube"} << ""
                                               << "" << 0 << true;
        QTest::addRow("--cube with an empty port") << QStringList{"--cube="} << ""
                                                   << "" << 0 << true;
        QTest::addRow("--baud without --cube") << QStringList{"--baud", "9600"} << ""
                                               << "" << 0 << true;
        QTest::addRow("--baud too slow")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud", "4800"} << ""
            << "" << 0 << true;
        QTest::addRow("--baud too fast")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud", "2000001"} << ""
            << "" << 0 << true;
        QTest::addRow("--baud not a number")
            << QStringList{"--cube", "/dev/ttyUSB0", "--baud", "fast"} << ""
            << "" << 0 << true;
        QTest::addRow("--cube after --") << QStringList{"--", "--cube"} << "--cube"
                                         << "" << 0 << false;
        // A bare word such as "exprot" is refused, while "nothere.444", "sub/wave" and "help"
        // after "--" are taken as files to open. The parser does not check that a file exists.
        QTest::addRow("a mistyped command") << QStringList{"exprot"} << ""
                                            << "" << 0 << true;
        QTest::addRow("a command's option") << QStringList{"--force", "wave.444"} << ""
                                            << "" << 0 << true;
        QTest::addRow("a missing file with an extension")
            << QStringList{"nothere.444"} << "nothere.444"
            << "" << 0 << false;
        QTest::addRow("a missing file in a folder") << QStringList{"sub/wave"} << "sub/wave"
                                                    << "" << 0 << false;
        QTest::addRow("a bare name after --") << QStringList{"--", "help"} << "help"
                                              << "" << 0 << false;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, open);
        QFETCH(QString, cube);
        QFETCH(int, baud);
        QFETCH(bool, refused);
        const CommandLine line = ParseCommandLine(arguments);
        // When a line is refused, only the presence of an error is checked; the other fields are
        // not compared.
        QCOMPARE(line.Error.isEmpty(), !refused);
        if (!refused) {
            QCOMPARE(line.OpenPath, open);
            QCOMPARE(line.CubePort, cube);
            QCOMPARE(line.CubeBaud, baud);
        }
    }

    // --cube FILE: the file opened, then the cube connected; it shows the
    // frame the editor shows.
    void cubeFromTheCommandLine() {
        Editor e;
        test::FakeCube cube;
        const QString file = e.Folder.filePath(QStringLiteral("two.444"));
        // Sixteen bytes, which must open as two frames, as the check on FrameCount below shows.
        QVERIFY(test::WriteFile(file, QByteArray::fromHex("81000000000000ff"
                                                          "0000000000000001")));
        const CommandLine line = ParseCommandLine({"--cube", cube.Path(), "--baud", "57600", file});
        QVERIFY(line.Error.isEmpty());
        // Applies the parsed line, then SayBanner lets the fake cube announce itself. The first
        // packet it receives must hold the frame the editor is showing.
        ApplyCommandLine(e.App, line);
        cube.SayBanner();
        QVERIFY(cube.WaitForPackets(1));
        QCOMPARE(Inside(e.App).Frames.FrameCount(), std::size_t{2});
        QCOMPARE(cube.Frames().front(),
                 Inside(e.App).Frames.FrameAt(Inside(e.App).Display.ShownIndex()));
        // The status shows the port and the banner the fake cube sent. Questions.Shown stays 0, so
        // the whole start runs without a dialog.
        QCOMPARE(Inside(e.App).Ui.CubeStatus(),
                 QStringLiteral("Куб: %1 — D444 1 receiver").arg(cube.Path()));
        QCOMPARE(e.Questions.Shown, 0);
    }

    // The real program started with --cube, as a script starts it.
    void programWithCube() {
        QTemporaryDir folder;
        test::FakeCube cube;
        cube.AnswersHello = true;
        const QString file = folder.filePath(QStringLiteral("one.444"));
        QVERIFY(test::WriteFile(file, QByteArray::fromHex("0100000000000080")));
        QProcess program;
        // The real executable at DOVER444 is started with the fake cube's port and a one-frame
        // file.
        program.setArguments({"--cube", cube.Path(), file});
        QVERIFY(test::StartEditor(program, QStringLiteral(DOVER444), folder.path(), folder.path()));
        // Waits up to 30000 ms, until a frame arrives or the process stops. Either way the process
        // is killed and reaped, so it cannot outlive the test.
        const bool shown = cube.WaitUntil(
            [&] { return !cube.Frames().empty() || program.state() != QProcess::Running; }, 30000);
        program.kill();
        program.waitForFinished();
        // On failure, the program's error output is shown as the message.
        QVERIFY2(shown && !cube.Frames().empty(), program.readAllStandardError().constData());
        QCOMPARE(test::FrameHex(cube.Frames().front()), QByteArray("0100000000000080"));
    }

    // Qt's own dialogs speak the interface's language.
    void dialogButtons_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addRow("yes") << Language::Russian << int(QMessageBox::Yes) << QStringLiteral("Да");
        QTest::addRow("no") << Language::Russian << int(QMessageBox::No) << QStringLiteral("Нет");
        QTest::addRow("cancel") << Language::Russian << int(QMessageBox::Cancel)
                                << QStringLiteral("Отмена");
        QTest::addRow("ok") << Language::Russian << int(QMessageBox::Ok) << QStringLiteral("OK");
        QTest::addRow("yes, English")
            << Language::English << int(QMessageBox::Yes) << QStringLiteral("Yes");
        QTest::addRow("cancel, English")
            << Language::English << int(QMessageBox::Cancel) << QStringLiteral("Cancel");
    }
    void dialogButtons() {
        QFETCH(Language, language);
        QFETCH(int, button);
        QFETCH(QString, text);
        Translations languages;
        // A Translations object that uses the row's language, created before the box so the box's
        // buttons take its texts.
        languages.Use(language);
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
        // The & mnemonic marks are removed, so only the visible words are compared. "OK" is
        // expected in both languages.
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(QLatin1Char('&')),
                 text);
    }
};

// QTEST_MAIN makes the QApplication and runs the slots in order. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
