// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"
#include "form/PanelWait.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "practice/Practice.h"
#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>

using Fixtures::Form;
using Fixtures::record;

namespace {

std::vector<VocabRecord> smallFile() {
    return {Fixtures::header(QStringLiteral("Test words"), QStringLiteral("Type the Spanish")),
            record(QStringLiteral("house"), QStringLiteral("casa"), {}, QStringLiteral("la casa blanca"),
                   QStringLiteral("the white house"), 31),
            record(QStringLiteral("child"), QStringLiteral("niño"), QStringLiteral("niña"), {}, {}, 3),
            record(QStringLiteral("to eat"), QStringLiteral("comer"), {}, {}, {}, 4)};
}

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QGroupBox*>(w);
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The visible controls of `window` that a screen reader could not name, with what it calls the others.
QStringList unnamedControls(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || !isControl(w) || w->objectName().isEmpty())
            continue;
        const QString name = accessibleName(w);
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('&')) || name != name.simplified())
            out << w->objectName() + QLatin1Char('=') + name;
    }
    return out;
}

// The visible widgets of `window`, frames aside, that a screen reader names after the caption of the
// frame around them: a picture, line or empty label must have a name of its own, or none.
QStringList namedAfterTheirFrame(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || isControl(w))
            continue;
        const QString name = accessibleName(w);
        for (QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (auto* frame = qobject_cast<QGroupBox*>(up)) {
                if (!name.isEmpty() && name == Accessibility::spoken(frame->title()))
                    out << w->objectName() + QLatin1Char('=') + name;
                break;
            }
        }
    }
    return out;
}

// The enabled controls of `window` a screen reader names alike (a frame may share its name with none).
QStringList namesShared(QWidget* window) {
    QHash<QString, QStringList> byName;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && w->window() == window && isControl(w) && !qobject_cast<QGroupBox*>(w) &&
            !w->objectName().isEmpty())
            byName[accessibleName(w)] << w->objectName();
    }
    QStringList out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.value().size() > 1)
            out << it.key() + QLatin1String(": ") + it.value().join(QLatin1Char(','));
    }
    return out;
}

// The objectNames the Tab key visits from `start` until it comes back (or 60 steps); with Shift
// held, backwards.
QStringList tabChain(QWidget* window, QWidget* start, bool backwards = false) {
    start->setFocus(Qt::OtherFocusReason);
    QStringList visited{start->objectName()};
    for (int i = 0; i < 60; ++i) {
        QWidget* at = window->focusWidget();
        if (!at)
            break;
        QTest::keyClick(at, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* next = window->focusWidget();
        if (!next || next == start)
            break;
        visited << next->objectName();
    }
    return visited;
}

// `key` may carry modifiers (Qt::ShiftModifier | Qt::Key_Space).
void sendText(QWidget* to, const QString& text, int key = 0) {
    const auto modifiers = Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask);
    key &= ~int(Qt::KeyboardModifierMask);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

HangmanWindow& openHangmanOn(Form& f, const QString& firstMeaning) {
    f.load(QStringLiteral("one.vdb"), {Fixtures::header(QStringLiteral("T")),
                                       record(QStringLiteral("word"), firstMeaning, QStringLiteral("otra"))});
    HangmanWindow& w = f.openHangman();
    w.control<QAbstractButton>("optSequential")->click();
    f.state().HangmanPosition = 1;
    QTest::mouseClick(w.control<QAbstractButton>("cmdNewWord"), Qt::LeftButton);
    return w;
}

}  // namespace

class AccessTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void boxesAreNamedByTheirLabels_data();
    void boxesAreNamedByTheirLabels();
    void dropDownsAreLabelled_data();
    void dropDownsAreLabelled();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void shiftTabGoesBack();
    void arrowsChooseTheOtherOption();
    void hangmanTabSkipsTheLetterKeys();
    void focusRingIsPlainToSee_data();
    void focusRingIsPlainToSee();
    void typedLettersAreGuesses_data();
    void typedLettersAreGuesses();
    void typedKeysReachOnlyEnabledBoxes();
    void spacePressesTheFocusedButtonShiftSpaceIsTheBlank();
    void enterPressesTheFocusedHangmanButton();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInATextBoxKeepsItsMeaning();
    void labelsAreReadWithTheirCaptions_data();
    void labelsAreReadWithTheirCaptions();
    void hangmanKeysAreButtons();
};

