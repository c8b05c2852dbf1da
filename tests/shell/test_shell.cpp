// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "Typing.h"
#include "chooser/FileChooser.h"
#include "core/PartOfSpeech.h"
#include "form/MenuStates.h"
#include "hangman/HangmanWindow.h"
#include "shell/Shell.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

using Fixtures::Form;
using MenuStates::Event;

Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

// The eight menu buttons, top to bottom: Size of Set, Select File, Manage File, Play a Set, Hangman,
// Print File, Return to Main Menu, Exit.
constexpr const char* kMenu[] = {"cmdSizeOfSet", "cmdSelectFile", "cmdScroll",      "cmdRunASet",
                                 "cmdHangman",   "cmdPrint",      "cmdCloseScroll", "cmdExit"};

// The menu as a row of E (enabled) and D (disabled), in the order of kMenu.
QString menuRow(const MainWindow& w) {
    QString row;
    for (const char* name : kMenu) row += w.control(name)->isEnabled() ? QLatin1Char('E') : QLatin1Char('D');
    return row;
}

// Clicks "Select File" and, in the chooser, types `name` and presses OK; an empty name presses Cancel.
void selectFile(Form& f, const QString& name) {
    const bool shown = f.clickWithChooser("cmdSelectFile", [&](FileChooser& c) {
        if (name.isEmpty()) {
            QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            return;
        }
        auto* box = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, name);
        QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdOkay")), Qt::LeftButton);
    });
    QVERIFY2(shown, "the chooser was not shown modally");
}

// Everything a user could see of the window's controls, one line each.
QStringList snapshot(const MainWindow& w) {
    QStringList out;
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        if (c->objectName().isEmpty())
            continue;
        QString text;
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            text = b->text() + (b->isChecked() ? QStringLiteral(" [x]") : QString());
        else if (auto* l = qobject_cast<const QLabel*>(c))
            text = l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(c))
            text = g->title();
        else if (auto* e = qobject_cast<const QLineEdit*>(c))
            text = e->text() + (e->isReadOnly() ? QStringLiteral(" [locked]") : QString());
        const QRect g = c->geometry();
        out << QStringLiteral("%1 '%2' %3 %4 %5,%6 %7x%8")
                   .arg(c->objectName(), text, c->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                        c->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"))
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height());
    }
    const AppState& s = const_cast<MainWindow&>(w).state();
    out << QStringLiteral("state %1 %2 %3 %4 %5 %6")
               .arg(s.ActiveFilePath)
               .arg(s.RecordCount)
               .arg(s.CurrentRecord)
               .arg(s.SetSize)
               .arg(s.SessionRight)
               .arg(s.MissedCount);
    out << QStringLiteral("window %1 %2").arg(w.isVisible()).arg(w.windowTitle());
    return out;
}

// A cue player that keeps cues and beeps in one sequence.
class OrderedCues final : public CuePlayer {
public:
    void play(Cue cue) override { log << QStringLiteral("cue %1").arg(static_cast<int>(cue)); }
    void beep() override { log << QStringLiteral("beep"); }
    QStringList log;
};

const char* const kBrowserScreen[] = {"Frame1",          "fraEditFrame", "fraPartsOfSpeech", "frFind",
                                      "lblKeyWord",      "txtL1",        "lblTranslation1",  "txtL21",
                                      "lblTranslation2", "txtL22",       "txtL1Example",     "txtL2Example",
                                      "txtPartOfSpeech", "Label12"};

const char* const kPracticeScreen[] = {"Frame1",          "fraMyInput",        "fraMyMsgBox",   "lblKeyWord",
                                       "lblTranslation1", "lblTranslation2",   "txtL1",         "txtL21",
                                       "txtL22",          "txtL1Example",      "txtL2Example",  "txtPartOfSpeech",
                                       "Label12",         "lblYouEnteredSign", "txtWrongAnswer"};

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void partOfSpeechNames_data();
    void partOfSpeechNames();
    void startUp();
    void menuAroundTheSetSizeAndTheChooser();
    void menuThroughTheBrowser();
    void menuAroundHangman();
    void menuAroundPrinting();
    void menuThroughItsEvents();
    void mainMenu();
    void returnToMainMenu();
    void closeIsRefused_data();
    void closeIsRefused();
    void dictionaryMissing();
    void dictionaryStartsEachTime();
};

