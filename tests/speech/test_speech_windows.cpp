// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "StandInLog.h"
#include "core/CodePage.h"
#include "core/HangmanGame.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "platform/ModuleSpeaker.h"
#include "platform/SpeechSettings.h"
#include "platform/VoicesWindow.h"
#include "practice/Practice.h"
#include "shell/Help.h"
#include "ui/SayIt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using Fixtures::Form;
using Fixtures::record;
using Language = Speaker::Language;

// Every window's speech as the program asks for it: through the real ModuleSpeaker on a stand-in speech
// module that writes down each request (texts, languages, rate). What the key says in browse mode, Find,
// add and edit mode, practice and Hangman; that nothing of the answer is said before the verdict; the
// context menus' "Say it"; the Voices window from the key and from help; the one sentence where speech is
// missing; and that nothing of speech is loaded before a screen that can speak.
class SpeechWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void nothingLoadedAtStartUp();
    void keyInTheBrowser_data();
    void keyInTheBrowser();
    void keyInPractice();
    void keyInHangman_data();
    void keyInHangman();
    void sayItOnTheBoxes_data();
    void sayItOnTheBoxes();
    void missingSpeechSaidOnce_data();
    void missingSpeechSaidOnce();
    void voicesWindowFromKeyAndHelp();
};

namespace {

// The stand-in module's log and settings, for one test; it must outlive the form.
struct Speech {
    // The order of these members matters. They are built from top to bottom and each uses one
    // above it: the log and the settings need the folder, and the speaker needs the settings and
    // the log. They are destroyed in reverse, so the speaker goes while its settings and folder
    // still exist.
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("speech.log"));
    SpeechSettings settings{dir.filePath(QStringLiteral("Palabrix.conf"))};
    ModuleSpeaker speaker{&settings, {QStringLiteral(FAKE_MODULE_DIR)}, log};

    // The "say" lines the module wrote.
    QStringList said() const {
        // The log is read afresh at each call, so a test can call this repeatedly and tell new
        // requests from old ones by their position. Other lines, such as "prepare", are left out.
        QStringList out;
        for (const QString& line : StandInLog::read(log))
            if (line.startsWith(QLatin1String("say\t")))
                out << line;
        return out;
    }
    // Writes the list next to the log, under the log's name plus ".voices". It has to be there
    // before the first screen that can speak, because that is when the module is got ready.
    void offer(const QByteArray& voices) const {
        QFile file(log + QStringLiteral(".voices"));
        if (file.open(QIODevice::WriteOnly))
            file.write(voices);
    }
};

// A request as the stand-in writes it.
QString line(const QString& rate, const QList<Speaker::Text>& texts) {
    // One request is one line, however many texts it holds. For the rate "0.00" with es("perro")
    // and en("dog") the result is say, 0.00, es:perro and en:dog, joined by tabs. The rate is
    // passed as text so that it is compared exactly as written.
    QStringList fields{QStringLiteral("say"), rate};
    for (const Speaker::Text& t : texts)
        fields << (t.language == Language::Spanish ? QStringLiteral("es:") : QStringLiteral("en:")) + t.text;
    return fields.join(QLatin1Char('\t'));
}

// UTF-8 is decoded explicitly because texts such as "año" hold characters outside ASCII.
Speaker::Text es(const char* text) {
    return {QString::fromUtf8(text), Language::Spanish};
}
Speaker::Text en(const char* text) {
    return {QString::fromUtf8(text), Language::English};
}

// The header comes first and is not a word. "cat" and "year" have an empty second meaning, which
// the tests use to show that an empty field adds nothing to a request.
const std::vector<VocabRecord> kAnimals = {
    Fixtures::header(QStringLiteral("Animales"), QStringLiteral("Type the Spanish")),
    record(QStringLiteral("dog"), QStringLiteral("perro"), QStringLiteral("can"), QStringLiteral("El perro ladra."),
           QStringLiteral("The dog barks."), 32),
    record(QStringLiteral("cat"), QStringLiteral("gato"), {}, QStringLiteral("El gato duerme."),
           QStringLiteral("The cat sleeps."), 32),
    record(QStringLiteral("year"), QString::fromUtf8("año"), {}, QString::fromUtf8("¿Qué año es?"),
           QStringLiteral("What year is it?"), 3),
};

