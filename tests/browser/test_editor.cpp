// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "Typing.h"
#include "browser/Browser.h"
#include "core/CodePage.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FileUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using Fixtures::box;
using Fixtures::Fill;
using Fixtures::Form;
using Answer = Prompter::Answer;

namespace {

QByteArray pad(const QByteArray& text, int width, char fill) {
    return text + QByteArray(width - text.size(), fill);
}

QByteArray int16le(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(v & 0xff);
    b[1] = static_cast<char>((v >> 8) & 0xff);
    return b;
}

// One record in its file form, field by field, each given with its fill.
QByteArray recordBytes(const QByteArray& l1, const QByteArray& l21, const QByteArray& l22, int r1, int r2,
                       const QByteArray& ex1, const QByteArray& ex2, int partOfSpeech) {
    Q_ASSERT(l1.size() == 20 && l21.size() == 20 && l22.size() == 20 && ex1.size() == 30 && ex2.size() == 30);
    return l1 + l21 + l22 + int16le(r1) + int16le(r2) + ex1 + ex2 + int16le(partOfSpeech);
}

void replaceText(Form& f, const char* name, const QString& text) {
    clearBox(box(f, name));
    typeText(box(f, name), text);
}

using Fixtures::folderEntries;

// Browse mode as Manage File leaves it.
void verifyBrowseMode(Form& f) {
    QVERIFY(f.control("Frame1")->isVisible());
    for (const char* name : Browser::kEntryBoxes) QVERIFY2(box(f, name)->isReadOnly(), name);
    for (const char* name : {"cmdAddNewEntry", "cmdEditEntry", "cmdDeleteEntry", "cmdCloseScroll"})
        QVERIFY2(f.control(name)->isEnabled(), name);
    for (const char* name : {"cmdUpdate", "cmdCancelNew", "cmdCorrectRecord"})
        QVERIFY2(f.control(name)->isHidden(), name);
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void addStoresTheTypedEntry();
    void boxesRefuseWhatTheFileCannotHold();
    void addToANewEmptyFileWritesRecord2();
    void threeAddsInARow();
    void cancelWritesNothing();
    void partOfSpeechKeys_data();
    void partOfSpeechKeys();
    void partOfSpeechTakesNoComposedLetters();
    void refusedKeysAreExplainedOnce_data();
    void refusedKeysAreExplainedOnce();
    void tabLeavesThePartOfSpeechBox();
    void tabFromTheLastBoxReachesTheSave_data();
    void tabFromTheLastBoxReachesTheSave();
    void addRestoresTheHomeFile();
    void addToAFullFileIsRefused();
    void partOfSpeechAbove32767IsRefused();

    void editRewritesTheWholeRecord();
    void editSeveralRecordsWithoutLeaving();
    void editTheHeader();
    void editReachesPracticeAndBrowser();
    void findWorksWhileEditing();
    void editGoesOnWhenACopyReloadsTheFile();

    void deleteEntry_data();
    void deleteEntry();
    void deleteAnsweredNoChangesNothing();
    void undoPutsTheDeletedEntryBack_data();
    void undoPutsTheDeletedEntryBack();
    void deleteReplacesTheFileWithoutRewritingItInPlace();
    void statusLineLastsUntilTheNextStep_data();
    void statusLineLastsUntilTheNextStep();

    void failedWriteLeavesTheFile_data();
    void failedWriteLeavesTheFile();
};

void EditorTest::addStoresTheTypedEntry() {
    Form f;
    const std::vector<VocabRecord> records = {Fixtures::header("Animals"), Fixtures::record("perro", "dog")};
    f.load("words.vdb", records);
    f.click("cmdScroll");
    f.click("cmdBroswerFind");
    f.click("cmdAddNewEntry");

    // Find goes with the browser's buttons, which adding takes away.
    QVERIFY(f.control("frFind")->isHidden());
    QVERIFY(f.control("Frame1")->isHidden());
    for (const char* name : Browser::kEntryBoxes) {
        QVERIFY2(box(f, name)->isVisible() && !box(f, name)->isReadOnly(), name);
        QCOMPARE(box(f, name)->text(), QString());
    }
    for (const char* name : {"cmdAddNewEntry", "cmdEditEntry", "cmdDeleteEntry", "cmdCloseScroll"})
        QVERIFY2(!f.control(name)->isEnabled(), name);
    QVERIFY(f.control("cmdUpdate")->isVisible());
    QVERIFY(f.control("cmdCancelNew")->isVisible());
    QCOMPARE(f.window().focusWidget(), f.control("txtL1"));
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QStringLiteral("2"));

    typeText(box(f, "txtL1"), "  gato  ");
    typeText(box(f, "txtL21"), "cat");
    typeText(box(f, "txtL22"), "minino ñ");
    typeText(box(f, "txtL1Example"), "el gato ");
    typeText(box(f, "txtPartOfSpeech"), "3x01");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdUpdate");

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Want to add another one?"));
    QCOMPARE(m.title, QStringLiteral("PALABRIX"));
    QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(m.icon, Prompter::Icon::Question);

