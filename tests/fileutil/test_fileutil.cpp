// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "browser/Browser.h"
#include "chooser/FileChooser.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FileUtilities.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>

using Fixtures::Form;

namespace {

// Stands in for the chooser: each run takes the next answer, a path as the chooser's OK would set it
// or nothing for its Cancel.
struct ChooserStandIn {
    ~ChooserStandIn() {
        if (overruns)
            QTest::qFail("the chooser was shown more often than the test expected", __FILE__, __LINE__);
    }
    explicit ChooserStandIn(Form& form) : form(form) {
        form.window().fileUtilities().copyEntry().runChooser = [this] { run(); };
    }
    // Plays one showing of the chooser. An answer with a path changes the selection and the label
    // as an OK would; an answer without one leaves both as they were.
    void run() {
        ++runs;
        std::optional<QString> next;
        if (answers.empty()) {
            // Asked once too often: answer with a harmless file so that a loop ends, and let the test fail.
            ++overruns;
            // The name ends in lower-case ".vdb", so the copy accepts it; a refused name would
            // bring the chooser up again without end.
            next = form.path(QStringLiteral("overrun.vdb"));
        } else {
            next = answers.front();
            answers.pop_front();
        }
        // Empty here means that the answer taken from the queue was a Cancel, since the overrun
        // branch fills in a path.
        if (!next)
            return;
        // The selection comes first because the label is filled from the name it leaves in the
        // state. After this the form names the receiving file, so a test that finds "Active.vdb"
        // again has seen the copy put the names back.
        form.select(*next);
        form.control<QLabel>("lblActiveFile")->setText(form.state().ActiveFileName);
    }
    Form& form;
    std::deque<std::optional<QString>> answers;
    // Counts each showing, overruns included, so a test can tell a name refused once (2 runs) from
    // one accepted at once (1 run).
    int runs = 0;
    int overruns = 0;
};

// The result of bytes() is held in a local because the QByteArray is built from its pointer. The
// size is passed along so that zero bytes inside the record do not end the copy early.
QByteArray recordBytes(const VocabRecord& r) {
    const auto b = r.bytes();
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

// The browser showing record `n` of a ten-record active file "Active.vdb".
void showActive(Form& f, int n) {
    // Nine entries follow the header, which takes slot 1, so the entries are in slots 2 to 10 and
    // slot n holds "word" followed by n. That is the useful range for `n`.
    f.load(QStringLiteral("Active.vdb"), Fixtures::numberedFile(9));
    f.click("cmdScroll");
    // A failed QVERIFY returns from this helper alone; the calling test is marked as failed but
    // runs on.
    QVERIFY(f.control("Frame1")->isVisible());
    // Setting the number does not draw anything, so showRecord has to follow to bring the entry on
    // display.
    f.state().CurrentRecord = n;
    f.window().browser().showRecord();
}

}  // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the one with
// the same name before it. Each test builds its own Form, so none depends on state left by an
// earlier one.
class FileUtilTest : public QObject {
    Q_OBJECT

private slots:
    void copiesEntryAfterLastRecord();
    void copyIntoNewFileLeavesZeroHeader();
    void receivingNameMustEndInLowerCaseVdb_data();
    void receivingNameMustEndInLowerCaseVdb();
    void cancelledChooserWritesNothing_data();
    void cancelledChooserWritesNothing();
    void twoCopiesInARow();
    void copyIntoActiveFileReloadsIt();
    void copyIntoActiveFileMustStayLoadable_data();
    void copyIntoActiveFileMustStayLoadable();
    void receivingFileFailuresAreReported_data();
    void receivingFileFailuresAreReported();
    void realChooserOkAndCancel();
    void hangmanNamesTheActiveFileAfterACopy();
    void nothingToCopyInAnEmptyFile();
};

// Copies into a file in a different folder, so that an active file mistaken for the receiving one
// would show in the path and not just in the name.
void FileUtilTest::copiesEntryAfterLastRecord() {
    Form f;
    showActive(f, 7);
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("other"))));
    const QString receiving = f.path(QStringLiteral("other/Ten.vdb"));
    const QByteArray ten = Fixtures::bytesOf(Fixtures::numberedFile(9));
    Fixtures::writeFile(receiving, ten);
    // The file and the entry are read before the click; read afterwards, they could not reveal a
    // change that the copy made to them.
    const QByteArray active = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    const QByteArray entry = recordBytes(f.state().RecordTable[7]);
    ChooserStandIn chooser(f);
    chooser.answers = {receiving};

    f.click("cmdTransfer");

    const QByteArray now = Fixtures::readFile(receiving);
    // Ten records of 126 bytes become eleven, 1386 bytes. The first 1260 must be the old content
    // and the copy starts at offset 1260.
    QCOMPARE(now.size(), 11 * 126);
    QCOMPARE(now.left(10 * 126), ten);
    QCOMPARE(now.mid(10 * 126), entry);
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Active.vdb"))), active);
    const AppState& s = f.state();
    QCOMPARE(s.ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(s.ActiveFileName, QStringLiteral("Active.vdb"));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    // Done, which the window shows nowhere else: said on its status line, no box to dismiss.
    QCOMPARE(f.control<QLabel>("lblStatus")->text(),
             QStringLiteral("Copied \"word7\" to %1 as its record 11.").arg(QDir::toNativeSeparators(receiving)));
    QVERIFY(f.sv().prompter.messages.isEmpty());
    // After a copy the home file is held and names the active file. The test of the empty file
    // expects the opposite, because there the copy ends before the chooser is shown.
    QVERIFY(s.HomeFileHeld);
    QCOMPARE(s.HomeFilePath, f.path(QStringLiteral("Active.vdb")));
    // The chooser's other effects stay: the directory is the receiving file's.
    QCOMPARE(s.ActiveDirectory, QDir::toNativeSeparators(f.path(QStringLiteral("other")) + QLatin1Char('/')));
    // The receiving file now has eleven records, but the tables still belong to the active file:
    // ten records, with the seventh on display.
    QCOMPARE(s.RecordCount, 10);
    QCOMPARE(s.CurrentRecord, 7);
    QCOMPARE(recordBytes(s.RecordTable[7]), entry);
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

// A file that does not exist yet is created with its first record, the header's place, as 126 zero
// bytes. The entry becomes record 2, which makes 252 bytes.
void FileUtilTest::copyIntoNewFileLeavesZeroHeader() {
    Form f;
    showActive(f, 4);
    const QString receiving = f.path(QStringLiteral("Fresh.vdb"));
    ChooserStandIn chooser(f);
    chooser.answers = {receiving};
    f.click("cmdTransfer");
    const QByteArray now = Fixtures::readFile(receiving);
    QCOMPARE(now.size(), 252);
    QCOMPARE(now.left(126), QByteArray(126, '\0'));
    QCOMPARE(now.mid(126), recordBytes(f.state().RecordTable[4]));
}

// No row ends in exactly ".vdb": two differ in case, one has the letters followed by another
// extension and one has no extension.
void FileUtilTest::receivingNameMustEndInLowerCaseVdb_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("upper case") << "WORDS.VDB";
    QTest::newRow("mixed case") << "words.Vdb";
    QTest::newRow("other extension") << "words.vdb.bak";
    QTest::newRow("no extension") << "words";
}

