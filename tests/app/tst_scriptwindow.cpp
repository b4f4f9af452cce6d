// Эффекты → Скрипт…: the window where an effect is written in JavaScript.
// Typing runs the script again once the pause is over and the miniature cube
// plays the new frames; an error is shown with its line marked; an endless
// loop is stopped while the editor goes on with its events; Вставить is one
// undo step; Ctrl+S keeps the script in the animation and a project keeps it
// through a save and an open; .js files open and save; every example the
// program carries runs and makes its committed frames.
#include "app/Application.h"
#include "editor/CodeEditor.h"
#include "files/ProjectFormat.h"
#include "script/EffectScript.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dover;
using namespace dover::test;

namespace {

// A started editor with the script window open and its first run done.
struct Editor {
    QTemporaryDir Folder;
    ScriptedDialogs Questions;
    std::unique_ptr<Application> App;

    Editor() {
        QDir::setCurrent(Folder.path());
        App = std::make_unique<Application>(Questions);
        if (!App->StartUp()) {
            qFatal("the editor did not start");
        }
        Inside(*App).Actions.Find("&Скрипт")->trigger();
        if (!Settled()) {
            qFatal("the first run did not end");
        }
    }
    ~Editor() { App->ShutDown(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    ScriptWindow& Window() const { return *App->ScriptEditorWindow(); }
    Animation& Doc() const { return Inside(*App).Document; }

    // Waits until the preview shows the script as it is now.
    bool Settled(int ms = 5000) const {
        return QTest::qWaitFor([this] { return Window().IsCurrent(); }, ms);
    }
    // Types `code` over the whole text, as a user would.
    void Type(const QString& code) const {
        CodeEditor& editor = Window().Code();
        editor.setFocus();
        editor.selectAll();
        const QStringList lines = code.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(&editor, Qt::Key_Return);
            }
            QTest::keyClicks(&editor, lines[i]);
        }
    }
    QString Path(const char* name) const { return Folder.filePath(QLatin1String(name)); }
};

FrameBuffer FramesOf(const QString& code, std::optional<int> frames = {}, std::uint32_t seed = 0) {
    ScriptOutput output = RunEffectScript(code, {frames, seed});
    return output.frames;
}

} // namespace

class TestScriptWindow : public QObject {
    Q_OBJECT

private slots:
    // The window is non-modal, holds a script that runs, and the cube plays it.
    void opensWithAScriptPlaying() {
        Editor e;
        QVERIFY(e.Window().isVisible());
        QCOMPARE(e.Window().windowModality(), Qt::NonModal);
        QVERIFY(e.Window().ErrorText().isEmpty());
        QVERIFY(!e.Window().PreviewFrames().empty());
        QCOMPARE(e.Window().PreviewFrames(), FramesOf(e.Window().Code().toPlainText()));
        // It plays: the shown frame moves on.
        const std::size_t index = e.Window().PreviewIndex();
        QTRY_VERIFY(e.Window().PreviewIndex() != index);
    }

    // Nothing runs while the user types; the pause after the last key runs the
    // script once and the cube plays its frames from the first.
    void typingRunsAfterThePause() {
        Editor e;
        QSignalSpy runs(&e.Window(), &ScriptWindow::runFinished);
        const QString code = QStringLiteral("var frames = 4;\n"
                                            "function led(x, y, z, t) { return x == t; }\n");
        QElapsedTimer sinceLastKey;
        e.Type(code.left(20));
        QTest::qWait(100);
        e.Type(code);
        sinceLastKey.start();
        QVERIFY(!e.Window().IsCurrent());
        QVERIFY(runs.wait(5000));
        QVERIFY(sinceLastKey.elapsed() >= ScriptPause.count() - 20);
        QCOMPARE(runs.count(), 1);
        const FrameBuffer expected = FramesOf(code);
        QCOMPARE(expected.size(), 4 * FrameBytes);
        QCOMPARE(e.Window().PreviewFrames(), expected);
        Frame first{};
        std::copy_n(expected.begin(), FrameBytes, first.begin());
        QCOMPARE(e.Window().Preview().ShownFrame(), first);

        // The settings run it again too.
        e.Window().FramesField().setValue(2);
        QVERIFY(runs.wait(5000));
        QCOMPARE(e.Window().PreviewFrames(), FramesOf(code, 2));
    }

