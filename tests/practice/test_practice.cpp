// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "core/AppState.h"
#include "core/FieldText.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "practice/Pictures.h"
#include "practice/Practice.h"
#include "ui/ControlTable.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Fixtures::Form;
using Cue = CuePlayer::Cue;

namespace {

// Draws that name the given pool slots one after the other, the pool shrinking by one each time.
void scriptDraws(ScriptedRandom& random, std::initializer_list<int> poolSlots, int poolCount) {
    for (int slot : poolSlots) random.draws.push_back((slot - 1 + 0.5) / poolCount--);
}

// Types any text, one key event a character (QTest's key clicks know ASCII only).
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &release);
    }
}

// The right answer for the entries of Fixtures::numberedFile.
QString meaningOf(const QString& keyWord) {
    return QString(keyWord).replace(QStringLiteral("word"), QStringLiteral("palabra"));
}

// Answers each pending question of a running set from a timer, as a user would: types into the answer
// box and presses Enter, then presses Enter on whatever has the focus when the verdict shows.
class Player : public QObject {
public:
    struct Verdict {
        QString title;
        QString message;
        bool sun = false;
        bool cloud = false;
        bool okFocused = false;
        QString shownL21;
        QString youEntered;  // empty when "You entered" is hidden
    };

    explicit Player(Form& form) : form_(form) {
        connect(&timer_, &QTimer::timeout, this, &Player::step);
        timer_.start(0);
    }

    // The typed answer for a key word and how often it was asked before; by default the right meaning.
    std::function<QString(const QString&, int)> answerFor = [](const QString& word, int) { return meaningOf(word); };
    // Clicks "Main Menu" at this question (1-based) instead of answering, or at its verdict.
    int mainMenuAtQuestion = 0;
    int mainMenuAtVerdict = 0;
    // Runs once on the first question before it is answered, while the set waits.
    std::function<void()> whileWaiting;

    QStringList asked;
    QStringList partsOfSpeech;
    QStringList recordNumbers;
    QList<Verdict> verdicts;
    bool inputAlwaysFocused = true;
    QString inputTitle;

private:
    void step() {
        MainWindow& w = form_.window();
        if (!w.practice().panelWait().waiting())
            return;
        if (asked.size() > 500) {  // a runaway set: end it rather than hang
            form_.click("cmdGoToMainMenu");
            return;
        }
        auto* guess = form_.control<QLineEdit>("txtMyInputBoxGuess");
        if (form_.control("fraMyInput")->isVisible()) {
            if (!seen_) {
                seen_ = true;
                inputAlwaysFocused = inputAlwaysFocused && w.focusWidget() == guess && guess->text().isEmpty();
            }
            if (whileWaiting) {
                auto once = std::move(whileWaiting);
                whileWaiting = nullptr;
                once();
                return;  // the next tick answers, if the wait is still there
            }
            const QString word = form_.control<QLabel>("lblMyInputL1")->text();
            const int before = static_cast<int>(asked.count(word));
            asked << word;
            partsOfSpeech << form_.control<QLabel>("lblPartOfSpeech")->text();
            recordNumbers << form_.control<QLabel>("lblR1")->text();
            inputTitle = form_.control<QGroupBox>("fraMyInput")->title();
            seen_ = false;
            if (asked.size() == mainMenuAtQuestion) {
                form_.click("cmdGoToMainMenu");
                return;
            }
            typeText(guess, answerFor(word, before));
            QTest::keyClick(guess, Qt::Key_Return);
        } else if (form_.control("fraMyMsgBox")->isVisible()) {
            Verdict v;
            v.title = form_.control<QGroupBox>("fraMyMsgBox")->title();
            v.message = form_.control<QLabel>("lblmymsgbox")->text();
            v.sun = form_.control("imaSun")->isVisible();
            v.cloud = form_.control("imaCloud")->isVisible();
            v.okFocused = w.focusWidget() == form_.control("cmdMyMsgBoxOkay");
            v.shownL21 = form_.control("txtL21")->isVisible() ? form_.control<QLineEdit>("txtL21")->text() : QString();
            if (form_.control("lblYouEnteredSign")->isVisible() && form_.control("txtWrongAnswer")->isVisible())
                v.youEntered = form_.control<QLineEdit>("txtWrongAnswer")->text();
            verdicts << v;
            if (verdicts.size() == mainMenuAtVerdict) {
                form_.click("cmdGoToMainMenu");
                return;
            }
            // The keyboard reaches the verdict's Ok because it has the focus.
            QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        }
    }

