// The editor's own forms as the user fills them in: the frame duration's range
// and value typed digit by digit, the export form's preview following the
// profile and its options.
#include "app/EffectDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace dover;

Q_DECLARE_METATYPE(dover::FrameDurationChoice)

namespace {

QDialog* OpenDialog() {
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

void Press(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

// Types `text` over what `box` shows, a key at a time as the user does.
void TypeOver(QSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

class TestFormDialogs : public QObject {
    Q_OBJECT

private slots:
    void frameDuration_data() {
        QTest::addColumn<FrameDurationChoice>("preset");
        QTest::addColumn<QString>("first"); // typed over the first frame; null: left alone
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("own"); // -1: left alone, 0: the frame time, else typed in ms
        QTest::addColumn<bool>("ok");
        QTest::addColumn<FrameDurationChoice>("chosen");
        const QString leave;
        QTest::addRow("the preset as it is") << FrameDurationChoice{2, 2, 250} << leave << leave
                                             << -1 << true << FrameDurationChoice{2, 2, 250};
        QTest::addRow("a duration of its own") << FrameDurationChoice{1, 1, 0} << leave << leave
                                               << 40 << true << FrameDurationChoice{1, 1, 40};
        QTest::addRow("back to the frame time") << FrameDurationChoice{3, 4, 250} << leave << leave
                                                << 0 << true << FrameDurationChoice{3, 4, 0};
        // "1" on the way to "12" is below the first frame for a moment.
        QTest::addRow("an end with more digits than the start")
            << FrameDurationChoice{5, 5, 0} << leave << "12" << 300 << true
            << FrameDurationChoice{5, 12, 300};
        QTest::addRow("both ends typed") << FrameDurationChoice{5, 5, 0} << "9"
                                         << "12" << -1 << true << FrameDurationChoice{9, 12, 0};
        QTest::addRow("the ends the wrong way round")
            << FrameDurationChoice{1, 1, 0} << "12"
            << "3" << -1 << true << FrameDurationChoice{3, 12, 0};
        QTest::addRow("cancelled")
            << FrameDurationChoice{1, 1, 0} << "2" << leave << 40 << false << FrameDurationChoice{};
    }
    void frameDuration() {
        QFETCH(FrameDurationChoice, preset);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, own);
        QFETCH(bool, ok);
        QFETCH(FrameDurationChoice, chosen);
        QTimer::singleShot(0, [&] {
            QDialog* dialog = OpenDialog();
            QVERIFY(dialog);
            // The range's two boxes, then the duration's.
            const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
            QCOMPARE(boxes.size(), 3);
            QCOMPARE(boxes[0]->maximum(), 20);
            QCOMPARE(boxes[2]->maximum(), 65535);
            for (const auto& [box, text] :
                 {std::pair(boxes[0], first), std::pair(boxes[1], last)}) {
                if (!text.isNull()) {
                    TypeOver(box, text);
                }
            }
            const QList<QRadioButton*> kinds = dialog->findChildren<QRadioButton*>();
            QCOMPARE(kinds.size(), 2);
            if (own >= 0) {
                kinds[own == 0 ? 0 : 1]->click();
            }
            if (own > 0) {
                TypeOver(boxes[2], QString::number(own));
            }
            Press(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        ProgramDialogs dialogs; // Qt's dialogs, as the program has them
        const std::optional<FrameDurationChoice> answer =
            dialogs.AskFrameDuration(nullptr, preset, 20, 105);
        QCOMPARE(answer.has_value(), ok);
        if (ok) {
            QCOMPARE(*answer, chosen);
        }
    }

    // The preview shows what the chosen profile writes with the options
    // ticked; each profile keeps its own options while the form is open.
    void exportPreview() {
        constexpr unsigned Msb = 1;
        constexpr unsigned Durations = 8;
        const QList<ExportDialogProfile> profiles = {
            {"c", {{Msb, "msb"}}, 0}, {"h", {{Msb, "msb"}, {Durations, "durations"}}, Durations}};
        QStringList previews;
        const ExportPreviewText preview = [&](const ExportDialogChoice& choice) {
            previews << QStringLiteral("%1/%2").arg(choice.Profile).arg(choice.Options);
            return previews.last();
        };
        QTimer::singleShot(0, [&] {
            QDialog* dialog = OpenDialog();
            QVERIFY(dialog);
            auto* profile = dialog->findChild<QComboBox*>();
            auto* text = dialog->findChild<QPlainTextEdit*>();
            QCheckBox* msb = nullptr;
            QCheckBox* durations = nullptr;
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
                (box->text() == "msb" ? msb : durations) = box;
            }
            QVERIFY(msb && durations);
            QCOMPARE(text->toPlainText(), "1/9"); // the preset
            QVERIFY(!durations->isHidden());
            QVERIFY(msb->isChecked());

            profile->setCurrentIndex(0);
            QCOMPARE(text->toPlainText(), "0/0"); // the profile's defaults
            QVERIFY(durations->isHidden());
            QVERIFY(!msb->isChecked());
            msb->click();
            QCOMPARE(text->toPlainText(), "0/1");

            profile->setCurrentIndex(1);
            QCOMPARE(text->toPlainText(), "1/9");
            durations->click();
            QCOMPARE(text->toPlainText(), "1/1");
            Press(dialog, QDialogButtonBox::Ok);
        });
        ProgramDialogs dialogs; // Qt's dialogs, as the program has them
        const std::optional<ExportDialogChoice> answer =
            dialogs.AskExport(nullptr, profiles, {1, Msb | Durations}, preview);
        QCOMPARE(answer, (std::optional<ExportDialogChoice>(ExportDialogChoice{1, Msb})));
        // Nothing but the changes above asked for a preview.
        QCOMPARE(previews, QStringList({"1/9", "0/0", "0/1", "1/9", "1/1"}));
    }

    // The options of a table that does not say its own: the preset ticked,
    // the boxes the user ticks in the answer.
    void importOptions() {
        const QList<ExportDialogOption> offered = {{1, "msb"}, {2, "d-first"}, {8, "durations"}};
        QTimer::singleShot(0, [&] {
            QDialog* dialog = OpenDialog();
            QVERIFY(dialog);
            const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
            QCOMPARE(boxes.size(), 3);
            QVERIFY(!boxes[0]->isChecked() && boxes[1]->isChecked() && !boxes[2]->isChecked());
            boxes[0]->click();
            boxes[1]->click();
            boxes[2]->click();
            Press(dialog, QDialogButtonBox::Ok);
        });
        ProgramDialogs dialogs;
        QCOMPARE(dialogs.AskImportOptions(nullptr, "wave.c", offered, 2), std::optional(9u));
    }

    // Записать в куб: the meter follows the target; one that does not fit,
    // or no port, cannot be written; the choice comes back.
    void upload() {
        UploadDialogSetup setup;
        setup.Found = {{"/dev/ttyACM0", "Arduino Uno"}};
        setup.Port = "/dev/ttyACM0";
        setup.Board = "uno";
        setup.Meter = [](UploadTarget target) {
            return target == UploadTarget::Player
                       ? UploadMeter{"Анимация займёт 40000 байт из 32256 — не помещается.", false}
                       : UploadMeter{"Приёмник займёт 1600 байт из 32256", true};
        };
        QTimer::singleShot(0, [&] {
            QDialog* dialog = OpenDialog();
            QVERIFY(dialog);
            QPushButton* write =
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const QList<QRadioButton*> targets = dialog->findChildren<QRadioButton*>();
            QCOMPARE(targets.size(), 2);
            QVERIFY(targets[0]->isChecked());
            QVERIFY(!write->isEnabled());
            const auto shows = [dialog](const QString& text) {
                for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->text() == text) {
                        return true;
                    }
                }
                return false;
            };
            QVERIFY(shows("Анимация займёт 40000 байт из 32256 — не помещается."));
            targets[1]->click();
            QVERIFY(shows("Приёмник займёт 1600 байт из 32256"));
            QVERIFY(write->isEnabled());
            auto* port = dialog->findChild<QComboBox*>();
            port->setEditText("");
            QVERIFY(!write->isEnabled());
            port->setEditText(" /dev/ttyUSB1 ");
            QVERIFY(write->isEnabled());
            write->click();
        });
        ProgramDialogs dialogs;
        QCOMPARE(dialogs.AskUpload(nullptr, setup),
                 std::optional(UploadChoice{UploadTarget::Receiver, "/dev/ttyUSB1"}));
    }
};

QTEST_MAIN(TestFormDialogs)
#include "tst_formdialogs.moc"
