// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "ScreenChecks.h"
#include "browser/Finder.h"
#include "form/FormContext.h"
#include "form/MainLayout.h"
#include "ui/CaptionButton.h"
#include "ui/CaptionFrame.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <string_view>
#include <tuple>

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

// The find panel's rows, whole or with one row left out or made another kind.
std::vector<ControlTable::Row> findPanelRows(const char* without = nullptr, const char* asLabel = nullptr) {
    using ControlTable::Kind;
    std::vector<ControlTable::Row> rows;
    for (const auto& [kind, name] : {std::pair{Kind::Button, "cmdBroswerFind"}, std::pair{Kind::TextBox, "txtFind"},
                                     std::pair{Kind::Label, "lblFindEntry"}, std::pair{Kind::Label, "lblFindRN"},
                                     std::pair{Kind::Button, "cmdCloseFind"}}) {
        if (without && QLatin1String(name) == QLatin1String(without))
            continue;
        rows.push_back(
            {.kind = asLabel && QLatin1String(name) == QLatin1String(asLabel) ? Kind::Label : kind, .name = name});
    }
    return rows;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowItself();
    void controlsInTheirPlaces();
    void startUpShowsAndEnables();
    void textsAsTheyStand();
    void screensHoldTogether_data();
    void screensHoldTogether();
    void startUpPlacesFrames();
    void captionsAreShownWhole();
    void windowIsShownBeforeItsControlsAreBuilt();
    void hiddenControlsAreBuiltAfterTheFirstPaint();
    void askingForAHiddenControlBuildsItAtOnce();
    void hiddenFramesGetTheirCaptionsWhenShownOrBuilt();
    void framesRaisedBeforeTheRestIsBuiltStayOnTop_data();
    void framesRaisedBeforeTheRestIsBuiltStayOnTop();
    void aWrongControlNameStopsTheProgramAsTheWindowIsBuilt_data();
    void aWrongControlNameStopsTheProgramAsTheWindowIsBuilt();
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

void MainWindowTest::controlsInTheirPlaces() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt(); }));
    // Each control at its left and top edge, in twips, and at its size where one is given.
    const auto at = [&](const char* name, int x, int y, int width = 0, int height = 0) {
        const QWidget* c = w.control(name);
        const QRect r = pixels(x, y, width, height);
        QVERIFY2(c->pos() == r.topLeft(), qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(c->x()).arg(c->y())));
        if (width)
            QVERIFY2(c->size() == r.size(),
                     qPrintable(QStringLiteral("%1 sized %2x%3").arg(name).arg(c->width()).arg(c->height())));
    };

    // The main menu: one column of buttons at x 120, 975 wide, in this order.
    for (const auto& [name, y, height] : {std::tuple{"cmdSizeOfSet", 240, 495},
                                          {"cmdSelectFile", 720, 495},
                                          {"cmdScroll", 1200, 495},
                                          {"cmdRunASet", 1680, 495},
                                          {"cmdHangman", 2160, 495},
                                          {"cmdPrint", 2640, 525},
                                          {"cmdCloseScroll", 3360, 495},
                                          {"cmdExit", 3840, 495}}) {
        QCOMPARE(w.control(name)->parentWidget(), w.control("fraMenu"));
        at(name, 120, y, 975, height);
    }
    at("cmdGoToMainMenu", 240, 4800, 975, 495);
    at("cmdLaunchDictionary", 1320, 4800, 1215, 495);
    at("cmdLoadFile", 1320, 5040, 1215, 495);

    // The status area: caption labels, and the value labels in their columns.
    at("Label6", 2280, 0);
    for (const auto& [name, y] : {std::pair{"lblActiveFile", 0}, {"Label1", 360}, {"Label11", 600}})
        at(name, 3360, y, name == std::string_view("lblActiveFile") ? 1935 : 2295, 255);
    at("Label3", 5880, 0);
    at("Label10", 6420, 240);
    at("Label4", 5880, 480);
    at("lblCurrentRecord", 6000, 720);
    at("lblWrongSign", 6000, 960);
    at("lblSessScoreSign", 6360, 1320);
    for (const auto& [name, y] :
         {std::pair{"lblRecordsInFile", 0}, {"lblEntriesLeftInDatabase", 240}, {"lblRecordsInPuz", 480}})
        at(name, 7920, y, 735, 255);
    at("lblR1", 7800, 720);
    at("lblNumberWrong", 7800, 960);
    at("LblSessScore", 7800, 1200, 735, 375);
    at("cmdResetRS", 7320, 1680, 1215, 495);

    // The entry boxes, their labels and the buttons below them.
    for (const auto& [name, y] : {std::pair{"lblKeyWord", 1200}, {"lblTranslation1", 2160}, {"lblTranslation2", 2520}})
        at(name, 2640, y);
    at("Label12", 2520, 1680);
    for (const auto& [name, y] :
         {std::pair{"txtL1", 1080}, {"txtL21", 2040}, {"txtL22", 2400}, {"txtPartOfSpeech", 1560}})
        at(name, 3480, y);
    at("txtL1Example", 2880, 3600, 3135, 375);
    at("txtL2Example", 2880, 3960, 3135, 375);
    for (const auto& [name, x] : {std::pair{"cmdUpdate", 3480},
                                  {"cmdCorrectRecord", 4080},
                                  {"cmdCancelNew", 4680},
                                  {"lblYouEnteredSign", 2520},
                                  {"txtWrongAnswer", 3480}})
        at(name, x, 3000);

    // The screens' frames and the banner, where start-up leaves them.
    for (const auto& [name, x, y, width, height] : {std::tuple{"fraMenu", 120, 240, 1215, 4455},
                                                    {"Frame1", 1320, 240, 1215, 4455},
                                                    {"fraEditFrame", 2640, 4560, 3135, 855},
                                                    {"frFind", 6120, 2280, 2415, 4095},
                                                    {"fraPartsOfSpeech", 6120, 2280, 2415, 3975},
                                                    {"fraMyMsgBox", 6000, 1920, 1335, 1575},
                                                    {"fraMyInput", 3360, 840, 2655, 2535},
                                                    {"fraPrintOptions", 3740, 1800, 2895, 3325},
                                                    {"fraGetPuzSize", 2520, 960, 2895, 3375},
                                                    {"Label8", 120, 5400, 5295, 900}}) {
        QCOMPARE(w.control(name)->parentWidget(), &w);
        at(name, x, y, width, height);
    }
}

