// Status-bar messages beside the frame's place and time: a long one is elided
// before them, whole in the tool tip, and fitted again when the bar widens.
#include "editor/Widgets.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using namespace dover;

namespace {

struct Bar {
    explicit Bar(int width) {
        auto* cube = new QLabel(&Status);
        Place = new QLabel(QStringLiteral("Frame 123456 of 999999"), &Status);
        Time = new QLabel(QStringLiteral("100 ms"), &Status);
        Status.addWidget(cube, 1);
        Status.addPermanentWidget(Place);
        Status.addPermanentWidget(Time);
        Status.resize(width, Status.sizeHint().height());
        Status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Status));
        Ui.SetStatusBar(&Status, Place, Time, cube);
    }
    // The message as drawn stays left of the frame's place.
    bool ClearOfTheCounter() const {
        const int drawnTo = 6 + Status.fontMetrics().horizontalAdvance(Status.currentMessage());
        return drawnTo <= Place->x() - 2;
    }

    QStatusBar Status;
    QLabel* Place = nullptr;
    QLabel* Time = nullptr;
    Widgets Ui;
};

} // namespace

class StatusMessageTest : public QObject {
    Q_OBJECT

private slots:
    void fitted_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("elided");
        const QString longMessage =
            QStringLiteral("Saved: /home/somebody/animations/a very long folder name/and a "
                           "longer file name still.444");
        QTest::addRow("short, narrow") << 402 << "Saved" << false;
        QTest::addRow("long, narrow") << 402 << longMessage << true;
        QTest::addRow("long, wide") << 1600 << longMessage << false;
        QTest::addRow("long, very narrow") << 300 << longMessage << true;
    }
    void fitted() {
        QFETCH(int, width);
        QFETCH(QString, message);
        QFETCH(bool, elided);
        Bar bar(width);
        bar.Ui.ShowMessage(message);
        QCOMPARE(bar.Ui.Message(), message);
        QVERIFY2(bar.ClearOfTheCounter(), qPrintable(bar.Status.currentMessage()));
        QCOMPARE(bar.Status.currentMessage() != message, elided);
        QCOMPARE(bar.Status.toolTip(), elided ? message : QString());
        if (elided) {
            QVERIFY(bar.Status.currentMessage().endsWith(QChar(0x2026)));
        }
    }

    // The bar widens: the message shows whole and the tool tip goes; it
    // narrows again: elided again.
    void followsTheWidth() {
        const QString message = QStringLiteral("Exported: ") + QString(60, u'x');
        Bar bar(402);
        bar.Ui.ShowMessage(message);
        QVERIFY(bar.Status.currentMessage() != message);
        bar.Status.resize(1600, bar.Status.height());
        QTRY_COMPARE(bar.Status.currentMessage(), message);
        QCOMPARE(bar.Status.toolTip(), QString());
        bar.Status.resize(402, bar.Status.height());
        QTRY_VERIFY(bar.Status.currentMessage() != message);
        QVERIFY(bar.ClearOfTheCounter());
        QCOMPARE(bar.Ui.Message(), message);
    }

    // A longer frame counter takes room from the message.
    void followsTheCounter() {
        Bar bar(500);
        const QString message = QString(50, u'm');
        bar.Ui.ShowMessage(message);
        QVERIFY(bar.ClearOfTheCounter());
        bar.Place->setText(QStringLiteral("Frame 123456789 of 999999999, and more"));
        QTRY_VERIFY(bar.ClearOfTheCounter());
    }

    // Once the message times out or is cleared, nothing of it is left.
    void clearedWithTheMessage() {
        Bar bar(300);
        bar.Ui.ShowMessage(QString(80, u'z'));
        QVERIFY(!bar.Status.toolTip().isEmpty());
        bar.Status.clearMessage();
        QCOMPARE(bar.Ui.Message(), QString());
        QCOMPARE(bar.Status.toolTip(), QString());
    }
};

QTEST_MAIN(StatusMessageTest)
#include "tst_statusmessage.moc"