// The key goes to whichever widget has the focus, as a real key press would, and to the window
// when none has it. With Shift the request is slow, with Ctrl the Voices window opens.
void pressKey(QWidget* window, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(SayIt::kKey), modifiers);
}

// Opens `control`'s context menu and runs `act` on it once it is up; the menu is closed after.
void withContextMenu(QWidget* control, const std::function<void(QMenu&)>& act) {
    // Shows after the signal whether a menu really came up; without it, a control with no menu
    // would pass unnoticed.
    bool ran = false;
    // The timer must be set before the signal is sent. The menu holds up the sender while it is
    // open, so `act` can run only from the event loop that turns meanwhile.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        ran = true;
        act(*menu);
        // Triggering an action from code does not close the menu, and the signal below would not
        // return while it stays open.
        if (menu->isVisible())
            menu->close();
    });
    // The signal is sent directly, in place of a right click, with a position in the control's own
    // coordinates as Qt defines it.
    emit control->customContextMenuRequested(control->rect().center());
    QVERIFY2(ran, qPrintable(control->objectName() + QStringLiteral(": no context menu")));
}

// Looks the action up by object name, not by its visible text. The result is null if the menu has
// no such action.
QAction* action(QMenu& menu, const char* name) {
    return menu.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

void SpeechWindowsTest::nothingLoadedAtStartUp() {
    // Declared before the form, here and in the other tests, so that it is destroyed after the
    // form that uses its speaker.
    Speech speech;
    Form f(&speech.speaker);
    f.load(QStringLiteral("animals.vdb"), kAnimals);
    // Start-up, the set size and a file loaded: the module is not even loaded yet.
    QVERIFY(!speech.speaker.speaker());
    // A second proof beside the null speaker: a module that had been at work would have left its
    // log.
    QVERIFY(!QFile::exists(speech.log));
    // The first screen that can speak gets it ready, without a word said.
    f.click("cmdScroll");
    QVERIFY(speech.speaker.speaker());
    // Opening the browser prepares speech exactly once, and the check after it shows that
    // preparing is not speaking.
    QCOMPARE(StandInLog::read(speech.log).filter(QStringLiteral("prepare")).size(), 1);
    QVERIFY(speech.said().isEmpty());
}

// `screen` chooses the steps taken before the key is pressed, `slow` adds Shift, and `said` holds
// the complete log of requests expected, so anything extra fails too.
void SpeechWindowsTest::keyInTheBrowser_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("slow");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("browse mode: both meanings, then the Spanish example")
        << "browse" << false << QStringList{line("0.00", {es("perro"), es("can"), es("El perro ladra.")})};
    // The same texts in the same order; just the rate differs, -0.50 in place of 0.00.
    QTest::newRow("slowly, with Shift") << "browse" << true
                                        << QStringList{line("-0.50", {es("perro"), es("can"), es("El perro ladra.")})};
    // The empty meaning is left out altogether; no bare "es:" is sent in its place.
    QTest::newRow("no meaning 2: none said")
        << "next" << false << QStringList{line("0.00", {es("gato"), es("El gato duerme.")})};
    QTest::newRow("accents and signs as written")
        << "last" << false << QStringList{line("0.00", {es("año"), es("¿Qué año es?")})};
    QTest::newRow("Find: the entry found")
        << "find" << false << QStringList{line("0.00", {es("gato"), es("El gato duerme.")})};
    QTest::newRow("add mode: what is typed")
        << "add" << false << QStringList{line("0.00", {es("mesa"), es("La mesa es grande.")})};
    QTest::newRow("edit mode: the change not yet confirmed")
        << "edit" << false << QStringList{line("0.00", {es("perro"), es("chucho"), es("El perro ladra.")})};
    QTest::newRow("the main menu: nothing") << "menu" << false << QStringList{};
    // The press on "perro" and the one on "gato" must come out as two lines in that order, neither
    // merged nor dropped.
    QTest::newRow("pressed again: each request in turn")
        << "twice" << false
        << QStringList{line("0.00", {es("perro"), es("can"), es("El perro ladra.")}),
                       line("0.00", {es("gato"), es("El gato duerme.")})};
}