enum class Screen { Start, SetSize, Browser, Find, Adding, Question, Verdict, Hangman, Chooser, Combine, Picker };
Q_DECLARE_METATYPE(Screen)

void AccessTest::everyControlHasAName_data() {
    QTest::addColumn<Screen>("screen");
    QTest::newRow("main menu at start") << Screen::Start;
    QTest::newRow("set-size panel") << Screen::SetSize;
    QTest::newRow("browser on an entry") << Screen::Browser;
    QTest::newRow("find panel") << Screen::Find;
    QTest::newRow("adding an entry") << Screen::Adding;
    QTest::newRow("practice question") << Screen::Question;
    QTest::newRow("practice verdict") << Screen::Verdict;
    QTest::newRow("Hangman during a word") << Screen::Hangman;
    QTest::newRow("file chooser") << Screen::Chooser;
    QTest::newRow("combine window") << Screen::Combine;
    QTest::newRow("two-file picker") << Screen::Picker;
}

void AccessTest::everyControlHasAName() {
    QFETCH(Screen, screen);
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(8));
    QStringList unnamed;
    QStringList shared;
    QStringList framesNames;
    int controls = 0;
    const auto look = [&](QWidget* window) {
        unnamed = unnamedControls(window);
        shared = namesShared(window);
        framesNames = namedAfterTheirFrame(window);
        for (QWidget* w : window->findChildren<QWidget*>())
            controls += (w->isVisible() && w->window() == window && isControl(w)) ? 1 : 0;
    };
    switch (screen) {
        case Screen::Start:
            look(&f.window());
            break;
        case Screen::SetSize:
            f.click("cmdSizeOfSet");
            QVERIFY(f.control("fraGetPuzSize")->isVisible());
            look(&f.window());
            break;
        case Screen::Browser:
            f.click("cmdScroll");
            look(&f.window());
            break;
        case Screen::Find:
            f.click("cmdScroll");
            f.click("cmdBroswerFind");
            QVERIFY(f.control("frFind")->isVisible());
            look(&f.window());
            break;
        case Screen::Adding:
            f.click("cmdScroll");
            f.click("cmdAddNewEntry");
            QVERIFY(f.control("cmdUpdate")->isVisible());
            look(&f.window());
            break;
        case Screen::Question:
        case Screen::Verdict:
            f.duringPractice(screen == Screen::Verdict, [&] {
                QVERIFY(f.control(screen == Screen::Verdict ? "fraMyMsgBox" : "fraMyInput")->isVisible());
                look(&f.window());
            });
            break;
        case Screen::Hangman: {
            HangmanWindow& w = openHangmanOn(f, QStringLiteral("casa"));
            look(&w);
            break;
        }
        case Screen::Chooser: {
            FileChooser& chooser = f.window().files().chooser();
            chooser.show();
            look(&chooser);
            chooser.hide();
            break;
        }
        case Screen::Combine: {
            f.click("cmdScroll");
            f.click("cmdConcantenate");
            CombineWindow* combine = f.window().fileUtilities().combineWindow();
            QVERIFY(combine && combine->isVisible());
            look(combine);
            break;
        }
        case Screen::Picker: {
            FilePicker& picker = f.window().fileUtilities().picker();
            picker.show();
            look(&picker);
            picker.hide();
            break;
        }
    }
    QVERIFY2(controls >= 2, "the screen was not shown");
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1String("; "))));
    QVERIFY2(framesNames.isEmpty(), qPrintable(framesNames.join(QLatin1Char(' '))));
}