void ShellTest::partOfSpeechNames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Adjective";
    QTest::newRow("11") << 11 << "Adjective (Ser)";
    QTest::newRow("12") << 12 << "Adjective (Estar)";
    QTest::newRow("2") << 2 << "Adverb";
    QTest::newRow("3") << 3 << "Noun";
    QTest::newRow("31") << 31 << "Feminine Noun";
    QTest::newRow("32") << 32 << "Masculine Noun";
    QTest::newRow("4") << 4 << "Verb";
    QTest::newRow("41") << 41 << "Transitive Verb";
    QTest::newRow("42") << 42 << "Intransitive Verb";
    QTest::newRow("5") << 5 << "Miscellaneous";
    QTest::newRow("51") << 51 << "Interjection";
    QTest::newRow("52") << 52 << "Conjunction";
    QTest::newRow("6") << 6 << "Preposition";
    for (int code : {0, 7, 10, 13, 33, 53, -1, 32767, -32768})
        QTest::newRow(qPrintable(QString::number(code))) << code << QString();
}

void ShellTest::partOfSpeechNames() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(PartOfSpeechName(static_cast<std::int16_t>(code)), name);
}

void ShellTest::startUp() {
    ScriptedServices sv;
    OrderedCues cues;
    Services services = sv.services();
    services.cues = &cues;
    MainWindow w(services);
    w.state().ActiveFilePath = QStringLiteral("left over");
    w.state().SessionRight = 3;
    w.state().SessionWrong = 2;
    w.state().SessionScore = 60;
    w.start();

    // The start-up cue first, then the beep.
    QCOMPARE(cues.log, (QStringList{QStringLiteral("cue %1").arg(static_cast<int>(CuePlayer::Cue::Boops)),
                                    QStringLiteral("beep")}));
    QVERIFY(w.state().ActiveFilePath.isEmpty());
    QCOMPARE(w.state().SessionRight, 0);
    QCOMPARE(w.state().SessionWrong, 0);
    QCOMPARE(w.state().SessionScore, 0.0);
    QCOMPARE(menuRow(w), QStringLiteral("EDDDDDDE"));
    QVERIFY(w.control("fraGetPuzSize")->isVisible());
    QCOMPARE(w.focusWidget(), w.control("cmdPuzSizeOK"));
    QCOMPARE(sv.prompter.messages.size(), 0);

    QTest::mouseClick(w.control<QAbstractButton>("cmdPuzSizeOK"), Qt::LeftButton);
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));
    QCOMPARE(w.focusWidget(), w.control("cmdSelectFile"));
}

void ShellTest::menuAroundTheSetSizeAndTheChooser() {
    Form f;  // started, set size confirmed
    MainWindow& w = f.window();
    Fixtures::writeFile(f.path(QStringLiteral("words.vdb")), Fixtures::bytesOf(Fixtures::numberedFile(3)));
    Fixtures::writeFile(f.path(QStringLiteral("more.vdb")), Fixtures::bytesOf(Fixtures::numberedFile(5)));
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));

    // No file yet: "Size of Set" takes "Select File" away until its OK; a cancelled chooser, or a file
    // that cannot be loaded, leaves the menu as it was.
    f.click("cmdSizeOfSet");
    QCOMPARE(menuRow(w), QStringLiteral("EDDDDDDE"));
    f.click("cmdPuzSizeOK");
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));
    selectFile(f, {});
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));
    f.sv().prompter.answer(Prompter::Answer::Ok);
    selectFile(f, f.path(QStringLiteral("nowhere/x.vdb")));
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));

    // A file: the four commands on it.
    selectFile(f, QStringLiteral("words.vdb"));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QCOMPARE(w.focusWidget(), w.control("cmdScroll"));

    // With a file the same steps touch only "Select File".
    f.click("cmdSizeOfSet");
    QCOMPARE(menuRow(w), QStringLiteral("EDEEEEDE"));
    f.click("cmdPuzSizeOK");
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    selectFile(f, {});
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    selectFile(f, QStringLiteral("more.vdb"));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QCOMPARE(f.state().RecordCount, 6);
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

void ShellTest::menuThroughTheBrowser() {
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    QString whileAsked;
    const auto onQuestion = [&](const ScriptedPrompter::Message&) { whileAsked = menuRow(w); };

    // Only "Return to Main Menu" while browsing; not even that while adding or editing.
    f.click("cmdScroll");
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDED"));
    f.click("cmdAddNewEntry");
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDDD"));
    f.click("cmdCancelNew");
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDED"));

    f.click("cmdAddNewEntry");
    typeText(Fixtures::box(f, "txtL1"), QStringLiteral("gato"));
    typeText(Fixtures::box(f, "txtL21"), QStringLiteral("cat"));
    f.sv().prompter.onMessage = onQuestion;
    f.sv().prompter.answer(Prompter::Answer::No);
    f.click("cmdUpdate");
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("Want to add another one?")});
    QCOMPARE(whileAsked, QStringLiteral("DDDDDDDD"));
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDED"));
    QCOMPARE(f.state().RecordCount, 5);

    f.sv().prompter.clear();
    f.click("cmdEditEntry");
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDDD"));
    whileAsked.clear();
    f.sv().prompter.onMessage = onQuestion;
    f.sv().prompter.answer(Prompter::Answer::No);
    f.click("cmdCorrectRecord");
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("Want to edit another?")});
    QCOMPARE(whileAsked, QStringLiteral("DDDDDDDD"));
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDED"));

    f.click("cmdCloseScroll");
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

