// Saving, opening and exporting from the main window, with scripted dialogs
// and temporary folders: what the user sees after each, and that no failure
// loses the animation or an existing file.
#include "app/Application.h"
#include "document/EditCommands.h"
#include "editor/Playback.h"
#include "editor/Widgets.h"
#include "files/AnimationFormat.h"
#include "files/ProjectFormat.h"
#include "tests/support/ApplicationProbe.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

using namespace dover;
using namespace dover::test;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) {
        bytes.append(char(v));
    }
    return bytes;
}

QByteArray Frames(int count, int seed) {
    QByteArray bytes(count * 8, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 31 + seed);
    }
    return bytes;
}

// Holds the process's address space, while it lives, to what it uses now and
// `headroom` bytes more: a larger allocation fails as it does when memory runs
// out. (Sanitizer builds reserve far more than they use and are left alone.)
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t headroom) {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        ::getrlimit(RLIMIT_AS, &Saved);
        rlimit tight = Saved;
        tight.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
        Set = pages > 0 && ::setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &Saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool Set = false;

private:
    rlimit Saved{};
};

// What the user can see of the editor, to compare before and after.
struct Visible {
    QByteArray bytes;
    std::size_t current = 0;
    QString title;
    QString label;
    bool previous = false;
    bool play = false;
    QStringList hex;
    bool operator==(const Visible&) const = default;
};

} // namespace

class TestAnimationFiles : public QObject {
    Q_OBJECT

    ScriptedDialogs* Script = nullptr;
    std::unique_ptr<ScriptedDialogs> ScriptOwner;
    std::unique_ptr<Application> App;
    std::unique_ptr<QTemporaryDir> Dir;
    // Start-up writes the engine library into the current folder: a scratch one.
    QTemporaryDir WorkFolder;
    QString StartFolder;

    QString At(const QString& name) const { return Dir->filePath(name); }

    void Load(const QByteArray& bytes, DurationBuffer durations = {}) {
        Inside(*App).Frames.ReplaceFrames(FrameBuffer(bytes.begin(), bytes.end()),
                                          std::move(durations));
        Inside(*App).Display.ShowFrame();
    }
    DurationBuffer Durations() const {
        const auto all = Inside(*App).Frames.AllDurations();
        return {all.begin(), all.end()};
    }
    // Unsaved work: byte `byte` of the current frame set to `value`, as an edit.
    void Edit(std::size_t byte, std::uint8_t value) {
        const std::size_t index = Inside(*App).Frames.CurrentIndex();
        Frame after = Inside(*App).Frames.FrameAt(index);
        after[byte] = value;
        Inside(*App).Edits.Push(new SetFrameCommand(Inside(*App).Document, index,
                                                    Inside(*App).Frames.FrameAt(index), after,
                                                    QStringLiteral("edit")));
    }
    QByteArray Animation() const {
        const auto all = Inside(*App).Frames.AllBytes();
        return QByteArray(reinterpret_cast<const char*>(all.data()), qsizetype(all.size()));
    }
    Visible Look() const {
        Visible v{Animation(),
                  Inside(*App).Frames.CurrentIndex(),
                  Inside(*App).Ui.Title(),
                  Inside(*App).Ui.Text(FrameLabel),
                  Inside(*App).Ui.IsEnabled(PreviousButton),
                  Inside(*App).Ui.IsEnabled(PlayButton),
                  {}};
        for (int b = 0; b < 8; ++b) {
            v.hex << Inside(*App).Ui.Text(HexField(b));
        }
        return v;
    }
    void Save(const QString& typed) {
        Script->SavePaths.push_back(typed);
        App->Dispatch(EventKind::WidgetEvent, SaveButton, SubKind::Click);
    }
    void Open(const QString& path) {
        Script->OpenPaths.push_back(path);
        App->Dispatch(EventKind::WidgetEvent, OpenButton, SubKind::Click);
    }
    // Сохранить как… a project.
    void SaveProject(const QString& path) {
        Script->SavePaths << path;
        Script->SaveTypes << 1;
        Inside(*App).Files.SaveAnimationAs();
    }
    // An animation that is not the start-up one, marked as saved.
    void StartWith(const QByteArray& bytes) {
        Load(bytes);
        Inside(*App).Files.MarkSaved();
    }

private slots:
    void initTestCase() {
        StartFolder = QDir::currentPath();
        QVERIFY(WorkFolder.isValid());
        QVERIFY(QDir::setCurrent(WorkFolder.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(StartFolder); }

    void init() {
        ScriptOwner = std::make_unique<ScriptedDialogs>();
        Script = ScriptOwner.get();
        App = std::make_unique<Application>(*Script);
        QVERIFY(App->StartUp());
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
    }
    void cleanup() {
        App->ShutDown();
        App.reset();
        ScriptOwner.reset();
        Dir.reset();
    }

    void saveNewAnimation() {
        Save(At("wave"));
        const ShownFileDialog saveAs{FileDialogKind::Save, "Сохранить как 444",
                                     "Cube 4V4I4.444 (*.444)"};
        QCOMPARE(Script->FileDialogs, QList<ShownFileDialog>{saveAs});
        QCOMPARE(ReadFile(At("wave.444")), QByteArray(8, '\0'));
        QVERIFY(ReadFile(At("wave.c"))
                    .startsWith("#include <avr/pgmspace.h>\n\n"
                                "const unsigned char effect_wave[]"));
        QVERIFY(ReadFile(At("wave.asm")).startsWith("effect_wave\r\n"));
        QVERIFY(Script->Told.isEmpty());
        QVERIFY(Script->Asked.isEmpty());
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files).size(), 3);
    }