// A refused name leads to one message and a second showing of the chooser, whose answer is then
// used. The refused file exists beforehand, so the test can also see that its bytes are left
// alone.
void FileUtilTest::receivingNameMustEndInLowerCaseVdb() {
    QFETCH(QString, name);
    Form f;
    showActive(f, 3);
    const QString refused = f.path(name);
    Fixtures::writeFile(refused, Fixtures::bytesOf(Fixtures::numberedFile(1)));
    const QByteArray before = Fixtures::readFile(refused);
    const QString good = f.path(QStringLiteral("good.vdb"));
    ChooserStandIn chooser(f);
    chooser.answers = {refused, good};
    // The reply is queued before the click, because the message comes up while that click is still
    // being handled.
    f.sv().prompter.answer(Prompter::Answer::Ok);

    f.click("cmdTransfer");

    QCOMPARE(chooser.runs, 2);
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& m = f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Receiving file must have a VDB extention"));
    QCOMPARE(m.title, QStringLiteral("Select or Create a VDB file"));
    QCOMPARE(m.icon, Prompter::Icon::Exclamation);
    QCOMPARE(m.buttons, Prompter::Buttons::Ok);
    QCOMPARE(Fixtures::readFile(refused), before);
    // good.vdb did not exist, so the entry follows a header of 126 bytes.
    QCOMPARE(Fixtures::readFile(good).mid(126), recordBytes(f.state().RecordTable[3]));
    QCOMPARE(f.state().ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
}

// The second row cancels at the second showing, when the first has already changed the selected
// file.
void FileUtilTest::cancelledChooserWritesNothing_data() {
    QTest::addColumn<bool>("afterRefusal");
    QTest::newRow("at once") << false;
    QTest::newRow("after a refused name") << true;
}

// Cancel has to end the copy without writing and with the active file named again, whether or not
// a name was refused before it.
void FileUtilTest::cancelledChooserWritesNothing() {
    QFETCH(bool, afterRefusal);
    Form f;
    showActive(f, 5);
    const QByteArray active = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    ChooserStandIn chooser(f);
    if (afterRefusal) {
        // The upper-case ending gets this name refused. No such file is made beforehand, so its
        // absence at the end shows that the refusal created nothing.
        chooser.answers.push_back(f.path(QStringLiteral("X.VDB")));
        f.sv().prompter.answer(Prompter::Answer::Ok);
    }
    chooser.answers.push_back(std::nullopt);

    f.click("cmdTransfer");

    // Cancel at once means one run and no message; Cancel after a refusal means two runs and one
    // message.
    QCOMPARE(chooser.runs, afterRefusal ? 2 : 1);
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Active.vdb"))), active);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("X.VDB"))));
    QCOMPARE(f.state().ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(f.state().ActiveFileName, QStringLiteral("Active.vdb"));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    QCOMPARE(f.sv().prompter.messages.size(), afterRefusal ? 1 : 0);
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

// The second copy starts from the state that the first one left. Had the first kept its receiving
// file as the active or home file, the second would return to the wrong name.
void FileUtilTest::twoCopiesInARow() {
    Form f;
    showActive(f, 2);
    const QString first = f.path(QStringLiteral("one.vdb"));
    const QString second = f.path(QStringLiteral("two.vdb"));
    // Two entries and a header make three records, so the copy becomes the fourth and starts at
    // offset 3 * 126 = 378.
    Fixtures::writeFile(second, Fixtures::bytesOf(Fixtures::numberedFile(2)));
    ChooserStandIn chooser(f);
    chooser.answers = {first, second};

    f.click("cmdTransfer");
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    // The number changes without a new showRecord; the copy is expected to take the entry from the
    // table at CurrentRecord.
    f.state().CurrentRecord = 9;
    f.click("cmdTransfer");

    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    QCOMPARE(f.state().ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(f.state().HomeFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(Fixtures::readFile(first).size(), 252);
    QCOMPARE(Fixtures::readFile(first).mid(126), recordBytes(f.state().RecordTable[2]));
    QCOMPARE(Fixtures::readFile(second).size(), 4 * 126);
    QCOMPARE(Fixtures::readFile(second).mid(3 * 126), recordBytes(f.state().RecordTable[9]));
}

// When the receiving file is the active file itself, the tables in memory have to follow the
// longer file. Otherwise the next added entry would be written over the copy.
void FileUtilTest::copyIntoActiveFileReloadsIt() {
    Form f;
    showActive(f, 6);
    // Taken by value, since the copy makes the form load the table anew.
    const VocabRecord entry = f.state().RecordTable[6];
    ChooserStandIn chooser(f);
    chooser.answers = {f.path(QStringLiteral("Active.vdb"))};

    f.click("cmdTransfer");

    const QByteArray now = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(now.size(), 11 * 126);
    QCOMPARE(now.mid(10 * 126), recordBytes(entry));
    // A reference to the live state, so the checks after the later clicks read the values of that
    // moment.
    const AppState& s = f.state();
    QCOMPARE(s.RecordCount, 11);
    // The label counts entries without the header: 11 records show as 10.
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("10"));
    VocabRecord reloaded = entry;
    // The expected record is the source entry with R1 set to 11, the slot it was loaded into. All
    // else must match, and both the table and the pool must hold it.
    reloaded.R1 = 11;
    QCOMPARE(s.RecordTable[11], reloaded);
    QCOMPARE(s.RecordPool[11], reloaded);
    QCOMPARE(f.control<QLineEdit>("txtL1")->text(), QStringLiteral("word6"));  // still the shown entry
    QVERIFY(f.control("Frame1")->isVisible());

    // An entry added now goes after the copy, not over it.
    f.click("cmdAddNewEntry");
    QTest::keyClicks(f.control<QLineEdit>("txtL1"), QStringLiteral("nuevo"));
    QTest::keyClicks(f.control<QLineEdit>("txtL21"), QStringLiteral("new"));
    QTest::keyClicks(f.control<QLineEdit>("txtPartOfSpeech"), QStringLiteral("1"));
    // Queued before cmdUpdate is clicked, because the question is asked during that click.
    f.sv().prompter.answer(Prompter::Answer::No);  // "Want to add another one?"
    f.click("cmdUpdate");
    const QByteArray added = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(added.size(), 12 * 126);
    // The copy keeps offsets 1260 to 1385 and the new entry begins at 1386, so the slice needs a
    // length here, unlike the one taken before the entry was added.
    QCOMPARE(added.mid(10 * 126, 126), recordBytes(entry));
    QCOMPARE(f.state().RecordCount, 12);
    QCOMPARE(s.ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
}

// The two rows sit on either side of the limit: 9999 records grow to 10000, and 10000 records take
// no more.
void FileUtilTest::copyIntoActiveFileMustStayLoadable_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("copied");
    QTest::newRow("9999 records take one more") << 9999 << true;
    QTest::newRow("10000 records are full") << 10000 << false;
}

// Tries a copy into the active file at the limit of what can be loaded. A refusal must come before
// anything is written, so the file, the count and the names all stay.
void FileUtilTest::copyIntoActiveFileMustStayLoadable() {
    QFETCH(int, records);
    QFETCH(bool, copied);
    Form f;
    // The header counts as a record, so `records - 1` entries give the wanted total.
    f.load(QStringLiteral("Big.vdb"), Fixtures::numberedFile(records - 1));
    f.click("cmdScroll");
    f.state().CurrentRecord = 5;
    f.window().browser().showRecord();
    const QString active = f.path(QStringLiteral("Big.vdb"));
    const QByteArray before = Fixtures::readFile(active);
    ChooserStandIn chooser(f);
    chooser.answers = {active};
    // The row that succeeds shows no message, so a reply is queued just for the row that is
    // refused.
    if (!copied)
        f.sv().prompter.answer(Prompter::Answer::Ok);

    f.click("cmdTransfer");

    QCOMPARE(f.sv().prompter.unexpected, 0);
    if (copied) {
        QCOMPARE(Fixtures::readFile(active).size(), (records + 1) * 126);
        QCOMPARE(f.state().RecordCount, records + 1);
        QVERIFY(f.sv().prompter.messages.isEmpty());
        // The remaining checks are about the refusal.
        return;
    }
    // One more record could not be loaded, and the tables would no longer match the file.
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const QString text = f.sv().prompter.messages[0].text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(active)), qPrintable(text));
    QCOMPARE(Fixtures::readFile(active), before);
    QCOMPARE(f.state().RecordCount, records);
    QCOMPARE(f.state().ActiveFilePath, active);
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Big.vdb"));
}

// The number tells the test what to prepare under the name: zero or more is a file of that many
// records, -1 is nothing at all, and -2 is a folder.
void FileUtilTest::receivingFileFailuresAreReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("records");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full") << "Full.vdb" << qint64{32767} << "full";
    QTest::newRow("missing folder") << "nowhere/To.vdb" << qint64{-1} << "";
    QTest::newRow("a folder") << "Folder.vdb" << qint64{-2} << "folder";
}

// Each row makes the copy fail for another cause and expects a single message with the path of the
// receiving file, while the active file and its name stay as they were.
void FileUtilTest::receivingFileFailuresAreReported() {
    QFETCH(QString, name);
    QFETCH(qint64, records);
    QFETCH(QString, reason);
    Form f;
    showActive(f, 3);
    const QString receiving = f.path(name);
    if (records >= 0) {
        QFile file(receiving);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length alone is set, 32767 * 126 = 4128642 bytes in the row that uses it; no records
        // are written. The file is closed at the end of this block, before the copy opens it.
        QVERIFY(file.resize(records * 126));
    } else if (records == -2) {
        // A folder with an accepted ending gets past the check of the name, so the failure has to
        // come from the file itself.
        QVERIFY(QDir().mkpath(receiving));
    }
    const QByteArray active = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    ChooserStandIn chooser(f);
    chooser.answers = {receiving};
    f.sv().prompter.answer(Prompter::Answer::Ok);

    f.click("cmdTransfer");

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const QString text = f.sv().prompter.messages[0].text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(receiving)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // A full file must keep its length, and a missing folder must not be created on the way. The
    // row with a folder has no further check here.
    if (records >= 0)
        QCOMPARE(QFileInfo(receiving).size(), records * 126);
    else if (records == -1)
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("nowhere"))));
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Active.vdb"))), active);
    QCOMPARE(f.state().ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
}

