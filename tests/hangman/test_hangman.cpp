// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "chooser/FileSelection.h"
#include "form/MenuStates.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "ui/ControlTable.h"
#include "ui/Shapes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using Cue = CuePlayer::Cue;
using Fixtures::Form;
using Fixtures::record;

namespace {

HangmanWindow& hangmanOf(Form& f) {
    return f.window().hangman().window();
}

QString text(HangmanWindow& w, const char* name) {
    if (auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return box->text();
    return w.control<QLabel>(name)->text();
}

int keyOf(QChar letter) {
    for (int k = 0; k < HangmanGame::KeyCount; ++k)
        if (HangmanGame::keyLetter(k) == letter)
            return k;
    qFatal("no key for %s", qPrintable(QString(letter)));
}

// Clicks the letter boxes as the user would; the release of the button is what counts.
void clickLetters(HangmanWindow& w, const QString& letters, Qt::MouseButton button = Qt::LeftButton) {
    for (QChar letter : letters) QTest::mouseClick(w.letterBox(keyOf(letter)), button);
}

void clickButton(HangmanWindow& w, const char* name) {
    QTest::mouseClick(w.control<QAbstractButton>(name), Qt::LeftButton);
}

// The main menu's buttons that are enabled, in the table's order.
QStringList enabledMenu(Form& f) {
    QStringList out;
    for (const char* name : MenuStates::kButtons)
        if (f.control(name)->isEnabled())
            out << QString::fromLatin1(name);
    return out;
}

// Select File with the chooser left by its Cancel: the same file is loaded again.
void selectFileAgain(Form& f) {
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        QWidget* chooser = QApplication::activeModalWidget();
        if (!chooser)
            return;
        closer.stop();
        for (auto* b : chooser->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("&Cancel") && b->isVisible()) {
                b->click();
                return;
            }
        chooser->hide();
    });
    closer.start();
    f.window().files().selectFile();
}

std::vector<VocabRecord> gameFile() {
    return {Fixtures::header(QStringLiteral("Juego"), QStringLiteral("Type the Spanish")),
            record(QStringLiteral("house"), QStringLiteral("casa"), QStringLiteral("hogar"), QStringLiteral("my house"),
                   QStringLiteral("mi casa"), 31),
            record(QStringLiteral("sun"), QStringLiteral("SOL"), QStringLiteral("astro"), QStringLiteral("the sun"),
                   QStringLiteral("el sol"), 32),
            record(QStringLiteral("you"), QStringLiteral("t\u00fa"), QStringLiteral("usted"), QStringLiteral("you are"),
                   QStringLiteral("t\u00fa eres"), 5),
            record(QStringLiteral("it is"), QStringLiteral("it's"), QString(), QStringLiteral("example one"),
                   QStringLiteral("example two"), 0)};
}

// Opens the window on `records` in Sequential mode and lays out the entry in slot `slot`.
HangmanWindow& playSlot(Form& f, const std::vector<VocabRecord>& records, int slot) {
    f.load(QStringLiteral("juego.vdb"), records);
    HangmanWindow& w = f.openHangman();
    QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
    f.state().HangmanPosition = static_cast<std::int16_t>(slot - 1);
    clickButton(w, "cmdNewWord");
    return w;
}

}  // namespace

class HangmanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowDesign();
    void geometry_data();
    void geometry();
    void builtWhenFirstOpened();
    void openPlayAndReturn();
    void leavingGivesTheMenuBack_data();
    void leavingGivesTheMenuBack();
    void sequentialAfterSelectFile();
    void randomDraws_data();
    void randomDraws();
    void randomThenSequential();
    void noEntries_data();
    void noEntries();
    void letterInTwoPlaces();
    void accentsAndShownCharacters();
    void figureGrowsMissByMiss_data();
    void figureGrowsMissByMiss();
    void headIsAnOval();
    void sixthMissLoses();
    void fiveMissesThenWin();
    void disabledKeysDoNotReact();
    void selectFileResetsTheWindow();
};

namespace {
QtMessageHandler testLog = nullptr;
}

