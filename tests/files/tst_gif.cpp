// The GIF writer, checked by reading its files back with giflib: the frame
// count, each frame's delay, the loop count and every pixel of every frame
// (the frames after the first are stored as the rectangle that changed).
#include "files/GifWriter.h"
#include "tests/support/GifReadBack.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dover;
using dover::test::Decode;
using dover::test::ReadBack;

namespace {

// Three colours on a 7 x 5 picture: a dot that moves, then stays.
GifAnimation Moving() {
    // The frames are 7 x 5 = 35 palette indices. Frame one lights only pixel 0 in red. Frame two
    // clears it and sets row 3, column 5 (index 26) to cyan and the last pixel (row 4, column 6,
    // index 34) to red.
    GifAnimation animation;
    animation.width = 7;
    animation.height = 5;
    animation.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 255}};
    std::vector<std::uint8_t> first(35, 0);
    first[0] = 1;
    std::vector<std::uint8_t> second = first;
    second[0] = 0;
    second[3 * 7 + 5] = 2;
    second[4 * 7 + 6] = 1;
    // The third frame repeats the second, so nothing changes between them, yet it must still read
    // back as a whole picture.
    animation.frames = {first, second, second};
    // These durations read back as 10, 2 and 6554 hundredths: 14 ms is raised to the two-hundredth
    // floor and 65535 ms rounds 655.35 up.
    animation.durations = {100, 14, 65535};
    return animation;
}

// This expands a frame's indices into the RGB pixels that Decode is expected to return, one per
// index, in the same row-major order.
std::vector<Rgb> Colours(const GifAnimation& animation, std::size_t frame) {
    std::vector<Rgb> colours;
    for (std::uint8_t index : animation.frames[frame]) {
        colours.push_back(animation.palette[index]);
    }
    return colours;
}

} // namespace

class TestGif : public QObject {
    Q_OBJECT

private slots:
    void delays_data() {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("hundredths");
        // 1 ms and 24 ms both give 2 hundredths, so no delay is written shorter than 2 even when
        // rounding would give 0.
        QTest::addRow("1 ms, the shortest") << 1 << 2;
        QTest::addRow("24 ms") << 24 << 2;
        // Halves round up: 25 ms is 2.5 hundredths and gives 3, and 105 ms is 10.5 and gives 11,
        // while 104 ms is 10.4 and gives 10.
        QTest::addRow("25 ms rounds up") << 25 << 3;
        QTest::addRow("100 ms") << 100 << 10;
        QTest::addRow("104 ms rounds down") << 104 << 10;
        QTest::addRow("105 ms rounds up") << 105 << 11;
        QTest::addRow("65535 ms") << 65535 << 6554;
    }
    void delays() {
        QFETCH(int, milliseconds);
        QFETCH(int, hundredths);
        QCOMPARE(GifDelay(FrameDuration(milliseconds)), hundredths);
    }

    // Colours of the pictures land on their own entry, or on the nearest one.
    void quantise_data() {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("pr");
        QTest::addColumn<int>("pg");
        QTest::addColumn<int>("pb");
        QTest::addRow("black") << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::addRow("white") << 255 << 255 << 255 << 255 << 255 << 255;
        QTest::addRow("cyan, layer A") << 0 << 255 << 255 << 0 << 255 << 255;
        QTest::addRow("yellow, layer C") << 255 << 255 << 0 << 255 << 255 << 0;
        QTest::addRow("a shade of red") << 200 << 30 << 20 << 204 << 51 << 0;
        QTest::addRow("mid grey, between the cube's") << 128 << 128 << 128 << 131 << 131 << 131;
        QTest::addRow("near grey") << 60 << 62 << 58 << 62 << 62 << 62;
    }
    void quantise() {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(int, pr);
        QFETCH(int, pg);
        QFETCH(int, pb);
        // The single pixel is passed as a 3-byte RGB buffer. QuantisedPicture must therefore
        // return one index per three bytes, and the check below relies on that.
        const std::uint8_t pixel[3] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        const std::vector<std::uint8_t> index = QuantisedPicture(pixel);
        QCOMPARE(index.size(), std::size_t(1));
        // The test compares the colour the index selects from the fixed palette, not the index
        // itself, so the palette's ordering can change without breaking these rows.
        const Rgb found = GifPalette()[index[0]];
        QCOMPARE((QList<int>{found.r, found.g, found.b}), (QList<int>{pr, pg, pb}));
    }

