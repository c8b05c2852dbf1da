// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "form/MainLayout.h"
#include "ui/CaptionButton.h"
#include "ui/CaptionFrame.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace {

struct FontRow {
    const char* family;
    double points;
    bool bold;
};

constexpr FontRow Window{"Times New Roman", 14.25, true};
constexpr FontRow Sans{"MS Sans Serif", 8.25, false};
constexpr FontRow Times975{"Times New Roman", 9.75, false};
constexpr FontRow Times975Bold{"Times New Roman", 9.75, true};
constexpr FontRow Entry{"Times New Roman", 12, true};

using Fixtures::pixels;

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return QStringLiteral("<no caption>");
}

// The main window's own controls, bottom to top.
QStringList stackingOrder(const QWidget& w) {
    QStringList names;
    for (const QObject* o : w.children())
        if (auto* c = qobject_cast<const QWidget*>(o); c && !c->isWindow() && !c->objectName().isEmpty())
            names << c->objectName();
    return names;
}

// The window's own controls in the order the table gives, the find panel raised over the legend.
QStringList tableStackingOrder() {
    QStringList names;
    for (const ControlTable::Row& row : MainLayout::controls())
        if (!row.parent && QLatin1String(row.name) != QLatin1String("frFind"))
            names << QString::fromLatin1(row.name);
    names << QStringLiteral("frFind");
    return names;
}

// Everything a user or a screen reader can tell of each control, in the order they were made: kind,
// name, caption, place, visibility, state, font, names, tab successor and place in the stacking order.
QStringList describe(const QWidget& w) {
    QStringList out;
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        if (c->isWindow())
            continue;
        const QRect r = c->geometry();
        const QWidget* next = c->nextInFocusChain();
        out << QStringLiteral(
                   "%1 %2 [%3] %4,%5 %6x%7 visible:%8/%9 enabled:%10 font:%11 name:%12 tip:%13 "
                   "next:%14 stacked:%15")
                   .arg(QLatin1String(c->metaObject()->className()), c->objectName(), captionOf(c))
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(c->isVisible())
                   .arg(c->testAttribute(Qt::WA_WState_ExplicitShowHide))
                   .arg(c->isEnabled())
                   .arg(c->font().toString(), c->accessibleName(), c->toolTip(), next ? next->objectName() : QString())
                   .arg(c->parentWidget()->children().indexOf(c));
    }
    return out;
}

// Whether a control of that name existed when the window was first shown.
class ShowWatch final : public QObject {
public:
    ShowWatch(QWidget* window, const char* control) : control_(control) { window->installEventFilter(this); }
    bool shown = false;
    bool controlThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            controlThen = watched->findChild<QWidget*>(QString::fromLatin1(control_)) != nullptr;
        }
        return false;
    }

private:
    const char* control_;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowItself();
    void controls_data();
    void controls();
    void startUpPlacesFrames();
    void captionsAreShownWhole();
    void windowIsShownBeforeItsControlsAreBuilt();
    void hiddenControlsAreBuiltAfterTheFirstPaint();
    void askingForAHiddenControlBuildsItAtOnce();
    void hiddenFramesGetTheirCaptionsWhenShownOrBuilt();
    void framesRaisedBeforeTheRestIsBuiltStayOnTop_data();
    void framesRaisedBeforeTheRestIsBuiltStayOnTop();
};

void MainWindowTest::initTestCase() {
    Fonts::installSubstitutions();
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
}

void MainWindowTest::windowItself() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Palabrix QX7"));
    QCOMPARE(w.font().family(), Fonts::installedFamily(QStringLiteral("Times New Roman")));
    QCOMPARE(w.font().pointSizeF(), 14.25);
    QVERIFY(w.font().bold());
    // The size counts the window's frame.
    QCOMPARE(w.frameGeometry(), pixels(0, 525, 8640, 6900));
}