void AccessTest::boxesAreNamedByTheirLabels_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("key word") << "txtL1"
                              << "Key Word";
    QTest::newRow("meaning 2") << "txtL22"
                               << "Meaning 2";
    QTest::newRow("example 1, whose text is its caption") << "txtL1Example"
                                                          << "Example 1";
    QTest::newRow("answer box") << "txtMyInputBoxGuess"
                                << "Your translation";
    QTest::newRow("find box") << "txtFind"
                              << "Searching for";
    QTest::newRow("button: caption without the access key") << "cmdRunASet"
                                                            << "Play a Set";
    QTest::newRow("chooser's name box") << "txtFileName"
                                        << "File Name";
    QTest::newRow("chooser's file list") << "filFiles"
                                         << "Files";
    QTest::newRow("Hangman's hidden word") << "txtTranslation"
                                           << "Translation";
    QTest::newRow("Hangman's blank key") << "txtABC(0)"
                                         << "Space";
    QTest::newRow("Hangman's key for ñ") << "txtABC(18)"
                                         << "ñ";
}

void AccessTest::boxesAreNamedByTheirLabels() {
    QFETCH(QString, box);
    QFETCH(QString, name);
    Form f;
    QWidget* w = f.window().findChild<QWidget*>(box);
    if (!w)
        w = f.window().hangman().window().findChild<QWidget*>(box);
    if (!w)
        w = f.window().files().chooser().findChild<QWidget*>(box);
    QVERIFY2(w, qPrintable(box));
    QCOMPARE(accessibleName(w), name);
}

void AccessTest::dropDownsAreLabelled_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::newRow("file type") << "cboFileType"
                               << "File Type";
    QTest::newRow("drive") << "drvDrive"
                           << "Drive";
}

void AccessTest::dropDownsAreLabelled() {
    QFETCH(QString, box);
    QFETCH(QString, label);
    Form f;
    QWidget* w = f.window().files().chooser().findChild<QWidget*>(box);
    QVERIFY(w);
    QStringList labels;
    for (const auto& [other, relation] : QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    // The frame around it labels it too.
    QVERIFY2(labels.contains(label), qPrintable(labels.join(QLatin1Char(','))));
}

void AccessTest::tabFollowsTheLayout_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("chain");
    // Tab stops at the chosen one of the two options, as in any group of them; the arrow keys choose
    // the other.
    QTest::newRow("set-size panel") << "set size"
                                    << "cmdSizeOfSet"
                                    << QStringList{"cmdSizeOfSet", "cmdExit",    "txtInstructions",    "optFive",
                                                   "cmdPuzSizeOK", "cmdResetRS", "cmdLaunchDictionary"};
    QTest::newRow("main menu with a file")
        << "menu"
        << "cmdSizeOfSet"
        << QStringList{"cmdSizeOfSet", "cmdSelectFile", "cmdScroll",  "cmdRunASet",         "cmdHangman",
                       "cmdPrint",     "cmdExit",       "cmdResetRS", "cmdLaunchDictionary"};
    QTest::newRow("browser") << "browser"
                             << "cmdShowFirst"
                             << QStringList{"cmdShowFirst",        "cmdShowNext",     "cmdGoTo",
                                            "cmdShowPrevious",     "cmdShowLast",     "cmdBroswerFind",
                                            "cmdTransfer",         "cmdConcantenate", "txtL1",
                                            "txtPartOfSpeech",     "txtL21",          "txtL22",
                                            "txtL1Example",        "txtL2Example",    "cmdResetRS",
                                            "cmdAddNewEntry",      "cmdEditEntry",    "cmdDeleteEntry",
                                            "cmdLaunchDictionary", "cmdCloseScroll"};
    // The find box lets Tab through, so the keyboard reaches Close.
    QTest::newRow("find panel") << "find"
                                << "txtFind" << QStringList{"txtFind",        "cmdCloseFind",    "cmdAddNewEntry",
                                                            "cmdEditEntry",   "cmdDeleteEntry",  "cmdLaunchDictionary",
                                                            "cmdCloseScroll", "cmdShowFirst",    "cmdShowNext",
                                                            "cmdGoTo",        "cmdShowPrevious", "cmdShowLast",
                                                            "cmdBroswerFind", "cmdTransfer",     "cmdConcantenate",
                                                            "txtL1",          "txtPartOfSpeech", "txtL21",
                                                            "txtL22",         "txtL1Example",    "txtL2Example",
                                                            "cmdResetRS"};
    // The entry is typed in its order, although Finish Add stands between the meanings and the
    // examples; the button that saves it comes next (Enter there must not reset the score), then the rest.
    QTest::newRow("adding an entry") << "add"
                                     << "txtL1"
                                     << QStringList{"txtL1",        "txtPartOfSpeech",    "txtL21",    "txtL22",
                                                    "txtL1Example", "txtL2Example",       "cmdUpdate", "cmdCancelNew",
                                                    "cmdResetRS",   "cmdLaunchDictionary"};
    QTest::newRow("editing an entry") << "edit"
                                      << "txtL1"
                                      << QStringList{"txtL1",
                                                     "txtPartOfSpeech",
                                                     "txtL21",
                                                     "txtL22",
                                                     "txtL1Example",
                                                     "txtL2Example",
                                                     "cmdCorrectRecord",
                                                     "cmdResetRS",
                                                     "cmdLaunchDictionary",
                                                     "cmdShowFirst",
                                                     "cmdShowNext",
                                                     "cmdGoTo",
                                                     "cmdShowPrevious",
                                                     "cmdShowLast",
                                                     "cmdBroswerFind",
                                                     "cmdTransfer",
                                                     "cmdConcantenate"};
}

