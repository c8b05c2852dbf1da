// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "ScreenChecks.h"
#include "Typing.h"
#include "browser/Browser.h"
#include "browser/Finder.h"
#include "core/FieldText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Cue = CuePlayer::Cue;
using Fixtures::Fill;
using Fixtures::Form;

namespace {

QString boxText(Form& f, const char* name) {
    return f.control<QLineEdit>(name)->text();
}

QString shownRecord(Form& f) {
    return f.control<QLabel>("lblR1")->text();
}

// A file for the find tests; each entry's record number is noted beside it.
std::vector<VocabRecord> findFile() {
    using Fixtures::record;
    return {
        Fixtures::header("Animals and things", "Type the English"),
        record("perro", "dog", "hound"),                   // 2
        record("Casa", "house"),                           // 3
        record("cama", "bed"),                             // 4
        record("casa", "home"),                            // 5
        record("sol", "sun", {}, {}, {}, 0, Fill::Blank),  // 6
        record("luna", "moon", "satélite"),                // 7
        record("año", "year"),                             // 8
        record("casero", "landlord"),                      // 9
        record("it's, well-done.", "bien hecho"),          // 10
    };
}

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT

private slots:
    void framesHoldTheirControlsInOrder();
    void textsAsTheyStand();
    void screensHoldTogether_data();
    void screensHoldTogether();
    void entryBoxLengths();
    void manageFileWithoutFileOnlyTellsSo();
    void manageFileEntersBrowseMode();
    void manageFileStartsAtTheFirstEntryOrWhereItWas();
    void showRecordTrimsBlanksAndEndsAtNul();
    void navigation_data();
    void navigation();
    void goTo_data();
    void goTo();
    void fileWithoutEntriesShowsNothingStale();

    void findAsYouType_data();
    void findAsYouType();
    void findEndsWhenNothingMoreIsFound();
    void newFindSkipsTheHeader_data();
    void newFindSkipsTheHeader();
    void findIgnoresBackspaceAndDigits();
    void findTakesComposedCharacters();
    void tabLeavesTheFindBox();
    void findLeavesTheShownRecordUntilAHit();
    void findStartsAtARecordTheBrowserMovedTo();
    void closeReturnsToTheRecordBeforeFind_data();
    void closeReturnsToTheRecordBeforeFind();
    void findAgainStartsAnEmptySearch();
};

void BrowserTest::framesHoldTheirControlsInOrder() {
    Form f;
    enum class Line { Column, Row };
    // Each control inside its frame, after the one before it: a column top to bottom, its controls at
    // one left edge, or a row left to right at one top edge.
    const auto inOrder = [&](const char* frame, Line line, std::initializer_list<const char*> names) {
        const QWidget* previous = nullptr;
        for (const char* name : names) {
            const QWidget* c = f.control(name);
            QVERIFY2(c->parentWidget() == f.control(frame), qPrintable(QStringLiteral("%1 in %2").arg(name, frame)));
            if (previous) {
                const QRect before = previous->geometry();
                const bool after = line == Line::Column ? c->y() >= before.bottom() && c->x() == before.x()
                                                        : c->x() >= before.right() && c->y() == before.y();
                QVERIFY2(after, qPrintable(QStringLiteral("%1 after %2").arg(name, previous->objectName())));
            }
            previous = c;
        }
    };
    inOrder("Frame1", Line::Column,
            {"cmdShowFirst", "cmdShowNext", "cmdGoTo", "cmdShowPrevious", "cmdShowLast", "cmdBroswerFind",
             "cmdTransfer", "cmdConcantenate"});
    for (const QWidget* b : f.control("Frame1")->findChildren<QAbstractButton*>())
        QCOMPARE(b->width(), f.control("cmdShowFirst")->width());
    inOrder("fraEditFrame", Line::Row, {"cmdAddNewEntry", "cmdEditEntry", "cmdDeleteEntry"});
    // The find panel top to bottom, the record number beside its label.
    inOrder("frFind", Line::Column, {"Label31", "txtFind", "Label30", "lblFindEntry", "Label29"});
    const QRect label = f.control("Label29")->geometry();
    const QRect number = f.control("lblFindRN")->geometry();
    QCOMPARE(f.control("lblFindRN")->parentWidget(), f.control("frFind"));
    QVERIFY(number.x() >= label.right() && number.top() < label.bottom() && label.top() < number.bottom());
    QVERIFY(number.top() > f.control("lblFindEntry")->geometry().bottom());
    QVERIFY(f.control("cmdCloseFind")->y() > number.bottom());
    // The legend, one label a line.
    QStringList legend;
    for (int i = 1; i <= 14; ++i) legend << QStringLiteral("lblLegend%1").arg(i);
    const QWidget* previous = nullptr;
    for (const QString& name : legend) {
        const QWidget* l = f.control(qPrintable(name));
        QCOMPARE(l->parentWidget(), f.control("fraPartsOfSpeech"));
        if (previous) {
            QCOMPARE(l->x(), previous->x());
            QCOMPARE(l->y() - previous->y(), l->height());
        }
        previous = l;
    }
}