void SpeechWindowsTest::keyInTheBrowser() {
    QFETCH(QString, screen);
    QFETCH(bool, slow);
    QFETCH(QStringList, said);
    Speech speech;
    Form f(&speech.speaker);
    f.load(QStringLiteral("animals.vdb"), kAnimals);
    // The browser opens on the first word, "dog". The "menu" row stays where it is, to show that
    // the key has nothing to say there.
    if (screen != QLatin1String("menu"))
        f.click("cmdScroll");
    if (screen == QLatin1String("next")) {
        f.click("cmdShowNext");
    } else if (screen == QLatin1String("last")) {
        f.click("cmdShowLast");
    } else if (screen == QLatin1String("find")) {
        f.click("cmdBroswerFind");
        QTest::keyClicks(f.control("txtFind"), QStringLiteral("ga"));
        // Checked before the key, so that a fault in Find shows up as such and not as wrong
        // speech.
        QCOMPARE(f.control<QLineEdit>("txtL21")->text(), QStringLiteral("gato"));
    } else if (screen == QLatin1String("add")) {
        // The entry is never confirmed with "cmdUpdate", so the words can come from nowhere but
        // the boxes.
        f.click("cmdAddNewEntry");
        QTest::keyClicks(f.control("txtL1"), QStringLiteral("table"));
        QTest::keyClicks(f.control("txtL21"), QStringLiteral("mesa"));
        QTest::keyClicks(f.control("txtL1Example"), QStringLiteral("La mesa es grande."));
    } else if (screen == QLatin1String("edit")) {
        f.click("cmdEditEntry");
        auto* meaning2 = f.control<QLineEdit>("txtL22");
        // Selecting the old text makes the typing replace it: "can" becomes "chucho" and not
        // "canchucho". The change is not confirmed, so the stored record still says "can".
        meaning2->selectAll();
        QTest::keyClicks(meaning2, QStringLiteral("chucho"));
    }
    pressKey(&f.window(), slow ? Qt::ShiftModifier : Qt::NoModifier);
    if (screen == QLatin1String("twice")) {
        f.click("cmdShowNext");
        pressKey(&f.window());
    }
    QCOMPARE(speech.said(), said);
    // With speech working, no notice about missing speech may appear.
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void SpeechWindowsTest::keyInPractice() {
    Speech speech;
    Form f(&speech.speaker);
    // A copy, so that the three words added next do not reach the other tests. It makes six words
    // to practise, with and without a second meaning or a Spanish example.
    std::vector<VocabRecord> file = kAnimals;
    file.push_back(record(QStringLiteral("house"), QStringLiteral("casa"), QStringLiteral("hogar"),
                          QStringLiteral("La casa es blanca."), QStringLiteral("The house is white."), 31));
    file.push_back(record(QStringLiteral("water"), QStringLiteral("agua"), {}, {}, QStringLiteral("Cold water."), 31));
    file.push_back(record(QStringLiteral("book"), QStringLiteral("libro"), {}, QStringLiteral("Leo un libro."),
                          QStringLiteral("I read a book."), 32));
    f.load(QStringLiteral("animals.vdb"), file);
    // Draws away from slot 1, the header's, so that the set is drawn at all.
    for (int i = 0; i < 100; ++i) f.sv().random.draws.push_back(0.6);
    // Each key word's Spanish as the verdict shows it: the meanings, then example 1.
    QHash<QString, QList<Speaker::Text>> spanish;
    // Starts at 1 to pass over the header. The table is keyed by the English word, because which
    // word comes up first is not fixed here and has to be looked up afterwards.
    for (std::size_t i = 1; i < file.size(); ++i) {
        // Records store their text in code page form, so it is decoded before it can be compared
        // with labels and requests.
        const auto text = [](const auto& field) { return CodePage::decodeField(field); };
        spanish[text(file[i].L1)] =
            SayIt::in(Language::Spanish, {text(file[i].L21), text(file[i].L22), text(file[i].L1Example)});
    }

    QString asked;
    QStringList atQuestion, atVerdict, atNext;
    QString next;
    // Counts the stages passed. The question panel is visible at the first word and again at the
    // second, so visibility alone cannot tell them apart: 0 waits for the first question, 1 for
    // its verdict, 2 for the next question.
    int step = 0;
    // runASet() does not return until practice ends, so the user's part has to be played from a
    // timer while it runs.
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        // Between panels there is nothing to press, so the tick is let go and the next one looks
        // again.
        if (!f.window().practice().panelWait().waiting())
            return;
        const QString word = f.control<QLabel>("lblMyInputL1")->text();
        if (f.control("fraMyInput")->isVisible() && step == 0) {
            step = 1;
            // Remembered because the label will show another word by the time the checks are made.
            asked = word;
            // The key, slowly too, and the key word's own menu: the key word alone, never the answer.
            pressKey(&f.window());
            pressKey(&f.window(), Qt::ShiftModifier);
            withContextMenu(f.control("lblMyInputL1"), [&](QMenu& menu) { action(menu, "actSayIt")->trigger(); });
            // Copied before the answer is typed. Anything Spanish in it would mean that the answer
            // was given away.
            atQuestion = speech.said();
            auto* guess = f.control<QLineEdit>("txtMyInputBoxGuess");
            // "mal" is no meaning of any word in the file, so the answer is wrong whichever word
            // was drawn, and the verdict has something to show in "txtWrongAnswer".
            QTest::keyClicks(guess, QStringLiteral("mal"));
            QTest::keyClick(guess, Qt::Key_Return);
        } else if (f.control("fraMyMsgBox")->isVisible() && step == 1) {
            step = 2;
            pressKey(&f.window());
            // What the user typed, from its own box.
            withContextMenu(f.control("txtWrongAnswer"), [&](QMenu& menu) { action(menu, "actSayIt")->trigger(); });
            // The log keeps growing, so the part already collected is skipped: with three lines
            // from the question, this begins at the fourth.
            atVerdict = speech.said().mid(atQuestion.size());
            QTest::keyClick(f.control("cmdMyMsgBoxOkay"), Qt::Key_Return);
        } else if (f.control("fraMyInput")->isVisible() && step == 2) {
            step = 3;
            next = word;
            pressKey(&f.window());
            atNext = speech.said().mid(atQuestion.size() + atVerdict.size());
            // Leaves practice in the middle of the set, which lets runASet() return.
            f.click("cmdGoToMainMenu");
        }
    });
    // An interval of 0 fires whenever the event loop has nothing else to do. It must be started
    // before runASet(), which blocks.
    driver.start(0);
    f.window().practice().runASet();
    driver.stop();
    // Proves that question, verdict and next question were all reached; if practice had ended
    // early the lists below would be empty for the wrong reason.
    QCOMPARE(step, 3);
    QVERIFY2(spanish.contains(asked), qPrintable(asked));
    const Speaker::Text keyWord{asked, Language::English};
    // The key, the key with Shift and the menu's "Say it", each giving the English word alone.
    QCOMPARE(atQuestion, (QStringList{line("0.00", {keyWord}), line("-0.50", {keyWord}), line("0.00", {keyWord})}));
    // The verdict's request is a single line, the English word followed by its Spanish texts. The
    // user's own wrong answer is a separate request and is spoken as Spanish.
    QCOMPARE(atVerdict,
             (QStringList{line("0.00", QList<Speaker::Text>{keyWord} + spanish[asked]), line("0.00", {es("mal")})}));
    QCOMPARE(atNext, QStringList{line("0.00", {Speaker::Text{next, Language::English}})});
    // Back at the main menu the key says nothing.
    const qsizetype before = speech.said().size();
    pressKey(&f.window());
    QCOMPARE(speech.said().size(), before);
}