void AccessTest::tabFollowsTheLayout() {
    QFETCH(QString, screen);
    QFETCH(QString, start);
    QFETCH(QStringList, chain);
    Form f;
    if (screen == QLatin1String("set size")) {
        f.click("cmdSizeOfSet");
        QVERIFY(f.control("fraGetPuzSize")->isVisible());
    } else {
        f.load(QStringLiteral("words.vdb"), smallFile());
        if (screen != QLatin1String("menu"))
            f.click("cmdScroll");
        if (screen == QLatin1String("find"))
            f.click("cmdBroswerFind");
        if (screen == QLatin1String("add"))
            f.click("cmdAddNewEntry");
        if (screen == QLatin1String("edit")) {
            f.click("cmdShowFirst");
            f.click("cmdEditEntry");
        }
    }
    QCOMPARE(tabChain(&f.window(), f.control(start.toLatin1().constData())), chain);
}

void AccessTest::arrowsChooseTheOtherOption() {
    Form f;
    f.click("cmdSizeOfSet");
    auto* five = f.control<QAbstractButton>("optFive");
    auto* twenty = f.control<QAbstractButton>("OptTwenty");
    five->setFocus(Qt::TabFocusReason);
    QTest::keyClick(five, Qt::Key_Down);
    // The arrow picks the other option, and picking one hands the focus to the panel's OK.
    QVERIFY(twenty->isChecked());
    QVERIFY(!five->isChecked());
    QTRY_COMPARE(f.window().focusWidget(), f.control("cmdPuzSizeOK"));
}

void AccessTest::shiftTabGoesBack() {
    Form f;
    f.load(QStringLiteral("words.vdb"), smallFile());
    QStringList back = tabChain(&f.window(), f.control("cmdSizeOfSet"), true);
    QCOMPARE(back, (QStringList{"cmdSizeOfSet", "cmdLaunchDictionary", "cmdResetRS", "cmdExit", "cmdPrint",
                                "cmdHangman", "cmdRunASet", "cmdScroll", "cmdSelectFile"}));
}

void AccessTest::hangmanTabSkipsTheLetterKeys() {
    Form f;
    HangmanWindow& w = openHangmanOn(f, QStringLiteral("casa"));
    // Nor at the boxes that only show the game (the word, the record number, the counts): Tab goes
    // to what can be pressed.
    QCOMPARE(tabChain(&w, w.control("optSequential")),
             (QStringList{"optSequential", "cmdNewWord", "cmdNewWordDup", "cmdMainMenu"}));
}

// The control with the keyboard focus has a ring around it in the text colour, in a light and a
// dark colour scheme alike; a text box shows its focus by itself.
void AccessTest::focusRingIsPlainToSee_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("control");
    QTest::newRow("a menu button") << false << "cmdRunASet";
    QTest::newRow("a menu button, dark scheme") << true << "cmdRunASet";
    QTest::newRow("an option of the set size") << false << "OptTwenty";
}

