/*
 * Holds the editor's main window as a fixed table of rows, one per widget: its id, kind, four
 * numbers of placement, texts, colours, alignment, two flags and, for the image buttons, their
 * pictures. The table is built once, on the first call to WidgetTable, and every later call
 * returns that same vector. The texts are marked with QT_TRANSLATE_NOOP under the context
 * "dover::Widgets" and are translated where they are used, while plain values such as "00" and
 * "100" are not marked.
 */
#include "app/WidgetTable.h"

#include "editor/Pictures.h"

#include <QCoreApplication>

namespace dover {

namespace {

constexpr Qt::Alignment Centred = Qt::AlignCenter;
constexpr Qt::Alignment CentredTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

std::vector<WidgetRow> BuildWidgetTable() {
    std::vector<WidgetRow> table;
    // Taking the numbers as x, y, width and height, the canvas covers x from 0 to 227, so the hex
    // fields start at 229 and their labels at 259, which is 229 + 30, the fields' width.
    table.push_back({CanvasView, WidgetKind::ImageView, 0, 0, 228, 516, "", nullptr, Colours::None,
                     Qt::AlignLeft | Qt::AlignTop, true, true});
    // One hex field per byte, 0 to 7, each at the height HexFieldY gives for its byte.
    for (int byte = 0; byte < 8; ++byte) {
        table.push_back({HexField(byte), WidgetKind::StaticText, 229, HexFieldY(byte), 30, 16, "00",
                         nullptr, Colours::WhiteOnBlack, CentredTop, true, true});
    }
    for (int byte = 0; byte < 8; ++byte) {
        // The labels' ids run from HexLabel1 to HexLabel1 + 7, so those eight ids must follow one
        // another.
        table.push_back({HexLabel1 + byte, WidgetKind::StaticText, 259, HexFieldY(byte), 23, 16,
                         QT_TRANSLATE_NOOP("dover::Widgets", "Hex"), nullptr,
                         Colours::ToolkitDefault, LeftCentred, false, true});
    }
    table.push_back({FrameTimeCaption, WidgetKind::StaticText, 289, 334, 100, 16,
                     QT_TRANSLATE_NOOP("dover::Widgets", "Время кадра (мс)"), nullptr,
                     Colours::WhiteOnBlack, Centred, false, true});
    table.push_back({FrameTimeField, WidgetKind::DigitField, 294, 354, 90, 16, "100", nullptr,
                     Colours::WhiteOnBlack, Centred, true, true});
    table.push_back({SaveButton, WidgetKind::PushButton, 294, 454, 100, 30,
                     QT_TRANSLATE_NOOP("dover::Widgets", "Сохранить в файл"),
                     QT_TRANSLATE_NOOP("dover::Widgets", " Сохронить в файл "), Colours::None,
                     Centred, false, true});
    // The three frame buttons step by 35: 294, 329 and 364, each 30 wide, leaving 5 between them.
    table.push_back({PreviousButton, WidgetKind::ImagePushButton, 294, 422, 30, 30, "",
                     QT_TRANSLATE_NOOP("dover::Widgets", " Предыдущий "), Colours::None, Centred,
                     false, false, LeftArrowPicture});
    // The only toggle here has two pictures, one for play and one for stop.
    table.push_back({PlayButton, WidgetKind::ImageToggle, 329, 422, 30, 30, "",
                     QT_TRANSLATE_NOOP("dover::Widgets", " Просмотреть "), Colours::None, Centred,
                     false, false, PlayPicture, StopPicture});
    table.push_back({NextButton, WidgetKind::ImagePushButton, 364, 422, 30, 30, "",
                     QT_TRANSLATE_NOOP("dover::Widgets", " Следующий, (Новый) "), Colours::None,
                     Centred, false, true, RightArrowPicture});
    table.push_back({FrameLabel, WidgetKind::StaticText, 294, 372, 100, 16,
                     QT_TRANSLATE_NOOP("dover::Widgets", "Кадр - 0"), nullptr,
                     Colours::WhiteOnBlack, Centred, false, true});
    table.push_back({OpenButton, WidgetKind::PushButton, 294, 390, 100, 30,
                     QT_TRANSLATE_NOOP("dover::Widgets", "Открыть файл"),
                     QT_TRANSLATE_NOOP("dover::Widgets", " Открыть файл "), Colours::None, Centred,
                     false, true});
    table.push_back({PreviewCheckBox, WidgetKind::CheckBox, 294, 489, 100, 16,
                     QT_TRANSLATE_NOOP("dover::Widgets", "3D Просмотр"),
                     QT_TRANSLATE_NOOP("dover::Widgets", " Просмотреть в 3D "),
                     Colours::WhiteOnBlack, Centred, false, true});
    return table;
}

} // namespace

const std::vector<WidgetRow>& WidgetTable() {
    // A function-local static is built on the first call, once only even if several threads make
    // it, and the reference returned stays valid until the program ends.
    static const std::vector<WidgetRow> table = BuildWidgetTable();
    return table;
}

} // namespace dover
