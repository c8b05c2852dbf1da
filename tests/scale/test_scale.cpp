// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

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

// WCAG's contrast of two colours: 1 (the same) to 21 (black on white).
double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast in a grab of `w` between its corner's colour (its background) and the pixels of
// `part` that differ from it: the strongest (the core of a text's strokes), or the median (what most
// of a circle, a box or a picture shows).
double contrastIn(QWidget* w, bool median, QRect part = {}) {
    const QPixmap shot = w->grab();
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(0, 0);
    const qreal ratio = shot.devicePixelRatio();
    const QRect in = part.isNull() ? image.rect()
                                   : QRect(qFloor(part.x() * ratio), qFloor(part.y() * ratio),
                                           qCeil(part.width() * ratio), qCeil(part.height() * ratio));
    std::vector<double> seen;
    for (int y = in.top(); y <= in.bottom() && y < image.height(); ++y)
        for (int x = in.left(); x <= in.right() && x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                seen.push_back(contrast(image.pixel(x, y), background));
    if (seen.empty())
        return 1;
    std::sort(seen.begin(), seen.end());
    return median ? seen[seen.size() / 2] : seen.back();
}

// A dark colour scheme as the "darker" scheme of qt6ct gives it, role by role.
QPalette darkScheme() {
    static const char* const colours[] = {
        "#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
        "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
        "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff",
    };
    QPalette p;
    for (int role = 0; role < int(std::size(colours)); ++role)
        p.setColor(QPalette::ColorRole(role), QColor(QString::fromLatin1(colours[role])));
    return p;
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
    void readableInADarkScheme_data();
    void readableInADarkScheme();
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

// With a dark colour scheme on the desktop (here its palette set on the application), what has a
// colour of its own keeps a readable one with it: the instructions' text on their grey, the option
// buttons' circles and the verdict's pictures against the window.
void ScaleTest::readableInADarkScheme_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("least");  // 4.5 for text, 3 for a part of a control or a picture
    QTest::newRow("instructions' text") << "txtInstructions" << 4.5;
    QTest::newRow("option button's circle, set") << "optFive" << 3.0;
    QTest::newRow("option button's circle, not set") << "OptTwenty" << 3.0;
    QTest::newRow("check box, not set") << "chkWordsAndExamples" << 3.0;
    QTest::newRow("rain cloud") << "imaCloud" << 3.0;
    QTest::newRow("sun") << "imaSun" << 3.0;
}

void ScaleTest::readableInADarkScheme() {
    QFETCH(QString, control);
    QFETCH(double, least);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkScheme());
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{before};
    Form f;
    f.click("cmdSizeOfSet");
    QWidget* w = f.control(control.toLatin1().constData());
    QRect part;
    if (qobject_cast<QAbstractButton*>(w)) {
        // The circle or box alone, not the caption beside it.
        part = QRect(0, 0, w->height(), w->height());
    }
    const bool text = qobject_cast<QPlainTextEdit*>(w);
    if (text)
        w = static_cast<QPlainTextEdit*>(w)->viewport();
    const double c = contrastIn(w, !text, part);
    QVERIFY2(c >= least, qPrintable(QStringLiteral("%1: contrast %2").arg(control).arg(c)));
}

QTEST_MAIN(ScaleTest)
#include "test_scale.moc"
