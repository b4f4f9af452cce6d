// The effect dialog made from a generator's parameter descriptions: a field of
// the right kind, range and value for each, the small cube playing exactly the
// frames the values make, OK only for values a generator takes, and the
// program's dialogs answering with the values or nothing.
#include "app/EffectDialog.h"
#include "preview/CubeView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace dover;

namespace {

const GeneratorEntry& Generator(const QString& key) {
    const GeneratorEntry* entry = FindGenerator(key.toStdString());
    if (entry == nullptr) {
        qFatal("no generator %s", qPrintable(key));
    }
    return *entry;
}

QString Translated(const char* text) {
    return QCoreApplication::translate(GeneratorContext, text);
}

// The dialog's preview plays what the generator makes of the dialog's values,
// from the first frame.
bool PlaysItsValues(const EffectDialog& dialog, const GeneratorEntry& generator) {
    const std::vector<Frame> frames = RunGenerator(generator, dialog.Values());
    return dialog.PreviewFrames() == frames && dialog.PreviewIndex() == 0 &&
           dialog.Preview().ShownFrame() == frames.front() &&
           dialog.FrameCount().text() ==
               QStringLiteral("Будет вставлено кадров: %1").arg(frames.size());
}

// One tick of the small cube's timer, at once.
void Tick(EffectDialog& dialog) {
    QMetaObject::invokeMethod(&dialog.PlayTimer(), "timeout");
}

} // namespace