void BrowserTest::textsAsTheyStand() {
    Form f;
    // Captions and tooltips, blanks and all.
    const struct {
        const char* name;
        const char* caption;
        const char* tooltip = "";
    } texts[] = {
        {"cmdShowFirst", "Show First", "Make the first entry in the VDB file the current entry"},
        {"cmdShowNext", "Show Next ", "Move forward one entry in the VDB file"},
        {"cmdGoTo", "Go To # ...", "Make the named entry in the VDB file the current entry"},
        {"cmdShowPrevious", "Show Previous", "Move back one entry in the VDB file"},
        {"cmdShowLast", "Show Last", "Make the last entry in the VDB file the current entry"},
        {"cmdBroswerFind", "&Find", "Search the active VDB file for a particular entry"},
        {"cmdTransfer", "Copy to another file", "Copy the current entry to a different VDB file"},
        {"cmdConcantenate", "Two files into one file", "Combine two VDB files into one VDB file"},
        {"cmdAddNewEntry", "New Entry"},
        {"cmdEditEntry", "Edit Entry", "Edit displayed entry"},
        {"cmdDeleteEntry", "Delete  Entry", "Delete displayed entry"},
        {"Label31", "Searching for:"},
        {"txtFind", ""},
        {"Label30", "Possible hits:"},
        {"lblFindEntry", ""},
        {"Label29", "Record No."},
        {"lblFindRN", ""},
        {"cmdCloseFind", "Close"},
    };
    for (const auto& t : texts) {
        QWidget* w = f.control(t.name);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else
            text = qobject_cast<QLineEdit*>(w)->text();
        QCOMPARE(text, QString::fromUtf8(t.caption));
        QCOMPARE(w->toolTip(), QString::fromUtf8(t.tooltip));
    }
}