void HangmanTest::initTestCase() {
    // The offscreen platform cannot raise a tool window and says so at every show.
    testLog = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message != QStringLiteral("This plugin does not support raise()"))
            testLog(type, context, message);
    });
}

void HangmanTest::windowDesign() {
    Form f;
    HangmanWindow& w = hangmanOf(f);
    QCOMPARE(w.objectName(), QStringLiteral("frmHangman"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Bilingual Hangman"));
    QCOMPARE(w.size(), QSize(Fixtures::pixels(6285), Fixtures::pixels(6480)));
    const Qt::WindowFlags flags = w.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
    QVERIFY(!w.isVisible());

    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("Click New Word to start"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("--------->"));
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("x"));
    QCOMPARE(text(w, "lblPartOfSpeech"), QStringLiteral("..."));
    QCOMPARE(text(w, "Label6"), QStringLiteral("Active File: "));
    QCOMPARE(text(w, "r"), QStringLiteral("Record No."));
    QVERIFY(w.control<QRadioButton>("optRandom")->isChecked());
    QVERIFY(!w.control<QRadioButton>("optSequential")->isChecked());
    for (const char* name :
         {"txtDefinition", "txtTranslation", "txtRecordNo", "txtAlternate", "txtMisses", "txtHits"}) {
        auto* box = w.control<QLineEdit>(name);
        QVERIFY2(box->isReadOnly() && box->font().bold() && (box->alignment() & Qt::AlignHCenter), name);
    }
    for (const char* name : {"Label8", "txtAlternate", "lbllabel", "lblE1", "lblE2", "linRope", "shaHead", "linTorso",
                             "linLeftArm", "linRightArm", "linLeftLeg", "linRightLeg", "linMouth", "lblEyes"})
        QVERIFY2(w.control(name)->isHidden(), name);
    QCOMPARE(text(w, "lblEyes"), QStringLiteral("X  X"));

    // The keys: each shows its letter, the blank in a smaller condensed bold font.
    QCOMPARE(w.findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtABC\\(\\d+\\)$"))).size(), 34);
    for (int k = 0; k < HangmanGame::KeyCount; ++k) {
        QLineEdit* box = w.control<QLineEdit>(QStringLiteral("txtABC(%1)").arg(k).toLatin1().constData());
        QCOMPARE(box, w.letterBox(k));
        QCOMPARE(box->text(), k == 0 ? QStringLiteral("SPACE") : QString(HangmanGame::keyLetter(k)));
        QVERIFY(box->isReadOnly());
        QVERIFY(box->font().bold());
    }
    QCOMPARE(w.letterBox(18)->text(), QStringLiteral("\u00f1"));
    QCOMPARE(w.letterBox(1)->font().family(), Fonts::installedFamily(QStringLiteral("Times New Roman")));
    QCOMPARE(w.letterBox(1)->font().pointSizeF(), 14.25);
    QVERIFY(w.letterBox(0)->font().pointSizeF() < w.letterBox(1)->font().pointSizeF());
    QCOMPARE(w.letterBox(0)->font().stretch(), int(QFont::Condensed));
}

void HangmanTest::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("txtDefinition") << "txtDefinition" << QRect(1080, 840, 2535, 495);
    QTest::newRow("txtTranslation") << "txtTranslation" << QRect(1080, 1440, 2535, 495);
    QTest::newRow("cmdNewWord") << "cmdNewWord" << QRect(3720, 840, 735, 1095);
    QTest::newRow("cmdNewWordDup") << "cmdNewWordDup" << QRect(2760, 5160, 735, 1095);
    QTest::newRow("cmdMainMenu") << "cmdMainMenu" << QRect(3840, 5760, 1335, 495);
    QTest::newRow("lblActiveFile") << "lblActiveFile" << QRect(4560, 1440, 1605, 315);
    QTest::newRow("txtRecordNo") << "txtRecordNo" << QRect(5400, 1920, 735, 375);
    QTest::newRow("txtMisses") << "txtMisses" << QRect(3960, 4080, 495, 375);
    QTest::newRow("optSequential") << "optSequential" << QRect(4800, 720, 1095, 255);
    QTest::newRow("box a, first row") << "txtABC(1)" << QRect(600, 3600, 375, 405);
    QTest::newRow("box \u00e9, second row") << "txtABC(7)" << QRect(960, 3960, 375, 405);
    QTest::newRow("box t, last column") << "txtABC(25)" << QRect(2040, 5040, 375, 405);
    QTest::newRow("box z, last row") << "txtABC(33)" << QRect(1320, 5760, 375, 405);
    QTest::newRow("box of the blank") << "txtABC(0)" << QRect(1680, 5760, 735, 405);
    QTest::newRow("shaHead") << "shaHead" << QRect(5040, 4440, 855, 615);
    QTest::newRow("lblEyes") << "lblEyes" << QRect(5280, 4560, 495, 255);
}

void HangmanTest::geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Form f;
    QCOMPARE(hangmanOf(f).control(name.toLatin1().constData())->geometry(),
             Fixtures::pixels(twips.x(), twips.y(), twips.width(), twips.height()));
}