void MainWindowTest::startUpShowsAndEnables() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt(); }));
    // What start-up leaves hidden; everything else on the window is shown.
    const QStringList hidden{"cmdGoToMainMenu",
                             "cmdLoadFile",
                             "Frame1",
                             "fraEditFrame",
                             "frFind",
                             "fraPartsOfSpeech",
                             "fraMyMsgBox",
                             "fraMyInput",
                             "fraPrintOptions",
                             "lblKeyWord",
                             "lblTranslation1",
                             "lblTranslation2",
                             "Label12",
                             "txtL1",
                             "txtL21",
                             "txtL22",
                             "txtPartOfSpeech",
                             "txtL1Example",
                             "txtL2Example",
                             "cmdUpdate",
                             "cmdCorrectRecord",
                             "cmdCancelNew",
                             "lblYouEnteredSign",
                             "txtWrongAnswer"};
    QStringList shownNow;
    QStringList hiddenNow;
    for (const QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->objectName().isEmpty())
            (c->isVisible() ? shownNow : hiddenNow) << c->objectName();
    hiddenNow.sort();
    QStringList expectedHidden = hidden;
    expectedHidden.sort();
    QCOMPARE(hiddenNow, expectedHidden);
    QVERIFY(shownNow.size() > 20);

    // Only "Size of Set", "E&xit", the set-size panel, "&Reset Session Score" and "Dictionary" can
    // be pressed; of what is shown only the six other menu commands are disabled; Load File is off.
    QStringList usable;
    QStringList disabled;
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        if (c->isWindow() || c->objectName().isEmpty() || !c->isVisible())
            continue;
        if (!c->isEnabled())
            disabled << c->objectName();
        else if (qobject_cast<const QAbstractButton*>(c) && c->parentWidget() != w.control("fraGetPuzSize"))
            usable << c->objectName();
    }
    usable.sort();
    disabled.sort();
    QCOMPARE(usable, (QStringList{"cmdExit", "cmdLaunchDictionary", "cmdResetRS", "cmdSizeOfSet"}));
    QCOMPARE(disabled,
             (QStringList{"cmdCloseScroll", "cmdHangman", "cmdPrint", "cmdRunASet", "cmdScroll", "cmdSelectFile"}));
    for (const QWidget* c : w.control("fraGetPuzSize")->findChildren<QWidget*>())
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(!w.control("cmdLoadFile")->isEnabled());
}

