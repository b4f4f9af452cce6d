#pragma once

#include "model/FrameStore.h"
#include "model/LedAddressing.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QEvent;

namespace dover {

class Animation;
class Pictures;
class Widgets;

// The horizontal centre of the LED sprite of row r, column c (entry 4r + c),
// in layer canvas pixels; the same for all four layers. Row 0, the back of a
// layer, is the narrowest.
inline constexpr std::array<std::int32_t, 16> PerspectiveTable = {54, 94, 128, 166, //
                                                                  38, 88, 132, 182, //
                                                                  24, 82, 138, 198, //
                                                                  8,  76, 146, 216};

inline constexpr int LayerCanvasWidth = 224;
inline constexpr int LayerCanvasHeight = 512;
// Layer L occupies the rows 128L to 128L + 127 of the layer canvas.
inline constexpr int LayerBandHeight = 128;
// LED sprites (pictures 0 and 1) are 16x16.
inline constexpr int LedSpriteSize = 16;

// Where each layer's sprites go relative to their CellList y: unmoved on the
// layer canvas.
inline constexpr std::array<int, LayerCount> NoLayerShift = {0, 0, 0, 0};
// How far each layer's sprites move down on the playback canvas, so that the
// four layers stand close together: row r of layers 0 to 3 lands at
// y = 96 + 32r, 164 + 32r, 220 + 32r and 288 + 32r.
inline constexpr std::array<int, LayerCount> PlaybackLayerShift = {96, 36, -36, -96};

// How strongly the onion skin shows a lit LED of the previous frame: the lit
// sprite at this opacity over the dark one.
inline constexpr double OnionSkinOpacity = 0.4;

// A frame byte as a hex field shows it: two uppercase hexadecimal digits.
QString HexByteText(std::uint8_t value);

// A byte typed into a hex field: exactly two hexadecimal digits, in either
// case, blanks around them ignored; none for anything else.
std::optional<std::uint8_t> TypedByte(const QString& text);

// The layer of a sprite, from its CellList y.
constexpr int SpriteLayer(int spriteY) {
    return spriteY / LayerBandHeight;
}

// The 64 cells of the layer canvas in CellList order, every one dark: the
// sprite of row r, column c of layer L at (PerspectiveTable[4r + c] - 8,
// 32r + 128L).
CellList LayerCanvasCells();

// Every cell's sprite as its lit flag says (`sprites[1]` lit, `sprites[0]`
// dark) on `target`, in CellList order, each moved down by its layer's entry
// of `layerShift`. Transparent sprite pixels leave `target` as it was.
void DrawCellSprites(QImage& target, const CellList& cells, const std::array<QImage, 2>& sprites,
                     std::span<const int, LayerCount> layerShift);

// The first CellList entry whose sprite box holds the pointer at canvas point
// `pointer`, all four bounds exclusive: x < mx < x + 16 and y < my < y + 16.
// At 100 % the canvas point is the client point as it is, without taking off
// the canvas view's 2-pixel edge (CanvasPoint). -1 when no box holds it.
int HitCell(const CellList& cells, QPointF pointer);

// The CellList entries whose sprite box (bounds exclusive, as in HitCell) the
// straight path from canvas point `from` to `to` passes through, in the order
// the path enters them: what a drag between two pointer events crosses,
// however far apart they are. A path of no length is HitCell's point.
std::vector<int> CellsAlong(const CellList& cells, QPointF from, QPointF to);

// The canvas point under client point `client` when the canvas is shown at
// `scale` (1 = its own pixels): the client point divided by the scale, so the
// boxes HitCell compares with grow with the sprites, and 100 % is the client
// point as it is.
constexpr QPointF CanvasPoint(QPoint client, double scale) {
    return {client.x() / scale, client.y() / scale};
}

// The LED sprite (picture 1 lit, 0 dark) drawn as shapes `side` pixels a side:
// the round lamp with its black outline, grey ring, fill and silver highlight,
// sharp at any size. A zoomed canvas draws these instead of enlarging the
// 16-pixel pictures.
QImage LedSpriteAt(bool lit, int side);

// What a mouse event of the canvas view means for the LEDs.
enum class CanvasMouse {
    None,
    StrokeStart, // a press of the left button (the second press of a double click too)
    StrokeMove,  // the pointer moved with the left button held since that press
    StrokeEnd,   // the left button released
    Click,       // a click of the right button, reported when it is released
};

// Which mouse events of the canvas view are canvas events. It keeps the little
// it needs to know across the events of one press.
class CanvasViewMouse {
public:
    CanvasMouse Reports(const QEvent& event);

private:
    bool LeftHeld = false;
    bool RightHeld = false;
};

// The layer editor canvas: the four layers drawn as perspective grids of LED
// sprites (picture 10), the CellList of those sprites, and the LED clicks on it.
class LayerEditor {
public:
    LayerEditor(Animation& animation, const Pictures& pictures, Widgets& widgets);