    const QByteArray added = recordBytes(pad("gato", 20, 0), pad("cat", 20, 0), pad("minino \xf1", 20, 0), 3, 1,
                                         pad("el gato ", 30, ' '), pad("", 30, ' '), 31);
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), Fixtures::bytesOf(records) + added);
    QCOMPARE(f.state().RecordCount, 3);
    QCOMPARE(f.state().CurrentRecord, 3);
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QStringLiteral("3"));
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("2"));
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("gato"));
    QCOMPARE(box(f, "txtL22")->text(), QStringLiteral("minino ñ"));
    QCOMPARE(box(f, "txtPartOfSpeech")->text(), QStringLiteral("31"));
    verifyBrowseMode(f);
    QVERIFY(f.control("lblKeyWord")->isVisible());
}

void EditorTest::boxesRefuseWhatTheFileCannotHold() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(1));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    for (const char* name : {"txtL1", "txtL21", "txtL22", "txtL1Example", "txtL2Example"}) {
        typeText(box(f, name), QStringLiteral("Ω€ñ✓"));
        QCOMPARE(box(f, name)->text(), QStringLiteral("€ñ"));
    }
    f.sv().prompter.answer(Answer::No);
    f.click("cmdUpdate");
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")).mid(2 * 126, 20), pad("\x80\xf1", 20, 0));
}

void EditorTest::addToANewEmptyFileWritesRecord2() {
    Form f;
    f.load("new.vdb", {});
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    typeText(box(f, "txtL1"), "uno");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdUpdate");
    const QByteArray bytes = Fixtures::readFile(f.path("new.vdb"));
    QCOMPARE(bytes.size(), 252);
    QCOMPARE(bytes.left(126), QByteArray(126, '\0'));
    QCOMPARE(bytes.mid(126), recordBytes(pad("uno", 20, 0), pad("", 20, 0), pad("", 20, 0), 2, 1, pad("", 30, ' '),
                                         pad("", 30, ' '), 0));
    QCOMPARE(f.state().CurrentRecord, 2);
}

void EditorTest::threeAddsInARow() {
    Form f;
    const QByteArray header = Fixtures::bytesOf({Fixtures::header("Numbers")});
    f.load("numbers.vdb", {Fixtures::header("Numbers")});
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    const QStringList words = {"uno", "dos", "tres"};
    for (int i = 0; i < words.size(); ++i) {
        typeText(box(f, "txtL1"), words[i]);
        typeText(box(f, "txtL21"), QString::number(i + 1));
        f.sv().prompter.answer(i + 1 < words.size() ? Answer::Yes : Answer::No);
        f.click("cmdUpdate");
        QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QString::number(i + 1));
        QCOMPARE(Fixtures::readFile(f.path("numbers.vdb")).size(), (i + 2) * 126);
        if (i + 1 < words.size()) {
            // Add mode goes on with empty boxes.
            QVERIFY(f.control("Frame1")->isHidden());
            QCOMPARE(box(f, "txtL1")->text(), QString());
            QCOMPARE(f.window().focusWidget(), f.control("txtL1"));
        }
    }
    QByteArray expected = header;
    for (int i = 0; i < words.size(); ++i)
        expected += recordBytes(pad(words[i].toLatin1(), 20, 0), pad(QByteArray::number(i + 1), 20, 0), pad("", 20, 0),
                                i + 2, 1, pad("", 30, ' '), pad("", 30, ' '), 0);
    QCOMPARE(Fixtures::readFile(f.path("numbers.vdb")), expected);
    QCOMPARE(f.sv().prompter.texts(), QStringList(3, QStringLiteral("Want to add another one?")));
    QCOMPARE(f.state().CurrentRecord, 4);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("tres"));
    verifyBrowseMode(f);
}

void EditorTest::cancelWritesNothing() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    const QByteArray before = Fixtures::readFile(f.path("words.vdb"));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    typeText(box(f, "txtL1"), "nada");
    f.click("cmdCancelNew");

    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), before);
    QCOMPARE(f.state().RecordCount, 3);
    QVERIFY(f.control("Frame1")->isVisible());
    for (const char* name : Browser::kEntryBoxes) QVERIFY2(f.control(name)->isHidden(), name);
    for (const char* name : {"Label12", "lblKeyWord", "cmdUpdate", "cmdCancelNew"})
        QVERIFY2(f.control(name)->isHidden(), name);
    QVERIFY(f.control("cmdCloseScroll")->isEnabled());
    QCOMPARE(f.window().focusWidget(), f.control("cmdCloseScroll"));

    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdEditEntry");
    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdDeleteEntry");
    QCOMPARE(f.sv().prompter.texts(), (QStringList{"No record selected.", "No record selected."}));
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), before);

    // Moving shows the boxes again, their labels not.
    f.click("cmdShowNext");
    QVERIFY(f.control("txtL1")->isVisible());
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("word3"));
    QVERIFY(f.control("lblKeyWord")->isHidden());
}