    Form& form_;
    QTimer timer_;
    bool seen_ = false;  // the pending question has been looked at
};

QString label(Form& f, const char* name) {
    return f.control<QLabel>(name)->text();
}

}  // namespace

class PracticeTest : public QObject {
    Q_OBJECT

private slots:
    void setSizePanel();
    void setSizeOkOverAnotherScreen_data();
    void setSizeOkOverAnotherScreen();
    void panels();
    void picturesAtTwoScales_data();
    void picturesAtTwoScales();
    void setWithoutMiss();
    void entryMissedTwice();
    void typedAnswer_data();
    void typedAnswer();
    void panelWaitOutcomes_data();
    void panelWaitOutcomes();
    void refusals();
    void poolShrinksUntilExhausted();
    void keyWordCollectedOnceAcrossSets();
    void mainMenuMidSet_data();
    void mainMenuMidSet();
    void resetSessionScore();
};

void PracticeTest::setSizePanel() {
    Form f;
    auto* text = f.control<QPlainTextEdit>("txtInstructions");
    QCOMPARE(text->toPlainText().split(QLatin1Char('\n')).mid(0, 5),
             (QStringList{"Instructions:", "1.  Select Size of Set (Below)", "2.  Select File (Main Menu)",
                          "3.  Select Manage, Play or ", "     Hangman (Main Menu)"}));
    QVERIFY(text->font().bold());
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->frameShape(), QFrame::NoFrame);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::lightGray));
    QCOMPARE(f.state().SetSize, std::int16_t{5});

    f.load("fifteen.vdb", Fixtures::numberedFile(15));
    f.click("cmdSizeOfSet");
    QVERIFY(f.control("fraGetPuzSize")->isVisible());
    QVERIFY(!f.control("cmdSelectFile")->isEnabled());
    QVERIFY(f.control("cmdRunASet")->isEnabled());
    f.click("OptTwenty");
    QCOMPARE(f.window().focusWidget(), f.control("cmdPuzSizeOK"));
    f.click("cmdPuzSizeOK");
    QCOMPARE(f.state().SetSize, std::int16_t{20});
    QCOMPARE(f.state().EffectiveSetSize, std::int16_t{16});
    QVERIFY(!f.control("fraGetPuzSize")->isVisible());
    QVERIFY(f.control("cmdSelectFile")->isEnabled());
    QCOMPARE(f.window().focusWidget(), f.control("cmdSelectFile"));

    f.click("cmdRunASet");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Database too small to play"});
}

void PracticeTest::setSizeOkOverAnotherScreen_data() {
    QTest::addColumn<bool>("hangman");
    QTest::newRow("browsing") << false;
    QTest::newRow("Hangman") << true;
}