// The figure's lines run between their points with their widths.
static void checkLine(HangmanWindow& w, const char* name, QPoint from, QPoint to, int width) {
    auto* line = w.control<LineWidget>(name);
    QCOMPARE(line->from(), Fixtures::pixels(from));
    QCOMPARE(line->to(), Fixtures::pixels(to));
    QCOMPARE(line->penWidth(), width);
}

void HangmanTest::builtWhenFirstOpened() {
    const auto built = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(),
                             [](const QWidget* w) { return w->objectName() == QLatin1String("frmHangman"); });
    };
    // The set-size OK (which asks whether Hangman is open) and a file loaded (which Hangman is told of)
    // leave it unbuilt.
    Form f;
    f.load(QStringLiteral("juego.vdb"), gameFile());
    QCOMPARE(built(), 0);
    f.openHangman();
    QCOMPARE(built(), 1);
}

void HangmanTest::openPlayAndReturn() {
    Form f;
    f.load(QStringLiteral("juego.vdb"), gameFile());
    HangmanWindow& w = hangmanOf(f);
    f.control("fraEditFrame")->show();
    const QStringList loaded = enabledMenu(f);

    QCOMPARE(&f.openHangman(), &w);
    QVERIFY(w.isVisible());
    QVERIFY(!w.isModal());
    QVERIFY(f.window().isVisible());
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((w.frameGeometry().center() - centre).manhattanLength() <= 2, "centred when first shown");
    QCOMPARE(enabledMenu(f), QStringList{QStringLiteral("cmdHangman")});
    // Waiting for a first word: no key is usable, the focus is on New Word.
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(!w.letterBox(k)->isEnabled());
    QCOMPARE(w.focusWidget(), w.control("cmdNewWord"));
    QCOMPARE(text(w, "lblActiveFile"), QString());

    QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
    clickButton(w, "cmdNewWord");
    QCOMPARE(f.state().HangmanPosition, 2);
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("house"));
    QCOMPARE(text(w, "lblPartOfSpeech"), QStringLiteral("Feminine Noun"));
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("2"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("----"));
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(w.letterBox(k)->isEnabled());

    clickLetters(w, QStringLiteral("cz"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("c---"));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("1"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("1"));
    QCOMPARE(f.sv().cues.played, (QList<Cue>{Cue::Beeps, Cue::Boops}));
    QVERIFY(!w.letterBox(keyOf(u'c'))->isEnabled());
    QVERIFY(w.control("linRope")->isVisible());
    QVERIFY(w.control("shaHead")->isVisible());
    QVERIFY(w.control("linTorso")->isHidden());

    clickButton(w, "cmdMainMenu");
    QVERIFY(!w.isVisible());
    QVERIFY(f.window().isVisible());
    QVERIFY(f.control("fraEditFrame")->isHidden());
    QCOMPARE(enabledMenu(f), loaded);
    QVERIFY(!f.control("cmdCloseScroll")->isEnabled());

    // Hidden, not destroyed: the word in play goes on when the window comes back, where the user left it.
    w.move(w.pos() + QPoint(40, 30));
    const QPoint moved = w.pos();
    HangmanWindow& again = f.openHangman();
    QCOMPARE(&again, &w);
    QCOMPARE(w.pos(), moved);
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("c---"));
    QVERIFY(w.letterBox(keyOf(u'a'))->isEnabled());
    QVERIFY(!w.letterBox(keyOf(u'c'))->isEnabled());
    clickLetters(w, QStringLiteral("as"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("casa"));
    QCOMPARE(f.sv().cues.played.last(), Cue::Tada);
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void HangmanTest::leavingGivesTheMenuBack_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Main Menu") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("a close request of the window system") << "close";
}

