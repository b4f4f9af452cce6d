/*
 * A non-modal dialog that finds how the cube is wired by asking the user about what each output
 * lights. A Calibration wizard holds the steps; for each one the window sends the step's frame to
 * the live cube and turns button and LED clicks into answers. Whatever the wizard refuses is shown
 * as a remark. While the window is shown it holds the cube, switching off the editor's frames, and
 * gives it back when hidden. At the Done step the pin table becomes editable: TableEdited
 * validates it into Edited, which Save, the test pattern and Use rely on, and which the receiver
 * write uses once Done. LinkTimer polls the connection, and TestTimer steps through test frames.
 */
#include "app/CalibrationWindow.h"

#include "device/TestPatterns.h"
#include "dialogs/Dialogs.h"
#include "editor/FlatLayersView.h"
#include "editor/LiveCube.h"
#include "model/LedAddressing.h"
#include "preview/CubeView.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dover {

namespace {

// Table layout: four layer rows (A to D) followed by 16 column rows, 20 in all.
constexpr int LayerRows = 4;
constexpr int TableRows = LayerRows + 16;

QString LayerLetter(int layer) {
    // 0 gives A and 3 gives D.
    return QString(QChar(u'A' + layer));
}

// A table cell's text for an entry of the profile.
QString EntryText(const HardwareProfile& profile, int row) {
    // Rows 0 to 3 name layer pins. Row 6, for example, is column 2, shown as a 74HC595 output
    // number when the profile uses shift registers, else as a pin name.
    if (row < LayerRows) {
        return PinName(profile.layers[static_cast<std::size_t>(row)]);
    }
    const int entry = profile.columns[static_cast<std::size_t>(row - LayerRows)];
    return profile.shift ? QString::number(entry) : PinName(entry);
}

QString WithSuffix(QString path) {
    const QString suffix = QStringLiteral(".cube.json");
    // "a" becomes "a.cube.json", "a.cube" becomes "a.cube.json", and "A.CUBE.JSON" stays as it is,
    // since the check ignores case.
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) {
        path += path.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive) ? QStringLiteral(".json")
                                                                           : suffix;
    }
    return path;
}

} // namespace