// The panel stays up while the user browses or plays Hangman; its OK there takes the new size but
// leaves Select File and Size of Set to the return to the menu, so no file is opened over that screen.
void PracticeTest::setSizeOkOverAnotherScreen() {
    QFETCH(bool, hangman);
    Form f;
    f.load("fifteen.vdb", Fixtures::numberedFile(15));
    f.click("cmdSizeOfSet");
    f.click(hangman ? "cmdHangman" : "cmdScroll");
    f.click("OptTwenty");
    f.click("cmdPuzSizeOK");
    QCOMPARE(f.state().SetSize, std::int16_t{20});
    QVERIFY(f.control("fraGetPuzSize")->isHidden());
    QVERIFY(!f.control("cmdSelectFile")->isEnabled());
    QVERIFY(!f.control("cmdSizeOfSet")->isEnabled());

    if (hangman)
        QTest::mouseClick(f.window().hangman().window().control<QAbstractButton>("cmdMainMenu"), Qt::LeftButton);
    else
        f.click("cmdCloseScroll");
    QVERIFY(f.control("cmdSelectFile")->isEnabled());
    QVERIFY(f.control("cmdSizeOfSet")->isEnabled());
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

void PracticeTest::panels() {
    Form f;
    struct Row {
        const char* name;
        double points;
        bool bold;
    };
    for (const Row& r : {Row{"lblMyInputL1", 12, true}, Row{"lblPartOfSpeech", 9.75, true},
                         Row{"txtMyInputBoxGuess", 12, true}, Row{"lblmymsgbox", 20.25, false}}) {
        const QFont font = f.control(r.name)->font();
        QCOMPARE(font.family(), Fonts::installedFamily(QStringLiteral("Times New Roman")));
        QCOMPARE(font.pointSizeF(), r.points);
        QCOMPARE(font.bold(), r.bold);
    }
    QVERIFY(!f.control("fraMyInput")->isVisible());
    QVERIFY(!f.control("fraMyMsgBox")->isVisible());
    QCOMPARE(f.control<QGroupBox>("fraMyMsgBox")->title(), QStringLiteral("Title"));
    QCOMPARE(f.control<QLabel>("lblmymsgbox")->text(), QStringLiteral("Msg"));
    QVERIFY(f.control("cmdInputOkay")->isHidden());
    QVERIFY(f.control("imaSun")->isHidden() && f.control("imaCloud")->isHidden());
    for (const char* picture : {"imaSun", "imaCloud", "imaMyInput1"}) {
        QCOMPARE(f.control<QLabel>(picture)->pixmap().size(), QSize(32, 32));
        QCOMPARE(f.control(picture)->size(), QSize(32, 32));
    }
    // The sun is a yellow disc; the cloud grey, with blue rain under it.
    const QImage sun = f.control<QLabel>("imaSun")->pixmap().toImage();
    const QColor sunCentre = sun.pixelColor(16, 16);
    QVERIFY2(sunCentre.red() > 200 && sunCentre.green() > 150 && sunCentre.blue() < 100, qPrintable(sunCentre.name()));
    // On a light sky of its own, with rounded corners.
    QCOMPARE(sun.pixelColor(0, 0).alpha(), 0);
    const QColor sky = sun.pixelColor(3, 28);
    QVERIFY2(sky.alpha() == 255 && sky.lightness() > 200, qPrintable(sky.name(QColor::HexArgb)));
    const QImage cloud = f.control<QLabel>("imaCloud")->pixmap().toImage();
    const QColor cloudCentre = cloud.pixelColor(7, 19);  // inside the left lobe
    QVERIFY2(cloudCentre.blue() >= cloudCentre.red() && cloudCentre.red() > 120 && cloudCentre.red() < 200,
             qPrintable(cloudCentre.name()));
    const QColor rain = cloud.pixelColor(16, 28);
    QVERIFY2(rain.alpha() > 100 && rain.blue() > rain.red() + 80, qPrintable(rain.name(QColor::HexArgb)));

    // The answer box takes 20 characters at most, and none the record's code page cannot hold.
    auto* guess = f.control<QLineEdit>("txtMyInputBoxGuess");
    typeText(guess, QStringLiteral("ni\u00f1o \u4e00x"));
    QCOMPARE(guess->text(), QStringLiteral("ni\u00f1o x"));
    guess->clear();
    QTest::keyClicks(guess, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(guess->text(), QStringLiteral("abcdefghijklmnopqrst"));
}

// A laptop screen at 2 and a monitor at 1 in one session: each picture is drawn for the scale asked,
// whichever was drawn first.
void PracticeTest::picturesAtTwoScales_data() {
    QTest::addColumn<int>("picture");
    QTest::newRow("sun") << 0;
    QTest::newRow("cloud") << 1;
    QTest::newRow("pencil") << 2;
}

void PracticeTest::picturesAtTwoScales() {
    QFETCH(int, picture);
    QPixmap (*const draw[])(qreal) = {Pictures::sun, Pictures::cloud, Pictures::pencil};
    for (const qreal ratio : {2.0, 1.0, 1.5, 2.0, 1.0}) {
        const QPixmap p = draw[picture](ratio);
        QCOMPARE(p.devicePixelRatio(), ratio);
        QCOMPARE(p.width(), qRound(32 * ratio));
        QCOMPARE(p.deviceIndependentSize(), QSizeF(32, 32));
    }
    // Drawn at 2, not the picture at 1 scaled up: the edges have pixels between the two at 1 cannot hold.
    const QImage sharp = draw[picture](2).toImage();
    const QImage scaled = draw[picture](1).toImage().scaled(64, 64);
    QVERIFY(sharp != scaled);
}

void PracticeTest::setWithoutMiss() {
    Form f;
    f.load("five.vdb", Fixtures::numberedFile(5));
    scriptDraws(f.sv().random, {3, 2, 4, 2, 2}, 6);  // word3, word2, word6, word4, word5
    Player player(f);
    // Clicks elsewhere do not end the wait.
    player.whileWaiting = [&] {
        f.click("cmdResetRS");
        QTest::mouseClick(f.control("lblMyInputL1"), Qt::LeftButton);
        QTest::mouseClick(f.control("txtL1"), Qt::LeftButton);
    };
    f.click("cmdRunASet");

    QCOMPARE(player.asked, (QStringList{"word3", "word2", "word6", "word4", "word5"}));
    QCOMPARE(player.recordNumbers, (QStringList{"3", "2", "6", "4", "5"}));
    QCOMPARE(player.partsOfSpeech.first(), QStringLiteral("Noun"));
    QCOMPARE(player.inputTitle, QStringLiteral("Enter Your Translation"));
    QVERIFY(player.inputAlwaysFocused);
    QCOMPARE(player.verdicts.size(), 5);
    for (const auto& v : player.verdicts) {
        QCOMPARE(v.title, QStringLiteral("Success"));
        QCOMPARE(v.message, QStringLiteral("Right"));
        QVERIFY(v.sun && !v.cloud && v.okFocused);
        QVERIFY(v.youEntered.isEmpty());
    }
    QCOMPARE(player.verdicts[0].shownL21, QStringLiteral("palabra3"));
    QCOMPARE(f.sv().cues.played, QList<Cue>(5, Cue::Beeps));
    QCOMPARE(f.sv().random.seeds, 1);
    QVERIFY(f.sv().prompter.messages.isEmpty());

    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("100"));
    QCOMPARE(label(f, "lblRecordsInPuz"), QStringLiteral("0"));
    QCOMPARE(label(f, "lblEntriesLeftInDatabase"), QStringLiteral("0"));
    QCOMPARE(label(f, "lblNumberWrong"), QStringLiteral("0"));
    QCOMPARE(label(f, "lblR1"), QStringLiteral("0"));
    QCOMPARE(label(f, "Label1"), QStringLiteral("Numbered"));
    QCOMPARE(label(f, "Label11"), QStringLiteral("Type the Spanish"));
    QVERIFY(f.control("fraMenu")->isVisible());
    QVERIFY(!f.control("cmdGoToMainMenu")->isVisible());
    QVERIFY(!f.control("fraMyInput")->isVisible());
    QVERIFY(!f.control("fraMyMsgBox")->isVisible());
    QVERIFY(!f.control("txtL1")->isVisible());
    QCOMPARE(f.window().focusWidget(), f.control("cmdRunASet"));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    QCOMPARE(f.state().PoolCount, 1);
    // The end of the set, which only the menu's return shows (and no cue): said on the status line.
    QCOMPARE(label(f, "lblStatus"), QStringLiteral("Set over: 5 words, 0 wrong answers. Session score 100."));
}

void PracticeTest::entryMissedTwice() {
    Form f;
    f.load("five.vdb", Fixtures::numberedFile(5));
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);  // in file order; every question then takes slot 1
    Player player(f);
    player.answerFor = [](const QString& word, int before) {
        return word == QLatin1String("word2") && before < 2 ? QStringLiteral("mal") : meaningOf(word);
    };
    f.click("cmdRunASet");

    QCOMPARE(player.asked,
             (QStringList{"word2", "word2", "word2", "word2", "word2", "word3", "word4", "word5", "word6"}));
    QCOMPARE(player.verdicts[0].title, QStringLiteral("Failure"));
    QCOMPARE(player.verdicts[0].message, QStringLiteral("Wrong"));
    QVERIFY(player.verdicts[0].cloud && !player.verdicts[0].sun && player.verdicts[0].okFocused);
    QCOMPARE(player.verdicts[0].youEntered, QStringLiteral("mal"));
    QCOMPARE(player.verdicts[0].shownL21, QStringLiteral("palabra2"));
    QCOMPARE(player.verdicts[2].message, QStringLiteral("Right"));
    QCOMPARE(f.sv().cues.played.mid(0, 3), (QList<Cue>{Cue::Boops, Cue::Boops, Cue::Beeps}));
    QCOMPARE(label(f, "lblNumberWrong"), QStringLiteral("2"));
    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("078"));  // 7 of 9
    QCOMPARE(label(f, "lblStatus"), QStringLiteral("Set over: 5 words, 2 wrong answers. Session score 078."));
    QCOMPARE(f.state().SessionRight, std::int16_t{7});
    QCOMPARE(f.state().SessionWrong, std::int16_t{2});
    // Collected once, as it was at its first miss.
    QCOMPARE(f.state().MissedCount, std::int16_t{1});
    QCOMPARE(CodePage::decodeField(f.state().MissedWords[1].L1), QStringLiteral("word2"));
    QCOMPARE(f.state().MissedWords[1].R1, std::int16_t{2});
    QCOMPARE(f.state().MissedWords[1].R2, std::int16_t{1});
    // The pool and the table keep their own copies unchanged.
    QCOMPARE(f.state().RecordTable[2].R2, std::int16_t{1});
}