void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("accessKey");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRect>("geometry");

    const auto row = [](const char* name, const char* caption, const char* tooltip, FontRow font, const char* key,
                        bool visible, bool enabled, QRect geometry) {
        QTest::newRow(name) << QString::fromUtf8(caption) << QString::fromUtf8(tooltip)
                            << QString::fromLatin1(font.family) << font.points << font.bold << QString::fromLatin1(key)
                            << visible << enabled << geometry;
    };
    constexpr bool shown = true, hidden = false, on = true, off = false;

    // The main menu.
    row("fraMenu", "Main Menu", "", Times975Bold, "", shown, on, pixels(120, 240, 1215, 4455));
    row("cmdSizeOfSet", "Size of Set", "", Sans, "", shown, on, pixels(120, 240, 975, 495));
    row("cmdSelectFile", "Select File", "Select a *.VDB file", Sans, "", shown, off, pixels(120, 720, 975, 495));
    row("cmdScroll", "Manage File", "Browse and edit files", Sans, "", shown, off, pixels(120, 1200, 975, 495));
    row("cmdRunASet", "&Play a Set", "Learn or review words", Sans, "Alt+P", shown, off, pixels(120, 1680, 975, 495));
    row("cmdHangman", "Hangman", "Learn or review words", Sans, "", shown, off, pixels(120, 2160, 975, 495));
    row("cmdPrint", "Print File", "", Sans, "", shown, off, pixels(120, 2640, 975, 525));
    row("cmdCloseScroll", "Return to Main Menu", "", Sans, "", shown, off, pixels(120, 3360, 975, 495));
    row("cmdExit", "E&xit", "", Sans, "Alt+X", shown, on, pixels(120, 3840, 975, 495));

    // The other buttons of the shell.
    row("cmdGoToMainMenu", "Main Menu", "", Sans, "", hidden, on, pixels(240, 4800, 975, 495));
    row("cmdLaunchDictionary", "Dictionary", "Launches your dictionary.  See readme files", Times975Bold, "", shown, on,
        pixels(1320, 4800, 1215, 495));
    row("cmdLoadFile", "Load File", "", Sans, "", hidden, off, pixels(1320, 5040, 1215, 495));

    // The status area.
    row("Label6", "Active File", "", Sans, "", shown, on, pixels(2280, 0, 1035, 255));
    row("lblActiveFile", "None Selected", "", Times975, "", shown, on, pixels(3360, 0, 1935, 255));
    row("Label1", "", "To set: click show first then show previous", Times975Bold, "", shown, on,
        pixels(3360, 360, 2295, 255));
    row("Label11", "", "", Times975Bold, "", shown, on, pixels(3360, 600, 2295, 255));
    row("Label3", "Total Entries in DataBase", "", Sans, "", shown, on, pixels(5880, 0, 1995, 255));
    row("lblRecordsInFile", "***", "", Sans, "", shown, on, pixels(7920, 0, 735, 255));
    row("Label10", "Remaining Entries", "", Sans, "", shown, on, pixels(6420, 240, 1455, 255));
    row("lblEntriesLeftInDatabase", "***", "", Sans, "", shown, on, pixels(7920, 240, 735, 255));
    row("Label4", "Remaining Entries  in Set", "", Sans, "", shown, on, pixels(5880, 480, 1995, 255));
    row("lblRecordsInPuz", "***", "", Sans, "", shown, on, pixels(7920, 480, 735, 255));
    row("lblCurrentRecord", "Current Record Number", "", Sans, "", shown, on, pixels(6000, 720, 1785, 255));
    row("lblR1", "***", "", Sans, "", shown, on, pixels(7800, 720, 735, 255));
    row("lblWrongSign", "Number Wrong this set", "", Sans, "", shown, on, pixels(6000, 960, 1785, 255));
    row("lblNumberWrong", "***", "", Sans, "", shown, on, pixels(7800, 960, 735, 255));
    row("lblSessScoreSign", "Session Score", "", Sans, "", shown, on, pixels(6360, 1320, 1395, 255));
    row("LblSessScore", "0", "", FontRow{"MS Sans Serif", 13.5, false}, "", shown, on, pixels(7800, 1200, 735, 375));

    row("Label8", "Palabrix...", "", FontRow{"Arial", 36, true}, "", shown, on, pixels(120, 5400, 5295, 900));

    // The frames and controls of the other screens, where start-up leaves them.
    row("fraGetPuzSize", "Palabrix", "", Window, "", shown, on, pixels(2520, 960, 2895, 3375));
    row("cmdResetRS", "&Reset Session Score", "Set score to zero", Sans, "Alt+R", shown, on,
        pixels(7320, 1680, 1215, 495));
    row("Frame1", "Browser", "", Times975Bold, "", hidden, on, pixels(1320, 240, 1215, 4455));
    row("fraEditFrame", "Edit Options", "", Window, "", hidden, on, pixels(2640, 4560, 3135, 855));
    row("frFind", "Find ", "", Window, "", hidden, on, pixels(6120, 2280, 2415, 4095));
    row("fraPartsOfSpeech", "Parts of Speech", "", Window, "", hidden, on, pixels(6120, 2280, 2415, 3975));
    row("fraMyMsgBox", "Title", "", Window, "", hidden, on, pixels(6000, 1920, 1335, 1575));
    row("fraMyInput", "Palabrix", "", FontRow{"Times New Roman", 12, true}, "", hidden, on,
        pixels(3360, 840, 2655, 2535));
    row("fraPrintOptions", "Printing Options", "", FontRow{"Times New Roman", 12, false}, "", hidden, on,
        pixels(3740, 1800, 2895, 3325));
    row("lblKeyWord", "Key Word", "", Sans, "", hidden, on, pixels(2640, 1200, 795, 255));
    row("lblTranslation1", "Meaning 1", "", Sans, "", hidden, on, pixels(2640, 2160, 795, 255));
    row("lblTranslation2", "meaning 2", "", Sans, "", hidden, on, pixels(2640, 2520, 795, 255));
    row("Label12", "Part of Speech", "", Sans, "", hidden, on, pixels(2520, 1680, 915, 390));
    row("txtL1", "", "", Entry, "", hidden, on, pixels(3480, 1080, 2535, 360));
    row("txtL21", "", "", Entry, "", hidden, on, pixels(3480, 2040, 2535, 360));
    row("txtL22", "", "", Entry, "", hidden, on, pixels(3480, 2400, 2535, 360));
    row("txtPartOfSpeech", "", "", Entry, "", hidden, on, pixels(3480, 1560, 615, 360));
    row("txtL1Example", "Example 1", "", Entry, "", hidden, on, pixels(2880, 3600, 3135, 375));
    row("txtL2Example", "Example 2", "", Entry, "", hidden, on, pixels(2880, 3960, 3135, 375));
    row("cmdUpdate", "Finish Add", "", Sans, "", hidden, on, pixels(3480, 3000, 1095, 375));
    row("cmdCorrectRecord", "Confirm Edit", "", Sans, "", hidden, on, pixels(4080, 3000, 1095, 375));
    row("cmdCancelNew", "Cancel ", "", Sans, "", hidden, on, pixels(4680, 3000, 1095, 375));
    row("lblYouEnteredSign", "You entered", "", Sans, "", hidden, on, pixels(2520, 3000, 915, 255));
    row("txtWrongAnswer", "", "", Entry, "", hidden, on, pixels(3480, 3000, 2535, 360));
}

