// The simulated Uno answers avrdude as a real one does: opening its port
// starts optiboot, which syncs and gives the ATmega328P's signature.

#include "tests/upload/SimulatedUno.h"

#include <QProcess>
#include <QtTest>

using dover::test::SimulatedUno;

class TestSimulatedUno : public QObject {
    Q_OBJECT

private slots:
    void AvrdudeSyncsWithOptiboot();
};

void TestSimulatedUno::AvrdudeSyncsWithOptiboot() {
    SimulatedUno uno(QStringLiteral(DOVER_OPTIBOOT_HEX));
    QVERIFY2(uno.Error().isEmpty(), qPrintable(uno.Error()));
    uno.Start();
    // Twice: every opening of the port resets the board into the bootloader.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QProcess avrdude;
        avrdude.start(QStringLiteral(DOVER_AVRDUDE),
                      {QStringLiteral("-c"), QStringLiteral("arduino"), QStringLiteral("-p"),
                       QStringLiteral("atmega328p"), QStringLiteral("-P"), uno.PortName(),
                       QStringLiteral("-b"), QStringLiteral("115200"), QStringLiteral("-n")});
        QVERIFY(avrdude.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(avrdude.readAllStandardError());
        QVERIFY2(avrdude.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("device signature = 0x1e950f")), qPrintable(output));
        QCOMPARE(uno.PortResets(), attempt);
    }
    uno.Stop();
}

QTEST_GUILESS_MAIN(TestSimulatedUno)
#include "tst_simulateduno.moc"
