// The cube's connect dialog as the user fills it in: the ports offered, a
// path typed in, the baud rate typed or picked, OK only for a choice the link
// can take.
#include "app/EffectDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace dover;

namespace {

const QList<FoundPort> TwoPorts = {{"/dev/ttyACM0", "Arduino Uno"},
                                   {"/dev/ttyUSB0", "USB2.0-Serial"}};

// What the user does in the open dialog: types over the port's text and the
// rate's text (each left alone when null), then presses OK if it can be
// pressed, else Cancel. Says whether OK could be pressed, and what the port's
// list offered.
std::optional<PortChoice> Fill(const PortChoice& preset, const QString& port, const QString& rate,
                               bool& okEnabled, QStringList& offered) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        QCOMPARE(boxes.size(), 2);
        for (int i = 0; i < boxes[0]->count(); ++i) {
            offered.append(boxes[0]->itemText(i));
        }
        for (const auto& [box, text] : {std::pair(boxes[0], port), std::pair(boxes[1], rate)}) {
            if (!text.isNull()) {
                box->lineEdit()->selectAll();
                QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(box->lineEdit(), text);
            }
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        okEnabled = ok->isEnabled();
        (okEnabled ? ok : buttons->button(QDialogButtonBox::Cancel))->click();
    });
    ProgramDialogs dialogs; // Qt's dialogs, as the program has them
    return dialogs.ChoosePort(nullptr, TwoPorts, preset, 9600, 2000000);
}

} // namespace

class TestPortDialog : public QObject {
    Q_OBJECT

private slots:
    void choices_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("baud");
        const QString leave;
        QTest::addRow("the preset as it is") << leave << leave << true << "/dev/ttyUSB0" << 115200;
        QTest::addRow("a path typed in") << "/dev/pts/7" << leave << true << "/dev/pts/7" << 115200;
        QTest::addRow("blanks around the path") << "  ttyS0 " << leave << true << "ttyS0" << 115200;
        QTest::addRow("another rate") << leave << "57600" << true << "/dev/ttyUSB0" << 57600;
        QTest::addRow("the fastest rate")
            << leave << "2000000" << true << "/dev/ttyUSB0" << 2000000;
        QTest::addRow("too slow") << leave << "4800" << false << "" << 0;
        QTest::addRow("too fast") << leave << "3000000" << false << "" << 0;
        QTest::addRow("no rate") << leave << "" << false << "" << 0;
        QTest::addRow("no path") << "" << leave << false << "" << 0;
    }
    void choices() {
        QFETCH(QString, port);
        QFETCH(QString, rate);
        QFETCH(bool, ok);
        QFETCH(QString, path);
        QFETCH(int, baud);
        bool okEnabled = false;
        QStringList offered;
        const std::optional<PortChoice> choice =
            Fill({"/dev/ttyUSB0", 115200}, port, rate, okEnabled, offered);
        QCOMPARE(offered, QStringList({"/dev/ttyACM0", "/dev/ttyUSB0"}));
        QCOMPARE(okEnabled, ok);
        QCOMPARE(choice.has_value(), ok);
        if (ok) {
            QCOMPARE(*choice, (PortChoice{path, baud}));
        }
    }
};

QTEST_MAIN(TestPortDialog)
#include "tst_portdialog.moc"