void AccessTest::focusRingIsPlainToSee() {
    QFETCH(bool, dark);
    QFETCH(QString, control);
    const QPalette before = QApplication::palette();
    if (dark) {
        QPalette p = before;
        p.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
        p.setColor(QPalette::ButtonText, Qt::white);
        QApplication::setPalette(p);
    }
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{before};
    Form f;
    f.load(QStringLiteral("words.vdb"), smallFile());
    if (control == QLatin1String("OptTwenty"))
        f.click("cmdSizeOfSet");
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    // Reached with the keyboard: Tab away from it and Shift+Tab back.
    QWidget* target = f.control(control.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), target);
    const auto shownRing = [&f]() -> QWidget* {
        for (QWidget* r : f.window().findChildren<QWidget*>(QStringLiteral("focusRing")))
            if (r->isVisible())
                return r;
        return nullptr;
    };
    QVERIFY2(QTest::qWaitFor([&] { return shownRing() != nullptr; }, 1000), "no ring is shown");
    QWidget* ring = shownRing();
    QCOMPARE(ring->parentWidget(), target->parentWidget());
    QVERIFY(ring->geometry().contains(target->geometry()));
    QVERIFY(ring->geometry() != target->geometry());
    // Its pixels against the window's colour, where it runs along the control's top.
    const QRect at(ring->parentWidget()->mapTo(&f.window(), ring->geometry().topLeft()), ring->size());
    const QImage shot = f.window().grab(at).toImage();
    const QColor drawn = shot.pixelColor(shot.width() / 2, 0);
    const QColor window = f.window().palette().color(QPalette::Window);
    QVERIFY2(std::abs(drawn.lightness() - window.lightness()) > 128,
             qPrintable(drawn.name() + QLatin1String(" on ") + window.name()));
    // It follows the focus; a text box shows its focus by itself.
    f.click("cmdScroll");
    f.control<QLineEdit>("txtL1")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(!shownRing());
}

void AccessTest::typedLettersAreGuesses_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QList<int>>("keys");  // Qt key codes, with text where the key has none
    QTest::addColumn<QString>("texts");    // one character a key; "." for a key sent without text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("misses");
    QTest::newRow("plain letters") << "casa" << QList<int>{Qt::Key_C, Qt::Key_A, Qt::Key_X} << "cax"
                                   << "ca-a" << 1;
    QTest::newRow("capitals are the small letters") << "sol" << QList<int>{Qt::Key_S, Qt::Key_O} << "SO"
                                                    << "so-" << 0;
    QTest::newRow("accented letters typed as text") << "niño" << QList<int>{0, Qt::Key_N} << "ñn"
                                                    << "n-ñ-" << 0;
    QTest::newRow("dead acute then a vowel") << "está" << QList<int>{Qt::Key_Dead_Acute, Qt::Key_A, Qt::Key_A} << ".aa"
                                             << "---á" << 1;
    QTest::newRow("dead tilde then n, dead diaeresis then u")
        << "pingüino" << QList<int>{Qt::Key_Dead_Tilde, Qt::Key_N, Qt::Key_Dead_Diaeresis, Qt::Key_U} << ".n.u"
        << "----ü---" << 1;
    QTest::newRow("a key that sends no text") << "ñu" << QList<int>{Qt::Key_Ntilde} << "."
                                              << "ñ-" << 0;
    QTest::newRow("shift+space is the blank")
        << "por favor" << QList<int>{int(Qt::ShiftModifier) | Qt::Key_Space, Qt::Key_O} << " o"
        << "-o- ---o-" << 0;
}

void AccessTest::typedLettersAreGuesses() {
    QFETCH(QString, meaning);
    QFETCH(QList<int>, keys);
    QFETCH(QString, texts);
    QFETCH(QString, shown);
    QFETCH(int, misses);
    Form f;
    HangmanWindow& w = openHangmanOn(f, meaning);
    QCOMPARE(w.focusWidget(), w.control("cmdNewWord"));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString text = texts.at(i) == QLatin1Char('.') ? QString() : QString(texts.at(i));
        sendText(w.focusWidget(), text, keys.at(i));
    }
    QCOMPARE(w.control<QLineEdit>("txtTranslation")->text(), shown);
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QString::number(misses));
    QCOMPARE(w.game().state(), HangmanGame::State::Playing);
}