void HangmanTest::leavingGivesTheMenuBack() {
    QFETCH(QString, how);
    Form f;
    f.load(QStringLiteral("juego.vdb"), gameFile());
    const QStringList loaded = enabledMenu(f);
    HangmanWindow& w = f.openHangman();
    QCOMPARE(enabledMenu(f), QStringList{QStringLiteral("cmdHangman")});
    if (how == QStringLiteral("button"))
        clickButton(w, "cmdMainMenu");
    else if (how == QStringLiteral("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        QVERIFY(!w.close());
    QVERIFY(!w.isVisible());
    QVERIFY(f.window().isVisible());
    QCOMPARE(enabledMenu(f), loaded);
    QVERIFY(!f.control("cmdCloseScroll")->isEnabled());
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void HangmanTest::sequentialAfterSelectFile() {
    Form f;
    f.load(QStringLiteral("juego.vdb"), gameFile());
    f.state().HangmanPosition = 4;
    selectFileAgain(f);
    QCOMPARE(f.state().HangmanPosition, 1);
    QCOMPARE(f.state().RecordCount, 5);

    HangmanWindow& w = f.openHangman();
    // The reset of Select File came before the window was first built, and still shows.
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("-------->"));
    QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
    for (const char* word : {"house", "sun", "you", "it is"}) {
        clickButton(w, "cmdNewWordDup");
        QCOMPARE(text(w, "txtDefinition"), QString::fromUtf8(word));
    }
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("5"));
    QCOMPARE(f.sv().prompter.messages.size(), 0);

    bool windowHiddenFirst = false;
    f.sv().prompter.onMessage = [&](const ScriptedPrompter::Message&) {
        windowHiddenFirst = !w.isVisible() && f.window().isVisible() && f.control("cmdExit")->isEnabled();
    };
    clickButton(w, "cmdNewWord");
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("Database exhausted")});
    QCOMPARE(f.sv().prompter.messages[0].buttons, Prompter::Buttons::Ok);
    QCOMPARE(f.sv().prompter.messages[0].icon, Prompter::Icon::None);
    QCOMPARE(f.sv().prompter.messages[0].title, QStringLiteral("PALABRIX"));
    QVERIFY(windowHiddenFirst);
    QVERIFY(!w.isVisible());
    QCOMPARE(enabledMenu(f).size(), 7);
    // Nothing new is laid out, and further words end the same way until Select File.
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("it is"));

    f.openHangman();
    clickButton(w, "cmdNewWord");
    QCOMPARE(f.sv().prompter.messages.size(), 2);
    QVERIFY(!w.isVisible());

    selectFileAgain(f);
    f.openHangman();
    clickButton(w, "cmdNewWord");
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("house"));
    QCOMPARE(f.sv().prompter.messages.size(), 2);
    QCOMPARE(f.sv().random.seeds, 0);
}

void HangmanTest::randomDraws_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("slot");
    const double underOne = std::nextafter(1.0, 0.0);
    QTest::newRow("0: the first entry") << 4 << 0.0 << 2;
    QTest::newRow("just under 1: the last entry") << 4 << underOne << 5;
    QTest::newRow("2.5 to even 2") << 4 << 1.0 / 6 << 2;
    QTest::newRow("3.5 to even 4") << 4 << 0.5 << 4;
    QTest::newRow("4.5 to even 4") << 4 << 5.0 / 6 << 4;
    QTest::newRow("one entry, any draw") << 1 << 0.75 << 2;
}