void EditorTest::partOfSpeechKeys_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("backspace");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 then 1") << false << "31" << false << "31";
    QTest::newRow("1 to 6") << false << "123456" << false << "123456";
    QTest::newRow("0 7 8 9") << false << "0789" << false << "";
    QTest::newRow("letters and blanks") << false << "a Zñ-." << false << "";
    QTest::newRow("backspace passes") << false << "12" << true << "1";
    QTest::newRow("editing, digits appended") << true << "1" << false << "31";
    QTest::newRow("editing, 9 refused") << true << "9" << false << "3";
    QTest::newRow("editing, backspace") << true << "" << true << "";
}

void EditorTest::partOfSpeechKeys() {
    QFETCH(bool, editing);
    QFETCH(QString, keys);
    QFETCH(bool, backspace);
    QFETCH(QString, text);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));  // part of speech 3
    f.click("cmdScroll");
    f.click(editing ? "cmdEditEntry" : "cmdAddNewEntry");
    QLineEdit* pos = box(f, "txtPartOfSpeech");
    QTest::keyClick(pos, Qt::Key_End);
    typeText(pos, keys);
    QTest::keyClick(pos, Qt::Key_Return);
    if (backspace)
        QTest::keyClick(pos, Qt::Key_Backspace);
    QCOMPARE(pos->text(), text);
}

void EditorTest::partOfSpeechTakesNoComposedLetters() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    QLineEdit* pos = box(f, "txtPartOfSpeech");
    for (const char* commit : {"\xc3\xa1", "7", "3", "x1"}) commitText(pos, QString::fromUtf8(commit));
    QCOMPARE(pos->text(), QStringLiteral("31"));
}

// A key a box refuses (no part-of-speech digit, a character the file cannot store, one past the
// box's width) is explained beside the box and on the status line, once until the box takes the
// focus again; the box is unchanged and no message box comes.
void EditorTest::refusedKeysAreExplainedOnce_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("why");
    const QString digits = QStringLiteral(
        "The part of speech takes the digits 1 to 6 only: a code of the Parts of Speech list, such as 3 or 31.");
    QTest::newRow("a word in the part of speech") << "txtPartOfSpeech"
                                                  << "noun"
                                                  << "" << digits;
    QTest::newRow("a 9 in the part of speech") << "txtPartOfSpeech"
                                               << "39"
                                               << "3" << digits;
    // Chords and Esc reach the filter as control codes: nothing typed, nothing to explain.
    QTest::newRow("Ctrl+C in the part of speech") << "txtPartOfSpeech"
                                                  << "\x03"
                                                  << ""
                                                  << "";
    QTest::newRow("Esc in the part of speech") << "txtPartOfSpeech"
                                               << "\x1b"
                                               << ""
                                               << "";
    QTest::newRow("a letter the code page lacks")
        << "txtL1" << QString::fromUtf8("pe\xc5\x91") << "pe"
        << "The Key Word box takes only characters a VDB file can store (the Western European letters of "
           "Windows-1252); that one was left out.";
    QTest::newRow("an emoji") << "txtL2Example" << QString::fromUtf8("ok \xf0\x9f\x98\x80") << "ok "
                              << "The Example 2 box takes only characters a VDB file can store (the Western "
                                 "European letters of Windows-1252); that one was left out.";
    QTest::newRow("one past the width") << "txtL21" << QString(21, QLatin1Char('a')) << QString(20, QLatin1Char('a'))
                                        << "The Meaning 1 box holds at most 20 characters.";
}

void EditorTest::refusedKeysAreExplainedOnce() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, why);
    // One key a character, as a keyboard sends it: an emoji is one key with both halves of its text.
    const auto type = [](QWidget* w, const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            i += n - 1;
            const char16_t u = ch.at(0).toUpper().unicode();
            QTest::sendKeyEvent(QTest::Click, w, n == 1 && u < 0x100 ? Qt::Key(u) : Qt::Key_unknown, ch,
                                Qt::NoModifier);
        }
    };
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    QLineEdit* target = Fixtures::box(f, box.toLatin1().constData());
    target->setFocus();
    auto* status = f.control<QLabel>("lblStatus");
    type(target, typed);
    QCOMPARE(target->text(), kept);
    QCOMPARE(status->text(), why);
    QVERIFY(f.sv().prompter.messages.isEmpty());
    // Said once: the same refusal again says nothing more until the box takes the focus again.
    status->clear();
    type(target, typed.right(2));
    QCOMPARE(status->text(), QString());
    Fixtures::box(f, box == QLatin1String("txtL1") ? "txtL22" : "txtL1")->setFocus();
    target->setFocus();
    target->clear();
    type(target, typed);
    QCOMPARE(status->text(), why);
}

void EditorTest::tabLeavesThePartOfSpeechBox() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    QLineEdit* pos = box(f, "txtPartOfSpeech");
    pos->setFocus();
    typeText(pos, "4");
    QTest::keyClick(pos, Qt::Key_Tab);
    QVERIFY(f.window().focusWidget() != pos);
    QCOMPARE(pos->text(), QStringLiteral("4"));
    pos->setFocus();
    QTest::keyClick(pos, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(f.window().focusWidget() != pos);
    QCOMPARE(pos->text(), QStringLiteral("4"));
}