void MainWindowTest::textsAsTheyStand() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QVERIFY(QTest::qWaitFor([&] { return w.fullyBuilt(); }));
    // Captions and tooltips, blanks and all.
    const struct {
        const char* name;
        const char* caption;
        const char* tooltip = "";
    } texts[] = {
        {"fraMenu", "Main Menu"},
        {"cmdSizeOfSet", "Size of Set"},
        {"cmdSelectFile", "Select File", "Select a *.VDB file"},
        {"cmdScroll", "Manage File", "Browse and edit files"},
        {"cmdRunASet", "&Play a Set", "Learn or review words"},
        {"cmdHangman", "Hangman", "Learn or review words"},
        {"cmdPrint", "Print File"},
        {"cmdCloseScroll", "Return to Main Menu"},
        {"cmdExit", "E&xit"},
        {"cmdGoToMainMenu", "Main Menu"},
        {"cmdLaunchDictionary", "Dictionary", "Launches your dictionary.  See readme files"},
        {"cmdLoadFile", "Load File"},
        {"Label6", "Active File"},
        {"lblActiveFile", "None Selected"},
        {"Label1", "", "To set: click show first then show previous"},
        {"Label11", ""},
        {"Label3", "Total Entries in DataBase"},
        {"lblRecordsInFile", "***"},
        {"Label10", "Remaining Entries"},
        {"lblEntriesLeftInDatabase", "***"},
        {"Label4", "Remaining Entries  in Set"},
        {"lblRecordsInPuz", "***"},
        {"lblCurrentRecord", "Current Record Number"},
        {"lblR1", "***"},
        {"lblWrongSign", "Number Wrong this set"},
        {"lblNumberWrong", "***"},
        {"lblSessScoreSign", "Session Score"},
        {"LblSessScore", "0"},
        {"Label8", "Palabrix..."},
        {"fraGetPuzSize", "Palabrix"},
        {"cmdResetRS", "&Reset Session Score", "Set score to zero"},
        {"Frame1", "Browser"},
        {"fraEditFrame", "Edit Options"},
        {"frFind", "Find "},
        {"fraPartsOfSpeech", "Parts of Speech"},
        {"fraMyMsgBox", "Title"},
        {"fraMyInput", "Palabrix"},
        {"fraPrintOptions", "Printing Options"},
        {"lblKeyWord", "Key Word"},
        {"lblTranslation1", "Meaning 1"},
        {"lblTranslation2", "meaning 2"},
        {"Label12", "Part of Speech"},
        {"txtL1Example", "Example 1"},
        {"txtL2Example", "Example 2"},
        {"cmdUpdate", "Finish Add"},
        {"cmdCorrectRecord", "Confirm Edit"},
        {"cmdCancelNew", "Cancel "},
        {"lblYouEnteredSign", "You entered"},
    };
    for (const auto& t : texts) {
        const QWidget* c = w.control(t.name);
        QCOMPARE(captionOf(c), QString::fromUtf8(t.caption));
        QCOMPARE(c->toolTip(), QString::fromUtf8(t.tooltip));
    }
    // Every other control of the window's own has no caption or tooltip of its own.
    for (const char* name : {"txtL1", "txtL21", "txtL22", "txtPartOfSpeech", "txtWrongAnswer"}) {
        QCOMPARE(captionOf(w.control(name)), QString());
        QCOMPARE(w.control(name)->toolTip(), QString());
    }
    // A caption's "&" marks its access key.
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        QCOMPARE(b->shortcut(), QKeySequence::mnemonic(b->text()));

    // The fonts given: the window's, the menu's and the status area's ("MS Sans Serif" 8.25 unless
    // another is named), the banner's and Dictionary's.
    const auto verifyFont = [&](const char* name, const FontRow& font) {
        const QFont f = name ? w.control(name)->font() : w.font();
        QVERIFY2(f.family() == Fonts::installedFamily(QLatin1String(font.family)) && f.pointSizeF() == font.points &&
                     f.bold() == font.bold,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name ? name : "Form1"), f.toString())));
    };
    verifyFont(nullptr, Window);
    for (const char* name :
         {"cmdGoToMainMenu", "Label6", "Label3", "lblRecordsInFile", "Label10", "lblEntriesLeftInDatabase", "Label4",
          "lblRecordsInPuz", "lblCurrentRecord", "lblR1", "lblWrongSign", "lblNumberWrong", "lblSessScoreSign"})
        verifyFont(name, Sans);
    verifyFont("lblActiveFile", Times975);
    verifyFont("Label1", Times975Bold);
    verifyFont("Label11", Times975Bold);
    verifyFont("LblSessScore", FontRow{"MS Sans Serif", 13.5, false});
    verifyFont("Label8", FontRow{"Arial", 36, true});
    verifyFont("cmdLaunchDictionary", Times975Bold);
}