    void errorShowsItsLine_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("words");
        QTest::addRow("syntax") << "var a = 1;\nvar b = 2;\nvar c = ;\nfunction led() {}\n"
                                << 3 << "";
        QTest::addRow("runtime") << "function led(x, y, z, t) {\n    return nothing.at(x);\n}\n"
                                 << 2 << "nothing";
        QTest::addRow("wrong shape") << "function frame(t) {\n  return [1, 2, 3, 4, 5, 6, 7];\n}\n"
                                     << 1 << "frame(0) вернула 7 чисел";
        QTest::addRow("neither function") << "var frames = 3;\n" << 0 << "led";
    }
    void errorShowsItsLine() {
        QFETCH(QString, code);
        QFETCH(int, line);
        QFETCH(QString, words);
        Editor e;
        e.Type(code);
        QVERIFY(e.Settled());
        const QString error = e.Window().ErrorText();
        QVERIFY2(!error.isEmpty(), "no error shown");
        QVERIFY2(error.contains(words), qPrintable(error));
        if (line > 0) {
            QVERIFY2(error.startsWith(QStringLiteral("строка %1,").arg(line)), qPrintable(error));
        }
        QCOMPARE(e.Window().Code().MarkedLine(), line);

        // Put right, the error and the mark go.
        e.Type(QStringLiteral("function led(x, y, z, t) { return true; }"));
        QVERIFY(e.Settled());
        QVERIFY(e.Window().ErrorText().isEmpty());
        QCOMPARE(e.Window().Code().MarkedLine(), 0);
    }

    // An endless loop is stopped after 2 s, well within 3, and the editor
    // handles its events all the while.
    void endlessLoopStopsWhileTheEditorRuns() {
        Editor e;
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(20);
        e.Type(QStringLiteral("function led(x, y, z, t) {\n  while (true) {}\n}\n"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(QTest::qWaitFor([&] { return !e.Window().ErrorText().isEmpty(); }, 6000));
        const qint64 took = clock.elapsed();
        QVERIFY2(took < 3000 + ScriptPause.count(), qPrintable(QString::number(took)));
        QVERIFY2(e.Window().ErrorText().contains(QStringLiteral("дольше 2 с")),
                 qPrintable(e.Window().ErrorText()));
        // 20 ms beats for over 2 s: the event loop never stalled for long.
        QVERIFY2(ticks > 50, qPrintable(QString::number(ticks)));
    }

    // Вставить: the frames after the current one and the script kept, one
    // undo step; undone, the animation is as before.
    void insertIsOneUndoStep() {
        Editor e;
        const QByteArray before(16, '\x5a');
        QVERIFY(e.Doc().ReplaceFrames(
            std::span(reinterpret_cast<const std::uint8_t*>(before.data()), 16)));
        e.Doc().SetCurrentFrame(0);
        const int steps = e.Doc().History().count();
        const QString code =
            QStringLiteral("var frames = 3;\nfunction led(x, y, z, t) { return y == t; }\n");
        e.Type(code);
        e.Window().InsertFrames(); // waits for the run
        QTRY_COMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{5});
        const FrameBuffer made = FramesOf(code);
        const auto all = Inside(*e.App).Frames.AllBytes();
        QVERIFY(std::equal(made.begin(), made.end(), all.begin() + 8));
        QCOMPARE(e.Doc().Scripts().size(), std::size_t{1});
        QCOMPARE(e.Doc().Scripts()[0].code, code);
        QCOMPARE(e.Doc().History().count(), steps + 1);
        e.Doc().History().undo();
        QCOMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{2});
        QVERIFY(e.Doc().Scripts().empty());
        e.Doc().History().redo();
        QCOMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{5});
        QCOMPARE(e.Doc().Scripts().size(), std::size_t{1});
    }

    // A script with an error inserts nothing and says why.
    void insertRefusesAnError() {
        Editor e;
        e.Type(QStringLiteral("function led( {"));
        QVERIFY(e.Settled());
        e.Window().InsertFrames();
        QCOMPARE(Inside(*e.App).Frames.FrameCount(), std::size_t{1});
        QCOMPARE(e.Questions.Told.size(), 1);
        QVERIFY(e.Questions.Told[0].Text.contains(QStringLiteral("строка 1")));
    }

    // Ctrl+S keeps the script in the animation as an undo step; a project save
    // writes it and an open gives it back, to be opened in the window again.
    void keptScriptRoundTripsThroughAProject() {
        Editor e;
        const QString code =
            QStringLiteral("function led(x, y, z, t) { return random() < 0.3; }\n");
        e.Type(code);
        e.Window().FramesField().setValue(5);
        e.Window().SeedField().setValue(42);
        QTest::keySequence(&e.Window().Code(), QKeySequence::Save);
        const ProjectScript kept = e.Window().Script();
        QCOMPARE(e.Doc().Scripts(), std::vector<ProjectScript>{kept});
        QCOMPARE(kept.code, code);
        QCOMPARE(kept.frames, 5u);
        QCOMPARE(kept.seed, 42u);
        QVERIFY(!e.Doc().IsClean());
        e.Doc().History().undo();
        QVERIFY(e.Doc().Scripts().empty());
        e.Doc().History().redo();

        const QString path = e.Path("effect.d444");
        e.Questions.SavePaths << path;
        e.Questions.SaveTypes << 1;
        Inside(*e.App).Files.SaveAnimationAs();
        QVERIFY(e.Doc().IsClean());
        const ProjectRead read = ReadProjectFile(path);
        QVERIFY2(read.message().isEmpty(), qPrintable(read.message()));
        QCOMPARE(read->scripts, std::vector<ProjectScript>{kept});

        Inside(*e.App).Files.NewAnimation();
        QVERIFY(e.Doc().Scripts().empty());
        QVERIFY(Inside(*e.App).Files.OpenAnimationFile(path));
        QCOMPARE(e.Doc().Scripts(), std::vector<ProjectScript>{kept});

        // Opened again from the window's list of the animation's scripts.
        e.Type(QStringLiteral("// something else"));
        QMenu& list = e.Window().ProjectScriptsMenu();
        emit list.aboutToShow();
        QCOMPARE(list.actions().size(), 1);
        QCOMPARE(list.actions()[0]->text(), kept.name);
        list.actions()[0]->trigger();
        QCOMPARE(e.Window().Script(), kept);
        QVERIFY(e.Settled());
        QCOMPARE(e.Window().PreviewFrames(), FramesOf(code, 5, 42));
    }

    // A script saved to a .js file and opened again; a file that is no
    // script is refused with a message and the text stays.
    void jsFiles() {
        Editor e;
        const QString code =
            QStringLiteral("// искры\nfunction led(x, y, z, t) { return x == y; }\n");
        e.Window().Code().setPlainText(code);
        const QString saved = e.Path("mine");
        e.Questions.SavePaths << saved;
        e.Window().SaveScriptFile();
        QFile file(saved + QStringLiteral(".js"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), code);

        e.Type(QStringLiteral("var x;"));
        e.Questions.OpenPaths << file.fileName();
        e.Window().OpenScriptFile();
        QCOMPARE(e.Window().Code().toPlainText(), code);
        QCOMPARE(e.Window().Script().name, QStringLiteral("mine"));
        // The editor's undo takes the opened text back.
        e.Window().Code().undo();
        QCOMPARE(e.Window().Code().toPlainText(), QStringLiteral("var x;"));

        QFile binary(e.Path("binary.js"));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        binary.write(QByteArray("\xff\xfe\x00\x01", 4));
        binary.close();
        e.Questions.OpenPaths << binary.fileName();
        e.Window().OpenScriptFile();
        QCOMPARE(e.Questions.Told.size(), 1);
        QVERIFY(e.Questions.Told[0].Text.contains(QStringLiteral("binary.js")));
        QCOMPARE(e.Window().Code().toPlainText(), QStringLiteral("var x;"));
    }

    // Every example of examples/scripts/ is in the menu, loads, runs without
    // error and makes the frames committed beside it.
    void everyExampleRuns() {
        Editor e;
        const QStringList files =
            QDir(QStringLiteral(DOVER_EXAMPLES)).entryList({QStringLiteral("*.js")}, QDir::Files);
        QMenu& menu = e.Window().ExamplesMenu();
        QCOMPARE(menu.actions().size(), files.size());
        QVERIFY(files.size() >= 9);
        const std::vector<ScriptExample> examples = ScriptExamples();
        for (qsizetype i = 0; i < menu.actions().size(); ++i) {
            const ScriptExample& example = examples[static_cast<std::size_t>(i)];
            menu.actions()[i]->trigger();
            QVERIFY(e.Settled());
            QVERIFY2(e.Window().ErrorText().isEmpty(), qPrintable(example.path));
            QFile golden(QStringLiteral(DOVER_EXAMPLES "/") +
                         QFileInfo(example.path).completeBaseName() + QStringLiteral(".444"));
            QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
            const QByteArray bytes = golden.readAll();
            QVERIFY2(e.Window().PreviewFrames() == FrameBuffer(bytes.begin(), bytes.end()),
                     qPrintable(example.path));
        }
    }
};