void SpeechWindowsTest::keyInHangman_data() {
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("before the first word: nothing") << QString() << QStringList{};
    // "p" and "e" are both in "perro" but leave it unfinished, so just the definition may be
    // spoken.
    QTest::newRow("in play: the English definition, never the word") << "pe" << QStringList{line("0.00", {en("dog")})};
    // Four letters finish the five-letter word, since one "r" fills both places.
    QTest::newRow("won: the word and both examples")
        << "pero" << QStringList{line("0.00", {es("perro"), es("El perro ladra."), en("The dog barks.")})};
    // None of these ten letters is in "perro". The loop that plays them stops as soon as the game
    // is lost, so the row may hold more than are needed.
    QTest::newRow("lost: the same") << "abcdfghijk"
                                    << QStringList{
                                           line("0.00", {es("perro"), es("El perro ladra."), en("The dog barks.")})};
}

void SpeechWindowsTest::keyInHangman() {
    QFETCH(QString, letters);
    QFETCH(QStringList, said);
    Speech speech;
    Form f(&speech.speaker);
    f.load(QStringLiteral("animals.vdb"), kAnimals);
    HangmanWindow& w = f.openHangman();
    if (!letters.isEmpty()) {
        // Sequential order makes the first word of the file, "perro", the hidden one, which the
        // letters in the table are chosen for.
        QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
        QTest::mouseClick(w.control<QAbstractButton>("cmdNewWord"), Qt::LeftButton);
        QCOMPARE(w.game().hiddenWord(), QStringLiteral("perro"));
        for (const QChar letter : letters) {
            // Winning or losing ends the game, and letters left over must not be played into a
            // finished one.
            if (w.game().state() != HangmanGame::State::Playing)
                break;
            w.guess(HangmanGame::keyFor(letter));
        }
    }
    // The "Say it" of the word follows the same rule.
    withContextMenu(w.control("txtTranslation"), [&](QMenu& menu) {
        // The word may be spoken once it is revealed, and a Spanish text in the expected request
        // is the sign of that. In play the request is "en:dog", so the action must be disabled;
        // with no request expected, the size test comes first and front() is not called on an
        // empty list.
        QCOMPARE(action(menu, "actSayIt")->isEnabled(),
                 said.size() == 1 && said.front().contains(QLatin1String("es:")));
    });
    // The menu above was opened without triggering anything, so this press accounts for all the
    // speech expected.
    pressKey(&w);
    QCOMPARE(speech.said(), said);
}