void BrowserTest::screensHoldTogether_data() {
    QTest::addColumn<QString>("screen");
    for (const char* screen : {"browsing", "finding", "adding", "editing"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

void BrowserTest::screensHoldTogether() {
    QFETCH(QString, screen);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    f.click("cmdScroll");
    if (screen == QLatin1String("finding"))
        f.click("cmdBroswerFind");
    else if (screen == QLatin1String("adding"))
        f.click("cmdAddNewEntry");
    else if (screen == QLatin1String("editing"))
        f.click("cmdEditEntry");
    const char* shown = screen == QLatin1String("finding")   ? "frFind"
                        : screen == QLatin1String("adding")  ? "cmdUpdate"
                        : screen == QLatin1String("editing") ? "cmdCorrectRecord"
                                                             : "Frame1";
    QVERIFY(f.control(shown)->isVisible());
    const QStringList faults = Fixtures::layoutFaults(f.window());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void BrowserTest::entryBoxLengths() {
    Form f;
    // No limit on the part of speech: Qt's default length.
    const std::pair<const char*, int> boxes[] = {{"txtL1", 20},        {"txtL21", 20},
                                                 {"txtL22", 20},       {"txtL1Example", 30},
                                                 {"txtL2Example", 30}, {"txtPartOfSpeech", 32767}};
    for (const auto& [name, length] : boxes) {
        QCOMPARE(f.control<QLineEdit>(name)->maxLength(), length);
        QVERIFY2(f.control(name)->isHidden(), name);
    }
}

void BrowserTest::manageFileWithoutFileOnlyTellsSo() {
    Form f;
    f.control("cmdScroll")->setEnabled(true);
    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.click("cmdScroll");
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("No database selected"));
    QCOMPARE(m.title, QStringLiteral("PALABRIX"));
    QCOMPARE(m.buttons, Prompter::Buttons::Ok);
    QCOMPARE(m.icon, Prompter::Icon::None);
    QVERIFY(f.control("Frame1")->isHidden());
    QVERIFY(f.control("txtL1")->isHidden());
    QVERIFY(f.control("cmdSizeOfSet")->isEnabled());
}

void BrowserTest::manageFileEntersBrowseMode() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    f.click("cmdScroll");

    for (const char* name : {"Frame1", "fraEditFrame", "fraPartsOfSpeech", "cmdTransfer", "lblKeyWord",
                             "lblTranslation1", "lblTranslation2", "Label12"})
        QVERIFY2(f.control(name)->isVisible(), name);
    for (const char* name : Browser::kEntryBoxes) {
        QVERIFY2(f.control(name)->isVisible(), name);
        QVERIFY2(f.control<QLineEdit>(name)->isReadOnly(), name);
    }
    QVERIFY(f.control("cmdCloseScroll")->isEnabled());
    for (const char* name :
         {"cmdScroll", "cmdSelectFile", "cmdSizeOfSet", "cmdExit", "cmdRunASet", "cmdHangman", "cmdPrint"})
        QVERIFY2(!f.control(name)->isEnabled(), name);
    QCOMPARE(f.window().focusWidget(), f.control("cmdGoTo"));
    QCOMPARE(f.state().CurrentRecord, 2);
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("word2"));
    QCOMPARE(boxText(f, "txtL21"), QStringLiteral("palabra2"));
    QCOMPARE(boxText(f, "txtL22"), QStringLiteral("voz2"));
    QCOMPARE(boxText(f, "txtL1Example"), QStringLiteral("example 2"));
    QCOMPARE(boxText(f, "txtL2Example"), QStringLiteral("ejemplo 2"));
    QCOMPARE(boxText(f, "txtPartOfSpeech"), QStringLiteral("3"));
    QCOMPARE(shownRecord(f), QStringLiteral("2"));

    QStringList legend;
    for (int i = 1; i <= 14; ++i) legend << f.window().findChild<QLabel*>(QStringLiteral("lblLegend%1").arg(i))->text();
    QCOMPARE(legend, (QStringList{"  1   Adjective", "11   Adjective Ser", "12   Adjective  Estar", "  2   Adverb",
                                  "  3   Noun", "31   Fem.Noun", "32   Masc. Noun", "  4   Verb",
                                  "41   Transitive Verb", "42   Intr. Verb", "  5   Miscellaneous", "51  Interjection",
                                  "52  Conjuction", "6   Preposition"}));
    for (QLabel* l : f.control("fraPartsOfSpeech")->findChildren<QLabel*>())
        QVERIFY(l->objectName().startsWith(QStringLiteral("lblLegend")));
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void BrowserTest::manageFileStartsAtTheFirstEntryOrWhereItWas() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(8));
    f.click("cmdScroll");
    f.sv().prompter.type(QStringLiteral("7"));
    f.click("cmdGoTo");
    f.click("cmdCloseScroll");
    QVERIFY(f.control("Frame1")->isHidden());
    f.click("cmdScroll");
    QCOMPARE(shownRecord(f), QStringLiteral("7"));
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("word7"));

    f.sv().prompter.type(QStringLiteral("1"));
    f.click("cmdGoTo");
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("Numbered"));
    f.click("cmdCloseScroll");
    f.click("cmdScroll");
    QCOMPARE(shownRecord(f), QStringLiteral("2"));
}

