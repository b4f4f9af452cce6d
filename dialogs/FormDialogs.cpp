// The editor's own dialogs of QtDialogs: a form each, built when asked for.
#include "dialogs/Dialogs.h"
#include "model/FrameTiming.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace dover {

namespace {

// Gives the free functions here a tr() that translates in the dover::Dialogs context, so every
// form's texts share one translation context.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Dialogs)
};

// OK and Cancel at the bottom of `dialog`, closing it.
QDialogButtonBox* OkCancel(QDialog& dialog) {
    // The box has no parent yet; it is owned once the caller adds it to a layout of `dialog`.
    // Accepting makes exec() return QDialog::Accepted, and every form below checks only for that.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// The rates serial monitors offer, above the slowest a cube link takes.
constexpr int OfferedRates[] = {9600,   19200,  38400,  57600,   115200,
                                230400, 250000, 500000, 1000000, 2000000};

} // namespace

// Offers the found ports in an editable list, so any device path may be typed in, and a baud rate
// that is checked as it is typed. OK stays disabled until the path is not empty and the rate is a
// number within minBaud to maxBaud.
std::optional<PortChoice> QtDialogs::ChoosePort(QWidget* parent, const QList<FoundPort>& found,
                                                const PortChoice& preset, int minBaud,
                                                int maxBaud) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Подключить куб"));
    auto* form = new QFormLayout(&dialog);

    auto* port = new QComboBox(&dialog);
    port->setEditable(true);
    port->setInsertPolicy(QComboBox::NoInsert);
    port->setMinimumContentsLength(24);
    for (const FoundPort& one : found) {
        port->addItem(one.Path);
        // The system's description rides on each item as its tooltip, so `update` can find it
        // again by the item's text.
        port->setItemData(port->count() - 1, one.Description, Qt::ToolTipRole);
    }
    // Sets the text rather than picking an item, so a preset path that is not among the found
    // ports still shows as typed.
    port->setEditText(preset.Path);
    form->addRow(Texts::tr("&Порт:"), port);
    // What the system says of the port chosen, or how to name one.
    auto* about = new QLabel(&dialog);
    form->addRow(QString(), about);

    auto* rate = new QComboBox(&dialog);
    rate->setEditable(true);
    rate->setInsertPolicy(QComboBox::NoInsert);
    // Only the listed rates within the bounds are offered. With minBaud 9600 and maxBaud 115200
    // the list runs from 9600 to 115200; any other rate in range can still be typed.
    for (const int offered : OfferedRates) {
        if (offered >= minBaud && offered <= maxBaud) {
            rate->addItem(QString::number(offered));
        }
    }
    // The validator is parented to the combo box, which deletes it.
    rate->setValidator(new QIntValidator(minBaud, maxBaud, rate));
    // A preset rate outside the bounds is still shown; chosenRate then rejects it and OK stays
    // disabled until it is changed.
    rate->setEditText(QString::number(preset.BaudRate));
    form->addRow(Texts::tr("&Скорость (бод):"), rate);

    QDialogButtonBox* buttons = OkCancel(dialog);
    form->addRow(buttons);

    // Parses the typed rate leniently about spaces. " 57600 " gives 57600, while "abc" or 3000000
    // with a maxBaud of 2000000 gives nothing.
    const auto chosenRate = [rate, minBaud, maxBaud]() -> std::optional<int> {
        bool number = false;
        const int value = rate->currentText().trimmed().toInt(&number);
        return number && value >= minBaud && value <= maxBaud ? std::optional(value) : std::nullopt;
    };
    // By value: the dialog, made first, is destroyed after every other local.
    const auto update = [port, about, buttons, chosenRate, noPorts = found.isEmpty()] {
        // A typed path that matches an item, even one the user did not pick from the list, still
        // shows that port's description.
        const QString path = port->currentText().trimmed();
        const int index = port->findText(path);
        if (index >= 0) {
            about->setText(port->itemData(index, Qt::ToolTipRole).toString());
        } else if (noPorts) {
            about->setText(Texts::tr("Порты не найдены: введите путь к устройству."));
        } else {
            about->clear();
        }
        // Recomputed on every edit of either box, so OK tracks both fields.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!path.isEmpty() && chosenRate());
    };
    QObject::connect(port, &QComboBox::currentTextChanged, &dialog, update);
    QObject::connect(rate, &QComboBox::currentTextChanged, &dialog, update);
    // Called once by hand so the label and OK are right before the first edit.
    update();

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // OK is enabled only with a valid rate, so the fallback to the preset rate is reached only if
    // the two got out of step.
    return PortChoice{port->currentText().trimmed(), chosenRate().value_or(preset.BaudRate)};
}