void PracticeTest::typedAnswer_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("youEntered");
    QTest::newRow("Enter at once, empty meaning") << ""
                                                  << ""
                                                  << "Right"
                                                  << "";
    QTest::newRow("blanks around") << "casa"
                                   << "  casa  "
                                   << "Right"
                                   << "";
    QTest::newRow("accent missing") << QStringLiteral("cas\u00e1") << " casa"
                                    << "Wrong"
                                    << "casa";
    QTest::newRow("accent typed") << QStringLiteral("cas\u00e1") << QStringLiteral("cas\u00e1") << "Right"
                                  << "";
}

void PracticeTest::typedAnswer() {
    QFETCH(QString, meaning);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(QString, youEntered);
    Form f;
    std::vector<VocabRecord> records{Fixtures::header("Short")};
    for (const char* word : {"uno", "dos", "tres", "cuatro", "cinco"})
        records.push_back(Fixtures::record(word, meaning, "other"));
    f.load("short.vdb", records);
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);
    Player player(f);
    player.answerFor = [&](const QString&, int) { return typed; };
    player.mainMenuAtQuestion = 2;
    f.click("cmdRunASet");
    QCOMPARE(player.verdicts.size(), 1);
    QCOMPARE(player.verdicts[0].message, verdict);
    QCOMPARE(player.verdicts[0].youEntered, youEntered);
    QCOMPARE(player.verdicts[0].shownL21, meaning);
}

