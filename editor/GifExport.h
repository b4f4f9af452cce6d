#pragma once

// Animated GIF files of the animation, each frame drawn as the compact
// playback canvas draws it (the LED sprites of the in-window playback picture,
// no text, so it draws without a display) or by the live 3D view, shown for
// the frame's effective duration. Used by Файл → Экспорт в GIF… and by the
// command line's --profile gif.

#include "dialogs/Dialogs.h"
#include "files/FileProblems.h"
#include "model/Frame.h"
#include "model/FrameTiming.h"
#include "model/LedAddressing.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace dover {

// The part of the playback canvas that holds the sprites, with a margin of 8
// pixels above and below: the compact canvas.
inline constexpr QRect CompactCanvasArea{0, 88, 224, 320};

// Draws one frame as the live 3D view shows it, `side` pixels square.
using FramePainter = std::function<QImage(const Frame& frame, int side)>;
// The side of the 3D view's pictures in a GIF of scale 1.
inline constexpr int View3DGifSide = 320;

// The compact playback canvas of any frame. The two LED sprites are decoded
// from the program's own resources when it is made.
class CompactCanvas {
public:
    CompactCanvas();

    // Why the sprites could not be had; empty when the canvas draws.
    const QString& Problem() const { return SpriteProblem; }
    // The frame on black, CompactCanvasArea of the playback canvas.
    QImage Draw(const Frame& frame) const;

private:
    std::array<QImage, 2> Sprites;
    CellList Cells;
    QString SpriteProblem;
};

// The GIF choices from the command line's --option words: "canvas" or "3d"
// (the drawing), "scale=N" (1 to 8), "loop" or "no-loop". Returns what is
// wrong with a word; empty when every word was taken.
QString ReadGifOptions(const QStringList& words, GifChoice& choice);

// Writes the animation `frames` (whole frames) as a GIF to `path`, each frame
// shown for its entry of `durations` (effective durations, one a frame),
// drawn as `choice` says: the compact canvas scaled by its factor, or the 3D
// view drawn by `view3D` at that many times View3DGifSide.
// The Failure (Unwritable) carries the reason; a failure leaves an earlier
// file at `path` as it was.
Expected<void> SaveAnimationGif(const QString& path, std::span<const std::uint8_t> frames,
                                std::span<const FrameDuration> durations, const GifChoice& choice,
                                const FramePainter& view3D = {});

} // namespace dover