// A list that cannot be edited, so the text returned is one of `items` and indexOf finds its
// index. With duplicate texts it gives the first of them.
std::optional<int> QtDialogs::ChooseItem(QWidget* parent, const QString& title, const QString& text,
                                         const QStringList& items, int current) {
    bool chosen = false;
    const QString item = QInputDialog::getItem(parent, title, text, items, current, false, &chosen);
    if (!chosen) {
        return std::nullopt;
    }
    return static_cast<int>(items.indexOf(item));
}

// One spin box per field, in the fields' order. The values come back in that same order, read from
// the boxes kept in `boxes`.
std::optional<QList<int>> QtDialogs::AskNumbers(QWidget* parent, const QString& title,
                                                const QString& text,
                                                const QList<NumberField>& fields) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    if (!text.isEmpty()) {
        auto* about = new QLabel(text);
        about->setWordWrap(true);
        layout->addWidget(about);
    }
    auto* form = new QFormLayout;
    QList<QSpinBox*> boxes;
    for (const NumberField& field : fields) {
        auto* box = new QSpinBox;
        // The range is set before the value, so QSpinBox clamps a starting Value that falls
        // outside it.
        box->setRange(field.Minimum, field.Maximum);
        box->setValue(field.Value);
        box->setSuffix(field.Suffix);
        form->addRow(field.Label, box);
        boxes.append(box);
    }
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    QList<int> values;
    for (const QSpinBox* box : boxes) {
        values.append(box->value());
    }
    return values;
}

// Both ends range over 1 to frameCount, and QSpinBox clamps a preset outside that range. A
// positive preset Duration starts the dialog on "own", and 0 starts it on the frame time.
std::optional<FrameDurationChoice> QtDialogs::AskFrameDuration(QWidget* parent,
                                                               const FrameDurationChoice& preset,
                                                               int frameCount, int period) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Длительность кадра"));
    auto* first = new QSpinBox;
    auto* last = new QSpinBox;
    for (QSpinBox* box : {first, last}) {
        box->setRange(1, frameCount);
    }
    first->setValue(preset.First);
    last->setValue(preset.Last);
    auto* follows = new QRadioButton(Texts::tr("По времени кадра: %1 мс").arg(period));
    auto* own = new QRadioButton(Texts::tr("Своя:"));
    auto* duration = new QSpinBox;
    duration->setRange(MinFrameDuration, MaxFrameDuration);
    duration->setSuffix(Texts::tr(" мс"));
    // When the preset follows the frame time, the box still starts from the period (through
    // ClampedDuration), so switching to "own" starts from what the frames last now.
    duration->setValue(preset.Duration > 0 ? preset.Duration : ClampedDuration(period));
    (preset.Duration > 0 ? own : follows)->setChecked(true);
    duration->setEnabled(own->isChecked());
    // The duration box is editable only while "own" is checked. Its value is returned only then,
    // and 0 otherwise.
    QObject::connect(own, &QRadioButton::toggled, duration, &QSpinBox::setEnabled);

    auto* range = new QHBoxLayout;
    range->addWidget(first);
    range->addWidget(new QLabel(Texts::tr("по")));
    range->addWidget(last);
    auto* ownRow = new QHBoxLayout;
    ownRow->addWidget(own);
    ownRow->addWidget(duration);
    auto* form = new QFormLayout;
    form->addRow(Texts::tr("Кадры с"), range);
    form->addRow(follows);
    form->addRow(ownRow);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The two ends are put in order only now: while a number is typed, its
    // first digits are a value of their own ("1" on the way to "12"), and
    // moving the other end after them would change a range the user never
    // chose.
    return FrameDurationChoice{std::min(first->value(), last->value()),
                               std::max(first->value(), last->value()),
                               own->isChecked() ? duration->value() : 0};
}