void MainWindowTest::controls() {
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QString, accessKey);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QRect, geometry);

    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt(); }));
    const QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(c, QTest::currentDataTag());

    QCOMPARE(captionOf(c), caption);
    QCOMPARE(c->toolTip(), tooltip);
    QCOMPARE(c->font().family(), Fonts::installedFamily(family));
    QCOMPARE(c->font().pointSizeF(), points);
    QCOMPARE(c->font().bold(), bold);
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        QCOMPARE(b->shortcut().toString(), accessKey);
    QCOMPARE(c->isVisible(), visible);
    QCOMPARE(c->isEnabled(), enabled);
    QCOMPARE(c->geometry(), geometry);
}

void MainWindowTest::startUpPlacesFrames() {
    // Start-up puts the frames where they belong, wherever they were before it.
    ScriptedServices sv;
    MainWindow w(sv.services());
    const QRect elsewhere(1, 2, 30, 40);
    for (const char* name :
         {"fraPrintOptions", "fraMyMsgBox", "Label8", "fraGetPuzSize", "frFind", "fraMyInput", "fraPartsOfSpeech"})
        w.control(name)->setGeometry(elsewhere);
    auto* sizePanel = w.control<QGroupBox>("fraGetPuzSize");
    sizePanel->setTitle(QStringLiteral("x"));
    sizePanel->hide();

    w.start();
    QCOMPARE(w.control("fraPrintOptions")->geometry(), pixels(3740, 1800, 2895, 3325));
    QCOMPARE(w.control("fraMyMsgBox")->geometry(), pixels(6000, 1920, 1335, 1575));
    QCOMPARE(w.control("Label8")->geometry(), pixels(120, 5400, 5295, 900));
    QCOMPARE(sizePanel->geometry(), pixels(2520, 960, 2895, 3375));
    QCOMPARE(sizePanel->title(), QStringLiteral("Palabrix"));
    QVERIFY(sizePanel->isVisible());
    QCOMPARE(w.control("frFind")->geometry(), pixels(6120, 2280, 2415, 4095));
    QCOMPARE(w.control("fraMyInput")->geometry(), pixels(3360, 840, 2655, 2535));
    // The legend is moved, not resized.
    QCOMPARE(w.control("fraPartsOfSpeech")->geometry(), QRect(pixels(6120, 2280, 0, 0).topLeft(), elsewhere.size()));
}

