/*
 * Paints a frame's thumbnail: for each layer, left to right, a 4×4 block of dots lit in that
 * layer's colour or dark, as the frame's LED at that layer, row and column says.
 */
#include "editor/FrameThumbnail.h"

#include <QPainter>

#include <cstddef>

namespace dover::thumbnail {

void PaintLayers(QPainter& painter, const Frame& frame, QPoint topLeft) {
    for (int layer = 0; layer < LayerCount; ++layer) {
        const Rgb colour = LayerColour[static_cast<std::size_t>(layer)];
        const QColor lit(colour.r, colour.g, colour.b);
        // Each layer block takes LayerSide plus LayerGap: 3 × 3 + 2 = 11, plus 2, so 13 pixels a
        // layer.
        const int layerLeft = topLeft.x() + layer * (LayerSide + LayerGap);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const bool on = LedLit(frame, LedNumber(layer, row, column));
                painter.fillRect(layerLeft + column * DotPitch, topLeft.y() + row * DotPitch,
                                 DotSize, DotSize, on ? lit : DarkDot);
            }
        }
    }
}

} // namespace dover::thumbnail