void PracticeTest::panelWaitOutcomes_data() {
    QTest::addColumn<PanelWait::Outcome>("outcome");
    QTest::addColumn<bool>("quitting");  // ended from outside: the application quits during the wait
    QTest::newRow("confirmed") << PanelWait::Outcome::Confirmed << false;
    QTest::newRow("cancelled") << PanelWait::Outcome::Cancelled << false;
    QTest::newRow("abandoned") << PanelWait::Outcome::Abandoned << false;
    QTest::newRow("application quitting: abandoned") << PanelWait::Outcome::Abandoned << true;
}

void PracticeTest::panelWaitOutcomes() {
    QFETCH(PanelWait::Outcome, outcome);
    QFETCH(bool, quitting);
    AppState s;
    PanelWait wait(s, nullptr);
    wait.end(PanelWait::Outcome::Cancelled);  // nothing pending: only the flag
    QVERIFY(s.WaitEnded);
    QVERIFY(!wait.waiting());
    bool flagWhileWaiting = true;
    bool waitingSeen = false;
    QTimer::singleShot(0, [&] {
        flagWhileWaiting = s.WaitEnded;
        waitingSeen = wait.waiting();
        if (quitting)
            QCoreApplication::exit();
        else
            wait.end(outcome);
    });
    const PanelWait::Outcome got = wait.wait();
    if (quitting) {
        // Quitting ends every event loop to come at once; one run of the application's own loop clears
        // that for the tests after this one.
        QTimer::singleShot(0, [] { QCoreApplication::exit(); });
        QCoreApplication::exec();
    }
    QCOMPARE(got, outcome);
    QVERIFY(waitingSeen);
    QVERIFY(!flagWhileWaiting);
    QCOMPARE(s.WaitEnded, !quitting);
    QVERIFY(!wait.waiting());
}