// Tab from the last box goes to the button that saves the entry, so Enter there saves it; the
// session score's reset, which Enter would otherwise press, comes later.
void EditorTest::tabFromTheLastBoxReachesTheSave_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("question");
    QTest::newRow("adding") << "cmdAddNewEntry"
                            << "cmdUpdate"
                            << "Want to add another one?";
    QTest::newRow("editing") << "cmdEditEntry"
                             << "cmdCorrectRecord"
                             << "Want to edit another?";
}

void EditorTest::tabFromTheLastBoxReachesTheSave() {
    QFETCH(QString, mode);
    QFETCH(QString, save);
    QFETCH(QString, question);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click("cmdScroll");
    f.click(qPrintable(mode));
    QLineEdit* last = box(f, "txtL2Example");
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.control(qPrintable(save)));
    f.sv().prompter.answer(Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.sv().prompter.texts(), QStringList{question});
}

void EditorTest::addRestoresTheHomeFile() {
    Form f;
    f.load("home.vdb", Fixtures::numberedFile(2));
    // As a copy to another file leaves it: the home file held, the name shown from elsewhere.
    AppState& s = f.state();
    s.HomeFileHeld = true;
    s.HomeFilePath = f.path("home.vdb");
    s.HomeFileName = QStringLiteral("home.vdb");
    s.ActiveFileName = QStringLiteral("other.vdb");
    f.control<QLabel>("lblActiveFile")->setText(QStringLiteral("other.vdb"));

    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    typeText(box(f, "txtL1"), "nuevo");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdUpdate");
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("home.vdb"));
    QCOMPARE(s.ActiveFileName, QStringLiteral("home.vdb"));
    QVERIFY(s.HomeFileHeld);
    QCOMPARE(s.RecordCount, 4);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("nuevo"));
}

void EditorTest::addToAFullFileIsRefused() {
    Form f;
    f.load("full.vdb", Fixtures::numberedFile(AppState::MaxRecords - 1));
    QCOMPARE(f.state().RecordCount, AppState::MaxRecords);
    const qint64 size = QFileInfo(f.path("full.vdb")).size();
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    typeText(box(f, "txtL1"), "uno");
    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdUpdate");
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QVERIFY(f.sv().prompter.messages[0].text.contains(QDir::toNativeSeparators(f.path("full.vdb"))));
    QVERIFY(f.sv().prompter.messages[0].text.contains(QStringLiteral("10000")));
    QCOMPARE(QFileInfo(f.path("full.vdb")).size(), size);
    QCOMPARE(f.state().RecordCount, AppState::MaxRecords);
    // Still adding; the user may cancel.
    QVERIFY(f.control("cmdUpdate")->isVisible());
    f.click("cmdCancelNew");
    QCOMPARE(QFileInfo(f.path("full.vdb")).size(), size);
}

void EditorTest::partOfSpeechAbove32767IsRefused() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    const QByteArray before = Fixtures::readFile(f.path("words.vdb"));
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    typeText(box(f, "txtL1"), "uno");
    typeText(box(f, "txtPartOfSpeech"), "55555");
    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdUpdate");
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QVERIFY(f.sv().prompter.messages[0].text.contains(QStringLiteral("32767")));
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), before);
    QVERIFY(f.control("cmdUpdate")->isVisible());

    // Mended, it is written.
    replaceText(f, "txtPartOfSpeech", "32");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdUpdate");
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")).size(), before.size() + 126);
    QCOMPARE(f.state().RecordTable[4].PartOfSpeech, 32);
}

void EditorTest::editRewritesTheWholeRecord() {
    VocabRecord old = Fixtures::record("elefante", "elephant", "", "un elefante grande", "big one", 31, Fill::Blank);
    old.R1 = 99;
    old.R2 = 7;
    const std::vector<VocabRecord> records = {Fixtures::header("Animals"), old, Fixtures::record("perro", "dog")};
    Form f;
    f.load("words.vdb", records);
    f.click("cmdScroll");
    f.click("cmdEditEntry");

    for (const char* name : Browser::kEntryBoxes) QVERIFY2(!box(f, name)->isReadOnly(), name);
    QVERIFY(f.control("cmdCorrectRecord")->isVisible());
    QVERIFY(f.control("Frame1")->isVisible());
    for (const char* name : {"cmdAddNewEntry", "cmdEditEntry", "cmdDeleteEntry", "cmdCloseScroll"})
        QVERIFY2(!f.control(name)->isEnabled(), name);
    QCOMPARE(f.window().focusWidget(), f.control("txtL1"));

    replaceText(f, "txtL1", "gato");
    replaceText(f, "txtL1Example", " hola ");
    replaceText(f, "txtPartOfSpeech", "");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Want to edit another?"));
    QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(m.icon, Prompter::Icon::None);

    const QByteArray bytes = Fixtures::readFile(f.path("words.vdb"));
    const QByteArray original = Fixtures::bytesOf(records);
    QCOMPARE(bytes.size(), original.size());
    QCOMPARE(bytes.left(126), original.left(126));
    QCOMPARE(bytes.mid(126, 126), recordBytes(pad("gato", 20, 0), pad("elephant", 20, 0), pad("", 20, 0), 2, 1,
                                              pad(" hola ", 30, 0), pad("big one", 30, 0), 0));
    QCOMPARE(bytes.mid(252), original.mid(252));
    QCOMPARE(f.state().CurrentRecord, 2);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("gato"));
    QCOMPARE(box(f, "txtPartOfSpeech")->text(), QStringLiteral("0"));
    verifyBrowseMode(f);
}

