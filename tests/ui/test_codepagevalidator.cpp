// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodePage.h"
#include "ui/CodePageValidator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// Types into a line edit that has the validator set and checks that the box ends up holding
// nothing the code page cannot encode, whether the text comes one QChar at a time or whole in one
// event. Each data row has at least one character the code page lacks. At the end an accented
// letter must still be taken, so a box that refuses all input fails too.
class CodePageValidatorTest : public QObject {
    Q_OBJECT

private slots:
    void boxRefusesWhatTheFileCannotHold_data();
    void boxRefusesWhatTheFileCannotHold();
};

void CodePageValidatorTest::boxRefusesWhatTheFileCannotHold_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("greek") << "Ωmega";
    QTest::newRow("cjk") << "字";
    QTest::newRow("emoji") << "hi 😀";
    QTest::newRow("polish") << "łódź";
}

void CodePageValidatorTest::boxRefusesWhatTheFileCannotHold() {
    QFETCH(QString, text);
    QLineEdit box;
    box.setValidator(new CodePageValidator(&box));
    box.show();
    QTest::keyClicks(&box, "ab");
    // keyClicks only types ASCII: the key events carry the text themselves.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(&box, &press);
    }
    QKeyEvent pressAll(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &pressAll);
    QVERIFY2(CodePage::canEncode(box.text()), qPrintable(box.text()));
    QVERIFY(box.text().startsWith("ab"));
    // Accented letters are taken.
    QKeyEvent accent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ñ"));
    QCoreApplication::sendEvent(&box, &accent);
    QVERIFY(box.text().endsWith(QStringLiteral("ñ")));
}

QTEST_MAIN(CodePageValidatorTest)
#include "test_codepagevalidator.moc"