    void saveWorkedExample() {
        StartWith(Bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0xFF, 0xFF}));
        Visible expected = Look();
        expected.title = QStringLiteral(" Файл wave.444");
        Save(At("wave.444"));
        QCOMPARE(ReadFile(At("wave.c")), ReadFile(QFINDTESTDATA("data/wave.c")));
        QCOMPARE(ReadFile(At("wave.asm")), ReadFile(QFINDTESTDATA("data/wave.asm")));
        QCOMPARE(Look(), expected);
    }

    void roundTrip_data() {
        QTest::addColumn<int>("frames");
        QTest::addRow("1 frame") << 1;
        QTest::addRow("3 frames") << 3;
        QTest::addRow("300 frames") << 300;
    }
    void roundTrip() {
        QFETCH(int, frames);
        const QByteArray bytes = Frames(frames, frames);
        StartWith(bytes);
        Save(At("anim.444"));
        QCOMPARE(ReadFile(At("anim.444")), bytes);
        StartWith(Frames(2, 99));
        Open(At("anim.444"));
        QCOMPARE(Animation(), bytes);
        QCOMPARE(Inside(*App).Frames.CurrentIndex(), std::size_t(frames - 1));
        QCOMPARE(Inside(*App).Ui.Text(FrameLabel),
                 FrameLabelText(static_cast<std::size_t>(frames - 1)));
        QVERIFY(Script->Told.isEmpty());
    }

    void saveReplacesExistingWithoutQuestion() {
        QVERIFY(WriteFile(At("a.444"), Frames(5, 1)));
        Save(At("a.444"));
        QCOMPARE(ReadFile(At("a.444")), QByteArray(8, '\0'));
        QVERIFY(Script->Asked.isEmpty());
    }

    void openThreeFrames() {
        const QByteArray bytes = Frames(3, 7);
        QVERIFY(WriteFile(At("x.444"), bytes));
        Open(At("x.444"));
        const ShownFileDialog open{FileDialogKind::Open, QString(), "4V4I4 Led Cube (*.444)"};
        QCOMPARE(Script->FileDialogs, QList<ShownFileDialog>{open});
        QCOMPARE(Animation(), bytes);
        QCOMPARE(Inside(*App).Frames.CurrentIndex(), std::size_t(2));
        QCOMPARE(Inside(*App).Ui.Text(FrameLabel), QStringLiteral("Кадр - 2"));
        QVERIFY(Inside(*App).Ui.IsEnabled(PreviousButton));
        QVERIFY(Inside(*App).Ui.IsEnabled(PlayButton));
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл x.444"));
        for (int b = 0; b < 8; ++b) {
            QCOMPARE(Inside(*App).Ui.Text(HexField(b)), HexByteText(std::uint8_t(bytes[16 + b])));
        }
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
    }

    void openOtherExtension() {
        QVERIFY(WriteFile(At("frames.bin"), Frames(2, 3)));
        Open(At("frames.bin"));
        QCOMPARE(Animation(), Frames(2, 3));
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл frames.bin"));
    }

    // Previous and play follow the opened animation both ways: a one-frame
    // file opened while a later frame of a longer one was edited disables them.
    void openSetsButtonsFromFrameCount_data() {
        QTest::addColumn<int>("frames");
        QTest::addRow("one frame") << 1;
        QTest::addRow("two frames") << 2;
    }
    void openSetsButtonsFromFrameCount() {
        QFETCH(int, frames);
        StartWith(Frames(4, 0));
        Inside(*App).Display.ShowFrame();
        QVERIFY(Inside(*App).Ui.IsEnabled(PreviousButton));
        QVERIFY(Inside(*App).Ui.IsEnabled(PlayButton));
        QVERIFY(WriteFile(At("opened.444"), Frames(frames, 5)));
        Open(At("opened.444"));
        QCOMPARE(Animation(), Frames(frames, 5));
        QCOMPARE(Inside(*App).Ui.Text(FrameLabel), FrameLabelText(std::size_t(frames - 1)));
        QCOMPARE(Inside(*App).Ui.IsEnabled(PreviousButton), frames > 1);
        QCOMPARE(Inside(*App).Ui.IsEnabled(PlayButton), frames > 1);
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("save");
        QTest::addRow("save dialog") << true;
        QTest::addRow("open dialog") << false;
    }
    void cancelChangesNothing() {
        QFETCH(bool, save);
        StartWith(Frames(3, 1));
        const Visible before = Look();
        App->Dispatch(EventKind::WidgetEvent, save ? SaveButton : OpenButton, SubKind::Click);
        QCOMPARE(Script->FileDialogs.size(), 1);
        QCOMPARE(Look(), before);
        QVERIFY(QDir(Dir->path()).isEmpty());
        QVERIFY(Script->Told.isEmpty());
    }

    // Every file that is no animation is told and leaves the editor as it was.
    void badFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size"); // -1: nothing there, -2: a folder
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("noMemory"); // opened with no memory to spare for it
        QTest::addRow("missing") << "none.444" << qint64(-1) << "Такого файла нет" << false;
        QTest::addRow("folder") << "dir.444" << qint64(-2) << "папка" << false;
        QTest::addRow("empty") << "e.444" << qint64(0) << "пустой" << false;
        QTest::addRow("7 bytes") << "s7.444" << qint64(7) << "7 байт не делится на 8" << false;
        QTest::addRow("9 bytes") << "s9.444" << qint64(9) << "9 байт" << false;
        QTest::addRow("17 bytes") << "s17.444" << qint64(17) << "17 байт" << false;
        QTest::addRow("over the limit")
            << "huge.444" << MaxAnimationFileSize + 8 << "не больше 256 МБ" << false;
        QTest::addRow("no memory for it") << "big.444" << qint64(200) * 1024 * 1024
                                          << "Не хватает памяти для 26214400 кадров." << true;
    }
    void badFileChangesNothing() {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, said);
        QFETCH(bool, noMemory);