void BrowserTest::showRecordTrimsBlanksAndEndsAtNul() {
    VocabRecord r = Fixtures::record("  gato  ", " cat", "tomcat ", "  el gato negro ", "x", 0, Fill::Blank);
    // Text after the first NUL is never shown.
    r.L22 = FieldText::filled<20>(QByteArray("tom\0cat", 7), '\0');
    r.L2Example = FieldText::filled<30>(QByteArray("un\0gato", 7), ' ');
    Form f;
    f.load("words.vdb", {Fixtures::header("T"), r, Fixtures::record("mesa", {}, {}, {}, {}, 31)});
    f.click("cmdScroll");
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("gato"));
    QCOMPARE(boxText(f, "txtL21"), QStringLiteral("cat"));
    QCOMPARE(boxText(f, "txtL22"), QStringLiteral("tom"));
    QCOMPARE(boxText(f, "txtL1Example"), QStringLiteral("el gato negro"));
    QCOMPARE(boxText(f, "txtL2Example"), QStringLiteral("un"));
    QCOMPARE(boxText(f, "txtPartOfSpeech"), QStringLiteral("0"));
    f.click("cmdShowNext");
    QCOMPARE(boxText(f, "txtPartOfSpeech"), QStringLiteral("31"));
    QCOMPARE(boxText(f, "txtL1Example"), QString());
}

void BrowserTest::navigation_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("cue");
    // A header and four entries: records 1 to 5.
    QTest::newRow("next") << 2 << "cmdShowNext" << 3 << false;
    QTest::newRow("next onto the last") << 4 << "cmdShowNext" << 5 << false;
    QTest::newRow("next on the last") << 5 << "cmdShowNext" << 5 << true;
    QTest::newRow("previous") << 4 << "cmdShowPrevious" << 3 << false;
    QTest::newRow("previous onto the header") << 2 << "cmdShowPrevious" << 1 << false;
    QTest::newRow("previous on the header") << 1 << "cmdShowPrevious" << 1 << true;
    QTest::newRow("first from the header") << 1 << "cmdShowFirst" << 2 << false;
    QTest::newRow("first from the last") << 5 << "cmdShowFirst" << 2 << false;
    QTest::newRow("last") << 2 << "cmdShowLast" << 5 << false;
    QTest::newRow("last on the last") << 5 << "cmdShowLast" << 5 << false;
}

void BrowserTest::navigation() {
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    QFETCH(bool, cue);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    f.click("cmdScroll");
    f.sv().prompter.type(QString::number(from));
    f.click("cmdGoTo");
    QCOMPARE(shownRecord(f), QString::number(from));
    f.sv().cues.played.clear();

    f.click(qPrintable(button));
    QCOMPARE(f.state().CurrentRecord, to);
    QCOMPARE(shownRecord(f), QString::number(to));
    QCOMPARE(boxText(f, "txtL1"), to == 1 ? QStringLiteral("Numbered") : QStringLiteral("word%1").arg(to));
    QCOMPARE(f.sv().cues.played, cue ? QList<Cue>{Cue::Boops} : QList<Cue>{});
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

void BrowserTest::goTo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("shown");
    // A header and six entries; the browser shows record 4 before Go To.
    QTest::newRow("a record") << "6" << false << 6;
    QTest::newRow("the header") << "1" << false << 1;
    QTest::newRow("beyond the file") << "12" << false << 7;
    QTest::newRow("beyond 32 bits") << "4294967298" << false << 7;
    QTest::newRow("half to even") << "2.5" << false << 2;
    QTest::newRow("digits then letters") << "5abc" << false << 5;
    QTest::newRow("empty stays") << "" << false << 4;
    QTest::newRow("letters stay") << "abc" << false << 4;
    QTest::newRow("zero stays") << "0" << false << 4;
    QTest::newRow("cancel stays") << "" << true << 4;
}

