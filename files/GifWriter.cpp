#include "files/GifWriter.h"

#include "files/ReplaceFile.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <memory>

namespace dover {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::GifWriter)
};

constexpr int CubeLevels = 6;
constexpr int CubeStep = 51; // 255 / 5
constexpr int GreyCount = 40;

std::array<Rgb, 256> MakePalette() {
    std::array<Rgb, 256> palette{};
    std::size_t at = 0;
    for (int r = 0; r < CubeLevels; ++r) {
        for (int g = 0; g < CubeLevels; ++g) {
            for (int b = 0; b < CubeLevels; ++b) {
                palette[at++] = {static_cast<std::uint8_t>(r * CubeStep),
                                 static_cast<std::uint8_t>(g * CubeStep),
                                 static_cast<std::uint8_t>(b * CubeStep)};
            }
        }
    }
    for (int i = 1; i <= GreyCount; ++i) {
        const auto grey =
            static_cast<std::uint8_t>((i * 255 + (GreyCount + 1) / 2) / (GreyCount + 1));
        palette[at++] = {grey, grey, grey};
    }
    return palette;
}

const std::array<Rgb, 256> Palette = MakePalette();

int Squared(int value) {
    return value * value;
}

int Distance(Rgb a, int r, int g, int b) {
    return Squared(a.r - r) + Squared(a.g - g) + Squared(a.b - b);
}