void FileUtilTest::realChooserOkAndCancel() {
    Form f;
    showActive(f, 8);
    const QByteArray active = Fixtures::readFile(f.path(QStringLiteral("Active.vdb")));
    // On the modal chooser: a typed name and OK, or Cancel.
    QVERIFY(f.clickWithChooser("cmdTransfer", [](FileChooser& c) {
        auto* box = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        // Typed keys go into whatever the box holds, so it is emptied first.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("Kept.vdb"));
        QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdOkay")), Qt::LeftButton);
    }));
    // The bare name was typed without a folder and the file is found beside Active.vdb.
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Kept.vdb"))).mid(126), recordBytes(f.state().RecordTable[8]));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));

    QVERIFY(f.clickWithChooser("cmdTransfer", [](FileChooser& c) {
        QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    }));
    // Still a header and one entry: the cancelled second run added nothing.
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Kept.vdb"))).size(), 252);
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Active.vdb"))), active);
    QCOMPARE(f.state().ActiveFilePath, f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    QVERIFY(f.sv().prompter.messages.isEmpty());
}

// The chooser names the receiving file to every window; once the copy is done, the Hangman window
// names the file its words come from again, whether it was open before or opens after.
void FileUtilTest::hangmanNamesTheActiveFileAfterACopy() {
    Form f;
    showActive(f, 8);
    // The checks inside return from the lambda and not from the test. The test for the file at its
    // end makes sure that a copy really took place, without which the label would prove nothing.
    const auto copyTo = [&f](const QString& name) {
        QVERIFY(f.clickWithChooser("cmdTransfer", [name](FileChooser& c) {
            auto* box = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
            box->clear();
            QTest::keyClicks(box, name);
            QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdOkay")), Qt::LeftButton);
        }));
        QVERIFY(QFileInfo::exists(f.path(name)));
    };
    copyTo(QStringLiteral("Mine2.vdb"));
    // The first case: the copy is over before the Hangman window is opened.
    f.click("cmdCloseScroll");
    HangmanWindow& hangman = f.openHangman();
    QCOMPARE(hangman.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    QTest::mouseClick(hangman.control<QAbstractButton>("cmdMainMenu"), Qt::LeftButton);

    // The second case: the window exists by now but was left through its Main Menu button. The
    // browser has to be opened again because cmdCloseScroll closed it.
    f.click("cmdScroll");
    copyTo(QStringLiteral("Mine3.vdb"));
    // Read without opening the window again, so the name must have been put right by the copy
    // itself.
    QCOMPARE(hangman.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Active.vdb"));
}

// With a header as its one record, the file puts CurrentRecord at 2 while no slot 2 was loaded.
// The copy must stop with a message before it shows the chooser or holds the home file.
void FileUtilTest::nothingToCopyInAnEmptyFile() {
    Form f;
    f.load(QStringLiteral("Empty.vdb"), {Fixtures::header(QStringLiteral("Only"), QStringLiteral("a header"))});
    f.click("cmdScroll");
    QCOMPARE(f.state().CurrentRecord, 2);  // past the last record: no entry of this file
    ChooserStandIn chooser(f);
    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.click("cmdTransfer");
    QCOMPARE(chooser.runs, 0);
    QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("There is no entry on display to copy.")});
    QVERIFY(!f.state().HomeFileHeld);
    QCOMPARE(Fixtures::readFile(f.path(QStringLiteral("Empty.vdb"))).size(), 126);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(FileUtilTest)
#include "test_fileutil.moc"