void HangmanTest::randomDraws() {
    QFETCH(int, entries);
    QFETCH(double, u);
    QFETCH(int, slot);
    Form f;
    f.load(QStringLiteral("numbered.vdb"), Fixtures::numberedFile(entries));
    HangmanWindow& w = f.openHangman();
    f.sv().random.draws = {u};
    clickButton(w, "cmdNewWord");
    QCOMPARE(f.sv().random.seeds, 1);
    QCOMPARE(f.state().HangmanPosition, slot);
    QCOMPARE(text(w, "txtRecordNo"), QString::number(slot));
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("word%1").arg(slot));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("-------%1").arg(slot));
}

void HangmanTest::randomThenSequential() {
    Form f;
    f.load(QStringLiteral("numbered.vdb"), Fixtures::numberedFile(9));
    HangmanWindow& w = f.openHangman();
    f.sv().random.draws = {0.5, 0.0};
    clickButton(w, "cmdNewWord");
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("6"));
    clickButton(w, "cmdNewWordDup");
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("2"));
    QCOMPARE(f.sv().random.seeds, 2);
    QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
    clickButton(w, "cmdNewWord");
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("3"));
    QCOMPARE(f.sv().random.seeds, 2);
}

void HangmanTest::noEntries_data() {
    QTest::addColumn<bool>("random");
    QTest::newRow("Random") << true;
    QTest::newRow("Sequential") << false;
}

void HangmanTest::noEntries() {
    QFETCH(bool, random);
    Form f;
    f.load(QStringLiteral("empty.vdb"), {Fixtures::header(QStringLiteral("Nothing yet"))});
    QCOMPARE(f.state().RecordCount, 1);
    HangmanWindow& w = f.openHangman();
    if (!random)
        QTest::mouseClick(w.control<QRadioButton>("optSequential"), Qt::LeftButton);
    clickButton(w, "cmdNewWord");
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("Database exhausted")});
    QVERIFY(!w.isVisible());
    QCOMPARE(enabledMenu(f).size(), 7);
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("Click New Word to start"));
    QCOMPARE(text(w, "txtRecordNo"), QStringLiteral("x"));
    QCOMPARE(f.sv().random.seeds, 0);
}

void HangmanTest::letterInTwoPlaces() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 2);  // casa
    f.sv().cues.played.clear();
    clickLetters(w, QStringLiteral("a"), Qt::RightButton);
    QCOMPARE(f.sv().cues.played, (QList<Cue>{Cue::Beeps, Cue::Beeps}));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("2"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("0"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("-a-a"));
    QVERIFY(!w.letterBox(keyOf(u'a'))->isEnabled());
    QVERIFY(w.control("lbllabel")->isHidden());

    // The release of the button is the guess, not the press.
    QLineEdit* c = w.letterBox(keyOf(u'c'));
    QTest::mousePress(c, Qt::LeftButton);
    QCOMPARE(f.sv().cues.played.size(), 2);
    QVERIFY(c->isEnabled());
    QTest::mouseRelease(c, Qt::LeftButton);
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("ca-a"));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("3"));
    QVERIFY(!c->isEnabled());
}