// Each box has its own language, whatever the neighbouring box speaks: the key word and the second
// example are English, the meanings and the first example Spanish.
void SpeechWindowsTest::sayItOnTheBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("said");

    QTest::newRow("key word, in English") << "txtL1" << line("0.00", {en("dog")});
    QTest::newRow("meaning 1") << "txtL21" << line("0.00", {es("perro")});
    QTest::newRow("meaning 2") << "txtL22" << line("0.00", {es("can")});
    QTest::newRow("example 1, Spanish") << "txtL1Example" << line("0.00", {es("El perro ladra.")});
    QTest::newRow("example 2, English") << "txtL2Example" << line("0.00", {en("The dog barks.")});
}

void SpeechWindowsTest::sayItOnTheBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, said);
    Speech speech;
    Form f(&speech.speaker);
    f.load(QStringLiteral("animals.vdb"), kAnimals);
    f.click("cmdScroll");
    QWidget* control = f.control(box.toLatin1().constData());
    // The keys are named where the box is pointed at.
    QVERIFY2(control->toolTip().contains(QLatin1String("F8")) && control->toolTip().contains(QLatin1String("Shift+F8")),
             qPrintable(control->toolTip()));
    withContextMenu(control, [&](QMenu& menu) {
        // The text box keeps its own items, Copy among them; a screen reader hears ours by name.
        QVERIFY(menu.actions().size() > 2);
        // Looked up once and checked for null before use, so that a missing action is a failed
        // check and not a crash.
        QAction* sayIt = action(menu, "actSayIt");
        QVERIFY(sayIt && sayIt->isEnabled());
        QCOMPARE(sayIt->text(), QStringLiteral("Say it"));
        QCOMPARE(action(menu, "actSayItSlowly")->text(), QStringLiteral("Say it slowly"));
        sayIt->trigger();
    });
    // The menu is opened anew, because the helper closes it after each use.
    withContextMenu(control, [&](QMenu& menu) { action(menu, "actSayItSlowly")->trigger(); });
    // The expected slow request is made from the normal one by changing its rate, so both must
    // carry exactly the same text.
    QString slow = said;
    slow.replace(QLatin1String("say\t0.00"), QLatin1String("say\t-0.50"));
    QCOMPARE(speech.said(), (QStringList{said, slow}));
}