CalibrationWindow::CalibrationWindow(LiveCube& cube, Dialogs& dialogs, const HardwareProfile& start,
                                     CalibrationHooks hooks, QWidget* parent)
    : QDialog(parent), Cube(cube), Questions(dialogs), Hooks(std::move(hooks)), Wizard(start) {
    setObjectName(QStringLiteral("CalibrationWindow"));
    // Closing destroys the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* linkRow = new QHBoxLayout;
    LinkLabel = new QLabel(this);
    LinkLabel->setWordWrap(true);
    ConnectButton = new QPushButton(this);
    linkRow->addWidget(LinkLabel, 1);
    linkRow->addWidget(ConnectButton);
    layout->addLayout(linkRow);

    StepLabel = new QLabel(this);
    QFont bold = StepLabel->font();
    bold.setBold(true);
    StepLabel->setFont(bold);
    QuestionLabel = new QLabel(this);
    QuestionLabel->setWordWrap(true);
    layout->addWidget(StepLabel);
    layout->addWidget(QuestionLabel);

    YesNoRow = new QWidget(this);
    auto* yesNo = new QHBoxLayout(YesNoRow);
    yesNo->setContentsMargins(0, 0, 0, 0);
    YesButton = new QPushButton(YesNoRow);
    NoButton = new QPushButton(YesNoRow);
    yesNo->addWidget(YesButton);
    yesNo->addWidget(NoButton);
    yesNo->addStretch();
    layout->addWidget(YesNoRow);

    LayerRow = new QWidget(this);
    auto* letters = new QHBoxLayout(LayerRow);
    letters->setContentsMargins(0, 0, 0, 0);
    for (int layer = 0; layer < LayerRows; ++layer) {
        auto* button = new QPushButton(LayerLetter(layer), LayerRow);
        button->setObjectName(QStringLiteral("Layer") + LayerLetter(layer));
        letters->addWidget(button);
        LayerButtons.push_back(button);
        // The layer index is captured by value, so each button answers its own letter.
        connect(button, &QPushButton::clicked, this, [this, layer] { AnswerLayer(layer); });
    }
    letters->addStretch();
    layout->addWidget(LayerRow);

    ColumnRow = new QWidget(this);
    auto* columns = new QHBoxLayout(ColumnRow);
    columns->setContentsMargins(0, 0, 0, 0);
    Layers = new FlatLayersView(ColumnRow);
    Layers->setMinimumSize(320, 90);
    View = new CubeView(ColumnRow);
    View->setMinimumSize(160, 160);
    NothingButton = new QPushButton(ColumnRow);
    columns->addWidget(Layers, 2);
    columns->addWidget(View, 1);
    columns->addWidget(NothingButton, 0, Qt::AlignBottom);
    layout->addWidget(ColumnRow);

    auto* steps = new QHBoxLayout;
    BackButton = new QPushButton(this);
    StartOverButton = new QPushButton(this);
    TestButton = new QPushButton(this);
    AdviceButton = new QPushButton(this);
    steps->addWidget(BackButton);
    steps->addWidget(StartOverButton);
    steps->addWidget(TestButton);
    steps->addWidget(AdviceButton);
    steps->addStretch();
    layout->addLayout(steps);

    RemarkLabel = new QLabel(this);
    RemarkLabel->setWordWrap(true);
    RemarkLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(RemarkLabel);

    auto* found = new QHBoxLayout;
    Picture = new WiringPicture(this);
    found->addWidget(Picture, 1);
    auto* tableColumn = new QVBoxLayout;
    Table = new QTableWidget(TableRows, 1, this);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setMinimumWidth(260);
    tableColumn->addWidget(Table, 1);
    auto* levels = new QGridLayout;
    LayerLevelLabel = new QLabel(this);
    ColumnLevelLabel = new QLabel(this);
    LayerLevel = new QComboBox(this);
    ColumnLevel = new QComboBox(this);
    for (QComboBox* box : {LayerLevel, ColumnLevel}) {
        // Two empty items, texted by ShowTexts; index 0 means high and 1 means low in FillTable
        // and TableEdited.
        box->addItems({QString(), QString()});
        connect(box, &QComboBox::currentIndexChanged, this, [this] { TableEdited(); });
    }
    levels->addWidget(LayerLevelLabel, 0, 0);
    levels->addWidget(LayerLevel, 0, 1);
    levels->addWidget(ColumnLevelLabel, 1, 0);
    levels->addWidget(ColumnLevel, 1, 1);
    tableColumn->addLayout(levels);
    found->addLayout(tableColumn);
    layout->addLayout(found, 1);

    NoteLabel = new QLabel(this);
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);
    auto* bottom = new QHBoxLayout;
    SaveButton = new QPushButton(this);
    WriteButton = new QPushButton(this);
    UseButton = new QPushButton(this);
    CloseButton = new QPushButton(this);
    bottom->addWidget(SaveButton);
    bottom->addWidget(WriteButton);
    bottom->addWidget(UseButton);
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);
    // The Use button appears only when a UseProfile hook was given.
    UseButton->setVisible(static_cast<bool>(Hooks.UseProfile));

    const std::pair<QPushButton*, const char*> names[] = {
        {YesButton, "Yes"},       {NoButton, "No"},           {NothingButton, "Nothing"},
        {BackButton, "Back"},     {StartOverButton, "Again"}, {TestButton, "TestPattern"},
        {AdviceButton, "Advice"}, {ConnectButton, "Connect"}, {SaveButton, "Save"},
        {WriteButton, "Write"},   {UseButton, "Use"},         {CloseButton, "Close"}};
    // Object names let tests find the buttons; with auto-default off, Enter does not press
    // whichever button has focus.
    for (const auto& [button, name] : names) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
    }
    Table->setObjectName(QStringLiteral("ProfileTable"));

    connect(YesButton, &QPushButton::clicked, this, [this] { AnswerYes(true); });
    connect(NoButton, &QPushButton::clicked, this, [this] { AnswerYes(false); });
    connect(NothingButton, &QPushButton::clicked, this, [this] { AnswerLed(std::nullopt); });
    connect(Layers, &FlatLayersView::LedClicked, this, [this](int led) { AnswerLed(led); });
    connect(View, &CubeView::LedClicked, this, [this](int led) { AnswerLed(led); });
    connect(BackButton, &QPushButton::clicked, this, [this] { Back(); });
    // Start over reuses the wizard's original starting profile.
    connect(StartOverButton, &QPushButton::clicked, this, [this] { StartOver(Wizard.Start()); });
    connect(TestButton, &QPushButton::clicked, this, [this] { RunTestPattern(); });
    // Restarts from the advised profile, whose pins avoid the blocked serial lines.
    connect(AdviceButton, &QPushButton::clicked, this, [this] {
        if (Advice.moved) {
            StartOver(*Advice.moved);
        }
    });
    connect(ConnectButton, &QPushButton::clicked, this, [this] {
        Cube.ChooseAndConnect();
        // Checks the link at once instead of waiting for the next tick.
        WatchLink();
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(WriteButton, &QPushButton::clicked, this, [this] { WriteReceiver(); });
    connect(UseButton, &QPushButton::clicked, this, [this] {
        if (const auto profile = Profile(); profile && Hooks.UseProfile) {
            Hooks.UseProfile(*profile);
        }
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // itemChanged also fires while FillTable sets items; the Filling flag makes TableEdited ignore
    // those.
    connect(Table, &QTableWidget::itemChanged, this, [this] { TableEdited(); });

    TestTimer.setInterval(TestStepMs);
    connect(&TestTimer, &QTimer::timeout, this, [this] { StepTest(); });
    // The link comes and goes outside the window (the connect dialog, the
    // receiver written and reconnected): the step goes out again when it comes.
    LinkTimer.setInterval(300);
    connect(&LinkTimer, &QTimer::timeout, this, [this] { WatchLink(); });
    LinkTimer.start();

    // WasConnected starts from the current state, so WatchLink reacts only to later changes.
    WasConnected = Cube.IsConnected();
    ShowTexts();
    // StartOver sends nothing yet: Holding stays false until the window is shown.
    StartOver(start);
}

// Closing hides the window first, which gives the cube back; destroyed with
// the main window at the program's end, it leaves the cube alone.
CalibrationWindow::~CalibrationWindow() = default;

void CalibrationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows and hides requested by the program count; the window system's minimize and
    // restore are spontaneous and keep the hold unchanged.
    if (!event->spontaneous()) {
        TakeCube();
    }
}

void CalibrationWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        GiveCubeBack();
    }
    QDialog::hideEvent(event);
}

