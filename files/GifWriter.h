#pragma once

// Animated GIF files from pictures that are already drawn (the animation as
// the canvas or the 3D view shows it): one picture a frame, shown for the
// frame's duration, looping. Written with giflib, through a new file that
// replaces the old one only once it is whole.
//
// The pictures have few colours, so they are given as palette indices, or as
// RGB that QuantisedPicture maps onto GifPalette(), a fixed palette of the
// 6 x 6 x 6 colour cube (which holds every layer colour exactly) and 40 greys.

#include "files/FileProblems.h"
#include "model/FrameTiming.h"
#include "model/LedAddressing.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QIODevice;

namespace dover {

struct GifAnimation {
    int width = 0;            // 1 to 65535 pixels
    int height = 0;           // 1 to 65535 pixels
    std::vector<Rgb> palette; // 1 to 256 colours
    // The pictures: width * height palette indices each, rows top first.
    std::vector<std::vector<std::uint8_t>> frames;
    // Or, for animations too long to hold every picture at once, nothing in
    // `frames` and each picture drawn by this when it is written.
    std::function<std::vector<std::uint8_t>(std::size_t frame)> draw;
    std::vector<FrameDuration> durations; // ms, 1 or more, one a frame
    int loops = 0;                        // times played, up to 65536; 0: for ever
};

// The fixed palette RGB pictures are reduced to: 256 colours.
std::span<const Rgb> GifPalette();
// An RGB picture (3 bytes a pixel) as indices into GifPalette(): each pixel
// its nearest colour there.
std::vector<std::uint8_t> QuantisedPicture(std::span<const std::uint8_t> rgb);
// A frame's delay as GIF stores it: hundredths of a second, the milliseconds
// rounded to the nearest, and at least 2 (viewers show shorter delays slower,
// as 10).
int GifDelay(FrameDuration milliseconds);

// Writes the animation; the Failure (Unwritable) says why when it is not one
// (see GifAnimation) or the device takes fewer bytes.
Expected<void> WriteGif(QIODevice& device, const GifAnimation& animation);
// Replaces the file at `path` with the animation (ReplaceFile); the Failure
// (Unwritable) carries the reason.
Expected<void> SaveGifFile(const QString& path, const GifAnimation& animation);

} // namespace dover