void EditorTest::editSeveralRecordsWithoutLeaving() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(3));
    f.click("cmdScroll");
    f.click("cmdEditEntry");
    replaceText(f, "txtL1", "uno");
    f.sv().prompter.answer(Answer::Yes);
    f.click("cmdCorrectRecord");
    // Still editing, the boxes keep what was saved.
    QVERIFY(f.control("cmdCorrectRecord")->isVisible());
    QVERIFY(!box(f, "txtL1")->isReadOnly());
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("uno"));
    QVERIFY(!f.control("cmdCloseScroll")->isEnabled());

    f.click("cmdShowNext");
    f.click("cmdShowPrevious");
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("uno"));
    f.click("cmdShowNext");
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("word3"));
    replaceText(f, "txtL1", "dos");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");

    const QByteArray bytes = Fixtures::readFile(f.path("words.vdb"));
    QCOMPARE(bytes.size(), 4 * 126);
    QCOMPARE(bytes.mid(126, 20), pad("uno", 20, 0));
    QCOMPARE(bytes.mid(252, 20), pad("dos", 20, 0));
    QCOMPARE(bytes.mid(378, 20), pad("word4", 20, 0));
    QCOMPARE(f.state().CurrentRecord, 3);
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QStringLiteral("3"));
    verifyBrowseMode(f);
}

void EditorTest::editTheHeader() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(2));
    f.click("cmdScroll");
    f.click("cmdShowPrevious");
    f.click("cmdEditEntry");
    replaceText(f, "txtL1", "Mi título");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");
    const QByteArray bytes = Fixtures::readFile(f.path("words.vdb"));
    QCOMPARE(bytes.left(20), pad("Mi t\xedtulo", 20, 0));
    QCOMPARE(bytes.mid(20, 20), pad("Type the Spanish", 20, 0));
    QCOMPARE(f.state().CurrentRecord, 2);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("word2"));
}

// The edited entry is what practice draws from and what the browser shows, after leaving and coming back.
void EditorTest::editReachesPracticeAndBrowser() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(5));
    f.click("cmdScroll");
    f.click("cmdShowNext");
    f.click("cmdEditEntry");
    replaceText(f, "txtL1", "tres");
    replaceText(f, "txtL21", "three");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");

    const AppState& s = f.state();
    QCOMPARE(s.RecordCount, 6);
    QCOMPARE(CodePage::decodeField(s.RecordPool[3].L1), QStringLiteral("tres"));
    QCOMPARE(CodePage::decodeField(s.RecordPool[3].L21), QStringLiteral("three"));
    QCOMPARE(CodePage::decodeField(s.RecordPool[2].L1), QStringLiteral("word2"));
    QCOMPARE(CodePage::decodeField(s.RecordPool[4].L1), QStringLiteral("word4"));

    f.click("cmdCloseScroll");
    f.click("cmdScroll");  // back where it was
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QStringLiteral("3"));
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("tres"));
    QCOMPARE(box(f, "txtL21")->text(), QStringLiteral("three"));
}

void EditorTest::findWorksWhileEditing() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    f.click("cmdScroll");
    f.click("cmdEditEntry");
    f.click("cmdShowNext");
    f.click("cmdBroswerFind");
    typeText(f.control("txtFind"), "wo");
    QCOMPARE(f.state().CurrentRecord, 2);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("word2"));
    QVERIFY(!box(f, "txtL1")->isReadOnly());
    f.click("cmdCloseFind");
    // Close goes back to the record before Find, still editing it.
    QCOMPARE(f.state().CurrentRecord, 3);
    QVERIFY(!box(f, "txtL1")->isReadOnly());
    QVERIFY(!f.control("cmdCloseScroll")->isEnabled());
    QVERIFY(!f.control("cmdAddNewEntry")->isEnabled());
    QVERIFY(f.control("cmdCorrectRecord")->isVisible());
    replaceText(f, "txtL21", "cambiado");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")).mid(2 * 126 + 20, 20), pad("cambiado", 20, 0));
    verifyBrowseMode(f);
}

void EditorTest::editGoesOnWhenACopyReloadsTheFile() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(3));
    f.click("cmdScroll");
    f.click("cmdShowNext");
    f.click("cmdEditEntry");
    // Copy the shown entry into the active file itself, which reloads it.
    f.window().fileUtilities().copyEntry().runChooser = [&f] { f.state().ActiveFilePath = f.path("words.vdb"); };
    f.click("cmdTransfer");
    QCOMPARE(f.state().RecordCount, 5);
    QCOMPARE(f.state().CurrentRecord, 3);

    // Still editing: the only way out is Confirm Edit.
    for (const char* name : Browser::kEntryBoxes) QVERIFY2(!box(f, name)->isReadOnly(), name);
    for (const char* name : {"cmdAddNewEntry", "cmdEditEntry", "cmdDeleteEntry", "cmdCloseScroll"})
        QVERIFY2(!f.control(name)->isEnabled(), name);
    QVERIFY(f.control("cmdCorrectRecord")->isVisible());
    replaceText(f, "txtL1", "tres");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdCorrectRecord");
    const QByteArray bytes = Fixtures::readFile(f.path("words.vdb"));
    QCOMPARE(bytes.size(), 5 * 126);
    QCOMPARE(bytes.mid(2 * 126, 20), pad("tres", 20, 0));
    QCOMPARE(bytes.mid(4 * 126, 20), pad("word3", 20, 0));
    verifyBrowseMode(f);
}