void BrowserTest::goTo() {
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    QFETCH(int, shown);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    f.click("cmdScroll");
    f.click("cmdShowNext");
    f.click("cmdShowNext");
    QCOMPARE(shownRecord(f), QStringLiteral("4"));

    f.sv().prompter.type(cancelled ? std::nullopt : std::optional<QString>(answer));
    f.click("cmdGoTo");
    QCOMPARE(f.sv().prompter.inputBoxes.size(), 1);
    const auto& box = f.sv().prompter.inputBoxes[0];
    QCOMPARE(box.prompt, QStringLiteral("Record number to edit"));
    QCOMPARE(box.title, QStringLiteral("PALABRIX"));
    QCOMPARE(box.defaultText, QStringLiteral("1"));
    QCOMPARE(f.state().CurrentRecord, shown);
    QCOMPARE(shownRecord(f), QString::number(shown));
    QVERIFY(f.sv().cues.played.isEmpty());
}

void BrowserTest::fileWithoutEntriesShowsNothingStale() {
    Form f;
    f.load("full.vdb", Fixtures::numberedFile(3));
    f.click("cmdScroll");
    f.click("cmdCloseScroll");
    const QByteArray headerOnly = Fixtures::bytesOf({Fixtures::header("Empty", "Nothing yet")});
    f.load("empty.vdb", {Fixtures::header("Empty", "Nothing yet")});
    f.click("cmdScroll");
    QCOMPARE(f.state().RecordCount, 1);
    for (const char* name : Browser::kEntryBoxes) QCOMPARE(boxText(f, name), QString());
    QCOMPARE(shownRecord(f), QStringLiteral("***"));

    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.click("cmdEditEntry");
    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.click("cmdDeleteEntry");
    QCOMPARE(f.sv().prompter.texts(), (QStringList{"No record selected.", "No record selected."}));
    QVERIFY(f.control<QLineEdit>("txtL1")->isReadOnly());
    QCOMPARE(Fixtures::readFile(f.path("empty.vdb")), headerOnly);

    // The header itself can still be reached and shown.
    f.click("cmdShowPrevious");
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("Empty"));
}

void BrowserTest::findAsYouType_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("c skips the capital") << "c" << 4;
    QTest::newRow("ca stays") << "ca" << 4;
    QTest::newRow("cas moves on") << "cas" << 5;
    QTest::newRow("case moves on again") << "case" << 9;
    QTest::newRow("capital C") << "C" << 3;
    QTest::newRow("first meaning") << "hous" << 3;
    QTest::newRow("blank, apostrophe, comma, hyphen, stop") << "it's, well-done." << 10;
    QTest::newRow("second meaning alone") << "sat" << 7;
    QTest::newRow("accented letter") << "añ" << 8;
    QTest::newRow("blank after blank-filled word") << "sol " << 6;
    QTest::newRow("first entry") << "p" << 2;
}

void BrowserTest::findAsYouType() {
    QFETCH(QString, typed);
    QFETCH(int, found);
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    QVERIFY(f.control("frFind")->isVisible());
    QCOMPARE(f.window().focusWidget(), f.control("txtFind"));

    typeText(f.control("txtFind"), typed);
    QCOMPARE(f.sv().prompter.messages.size(), 0);
    QCOMPARE(f.state().CurrentRecord, found);
    QCOMPARE(shownRecord(f), QString::number(found));
    QCOMPARE(f.control<QLabel>("lblFindRN")->text(), QString::number(found));
    QCOMPARE(f.control<QLabel>("lblFindEntry")->text(), typed);
    QCOMPARE(boxText(f, "txtFind"), typed);
    QCOMPARE(f.window().focusWidget(), f.control("txtFind"));
}