void AccessTest::typedKeysReachOnlyEnabledBoxes() {
    Form f;
    HangmanWindow& w = openHangmanOn(f, QStringLiteral("casa"));
    sendText(w.focusWidget(), QStringLiteral("x"), Qt::Key_X);
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));
    QVERIFY(!w.letterBox(HangmanGame::keyFor(QLatin1Char('x')))->isEnabled());
    // The same key again is a used key: no second miss, no cue.
    f.sv().cues.played.clear();
    sendText(w.focusWidget(), QStringLiteral("x"), Qt::Key_X);
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));
    QVERIFY(f.sv().cues.played.isEmpty());
    // Won: every key is off, typing changes nothing.
    for (const char* t : {"c", "a", "s"}) sendText(w.focusWidget(), QString::fromLatin1(t));
    QCOMPARE(w.game().state(), HangmanGame::State::Won);
    const QString hits = w.control<QLineEdit>("txtHits")->text();
    sendText(w.focusWidget(), QStringLiteral("b"), Qt::Key_B);
    QCOMPARE(w.control<QLineEdit>("txtHits")->text(), hits);
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));
}

void AccessTest::spacePressesTheFocusedButtonShiftSpaceIsTheBlank() {
    Form f;
    HangmanWindow& w = openHangmanOn(f, QStringLiteral("si"));
    auto* mainMenu = w.control<QAbstractButton>("cmdMainMenu");
    mainMenu->setFocus();
    // Shift+Space is the blank key (a miss here) wherever the focus is.
    QTest::keyClick(mainMenu, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));
    QCOMPARE(w.control<QLineEdit>("txtTranslation")->text(), QStringLiteral("--"));
    QVERIFY(!w.letterBox(0)->isEnabled());
    // The space bar goes to the focused button, a word in play or not: Main Menu, no guess.
    QTest::keyClick(mainMenu, Qt::Key_Space);
    QVERIFY(!w.isVisible());
    QVERIFY(f.control("cmdHangman")->isEnabled());
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));
    QCOMPARE(w.game().state(), HangmanGame::State::Playing);
}

void AccessTest::enterPressesTheFocusedHangmanButton() {
    Form f;
    HangmanWindow& w = openHangmanOn(f, QStringLiteral("si"));
    auto* mainMenu = w.control<QAbstractButton>("cmdMainMenu");
    mainMenu->setFocus();
    QTest::keyClick(mainMenu, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(f.control("cmdHangman")->isEnabled());
}

void AccessTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");  // a control the press brings up, or with "!" hides
    QTest::newRow("set-size OK") << "set size"
                                 << "cmdPuzSizeOK" << int(Qt::Key_Return) << "!fraGetPuzSize";
    QTest::newRow("set-size OK, keypad Enter") << "set size"
                                               << "cmdPuzSizeOK" << int(Qt::Key_Enter) << "!fraGetPuzSize";
    QTest::newRow("Manage File") << "menu"
                                 << "cmdScroll" << int(Qt::Key_Return) << "Frame1";
    QTest::newRow("browser's Find") << "browser"
                                    << "cmdBroswerFind" << int(Qt::Key_Enter) << "frFind";
    QTest::newRow("New Entry") << "browser"
                               << "cmdAddNewEntry" << int(Qt::Key_Return) << "cmdUpdate";
}

void AccessTest::enterPressesTheFocusedButton() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, shown);
    Form f;
    if (screen == QLatin1String("set size")) {
        f.click("cmdSizeOfSet");
    } else {
        f.load(QStringLiteral("words.vdb"), smallFile());
        if (screen == QLatin1String("browser"))
            f.click("cmdScroll");
    }
    const bool hides = shown.startsWith(QLatin1Char('!'));
    QWidget* changed = f.control(shown.mid(hides ? 1 : 0).toLatin1().constData());
    QWidget* target = f.control(button.toLatin1().constData());
    QVERIFY(target->isVisible() && target->isEnabled());
    QCOMPARE(changed->isVisible(), hides);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(changed->isVisible(), !hides);
}

