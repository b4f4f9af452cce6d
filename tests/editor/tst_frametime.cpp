// The frame-time field bound to a document, without the application: what
// the field takes, and what leaving it does to a project and to a .444.
#include "document/Animation.h"
#include "editor/FrameTimeInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace dover;

class FrameTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Typed or pasted, only digits get in, and only up to 65530; what the
    // field cannot hold is refused and its previous text stays.
    void validator_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addRow("digits") << ""
                                << "40"
                                << ""
                                << "40";
        QTest::addRow("letters dropped") << ""
                                         << "a2b5-"
                                         << ""
                                         << "25";
        QTest::addRow("largest") << ""
                                 << "65530"
                                 << ""
                                 << "65530";
        QTest::addRow("one past the largest") << ""
                                              << "65531"
                                              << ""
                                              << "6553";
        QTest::addRow("a digit too many") << ""
                                          << "655300"
                                          << ""
                                          << "65530";
        QTest::addRow("pasted too large") << "100"
                                          << ""
                                          << "99999999"
                                          << "100";
        QTest::addRow("pasted letters") << "100"
                                        << ""
                                        << "abc"
                                        << "";
        QTest::addRow("pasted mixed") << "100"
                                      << ""
                                      << "1x 2\t3"
                                      << "123";
    }
    void validator() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QLineEdit field(before);
        field.setValidator(new FrameTimeValidator(&field));
        field.selectAll();
        if (!typed.isEmpty()) {
            QTest::keyClicks(&field, typed);
        } else {
            QApplication::clipboard()->setText(pasted);
            field.paste();
        }
        QCOMPARE(field.text(), after);
    }

    // Leaving the field with a new value: one undo step for a project, which
    // then counts as unsaved; a setting of the session for a .444. The same
    // value again, or the field left unchanged, is no step.
    void leavingTheField_data() {
        QTest::addColumn<bool>("project");
        QTest::addRow("project") << true;
        QTest::addRow(".444") << false;
    }
    void leavingTheField() {
        QFETCH(bool, project);
        Animation animation;
        animation.SetFile(project ? QStringLiteral("a.d444") : QStringLiteral("a.444"),
                          project ? SaveFormat::Project : SaveFormat::Frames);
        QLineEdit field(QStringLiteral("100"));
        field.setValidator(new FrameTimeValidator(&field));
        FrameTimeInput input(animation);
        input.Attach(&field);

        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("40"));
        QCOMPARE(animation.FrameTime(), 100u); // not before the field is left
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(animation.FrameTime(), 40u);
        QCOMPARE(animation.History().count(), project ? 1 : 0);
        QCOMPARE(animation.IsClean(), !project);
        QTest::keyClick(&field, Qt::Key_Return); // left again, unchanged
        QCOMPARE(animation.History().count(), project ? 1 : 0);

        if (project) {
            QCOMPARE(animation.History().undoText(), QStringLiteral("Время кадра"));
            animation.History().undo();
            QCOMPARE(animation.FrameTime(), 100u);
            QCOMPARE(field.text(), QStringLiteral("100")); // the field shows the document
            QVERIFY(animation.IsClean());
        }
        // A text put in from outside is the frame time at once.
        field.setText(QStringLiteral("7"));
        QCOMPARE(animation.FrameTime(), 7u);
        animation.SetFrameTime(250);
        QCOMPARE(field.text(), QStringLiteral("250"));
    }
};

QTEST_MAIN(FrameTimeTest)
#include "tst_frametime.moc"