void SpeechWindowsTest::missingSpeechSaidOnce_data() {
    QTest::addColumn<QString>("modules");  // "none": no speech module at all
    QTest::addColumn<QByteArray>("voices");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("no speech module") << "none" << QByteArray() << ModuleSpeaker::noticeFor(Speaker::Problem::NoModule);
    // A module that works but offers just an English voice, which is not enough to speak the
    // Spanish texts.
    QTest::newRow("no Spanish voice") << "fake" << QByteArray("en_GB English\n")
                                      << ModuleSpeaker::noticeFor(Speaker::Problem::NoSpanishVoice);
    // The words after the number are passed to noticeFor() as well, so the sentence shown to the
    // user must carry the service's own explanation.
    QTest::newRow("no speech service") << "fake" << QByteArray("problem 4 Connection to speech-dispatcher failed\n")
                                       << ModuleSpeaker::noticeFor(
                                              Speaker::Problem::NoService,
                                              QStringLiteral("Connection to speech-dispatcher failed"));
}

void SpeechWindowsTest::missingSpeechSaidOnce() {
    QFETCH(QString, modules);
    QFETCH(QByteArray, voices);
    QFETCH(QString, sentence);
    // A folder with nothing in it, so the speaker below finds no module to load.
    QTemporaryDir empty;
    Speech speech;
    // Before the form and its first speaking screen, so that the module meets these voices when it
    // is got ready.
    speech.offer(voices);
    ModuleSpeaker none(nullptr, {empty.path()});
    Form f(modules == QLatin1String("none") ? &none : &speech.speaker);
    f.load(QStringLiteral("animals.vdb"), kAnimals);
    f.click("cmdScroll");
    // Opening the screen and three presses are four occasions to complain. The short waits let a
    // message from each come through before the next press.
    for (int i = 0; i < 3; ++i) {
        pressKey(&f.window());
        QTest::qWait(20);
    }
    // The notice may arrive a little after the press, so the check is repeated until it holds or
    // the time runs out.
    QTRY_COMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(f.sv().prompter.messages.front().text, sentence);
    QCOMPARE(f.sv().prompter.messages.front().icon, Prompter::Icon::Information);
    // The program goes on as before: browsing works, and the key stays quiet.
    f.click("cmdShowNext");
    QCOMPARE(f.control<QLineEdit>("txtL21")->text(), QStringLiteral("gato"));
    pressKey(&f.window());
    // Waits for a message that must not come; an immediate check could pass before a late one
    // appeared.
    QTest::qWait(50);
    QCOMPARE(f.sv().prompter.messages.size(), 1);
}

void SpeechWindowsTest::voicesWindowFromKeyAndHelp() {
    Speech speech;
    Form f(&speech.speaker);
    // Searches the application's top-level windows, as the key opens the window without handing it
    // back. Null means that none is visible.
    const auto voicesWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<VoicesWindow*>(w); v && v->isVisible())
                return v;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // requires.
        return static_cast<VoicesWindow*>(nullptr);
    };
    pressKey(&f.window(), Qt::ControlModifier);
    VoicesWindow* opened = voicesWindow();
    QVERIFY(opened);
    // The list is enabled some time after the window opens, so its text must not be read before
    // that.
    QTRY_VERIFY(opened->spanishVoices()->isEnabled());
    QCOMPARE(opened->spanishVoices()->currentText(), QStringLiteral("Spanish (Spain)"));
    opened->close();
    // The first window has to be gone, or the check after the help button would find it and pass
    // without a new one.
    QTRY_VERIFY(!voicesWindow());

    // From the help window's button.
    HelpWindow* help = HelpWindow::open(&f.window());
    // The button is found by object name and must be enabled, since a click on a disabled one
    // would open nothing.
    auto* button = help->findChild<QAbstractButton*>(QStringLiteral("cmdVoices"));
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(voicesWindow());
    // The help names the keys.
    const QString text = help->text()->toPlainText();
    // A key or menu text renamed in the program has to be renamed in the help as well, and this
    // list with it.
    for (const char* words : {"F8", "Shift+F8", "Ctrl+F8", "Say it", "Voices"})
        QVERIFY2(text.contains(QLatin1String(words)), words);
    voicesWindow()->close();
    help->close();
}

// Provides main() with a QApplication for the windows. The .moc include below is needed because
// the test class is declared in this source file.
QTEST_MAIN(SpeechWindowsTest)
#include "test_speech_windows.moc"
