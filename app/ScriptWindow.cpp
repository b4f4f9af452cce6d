/*
 * A non-modal window where an effect is written as JavaScript and previewed on a miniature cube.
 * Every edit of the code, frame count or seed restarts the single-shot Pause timer; when it fires,
 * RunNow hands the text to ScriptRun, and ScriptRun's Finished signal reaches RunDone. RunDone
 * either shows the error and marks its line, or copies the frames and durations into Played, which
 * Tick loops on the cube through the Player timer. IsCurrent (no run due and none under way)
 * decides whether a result may be shown or inserted, and InsertWhenDone lets Вставить wait for the
 * run it needs. Keeping and inserting change the animation's scripts through its undo history.
 */
#include "app/ScriptWindow.h"

#include "app/CubeWindow.h"
#include "dialogs/Dialogs.h"
#include "document/Animation.h"
#include "document/EditCommands.h"
#include "editor/CodeEditor.h"
#include "files/AnimationFormat.h"
#include "preview/CubeView.h"
#include "script/EffectScript.h"
#include "script/ScriptRules.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>

namespace dover {

namespace {

// What the window holds when first opened: five lines to change.
constexpr char StarterCode[] = "var frames = 16;\n"
                               "function led(x, y, z, t) {\n"
                               "    return (x + y + z + t) % 4 == 0;\n"
                               "}\n";

// The examples' titles by file name; a file not named here is shown by its name.
struct ExampleTitle {
    const char* file;
    const char* title;
};
// The order of this array is the menu's order for the named examples; an entry whose file is not
// among the resources is left out of the menu.
constexpr std::array ExampleTitles{
    ExampleTitle{"wave", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Волна")},
    ExampleTitle{"rain", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Дождь")},
    ExampleTitle{"sphere", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Растущая сфера")},
    ExampleTitle{"snake", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Змейка")},
    ExampleTitle{"plane", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Вращающаяся плоскость")},
    ExampleTitle{"sparkle", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Искры (random)")},
    ExampleTitle{"sine", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Синус в 3D")},
    ExampleTitle{"sand", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Падающий песок (previous)")},
    ExampleTitle{"scroller", QT_TRANSLATE_NOOP("dover::ScriptWindow", "Бегущая строка")},
};

// The ":/" prefix makes QDir and QFile look in Qt's compiled-in resources, not on disk.
constexpr char ExamplesFolder[] = ":/examples/scripts";

// The text of a script file: UTF-8 (a byte-order mark allowed), at most
// MaxScriptCodeBytes; an empty optional and `problem` otherwise.
std::optional<QString> ReadScriptFile(const QString& path, QString& problem) {
    QFile file(path);
    // isFile turns away folders and missing paths before opening; a path that exists but cannot be
    // read reports QFile's own reason, and one that does not exist reports "файла нет".
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        problem = file.exists() ? file.errorString() : ScriptWindow::tr("файла нет");
        return std::nullopt;
    }
    // Checking the size first avoids reading a very large file only to reject it.
    if (file.size() > MaxScriptCodeBytes) {
        problem = ScriptWindow::tr("он больше 1 МБ, а скрипт может быть не длиннее");
        return std::nullopt;
    }
    // Reading one byte past the limit catches a file whose reported size was too small or which
    // grew after size(): with a limit of N, getting N + 1 bytes proves there is more than N.
    const QByteArray bytes = file.read(MaxScriptCodeBytes + 1);
    if (bytes.size() > MaxScriptCodeBytes) {
        problem = ScriptWindow::tr("он больше 1 МБ, а скрипт может быть не длиннее");
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // hasError catches bytes that are not valid UTF-8, and a NUL character is taken as a sign of
    // binary data rather than text.
    if (decoder.hasError() || text.contains(QChar(0))) {
        problem = ScriptWindow::tr("это не текст в кодировке UTF-8");
        return std::nullopt;
    }
    return text;
}

} // namespace

std::vector<ScriptExample> ScriptExamples() {
    std::vector<ScriptExample> examples;
    const QStringList files =
        QDir(QLatin1StringView(ExamplesFolder)).entryList({QStringLiteral("*.js")}, QDir::Files);
    // First pass: the named examples, in the table's order and with translated titles.
    for (const ExampleTitle& named : ExampleTitles) {
        const QString file = QLatin1StringView(named.file) + QStringLiteral(".js");
        if (files.contains(file)) {
            examples.push_back(
                {QLatin1StringView(ExamplesFolder) + u'/' + file, ScriptWindow::tr(named.title)});
        }
    }
    // Second pass: any other .js file in the folder, in the order entryList gives, titled by its
    // name without the last suffix, so "fire.js" shows as "fire". Comparing paths keeps a named
    // example from appearing twice.
    for (const QString& file : files) {
        const QString path = QLatin1StringView(ExamplesFolder) + u'/' + file;
        if (std::none_of(examples.begin(), examples.end(),
                         [&](const ScriptExample& example) { return example.path == path; })) {
            examples.push_back({path, QFileInfo(file).completeBaseName()});
        }
    }
    return examples;
}

// Kept is created through ScriptMenu in the initializer list, so ScriptMenu must stay declared
// before Kept in the class. Run is parented to the window and goes with it.
ScriptWindow::ScriptWindow(Animation& document, Dialogs& dialogs, InsertFunction insert)
    : QMainWindow(nullptr, Qt::Window), Doc(document), Questions(dialogs),
      Insert(std::move(insert)), Editor(new CodeEditor), Cube(new CubeView), Problem(new QLabel),
      NameLabel(new QLabel), NameField(new QLineEdit), FramesLabel(new QLabel),
      FramesBox(new QSpinBox), SeedLabel(new QLabel), SeedBox(new QSpinBox),
      InsertButton(new QPushButton), ScriptMenu(menuBar()->addMenu(QString())),
      Kept(ScriptMenu->addMenu(QString())), Examples(menuBar()->addMenu(QString())),
      OpenAction(new QAction(this)), SaveAction(new QAction(this)), KeepAction(new QAction(this)),
      CloseAction(new QAction(this)), Run(new ScriptRun(this)) {
    // The script's menu: files, the animation's scripts, closing.
    ScriptMenu->insertAction(Kept->menuAction(), OpenAction);
    // The actions go in before Kept's own entry, giving Open, Save, a separator, Keep, the Kept
    // submenu, a separator and Close.
    ScriptMenu->insertAction(Kept->menuAction(), SaveAction);
    ScriptMenu->insertSeparator(Kept->menuAction());
    ScriptMenu->insertAction(Kept->menuAction(), KeepAction);
    ScriptMenu->addSeparator();
    ScriptMenu->addAction(CloseAction);
    OpenAction->setShortcut(QKeySequence::Open);
    // Ctrl+S keeps the script in the animation; saving to a file has no shortcut.
    KeepAction->setShortcut(QKeySequence::Save);
    CloseAction->setShortcut(QKeySequence::Close);
    connect(OpenAction, &QAction::triggered, this, [this] { OpenScriptFile(); });
    connect(SaveAction, &QAction::triggered, this, [this] { SaveScriptFile(); });
    connect(KeepAction, &QAction::triggered, this, [this] { KeepScript(); });
    connect(CloseAction, &QAction::triggered, this, [this] { close(); });
    // The list of kept scripts is rebuilt each time the submenu is about to show, as well as when
    // the animation's scripts change.
    connect(Kept, &QMenu::aboutToShow, this, [this] { FillKept(); });

    // The code and its error on the left; the cube, the settings and
    // Вставить on the right.
    auto* left = new QWidget;
    auto* code = new QVBoxLayout(left);
    code->setContentsMargins(0, 0, 0, 0);
    code->addWidget(Editor, 1);
    Problem->setWordWrap(true);
    Problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Problem->setStyleSheet(QStringLiteral("color: #b00000"));
    // Stays hidden until a run fails; ErrorText reads an empty text from the hidden state.
    Problem->hide();
    code->addWidget(Problem);

    auto* right = new QWidget;
    auto* side = new QVBoxLayout(right);
    side->setContentsMargins(0, 0, 0, 0);
    Cube->setMinimumSize(200, 200);
    side->addWidget(Cube, 1);
    auto* form = new QFormLayout;
    NameField->setMaxLength(200);
    form->addRow(NameLabel, NameField);
    // 0 shows the special text "как в скрипте", and RunNow then leaves the frame count to the
    // script.
    FramesBox->setRange(0, MaxScriptFrames);
    form->addRow(FramesLabel, FramesBox);
    // QSpinBox holds an int, so seeds above its maximum are clamped in SetScript.
    SeedBox->setRange(0, std::numeric_limits<int>::max());
    form->addRow(SeedLabel, SeedBox);
    side->addLayout(form);
    side->addWidget(InsertButton);

    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    setCentralWidget(split);
    // Called for its side effect: the status bar is created now, before any message is shown.
    statusBar();

    NameField->setText(tr("Эффект"));
    Editor->setPlainText(QLatin1StringView(StarterCode));
    // The starter text is marked as unmodified.
    Editor->document()->setModified(false);
    // Set after every widget exists, since ShowTexts also fills both menus.
    ShowTexts();
    resize(860, 520);

    // Each change restarts the single-shot Pause, so a run starts only once edits stop for
    // ScriptPause: typing a key every 100 ms with a 300 ms pause keeps pushing the run back.
    Pause.setSingleShot(true);
    Pause.setInterval(ScriptPause);
    connect(&Pause, &QTimer::timeout, this, [this] { RunNow(); });
    // PreciseTimer keeps the preview's frame times close to their durations.
    Player.setTimerType(Qt::PreciseTimer);
    connect(&Player, &QTimer::timeout, this, [this] { Tick(); });
    connect(Run, &ScriptRun::Finished, this, [this] { RunDone(); });
    connect(Editor, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    connect(FramesBox, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(SeedBox, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(InsertButton, &QPushButton::clicked, this, [this] { InsertFrames(); });
    connect(&Doc, &Animation::scriptsChanged, this, [this] { FillKept(); });
    // The first run happens at once, so the starter code is on the cube when the window first
    // shows.
    RunNow();
}

ScriptWindow::~ScriptWindow() = default;

// Every visible text is set here, not in the constructor, so that a LanguageChange event can
// translate the window again.
void ScriptWindow::ShowTexts() {
    setWindowTitle(tr("Скрипт эффекта"));
    ScriptMenu->setTitle(tr("&Скрипт"));
    Kept->setTitle(tr("Скрипты &анимации"));
    Examples->setTitle(tr("&Примеры"));
    OpenAction->setText(tr("&Открыть файл…"));
    SaveAction->setText(tr("Сохранить в &файл…"));
    KeepAction->setText(tr("&Сохранить в анимации"));
    CloseAction->setText(tr("&Закрыть"));
    NameLabel->setText(tr("Название:"));
    FramesLabel->setText(tr("Кадров:"));
    FramesBox->setSpecialValueText(tr("как в скрипте"));
    FramesBox->setToolTip(tr("Сколько кадров сделать; «как в скрипте» — по var frames, иначе 16"));
    SeedLabel->setText(tr("Зерно:"));
    SeedBox->setToolTip(tr("Зерно random(): одно зерно — одни и те же кадры"));
    InsertButton->setText(tr("&Вставить"));
    InsertButton->setToolTip(tr("Вставить кадры скрипта после текущего кадра"));
    // Both menus are rebuilt because their item texts, such as "(нет скриптов)" and the example
    // titles, are translated too.
    FillKept();
    FillExamples();
}

void ScriptWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ShowTexts();
    }
    QMainWindow::changeEvent(event);
}

void ScriptWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // hideEvent stops the player, so showing the window again resumes playback at PlayIndex, the
    // frame after the last one shown.
    if (!Played.empty() && !Player.isActive()) {
        Tick();
    }
}

void ScriptWindow::hideEvent(QHideEvent* event) {
    Player.stop();
    QMainWindow::hideEvent(event);
}

void ScriptWindow::Open(const QWidget& editor) {
    // Placed beside the editor only the first time; later opens keep wherever the window was
    // moved.
    if (!Placed) {
        Placed = true;
        if (const QScreen* screen = editor.screen()) {
            move(BesidePosition(frameGeometry().size(), editor.frameGeometry(),
                                screen->availableGeometry()));
        }
    }
    show();
    raise();
    activateWindow();
    Editor->setFocus();
}

ProjectScript ScriptWindow::Script() const {
    // A name that is empty after trimming becomes "Эффект". A frame count of 0 is kept as 0.
    return {NameField->text().trimmed().isEmpty() ? tr("Эффект") : NameField->text().trimmed(),
            Editor->toPlainText(), static_cast<std::uint32_t>(FramesBox->value()),
            static_cast<std::uint32_t>(SeedBox->value())};
}

void ScriptWindow::SetCode(const QString& code) {
    // One edit of the text, so that the editor's undo brings the old one back.
    QTextCursor cursor(Editor->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(code);
    Editor->moveCursor(QTextCursor::Start);
}

void ScriptWindow::SetScript(const ProjectScript& script) {
    NameField->setText(script.name);
    // Both values are clamped while still unsigned: a seed of 3,000,000,000 cast straight to int
    // would turn negative, so it becomes the box's maximum instead.
    FramesBox->setValue(static_cast<int>(std::min<std::uint32_t>(script.frames, MaxScriptFrames)));
    SeedBox->setValue(static_cast<int>(
        std::min<std::uint32_t>(script.seed, static_cast<std::uint32_t>(SeedBox->maximum()))));
    // Each change above fires Changed and restarts Pause, so together they lead to a single run.
    SetCode(script.code);
}

void ScriptWindow::Changed() {
    Pause.start();
}

bool ScriptWindow::IsCurrent() const {
    // False while a run is due (Pause counting) or under way, and in either case the result on
    // show belongs to an older text.
    return !Pause.isActive() && !Run->Running();
}

void ScriptWindow::RunNow() {
    // Stopping Pause here makes IsCurrent true again once the run ends, even when Вставить cut the
    // pause short.
    Pause.stop();
    ScriptSettings settings;
    if (FramesBox->value() > 0) {
        settings.frames = FramesBox->value();
    }
    settings.seed = static_cast<std::uint32_t>(SeedBox->value());
    Run->Start(Editor->toPlainText(), settings);
}

QString ScriptWindow::ErrorText() const {
    return Problem->isHidden() ? QString() : Problem->text();
}

void ScriptWindow::RunDone() {
    if (!IsCurrent()) {
        return; // the text changed meanwhile: the next run shows it
    }
    const ScriptOutput& output = Run->Result();
    if (!output.Ok()) {
        // A failed run cancels an insert that was waiting for it; the error is shown under the
        // code instead.
        InsertWhenDone = false;
        Problem->setText(output.error.Text());
        Problem->show();
        // Marks the line the error names; on success 0 is passed, when no line is at fault.
        Editor->MarkLine(output.error.line);
        statusBar()->clearMessage();
        emit runFinished();
        return;
    }
    Problem->clear();
    Problem->hide();
    Editor->MarkLine(0);
    // Played holds the frames back to back, FrameBytes each, so the frame count is its size
    // divided by FrameBytes.
    Played.assign(output.frames.begin(), output.frames.end());
    PlayedDurations.assign(output.durations.begin(), output.durations.end());
    const auto count = static_cast<int>(Played.size() / FrameBytes);
    statusBar()->showMessage(tr("Скрипт сделал %n кадр(ов)", "", count));
    // Playback restarts from the first frame of the new result: the timer is stopped and Tick
    // shows frame 0 and schedules the next.
    PlayIndex = 0;
    Player.stop();
    Tick();
    // The waiting insert runs only after Played holds this result, so the frames that go in are
    // those of the text as it is now.
    if (InsertWhenDone) {
        InsertWhenDone = false;
        InsertResult();
    }
    emit runFinished();
}

void ScriptWindow::Tick() {
    // An empty result leaves the cube showing whatever it showed before.
    const std::size_t count = Played.size() / FrameBytes;
    if (count == 0) {
        return;
    }
    // Wraps to the first frame after the last, so the preview loops.
    if (PlayIndex >= count) {
        PlayIndex = 0;
    }
    Frame frame{};
    std::copy_n(Played.begin() + static_cast<std::ptrdiff_t>(PlayIndex * FrameBytes), FrameBytes,
                frame.begin());
    Cube->ShowFrame(frame);
    // A frame without its own duration (the buffer is shorter, or holds FollowsFrameTime) takes
    // the animation's period: with durations {50, FollowsFrameTime} and a period of 100, frame 0
    // shows for 50 ms and frame 1 for 100 ms.
    const FrameDuration own =
        PlayIndex < PlayedDurations.size() ? PlayedDurations[PlayIndex] : FollowsFrameTime;
    const int period = own != FollowsFrameTime ? static_cast<int>(own) : Doc.Period();
    ++PlayIndex;
    // A single frame stays still with no timer, and a hidden window is not animated. max with 1
    // keeps a zero duration from giving a 0 ms timer that fires on every pass of the event loop.
    if (count > 1 && isVisible()) {
        Player.start(std::max(period, 1));
    }
}

void ScriptWindow::KeepScript() {
    const ProjectScript script = Script();
    std::vector<ProjectScript> after = WithScript(Doc.Scripts(), script);
    // When WithScript returns a list equal to the current one, the script is already kept as it
    // is, and no empty undo step is pushed.
    if (after == Doc.Scripts()) {
        statusBar()->showMessage(tr("Скрипт «%1» уже сохранён в анимации").arg(script.name));
        return;
    }
    // The command holds both the old and the new list, so undo puts the old one back.
    Doc.History().push(new SetScriptsCommand(Doc, Doc.Scripts(), std::move(after),
                                             tr("Сохранить скрипт «%1»").arg(script.name)));
    // KeepsFrameTime selects the message: with it the script reaches the project on saving,
    // without it the script lasts only for this session.
    statusBar()->showMessage(
        Doc.KeepsFrameTime()
            ? tr("Скрипт «%1» сохранён в анимации; он запишется в проект при сохранении")
                  .arg(script.name)
            : tr("Скрипт «%1» сохранён в анимации до конца работы: файл .444 не хранит "
                 "скрипты, их хранит проект .d444")
                  .arg(script.name));
}

void ScriptWindow::InsertFrames() {
    if (!IsCurrent()) {
        // The frames of the text as it is now go in once its run is done.
        InsertWhenDone = true;
        // When a run is only due, it starts at once instead of waiting out the pause; when one is
        // already under way, RunDone inserts on its own once it ends.
        if (Pause.isActive()) {
            RunNow();
        }
        return;
    }
    // A current result with an error cannot be inserted.
    if (!ErrorText().isEmpty()) {
        Questions.Tell(this, QString(),
                       tr("Кадры не вставлены: в скрипте ошибка.\n\n%1").arg(ErrorText()),
                       QMessageBox::Warning);
        return;
    }
    InsertResult();
}

void ScriptWindow::InsertResult() {
    const ProjectScript script = Script();
    const QString text = tr("Вставить эффект «%1»").arg(script.name);
    QUndoStack& history = Doc.History();
    // The stack's size before the macro tells afterwards whether the macro added anything to it.
    const int steps = history.count();
    history.beginMacro(text);
    const std::vector<ProjectScript> after = WithScript(Doc.Scripts(), script);
    // The script is kept only when that changes the list, so inserting an already-kept script adds
    // nothing but the frames.
    if (after != Doc.Scripts()) {
        history.push(new SetScriptsCommand(Doc, Doc.Scripts(), after, text));
    }
    // Insert receives copies of the played frames and durations, not the buffers themselves.
    const bool inserted = Insert({Played.begin(), Played.end()},
                                 {PlayedDurations.begin(), PlayedDurations.end()}, text);
    history.endMacro();
    if (!inserted) {
        // Nothing went in: the step the macro made goes too.
        if (history.count() > steps) {
            history.undo();
        }
        return;
    }
    statusBar()->showMessage(
        tr("Вставлено кадров: %n", "", static_cast<int>(Played.size() / FrameBytes)));
}

void ScriptWindow::OpenScriptFile() {
    const QString path = Questions.OpenFileName(this, tr("Открыть скрипт"),
                                                tr("Скрипты JavaScript (*.js);;Все файлы (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    QString problem;
    const std::optional<QString> code = ReadScriptFile(path, problem);
    if (!code) {
        Questions.Tell(this, QString(), tr("Скрипт %1 не открыт: %2.").arg(FilePart(path), problem),
                       QMessageBox::Warning);
        return;
    }
    // The script takes the file's name without its last suffix: "wave.js" becomes "wave". The
    // frame count and seed stay as they were.
    NameField->setText(QFileInfo(path).completeBaseName());
    SetCode(*code);
}

void ScriptWindow::SaveScriptFile() {
    const ProjectScript script = Script();
    QString path =
        Questions.SaveFileName(this, tr("Сохранить скрипт"), tr("Скрипты JavaScript (*.js)"),
                               script.name + QStringLiteral(".js"));
    if (path.isEmpty()) {
        return;
    }
    // ".js" is added only when the chosen name has no suffix: "effect" becomes "effect.js", but
    // "my.effect" is kept, since its suffix is "effect".
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".js");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, which is why
    // the message can say the old file is untouched.
    QSaveFile file(path);
    const QByteArray bytes = script.code.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Questions.Tell(this, QString(),
                       tr("Скрипт не сохранён в %1: %2.\n\nПрежний файл с этим именем остался "
                          "как был.")
                           .arg(FilePart(path), file.errorString()),
                       QMessageBox::Warning);
        return;
    }
    statusBar()->showMessage(tr("Сохранено: %1").arg(FilePart(path)));
}

void ScriptWindow::FillKept() {
    Kept->clear();
    const std::vector<ProjectScript>& scripts = Doc.Scripts();
    if (scripts.empty()) {
        Kept->addAction(tr("(нет скриптов)"))->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // The action captures the index, not the script, and reads the list again when clicked;
        // the bounds check guards a list that has shrunk since the menu was filled.
        connect(Kept->addAction(scripts[i].name), &QAction::triggered, this, [this, i] {
            if (i < Doc.Scripts().size()) {
                SetScript(Doc.Scripts()[i]);
            }
        });
    }
}

void ScriptWindow::FillExamples() {
    Examples->clear();
    for (const ScriptExample& example : ScriptExamples()) {
        // The file is read when the item is chosen, not when the menu is built; if it cannot be
        // read, the window is left as it was.
        connect(Examples->addAction(example.title), &QAction::triggered, this, [this, example] {
            QString problem;
            if (const std::optional<QString> code = ReadScriptFile(example.path, problem)) {
                NameField->setText(example.title);
                SetCode(*code);
            }
        });
    }
}

} // namespace dover