void CalibrationWindow::TakeCube() {
    // Holding makes this idempotent; the editor's showing state is remembered once, then switched
    // off.
    if (Holding) {
        return;
    }
    Holding = true;
    WasShowing = Cube.ShowsOnCube();
    Cube.SetShowOnCube(false);
    SendStep();
}

void CalibrationWindow::GiveCubeBack() {
    // Stops a running test pattern even when the cube is not held.
    TestTimer.stop();
    if (!Holding) {
        return;
    }
    Holding = false;
    if (WasShowing) {
        Cube.SetShowOnCube(true); // the frame the editor shows goes back to the cube
    }
}

void CalibrationWindow::OfferReceiver() {
    // Offers nothing when the cube is connected or the serial lines are blocked.
    if (Cube.IsConnected() || Advice.blocked) {
        return;
    }
    const auto answer = Questions.Ask(
        this, tr("Настройка куба"),
        tr("Куб не подключён. Настройка идёт через приёмник, записанный в куб с текущим "
           "профилем подключения. Записать приёмник сейчас? (Если он уже записан, ответьте "
           "«Нет» и подключите куб.)"),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        WriteReceiver();
    }
}

std::optional<HardwareProfile> CalibrationWindow::Profile() const {
    // Before Done this is the wizard's current result; at Done it is the table's profile, which is
    // empty while the table is invalid.
    if (Wizard.Step() != CalibrationStep::Done) {
        return Wizard.Result();
    }
    return Edited;
}

QString CalibrationWindow::Remark() const {
    return RemarkLabel->text();
}