void AccessTest::enterInATextBoxKeepsItsMeaning() {
    // Enter in the find box is a search key like any other (no entry holds it), not a press of the
    // panel's Close beside it.
    Form f;
    f.load(QStringLiteral("words.vdb"), smallFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    auto* find = f.control<QLineEdit>("txtFind");
    find->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(f.sv().prompter.messages.first().text, QStringLiteral("Nothing more found."));
    QCOMPARE(f.window().focusWidget(), f.control("cmdBroswerFind"));
}

void AccessTest::labelsAreReadWithTheirCaptions_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");  // the labelled-by relation; empty: only a frame's, if any
    QTest::newRow("entries in the file") << true << "lblRecordsInFile"
                                         << "Total Entries in DataBase 3"
                                         << "Total Entries in DataBase";
    QTest::newRow("a caption's double blank is not said") << true << "lblRecordsInPuz"
                                                          << "Remaining Entries in Set ***"
                                                          << "Remaining Entries  in Set";
    QTest::newRow("active file") << true << "lblActiveFile"
                                 << "Active File words.vdb"
                                 << "Active File";
    QTest::newRow("no file yet") << false << "lblActiveFile"
                                 << "Active File None Selected"
                                 << "Active File";
    QTest::newRow("session score") << false << "LblSessScore"
                                   << "Session Score 0"
                                   << "Session Score";
    QTest::newRow("empty title line, its own name") << false << "Label1"
                                                    << "File title"
                                                    << "";
    QTest::newRow("find's empty hit, not the frame's caption") << true << "lblFindEntry"
                                                               << "Possible hits:"
                                                               << "Possible hits:";
    QTest::newRow("asked word, empty") << false << "lblMyInputL1"
                                       << "Word to translate"
                                       << "";
}

void AccessTest::labelsAreReadWithTheirCaptions() {
    QFETCH(bool, loaded);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Form f;
    if (loaded) {
        f.load(QStringLiteral("words.vdb"), smallFile());
        f.control<QLabel>("lblActiveFile")->setText(QStringLiteral("words.vdb"));
    }
    QWidget* w = f.control(label.toLatin1().constData());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QStringList labels;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) labels << other->text(QAccessible::Name);
    if (!caption.isEmpty())
        QVERIFY2(labels.contains(Accessibility::spoken(caption)), qPrintable(labels.join(QLatin1Char(','))));
}

void AccessTest::hangmanKeysAreButtons() {
    Form f;
    HangmanWindow& w = openHangmanOn(f, QStringLiteral("casa"));
    QStringList names;
    for (int key = 0; key < HangmanGame::KeyCount; ++key) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.letterBox(key));
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(!iface->state().editable);
        QVERIFY(iface->actionInterface());
        names << iface->text(QAccessible::Name);
    }
    QCOMPARE(names.size(), 34);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 34);
    QCOMPARE(names.first(), QStringLiteral("Space"));
    QVERIFY(names.contains(QStringLiteral("ñ")) && names.contains(QStringLiteral("a")));
    // On screen they stay locked text boxes.
    QVERIFY(w.letterBox(1)->isReadOnly());

    // Pressed through the screen reader, a key is a guess as a click on it is.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.letterBox(HangmanGame::keyFor(QLatin1Char('a'))));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(w.control<QLineEdit>("txtTranslation")->text(), QStringLiteral("-a-a"));
    QVERIFY(a->state().disabled);
    QVERIFY(a->actionInterface()->actionNames().isEmpty());
    QAccessibleInterface* x = QAccessible::queryAccessibleInterface(w.letterBox(HangmanGame::keyFor(QLatin1Char('x'))));
    x->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(w.control<QLineEdit>("txtMisses")->text(), QStringLiteral("1"));

    // The two New Word buttons are told apart.
    QCOMPARE(accessibleName(w.control("cmdNewWord")), QStringLiteral("New Word"));
    QCOMPARE(accessibleName(w.control("cmdNewWordDup")), QStringLiteral("New Word (bottom)"));
}

QTEST_MAIN(AccessTest)
#include "test_access.moc"