#if defined(DOVER_SANITIZED)
        if (noMemory) {
            QSKIP("the sanitizers' allocator does not run out of memory on demand");
        }
#endif
        const QString path = At(name);
        if (size == -2) {
            QVERIFY(QDir(Dir->path()).mkdir(name));
        } else if (size >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size)); // sparse: no disk space for the large one
        }
        StartWith(Frames(3, 1));
        Inside(*App).Ui.Enable(PreviousButton, false);
        Inside(*App).Ui.Enable(PlayButton, true);
        Inside(*App).Ui.SetTitle(QStringLiteral(" Файл before.444"));
        Inside(*App).Ui.SetText(FrameLabel, FrameLabelText(1));
        Inside(*App).Frames.MoveCurrentBack();
        const Visible before = Look();
        if (noMemory) {
            const AddressSpaceLimit limit(rlim_t{64} * 1024 * 1024);
            QVERIFY(limit.Set);
            Open(path);
        } else {
            Open(path);
        }
        QCOMPARE(Look(), before);
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY2(Script->Told.first().Text.contains(path), qPrintable(Script->Told.first().Text));
        QVERIFY2(Script->Told.first().Text.contains(said), qPrintable(Script->Told.first().Text));
    }

    void unreadableFileChangesNothing() {
        if (::geteuid() == 0) {
            QSKIP("file permissions do not stop root from reading");
        }
        QVERIFY(WriteFile(At("locked.444"), Frames(2, 1)));
        QVERIFY(QFile::setPermissions(At("locked.444"), QFileDevice::Permissions{}));
        StartWith(Frames(3, 1));
        const Visible before = Look();
        Open(At("locked.444"));
        QCOMPARE(Look(), before);
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY(Script->Told.first().Text.contains(QStringLiteral("не читается")));
    }

    // A save cut off part way (here: the file size limit of the process) is
    // told, keeps the previous file whole and leaves no half-written file.
    void interruptedSaveKeepsOldFile() {
        const QByteArray old = Frames(2, 42);
        QVERIFY(WriteFile(At("keep.444"), old));
        Load(Frames(2000, 1));
        Edit(0, 0x55);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        Save(At("keep.444"));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
        QCOMPARE(ReadFile(At("keep.444")), old);
        QVERIFY(Inside(*App).Files.HasUnsavedChanges());
        // The .444 and both tables failed: one message names all three.
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY(Script->Told.first().Text.startsWith(QStringLiteral("Анимация не сохранена.")));
        for (const char* name : {"keep.444", "keep.c", "keep.asm"}) {
            QVERIFY(Script->Told.first().Text.contains(At(name) + QStringLiteral(" не записан")));
        }
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.444"});
    }

    void saveIntoReadOnlyFolder() {
        if (::geteuid() == 0) {
            QSKIP("folder permissions do not stop root from writing");
        }
        const QByteArray old = Frames(1, 9);
        QVERIFY(WriteFile(At("ro.444"), old));
        QVERIFY(QFile::setPermissions(Dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        Save(At("ro.444"));
        QFile::setPermissions(Dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
        QCOMPARE(ReadFile(At("ro.444")), old);
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY(Script->Told.first().Text.contains(At("ro.444")));
    }

    // One file failing does not stop the others from being written.
    void failuresAreTold_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QStringList>("written");
        QTest::addRow(".444 is a folder") << "w.444" << QStringList{"w.c", "w.asm"};
        QTest::addRow(".c is a folder") << "w.c" << QStringList{"w.444", "w.asm"};
        QTest::addRow(".asm is a folder") << "w.asm" << QStringList{"w.444", "w.c"};
    }
    void failuresAreTold() {
        QFETCH(QString, blocked);
        QFETCH(QStringList, written);
        QVERIFY(QDir(Dir->path()).mkdir(blocked));
        Save(At("w.444"));
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY(Script->Told.first().Text.contains(At(blocked) + QStringLiteral(" не записан")));
        QCOMPARE(Script->Told.first().Text.count(QStringLiteral(" не записан")), 1);
        QCOMPARE(Script->Told.first().Text.startsWith(QStringLiteral("Анимация сохранена")),
                 blocked != QLatin1String("w.444"));
        QVERIFY(Script->Asked.isEmpty());
        for (const QString& name : written) {
            QVERIFY2(QFileInfo(At(name)).isFile(), qPrintable(name));
        }
    }

    void saveWhereFolderIsAFile() {
        QVERIFY(WriteFile(At("plain"), "x"));
        Save(At("plain/w.444"));
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY(Script->Told.first().Text.contains(At("plain/w.444")));
        QVERIFY(Script->Told.first().Text.contains(At("plain/w.asm")));
        QCOMPARE(ReadFile(At("plain")), QByteArray("x"));
    }

    // A source file beside the animation that the export did not write is only
    // replaced when the user says Yes; our own earlier tables are replaced.
    void foreignSourceFile_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        const QByteArray mainC = "#include <avr/io.h>\n\nint main(void) { for (;;) {} }\n";
        const QByteArray mainAsm = ".include \"m8def.inc\"\r\nreset: rjmp reset\r\n";
        QTest::addRow("hand-written .c, No")
            << "main.c" << mainC << int(QMessageBox::No) << true << false;
        QTest::addRow("hand-written .c, Yes")
            << "main.c" << mainC << int(QMessageBox::Yes) << true << true;
        QTest::addRow("hand-written .asm, No")
            << "main.asm" << mainAsm << int(QMessageBox::No) << true << false;
        QTest::addRow("hand-written .c, closed")
            << "main.c" << mainC << int(QMessageBox::NoButton) << true << false;
        QTest::addRow("earlier exported .c") << "main.c" << ReadFile(QFINDTESTDATA("data/wave.c"))
                                             << int(QMessageBox::No) << false << true;
        QTest::addRow("earlier exported .asm")
            << "main.asm" << ReadFile(QFINDTESTDATA("data/wave.asm")) << int(QMessageBox::No)
            << false << true;
    }
    void foreignSourceFile() {
        QFETCH(QString, existing);
        QFETCH(QByteArray, content);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        QVERIFY(WriteFile(At(existing), content));
        if (answer != int(QMessageBox::NoButton)) {
            Script->Answers.push_back(QMessageBox::StandardButton(answer));
        }
        Save(At("main"));
        QCOMPARE(Script->Asked.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(Script->Asked.first().Text.contains(At(existing)));
        }
        QCOMPARE(ReadFile(At(existing)) != content, replaced);
        QCOMPARE(ReadFile(At("main.444")), QByteArray(8, '\0'));
        const QString other = existing.endsWith(".c") ? "main.asm" : "main.c";
        QVERIFY(QFileInfo(At(other)).isFile());
        QVERIFY(Script->Told.isEmpty());
    }

    void unsavedChanges() {
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        QVERIFY(Inside(*App).Files.ConfirmDiscard());
        QVERIFY(Script->Asked.isEmpty());
        Edit(0, 0x11);
        QVERIFY(Inside(*App).Files.HasUnsavedChanges());
        Save(At("u.444"));
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        Inside(*App).Edits.InsertEmptyFrame();
        QVERIFY(Inside(*App).Files.HasUnsavedChanges());
    }

    // The question before unsaved work would go: what each answer does.
    void confirmDiscard_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savePath"); // empty: the save dialog is cancelled
        QTest::addColumn<bool>("mayGo");
        QTest::addColumn<bool>("saved");
        QTest::addRow("Cancel") << int(QMessageBox::Cancel) << "" << false << false;
        QTest::addRow("box closed") << int(QMessageBox::NoButton) << "" << false << false;
        QTest::addRow("Discard") << int(QMessageBox::Discard) << "" << true << false;
        QTest::addRow("Save") << int(QMessageBox::Save) << "s" << true << true;
        QTest::addRow("Save, dialog cancelled") << int(QMessageBox::Save) << "" << false << false;
        QTest::addRow("Save, save fails") << int(QMessageBox::Save) << "s.444/x" << false << false;
    }
    void confirmDiscard() {
        QFETCH(int, answer);
        QFETCH(QString, savePath);
        QFETCH(bool, mayGo);
        QFETCH(bool, saved);
        if (savePath == QLatin1String("s.444/x")) {
            QVERIFY(WriteFile(At("s.444"), "a file, so no folder")); // "s.444/x" cannot be made
        }
        Edit(3, 0x42);
        if (answer != int(QMessageBox::NoButton)) {
            Script->Answers.push_back(QMessageBox::StandardButton(answer));
        }
        if (!savePath.isEmpty()) {
            Script->SavePaths.push_back(At(savePath));
        }
        QCOMPARE(Inside(*App).Files.ConfirmDiscard(), mayGo);
        QCOMPARE(TextsOf(Script->Asked), QStringList{"Анимация изменена. Сохранить изменения?"});
        QCOMPARE(Inside(*App).Files.HasUnsavedChanges(), !saved);
        QCOMPARE(Inside(*App).Frames.CurrentByte(3), std::uint8_t(0x42));
        if (saved) {
            QCOMPARE(ReadFile(At("s.444")).at(3), char(0x42));
        }
    }

    void openAsksFirstWhenUnsaved() {
        QVERIFY(WriteFile(At("other.444"), Frames(2, 5)));
        Edit(0, 0x01);
        Script->Answers.push_back(QMessageBox::Cancel);
        Open(At("other.444"));
        QCOMPARE(Script->Asked.size(), 1);
        QVERIFY(Script->FileDialogs.isEmpty());
        QCOMPARE(Inside(*App).Frames.CurrentByte(0), std::uint8_t(0x01));
        Script->OpenPaths.clear();
        Script->Answers.push_back(QMessageBox::Discard);
        Open(At("other.444"));
        QCOMPARE(Animation(), Frames(2, 5));
        // Just opened: nothing to ask about.
        Open(At("other.444"));
        QCOMPARE(Script->Asked.size(), 2);
    }

    // Closing asks only about unsaved work; Cancel keeps the window open and
    // the program running, Discard ends it.
    void closeAsksOnlyWhenUnsaved() {
        QVERIFY(Inside(*App).Files.ConfirmDiscard());
        QVERIFY(Script->Asked.isEmpty());
        Edit(0, 0x01);
        Script->Answers = {QMessageBox::Cancel, QMessageBox::Discard};
        bool openAfterCancel = false;
        QTimer::singleShot(0, Inside(*App).Window.get(), [this, &openAfterCancel] {
            Inside(*App).Window->close();
            openAfterCancel = Inside(*App).Window->isVisible() && Script->Asked.size() == 1;
            QTimer::singleShot(0, Inside(*App).Window.get(),
                               [this] { Inside(*App).Window->close(); });
        });
        QTimer failsafe;
        failsafe.setSingleShot(true);
        QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(); });
        failsafe.start(10000);
        QCOMPARE(App->EventLoop(), 0);
        QVERIFY(failsafe.isActive());
        QVERIFY(openAfterCancel);
        QCOMPARE(Script->Asked.size(), 2);
    }

    // The question follows the undo stack: undoing back to what was saved
    // asks nothing; undoing past a save leaves work unsaved.
    void unsavedFollowsUndo_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("asks");
        QTest::addRow("edit, undo") << QStringList{"edit", "undo"} << false;
        QTest::addRow("edit, edit back") << QStringList{"edit", "unedit"} << true;
        QTest::addRow("save, edit, undo") << QStringList{"save", "edit", "undo"} << false;
        QTest::addRow("edit, save, undo") << QStringList{"edit", "save", "undo"} << true;
        QTest::addRow("edit, save, undo, redo")
            << QStringList{"edit", "save", "undo", "redo"} << false;
        QTest::addRow("edit, save, undo, other edit")
            << QStringList{"edit", "save", "undo", "unedit", "undo"} << true;
    }
    void unsavedFollowsUndo() {
        QFETCH(QStringList, steps);
        QFETCH(bool, asks);
        for (const QString& step : steps) {
            if (step == QLatin1String("edit")) {
                Edit(0, 0x0F);
            } else if (step == QLatin1String("unedit")) {
                Edit(0, 0x00);
            } else if (step == QLatin1String("save")) {
                Save(At("u.444"));
            } else if (step == QLatin1String("undo")) {
                Inside(*App).History.undo();
            } else if (step == QLatin1String("redo")) {
                Inside(*App).History.redo();
            }
        }
        QCOMPARE(Inside(*App).Files.HasUnsavedChanges(), asks);
        QCOMPARE(Inside(*App).Ui.Title().endsWith(u'*'), asks);
        Script->Answers = {QMessageBox::Cancel};
        Inside(*App).Files.NewAnimation();
        QCOMPARE(Script->Asked.size(), asks ? 1 : 0);
    }

    // Сохранить writes to the file the animation came from, without a dialog,
    // the same three files that the dialog's save writes.
    void quickSaveWritesWhatTheDialogSaveWrites() {
        QTemporaryDir other;
        const QByteArray bytes = Frames(3, 11);
        QVERIFY(WriteFile(other.filePath("wave.444"), Frames(1, 0)));
        Open(other.filePath("wave.444"));
        Load(bytes);
        Edit(2, 0x5A);
        Script->FileDialogs.clear();
        Inside(*App).Files.QuickSave();
        QVERIFY(Script->FileDialogs.isEmpty());
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        QCOMPARE(Inside(*App).Ui.Message(), QStringLiteral("Сохранено: wave.444"));
        Save(At("wave.444"));
        for (const char* name : {"wave.444", "wave.c", "wave.asm"}) {
            QVERIFY(!ReadFile(At(name)).isEmpty());
            QCOMPARE(ReadFile(other.filePath(name)), ReadFile(At(name)));
        }
    }

    // A source or a table whose size happens to be whole frames is never
    // taken as frames: Open offers the import, and Сохранить afterwards (or
    // after a .444 opened under another name) asks for a name. The source is
    // left byte for byte as it was, whatever is answered.
    void openedSourcesStayAsTheyWere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("offered"); // the import offered
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("imported");
        QByteArray asmTable = "effect_wave2\r\n";
        for (int i = 0; i < 40; ++i) {
            asmTable += "\t\tdt 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 ;8 Bytes\r\n";
        }
        const QByteArray mainC = "int main(void)\n{\n    return 0;\n}\n";
        const QByteArray header = "#pragma once\nconst unsigned char a[8] = {1,2,3,4,5,6,7,8};\n";
        for (const auto& [name, content, importable] :
             {std::tuple{"wave2.asm", asmTable, true}, std::tuple{"main.c", mainC, false},
              std::tuple{"cube.h", header, true}}) {
            QByteArray whole = content;
            while (whole.size() % 8 != 0) {
                whole += '\n';
            }
            QTest::addRow("%s, imported", name)
                << name << whole << true << int(QMessageBox::Yes) << importable;
            QTest::addRow("%s, declined", name)
                << name << whole << true << int(QMessageBox::No) << false;
        }
        QTest::addRow("frames under another name")
            << "frames.bin" << Frames(3, 7) << false << int(QMessageBox::No) << false;
    }
    void openedSourcesStayAsTheyWere() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, offered);
        QFETCH(int, answer);
        QFETCH(bool, imported);
        QCOMPARE(content.size() % 8, 0);
        QVERIFY(WriteFile(At(name), content));
        StartWith(Frames(2, 1));
        Script->Answers = {QMessageBox::StandardButton(answer)};
        Open(At(name));
        QCOMPARE(Script->Asked.size(), offered ? 1 : 0);
        if (offered) {
            QVERIFY2(Script->Asked.first().Text.contains(QStringLiteral("Импортировать")),
                     qPrintable(Script->Asked.first().Text));
            QCOMPARE(Animation() == Frames(2, 1), !imported);
        } else {
            QCOMPARE(Animation(), content); // taken as the frames it is
        }
        Edit(0, 0x5A);
        Script->FileDialogs.clear();
        Inside(*App).Files.QuickSave(); // Ctrl+S; the save dialog is cancelled
        QCOMPARE(Script->FileDialogs.size(), 1);
        QCOMPARE(Script->FileDialogs.first().Kind, FileDialogKind::Save);
        QCOMPARE(ReadFile(At(name)), content);
        QVERIFY(Inside(*App).Files.HasUnsavedChanges());
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // Without a file of its own, Сохранить asks as Сохранить как… does, which
    // always asks, offering the current file.
    void saveAsOffersTheCurrentFile() {
        Inside(*App).Files.QuickSave();
        QCOMPARE(Script->FileDialogs.size(), 1);
        QCOMPARE(Script->FileDialogs.last().Preset, QString());
        Script->SavePaths << At("first.444");
        Inside(*App).Files.SaveAnimationAs();
        Script->SavePaths << At("second");
        Inside(*App).Files.SaveAnimationAs();
        QCOMPARE(Script->FileDialogs.size(), 3);
        QCOMPARE(Script->FileDialogs.last().Preset, At("first.444"));
        QCOMPARE(Inside(*App).Files.CurrentFile(), At("second.444"));
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл second.444"));
        // The save button keeps asking without offering a name.
        Save(At("third.444"));
        QCOMPARE(Script->FileDialogs.last().Preset, QString());
    }

    void newAnimation() {
        QVERIFY(WriteFile(At("x.444"), Frames(3, 7)));
        Open(At("x.444"));
        Edit(1, 0x33);
        Script->Answers = {QMessageBox::Discard};
        Inside(*App).Files.NewAnimation();
        QCOMPARE(Script->Asked.size(), 1);
        QCOMPARE(Animation(), QByteArray(8, '\0'));
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral("Dover 4V4I4"));
        QCOMPARE(Inside(*App).Ui.Text(FrameLabel), FrameLabelText(0));
        QVERIFY(!Inside(*App).History.canUndo());
        QVERIFY(Inside(*App).Files.CurrentFile().isEmpty());
    }

    // Save As offers both formats, the current one first; the extension typed
    // decides, else the type chosen. The file opens again as it was saved
    // (a project with its durations and frame time), the tables stand beside
    // it, and a quick save keeps its format.
    void saveAsBothFormats_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type"); // 0 .444, 1 project
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("project");
        QTest::addRow("project chosen") << "wave" << 1 << "wave.d444" << true;
        QTest::addRow(".444 chosen") << "wave" << 0 << "wave.444" << false;
        QTest::addRow("a project typed") << "wave.d444" << 0 << "wave.d444" << true;
        QTest::addRow("a .444 typed") << "wave.444" << 1 << "wave.444" << false;
    }
    void saveAsBothFormats() {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, saved);
        QFETCH(bool, project);
        const QByteArray bytes = Frames(3, 5);
        const DurationBuffer durations = {FollowsFrameTime, 250, FollowsFrameTime};
        Load(bytes, durations);
        Inside(*App).Ui.SetText(FrameTimeField, QStringLiteral("40"));
        Script->SavePaths << At(typed);
        Script->SaveTypes << type;
        Script->Answers << QMessageBox::Yes; // the frames alone, for a .444
        Inside(*App).Files.SaveAnimationAs();
        QCOMPARE(Script->FileDialogs.last().Filter,
                 QStringLiteral("Cube 4V4I4.444 (*.444);;Проект Dover 4V4I4 (*.d444)"));
        QCOMPARE(Script->OfferedTypes, QList<int>{0});
        QCOMPARE(Script->Asked.size(), project ? 0 : 1);
        QCOMPARE(IsProjectFileAt(At(saved)), project);
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл ") + saved);
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        const QString stem = saved.section(u'.', 0, 0);
        for (const QString& table : {stem + ".c", stem + ".asm"}) {
            QVERIFY2(ReadFile(At(table)).contains("effect_wave"), qPrintable(table));
        }

        Inside(*App).Files.NewAnimation();
        Inside(*App).Ui.SetText(FrameTimeField, QStringLiteral("100"));
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At(saved)));
        QCOMPARE(Animation(), bytes);
        QVERIFY(Durations() == (project ? durations : DurationBuffer()));
        QCOMPARE(Inside(*App).Ui.Text(FrameTimeField), project ? QString("40") : QString("100"));
        QCOMPARE(Inside(*App).Files.CurrentFormat(),
                 project ? SaveFormat::Project : SaveFormat::Frames);
        // Quick save: the same format, no dialog; Save As offers it first.
        Edit(0, 0x42);
        Inside(*App).Files.QuickSave();
        QCOMPARE(IsProjectFileAt(At(saved)), project);
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        Inside(*App).Files.SaveAnimationAs();
        QCOMPARE(Script->OfferedTypes.last(), project ? 1 : 0);
        QCOMPARE(Script->FileDialogs.last().Preset, At(saved));
    }

    // A project keeps the cube's profile and gives it back on opening; one
    // without a profile leaves the profile the editor has; a spoilt profile
    // in the file is told, and the frames open all the same.
    void projectKeepsTheCube() {
        HardwareProfile turned = DefaultHardwareProfile();
        std::swap(turned.layers[0], turned.layers[3]);
        turned.layerActive = ActiveLevel::Low;
        Inside(*App).Document.SetHardware(turned);
        const QByteArray bytes = Frames(2, 7);
        Load(bytes);
        SaveProject(At("cube.d444"));
        QVERIFY(ReadFile(At("cube.d444")).contains(WriteHardwareProfile(turned)));

        Inside(*App).Files.NewAnimation();
        Inside(*App).Document.SetHardware(DefaultHardwareProfile());
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At("cube.d444")));
        QCOMPARE(Inside(*App).Document.Hardware(), turned);
        QCOMPARE(Inside(*App).History.count(), 0);

        // The default wiring is no section: such a project is as it was.
        Inside(*App).Document.SetHardware(DefaultHardwareProfile());
        SaveProject(At("plain.d444"));
        QVERIFY(!ReadFile(At("plain.d444")).contains("WIRE"));
        Inside(*App).Document.SetHardware(turned);
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At("plain.d444")));
        QCOMPARE(Inside(*App).Document.Hardware(), turned);

        // A profile section that does not read.
        QByteArray spoilt = WriteHardwareProfile(turned);
        spoilt.replace("\"A3\"", "\"A9\"");
        const std::vector<std::uint8_t> frames(bytes.begin(), bytes.end());
        ProjectContent content;
        content.frames = frames;
        content.hardware = spoilt;
        QCOMPARE(SaveProjectFile(At("spoilt.d444"), content).message(), QString());
        Inside(*App).Document.SetHardware(DefaultHardwareProfile());
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At("spoilt.d444")));
        QCOMPARE(Animation(), bytes);
        QCOMPARE(Inside(*App).Document.Hardware(), DefaultHardwareProfile());
        QVERIFY2(Inside(*App).Ui.Message().contains("layers["),
                 qPrintable(Inside(*App).Ui.Message()));
        QVERIFY(Script->Told.isEmpty());
    }

    // A .444 keeps frames only. While frames have durations of their own a
    // save to .444 asks first: No saves nothing and leaves the work unsaved;
    // Yes saves the frames, and is not asked again for that file.
    void framesAloneAsksFirst() {
        Load(Frames(2, 1));
        Inside(*App).Edits.Push(
            new SetDurationsCommand(Inside(*App).Document, 0, 2, 500, QStringLiteral("d")));
        Script->Answers = {QMessageBox::No};
        Save(At("w.444"));
        QCOMPARE(Script->Asked.size(), 1);
        QVERIFY(Script->Asked.last().Text.contains(QStringLiteral("только кадры")));
        QCOMPARE(Script->Asked.last().DefaultButton, QMessageBox::No);
        QVERIFY(!QFile::exists(At("w.444")));
        QVERIFY(!QFile::exists(At("w.c")));
        QVERIFY(Inside(*App).Files.HasUnsavedChanges());
        // Closing asks to save, the save asks again, and No keeps the window.
        Script->Answers = {QMessageBox::Save, QMessageBox::No};
        Script->SavePaths << At("w.444");
        QVERIFY(!Inside(*App).Files.ConfirmDiscard());
        QCOMPARE(Script->Asked.size(), 3);
        QVERIFY(!QFile::exists(At("w.444")));

        Script->Answers = {QMessageBox::Yes};
        Save(At("w.444"));
        QCOMPARE(ReadFile(At("w.444")), Frames(2, 1));
        QVERIFY(!Inside(*App).Files.HasUnsavedChanges());
        const qsizetype asked = Script->Asked.size();
        Edit(0, 0x11);
        Inside(*App).Files.QuickSave();
        QCOMPARE(Script->Asked.size(), asked);
        QCOMPARE(ReadFile(At("w.444")).at(8), '\x11'); // the current frame, the last
        // Without durations of their own nothing is asked.
        Inside(*App).Edits.Push(
            new SetDurationsCommand(Inside(*App).Document, 0, 2, 0, QStringLiteral("d")));
        Save(At("v.444"));
        QCOMPARE(Script->Asked.size(), asked);
    }

    // Open tells the formats apart by their first bytes, whatever the name;
    // a damaged project is refused with its reason and changes nothing.
    void openTellsFormatsByContent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("damaged");
        QTest::addRow("a project named .444") << "p.444" << true << false;
        QTest::addRow("frames named .d444") << "f.d444" << false << false;
        QTest::addRow("a damaged project") << "bad.d444" << true << true;
    }
    void openTellsFormatsByContent() {
        QFETCH(QString, name);
        QFETCH(bool, project);
        QFETCH(bool, damaged);
        const QByteArray bytes = Frames(2, 9);
        const std::vector<std::uint8_t> frames(bytes.begin(), bytes.end());
        const DurationBuffer durations = {700, FollowsFrameTime};
        if (project) {
            QCOMPARE(
                SaveProjectFile(At(name), {.frames = frames, .durations = durations}).message(),
                QString());
            if (damaged) {
                QByteArray file = ReadFile(At(name));
                file[30] = char(file[30] ^ 1); // a frame byte

                QVERIFY(WriteFile(At(name), file));
            }
        } else {
            QVERIFY(WriteFile(At(name), bytes));
        }
        StartWith(Frames(1, 3));
        const Visible before = Look();
        Open(At(name));
        QCOMPARE(Script->FileDialogs.last().Filter, QStringLiteral("4V4I4 Led Cube (*.444)"));
        if (damaged) {
            QCOMPARE(Look(), before);
            QCOMPARE(Script->Told.size(), 1);
            QVERIFY2(Script->Told.last().Text.contains(
                         QStringLiteral("Файл проекта повреждён: контрольная сумма не сходится.")),
                     qPrintable(Script->Told.last().Text));
            return;
        }
        QCOMPARE(Animation(), bytes);
        QVERIFY(Durations() == (project ? durations : DurationBuffer()));
        QCOMPARE(Inside(*App).Files.CurrentFormat(),
                 project ? SaveFormat::Project : SaveFormat::Frames);
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл ") + name);
        // Открыть… offers both formats.
        Inside(*App).Actions.Find("&Открыть…")->trigger();
        QVERIFY(Script->FileDialogs.last().Filter.contains(QStringLiteral("*.d444")));
    }

    // The song goes with a project: its path relative to the project, its
    // offset and marks; a project whose song is gone opens, told once, and
    // keeps the song's place when saved again.
    void projectKeepsItsSong() {
        QVERIFY(QDir(Dir->path()).mkpath(QStringLiteral("music")));
        const QString song = At(QStringLiteral("music/song.ogg"));
        QFile songFile(song);
        QVERIFY(songFile.open(QIODevice::WriteOnly));
        songFile.write("OggS");
        songFile.close();
        Load(Frames(2, 1));
        const AudioTrack track{song, 35, {0, 500, 1000}};
        Inside(*App).Document.SetAudio(track);
        Script->SavePaths << At(QStringLiteral("show"));
        Script->SaveTypes << 1;
        Inside(*App).Files.SaveAnimationAs();
        QVERIFY(ReadFile(At(QStringLiteral("show.d444"))).contains("music/song.ogg"));
        Inside(*App).Files.NewAnimation();
        QCOMPARE(Inside(*App).Document.Audio(), AudioTrack{});
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At(QStringLiteral("show.d444"))));
        QCOMPARE(Inside(*App).Document.Audio(), track);
        QVERIFY(Script->Told.isEmpty());

        QVERIFY(QFile::remove(song));
        Inside(*App).Files.NewAnimation();
        QVERIFY(Inside(*App).Files.OpenAnimationFile(At(QStringLiteral("show.d444"))));
        QCOMPARE(Animation(), Frames(2, 1));
        QCOMPARE(Script->Told.size(), 1);
        QVERIFY2(Script->Told.first().Text.contains(QStringLiteral("Музыка анимации не найдена")),
                 qPrintable(Script->Told.first().Text));
        QCOMPARE(Inside(*App).Document.Audio(), track);
        Edit(0, 0x42);
        Inside(*App).Files.QuickSave();
        QCOMPARE(Script->Told.size(), 1);
        const ProjectRead again = ReadProjectFile(At(QStringLiteral("show.d444")));
        QCOMPARE(again->audio, std::optional<AudioTrack>(track));
    }

    // The last eight files opened or saved, newest first, in the settings.
    void recentFiles() {
        QTemporaryDir settingsFolder;
        QSettings settings(settingsFolder.filePath("test.conf"), QSettings::IniFormat);
        ScriptedDialogs dialogs;
        Application app(dialogs, &settings);
        QVERIFY(app.StartUp());
        for (int i = 0; i < 10; ++i) {
            QVERIFY(WriteFile(At(QStringLiteral("r%1.444").arg(i)), Frames(1, i)));
            QVERIFY(Inside(app).Files.OpenAnimationFile(At(QStringLiteral("r%1.444").arg(i))));
        }
        dialogs.SavePaths << At("saved.444");
        Inside(app).Files.SaveAnimationAs();
        QVERIFY(Inside(app).Files.OpenAnimationFile(At("r5.444")));
        const QStringList expected = {At("r5.444"), At("saved.444"), At("r9.444"), At("r8.444"),
                                      At("r7.444"), At("r6.444"),    At("r4.444"), At("r3.444")};
        QCOMPARE(Inside(app).Recent.Files(), expected);
        QCOMPARE(QSettings(settingsFolder.filePath("test.conf"), QSettings::IniFormat)
                     .value("RecentFiles")
                     .toStringList(),
                 expected);
        // A recent file that is gone is told and leaves the list.
        QVERIFY(QFile::remove(At("r9.444")));
        Inside(app).Files.OpenFromOutside(At("r9.444"));
        QCOMPARE(dialogs.Told.size(), 1);
        QVERIFY(!Inside(app).Recent.Files().contains(At("r9.444")));
        QCOMPARE(Inside(app).Recent.Files().size(), expected.size() - 1);
        app.ShutDown();
    }

    // A file dropped on the window opens as the open button opens it, after
    // the question about unsaved work.
    void droppedFileOpens() {
        QVERIFY(WriteFile(At("dropped.444"), Frames(2, 3)));
        Edit(0, 0x01);
        Script->Answers = {QMessageBox::Discard};
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(At("dropped.444"))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(Inside(*App).Window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Inside(*App).Window.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents();
        QCOMPARE(Script->Asked.size(), 1);
        QCOMPARE(Animation(), Frames(2, 3));
        QCOMPARE(Inside(*App).Ui.Title(), QStringLiteral(" Файл dropped.444"));
    }
};

QTEST_MAIN(TestAnimationFiles)
#include "tst_animationfiles.moc"