QString CalibrationWindow::Question() const {
    return QuestionLabel->text();
}

void CalibrationWindow::AnswerYes(bool yes) {
    Answered(Wizard.AnswerYes(yes));
}

void CalibrationWindow::AnswerLayer(int layer) {
    Answered(Wizard.AnswerLayer(layer));
}

void CalibrationWindow::AnswerLed(std::optional<int> led) {
    Answered(Wizard.AnswerColumn(led));
}

void CalibrationWindow::Answered(const QString& refused) {
    Said = refused;
    // An empty refusal means the answer was accepted: Edited follows the wizard and the next step
    // is shown and sent. Otherwise only the remark changes, and Said keeps the refusal for the
    // next ShowStep.
    if (refused.isEmpty()) {
        Edited = Wizard.Result();
        ShowStep();
        SendStep();
    } else {
        RemarkLabel->setText(refused);
    }
}

void CalibrationWindow::Back() {
    Wizard.Back();
    Said.clear();
    Edited = Wizard.Result();
    ShowStep();
    SendStep();
}

void CalibrationWindow::StartOver(const HardwareProfile& start) {
    TestTimer.stop();
    // A fresh wizard and fresh advice for the new start, so any earlier answers are dropped.
    Wizard = Calibration(start);
    Advice = AdviseSerialLine(start);
    Edited = Wizard.Result();
    Said.clear();
    ShowStep();
    SendStep();
}

void CalibrationWindow::SendStep() {
    TestTimer.stop();
    // Sends only while holding a connected cube with the serial lines free; at Done an empty frame
    // darkens the cube.
    if (!Holding || !Cube.IsConnected() || Advice.blocked) {
        return;
    }
    Cube.Link.Send(Wizard.Step() == CalibrationStep::Done ? Frame{} : Wizard.StepFrame());
}

void CalibrationWindow::WatchLink() {
    const bool connected = Cube.IsConnected();
    // Only a change of link state does anything; a reconnect while held re-sends the current step.
    if (connected != WasConnected) {
        WasConnected = connected;
        if (connected && Holding) {
            // Connecting turns the editor's frames on: they wait for the window to close.
            WasShowing = WasShowing || Cube.ShowsOnCube();
            Cube.SetShowOnCube(false);
            SendStep();
        }
        ShowStep();
    }
}