void ShellTest::menuAroundHangman() {
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    HangmanWindow& hangman = f.openHangman();
    QCOMPARE(menuRow(w), QStringLiteral("DDDDEDDD"));
    QTest::mouseClick(hangman.findChild<QAbstractButton*>(QStringLiteral("cmdMainMenu")), Qt::LeftButton);
    QVERIFY(!hangman.isVisible());
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
}

void ShellTest::menuAroundPrinting() {
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    QString waiting;
    QString printing;
    f.sv().print.onOpen = [&] { printing = menuRow(w); };

    // The options panel takes every command away; its OK gives back all but "Print File" while the
    // listing is made, and the end of the request gives that back too.
    f.printFile([&] {
        waiting = menuRow(w);
        f.click("cmdPrintOptionsOK");
    });
    QCOMPARE(waiting, QStringLiteral("DDDDDDDD"));
    QCOMPARE(printing, QStringLiteral("EEEEEDDE"));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));

    waiting.clear();
    f.printFile([&] {
        waiting = menuRow(w);
        f.click("cmdPrintOptionCancel");
    });
    QCOMPARE(waiting, QStringLiteral("DDDDDDDD"));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QCOMPARE(f.sv().print.documents.size(), 1);

    // A file too large to print is refused before the panel shows.
    f.load(QStringLiteral("large.vdb"), Fixtures::numberedFile(500));
    QString refused;
    f.sv().prompter.onMessage = [&](const ScriptedPrompter::Message&) { refused = menuRow(w); };
    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.printFile({});
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("File too large. Max: 500")});
    QCOMPARE(refused, QStringLiteral("DDDDDDDD"));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
}

void ShellTest::menuThroughItsEvents() {
    Form f;  // started, set size confirmed
    MainWindow& w = f.window();
    QCOMPARE(menuRow(w), QStringLiteral("EEDDDDDE"));

    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QCOMPARE(w.focusWidget(), w.control("cmdScroll"));

    // "Size of Set" with a file loaded takes away only "Select File", until the panel's OK.
    f.click("cmdSizeOfSet");
    QCOMPARE(menuRow(w), QStringLiteral("EDEEEEDE"));
    QVERIFY(w.control("fraGetPuzSize")->isVisible());
    f.click("cmdPuzSizeOK");
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));

    MenuStates::apply(w.form(), Event::ManageFile);
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDED"));
    MenuStates::apply(w.form(), Event::NewOrEditPressed);
    QCOMPARE(menuRow(w), QStringLiteral("DDDDDDDD"));
    MenuStates::apply(w.form(), Event::AddOrEditEnded);
    f.click("cmdCloseScroll");
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
}

