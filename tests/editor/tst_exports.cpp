// Файл → Экспорт…, Импорт… and Экспорт в GIF… through the real window with
// scripted dialogs: what each dialog is offered and previews, the files
// written (against the golden files of the profiles, and a GIF read back with
// giflib against the playback canvas the window draws), the choice kept in
// the project, and the questions before a file of someone else's goes or
// unsaved work is dropped.
#include "EditorFixture.h"
#include "device/ArduinoSketch.h"
#include "editor/GifExport.h"
#include "files/ExportProfiles.h"
#include "files/GifWriter.h"
#include "files/ProjectFormat.h"
#include "preview/CubeView.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/GifReadBack.h"
#include "tests/support/TestFiles.h"

using namespace dover;
using namespace dover::test;

namespace {

QByteArray Golden(const QString& name) {
    return ReadFile(QFINDTESTDATA(QStringLiteral("../files/data/profiles/") + name));
}

// The frames of the golden wave.444, lasting 100, 250 and 65535 ms.
void LoadWave(Editor& editor) {
    const QByteArray wave = Golden("wave.444");
    Inside(editor.App)
        .Frames.ReplaceFrames(FrameBuffer(wave.begin(), wave.end()), {100, 250, 65535});
    Inside(editor.App).Display.ShowFrame();
}

int ProfileIndex(const char* id) {
    const std::span<const ExportProfile> profiles = ExportProfiles();
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (QLatin1StringView(profiles[i].id) == QLatin1StringView(id)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString FirstLines(const QByteArray& text, int lines) {
    return QString::fromUtf8(text).section(u'\n', 0, lines - 1);
}

// The picture as the GIF's palette holds it.
std::vector<Rgb> InGifColours(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> packed;
    for (int y = 0; y < rgb.height(); ++y) {
        packed.insert(packed.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    }
    std::vector<Rgb> colours;
    for (std::uint8_t index : QuantisedPicture(packed)) {
        colours.push_back(GifPalette()[index]);
    }
    return colours;
}

} // namespace

Q_DECLARE_METATYPE(dover::GifDrawing)

class TestExports : public EditorTestCase {
    Q_OBJECT

private slots:
    // The dialog lists every profile with the options it offers and previews
    // the output's first lines; the file is the profile's output, byte for
    // byte, named after the file; the choice is offered next time and kept in
    // the project.
    void exportWritesTheChosenProfile() {
        QTemporaryDir dir;
        LoadWave(*Ed);
        const int h = ProfileIndex("h");
        const unsigned all = (LayoutOptions | ExportOption::Durations).toInt();
        Ed->Dialogs.ExportAnswers << ExportDialogChoice{h, all};
        Ed->Dialogs.SavePaths << dir.filePath("wave");
        Inside(Ed->App).Actions.Find("&Экспорт…")->trigger();

        QCOMPARE(Ed->Dialogs.Exports.size(), 1);
        const AskedExport& asked = Ed->Dialogs.Exports.first();
        QCOMPARE(asked.Profiles.size(), static_cast<qsizetype>(ExportProfiles().size()));
        QCOMPARE(asked.Preset, (ExportDialogChoice{0, CTableProfile().defaults.toInt()}));
        QCOMPARE(asked.Profiles[h].Options.size(), 4);
        QCOMPARE(asked.Profiles[ProfileIndex("asm")].Options.size(), 3);
        QVERIFY2(asked.PresetPreview.startsWith(QStringLiteral("#include <avr/pgmspace.h>")),
                 qPrintable(asked.PresetPreview));
        QCOMPARE(asked.AnswerPreview.section(u'\n', 0, 1), FirstLines(Golden("h-all.h"), 2));
        QCOMPARE(Ed->Dialogs.FileDialogs.last().Filter.endsWith(QStringLiteral("(*.h)")), true);
        QCOMPARE(ReadFile(dir.filePath("wave.h")), Golden("h-all.h"));
        QCOMPARE(Inside(Ed->App).Ui.Message(), QStringLiteral("Экспортировано: wave.h"));

        // Offered again, and saved with the project.
        Inside(Ed->App).Actions.Find("&Экспорт…")->trigger();
        QCOMPARE(Ed->Dialogs.Exports.last().Preset, (ExportDialogChoice{h, all}));
        Ed->Dialogs.SavePaths << dir.filePath("wave.d444");
        Inside(Ed->App).Files.SaveAnimationAs();
        const ProjectRead read = ReadProjectFile(dir.filePath("wave.d444"));
        QCOMPARE(read->exportProfile, QStringLiteral("h"));
        QCOMPARE(read->exportOptions.toInt(), all);
    }

    // The preview names the table as the file written to the path offered
    // does, in every profile that names one: after the animation's own file
    // (.444 or project) or, with none, after the project's name.
    void previewNamesTheTableAsTheFile_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("file"); // the animation's file, or empty: named "wave"
        for (const char* profile : {"c", "h", "words", "asm", "db"}) {
            QTest::addRow("%s, wave.444", profile) << profile << "wave.444";
            QTest::addRow("%s, wave.d444", profile) << profile << "wave.d444";
            QTest::addRow("%s, no file", profile) << profile << QString();
        }
    }
    void previewNamesTheTableAsTheFile() {
        QFETCH(QString, profile);
        QFETCH(QString, file);
        QTemporaryDir dir;
        LoadWave(*Ed);
        if (file.isEmpty()) {
            ProjectSettings settings = Inside(Ed->App).Document.Settings();
            settings.Name = QStringLiteral("wave");
            Inside(Ed->App).Document.SetSettings(settings);
        } else {
            Ed->Dialogs.SavePaths << dir.filePath(file);
            Ed->Dialogs.Answers << QMessageBox::Yes; // a .444 without the durations
            Inside(Ed->App).Files.SaveAnimationAs();
            QCOMPARE(Inside(Ed->App).Files.CurrentFile(), dir.filePath(file));
        }
        const int index = ProfileIndex(profile.toLatin1().constData());
        const QString extension =
            QString::fromLatin1(ExportProfiles()[std::size_t(index)].extension);
        const QString written = dir.filePath(QStringLiteral("wave.") + extension);
        Ed->Dialogs.ExportAnswers << ExportDialogChoice{index, 0};
        Ed->Dialogs.SavePaths << written;
        Inside(Ed->App).Exports.ExportAnimation();
        QCOMPARE(Ed->Dialogs.FileDialogs.last().Preset,
                 file.isEmpty() ? QStringLiteral("wave.") + extension : written);
        const QString preview = Ed->Dialogs.Exports.last().AnswerPreview;
        QVERIFY2(preview.contains(QStringLiteral("effect_wave")), qPrintable(preview));
        QVERIFY2(!preview.contains(QStringLiteral("effect_wave") + extension.front()),
                 qPrintable(preview));
        QVERIFY(QString::fromUtf8(ReadFile(written)).contains(QStringLiteral("effect_wave")));
        const QStringList previewLines = preview.split(u'\n');
        const QStringList fileLines = QString::fromUtf8(ReadFile(written)).split(u'\n');
        QCOMPARE(previewLines.mid(0, previewLines.size() - 1),
                 fileLines.mid(0, previewLines.size() - 1));
    }

    // Frames that follow the frame time are exported as the editor plays them.
    void exportedDurationsAreThePlayedOnes() {
        QTemporaryDir dir;
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        Inside(Ed->App).Edits.InsertEmptyFrame();
        Inside(Ed->App).Frames.SetDurations(1, 1, 300);
        Ed->Dialogs.ExportAnswers << ExportDialogChoice{ProfileIndex("h"), 0x8};
        Ed->Dialogs.SavePaths << dir.filePath("t.h");
        Inside(Ed->App).Exports.ExportAnimation();
        QVERIFY(ReadFile(dir.filePath("t.h")).contains("_ms[] PROGMEM = {\n    45, 300,\n}"));
    }

    // A file the export profiles did not write is replaced only after a
    // question; one they wrote goes without one.
    void exportAsksBeforeAForeignFileGoes_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addRow("hand-written, kept")
            << QByteArray("int x;\n") << true << int(QMessageBox::No);
        QTest::addRow("hand-written, replaced")
            << QByteArray("int x;\n") << true << int(QMessageBox::Yes);
        QTest::addRow("our own") << Golden("h-default.h") << false << int(QMessageBox::No);
    }
    void exportAsksBeforeAForeignFileGoes() {
        QFETCH(QByteArray, existing);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("x.h"), existing));
        LoadWave(*Ed);
        Ed->Dialogs.Answers << QMessageBox::StandardButton(answer);
        Ed->Dialogs.ExportAnswers << ExportDialogChoice{ProfileIndex("h"), 0};
        Ed->Dialogs.SavePaths << dir.filePath("x.h");
        Inside(Ed->App).Exports.ExportAnimation();
        QCOMPARE(Ed->Dialogs.Asked.size(), asked ? 1 : 0);
        const bool replaced = !asked || answer == QMessageBox::Yes;
        QCOMPARE(ReadFile(dir.filePath("x.h")) != existing, replaced);
    }

    // Импорт…: after the question about unsaved work, the table becomes a
    // new animation, unsaved, with no file; of several arrays the user picks
    // one, and cancelling the pick changes nothing.
    void importPicksOneOfSeveralArrays_data() {
        QTest::addColumn<std::optional<int>>("pick");
        QTest::addRow("the second") << std::optional<int>(1);
        QTest::addRow("cancelled") << std::optional<int>();
    }
    void importPicksOneOfSeveralArrays() {
        QFETCH(std::optional<int>, pick);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("two.c"),
                          "const char a[] = {1,2,3,4,5,6,7,8};\n"
                          "const char b[] = {0x81,0,0,0,0,0,0,0x18, 0,0,0,0,0,0,0,0};\n"));
        Inside(Ed->App).Edits.FillFrame();
        Ed->Dialogs.Answers << QMessageBox::Discard;
        Ed->Dialogs.OpenPaths << dir.filePath("two.c");
        Ed->Dialogs.ItemAnswers << pick;
        Inside(Ed->App).Actions.Find("&Импорт…")->trigger();
        QCOMPARE(Ed->Dialogs.Asked.size(), 1); // the unsaved work
        QCOMPARE(Ed->Dialogs.Lists.size(), 1);
        const QStringList items = Ed->Dialogs.Lists.first().Items;
        QCOMPARE(items.size(), 2);
        QVERIFY2(items[0].startsWith(QStringLiteral("a (строка 1)")), qPrintable(items[0]));
        QVERIFY2(items[1].contains(QStringLiteral("2 кадра")), qPrintable(items[1]));
        if (!pick) {
            QCOMPARE(Ed->CurrentBytes(), (Frame{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
            return;
        }
        QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{2});
        QCOMPARE(Inside(Ed->App).Frames.FrameAt(0), (Frame{0x81, 0, 0, 0, 0, 0, 0, 0x18}));
        QVERIFY(Inside(Ed->App).Files.CurrentFile().isEmpty());
        QCOMPARE(Inside(Ed->App).Ui.Title(), QStringLiteral("Dover 4V4I4*"));
        QVERIFY(Inside(Ed->App).Files.HasUnsavedChanges());
        QVERIFY(!Inside(Ed->App).History.canUndo());
        QCOMPARE(Inside(Ed->App).Files.Settings().Name, QStringLiteral("two"));
    }

    // An export that holds durations comes back with them, as the frames' own.
    void importKeepsTheDurations() {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("wave.h"), Golden("h-all.h")));
        Ed->Dialogs.OpenPaths << dir.filePath("wave.h");
        Inside(Ed->App).Files.ImportAnimation();
        QCOMPARE(Ed->Dialogs.Told.size(), 0);
        const auto durations = Inside(Ed->App).Frames.AllDurations();
        QCOMPARE(std::vector<FrameDuration>(durations.begin(), durations.end()),
                 (std::vector<FrameDuration>{100, 250, 65535}));
        const QByteArray wave = Golden("wave.444");
        QVERIFY(std::ranges::equal(Inside(Ed->App).Frames.AllBytes(),
                                   std::span(reinterpret_cast<const std::uint8_t*>(wave.data()),
                                             std::size_t(wave.size()))));
        QCOMPARE(Inside(Ed->App).Files.Settings().ProfileId, QStringLiteral("h"));
    }

    // A table that does not say its layout is read as the user says it was
    // exported; one that says it is not asked about; cancelling changes nothing.
    void importAsksTheLayout_data() {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<std::optional<unsigned>>("answer");
        QTest::addColumn<int>("offered"); // how many options were offered; 0: not asked
        QTest::addColumn<bool>("withDurations");
        const unsigned every = static_cast<unsigned>(LayoutOptions.toInt());
        const unsigned durations = static_cast<unsigned>(ExportOption::Durations);
        QTest::addRow("c, every option") << "c-all.c" << std::optional(every) << 3 << false;
        QTest::addRow("asm, every option") << "asm-all.asm" << std::optional(every) << 3 << false;
        QTest::addRow("bin, every option and the durations")
            << "bin-all.bin" << std::optional(every | durations) << 4 << true;
        QTest::addRow("c, cancelled") << "c-all.c" << std::optional<unsigned>() << 3 << false;
        QTest::addRow("h says its own") << "h-all.h" << std::optional<unsigned>() << 0 << true;
    }
    void importAsksTheLayout() {
        QFETCH(QString, golden);
        QFETCH(std::optional<unsigned>, answer);
        QFETCH(int, offered);
        QFETCH(bool, withDurations);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wave.") + golden.section(u'.', -1));
        QVERIFY(WriteFile(path, Golden(golden)));
        Ed->Dialogs.OpenPaths << path;
        Ed->Dialogs.ImportOptionAnswers << answer;
        Inside(Ed->App).Files.ImportAnimation();
        QCOMPARE(Ed->Dialogs.ImportOptions.size(), offered > 0 ? 1 : 0);
        if (offered > 0) {
            QCOMPARE(Ed->Dialogs.ImportOptions.first().size(), offered);
        }
        if (offered > 0 && !answer) {
            QCOMPARE(Inside(Ed->App).Frames.FrameCount(), std::size_t{1});
            QCOMPARE(Ed->CurrentBytes(), Frame{});
            return;
        }
        QCOMPARE(Ed->Dialogs.Told.size(), 0);
        const QByteArray wave = Golden("wave.444");
        QVERIFY(std::ranges::equal(Inside(Ed->App).Frames.AllBytes(),
                                   std::span(reinterpret_cast<const std::uint8_t*>(wave.data()),
                                             std::size_t(wave.size()))));
        QCOMPARE(Inside(Ed->App).Frames.HasOwnDurations(), withDurations);
    }

    // The GIF: one picture a frame, as the in-window playback or the live 3D
    // view draws it, scaled; each frame's delay its played duration in
    // hundredths; looping or not.
    void gifFromTheWindow_data() {
        QTest::addColumn<GifDrawing>("drawing");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("loop");
        QTest::addRow("canvas, looping") << GifDrawing::Canvas << 1 << true;
        QTest::addRow("canvas twice the size, once") << GifDrawing::Canvas << 2 << false;
        QTest::addRow("3D view") << GifDrawing::View3D << 1 << true;
    }
    void gifFromTheWindow() {
        QFETCH(GifDrawing, drawing);
        QFETCH(int, scale);
        QFETCH(bool, loop);
        QTemporaryDir dir;
        const std::vector<std::uint8_t> frames = {0x01, 0,    0, 0, 0, 0, 0,    0x80, //
                                                  0xFF, 0xFF, 0, 0, 0, 0, 0,    0,
                                                  0,    0,    0, 0, 0, 0, 0xF0, 0x0F};
        Inside(Ed->App).Frames.ReplaceFrames(FrameBuffer(frames.begin(), frames.end()),
                                             {250, FollowsFrameTime, FollowsFrameTime});
        Inside(Ed->App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        const GifChoice choice{drawing, scale, loop};
        Ed->Dialogs.GifAnswers << choice;
        Ed->Dialogs.SavePaths << dir.filePath("anim");
        Inside(Ed->App).Actions.Find("Экспорт в &GIF…")->trigger();
        QCOMPARE(Ed->Dialogs.Told.size(), 0);
        const ReadBack back = Decode(ReadFile(dir.filePath("anim.gif")));
        const QSize size = drawing == GifDrawing::Canvas ? CompactCanvasArea.size() * scale
                                                         : QSize(320, 320) * scale;
        QCOMPARE(QSize(back.width, back.height), size);
        QCOMPARE(back.delays, (std::vector<int>{25, 5, 5}));
        QCOMPARE(back.loops, loop ? 0 : -1);
        QCOMPARE(back.pictures.size(), std::size_t{3});

        if (drawing == GifDrawing::Canvas) {
            // The same frames played in the window.
            Inside(Ed->App).Frames.SetCurrentIndex(0);
            Inside(Ed->App).Display.ShowFrame();
            Ed->Press(PlayButton);
            for (std::size_t f = 0; f < 3; ++f) {
                Inside(Ed->App).Player.PlaybackTick();
                const QImage played = Inside(Ed->App).Ui.CanvasPicture().copy(CompactCanvasArea);
                QVERIFY2(back.pictures[f] == InGifColours(played.scaled(played.size() * scale)),
                         qPrintable(QString::number(f)));
            }
            Ed->Press(PlayButton);
        } else {
            // The same frames in the live view, as it paints itself.
            CubeView view;
            view.resize(size);
            for (std::size_t f = 0; f < 3; ++f) {
                Frame frame;
                std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(8 * f), 8, frame.begin());
                view.ShowFrame(frame);
                QVERIFY2(back.pictures[f] == InGifColours(view.grab().toImage()),
                         qPrintable(QString::number(f)));
            }
        }
        QCOMPARE(Ed->Dialogs.Gifs.last(), GifChoice());
        // Offered again as chosen.
        Inside(Ed->App).Exports.ExportGif();
        QCOMPARE(Ed->Dialogs.Gifs.last(), choice);
    }

    // Экспорт скетча Arduino…: a folder is asked for; the sketch written into
    // it is the generator's for the played durations; a sketch folder already
    // there is written into only after a yes, and cancelling writes nothing.
    void arduinoSketch() {
        QTemporaryDir dir;
        LoadWave(*Ed);
        QAction* action = Inside(Ed->App).Actions.Find("Экспорт скетча &Arduino…");
        action->trigger(); // cancelled
        QCOMPARE(Ed->Dialogs.FileDialogs.last(),
                 (ShownFileDialog{FileDialogKind::Folder, "Экспорт скетча Arduino", "", ""}));
        QVERIFY(QDir(dir.path()).isEmpty());

        Ed->Dialogs.FolderPaths << dir.path();
        action->trigger();
        QCOMPARE(Ed->Dialogs.Told.size(), 0);
        const QByteArray wave = Golden("wave.444");
        const std::vector<std::uint8_t> frames(wave.begin(), wave.end());
        const std::vector<FrameDuration> durations{100, 250, 65535};
        const ArduinoSketch made = MakeArduinoSketch(
            {QString(), DefaultHardwareProfile(), frames, durations, QString(), QString()});
        QCOMPARE(made.name, QStringLiteral("cube"));
        for (const SketchFile& file : made.files) {
            QCOMPARE(ReadFile(QDir(dir.path()).filePath(file.path)), file.text);
        }
        QCOMPARE(Inside(Ed->App).Ui.Message(), QStringLiteral("Экспортировано: cube/cube.ino"));

        const QString ino = dir.filePath("cube/cube.ino");
        QVERIFY(WriteFile(ino, "mine"));
        Ed->Dialogs.FolderPaths << dir.path() << dir.path();
        Ed->Dialogs.Answers << QMessageBox::No << QMessageBox::Yes;
        action->trigger();
        QCOMPARE(Ed->Dialogs.Asked.size(), 1);
        QVERIFY(
            Ed->Dialogs.Asked.last().Text.contains(QDir::toNativeSeparators(dir.filePath("cube"))));
        QCOMPARE(ReadFile(ino), QByteArray("mine"));
        action->trigger();
        QCOMPARE(ReadFile(ino), made.files.front().text);
    }
};

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