void CalibrationWindow::ShowStep() {
    const bool connected = Cube.IsConnected();
    const bool blocked = Advice.blocked;
    const CalibrationStep step = Wizard.Step();
    LinkLabel->setText(connected ? tr("Куб подключён: каждый шаг зажигает в нём один выход.")
                                 : tr("Куб не подключён. Подключите куб с приёмником, записанным "
                                      "с этим профилем, или запишите приёмник."));
    ConnectButton->setVisible(!connected);

    // The output under test at this step, named through the starting profile's pin for it.
    const int output = Wizard.Output();
    const HardwareProfile& start = Wizard.Start();
    QString title;
    QString question;
    switch (step) {
    case CalibrationStep::Levels:
        title = tr("Шаг %1 из %2: уровни").arg(1).arg(Calibration::StepCount);
        question = tr("Куб зажжён целиком: все светодиоды горят? (Если не горит ни один или "
                      "почти ни один — «Нет».)");
        break;
    case CalibrationStep::LayerLevels:
        title = tr("Шаг %1 из %2: уровни слоёв").arg(2).arg(Calibration::StepCount);
        question = tr("Зажжён один слой. Горит ровно один слой? (Если горят три слоя, а один "
                      "тёмный, — «Нет».)");
        break;
    case CalibrationStep::Layer:
        title = tr("Шаг %1 из %2: слой на выводе %3")
                    .arg(Wizard.StepIndex() + 1)
                    .arg(Calibration::StepCount)
                    .arg(PinName(start.layers[static_cast<std::size_t>(output)]));
        question = Wizard.LayersInverted()
                       ? tr("Какой слой не горит? Нажмите его букву: A — верхний, D — нижний.")
                       : tr("Какой слой зажёгся? Нажмите его букву: A — верхний, D — нижний.");
        break;
    case CalibrationStep::Column:
        title = tr("Шаг %1 из %2: столбец на %3")
                    .arg(Wizard.StepIndex() + 1)
                    .arg(Calibration::StepCount)
                    .arg(ColumnOutputName(start, output));
        question = tr("Зажжён один столбец во всех слоях. Нажмите его светодиод на слоях или в "
                      "3D-виде (любой из четырёх), или «ничего», если не зажглось ничего.");
        break;
    case CalibrationStep::Done:
        title = tr("Готово");
        question = tr("Профиль найден. Проверьте его тестовым узором, при нужде поправьте в "
                      "таблице, сохраните и запишите в куб приёмник с ним.");
        break;
    }
    StepLabel->setText(title);
    // When blocked, the question is replaced and all answer rows are hidden.
    QuestionLabel->setText(blocked ? tr("Настройка невозможна, пока заняты D0 и D1.") : question);
    YesNoRow->setVisible(!blocked &&
                         (step == CalibrationStep::Levels || step == CalibrationStep::LayerLevels));
    LayerRow->setVisible(!blocked && step == CalibrationStep::Layer);
    ColumnRow->setVisible(!blocked && step == CalibrationStep::Column);
    // Back and start over are offered only once there is an answer to undo.
    BackButton->setEnabled(Wizard.CanGoBack());
    StartOverButton->setEnabled(Wizard.CanGoBack());
    // The advice button appears only when blocked and the advice has a moved profile to offer.
    AdviceButton->setVisible(blocked && Advice.moved.has_value());
    TestButton->setEnabled(connected && !blocked);

    // The LEDs of the columns found so far, on every layer.
    Frame found{};
    // Column y on layer L is LED 16*L + y, so found column 5 lights LEDs 5, 21, 37 and 53. The
    // inner loop does not run for unfound columns.
    for (int y = 0; y < 16; ++y) {
        for (int layer = 0; layer < LayerRows && Wizard.ColumnFound(y); ++layer) {
            found = WithLed(found, 16 * layer + y, true);
        }
    }
    Layers->ShowFrame(found);
    View->ShowFrame(found);

    // Remark priority: the blocking advice, then the last refusal, then at Done a list of unfound
    // columns such as "3, 7".
    QString remark = Said;
    if (blocked) {
        remark = Advice.text;
    } else if (remark.isEmpty() && step == CalibrationStep::Done) {
        QStringList unfound;
        for (int y : Wizard.UnfoundColumns()) {
            unfound << QString::number(y);
        }
        if (!unfound.isEmpty()) {
            remark = tr("Не найдены столбцы: %1. Им отданы выходы, которые ничего не зажгли; "
                        "проверьте провода и светодиоды.")
                         .arg(unfound.join(QStringLiteral(", ")));
        }
    }
    RemarkLabel->setText(remark);
    FillTable();
}