    // Builds the CellList (which must be empty) and draws the LayerCanvas:
    // every sprite dark, the bit digit under each sprite and the "L"/"H" byte
    // labels in the layer's colour, the white layer letters. Once, at
    // start-up, after pictures 0 and 1 and font 0 are loaded.
    void DrawLayerCanvas();
    // `frame` -> hex fields, lit flags and sprites; shows the LayerCanvas.
    // With `previous` (the onion skin), each LED lit there and dark in `frame`
    // shows the dimmed sprite instead of the dark one.
    void DrawFrame(const Frame& frame, const Frame* previous = nullptr);
    // A canvas view event at the pointer (Widgets::PointerPosition): the LED
    // under it, if any, changes in CurrentFrame, one undo step (the display
    // follows the bytes). Outside a stroke it is toggled. In a stroke every
    // LED on the pointer's way since the stroke's previous event changes, in
    // the order the way reaches them: the first LED reached is toggled and
    // every later one takes the state that one got (paint or erase); the
    // whole stroke is one undo step.
    void HandleCanvasEvent();
    // LED `led` of CurrentFrame changes as under the pointer in
    // HandleCanvasEvent: the same undo step, toggled alone or painted in a
    // stroke. For clicks on the LED elsewhere (the live 3D view).
    void ClickLed(int led);
    // Byte `byte` (0 to 7) of CurrentFrame becomes `value`, as typed into its
    // hex field: one undo step, none when it holds that value already.
    void SetByte(int byte, std::uint8_t value);
    // A press of the left button begins a stroke, its release ends it.
    void BeginStroke();
    void EndStroke();
    bool IsStroking() const { return InStroke; }

    // The hex fields and lit flags from the bytes of `frame` (ShowFrame's first
    // two steps, which playback uses for the frame it plays).
    void LoadFrame(const Frame& frame);
    // Every cell's sprite as its lit flag says (picture 1 lit, 0 dark) on
    // `target`, in CellList order, each moved down by its layer's entry of
    // `layerShift`. Transparent sprite pixels leave `target` as it was.
    void DrawSprites(QImage& target, std::span<const int, LayerCount> layerShift) const;

    // Playback's picture: the sprites as their lit flags say on the black
    // `playbackCanvas`, each layer moved down by PlaybackLayerShift, shown in
    // the canvas view at the view's scale.
    void ShowPlayback(QImage& playbackCanvas);

    // The scale the canvas view shows the canvas at (1 = the canvas's own
    // pixels) on a screen of `devicePixelRatio`. Other than 1 and 1, each show
    // draws a second picture at that size, in device pixels: the texts and
    // sprites drawn at that size, never the 100 % picture enlarged. The
    // LayerCanvas itself stays at 100 %, and pointer positions are divided
    // by the scale (CanvasPoint).
    void SetScale(double scale, double devicePixelRatio);
    double Scale() const { return Zoom; }
    // The canvas view's size at the scale: the scaled canvas and its 2-pixel
    // edge on every side.
    QSize ViewSize() const;

    // LED `led` changes within the stroke under way (BeginStroke first): the
    // first LED of a stroke is toggled, every later one takes the state the
    // first got. For views that find the LEDs themselves (Слои рядом).
    void StrokeLed(int led);

    // What the canvas shows now, with any show asked for made first.
    const QImage& LayerCanvas() const;
    CellList& Cells() { return CellsList; }
    const CellList& Cells() const;

private:
    bool Scaled() const { return Zoom != 1.0 || Ratio != 1.0; }
    // The zoomed picture's texts on black, and its three sprites.
    void DrawScaledBackground();
    // Shows the zoomed picture of `cells`' flags over `background`, each
    // layer moved down by `layerShift`, the onion skin from `previous`.
    void ShowScaled(const QImage& background, std::span<const int, LayerCount> layerShift,
                    const Frame* previous);

    Animation& Doc;
    const FrameStore& Frames;
    const Pictures& Images;
    Widgets& Ui;
    QImage Canvas;
    CellList CellsList;
    // Pictures 0 and 1, premultiplied once for fast drawing.
    std::array<QImage, 2> LedSprites;
    // The onion skin's sprite: picture 1 faint over picture 0.
    QImage DimmedSprite;
    // The stroke under way: its number (each stroke's own, so that two
    // strokes never merge into one undo step) and the state its first LED got.
    bool InStroke = false;
    int StrokeNumber = 0;
    std::optional<bool> StrokeLit;
    // Where the stroke's previous event was, in canvas coordinates; none
    // before its first.
    std::optional<QPointF> StrokePoint;
    // The view's scale and the screen's pixel ratio; at other than 1 and 1,
    // the zoomed picture's background (texts on black) and sprites (dark,
    // lit, dimmed), drawn at that size.
    double Zoom = 1.0;
    double Ratio = 1.0;
    QImage ScaledBackground;
    std::array<QImage, 3> ScaledSprites;
    // The undo step's name, made once: a toggle is the most frequent step.
    QString ToggleText;
};

} // namespace dover
