/*
 * Renders an animation as an animated GIF. CompactCanvas loads the two LED sprites once and draws
 * each frame on black, cropped to the sprite area. ReadGifOptions turns command-line words into a
 * GifChoice. SaveAnimationGif checks its inputs, then picks the canvas or the supplied 3D painter
 * and sizes the GIF from the first picture. It hands GifWriter a draw callback that quantises a
 * frame to the palette and reuses the last result when a frame equals the previous one.
 */
#include "editor/GifExport.h"

#include "editor/LayerCanvas.h"
#include "editor/Pictures.h"
#include "files/GifWriter.h"

#include <QCoreApplication>

#include <cstring>

namespace dover {

namespace {

// Gives tr() the dover::GifExport translation context for this file's messages.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::GifExport)
};

constexpr int LargestScale = 8;

// An RGB picture as indices into the GIF palette.
std::vector<std::uint8_t> Indexed(const QImage& picture) {
    // RGB888 scan lines are padded to four bytes. Copying only width × 3 bytes per row packs them
    // tightly: a 5-pixel row gives 15 bytes, not 16.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(packed.data() + static_cast<std::size_t>(y) * rowBytes, rgb.constScanLine(y),
                    rowBytes);
    }
    return QuantisedPicture(packed);
}

} // namespace

CompactCanvas::CompactCanvas() : Cells(LayerCanvasCells()) {
    const char* resources[] = {":/pictures/led_off.png", ":/pictures/led_on.png"};
    for (std::size_t i = 0; i < Sprites.size(); ++i) {
        QString problem;
        // Only the first failing sprite's reason is kept.
        Sprites[i] = LoadCarriedPng(QString::fromLatin1(resources[i]), true, &problem)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (Sprites[i].isNull() && SpriteProblem.isEmpty()) {
            SpriteProblem = Texts::tr("картинка светодиода не читается: %1").arg(problem);
        }
    }
}

QImage CompactCanvas::Draw(const Frame& frame) const {
    QImage canvas(LayerCanvasWidth, LayerCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // Draw works on a copy, so it stays const and the stored cells keep their lit flags unset.
    CellList cells = Cells;
    LoadLitFlags(frame, cells);
    DrawCellSprites(canvas, cells, Sprites, PlaybackLayerShift);
    return canvas.copy(CompactCanvasArea);
}

QString ReadGifOptions(const QStringList& words, GifChoice& choice) {
    for (const QString& word : words) {
        if (word == QLatin1String("canvas")) {
            choice.Drawing = GifDrawing::Canvas;
        } else if (word == QLatin1String("3d")) {
            choice.Drawing = GifDrawing::View3D;
        } else if (word == QLatin1String("loop") || word == QLatin1String("no-loop")) {
            // Each word overwrites Loop, so the later of "loop" and "no-loop" wins.
            choice.Loop = word == QLatin1String("loop");
        } else if (word.startsWith(QLatin1String("scale="))) {
            bool number = false;
            // mid(6) is the text after "scale="; "scale=0", "scale=9" or "scale=x" are refused,
            // quoting that text.
            const int scale = word.mid(6).toInt(&number);
            if (!number || scale < 1 || scale > LargestScale) {
                return Texts::tr("масштаб GIF — целое число от 1 до %1, а не «%2»")
                    .arg(LargestScale)
                    .arg(word.mid(6));
            }
            choice.Scale = scale;
        } else {
            return Texts::tr("у GIF нет параметра %1 (есть canvas, 3d, scale=N, loop, no-loop)")
                .arg(word);
        }
    }
    return {};
}

Expected<void> SaveAnimationGif(const QString& path, std::span<const std::uint8_t> frames,
                                std::span<const FrameDuration> durations, const GifChoice& choice,
                                const FramePainter& view3D) {
    const auto refused = [](QString why) {
        return Failure::Because(FileProblem::Unwritable, std::move(why));
    };
    // Bytes past the last whole frame are ignored, so two and a half frames' worth count as 2.
    const std::size_t count = frames.size() / FrameBytes;
    if (count == 0 || durations.size() != count) {
        return refused(Texts::tr("кадров %1, длительностей %2").arg(count).arg(durations.size()));
    }
    // The clamp keeps any Scale from 1 to 8, whatever set it.
    const int scale = std::clamp(choice.Scale, 1, LargestScale);
    // The canvas is made even for 3D drawing; its Problem is checked only for Canvas drawing.
    CompactCanvas canvas;
    if (choice.Drawing == GifDrawing::View3D && !view3D) {
        return refused(Texts::tr("живого 3D-вида для GIF в этой версии нет"));
    }
    if (choice.Drawing == GifDrawing::Canvas && !canvas.Problem().isEmpty()) {
        return refused(canvas.Problem());
    }
    const auto frameAt = [&](std::size_t index) {
        Frame frame;
        std::memcpy(frame.data(), frames.data() + index * FrameBytes, FrameBytes);
        return frame;
    };
    const auto picture = [&](std::size_t index) {
        if (choice.Drawing == GifDrawing::View3D) {
            return view3D(frameAt(index), View3DGifSide * scale);
        }
        const QImage drawn = canvas.Draw(frameAt(index));
        // Scaling multiplies the 224×320 crop, so scale 2 gives 448×640 pictures.
        return scale == 1 ? drawn : drawn.scaled(drawn.size() * scale);
    };
    // The first picture fixes the GIF's width and height.
    const QImage first = picture(0);
    GifAnimation gif;
    gif.width = first.width();
    gif.height = first.height();
    const std::span<const Rgb> palette = GifPalette();
    gif.palette.assign(palette.begin(), palette.end());
    gif.durations.assign(durations.begin(), durations.end());
    gif.loops = choice.Loop ? 0 : 1;
    // A frame like the one before is not drawn again.
    std::optional<Frame> last;
    std::vector<std::uint8_t> lastPicture;
    // The callback holds last, lastPicture and the pictures by reference, so it is valid only
    // until this function returns; SaveGifFile is called before then.
    gif.draw = [&](std::size_t index) {
        const Frame frame = frameAt(index);
        // An empty optional compares unequal to any frame, so the first call draws.
        if (frame != last) {
            lastPicture = Indexed(picture(index));
            last = frame;
        }
        return lastPicture;
    };
    return SaveGifFile(path, gif);
}

} // namespace dover