void CalibrationWindow::FillTable() {
    const bool done = Wizard.Step() == CalibrationStep::Done;
    // At Done a valid edited profile is kept over the wizard's; an invalid table (Edited empty)
    // falls back to the wizard's result.
    const HardwareProfile profile = done && Edited ? *Edited : Wizard.Result();
    // Setting items and combo indexes emits change signals, and Filling keeps TableEdited out of
    // them.
    Filling = true;
    for (int row = 0; row < TableRows; ++row) {
        const bool found =
            row < LayerRows ? Wizard.LayerFound(row) : Wizard.ColumnFound(row - LayerRows);
        auto* item = new QTableWidgetItem(EntryText(profile, row));
        // Before Done cells are read-only, and entries not yet found are greyed.
        if (!done) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        if (!found && !done) {
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
        Table->setItem(row, 0, item);
    }
    LayerLevel->setCurrentIndex(profile.layerActive == ActiveLevel::High ? 0 : 1);
    ColumnLevel->setCurrentIndex(profile.columnActive == ActiveLevel::High ? 0 : 1);
    LayerLevel->setEnabled(done);
    ColumnLevel->setEnabled(done);
    Filling = false;
    // The shown profile becomes Edited, so a refill leaves no stale edits behind.
    Edited = profile;
    std::vector<bool> columnsKnown(16);
    std::vector<bool> layersKnown(LayerRows);
    for (int y = 0; y < 16; ++y) {
        // At Done every layer and column is drawn as known.
        columnsKnown[static_cast<std::size_t>(y)] = done || Wizard.ColumnFound(y);
    }
    for (int x = 0; x < LayerRows; ++x) {
        layersKnown[static_cast<std::size_t>(x)] = done || Wizard.LayerFound(x);
    }
    Picture->ShowProfile(profile, columnsKnown, layersKnown);
    SaveButton->setEnabled(done);
    // Write stays enabled before Done, where WriteReceiver uses the starting profile.
    WriteButton->setEnabled(true);
    UseButton->setEnabled(done);
    NoteLabel->setText(
        done ? tr("Приёмник в кубе записан со старым профилем: запишите его с этим профилем, "
                  "иначе живая связь покажет кадры по-старому.")
             : QString());
}

void CalibrationWindow::TableEdited() {
    if (Filling || Wizard.Step() != CalibrationStep::Done) {
        return;
    }
    // Fields the table does not show come from the wizard's result; the table and combos overwrite
    // pins, outputs and levels.
    HardwareProfile profile = Wizard.Result();
    profile.layerActive = LayerLevel->currentIndex() == 0 ? ActiveLevel::High : ActiveLevel::Low;
    profile.columnActive = ColumnLevel->currentIndex() == 0 ? ActiveLevel::High : ActiveLevel::Low;
    QString problem;
    // Parsing stops at the first bad row, so only one problem is reported.
    for (int row = 0; row < TableRows && problem.isEmpty(); ++row) {
        const QString text =
            Table->item(row, 0) ? Table->item(row, 0)->text().trimmed() : QString();
        if (row < LayerRows) {
            // Upper-casing makes pin names case-insensitive.
            const auto pin = PinFromName(text.toUpper());
            if (!pin) {
                problem = tr("Слой %1: «%2» — не вывод Arduino (бывают D0–D13 и A0–A5).")
                              .arg(LayerLetter(row), text);
            } else {
                profile.layers[static_cast<std::size_t>(row)] = *pin;
            }
            continue;
        }
        const int column = row - LayerRows;
        if (profile.shift) {
            bool number = false;
            const int output = text.toInt(&number);
            // With shift registers a column entry is an output number from 0 to 255, which fits
            // the uint8_t it is stored in.
            if (!number || output < 0 || output > 255) {
                problem =
                    tr("Столбец %1: «%2» — не номер выхода цепочки 74HC595.").arg(column).arg(text);
            } else {
                profile.columns[static_cast<std::size_t>(column)] =
                    static_cast<std::uint8_t>(output);
            }
        } else if (const auto pin = PinFromName(text.toUpper())) {
            profile.columns[static_cast<std::size_t>(column)] = *pin;
        } else {
            problem = tr("Столбец %1: «%2» — не вывод Arduino (бывают D0–D13 и A0–A5).")
                          .arg(column)
                          .arg(text);
        }
    }
    if (problem.isEmpty()) {
        // Field checks pass first, and then the whole profile is checked as one.
        const ProfileRead check = CheckHardwareProfile(profile);
        if (!check) {
            problem = check.message();
        }
    }
    // An invalid table clears Edited, so Profile() is empty at Done and Save, Use and Write are
    // disabled until it is corrected.
    if (!problem.isEmpty()) {
        Edited.reset();
        RemarkLabel->setText(problem);
        SaveButton->setEnabled(false);
        UseButton->setEnabled(false);
        WriteButton->setEnabled(false);
        return;
    }
    Edited = profile;
    RemarkLabel->setText(QString());
    SaveButton->setEnabled(true);
    UseButton->setEnabled(true);
    WriteButton->setEnabled(true);
    // An accepted edit draws every pin as known.
    Picture->ShowProfile(profile, std::vector<bool>(16, true), std::vector<bool>(LayerRows, true));
}

void CalibrationWindow::RunTestPattern() {
    const std::optional<HardwareProfile> profile = Profile();
    if (!profile || !Cube.IsConnected()) {
        return;
    }
    TestFrames.clear();
    // All-on, layer and column patterns in that order. Each frame is translated for a receiver
    // that still runs the starting profile, so it lights what the candidate profile means.
    for (TestPattern pattern : {TestPattern::AllOn, TestPattern::Layers, TestPattern::Columns}) {
        for (const Frame& frame : TestPatternFrames(pattern)) {
            TestFrames.push_back(FrameForReceiver(Wizard.Start(), *profile, frame));
        }
    }
    // Layer levels are not translated, so the pattern can look wrong until the receiver is
    // rewritten.
    if (profile->layerActive != Wizard.Start().layerActive) {
        RemarkLabel->setText(tr("Слои включаются другим уровнем, чем в приёмнике: тестовый узор "
                                "покажется верно, только когда приёмник будет записан с этим "
                                "профилем."));
    }
    // The first frame goes out now and the rest come one per TestStepMs.
    TestIndex = 0;
    StepTest();
    TestTimer.start();
}

void CalibrationWindow::StepTest() {
    // The run ends early if the link drops or the window gives the cube back.
    if (TestIndex < TestFrames.size() && Cube.IsConnected() && Holding) {
        Cube.Link.Send(TestFrames[TestIndex++]);
        return;
    }
    // SendStep also stops the test timer, so the run ends after the last frame.
    SendStep(); // the step's own frame again
}

bool CalibrationWindow::Save() {
    const std::optional<HardwareProfile> profile = Profile();
    if (!profile) {
        return false;
    }
    const QString chosen = Questions.SaveFileName(this, tr("Сохранить профиль подключения"),
                                                  tr("Профиль подключения куба (*.cube.json)"),
                                                  QStringLiteral("cube.cube.json"));
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) {
        return false;
    }
    const QString path = WithSuffix(chosen);
    // QSaveFile replaces the target only on commit, so a failed write leaves any old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteHardwareProfile(*profile)) < 0 ||
        !file.commit()) {
        Questions.Tell(this, tr("Настройка куба"),
                       tr("Профиль не записан в %1: %2").arg(path, file.errorString()),
                       QMessageBox::Warning);
        return false;
    }
    NoteLabel->setText(tr("Профиль сохранён в %1. Запишите в куб приёмник с ним.").arg(path));
    return true;
}