// A combo box of profiles, one check box per distinct option bit across all profiles, and a
// read-only preview. Each profile keeps its own option bits in `chosen` while the dialog is open,
// so switching profiles and back keeps what was ticked.
std::optional<ExportDialogChoice> QtDialogs::AskExport(QWidget* parent,
                                                       const QList<ExportDialogProfile>& profiles,
                                                       const ExportDialogChoice& preset,
                                                       const ExportPreviewText& preview) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Экспорт"));
    auto* profileBox = new QComboBox;
    for (const ExportDialogProfile& profile : profiles) {
        profileBox->addItem(profile.Name);
    }
    // One box a distinct option, shown for the profiles that offer it.
    std::map<unsigned, QCheckBox*> boxes;
    auto* optionsLayout = new QVBoxLayout;
    for (const ExportDialogProfile& profile : profiles) {
        for (const ExportDialogOption& option : profile.Options) {
            // Two profiles that share a bit share one box. The first profile's name for that bit
            // is its label.
            if (boxes.count(option.Bit) == 0) {
                boxes[option.Bit] = new QCheckBox(option.Name);
                optionsLayout->addWidget(boxes[option.Bit]);
            }
        }
    }
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumSize(560, 240);

    // Each profile keeps the options chosen for it while the dialog is open.
    std::vector<unsigned> chosen;
    // The preset profile starts from the preset options and every other profile from its Defaults.
    for (qsizetype p = 0; p < profiles.size(); ++p) {
        chosen.push_back(p == preset.Profile ? preset.Options : profiles[p].Defaults);
    }
    // Set while showProfile loads the boxes, so the toggled handlers do not write the loaded
    // states back into `chosen`.
    bool loading = false;
    // The lambdas capture locals by reference. This holds because they only run during
    // dialog.exec(), before the function returns.
    const auto current = [&] {
        return ExportDialogChoice{profileBox->currentIndex(),
                                  chosen[static_cast<std::size_t>(profileBox->currentIndex())]};
    };
    const auto showProfile = [&] {
        loading = true;
        const ExportDialogProfile& profile = profiles[profileBox->currentIndex()];
        for (const auto& [bit, box] : boxes) {
            const bool offered =
                std::any_of(profile.Options.begin(), profile.Options.end(),
                            [bit = bit](const ExportDialogOption& o) { return o.Bit == bit; });
            // Boxes for bits the current profile does not offer are hidden and unchecked, but the
            // bits stored in `chosen` for them are left as they were.
            box->setVisible(offered);
            box->setChecked(offered && (current().Options & bit) != 0);
        }
        loading = false;
        text->setPlainText(preview(current()));
    };
    for (const auto& [bit, box] : boxes) {
        QObject::connect(box, &QCheckBox::toggled, &dialog, [&, bit = bit](bool on) {
            if (loading) {
                return;
            }
            unsigned& options = chosen[static_cast<std::size_t>(profileBox->currentIndex())];
            // Sets or clears just this bit in the current profile's options. With options 0b0101,
            // ticking bit 0b0010 gives 0b0111, and unticking bit 0b0001 then gives 0b0110.
            options = on ? options | bit : options & ~bit;
            text->setPlainText(preview(current()));
        });
    }
    // Set before the signal is connected, so it triggers nothing, and showProfile is called by
    // hand below. A preset Profile of 5 with 3 profiles clamps to index 2.
    profileBox->setCurrentIndex(
        std::clamp(preset.Profile, 0, static_cast<int>(profiles.size()) - 1));
    QObject::connect(profileBox, &QComboBox::currentIndexChanged, &dialog, showProfile);
    showProfile();

    auto* form = new QFormLayout;
    form->addRow(Texts::tr("Формат:"), profileBox);
    form->addRow(Texts::tr("Параметры:"), optionsLayout);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(new QLabel(Texts::tr("Начало файла:")));
    layout->addWidget(text);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return current();
}

// The 3D-view choice is shown but disabled when `view3D` is false, and a View3D preset then falls
// back to the canvas.
std::optional<GifChoice> QtDialogs::AskGif(QWidget* parent, const GifChoice& preset, bool view3D) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Экспорт в GIF"));
    auto* canvas = new QRadioButton(Texts::tr("Компактная картинка, как при воспроизведении"));
    auto* view = new QRadioButton(view3D ? Texts::tr("Живой 3D-вид")
                                         : Texts::tr("Живой 3D-вид (нет в этой версии)"));
    view->setEnabled(view3D);
    (preset.Drawing == GifDrawing::View3D && view3D ? view : canvas)->setChecked(true);
    auto* scale = new QSpinBox;
    scale->setRange(1, 8);
    scale->setPrefix(QStringLiteral("×"));
    // The spin box clamps a preset scale outside 1 to 8.
    scale->setValue(preset.Scale);
    auto* loop = new QCheckBox(Texts::tr("Повторять без конца"));
    loop->setChecked(preset.Loop);

    auto* form = new QFormLayout;
    form->addRow(Texts::tr("Рисунок:"), canvas);
    form->addRow(QString(), view);
    form->addRow(Texts::tr("Масштаб:"), scale);
    form->addRow(QString(), loop);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return GifChoice{view->isChecked() ? GifDrawing::View3D : GifDrawing::Canvas, scale->value(),
                     loop->isChecked()};
}