void EditorTest::deleteEntry_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QList<int>>("left");  // the old record numbers that remain, in order
    QTest::addColumn<int>("shown");
    // A header and four entries: records 1 to 5.
    QTest::newRow("the header") << 1 << QList<int>{2, 3, 4, 5} << 1;
    QTest::newRow("the first entry") << 2 << QList<int>{1, 3, 4, 5} << 1;
    QTest::newRow("a middle entry") << 3 << QList<int>{1, 2, 4, 5} << 2;
    QTest::newRow("the last entry") << 5 << QList<int>{1, 2, 3, 4} << 4;
}

void EditorTest::deleteEntry() {
    QFETCH(int, k);
    QFETCH(QList<int>, left);
    QFETCH(int, shown);
    std::vector<VocabRecord> records = Fixtures::numberedFile(4);
    records[2].R2 = 9;  // what the file held; the table holds 1
    Form f;
    f.load("words.vdb", records);
    f.click("cmdScroll");
    f.sv().prompter.type(QString::number(k));
    f.click("cmdGoTo");
    f.click("cmdBroswerFind");
    f.sv().prompter.answer(Answer::Yes);
    f.click("cmdDeleteEntry");

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Delete this record?"));
    QCOMPARE(m.title, QStringLiteral("PALABRIX"));
    QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(m.icon, Prompter::Icon::None);

    // Each record as the table held it: R1 its number before the deletion, R2 1.
    std::vector<VocabRecord> expected;
    for (int old : left) {
        VocabRecord r = records[static_cast<std::size_t>(old - 1)];
        r.R1 = static_cast<std::int16_t>(old);
        r.R2 = 1;
        expected.push_back(r);
    }
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), Fixtures::bytesOf(expected));
    QCOMPARE(folderEntries(f.path(".")), QStringList{"words.vdb"});
    QCOMPARE(f.state().RecordCount, 4);
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("3"));
    QCOMPARE(f.state().CurrentRecord, shown);
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QString::number(shown));
    const int shownOld = left[shown - 1];
    QCOMPARE(box(f, "txtL1")->text(),
             shownOld == 1 ? QStringLiteral("Numbered") : QStringLiteral("word%1").arg(shownOld));
    QVERIFY(f.control("frFind")->isHidden());
    verifyBrowseMode(f);
}

void EditorTest::deleteAnsweredNoChangesNothing() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(3));
    const QByteArray before = Fixtures::readFile(f.path("words.vdb"));
    f.click("cmdScroll");
    f.click("cmdShowNext");
    f.click("cmdBroswerFind");
    f.sv().prompter.answer(Answer::No);
    f.click("cmdDeleteEntry");
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), before);
    QVERIFY(f.control("frFind")->isVisible());
    QCOMPARE(f.state().CurrentRecord, 3);
    QCOMPARE(f.state().RecordCount, 4);
}

// Ctrl+Z in browse mode right after Delete Entry: the file is as it was before, byte for byte, and
// the browser shows the entry where it was. One level; nothing once the file was written or changed
// since, or away from browse mode.
void EditorTest::undoPutsTheDeletedEntryBack_data() {
    QTest::addColumn<int>("record");     // the record deleted
    QTest::addColumn<QString>("since");  // what happens between the deletion and Ctrl+Z
    QTest::addColumn<bool>("undone");
    QTest::newRow("an entry in the middle") << 3 << "" << true;
    QTest::newRow("the first entry") << 2 << "" << true;
    QTest::newRow("the last entry") << 5 << "" << true;
    QTest::newRow("the header record") << 1 << "" << true;
    QTest::newRow("with the focus in a locked box") << 3 << "focus in a box" << true;
    QTest::newRow("after browsing") << 3 << "browse" << true;
    QTest::newRow("two deletions: the second is undone") << 4 << "delete again" << true;
    QTest::newRow("an entry added since") << 3 << "add" << false;
    QTest::newRow("another program changed the file") << 3 << "other program" << false;
    QTest::newRow("in edit mode") << 3 << "edit" << false;
    QTest::newRow("another file selected") << 3 << "other file" << false;
}