void BrowserTest::findEndsWhenNothingMoreIsFound() {
    struct Case {
        const char* typed;
        bool enter;
        int stays;  // the record of the last hit, still on display
    };
    for (const Case c :
         {Case{"luna ", false, 7}, Case{"an", false, 8}, Case{"perros", false, 2}, Case{"ca", true, 4}}) {
        Form f;
        f.load("words.vdb", findFile());
        f.click("cmdScroll");
        f.click("cmdBroswerFind");
        f.sv().prompter.answer(Prompter::Answer::Ok);
        typeText(f.control("txtFind"), QString::fromUtf8(c.typed));
        if (c.enter)
            QTest::keyClick(f.control("txtFind"), Qt::Key_Return);
        QCOMPARE(f.sv().prompter.messages.size(), 1);
        const auto& m = f.sv().prompter.messages[0];
        QCOMPARE(m.text, QStringLiteral("Nothing more found."));
        QCOMPARE(m.title, QStringLiteral("Search results"));
        QCOMPARE(m.buttons, Prompter::Buttons::Ok);
        QCOMPARE(m.icon, Prompter::Icon::Information);
        QVERIFY(f.control("frFind")->isHidden());
        QCOMPARE(f.window().focusWidget(), f.control("cmdBroswerFind"));
        QCOMPARE(f.state().CurrentRecord, c.stays);
        QCOMPARE(shownRecord(f), QString::number(c.stays));
        if (c.enter)
            QCOMPARE(f.window().browser().finder().searchText(), QByteArray("ca\r"));
    }
}

// The header's title lines are no entry: a new find begins at record 2, also with the header on display.
// No entry begins with A or T; the header's title and second line do.
void BrowserTest::newFindSkipsTheHeader_data() {
    QTest::addColumn<int>("onDisplay");
    QTest::addColumn<QString>("typed");
    QTest::newRow("first entry shown, title") << 2 << "A";
    QTest::newRow("first entry shown, second line") << 2 << "T";
    QTest::newRow("header shown, title") << 1 << "A";
    QTest::newRow("header shown, second line") << 1 << "T";
    QTest::newRow("later entry shown, title") << 7 << "A";
}

void BrowserTest::newFindSkipsTheHeader() {
    QFETCH(int, onDisplay);
    QFETCH(QString, typed);
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    while (f.state().CurrentRecord > onDisplay) f.click("cmdShowPrevious");
    while (f.state().CurrentRecord < onDisplay) f.click("cmdShowNext");
    QCOMPARE(shownRecord(f), QString::number(onDisplay));
    f.click("cmdBroswerFind");
    f.sv().prompter.answer(Prompter::Answer::Ok);
    typeText(f.control("txtFind"), typed);
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Nothing more found."});
    QCOMPARE(f.state().CurrentRecord, onDisplay);
    QCOMPARE(f.control<QLabel>("lblFindRN")->text(), QString());
}

void BrowserTest::findIgnoresBackspaceAndDigits() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    auto* find = f.control("txtFind");
    typeText(find, "c1a");
    QTest::keyClick(find, Qt::Key_Backspace);
    typeText(find, "9/:@!&+");
    // A control code (Esc, code 27, is the panel's Close instead).
    QKeyEvent bell(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(7)));
    QApplication::sendEvent(find, &bell);
    QCOMPARE(boxText(f, "txtFind"), QStringLiteral("ca"));
    QCOMPARE(f.window().browser().finder().searchText(), QByteArray("ca"));
    QCOMPARE(f.control<QLabel>("lblFindEntry")->text(), QStringLiteral("ca"));
    QCOMPARE(f.state().CurrentRecord, 4);
    QCOMPARE(f.window().focusWidget(), find);
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

void BrowserTest::findTakesComposedCharacters() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    auto* find = f.control("txtFind");
    typeText(find, "a");
    // A dead key or an input method delivers the finished character as a commit, not a key press.
    commitText(find, QStringLiteral("\u00f1"));
    QCOMPARE(f.window().browser().finder().searchText(), QByteArray("a\xf1"));
    QCOMPARE(f.state().CurrentRecord, 8);
    QCOMPARE(boxText(f, "txtFind"), QStringLiteral("a\u00f1"));

    // What the filter refuses as a key it refuses as a commit too, and the rest still counts.
    commitText(find, QStringLiteral("1o"));
    QCOMPARE(f.window().browser().finder().searchText(), QByteArray("a\xf1o"));
    QCOMPARE(boxText(f, "txtFind"), QStringLiteral("a\u00f1o"));
    QCOMPARE(f.state().CurrentRecord, 8);
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