// One check box per offered option, ticked where `preset` has its bit.
std::optional<unsigned> QtDialogs::AskImportOptions(QWidget* parent, const QString& fileName,
                                                    const QList<ExportDialogOption>& offered,
                                                    unsigned preset) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Импорт"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(Texts::tr("Файл %1 не говорит, как в нём записаны кадры. "
                                      "Отметьте параметры, с которыми его экспортировали:")
                                .arg(fileName));
    text->setWordWrap(true);
    layout->addWidget(text);
    std::vector<std::pair<unsigned, QCheckBox*>> boxes;
    for (const ExportDialogOption& option : offered) {
        auto* box = new QCheckBox(option.Name);
        box->setChecked((preset & option.Bit) != 0);
        layout->addWidget(box);
        boxes.emplace_back(option.Bit, box);
    }
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The result is built only from the offered bits, so preset bits that are not offered are
    // dropped. A preset of 0b1001 with bits 0b0001 and 0b0010 offered and left untouched gives
    // 0b0001.
    unsigned chosen = 0;
    for (const auto& [bit, box] : boxes) {
        if (box->isChecked()) {
            chosen |= bit;
        }
    }
    return chosen;
}

// The target is chosen by two radio buttons and the port in an editable list like the connect
// dialog's. The meter is re-measured for the chosen target on each change, and OK, relabelled as
// the write button, is enabled only when that target fits and the port is not empty.
std::optional<UploadChoice> QtDialogs::AskUpload(QWidget* parent, const UploadDialogSetup& setup) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Texts::tr("Записать в куб"));
    auto* form = new QFormLayout(&dialog);

    auto* player = new QRadioButton(Texts::tr("&Анимацию (проигрыватель)"), &dialog);
    auto* receiver = new QRadioButton(Texts::tr("&Приёмник для живой связи"), &dialog);
    (setup.Target == UploadTarget::Receiver ? receiver : player)->setChecked(true);
    auto* targets = new QVBoxLayout;
    targets->addWidget(player);
    targets->addWidget(receiver);
    form->addRow(Texts::tr("Записать:"), targets);

    auto* port = new QComboBox(&dialog);
    port->setEditable(true);
    port->setInsertPolicy(QComboBox::NoInsert);
    port->setMinimumContentsLength(24);
    for (const FoundPort& one : setup.Found) {
        port->addItem(one.Path);
        port->setItemData(port->count() - 1, one.Description, Qt::ToolTipRole);
    }
    port->setEditText(setup.Port);
    form->addRow(Texts::tr("П&орт:"), port);
    form->addRow(Texts::tr("Плата:"), new QLabel(setup.Board, &dialog));
    auto* meter = new QLabel(&dialog);
    meter->setWordWrap(true);
    form->addRow(meter);

    QDialogButtonBox* buttons = OkCancel(dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Texts::tr("&Записать"));
    form->addRow(buttons);

    const auto target = [receiver] {
        return receiver->isChecked() ? UploadTarget::Receiver : UploadTarget::Player;
    };
    // Captures `setup` by reference, which holds only because exec() runs before the function
    // returns.
    const auto update = [port, meter, buttons, target, &setup] {
        // Without a Meter the label is empty and the target counts as fitting.
        const UploadMeter measured = setup.Meter ? setup.Meter(target()) : UploadMeter{};
        meter->setText(measured.Text);
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(measured.Fits && !port->currentText().trimmed().isEmpty());
    };
    QObject::connect(port, &QComboBox::currentTextChanged, &dialog, update);
    // Only the player's toggled signal is connected. In the exclusive pair it fires whenever
    // either button changes, so one connection covers both targets.
    QObject::connect(player, &QRadioButton::toggled, &dialog, update);
    update();

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return UploadChoice{target(), port->currentText().trimmed()};
}

} // namespace dover