void EditorTest::undoPutsTheDeletedEntryBack() {
    QFETCH(int, record);
    QFETCH(QString, since);
    QFETCH(bool, undone);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    // Not numbered in the file as the load numbers them: only the bytes as they were will do.
    QByteArray bytes = Fixtures::readFile(f.path("words.vdb"));
    for (int n = 1; n <= 5; ++n) bytes[(n - 1) * 126 + 60] = char(40 + n);
    Fixtures::writeFile(f.path("words.vdb"), bytes);
    QVERIFY(f.loadPath(f.path("words.vdb")));
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click("cmdScroll");
    f.state().CurrentRecord = record;
    f.window().browser().showRecord();
    auto& p = f.sv().prompter;
    p.answer(Answer::Yes);
    f.click("cmdDeleteEntry");
    QCOMPARE(f.state().RecordCount, 4);
    QByteArray expected = bytes;
    if (since == QLatin1String("delete again")) {
        expected = Fixtures::readFile(f.path("words.vdb"));
        f.state().CurrentRecord = 2;
        f.window().browser().showRecord();
        p.answer(Answer::Yes);
        f.click("cmdDeleteEntry");
        record = 2;
    } else if (since == QLatin1String("browse")) {
        f.click("cmdShowFirst");
        f.click("cmdShowLast");
    } else if (since == QLatin1String("add")) {
        f.click("cmdAddNewEntry");
        box(f, "txtL1")->setText(QStringLiteral("nuevo"));
        p.answer(Answer::No);
        f.click("cmdUpdate");
    } else if (since == QLatin1String("other program")) {
        QByteArray changed = Fixtures::readFile(f.path("words.vdb"));
        changed[5] = 'X';
        Fixtures::writeFile(f.path("words.vdb"), changed);
    } else if (since == QLatin1String("edit")) {
        f.click("cmdEditEntry");
    } else if (since == QLatin1String("other file")) {
        f.load("other.vdb", Fixtures::numberedFile(4));
        f.click("cmdScroll");
    }
    const QByteArray beforeUndo = Fixtures::readFile(f.path("words.vdb"));
    QWidget* at = since == QLatin1String("focus in a box") || since == QLatin1String("edit")
                      ? static_cast<QWidget*>(box(f, "txtL1"))
                      : &f.window();
    at->setFocus();
    p.clear();
    if (since == QLatin1String("other program"))
        p.answer(Answer::Ok);  // changed by another program: loaded again, nothing put back
    QTest::keyClick(at, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.unexpected, 0);
    if (!undone) {
        QCOMPARE(Fixtures::readFile(f.path("words.vdb")), beforeUndo);
        if (since != QLatin1String("other program"))
            return;
        // Not lost: the entry goes into the file as the other program left it, at its old place.
        QCOMPARE(f.control<QLabel>("lblStatus")->text(),
                 QStringLiteral("The deleted entry \"%1\" was not put back: another program changed %2. Ctrl+Z puts "
                                "it back into the file as it is now, as record %3.")
                     .arg(CodePage::decodeField(bytes.constData() + (record - 1) * 126, 20).trimmed(),
                          QDir::toNativeSeparators(f.path("words.vdb")))
                     .arg(record));
        expected = beforeUndo;
        expected.insert((record - 1) * 126, bytes.mid((record - 1) * 126, 126));
        p.clear();
        QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.unexpected, 0);
    }
    QVERIFY2(p.messages.isEmpty(), qPrintable(p.texts().join('|')));
    QCOMPARE(f.control<QLabel>("lblStatus")->text(),
             QStringLiteral("The deleted entry is back as record %1.").arg(record));
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), expected);
    QCOMPARE(f.state().RecordCount, int(expected.size() / 126));
    QCOMPARE(f.state().CurrentRecord, record);
    QCOMPARE(f.control<QLabel>("lblR1")->text(), QString::number(record));
    verifyBrowseMode(f);
    // One level: a second Ctrl+Z changes nothing.
    QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), expected);
}

// What the status line says stays until the user's next step, and no longer: a step that says nothing
// of its own leaves it empty, not still telling of the one before.
void EditorTest::statusLineLastsUntilTheNextStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a click on Show Next") << "click" << false;
    QTest::newRow("Space on the focused Show First") << "space" << false;
    QTest::newRow("its shortcut: Alt+F for Find") << "mnemonic" << false;
    QTest::newRow("Tab to the next control") << "tab" << true;
    QTest::newRow("a lone Shift") << "shift" << true;
    QTest::newRow("a letter in a locked box") << "letter" << true;
}