void PracticeTest::refusals() {
    Form f;
    f.window().practice().runASet();
    QCOMPARE(f.sv().prompter.texts(), QStringList{"First select a database file"});
    QCOMPARE(f.sv().prompter.messages[0].title, QStringLiteral("PALABRIX"));
    QCOMPARE(f.sv().prompter.messages[0].buttons, Prompter::Buttons::Ok);
    QCOMPARE(f.sv().prompter.messages[0].icon, Prompter::Icon::None);
    f.sv().prompter.clear();

    f.load("four.vdb", Fixtures::numberedFile(4));
    f.click("cmdRunASet");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Database too small to play"});
    QCOMPARE(label(f, "Label1"), QStringLiteral("Numbered"));
    QVERIFY(f.control("fraMenu")->isVisible());
    QVERIFY(!f.control("cmdGoToMainMenu")->isVisible());
    QCOMPARE(f.sv().random.seeds, 0);
    f.sv().prompter.clear();

    // Exactly one set's worth of entries: playable once.
    f.load("five.vdb", Fixtures::numberedFile(5));
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);
    {
        Player player(f);
        f.click("cmdRunASet");
        QCOMPARE(player.asked.size(), 5);
    }
    f.click("cmdRunASet");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Current database exhausted"});
    for (const char* name : {"lblEntriesLeftInDatabase", "lblRecordsInPuz", "lblR1", "lblNumberWrong"})
        QCOMPARE(label(f, name), QStringLiteral("***"));
    // Left in practice mode: out through "Main Menu".
    QVERIFY(!f.control("fraMenu")->isVisible());
    QVERIFY(f.control("cmdGoToMainMenu")->isVisible());
    f.click("cmdGoToMainMenu");
    QVERIFY(f.control("fraMenu")->isVisible());

    // A new load fills the pool again.
    f.sv().prompter.clear();
    f.loadPath(f.path("five.vdb"));
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);
    Player player(f);
    f.click("cmdRunASet");
    QCOMPARE(player.asked.size(), 5);
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