void MainWindowTest::captionsAreShownWhole() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    for (const ControlTable::Row& entry : MainLayout::controls()) {
        const QWidget* c = w.control(entry.name);
        const QString name = QString::fromLatin1(entry.name);
        if (auto* b = qobject_cast<const CaptionButton*>(c)) {
            QVERIFY2(b->captionFits(), qPrintable(name));
            // Nor does a frame's caption hide behind the controls in the frame.
            if (auto* frame = qobject_cast<const CaptionFrame*>(b->parentWidget()))
                QVERIFY2(frame->captionRect().bottom() < b->y(), qPrintable(name));
        } else if (auto* f = qobject_cast<const CaptionFrame*>(c)) {
            QVERIFY2(f->captionRect().right() < f->width(), qPrintable(name));
        } else if (auto* l = qobject_cast<const QLabel*>(c)) {
            const QRect area = l->contentsRect();
            const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = l->fontMetrics().boundingRect(area, flags, l->text());
            QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(),
                     qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                    .arg(name)
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(area.width())
                                    .arg(area.height())));
        } else if (auto* e = qobject_cast<const QLineEdit*>(c)) {
            QStyleOptionFrame option;
            option.initFrom(e);
            option.rect = e->rect();
            option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
            const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
            QVERIFY2(e->fontMetrics().height() <= area.height(), qPrintable(name));
        }
    }
}

void MainWindowTest::windowIsShownBeforeItsControlsAreBuilt() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    ShowWatch watch(&w, "cmdPuzSizeOK");
    w.start();
    QVERIFY(watch.shown);
    QVERIFY(!watch.controlThen);

    // Start-up leaves the same window as one built before it was shown, as one is when a control is
    // asked for first; so does the build after the first paint.
    ScriptedServices sv2;
    MainWindow builtFirst(sv2.services());
    QVERIFY(builtFirst.control("fraMenu"));
    builtFirst.start();
    QCOMPARE(w.frameGeometry(), builtFirst.frameGeometry());
    QCOMPARE(describe(w), describe(builtFirst));
    QCOMPARE(w.focusWidget(), w.control("cmdPuzSizeOK"));
    QCOMPARE(builtFirst.focusWidget(), builtFirst.control("cmdPuzSizeOK"));
    // Not two empty lists: the menu, the banner and the set-size panel are on the screen.
    for (const char* name : {"cmdExit", "Label8", "cmdPuzSizeOK"}) QVERIFY2(w.control(name)->isVisible(), name);
    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt() && builtFirst.fullyBuilt(); }));
    QCOMPARE(describe(w), describe(builtFirst));

    // A window not yet started refuses to close as a started one does.
    ScriptedServices sv3;
    MainWindow unstarted(sv3.services());
    sv3.prompter.answer(Prompter::Answer::Cancel);
    QVERIFY(!unstarted.close());
    QCOMPARE(sv3.prompter.messages.size(), 1);
    QCOMPARE(sv3.prompter.messages[0].text, QStringLiteral("Please Exit through Main Menu"));
}

