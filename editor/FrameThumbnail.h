#pragma once

// A frame's thumbnail as the frame strip and the time view both draw it: the
// four layers A to D left to right, each 4×4 dots seen from above, the back
// row at the top; and the sizes and colours of the cells both draw it in
// (the thumbnail, then the frame's number and duration below it).

#include "model/Frame.h"
#include "model/LedAddressing.h"

#include <QColor>
#include <QPoint>

class QPainter;

namespace dover::thumbnail {

inline constexpr int DotSize = 2;
inline constexpr int DotPitch = 3;
inline constexpr int LayerSide = 3 * DotPitch + DotSize;
inline constexpr int LayerGap = 2;
// The layers' thumbnail.
inline constexpr int Width = LayerCount * LayerSide + (LayerCount - 1) * LayerGap;
inline constexpr int Height = LayerSide;
// Around the thumbnail and the texts, in a cell.
inline constexpr int Padding = 4;

// A cell's height: the thumbnail, then two lines of text.
constexpr int CellHeight(int thumbnailHeight, int lineHeight) {
    return Padding + thumbnailHeight + Padding + 2 * lineHeight + Padding;
}

inline constexpr QColor Background(0, 0, 0);
inline constexpr QColor SelectedFill(38, 64, 122);
inline constexpr QColor DarkDot(52, 52, 52);
inline constexpr QColor TextColour(200, 200, 200);
inline constexpr QColor CurrentFrame(255, 255, 255);
inline constexpr QColor PlayedMark(80, 220, 80);

// Draws the layers' thumbnail of `frame` with its top left corner at `topLeft`.
void PaintLayers(QPainter& painter, const Frame& frame, QPoint topLeft);

} // namespace dover::thumbnail