void HangmanTest::accentsAndShownCharacters() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 4);  // tú
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("--"));
    clickLetters(w, QStringLiteral("u"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("1"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("--"));
    clickLetters(w, QStringLiteral("\u00fa"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("-\u00fa"));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("1"));

    // Capitals are hidden and guessed in lower case.
    f.state().HangmanPosition = 2;
    clickButton(w, "cmdNewWord");
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("sun"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("---"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("0"));
    clickLetters(w, QStringLiteral("sol"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("sol"));
    QCOMPARE(f.sv().cues.played.last(), Cue::Tada);

    // The apostrophe is shown from the start and needs no key; the empty second meaning shows empty.
    f.state().HangmanPosition = 4;
    clickButton(w, "cmdNewWord");
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("--'-"));
    clickLetters(w, QStringLiteral("tis"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("it's"));
    QVERIFY(w.control("txtAlternate")->isVisible());
    QCOMPARE(text(w, "txtAlternate"), QString());
    QCOMPARE(text(w, "lblE1"), QStringLiteral("example one"));
}

void HangmanTest::figureGrowsMissByMiss_data() {
    QTest::addColumn<int>("misses");
    QTest::addColumn<QStringList>("shown");
    const QStringList one{"linRope", "shaHead"};
    const QStringList two = one + QStringList{"linTorso"};
    const QStringList three = two + QStringList{"linLeftArm"};
    const QStringList four = three + QStringList{"linRightArm"};
    const QStringList five = four + QStringList{"linLeftLeg"};
    QTest::newRow("1: rope and head") << 1 << one;
    QTest::newRow("2: torso") << 2 << two;
    QTest::newRow("3: left arm") << 3 << three;
    QTest::newRow("4: right arm") << 4 << four;
    QTest::newRow("5: left leg") << 5 << five;
    QTest::newRow("6: mouth, right leg and eyes") << 6 << five + QStringList{"linMouth", "linRightLeg", "lblEyes"};
}

void HangmanTest::figureGrowsMissByMiss() {
    QFETCH(int, misses);
    QFETCH(QStringList, shown);
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 3);  // SOL
    clickLetters(w, QStringLiteral("abcdef").left(misses));
    QCOMPARE(text(w, "txtMisses"), QString::number(misses));
    const QStringList figure{"linRope",    "shaHead",     "linTorso", "linLeftArm", "linRightArm",
                             "linLeftLeg", "linRightLeg", "linMouth", "lblEyes"};
    QStringList visible;
    for (const QString& name : figure)
        if (w.control(name.toLatin1().constData())->isVisible())
            visible << name;
    std::sort(shown.begin(), shown.end());
    std::sort(visible.begin(), visible.end());
    QCOMPARE(visible, shown);
}

// What is drawn, not only that something is: an outline whose corners stay empty.
void HangmanTest::headIsAnOval() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 3);  // SOL
    clickLetters(w, QStringLiteral("a"));
    QWidget* head = w.control("shaHead");
    QVERIFY(head->isVisible());
    const QImage image = head->grab().toImage();
    const int wide = image.width();
    const int high = image.height();
    const QRgb inside = image.pixel(wide / 2, high / 2);
    const auto inked = [&](int x, int y) { return image.pixel(x, y) != inside; };
    // The outline crosses the middle of each side.
    QVERIFY(inked(2, high / 2));
    QVERIFY(inked(wide - 3, high / 2));
    QVERIFY(inked(wide / 2, 2));
    QVERIFY(inked(wide / 2, high - 3));
    // A rectangle would run through the corners.
    for (const QPoint corner : {QPoint(2, 2), QPoint(wide - 3, 2), QPoint(2, high - 3), QPoint(wide - 3, high - 3)})
        QVERIFY2(!inked(corner.x(), corner.y()), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

void HangmanTest::sixthMissLoses() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 3);  // SOL
    f.sv().cues.played.clear();
    clickLetters(w, QStringLiteral("abcde"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("5"));
    for (const char* name : {"linRope", "shaHead", "linTorso", "linLeftArm", "linRightArm", "linLeftLeg"})
        QVERIFY2(w.control(name)->isVisible(), name);
    for (const char* name : {"linMouth", "linRightLeg", "lblEyes"}) QVERIFY2(w.control(name)->isHidden(), name);

    clickLetters(w, QStringLiteral("f"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("6"));
    for (const char* name : {"linMouth", "linRightLeg", "lblEyes"}) QVERIFY2(w.control(name)->isVisible(), name);
    QCOMPARE(f.sv().cues.played.size(), 7);
    QCOMPARE(f.sv().cues.played.mid(5), (QList<Cue>{Cue::Boops, Cue::Boop7}));
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(!w.letterBox(k)->isEnabled());
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("sol"));
    for (const char* name : {"lbllabel", "txtAlternate", "Label8", "lblE1", "lblE2"})
        QVERIFY2(w.control(name)->isVisible(), name);
    QCOMPARE(text(w, "txtAlternate"), QStringLiteral("astro"));
    QCOMPARE(text(w, "lblE1"), QStringLiteral("the sun"));
    QCOMPARE(text(w, "lblE2"), QStringLiteral("el sol"));
    QCOMPARE(w.focusWidget(), w.control("cmdNewWord"));

    // The next word starts again: counters, keys and figure.
    clickButton(w, "cmdNewWordDup");
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("0"));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("0"));
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(w.letterBox(k)->isEnabled());
    for (const char* name : {"linRope", "shaHead", "linMouth", "lblEyes", "lbllabel", "txtAlternate", "lblE1"})
        QVERIFY2(w.control(name)->isHidden(), name);
}

