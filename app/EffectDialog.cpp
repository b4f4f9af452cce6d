/*
 * Builds a dialog from a generator's parameter list, one field per parameter, and stores the
 * fields in Fields at the same index as their parameter. Values casts each field back by its
 * parameter's kind. Every field change calls Remake, which enables OK only once every text reaches
 * its minimum length. Remake then reruns the generator, updates the frame count and the
 * missing-letter label, and restarts the preview at frame 0. A QTimer calls Step to cycle the
 * preview. EffectValues runs the dialog modally and returns the values only when it is accepted.
 */
#include "app/EffectDialog.h"

#include "preview/CubeView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace dover {

namespace {

// Bounds in milliseconds for the preview timer: a framePeriod of 5 becomes 20, and one of 5000
// becomes 1000.
constexpr int FastestPreviewPeriod = 20;
constexpr int SlowestPreviewPeriod = 1000;
constexpr int PreviewSide = 220;

// Generator names, labels and options are translated in the generators' context, not the dialog's.
QString Translated(const char* text) {
    return QCoreApplication::translate(GeneratorContext, text);
}

} // namespace

EffectDialog::EffectDialog(const GeneratorEntry& generator, const ParameterValues& values,
                           int framePeriod, QWidget* parent)
    : QDialog(parent), Generator(generator), Cube(new CubeView(this)), Count(new QLabel(this)),
      Missing(new QLabel(this)),
      Box(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(Translated(generator.Name));
    // fitted[i] is read as int for Number and Choice, and as std::string for Text. A different
    // alternative would throw std::bad_variant_access.
    const ParameterValues fitted = FittedValues(generator, values);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < generator.Parameters.size(); ++i) {
        const GeneratorParameter& parameter = generator.Parameters[i];
        QWidget* field = nullptr;
        switch (parameter.Kind) {
        case ParameterKind::Number: {
            auto* spin = new QSpinBox(this);
            spin->setRange(parameter.Minimum, parameter.Maximum);
            // The value is set before the signal is connected, so filling the fields does not run
            // Remake; the constructor calls it once at the end.
            spin->setValue(std::get<int>(fitted[i]));
            connect(spin, &QSpinBox::valueChanged, this, &EffectDialog::Remake);
            field = spin;
            break;
        }
        case ParameterKind::Choice: {
            auto* list = new QComboBox(this);
            for (const char* option : parameter.Options) {
                list->addItem(Translated(option));
            }
            list->setCurrentIndex(std::get<int>(fitted[i]));
            connect(list, &QComboBox::currentIndexChanged, this, &EffectDialog::Remake);
            field = list;
            break;
        }
        case ParameterKind::Text: {
            auto* line =
                new QLineEdit(QString::fromStdString(std::get<std::string>(fitted[i])), this);
            // For a Text parameter, Maximum caps the typed length, while Minimum is the least
            // letter count that Remake requires.
            line->setMaxLength(parameter.Maximum);
            connect(line, &QLineEdit::textChanged, this, &EffectDialog::Remake);
            field = line;
            break;
        }
        }
        form->addRow(Translated(parameter.Label), field);
        // Pushed in parameter order, so Fields[i] always belongs to Generator.Parameters[i].
        Fields.push_back(field);
    }

    Cube->setFixedSize(PreviewSide, PreviewSide);
    Count->setAlignment(Qt::AlignCenter);
    auto* preview = new QVBoxLayout;
    preview->addWidget(Cube);
    preview->addWidget(Count);
    preview->addStretch();
    auto* columns = new QHBoxLayout;
    // The stretch of 1 gives the form all spare width; the preview column keeps the cube's fixed
    // size.
    columns->addLayout(form, 1);
    columns->addLayout(preview);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    Missing->setWordWrap(true);
    whole->addWidget(Missing);
    whole->addWidget(Box);
    connect(Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Player.setInterval(std::clamp(framePeriod, FastestPreviewPeriod, SlowestPreviewPeriod));
    connect(&Player, &QTimer::timeout, this, &EffectDialog::Step);
    // Remake fills Frames and shows the first frame before the timer starts, so Step has frames to
    // cycle.
    Remake();
    Player.start();
}

ParameterValues EffectDialog::Values() const {
    ParameterValues values;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        switch (Generator.Parameters[i].Kind) {
        case ParameterKind::Number:
            values.emplace_back(qobject_cast<QSpinBox*>(Fields[i])->value());
            break;
        case ParameterKind::Choice:
            values.emplace_back(qobject_cast<QComboBox*>(Fields[i])->currentIndex());
            break;
        case ParameterKind::Text:
            values.emplace_back(qobject_cast<QLineEdit*>(Fields[i])->text().toStdString());
            break;
        }
    }
    return values;
}

void EffectDialog::Remake() {
    const ParameterValues values = Values();
    bool complete = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const GeneratorParameter& parameter = Generator.Parameters[i];
        if (parameter.Kind == ParameterKind::Text) {
            // toUcs4 counts code points, so a letter outside the BMP counts as one letter rather
            // than two UTF-16 units. With a Minimum of 1, an empty text disables OK.
            const auto letters = QString::fromStdString(std::get<std::string>(values[i])).toUcs4();
            complete = complete && letters.size() >= parameter.Minimum;
        }
    }
    Box->button(QDialogButtonBox::Ok)->setEnabled(complete);
    Frames = RunGenerator(Generator, values);
    Count->setText(tr("Будет вставлено кадров: %1").arg(Frames.size()));
    const std::u32string unshown = UnshownLetters(Generator, values);
    QStringList letters;
    for (char32_t letter : unshown) {
        // Each letter the font lacks is shown in «» quotes, and the letters are joined with ", ".
        letters << QStringLiteral("«%1»").arg(QString::fromUcs4(&letter, 1));
    }
    Missing->setText(letters.isEmpty() ? QString()
                                       : tr("Нет в шрифте: %1 — на их месте будут пробелы.")
                                             .arg(letters.join(QStringLiteral(", "))));
    Missing->setVisible(!letters.isEmpty());
    Shown = 0;
    Cube->ShowFrame(Frames.front());
}

void EffectDialog::Step() {
    // Wraps around: with 3 frames, Shown runs 0, 1, 2, 0.
    Shown = (Shown + 1) % Frames.size();
    Cube->ShowFrame(Frames[Shown]);
}

std::optional<ParameterValues> ProgramDialogs::EffectValues(QWidget* parent,
                                                            const GeneratorEntry& generator,
                                                            const ParameterValues& values,
                                                            int framePeriod) {
    EffectDialog dialog(generator, values, framePeriod, parent);
    // Both Cancel and closing the window return nullopt. On accept, the values are read while the
    // dialog and its fields still exist.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Values();
}

} // namespace dover