void CalibrationWindow::WriteReceiver() {
    const std::optional<HardwareProfile> profile =
        Wizard.Step() == CalibrationStep::Done ? Profile() : Wizard.Start();
    if (!profile) {
        return;
    }
    const ProfileRead serial = CheckForReceiver(*profile);
    if (!serial) {
        Questions.Tell(this, tr("Настройка куба"),
                       AdviseSerialLine(*profile).blocked ? AdviseSerialLine(*profile).text
                                                          : serial.message(),
                       QMessageBox::Warning);
        return;
    }
    // Without a hook the user is only told how to write the receiver by hand.
    if (Hooks.WriteReceiver) {
        Hooks.WriteReceiver(*profile);
        return;
    }
    Questions.Tell(this, tr("Настройка куба"),
                   tr("Сохраните профиль и запишите приёмник командой\n"
                      "dover444 upload --kind receiver --hardware ФАЙЛ.cube.json --port ПОРТ"),
                   QMessageBox::Information);
}

void CalibrationWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Recomputes fixed texts and the step's texts in the new language.
        ShowTexts();
        ShowStep();
    }
    QDialog::changeEvent(event);
}

void CalibrationWindow::ShowTexts() {
    setWindowTitle(tr("Настройка куба"));
    YesButton->setText(tr("Да"));
    NoButton->setText(tr("Нет"));
    NothingButton->setText(tr("ничего"));
    BackButton->setText(tr("Назад"));
    StartOverButton->setText(tr("Сначала"));
    TestButton->setText(tr("Тестовый узор"));
    AdviceButton->setText(tr("Взять выводы из совета"));
    ConnectButton->setText(tr("Подключить…"));
    SaveButton->setText(tr("Сохранить…"));
    WriteButton->setText(tr("Записать приёмник…"));
    UseButton->setText(tr("Использовать в редакторе"));
    CloseButton->setText(tr("Закрыть"));
    LayerLevelLabel->setText(tr("Слои включает уровень:"));
    ColumnLevelLabel->setText(tr("Столбцы зажигает уровень:"));
    for (QComboBox* box : {LayerLevel, ColumnLevel}) {
        box->setItemText(0, tr("высокий (high)"));
        box->setItemText(1, tr("низкий (low)"));
    }
    Table->setHorizontalHeaderLabels({tr("Вывод")});
    QStringList rows;
    for (int layer = 0; layer < LayerRows; ++layer) {
        rows << tr("Слой %1").arg(LayerLetter(layer));
    }
    for (int k = 0; k < 16; ++k) {
        // Column k sits in row k/4 at place k%4; k=6 gives row 1, place 2.
        rows << tr("Столбец %1 (ряд %2, ст. %3)").arg(k).arg(k / 4).arg(k % 4);
    }
    Table->setVerticalHeaderLabels(rows);
}

