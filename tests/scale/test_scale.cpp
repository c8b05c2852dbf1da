// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using Fixtures::Form;

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void panelPicturesAreDrawnAtTheScreensScale_data();
    void panelPicturesAreDrawnAtTheScreensScale();
    void lockedBoxesShowTheStartOfTheirText();
};

void ScaleTest::initTestCase() {
    // Run with QT_SCALE_FACTOR set; without it there is nothing to prove.
    QVERIFY2(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), "run this test with QT_SCALE_FACTOR");
}

void ScaleTest::panelPicturesAreDrawnAtTheScreensScale_data() {
    QTest::addColumn<QString>("picture");
    QTest::newRow("sun") << "imaSun";
    QTest::newRow("cloud") << "imaCloud";
    QTest::newRow("pencil") << "imaMyInput1";
}

void ScaleTest::panelPicturesAreDrawnAtTheScreensScale() {
    QFETCH(QString, picture);
    Form f;
    const qreal ratio = f.window().devicePixelRatioF();
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QPixmap p = f.control<QLabel>(picture.toLatin1().constData())->pixmap();
    QVERIFY(!p.isNull());
    // As many pixels as the screen shows for the 32 x 32 picture, not 32 stretched.
    QCOMPARE(p.devicePixelRatio(), ratio);
    QCOMPARE(p.width(), qRound(32 * ratio));
    QCOMPARE(p.deviceIndependentSize(), QSizeF(32, 32));
}

void ScaleTest::lockedBoxesShowTheStartOfTheirText() {
    Form f;
    HangmanWindow& w = f.openHangman();
    auto* definition = w.control<QLineEdit>("txtDefinition");
    QCOMPARE(definition->text(), QStringLiteral("Click New Word to start"));
    QCOMPARE(definition->cursorPosition(), 0);
    // After a word, a new file brings the text back, still from its start.
    w.resetForNewFile();
    QCOMPARE(definition->cursorPosition(), 0);
    // An editable box keeps its cursor where typing leaves it.
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(2));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    auto* key = f.control<QLineEdit>("txtL1");
    QVERIFY(!key->isReadOnly());
    key->setFocus();
    QTest::keyClicks(key, QStringLiteral("abc"));
    QCOMPARE(key->cursorPosition(), 3);
}

QTEST_MAIN(ScaleTest)
#include "test_scale.moc"