void MainWindowTest::screensHoldTogether_data() {
    QTest::addColumn<QString>("screen");
    for (const char* screen : {"start-up", "menu with a file", "set size over a file", "practice question",
                               "practice verdict", "print options"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

void MainWindowTest::screensHoldTogether() {
    QFETCH(QString, screen);
    Fixtures::Form f;
    QStringList faults;
    bool looked = false;
    const auto look = [&] {
        faults = Fixtures::layoutFaults(f.window());
        looked = true;
    };
    if (screen == QLatin1String("start-up")) {
        f.click("cmdSizeOfSet");
        look();
    } else {
        f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(9));
        if (screen == QLatin1String("menu with a file")) {
            look();
        } else if (screen == QLatin1String("set size over a file")) {
            f.click("cmdSizeOfSet");
            look();
        } else if (screen.startsWith(QLatin1String("practice"))) {
            f.duringPractice(screen.endsWith(QLatin1String("verdict")), look);
        } else {
            f.printFile([&] {
                look();
                f.click("cmdPrintOptionCancel");
            });
        }
    }
    QVERIFY(looked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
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
        const QStringList faults = Fixtures::captionFaults(*c);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Nor does a frame's caption hide behind the buttons in the frame.
        if (auto* b = qobject_cast<const CaptionButton*>(c))
            if (auto* frame = qobject_cast<const CaptionFrame*>(b->parentWidget()))
                QVERIFY2(frame->captionRect().bottom() < b->y(), entry.name);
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

void MainWindowTest::aWrongControlNameStopsTheProgramAsTheWindowIsBuilt_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QStringLiteral("Form1 has no control named lblFindRN (a QLabel was expected)");
    QTest::newRow("another kind") << QStringLiteral("Form1: the control txtFind is a NamedLabel, not a QLineEdit");
    // A held-back control among those the first paint shows would be asked for before it exists.
    QTest::newRow("held back") << QStringLiteral("Form1 has no control named lblKeyWord (a QLabel was expected)");
}

void MainWindowTest::aWrongControlNameStopsTheProgramAsTheWindowIsBuilt() {
    QFETCH(QString, message);
    const QByteArray row = QTest::currentDataTag();
    QWidget root;
    root.setObjectName(QStringLiteral("Form1"));
    if (!qEnvironmentVariableIsSet("PALABRIX_RESOLVE_CHILD")) {
        // The whole table resolves, every handle to the control of its name.
        ControlTable::Index index;
        const std::vector<ControlTable::Row> rows = findPanelRows();
        ControlTable::build(&root, rows, &index);
        const FindPanel panel = FindPanel::resolve(ControlTable::Handles(index, root));
        QCOMPARE(panel.txtFind, root.findChild<QLineEdit*>(QStringLiteral("txtFind")));
        QCOMPARE(panel.lblFindRN, root.findChild<QLabel*>(QStringLiteral("lblFindRN")));

        // The same in a table that lacks the control ends the program, whatever the build type.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PALABRIX_RESOLVE_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("%1:%2").arg(QLatin1String(QTest::currentTestFunction()), QString::fromUtf8(row))});
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        const QString out = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("QFATAL")) && out.contains(message), qPrintable(out));
        return;
    }
    if (row == "held back") {
        ScriptedServices sv;
        FormContext form(root, sv.services());
        form.buildMainLayout();
        EntryControls::resolve(form.handles());
    } else {
        ControlTable::Index index;
        const std::vector<ControlTable::Row> rows =
            row == "missing" ? findPanelRows("lblFindRN") : findPanelRows(nullptr, "txtFind");
        ControlTable::build(&root, rows, &index);
        FindPanel::resolve(ControlTable::Handles(index, root));
    }
    QFAIL("resolved");
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