WiringPicture::WiringPicture(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 200);
}

// paintEvent reads four layer flags and 16 column flags from these vectors.
void WiringPicture::ShowProfile(const HardwareProfile& profile, std::vector<bool> knownColumns,
                                std::vector<bool> knownLayers) {
    Shown = profile;
    ColumnsKnown = std::move(knownColumns);
    LayersKnown = std::move(knownLayers);
    update();
}

void WiringPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(24, 24, 24));
    const QColor known(255, 210, 80);
    const QColor unknown(110, 110, 110);
    const QColor text(235, 235, 235);
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    // The layers, A at the top, on the left.
    const double layerWidth = std::max(56.0, width() * 0.22);
    painter.setPen(text);
    painter.drawText(QRectF(4, 2, layerWidth, line), Qt::AlignLeft,
                     tr("Слои (%1)")
                         .arg(Shown.layerActive == ActiveLevel::High ? QStringLiteral("high")
                                                                     : QStringLiteral("low")));
    // The four layer boxes share the height left under the heading line.
    const double layerStep = (height() - line - 8) / 4.0;
    for (int layer = 0; layer < 4; ++layer) {
        const QRectF box(4, line + 6 + layer * layerStep, layerWidth - 10, layerStep - 6);
        const bool isKnown = LayersKnown[static_cast<std::size_t>(layer)];
        painter.setPen(QPen(isKnown ? known : unknown, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(isKnown ? text : unknown);
        painter.drawText(box, Qt::AlignCenter,
                         QStringLiteral("%1  %2")
                             .arg(QChar(u'A' + layer))
                             .arg(PinName(Shown.layers[static_cast<std::size_t>(layer)])));
    }

    // The columns seen from above: the back row at the top, column 0 on the left.
    const double left = layerWidth + 6;
    painter.setPen(text);
    painter.drawText(QRectF(left, 2, width() - left - 4, line), Qt::AlignLeft,
                     tr("Столбцы сверху, задний ряд вверху (%1)")
                         .arg(Shown.columnActive == ActiveLevel::High ? QStringLiteral("high")
                                                                      : QStringLiteral("low")));
    const double cellWidth = (width() - left - 4) / 4.0;
    const double cellHeight = (height() - line - 8) / 4.0;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    for (int k = 0; k < 16; ++k) {
        // Four cells per row: column k goes to place k%4 of row k/4, with row 0 at the top.
        const QRectF box(left + (k % 4) * cellWidth, line + 6 + (k / 4) * cellHeight, cellWidth - 4,
                         cellHeight - 4);
        const bool isKnown = ColumnsKnown[static_cast<std::size_t>(k)];
        painter.setPen(Qt::NoPen);
        // Known columns are filled with a darkened highlight and unknown ones with dark grey.
        painter.setBrush(isKnown ? known.darker(300) : QColor(40, 40, 40));
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(isKnown ? text : unknown);
        const int entry = Shown.columns[static_cast<std::size_t>(k)];
        painter.drawText(box, Qt::AlignCenter,
                         QStringLiteral("%1\n%2").arg(k).arg(Shown.shift ? tr("вых. %1").arg(entry)
                                                                         : PinName(entry)));
    }
}

} // namespace dover