void PracticeTest::poolShrinksUntilExhausted() {
    Form f;
    f.load("twelve.vdb", Fixtures::numberedFile(12));
    scriptDraws(f.sv().random, {13, 2, 7, 3, 8}, 13);  // word13, word2, word8, word4, word11
    {
        Player player(f);
        f.click("cmdRunASet");
        QCOMPARE(player.asked, (QStringList{"word13", "word2", "word8", "word4", "word11"}));
    }
    QCOMPARE(label(f, "lblEntriesLeftInDatabase"), QStringLiteral("7"));
    QStringList left;
    for (int slot = 2; slot <= f.state().PoolCount; ++slot)
        left << CodePage::decodeField(f.state().RecordPool[static_cast<std::size_t>(slot)].L1);
    QCOMPARE(left, (QStringList{"word3", "word5", "word6", "word7", "word9", "word10", "word12"}));
    QCOMPARE(CodePage::decodeField(f.state().RecordPool[1].L1), QStringLiteral("Numbered"));

    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 8);
    {
        Player player(f);
        f.click("cmdRunASet");
        QCOMPARE(player.asked, (QStringList{"word3", "word5", "word6", "word7", "word9"}));
    }
    QCOMPARE(label(f, "lblEntriesLeftInDatabase"), QStringLiteral("2"));
    f.click("cmdRunASet");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Current database exhausted"});
}

void PracticeTest::keyWordCollectedOnceAcrossSets() {
    Form f;
    std::vector<VocabRecord> records{Fixtures::header("Banks")};
    records.push_back(Fixtures::record("banco", "bench"));
    records.push_back(Fixtures::record("banco", "bank"));
    for (int i = 4; i <= 11; ++i)
        records.push_back(Fixtures::record(QStringLiteral("word%1").arg(i), QStringLiteral("palabra%1").arg(i)));
    f.load("banks.vdb", records);
    // Each banco is missed once, then answered with its own meaning.
    QString bancoMeaning = QStringLiteral("bench");
    const auto missBancoOnce = [&](const QString& word, int before) {
        if (word != QLatin1String("banco"))
            return meaningOf(word);
        return before == 0 ? QStringLiteral("no") : bancoMeaning;
    };
    scriptDraws(f.sv().random, {2, 3, 3, 3, 3}, 11);  // the first banco and word4 to word7
    {
        Player player(f);
        player.answerFor = missBancoOnce;
        f.click("cmdRunASet");
        QCOMPARE(player.asked.size(), 7);
    }
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);  // the second banco and word8 to word11
    bancoMeaning = QStringLiteral("bank");
    {
        Player player(f);
        player.answerFor = [&](const QString& word, int before) {
            return word == QLatin1String("word8") && before == 0 ? QStringLiteral("no") : missBancoOnce(word, before);
        };
        f.click("cmdRunASet");
        QCOMPARE(player.asked.count(QStringLiteral("banco")), 3);
        QCOMPARE(player.asked.size(), 9);
    }
    QCOMPARE(f.state().SessionWrong, std::int16_t{3});
    QCOMPARE(f.state().MissedCount, std::int16_t{2});
    QCOMPARE(CodePage::decodeField(f.state().MissedWords[1].L21), QStringLiteral("bench"));
    QCOMPARE(CodePage::decodeField(f.state().MissedWords[2].L1), QStringLiteral("word8"));
}

void PracticeTest::mainMenuMidSet_data() {
    QTest::addColumn<int>("atQuestion");
    QTest::addColumn<int>("atVerdict");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // Answers: right, wrong, right, ... Left at the third question, or while the second verdict shows.
    QTest::newRow("at a question") << 3 << 0 << 3 << 1 << 1;
    QTest::newRow("at a wrong verdict") << 0 << 2 << 2 << 1 << 1;
    QTest::newRow("at a right verdict") << 0 << 3 << 3 << 1 << 1;
}