void MainWindowTest::hiddenControlsAreBuiltAfterTheFirstPaint() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    // What the first paint shows exists; a hidden panel's controls do not yet.
    QVERIFY(!w.fullyBuilt());
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("cmdPuzSizeOK")));
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("frFind")));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("txtFind")));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("txtL1")));

    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt(); }));
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("txtFind")));
    QVERIFY(!w.control("txtL1")->isVisible());

    // Every control lies in the stacking order the table gives.
    QCOMPARE(stackingOrder(w), tableStackingOrder());

    // The tab order reaches the controls built late.
    w.control("fraEditFrame")->show();
    w.control("Frame1")->show();
    w.control("cmdShowFirst")->setFocus();
    QWidget* next = w.control("cmdShowFirst")->nextInFocusChain();
    QVERIFY(next != w.control("cmdShowFirst"));
}

void MainWindowTest::askingForAHiddenControlBuildsItAtOnce() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(!w.fullyBuilt());
    // A panel shown before the rest is built gets its controls, shown with it.
    w.control("fraMyInput")->show();
    auto* guess = w.control<QLineEdit>("txtMyInputBoxGuess");
    QVERIFY(w.fullyBuilt());
    QVERIFY(guess->isVisible());
    QVERIFY(!w.control("cmdInputOkay")->isVisible());
    // Their handlers are connected: Enter in the answer box presses the panel's Ok.
    QSignalSpy pressed(w.control<QAbstractButton>("cmdInputOkay"), &QAbstractButton::clicked);
    QTest::keyClick(guess, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
}

void MainWindowTest::hiddenFramesGetTheirCaptionsWhenShownOrBuilt() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(!w.fullyBuilt());
    // Shown before the rest is built, a frame has its caption at once.
    w.control("fraPrintOptions")->show();
    QCOMPARE(w.control<QGroupBox>("fraPrintOptions")->title(), QStringLiteral("Printing Options"));
    // A caption given meanwhile is not replaced by the table's.
    w.control<QGroupBox>("fraMyInput")->setTitle(QStringLiteral("Enter Your Translation"));
    w.finishBuilding();
    QCOMPARE(w.control<QGroupBox>("fraMyInput")->title(), QStringLiteral("Enter Your Translation"));
    QCOMPARE(w.control<QGroupBox>("frFind")->title(), QStringLiteral("Find "));
    QVERIFY(!w.control("frFind")->isVisible());
}

void MainWindowTest::framesRaisedBeforeTheRestIsBuiltStayOnTop_data() {
    QTest::addColumn<QString>("frame");
    // Frames that controls built late follow in the table, and one that none follows.
    QTest::newRow("fraMenu") << QStringLiteral("fraMenu");
    QTest::newRow("fraPrintOptions") << QStringLiteral("fraPrintOptions");
    QTest::newRow("Frame1") << QStringLiteral("Frame1");
    QTest::newRow("fraMyInput") << QStringLiteral("fraMyInput");
}

void MainWindowTest::framesRaisedBeforeTheRestIsBuiltStayOnTop() {
    QFETCH(QString, frame);
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(!w.fullyBuilt());
    w.control(qPrintable(frame))->raise();
    w.finishBuilding();
    // As if every control had been there when the frame was raised.
    QStringList expected = tableStackingOrder();
    expected.removeOne(frame);
    expected << frame;
    QCOMPARE(stackingOrder(w), expected);
    // The stand-ins that kept the places are gone.
    for (const QObject* o : w.findChildren<QWidget*>())
        QVERIFY2(!o->objectName().isEmpty() || o->parent() != &w, "an unnamed widget is left on the window");
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