void ShellTest::mainMenu() {
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    // The practice screen as a set leaves it.
    w.control("fraMenu")->hide();
    for (const char* name : kPracticeScreen) w.control(name)->show();
    w.control("cmdGoToMainMenu")->show();
    w.control<QLabel>("lblR1")->setText(QStringLiteral("4"));
    const QString menuBefore = menuRow(w);
    const QString shownBefore =
        QStringLiteral("%1 %2").arg(w.control("Label4")->isVisible()).arg(w.control("lblNumberWrong")->isVisible());

    f.click("cmdGoToMainMenu");

    QVERIFY(w.control("fraMenu")->isVisible());
    for (const char* name : kPracticeScreen) QVERIFY2(!w.control(name)->isVisible(), name);
    QVERIFY(!w.control("cmdGoToMainMenu")->isVisible());
    QCOMPARE(w.control<QLabel>("lblR1")->text(), QStringLiteral("0"));
    QCOMPARE(w.focusWidget(), w.control("cmdSelectFile"));
    // Practice never changes the menu's enabled states, and neither does this.
    QCOMPARE(menuRow(w), menuBefore);
    QCOMPARE(
        QStringLiteral("%1 %2").arg(w.control("Label4")->isVisible()).arg(w.control("lblNumberWrong")->isVisible()),
        shownBefore);
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void ShellTest::returnToMainMenu() {
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    // The browser screen with the find panel open, showing record 3.
    MenuStates::apply(w.form(), Event::ManageFile);
    for (const char* name : kBrowserScreen) w.control(name)->show();
    f.state().CurrentRecord = 3;
    w.control<QLabel>("lblR1")->setText(QStringLiteral("3"));
    w.control<QLineEdit>("txtL1")->setText(QStringLiteral("word3"));
    const QByteArray tableBefore =
        Fixtures::bytesOf(std::vector<VocabRecord>(f.state().RecordTable.begin(), f.state().RecordTable.begin() + 5));

    w.control("cmdCloseScroll")->setFocus();
    f.click("cmdCloseScroll");

    // The focus moves on from the button that has just been taken away to one the user can press.
    QVERIFY(w.focusWidget());
    QVERIFY(w.focusWidget()->isEnabled());
    QVERIFY(w.focusWidget()->isVisible());
    for (const char* name : kBrowserScreen) QVERIFY2(!w.control(name)->isVisible(), name);
    QCOMPARE(menuRow(w), QStringLiteral("EEEEEEDE"));
    QVERIFY(w.control("fraMenu")->isVisible());
    // The record stays the current one for the next "Manage File".
    QCOMPARE(f.state().CurrentRecord, 3);
    QCOMPARE(w.control<QLabel>("lblR1")->text(), QStringLiteral("3"));
    QCOMPARE(w.control<QLineEdit>("txtL1")->text(), QStringLiteral("word3"));
    QCOMPARE(
        Fixtures::bytesOf(std::vector<VocabRecord>(f.state().RecordTable.begin(), f.state().RecordTable.begin() + 5)),
        tableBefore);
}

void ShellTest::closeIsRefused_data() {
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("Cancel, close()") << Prompter::Answer::Cancel << false;
    QTest::newRow("Try Again, close()") << Prompter::Answer::TryAgain << false;
    QTest::newRow("Continue, close()") << Prompter::Answer::Continue << false;
    QTest::newRow("Cancel, title bar") << Prompter::Answer::Cancel << true;
    QTest::newRow("Try Again, title bar") << Prompter::Answer::TryAgain << true;
    QTest::newRow("Continue, title bar") << Prompter::Answer::Continue << true;
}

void ShellTest::closeIsRefused() {
    QFETCH(Prompter::Answer, answer);
    QFETCH(bool, fromWindowSystem);
    Form f;
    MainWindow& w = f.window();
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    const QStringList before = snapshot(w);
    QWidget* focusBefore = w.focusWidget();

    f.sv().prompter.answer(answer);
    const bool closed = fromWindowSystem ? w.windowHandle()->close() : w.close();

    QVERIFY(!closed);
    QCOMPARE(f.sv().prompter.unexpected, 0);
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const ScriptedPrompter::Message& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Please Exit through Main Menu"));
    QCOMPARE(m.title, QStringLiteral("Want to quit?"));
    QCOMPARE(m.buttons, Prompter::Buttons::CancelTryAgainContinue);
    QCOMPARE(m.icon, Prompter::Icon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(snapshot(w), before);
    QCOMPARE(w.focusWidget(), focusBefore);
}

void ShellTest::dictionaryMissing() {
    Form f;
    MainWindow& w = f.window();
    const QStringList before = snapshot(w);
    f.sv().launcher.succeeds = false;
    f.sv().prompter.answer(Prompter::Answer::Ok);

    f.click("cmdLaunchDictionary");

    QCOMPARE(f.sv().launcher.started, QStringList{Shell::dictionaryPath()});
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const ScriptedPrompter::Message& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Dictionary not found\rYou must provide your own dictionary.\r"
                                    "Instructions are in Read.Me files"));
    QCOMPARE(m.title, QStringLiteral("PALABRIX"));
    QCOMPARE(m.buttons, Prompter::Buttons::Ok);
    QCOMPARE(m.icon, Prompter::Icon::None);
    QCOMPARE(snapshot(w), before);
}

void ShellTest::dictionaryStartsEachTime() {
    Form f;
    f.sv().launcher.succeeds = true;
    f.click("cmdLaunchDictionary");
    f.click("cmdLaunchDictionary");
    const QString expected =
#ifdef Q_OS_WIN
        QStringLiteral("C:\\SPANISH\\spdict.exe");
#else
        QDir::homePath() + QStringLiteral("/SPANISH/spdict.exe");
#endif
    QCOMPARE(f.sv().launcher.started, (QStringList{expected, expected}));
    QCOMPARE(f.sv().prompter.messages.size(), 0);
    // Never disabled, whatever screen is up.
    MenuStates::apply(f.window().form(), Event::ManageFile);
    QVERIFY(f.control("cmdLaunchDictionary")->isEnabled());
}

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
