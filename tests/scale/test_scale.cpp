// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using Fixtures::Form;

namespace {

// Where a grabbed control's ink lies, in device-independent pixels of `w`: the pixels that stand out
// from its commonest colour, inside `inset` pixels of its edges (its border left out).
QRectF inkOf(QWidget* w, int inset) {
    const QPixmap shot = w->grab();
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    const int skip = qCeil(inset * ratio);
    QHash<QRgb, int> counts;
    for (int y = skip; y < image.height() - skip; ++y)
        for (int x = skip; x < image.width() - skip; ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const int bg = qGray(background);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = skip; y < image.height() - skip; ++y)
        for (int x = skip; x < image.width() - skip; ++x)
            if (std::abs(qGray(image.pixel(x, y)) - bg) > 96) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio);
}

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void panelPicturesAreDrawnAtTheScreensScale_data();
    void panelPicturesAreDrawnAtTheScreensScale();
    void lockedBoxesShowTheStartOfTheirText();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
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

// A text is shown whole, with air between its ink and the box's border (or the window's edge): the
// descenders of the find panel's hits, the last letter of Hangman's waiting text, the Translation
// caption at the window's left edge.
void ScaleTest::textsFitTheirBoxes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");  // empty: the control's own
    QTest::addColumn<int>("border");    // pixels of border to leave out
    QTest::newRow("possible hits, descenders") << "lblFindEntry"
                                               << "gjpqy" << 1;
    QTest::newRow("Hangman's waiting text") << "txtDefinition" << QString() << 2;
    QTest::newRow("Hangman's Translation caption") << "Label3" << QString() << 0;
}

void ScaleTest::textsFitTheirBoxes() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, border);
    Form f;
    QWidget* w = nullptr;
    if (control == QLatin1String("lblFindEntry")) {
        f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(2));
        f.click("cmdScroll");
        f.click("cmdBroswerFind");
        auto* label = f.control<QLabel>("lblFindEntry");
        label->setText(text);
        w = label;
    } else {
        f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(2));
        HangmanWindow& h = f.openHangman();
        w = h.control(control.toLatin1().constData());
    }
    QVERIFY(w->isVisible());
    const QRectF ink = inkOf(w, border);
    QVERIFY2(!ink.isEmpty(), "nothing drawn");
    const QRectF inside = QRectF(w->rect()).adjusted(border, border, -border, -border);
    const QString where = QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
                              .arg(ink.x())
                              .arg(ink.y())
                              .arg(ink.width())
                              .arg(ink.height())
                              .arg(w->width())
                              .arg(w->height());
    // At least a pixel of air on every side, two at the window's edge.
    const qreal air = border > 0 ? 1 : 2;
    QVERIFY2(ink.left() - inside.left() >= air, qPrintable(where));
    QVERIFY2(inside.right() - ink.right() >= air || border == 0, qPrintable(where));
    QVERIFY2(ink.top() - inside.top() >= air || border == 0, qPrintable(where));
    QVERIFY2(inside.bottom() - ink.bottom() >= air || border == 0, qPrintable(where));
}

QTEST_MAIN(ScaleTest)
#include "test_scale.moc"