    // The loop extension counts the repeats after the first time; one time
    // needs none.
    void readBack_data() {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("repeats");
        QTest::addRow("for ever") << 0 << 0;
        QTest::addRow("once") << 1 << -1;
        QTest::addRow("three times") << 3 << 2;
    }
    void readBack() {
        QFETCH(int, loops);
        QFETCH(int, repeats);
        GifAnimation animation = Moving();
        animation.loops = loops;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("moving.gif"));
        // An empty message means the save succeeded. Any failure text is shown in the comparison
        // output.
        QCOMPARE(SaveGifFile(path, animation).message(), QString());
        const ReadBack back = Decode(test::ReadFile(path));
        QCOMPARE(back.width, 7);
        QCOMPARE(back.height, 5);
        // These are Moving's durations after the rounding checked in delays: 100 ms gives 10, 14
        // ms gives 2 and 65535 ms gives 6554.
        QCOMPARE(back.delays, (std::vector<int>{10, 2, 6554}));
        QCOMPARE(back.loops, repeats);
        QCOMPARE(back.pictures.size(), std::size_t(3));
        for (std::size_t f = 0; f < 3; ++f) {
            QVERIFY2(back.pictures[f] == Colours(animation, f), qPrintable(QString::number(f)));
        }
        // The listing includes hidden files, so any temporary file left beside the result would
        // make this fail. Only the finished file may remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"moving.gif"});
    }

    // RGB pictures quantised to the fixed palette, a full 256 colours.
    void quantisedPictures() {
        GifAnimation animation;
        animation.width = 16;
        animation.height = 16;
        animation.palette.assign(GifPalette().begin(), GifPalette().end());
        std::vector<std::uint8_t> rgb;
        // Every palette entry appears once, in palette order, as a 16 x 16 picture of 256 RGB
        // pixels.
        for (int i = 0; i < 256; ++i) {
            const Rgb c = GifPalette()[std::size_t(i)];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
        animation.frames = {QuantisedPicture(rgb)};
        animation.durations = {40};
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Writing to an in-memory buffer exercises WriteGif without a file, and its result is only
        // a success flag.
        QVERIFY(WriteGif(buffer, animation));
        const ReadBack back = Decode(buffer.data());
        QCOMPARE(back.pictures.size(), std::size_t(1));
        // Each exact palette colour must quantise to an index that reads back as the same colour,
        // pixel for pixel, across all 256 entries.
        QVERIFY(back.pictures[0] == std::vector<Rgb>(GifPalette().begin(), GifPalette().end()));
    }

    // What is no animation is refused with a reason, and no file is left.
    void refused_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("problem");
        QTest::addRow("no frames") << "frames"
                                   << "кадров 0";
        QTest::addRow("a duration missing") << "durations"
                                            << "длительностей 2";
        QTest::addRow("zero width") << "width"
                                    << "размер картинки";
        QTest::addRow("a frame of the wrong size") << "pixels"
                                                   << "точек";
        QTest::addRow("an index past the palette") << "index"
                                                   << "вне палитры";
        QTest::addRow("an empty palette") << "palette"
                                          << "в палитре 0";
    }
    void refused() {
        QFETCH(QString, fault);
        QFETCH(QString, problem);
        // Each row starts from the valid Moving animation and breaks exactly one thing, so the
        // expected reason can be told apart.
        GifAnimation animation = Moving();
        if (fault == QLatin1String("frames")) {
            animation.frames.clear();
            animation.durations.clear();
        } else if (fault == QLatin1String("durations")) {
            // This leaves three frames with only two durations.
            animation.durations.pop_back();
        } else if (fault == QLatin1String("width")) {
            animation.width = 0;
        } else if (fault == QLatin1String("pixels")) {
            // Frame one is left with 34 pixels instead of 35.
            animation.frames[1].pop_back();
        } else if (fault == QLatin1String("index")) {
            // The palette has three entries, 0 to 2, so index 3 is one past its end.
            animation.frames[2][4] = 3;
        } else {
            animation.palette.clear();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.gif"));
        const QString failure = SaveGifFile(path, animation).message();
        // The check only needs the row's fragment to appear in the message, so the full wording
        // can change around it.
        QVERIFY2(failure.contains(problem), qPrintable(failure));
        // A refused save must leave the directory empty, hidden files included.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestGif)
#include "tst_gif.moc"