class TestEffectDialog : public QObject {
    Q_OBJECT

private slots:
    void fieldsFollowTheDescriptions_data() {
        QTest::addColumn<QString>("generator");
        for (const GeneratorEntry& entry : Generators()) {
            QTest::newRow(entry.Key.data()) << QString::fromLatin1(entry.Key.data());
        }
    }
    void fieldsFollowTheDescriptions() {
        QFETCH(QString, generator);
        const GeneratorEntry& entry = Generator(generator);
        EffectDialog dialog(entry, DefaultValues(entry), 100);
        QCOMPARE(dialog.windowTitle(), Translated(entry.Name));
        auto* form = dialog.findChild<QFormLayout*>();
        QVERIFY(form != nullptr);
        for (std::size_t i = 0; i < entry.Parameters.size(); ++i) {
            const GeneratorParameter& parameter = entry.Parameters[i];
            QWidget* field = dialog.Field(i);
            auto* label = qobject_cast<QLabel*>(form->labelForField(field));
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), Translated(parameter.Label));
            switch (parameter.Kind) {
            case ParameterKind::Number: {
                auto* spin = qobject_cast<QSpinBox*>(field);
                QVERIFY(spin != nullptr);
                QCOMPARE(spin->minimum(), parameter.Minimum);
                QCOMPARE(spin->maximum(), parameter.Maximum);
                QCOMPARE(spin->value(), parameter.Default);
                break;
            }
            case ParameterKind::Choice: {
                auto* list = qobject_cast<QComboBox*>(field);
                QVERIFY(list != nullptr);
                QCOMPARE(list->count(), static_cast<int>(parameter.Options.size()));
                for (int option = 0; option < list->count(); ++option) {
                    QCOMPARE(list->itemText(option),
                             Translated(parameter.Options[static_cast<std::size_t>(option)]));
                }
                QCOMPARE(list->currentIndex(), parameter.Default);
                break;
            }
            case ParameterKind::Text: {
                auto* line = qobject_cast<QLineEdit*>(field);
                QVERIFY(line != nullptr);
                QCOMPARE(line->text(), QString::fromUtf8(parameter.DefaultText));
                QCOMPARE(line->maxLength(), parameter.Maximum);
                break;
            }
            }
        }
        QVERIFY(dialog.Values() == DefaultValues(entry));
        QVERIFY(PlaysItsValues(dialog, entry));
    }

    // Any change of a value makes the frames anew and plays them from the
    // first; the small cube steps through them and starts over.
    void changesRemakeThePreview_data() {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QVariant>("value");
        QTest::addRow("sweep along z") << "plane-sweep" << 0 << QVariant(2);
        QTest::addRow("fewer sparkle frames") << "sparkle" << 1 << QVariant(3);
        QTest::addRow("another seed") << "rain" << 2 << QVariant(99);
        QTest::addRow("another text") << "text" << 0 << QVariant(QStringLiteral("Ж7"));
    }
    void changesRemakeThePreview() {
        QFETCH(QString, generator);
        QFETCH(int, parameter);
        QFETCH(QVariant, value);
        const GeneratorEntry& entry = Generator(generator);
        EffectDialog dialog(entry, DefaultValues(entry), 100);
        dialog.PlayTimer().stop();
        const std::vector<Frame> before = dialog.PreviewFrames();
        // Part way through, so that the restart shows.
        Tick(dialog);
        QWidget* field = dialog.Field(static_cast<std::size_t>(parameter));
        if (auto* spin = qobject_cast<QSpinBox*>(field)) {
            spin->setValue(value.toInt());
        } else if (auto* list = qobject_cast<QComboBox*>(field)) {
            list->setCurrentIndex(value.toInt());
        } else {
            qobject_cast<QLineEdit*>(field)->setText(value.toString());
        }
        QVERIFY(dialog.PreviewFrames() != before);
        QVERIFY(PlaysItsValues(dialog, entry));
        const std::vector<Frame> frames = dialog.PreviewFrames();
        for (std::size_t step = 1; step <= frames.size(); ++step) {
            Tick(dialog);
            QCOMPARE(dialog.PreviewIndex(), step % frames.size());
            QCOMPARE(dialog.Preview().ShownFrame(), frames[step % frames.size()]);
        }
    }

    // Values out of range are brought into it; a text too short for the
    // generator leaves OK disabled until it is long enough.
    void valuesAGeneratorTakes() {
        const GeneratorEntry& sparkle = Generator("sparkle");
        EffectDialog fitted(sparkle, {1000, -5, 3}, 100);
        QVERIFY(fitted.Values() == FittedValues(sparkle, {1000, -5, 3}));
        QCOMPARE(std::get<int>(fitted.Values()[0]), 64);

        const GeneratorEntry& text = Generator("text");
        EffectDialog dialog(text, DefaultValues(text), 100);
        QPushButton* ok = dialog.Buttons().button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        auto* line = qobject_cast<QLineEdit*>(dialog.Field(0));
        line->clear();
        QVERIFY(!ok->isEnabled());
        QVERIFY(dialog.PreviewFrames().size() > 0);
        line->setText(QStringLiteral("Я"));
        QVERIFY(ok->isEnabled());
        QVERIFY(PlaysItsValues(dialog, text));
    }

    // The letters the font lacks are named below the fields, each once, and
    // shown as spaces; with none the line is hidden.
    void lettersWithoutGlyphNamed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named"); // empty: nothing named
        QTest::addRow("all in the font") << "ПРИВЕТ 42" << QString();
        QTest::addRow("small letters as capitals") << "привет" << QString();
        QTest::addRow("the euro sign") << "10€"
                                       << "«€»";
        QTest::addRow("each once, in order") << "€ok€✓"
                                             << "«€», «✓»";
    }
    void lettersWithoutGlyphNamed() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        const GeneratorEntry& entry = Generator("text");
        EffectDialog dialog(entry, DefaultValues(entry), 100);
        qobject_cast<QLineEdit*>(dialog.Field(0))->setText(text);
        QCOMPARE(dialog.Unshown().isVisibleTo(&dialog), !named.isEmpty());
        if (named.isEmpty()) {
            QVERIFY(dialog.Unshown().text().isEmpty());
        } else {
            QCOMPARE(dialog.Unshown().text(),
                     QStringLiteral("Нет в шрифте: %1 — на их месте будут пробелы.").arg(named));
        }
        QVERIFY(PlaysItsValues(dialog, entry));
    }

    // The small cube shows a frame every frame period of the editor, but
    // not faster than 20 ms nor slower than a second.
    void previewPeriod_data() {
        QTest::addColumn<int>("framePeriod");
        QTest::addColumn<int>("interval");
        QTest::addRow("the editor's") << 105 << 105;
        QTest::addRow("too fast to follow") << 5 << 20;
        QTest::addRow("too slow to see the motion") << 100005 << 1000;
    }
    void previewPeriod() {
        QFETCH(int, framePeriod);
        QFETCH(int, interval);
        const GeneratorEntry& spin = Generator("spin");
        EffectDialog dialog(spin, DefaultValues(spin), framePeriod);
        QCOMPARE(dialog.PlayTimer().interval(), interval);
        QVERIFY(dialog.PlayTimer().isActive());
    }

    // The program's dialogs: OK answers with the values shown, Cancel with
    // nothing.
    void programDialogsAnswer_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addRow("OK") << true;
        QTest::addRow("Cancel") << false;
    }
    void programDialogsAnswer() {
        QFETCH(bool, accepted);
        const GeneratorEntry& rain = Generator("rain");
        QTimer::singleShot(0, [accepted] {
            auto* dialog = qobject_cast<EffectDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            qobject_cast<QSpinBox*>(dialog->Field(1))->setValue(5);
            dialog->Buttons()
                .button(accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        ProgramDialogs dialogs;
        const std::optional<ParameterValues> answer =
            dialogs.EffectValues(nullptr, rain, {12, 2, 8}, 100);
        QCOMPARE(answer.has_value(), accepted);
        if (accepted) {
            QVERIFY(*answer == (ParameterValues{12, 5, 8}));
        }
    }
};

QTEST_MAIN(TestEffectDialog)
#include "tst_effectdialog.moc"