// The palette index of the grey nearest to each grey level.
std::array<std::uint8_t, 256> MakeGreyIndex() {
    std::array<std::uint8_t, 256> index{};
    for (int level = 0; level < 256; ++level) {
        int best = 0;
        for (int i = 0; i < 256; ++i) {
            const Rgb c = Palette[static_cast<std::size_t>(i)];
            if (c.r == c.g && c.g == c.b &&
                std::abs(c.r - level) <
                    std::abs(Palette[static_cast<std::size_t>(best)].r - level)) {
                best = i;
            }
        }
        index[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(best);
    }
    return index;
}

const std::array<std::uint8_t, 256> GreyIndex = MakeGreyIndex();

int OutputTo(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return WriteAll(*device, QByteArrayView(bytes, size)) ? size : 0;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// The smallest rectangle that holds every pixel of `frame` that differs from
// `before`; nothing differs: one pixel.
struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
};

Rectangle Changed(const GifAnimation& animation, const std::vector<std::uint8_t>& before,
                  const std::vector<std::uint8_t>& frame) {
    int left = animation.width;
    int right = -1;
    int top = animation.height;
    int bottom = -1;
    for (int y = 0; y < animation.height; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(animation.width);
        for (int x = 0; x < animation.width; ++x) {
            if (before[row + static_cast<std::size_t>(x)] !=
                frame[row + static_cast<std::size_t>(x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

std::size_t FrameCount(const GifAnimation& animation) {
    return animation.draw ? animation.durations.size() : animation.frames.size();
}

QString AnimationProblem(const GifAnimation& animation) {
    if (animation.width < 1 || animation.width > 65535 || animation.height < 1 ||
        animation.height > 65535) {
        return Texts::tr("размер картинки %1 × %2 не годится для GIF")
            .arg(animation.width)
            .arg(animation.height);
    }
    if (animation.palette.empty() || animation.palette.size() > 256) {
        return Texts::tr("в палитре %1 цветов, а GIF берёт от 1 до 256")
            .arg(animation.palette.size());
    }
    if (FrameCount(animation) == 0 || animation.durations.size() != FrameCount(animation)) {
        return Texts::tr("кадров %1, длительностей %2")
            .arg(FrameCount(animation))
            .arg(animation.durations.size());
    }
    if (animation.loops < 0 || animation.loops > 65536) {
        return Texts::tr("число повторов %1 вне пределов от 0 до 65536").arg(animation.loops);
    }
    return {};
}

// A picture that is not one of the animation's size and palette.
QString PictureProblem(const GifAnimation& animation, const std::vector<std::uint8_t>& frame) {
    const std::size_t pixels =
        static_cast<std::size_t>(animation.width) * static_cast<std::size_t>(animation.height);
    if (frame.size() != pixels) {
        return Texts::tr("в кадре %1 точек, а не %2").arg(frame.size()).arg(pixels);
    }
    if (*std::max_element(frame.begin(), frame.end()) >= animation.palette.size()) {
        return Texts::tr("в кадре есть цвет вне палитры");
    }
    return {};
}

// The looping extension, which says how many times the animation repeats
// after it was played once (0: for ever); an animation played once has none.
bool PutLoop(GifFileType* gif, int loops) {
    if (loops == 1) {
        return true;
    }
    static constexpr GifByteType Netscape[] = "NETSCAPE2.0";
    const int repeats = loops == 0 ? 0 : loops - 1;
    const GifByteType loop[3] = {1, static_cast<GifByteType>(repeats & 0xFF),
                                 static_cast<GifByteType>(repeats >> 8)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, Netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Frame `index`, `frame`, after `before` (the previous picture; ignored for
// the first frame).
bool PutFrame(GifFileType* gif, const GifAnimation& animation, std::size_t index,
              const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& before) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // the next frame draws its changes over this one
    control.UserInputFlag = false;
    control.DelayTime = GifDelay(animation.durations[index]);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    const Rectangle box = index == 0 ? Rectangle{0, 0, animation.width, animation.height}
                                     : Changed(animation, before, frame);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
            GIF_OK ||
        EGifPutImageDesc(gif, box.left, box.top, box.width, box.height, false, nullptr) != GIF_OK) {
        return false;
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(box.width));
    for (int y = box.top; y < box.top + box.height; ++y) {
        const auto start =
            frame.begin() + static_cast<std::ptrdiff_t>(y) * animation.width + box.left;
        std::copy(start, start + box.width, row.begin());
        if (EGifPutLine(gif, row.data(), box.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const Rgb> GifPalette() {
    return Palette;
}

std::vector<std::uint8_t> QuantisedPicture(std::span<const std::uint8_t> rgb) {
    std::vector<std::uint8_t> indices(rgb.size() / 3);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int r = rgb[3 * i];
        const int g = rgb[3 * i + 1];
        const int b = rgb[3 * i + 2];
        const int cube =
            ((r + CubeStep / 2) / CubeStep * CubeLevels + (g + CubeStep / 2) / CubeStep) *
                CubeLevels +
            (b + CubeStep / 2) / CubeStep;
        const int grey = GreyIndex[static_cast<std::size_t>((r + g + b) / 3)];
        const bool greyNearer = Distance(Palette[static_cast<std::size_t>(grey)], r, g, b) <
                                Distance(Palette[static_cast<std::size_t>(cube)], r, g, b);
        indices[i] = static_cast<std::uint8_t>(greyNearer ? grey : cube);
    }
    return indices;
}

int GifDelay(FrameDuration milliseconds) {
    return std::max(2, (milliseconds + 5) / 10);
}

Expected<void> WriteGif(QIODevice& device, const GifAnimation& animation) {
    const auto fail = [](const QString& why) -> Expected<void> {
        return Failure::Because(FileProblem::Unwritable, why);
    };
    if (const QString why = AnimationProblem(animation); !why.isEmpty()) {
        return fail(why);
    }
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&device, OutputTo, &error));
    if (!gif) {
        return fail(QString::fromUtf8(GifErrorString(error)));
    }
    // A palette of a power of two colours, as GIF keeps it.
    int colours = 2;
    while (colours < static_cast<int>(animation.palette.size())) {
        colours *= 2;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(colours), GifColorType{0, 0, 0});
    std::transform(animation.palette.begin(), animation.palette.end(), entries.begin(), [](Rgb c) {
        return GifColorType{c.r, c.g, c.b};
    });
    ColorMapObject* map = GifMakeMapObject(colours, entries.data());
    EGifSetGifVersion(gif.get(), true);
    bool written =
        map != nullptr &&
        EGifPutScreenDesc(gif.get(), animation.width, animation.height, 8, 0, map) == GIF_OK &&
        PutLoop(gif.get(), animation.loops);
    GifFreeMapObject(map);
    // A picture drawn on demand lives until the next one is written.
    std::vector<std::uint8_t> drawn;
    std::vector<std::uint8_t> drawnBefore;
    QString pictureProblem;
    for (std::size_t f = 0; written && f < FrameCount(animation); ++f) {
        if (animation.draw) {
            drawnBefore.swap(drawn);
            drawn = animation.draw(f);
        }
        const std::vector<std::uint8_t>& frame = animation.draw ? drawn : animation.frames[f];
        const std::vector<std::uint8_t>& before =
            animation.draw ? drawnBefore : animation.frames[f > 0 ? f - 1 : 0];
        pictureProblem = PictureProblem(animation, frame);
        written = pictureProblem.isEmpty() && PutFrame(gif.get(), animation, f, frame, before);
    }
    const int failure = gif->Error;
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &error) != GIF_OK) {
        written = false;
    }
    if (!pictureProblem.isEmpty()) {
        return fail(pictureProblem);
    }
    if (!written) {
        const QString reason = device.errorString();
        return fail(reason.isEmpty() || reason == QLatin1String("Unknown error")
                        ? QString::fromUtf8(GifErrorString(failure != 0 ? failure : error))
                        : reason);
    }
    return {};
}

Expected<void> SaveGifFile(const QString& path, const GifAnimation& animation) {
    Expected<void> written;
    Expected<void> replaced = ReplaceFile(path, [&](QIODevice& device) {
        written = WriteGif(device, animation);
        return static_cast<bool>(written);
    });
    // The writer's own words say more than the device's.
    return written.message().isEmpty() ? replaced : written;
}

} // namespace dover