void BrowserTest::tabLeavesTheFindBox() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    auto* find = f.control("txtFind");
    typeText(find, "ca");
    QTest::keyClick(find, Qt::Key_Tab);
    QVERIFY(f.window().focusWidget() != find);
    QCOMPARE(boxText(f, "txtFind"), QStringLiteral("ca"));
    QCOMPARE(f.window().browser().finder().searchText(), QByteArray("ca"));
    QCOMPARE(f.state().CurrentRecord, 4);
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

void BrowserTest::findLeavesTheShownRecordUntilAHit() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.sv().prompter.type(QStringLiteral("6"));
    f.click("cmdGoTo");
    f.click("cmdBroswerFind");
    // Until the first hit, the record on display is the one the editor acts on.
    QCOMPARE(f.state().CurrentRecord, 6);
    QCOMPARE(shownRecord(f), QStringLiteral("6"));
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("sol"));
    QVERIFY(f.window().browser().hasRecordOnDisplay());
    // The search itself begins at the first entry.
    typeText(f.control("txtFind"), "p");
    QCOMPARE(f.state().CurrentRecord, 2);
    QCOMPARE(boxText(f, "txtL1"), QStringLiteral("perro"));
}

void BrowserTest::findStartsAtARecordTheBrowserMovedTo() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    typeText(f.control("txtFind"), "c");
    QCOMPARE(f.state().CurrentRecord, 4);
    f.click("cmdShowNext");
    f.click("cmdShowNext");  // record 6, past casa
    typeText(f.control("txtFind"), "a");
    QCOMPARE(f.state().CurrentRecord, 9);
    QCOMPARE(f.control<QLabel>("lblFindRN")->text(), QStringLiteral("9"));

    // A move before the first hit also sets where the search begins.
    f.click("cmdBroswerFind");
    f.click("cmdShowLast");
    f.sv().prompter.answer(Prompter::Answer::Ok);
    typeText(f.control("txtFind"), "p");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Nothing more found."});
    QCOMPARE(f.state().CurrentRecord, 10);
}

void BrowserTest::closeReturnsToTheRecordBeforeFind_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Esc") << true;
}

void BrowserTest::closeReturnsToTheRecordBeforeFind() {
    QFETCH(bool, escape);
    for (const int before : {5, 1}) {
        Form f;
        f.load("words.vdb", findFile());
        f.click("cmdScroll");
        f.sv().prompter.type(QString::number(before));
        f.click("cmdGoTo");
        f.click("cmdBroswerFind");
        typeText(f.control("txtFind"), "cas");
        QCOMPARE(f.state().CurrentRecord, 5);
        typeText(f.control("txtFind"), "e");
        QCOMPARE(f.state().CurrentRecord, 9);
        if (escape) {
            // Esc in the panel is its Close.
            f.window().show();
            QVERIFY(QTest::qWaitForWindowActive(&f.window()));
            f.control("txtFind")->setFocus();
            QTest::keyClick(f.control("txtFind"), Qt::Key_Escape);
        } else {
            f.click("cmdCloseFind");
        }
        const int expected = before < 2 ? 2 : before;
        QVERIFY(f.control("frFind")->isHidden());
        QCOMPARE(f.control<QLabel>("lblFindEntry")->text(), QString());
        QCOMPARE(f.state().CurrentRecord, expected);
        QCOMPARE(shownRecord(f), QString::number(expected));
        QCOMPARE(f.window().focusWidget(), f.control("cmdGoTo"));
    }
}

void BrowserTest::findAgainStartsAnEmptySearch() {
    Form f;
    f.load("words.vdb", findFile());
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    typeText(f.control("txtFind"), "ca");
    f.click("cmdCloseFind");
    f.click("cmdBroswerFind");
    QCOMPARE(boxText(f, "txtFind"), QString());
    QCOMPARE(f.control<QLabel>("lblFindRN")->text(), QString());
    typeText(f.control("txtFind"), "l");
    QCOMPARE(f.window().browser().finder().searchText(), QByteArray("l"));
    QCOMPARE(f.state().CurrentRecord, 7);
}

QTEST_MAIN(BrowserTest)
#include "test_browser.moc"