void PracticeTest::mainMenuMidSet() {
    QFETCH(int, atQuestion);
    QFETCH(int, atVerdict);
    QFETCH(int, asked);
    QFETCH(int, right);
    QFETCH(int, wrong);
    Form f;
    f.load("ten.vdb", Fixtures::numberedFile(10));
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 11);
    f.sv().random.draws.insert(f.sv().random.draws.end(), {0.0, 0.99, 0.0});  // word2, word6, word3
    Player player(f);
    player.mainMenuAtQuestion = atQuestion;
    player.mainMenuAtVerdict = atVerdict;
    player.answerFor = [&](const QString& word, int) {
        return player.asked.size() == 2 ? QStringLiteral("no") : meaningOf(word);
    };
    f.click("cmdRunASet");

    QCOMPARE(player.asked.size(), asked);
    QCOMPARE(player.asked.mid(0, 2), (QStringList{"word2", "word6"}));
    QVERIFY(!f.window().practice().setRunning());
    QVERIFY(!f.window().practice().panelWait().waiting());
    QCOMPARE(f.state().SessionRight, std::int16_t(right));
    QCOMPARE(f.state().SessionWrong, std::int16_t(wrong));
    QCOMPARE(f.state().MissedCount, std::int16_t{1});
    QVERIFY(f.control("fraMenu")->isVisible());
    QVERIFY(!f.control("fraMyInput")->isVisible());
    QVERIFY(!f.control("fraMyMsgBox")->isVisible());
    QVERIFY(!f.control("txtWrongAnswer")->isVisible());
    QCOMPARE(label(f, "lblR1"), QStringLiteral("0"));
    QCOMPARE(f.window().focusWidget(), f.control("cmdSelectFile"));
    // The drawn entries stay out of the pool.
    QCOMPARE(f.state().PoolCount, 6);
    // A set left is not over: the status line says nothing of it.
    QCOMPARE(label(f, "lblStatus"), QString());
    // Nothing asked after it: the timer went on running, the wait was not taken up again.
    QTest::qWait(0);
    QCOMPARE(player.asked.size(), asked);
}

void PracticeTest::resetSessionScore() {
    Form f;
    f.click("cmdResetRS");  // "0" at start: no question
    QVERIFY(f.sv().prompter.messages.isEmpty());

    f.load("ten.vdb", Fixtures::numberedFile(10));
    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 11);
    {
        Player player(f);
        player.answerFor = [](const QString&, int) { return QStringLiteral("no"); };
        player.mainMenuAtQuestion = 3;
        f.click("cmdRunASet");
    }
    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("000"));
    f.click("cmdResetRS");  // only wrong answers: still zero, no question, the counts stay
    QVERIFY(f.sv().prompter.messages.isEmpty());
    QCOMPARE(f.state().SessionWrong, std::int16_t{2});

    scriptDraws(f.sv().random, {2, 2, 2, 2, 2}, 6);
    {
        Player player(f);
        player.mainMenuAtQuestion = 2;
        f.click("cmdRunASet");
    }
    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("033"));

    f.sv().prompter.answer(Prompter::Answer::No);
    f.click("cmdResetRS");
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(f.sv().prompter.messages[0].text, QStringLiteral("Really want to reset score"));
    QCOMPARE(f.sv().prompter.messages[0].buttons, Prompter::Buttons::YesNo);
    QCOMPARE(f.sv().prompter.messages[0].icon, Prompter::Icon::Question);
    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("033"));
    QCOMPARE(f.state().SessionRight, std::int16_t{1});

    f.sv().prompter.answer(Prompter::Answer::Yes);
    f.click("cmdResetRS");
    QCOMPARE(label(f, "LblSessScore"), QStringLiteral("000"));
    QCOMPARE(f.state().SessionRight, std::int16_t{0});
    QCOMPARE(f.state().SessionWrong, std::int16_t{0});
    QCOMPARE(f.state().SessionScore, 0.0);
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

QTEST_MAIN(PracticeTest)
#include "test_practice.moc"