void HangmanTest::fiveMissesThenWin() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 2);  // casa
    clickLetters(w, QStringLiteral("csbdef"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("4"));
    clickLetters(w, QStringLiteral("g"));
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("5"));
    f.sv().cues.played.clear();
    clickLetters(w, QStringLiteral("a"));
    QCOMPARE(f.sv().cues.played, (QList<Cue>{Cue::Beeps, Cue::Beeps, Cue::Tada}));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("casa"));
    QCOMPARE(text(w, "txtHits"), QStringLiteral("4"));
    QVERIFY(w.control("linLeftLeg")->isVisible());
    for (const char* name : {"linRightLeg", "linMouth", "lblEyes"}) QVERIFY2(w.control(name)->isHidden(), name);
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(!w.letterBox(k)->isEnabled());
    QCOMPARE(text(w, "txtAlternate"), QStringLiteral("hogar"));
    QVERIFY(w.control("Label8")->isVisible());
    QCOMPARE(text(w, "lblE1"), QStringLiteral("my house"));
    QCOMPARE(text(w, "lblE2"), QStringLiteral("mi casa"));
    QCOMPARE(w.focusWidget(), w.control("cmdNewWord"));

    checkLine(w, "linRope", {5280, 4440}, {5280, 3840}, 2);
    checkLine(w, "linTorso", {5520, 5040}, {5520, 5640}, 6);
    checkLine(w, "linLeftLeg", {5520, 5640}, {5280, 6240}, 3);
    checkLine(w, "linMouth", {5400, 4920}, {5640, 4920}, 2);
    QCOMPARE(w.control<OvalWidget>("shaHead")->penWidth(), 3);
}

void HangmanTest::disabledKeysDoNotReact() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 2);  // casa
    clickLetters(w, QStringLiteral("z"));
    f.sv().cues.played.clear();
    QTest::mouseClick(w.letterBox(keyOf(u'z')), Qt::LeftButton);
    QTest::mouseRelease(w.letterBox(keyOf(u'z')), Qt::MiddleButton);
    QCOMPARE(f.sv().cues.played, QList<Cue>{});
    QCOMPARE(text(w, "txtMisses"), QStringLiteral("1"));
    QVERIFY(w.control("linTorso")->isHidden());
}

void HangmanTest::selectFileResetsTheWindow() {
    Form f;
    HangmanWindow& w = playSlot(f, gameFile(), 2);
    clickLetters(w, QStringLiteral("c"));
    clickButton(w, "cmdMainMenu");
    selectFileAgain(f);
    QCOMPARE(text(w, "txtDefinition"), QStringLiteral("Click New Word to start"));
    QCOMPARE(text(w, "txtTranslation"), QStringLiteral("-------->"));
    QCOMPARE(f.state().HangmanPosition, 1);
    QVERIFY(w.letterBox(keyOf(u'a'))->isEnabled());  // until the window is next activated
    f.openHangman();
    for (int k = 0; k < HangmanGame::KeyCount; ++k) QVERIFY(!w.letterBox(k)->isEnabled());
    QCOMPARE(w.focusWidget(), w.control("cmdNewWord"));
}

QTEST_MAIN(HangmanTest)
#include "test_hangman.moc"