class TestCodeColours : public QObject {
    Q_OBJECT

private slots:
    void spans_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("inComment");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QList<int>>("tokens");
        QTest::addColumn<bool>("endsInComment");
        const auto k = static_cast<int>(CodeToken::Keyword);
        const auto h = static_cast<int>(CodeToken::Helper);
        const auto n = static_cast<int>(CodeToken::Number);
        const auto s = static_cast<int>(CodeToken::String);
        const auto c = static_cast<int>(CodeToken::Comment);
        QTest::addRow("code") << "var frames = 32; // n" << false << QList<int>{0, 4, 13, 17}
                              << QList<int>{k, h, n, c} << false;
        QTest::addRow("string with quote")
            << "x = \"a\\\"b\" + 'c';" << false << QList<int>{4, 13} << QList<int>{s, s} << false;
        QTest::addRow("names inside names")
            << "ledger + returned" << false << QList<int>{} << QList<int>{} << false;
        QTest::addRow("block opens") << "x /* a" << false << QList<int>{2} << QList<int>{c} << true;
        QTest::addRow("block closes")
            << "b */ return 0x1F" << true << QList<int>{0, 5, 12} << QList<int>{c, k, n} << false;
        QTest::addRow("slash is no comment")
            << "a / 2" << false << QList<int>{4} << QList<int>{n} << false;
    }
    void spans() {
        QFETCH(QString, line);
        QFETCH(bool, inComment);
        QFETCH(QList<int>, starts);
        QFETCH(QList<int>, tokens);
        QFETCH(bool, endsInComment);
        bool ends = !endsInComment;
        const std::vector<CodeSpan> spans = JavaScriptSpans(line, inComment, &ends);
        QList<int> gotStarts;
        QList<int> gotTokens;
        for (const CodeSpan& span : spans) {
            gotStarts << span.start;
            gotTokens << static_cast<int>(span.token);
        }
        QCOMPARE(gotStarts, starts);
        QCOMPARE(gotTokens, tokens);
        QCOMPARE(ends, endsInComment);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    TestCodeColours colours;
    status |= QTest::qExec(&colours, argc, argv);
    TestScriptWindow window;
    status |= QTest::qExec(&window, argc, argv);
    return status;
}

#include "tst_scriptwindow.moc"