void EditorTest::statusLineLastsUntilTheNextStep() {
    QFETCH(QString, step);
    QFETCH(bool, kept);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(4));
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click("cmdScroll");
    f.state().CurrentRecord = 3;
    f.window().browser().showRecord();
    f.sv().prompter.answer(Answer::Yes);
    f.click("cmdDeleteEntry");
    auto* status = f.control<QLabel>("lblStatus");
    const QString said = status->text();
    QVERIFY(!said.isEmpty());
    auto* first = qobject_cast<QAbstractButton*>(f.control("cmdShowFirst"));
    if (step == QLatin1String("click")) {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(f.control("cmdShowNext")), Qt::LeftButton);
    } else if (step == QLatin1String("space")) {
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Space);
        QCOMPARE(f.state().CurrentRecord, 2);
    } else if (step == QLatin1String("mnemonic")) {
        QTest::keyClick(&f.window(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(f.control("frFind")->isVisible());
    } else if (step == QLatin1String("tab")) {
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(!first->hasFocus());
    } else if (step == QLatin1String("letter")) {
        QLineEdit* locked = box(f, "txtL1");
        QVERIFY(locked->isReadOnly());
        locked->setFocus();
        QTest::keyClick(locked, Qt::Key_A);
    } else {
        QTest::keyClick(&f.window(), Qt::Key_Shift);
    }
    QCOMPARE(status->text(), kept ? said : QString());
}

void EditorTest::deleteReplacesTheFileWithoutRewritingItInPlace() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(3));
    const QByteArray before = Fixtures::readFile(f.path("words.vdb"));
    // The old file held open: it keeps the old bytes only if the new ones went elsewhere. (A second
    // hard link would make the file one that is written in place, to keep the links.)
    const int old = ::open(QFile::encodeName(f.path("words.vdb")).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(old >= 0);
    f.click("cmdScroll");
    f.sv().prompter.answer(Answer::Yes);
    f.click("cmdDeleteEntry");
    QByteArray kept(before.size() + 1, '\0');
    const ssize_t n = ::pread(old, kept.data(), static_cast<std::size_t>(kept.size()), 0);
    ::close(old);
    QCOMPARE(kept.left(static_cast<qsizetype>(n)), before);
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")).size(), 3 * 126);
    QCOMPARE(folderEntries(f.path(".")), (QStringList{"words.vdb"}));
}

void EditorTest::failedWriteLeavesTheFile_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("folderInPlace");  // else the file's folder is removed
    for (const char* op : {"add", "edit", "delete"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, folder removed").arg(op))) << op << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, folder in place of the file").arg(op))) << op << true;
    }
}

void EditorTest::failedWriteLeavesTheFile() {
    QFETCH(QString, operation);
    QFETCH(bool, folderInPlace);
    Form f;
    QVERIFY(QDir(f.path(".")).mkdir("sub"));
    const QString file = f.path("sub/words.vdb");
    Fixtures::writeFile(file, Fixtures::bytesOf(Fixtures::numberedFile(3)));
    QVERIFY(f.loadPath(file));
    f.click("cmdScroll");
    const VocabRecord shownBefore = f.state().RecordTable[2];

    if (operation == "add") {
        f.click("cmdAddNewEntry");
        typeText(box(f, "txtL1"), "nuevo");
    } else if (operation == "edit") {
        f.click("cmdEditEntry");
        replaceText(f, "txtL1", "cambiado");
    }
    if (folderInPlace) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir(f.path("sub")).mkdir("words.vdb"));
    } else {
        QVERIFY(QDir(f.path("sub")).removeRecursively());
    }

    if (operation == "delete")
        f.sv().prompter.answer(Answer::Yes);
    if (!folderInPlace) {
        // Asked whether to write the held entries back: No leaves disk and tables alone.
        f.sv().prompter.answer(Answer::No);
    }
    if (operation == "add")
        f.click("cmdUpdate");
    else if (operation == "edit")
        f.click("cmdCorrectRecord");
    else
        f.click("cmdDeleteEntry");

    const QStringList texts = f.sv().prompter.texts();
    const int first = operation == "delete" ? 1 : 0;
    QVERIFY2(texts.size() > first, qPrintable(texts.join('|')));
    QVERIFY2(texts[first].contains(QDir::toNativeSeparators(file)), qPrintable(texts[first]));
    QCOMPARE(f.sv().prompter.messages[first].icon, Prompter::Icon::Exclamation);
    for (const QString& t : texts) QVERIFY2(!t.startsWith(QStringLiteral("Want to")), qPrintable(t));

    if (folderInPlace) {
        QVERIFY(QFileInfo(file).isDir());
        QCOMPARE(folderEntries(file), QStringList{});
        QCOMPARE(folderEntries(f.path("sub")), QStringList{"words.vdb"});
    } else {
        QVERIFY(!QFileInfo::exists(f.path("sub")));
    }
    QVERIFY(!QFileInfo::exists(f.path("TmpFile.tmp")));
    // The tables still hold what the file held.
    QCOMPARE(f.state().RecordCount, 4);
    QCOMPARE(f.state().RecordTable[2], shownBefore);
    if (!folderInPlace) {
        QCOMPARE(f.sv().prompter.unexpected, 0);
        // Nothing was tried: a file gone is not written, and the question says so before anything else.
        QVERIFY2(texts[first].contains(QStringLiteral("no longer exists")), qPrintable(texts[first]));
        QCOMPARE(texts.size(), first + 1);
    }
    // What was typed is still there, to be saved once the file is back: add mode goes on (its Cancel
    // leaves it), edit mode ends as "No" to "Want to edit another?" would, without a reload.
    if (operation == "add") {
        QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("nuevo"));
        QVERIFY(!box(f, "txtL1")->isReadOnly());
        QVERIFY(f.control("cmdCancelNew")->isEnabled());
        return;
    }
    QCOMPARE(box(f, "txtL1")->text(), operation == "edit" ? QStringLiteral("cambiado") : QStringLiteral("word2"));
    verifyBrowseMode(f);
}

QTEST_MAIN(EditorTest)
#include "test_editor.moc"
