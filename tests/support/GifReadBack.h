#pragma once

// Reading a GIF file back with giflib, as a viewer shows it: every frame
// composed over the ones before, its delay, and the loop count. Tests that use
// it link GIF::GIF.
#include "model/LedAddressing.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace dover::test {

struct GifSource {
    QByteArray bytes;
    qsizetype at = 0;
};

inline int GifInputFrom(GifFileType* gif, GifByteType* into, int size) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const int take = int(std::min<qsizetype>(size, source->bytes.size() - source->at));
    std::memcpy(into, source->bytes.constData() + source->at, std::size_t(take));
    source->at += take;
    return take;
}

// What a GIF file holds, as a viewer shows it.
struct ReadBack {
    int width = 0;
    int height = 0;
    std::vector<std::vector<Rgb>> pictures; // every frame, composed
    std::vector<int> delays;                // hundredths
    int loops = -1;                         // repeats after the first; -1: no loop extension
};

inline ReadBack Decode(const QByteArray& bytes) {
    ReadBack back;
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifInputFrom, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        qWarning("giflib: %s", GifErrorString(gif ? gif->Error : error));
        DGifCloseFile(gif, &error);
        return back;
    }
    back.width = gif->SWidth;
    back.height = gif->SHeight;
    std::vector<Rgb> canvas(std::size_t(back.width * back.height));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        back.delays.push_back(control.DelayTime);
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                back.loops = data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
                canvas[std::size_t((d.Top + y) * back.width + d.Left + x)] = {c.Red, c.Green,
                                                                              c.Blue};
            }
        }
        back.pictures.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return back;
}

} // namespace dover::test
