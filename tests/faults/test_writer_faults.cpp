// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the program, failing at each step it takes: the message names the file and the
// reason, and every file afterwards is as it was or completely written.

#include "FaultSetup.h"
#include "Fixtures.h"
#include "PickerDriver.h"
#include "Typing.h"
#include "core/CodePage.h"
#include "core/FaultInjection.h"
#include "core/FieldText.h"
#include "core/RecordDeletion.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using FaultSetup::folderEntries;
using Fixtures::box;
using Fixtures::Form;
using Answer = Prompter::Answer;
using Step = VdbFile::Step;

namespace {

QString noSuchFile() {
    return QStringLiteral("No such file or directory");
}
QString isFolder() {
    return QStringLiteral("It is a folder, not a file.");
}
QString noLongerExists() {
    return QStringLiteral("no longer exists");
}
QString notOrdinary() {
    return QStringLiteral("It is not an ordinary file.");
}

// The first warning shown names the file and gives the reason; no success question followed it.
void verifyReported(const ScriptedPrompter& p, const QString& path, const QString& reason) {
    const QStringList texts = p.texts();
    qsizetype warning = -1;
    for (qsizetype i = 0; i < p.messages.size() && warning < 0; ++i)
        if (p.messages[i].icon == Prompter::Icon::Exclamation)
            warning = i;
    QVERIFY2(warning >= 0, qPrintable(texts.join('|')));
    const QString& text = texts[warning];
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    for (const QString& t : texts) QVERIFY2(!t.startsWith(QStringLiteral("Want to")), qPrintable(t));
}

// The window shows the record the tables hold.
void verifyScreenMatchesTables(Form& f) {
    const AppState& s = f.state();
    QVERIFY(s.CurrentRecord >= 1);
    // A file without entries shows empty boxes for record 2.
    const QString shown = s.CurrentRecord <= s.RecordCount
                              ? FieldText::trimBlanks(CodePage::decodeField(s.RecordTable[s.CurrentRecord].L1))
                              : QString();
    QCOMPARE(box(f, "txtL1")->text(), shown);
}

// `renames`: the writer replaces the whole file (and so makes it again when it went away).
void addRows(bool renames) {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<QString>("reason");
    const QString injected = FaultSetup::injectedReason();
    // A file gone is not written at all: the user is asked whether to write the held entries back.
    QTest::newRow("missing folder, open") << Way::MissingFolder << Step::Open << qint64{0} << noLongerExists();
    QTest::newRow("folder in place, open") << Way::FolderInPlace << Step::Open << qint64{0} << isFolder();
    QTest::newRow("missing file, open") << Way::MissingFile << Step::Open << qint64{0} << noLongerExists();
    // A device or a pipe in the file's place is never written: a rewrite would put a temporary file beside
    // the device, a record would go into it and be lost.
    QTest::newRow("full device") << Way::FullDevice << Step::Open << qint64{0} << notOrdinary();
    QTest::newRow("link to /dev/zero") << Way::ZeroDevice << Step::Open << qint64{0} << notOrdinary();
    QTest::newRow("named pipe") << Way::Fifo << Step::Open << qint64{0} << notOrdinary();
    QTest::newRow("injected, open") << Way::Injected << Step::Open << qint64{0} << injected;
    // A check that cannot read the file lets nothing through: a rewrite would undo what it could not see.
    QTest::newRow("injected, check") << Way::Injected << Step::Check << qint64{0} << injected;
    QTest::newRow("injected, write") << Way::Injected << Step::Write << qint64{0} << injected;
    QTest::newRow("injected, short write") << Way::Injected << Step::Write << qint64{61} << injected;
    QTest::newRow("injected, flush") << Way::Injected << Step::Flush << qint64{0} << injected;
    if (renames)
        QTest::newRow("injected, rename") << Way::Injected << Step::Rename << qint64{0} << injected;
}

}  // namespace

class WriterFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void finishAdd_data() { addRows(false); }
    void finishAdd();
    void confirmEdit_data() { addRows(false); }
    void confirmEdit();
    void deleteEntry_data() { addRows(true); }
    void deleteEntry();
    void relearnFile_data();
    void relearnFile();
    void copyEntry_data();
    void copyEntry();
    void combine_data();
    void combine();
    void folderFlushFails_data();
    void folderFlushFails();

private:
    // What finishAdd, confirmEdit and deleteEntry share: a file of four records in a folder of its
    // own, loaded and on display at record 3, broken as the row says just before `act` runs. `typed`:
    // the key word typed into the boxes, which a failed write leaves on display.
    void runBrowserWriter(const std::function<void(Form&)>& prepare, const std::function<void(Form&)>& act,
                          const QString& typed = {});
};

void WriterFaultsTest::runBrowserWriter(const std::function<void(Form&)>& prepare,
                                        const std::function<void(Form&)>& act, const QString& typed) {
    QFETCH(Way, way);
    QFETCH(Step, step);
    QFETCH(qint64, shortWrite);
    QFETCH(QString, reason);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");

    Form f;
    QVERIFY(QDir(f.path(".")).mkdir("sub"));
    const QString file = f.path("sub/words.vdb");
    const QByteArray before = Fixtures::bytesOf(Fixtures::numberedFile(3));
    Fixtures::writeFile(file, before);
    QVERIFY(f.loadPath(file));
    f.click("cmdScroll");
    f.click("cmdShowNext");
    QCOMPARE(f.state().CurrentRecord, 3);
    const std::vector<VocabRecord> tablesBefore(f.state().RecordTable.begin(), f.state().RecordTable.begin() + 5);
    prepare(f);
    FaultSetup::breakFile(way, file);
    {
        const auto fault = FaultSetup::inject(way, step, 0, shortWrite);
        act(f);
        if (fault)
            QCOMPARE(fault->failed(), 1);
    }

    verifyReported(f.sv().prompter, file, reason);
    if (way == Way::MissingFile || way == Way::MissingFolder) {
        // Asked, answered No: nothing made again, nothing dropped; the boxes keep what was typed.
        FaultSetup::verifyBrokenFileUntouched(way, file);
        QCOMPARE(f.state().RecordCount, 4);
        QVERIFY(std::equal(tablesBefore.begin(), tablesBefore.end(), f.state().RecordTable.begin()));
        QCOMPARE(f.sv().prompter.messages.last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(folderEntries(f.path(".")), way == Way::MissingFolder ? QStringList{} : QStringList{"sub"});
        return;
    } else if (way == Way::Injected) {
        QCOMPARE(Fixtures::readFile(file), before);
        QCOMPARE(folderEntries(f.path("sub")), QStringList{"words.vdb"});
        FaultSetup::verifyTablesMatch(f.state(), before);
    } else {
        FaultSetup::verifyBrokenFileUntouched(way, file);
        // The reload failed as well, so the tables stay as the file was loaded.
        QCOMPARE(f.state().RecordCount, 4);
        QVERIFY(std::equal(tablesBefore.begin(), tablesBefore.end(), f.state().RecordTable.begin()));
    }
    QCOMPARE(folderEntries(f.path(".")), way == Way::MissingFolder ? QStringList{} : QStringList{"sub"});
    if (typed.isEmpty())
        verifyScreenMatchesTables(f);
    else
        QCOMPARE(box(f, "txtL1")->text(), typed);
}

void WriterFaultsTest::finishAdd() {
    runBrowserWriter(
        [](Form& f) {
            f.click("cmdAddNewEntry");
            typeText(box(f, "txtL1"), QStringLiteral("nuevo"));
            typeText(box(f, "txtL21"), QStringLiteral("new"));
        },
        [](Form& f) { f.click("cmdUpdate"); }, QStringLiteral("nuevo"));
}

void WriterFaultsTest::confirmEdit() {
    runBrowserWriter(
        [](Form& f) {
            f.click("cmdEditEntry");
            clearBox(box(f, "txtL1"));
            typeText(box(f, "txtL1"), QStringLiteral("cambiado"));
        },
        [](Form& f) { f.click("cmdCorrectRecord"); }, QStringLiteral("cambiado"));
}

void WriterFaultsTest::deleteEntry() {
    runBrowserWriter([](Form&) {},
                     [](Form& f) {
                         f.sv().prompter.answer(Answer::Yes);
                         f.click("cmdDeleteEntry");
                     });
}

void WriterFaultsTest::relearnFile_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("passes");  // arrivals at the step that still succeed
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<std::optional<QByteArray>>("before");  // the relearn file, if there is one
    QTest::addColumn<bool>("retry");                        // OK at the drive message with the fault gone, else Cancel
    QTest::addColumn<QString>("reason");

    const std::optional<QByteArray> none;
    const std::optional<QByteArray> twoRecords =
        Fixtures::bytesOf({Fixtures::relearnHeader(), Fixtures::record(QStringLiteral("gato"), QStringLiteral("cat"))});
    // An empty file gets the header first. (One ending in a part record is refused untouched.)
    const std::optional<QByteArray> emptyFile = QByteArray();
    const QString injected = FaultSetup::injectedReason();

    QTest::newRow("missing folder, open")
        << Way::MissingFolder << Step::Open << 0 << qint64{0} << none << false << noSuchFile();
    QTest::newRow("folder in place, open")
        << Way::FolderInPlace << Step::Open << 0 << qint64{0} << none << false << isFolder();
    QTest::newRow("full device") << Way::FullDevice << Step::Open << 0 << qint64{0} << none << false << notOrdinary();
    QTest::newRow("named pipe") << Way::Fifo << Step::Open << 0 << qint64{0} << none << false << notOrdinary();
    for (bool retry : {false, true}) {
        const char* end = retry ? ", then OK" : ", then Cancel";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromLatin1(name) + end));
        };
        row("injected, open, new file") << Way::Injected << Step::Open << 0 << qint64{0} << none << retry << injected;
        row("injected, short write of the header")
            << Way::Injected << Step::Write << 0 << qint64{70} << none << retry << injected;
        // The whole save is one write: these end inside the second entry.
        row("injected, short write into the second entry, new file")
            << Way::Injected << Step::Write << 0 << qint64{2 * 126 + 5} << none << retry << injected;
        row("injected, short write into the second entry, two records")
            << Way::Injected << Step::Write << 0 << qint64{3 * 126 + 125} << twoRecords << retry << injected;
        row("injected, short write into the second entry, empty file")
            << Way::Injected << Step::Write << 0 << qint64{2 * 126 + 40} << emptyFile << retry << injected;
        row("injected, flush, two records")
            << Way::Injected << Step::Flush << 0 << qint64{0} << twoRecords << retry << injected;
        row("injected, rename, new file")
            << Way::Injected << Step::Rename << 0 << qint64{0} << none << retry << injected;
        row("injected, rename, two records")
            << Way::Injected << Step::Rename << 0 << qint64{0} << twoRecords << retry << injected;
    }
}

void WriterFaultsTest::relearnFile() {
    QFETCH(Way, way);
    QFETCH(Step, step);
    QFETCH(int, passes);
    QFETCH(qint64, shortWrite);
    QFETCH(std::optional<QByteArray>, before);
    QFETCH(bool, retry);
    QFETCH(QString, reason);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");

    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    AppState& s = f.state();
    s.MissedWords[1] = s.RecordTable[3];
    s.MissedWords[2] = s.RecordTable[5];
    s.MissedWords[2].R2 = 2;
    s.MissedCount = 2;
    QVERIFY(QDir(f.path(".")).mkdir("relearn"));
    s.ActiveDirectory = QDir::toNativeSeparators(f.path("relearn/"));
    const QString relearn = f.path("relearn/Relearn.vdb");
    if (before)
        Fixtures::writeFile(relearn, *before);
    FaultSetup::breakFile(way, relearn);

    auto& p = f.sv().prompter;
    // Save?, "Saving to ", the failure, the drive message, and after a retry the question to quit.
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::Ok, retry ? Answer::Ok : Answer::Cancel, Answer::No}) p.answer(a);
    {
        const auto fault = FaultSetup::inject(way, step, passes, shortWrite, retry ? 1 : -1);
        f.click("cmdExit");
        if (fault)
            QCOMPARE(fault->failed(), 1);
    }

    verifyReported(p, relearn, reason);
    QCOMPARE(p.texts().at(3), QStringLiteral("Put a disk in Drive A: and start over"));
    QCOMPARE(p.unexpected, 0);
    FaultSetup::verifyBrokenFileUntouched(way, relearn);
    QCOMPARE(folderEntries(f.path(".")),
             way == Way::MissingFolder ? QStringList{"words.vdb"} : (QStringList{"relearn", "words.vdb"}));
    if (way != Way::Injected) {
        QCOMPARE(s.MissedCount, std::int16_t{2});
        return;
    }
    if (retry) {
        // Completely written: the records as they were (a part record gives way to the header), then both entries.
        const QByteArray kept = before && VdbFile::roundedRecords(before->size()) > 0
                                    ? *before
                                    : Fixtures::bytesOf({Fixtures::relearnHeader()});
        QCOMPARE(Fixtures::readFile(relearn), kept + Fixtures::missedBytes(s, 2));
        QCOMPARE(p.texts().last(), QStringLiteral("Really want to quit"));
        QCOMPARE(s.MissedCount, std::int16_t{0});
    } else {
        // As it was: the missed words are still counted, so none of them may be in the file yet.
        if (before)
            QCOMPARE(Fixtures::readFile(relearn), *before);
        else
            QVERIFY(!QFileInfo::exists(relearn));
        QCOMPARE(p.messages.size(), 4);
        QCOMPARE(s.MissedCount, std::int16_t{2});
    }
}

void WriterFaultsTest::copyEntry_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<bool>("exists");  // the receiving file is there before the copy
    QTest::addColumn<QString>("reason");
    const QString injected = FaultSetup::injectedReason();
    QTest::newRow("missing folder, open") << Way::MissingFolder << Step::Open << qint64{0} << false << noSuchFile();
    QTest::newRow("folder in place, open") << Way::FolderInPlace << Step::Open << qint64{0} << false << isFolder();
    QTest::newRow("full device") << Way::FullDevice << Step::Open << qint64{0} << false << notOrdinary();
    QTest::newRow("named pipe") << Way::Fifo << Step::Open << qint64{0} << false << notOrdinary();
    for (bool exists : {true, false}) {
        const QString file = exists ? QStringLiteral(", file there") : QStringLiteral(", new file");
        QTest::newRow(qPrintable("injected, open" + file))
            << Way::Injected << Step::Open << qint64{0} << exists << injected;
        QTest::newRow(qPrintable("injected, short write" + file))
            << Way::Injected << Step::Write << qint64{90} << exists << injected;
        QTest::newRow(qPrintable("injected, flush" + file))
            << Way::Injected << Step::Flush << qint64{0} << exists << injected;
    }
    // A new receiving file is written whole beside its name first.
    QTest::newRow("injected, rename, new file") << Way::Injected << Step::Rename << qint64{0} << false << injected;
}

void WriterFaultsTest::copyEntry() {
    QFETCH(Way, way);
    QFETCH(Step, step);
    QFETCH(qint64, shortWrite);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");

    Form f;
    f.load(QStringLiteral("Active.vdb"), Fixtures::numberedFile(4));
    const QString active = f.path("Active.vdb");
    const QByteArray activeBefore = Fixtures::readFile(active);
    f.click("cmdScroll");
    f.click("cmdShowNext");
    QVERIFY(QDir(f.path(".")).mkdir("sub"));
    const QString receiving = f.path("sub/To.vdb");
    const QByteArray before = Fixtures::bytesOf({Fixtures::header(QStringLiteral("To")), Fixtures::record("uno")});
    if (exists)
        Fixtures::writeFile(receiving, before);
    FaultSetup::breakFile(way, receiving);
    // The chooser's OK on the receiving file.
    f.window().fileUtilities().copyEntry().runChooser = [&f, receiving] { f.select(receiving); };
    {
        const auto fault = FaultSetup::inject(way, step, 0, shortWrite);
        f.click("cmdTransfer");
        if (fault)
            QCOMPARE(fault->failed(), 1);
    }

    verifyReported(f.sv().prompter, receiving, reason);
    FaultSetup::verifyBrokenFileUntouched(way, receiving);
    if (way == Way::Injected) {
        if (exists)
            QCOMPARE(Fixtures::readFile(receiving), before);
        else
            QVERIFY(!QFileInfo::exists(receiving));
        QCOMPARE(folderEntries(f.path("sub")), exists ? QStringList{"To.vdb"} : QStringList{});
    }
    // The home file is active again, untouched, and the tables hold it.
    QCOMPARE(f.state().ActiveFilePath, active);
    QCOMPARE(Fixtures::readFile(active), activeBefore);
    FaultSetup::verifyTablesMatch(f.state(), activeBefore);
    QCOMPARE(folderEntries(f.path(".")),
             way == Way::MissingFolder ? QStringList{"Active.vdb"} : (QStringList{"Active.vdb", "sub"}));
}

void WriterFaultsTest::combine_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<bool>("exists");  // a file of the combined file's name is there before
    QTest::addColumn<QString>("reason");
    const QString injected = FaultSetup::injectedReason();
    QTest::newRow("missing folder, open") << Way::MissingFolder << Step::Open << qint64{0} << false << noSuchFile();
    QTest::newRow("folder in place, open") << Way::FolderInPlace << Step::Open << qint64{0} << false << isFolder();
    QTest::newRow("full device, open") << Way::FullDevice << Step::Open << qint64{0} << false
                                       << QStringLiteral("It is not an ordinary file.");
    for (bool exists : {true, false}) {
        const QString file = exists ? QStringLiteral(", old file") : QStringLiteral(", new file");
        QTest::newRow(qPrintable("injected, open" + file))
            << Way::Injected << Step::Open << qint64{0} << exists << injected;
        QTest::newRow(qPrintable("injected, short write" + file))
            << Way::Injected << Step::Write << qint64{500} << exists << injected;
        QTest::newRow(qPrintable("injected, flush" + file))
            << Way::Injected << Step::Flush << qint64{0} << exists << injected;
        QTest::newRow(qPrintable("injected, rename" + file))
            << Way::Injected << Step::Rename << qint64{0} << exists << injected;
    }
}

void WriterFaultsTest::combine() {
    QFETCH(Way, way);
    QFETCH(Step, step);
    QFETCH(qint64, shortWrite);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");

    Form f;
    f.load(QStringLiteral("Active.vdb"), Fixtures::numberedFile(3));
    const QByteArray activeBefore = Fixtures::readFile(f.path("Active.vdb"));
    const QByteArray a = Fixtures::bytesOf(Fixtures::numberedFile(2));
    const QByteArray b = Fixtures::bytesOf(Fixtures::numberedFile(4));
    Fixtures::writeFile(f.path("A.vdb"), a);
    Fixtures::writeFile(f.path("B.vdb"), b);
    QVERIFY(QDir(f.path(".")).mkdir("sub"));
    const QString target = f.path("sub/Both.vdb");
    const QByteArray before = Fixtures::bytesOf({Fixtures::header(QStringLiteral("Old"))});
    if (exists)
        Fixtures::writeFile(target, before);
    f.click("cmdScroll");

    f.click("cmdConcantenate");
    CombineWindow* w = f.window().fileUtilities().combineWindow();
    QVERIFY(w);
    PickerDriver picks(f.window().fileUtilities().picker());
    picks.actions = {PickerDriver::typed(f.path("A.vdb")), PickerDriver::typed(f.path("B.vdb"))};
    f.sv().prompter.type(QStringLiteral("Both.vdb"));
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdGetAFile")), Qt::LeftButton);
    auto* targetBox = w->findChild<QLineEdit*>(QStringLiteral("txtListTarget"));
    QVERIFY(targetBox && targetBox->isVisible());
    targetBox->clear();
    QTest::keyClicks(targetBox, target);
    FaultSetup::breakFile(way, target);
    auto& p = f.sv().prompter;
    p.answer(Answer::Ok);
    p.answer(Answer::Cancel);  // at "Can't locate file"
    {
        const auto fault = FaultSetup::inject(way, step, 0, shortWrite);
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        if (fault)
            QCOMPARE(fault->failed(), 1);
    }

    verifyReported(p, target, reason);
    QCOMPARE(p.texts().mid(1), QStringList{QStringLiteral("Can't locate file")});
    FaultSetup::verifyBrokenFileUntouched(way, target);
    if (way == Way::Injected) {
        if (exists)
            QCOMPARE(Fixtures::readFile(target), before);
        else
            QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(folderEntries(f.path("sub")), exists ? QStringList{"Both.vdb"} : QStringList{});
    }
    // The sources and the active file are as they were.
    QCOMPARE(Fixtures::readFile(f.path("A.vdb")), a);
    QCOMPARE(Fixtures::readFile(f.path("B.vdb")), b);
    QCOMPARE(Fixtures::readFile(f.path("Active.vdb")), activeBefore);
    FaultSetup::verifyTablesMatch(f.state(), activeBefore);
    QCOMPARE(folderEntries(f.path(".")), way == Way::MissingFolder
                                             ? (QStringList{"A.vdb", "Active.vdb", "B.vdb"})
                                             : (QStringList{"A.vdb", "Active.vdb", "B.vdb", "sub"}));
}

// The folder's flush failing after a file was renamed or made in it: the change is there, but the disk
// did not confirm it, so it is not reported done: the warning names the file and the reason, and nothing
// goes on as though it were safe (no success question, no offer to erase the combined files' sources).
void WriterFaultsTest::folderFlushFails_data() {
    QTest::addColumn<QString>("writer");
    for (const char* w : {"delete", "edit", "relearn, new file", "relearn, file there", "copy, new file",
                          "combine, new file", "combine, over a file"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void WriterFaultsTest::folderFlushFails() {
    QFETCH(QString, writer);
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    auto& p = f.sv().prompter;
    // The exit is taken from the main menu, every other writer from the browser on record 3.
    if (!writer.startsWith(QStringLiteral("relearn"))) {
        f.click("cmdScroll");
        f.click("cmdShowNext");
    }
    QString written = f.path("words.vdb");
    QByteArray expected;
    std::function<void()> act;
    if (writer == "delete") {
        expected = RecordDeletion::remainingBytes(f.state().RecordTable, f.state().RecordCount, 3);
        act = [&] {
            p.answer(Answer::Yes);
            f.click("cmdDeleteEntry");
        };
    } else if (writer == "edit") {
        act = [&] {
            f.click("cmdEditEntry");
            box(f, "txtL21")->setText(QStringLiteral("cambiado"));
            f.click("cmdCorrectRecord");
        };
    } else if (writer.startsWith(QStringLiteral("relearn"))) {
        written = f.path("Relearn.vdb");
        if (writer.endsWith(QStringLiteral("there")))
            Fixtures::writeFile(written, Fixtures::bytesOf({Fixtures::relearnHeader()}));
        AppState& s = f.state();
        s.MissedWords[1] = s.RecordTable[2];
        s.MissedCount = 1;
        expected = Fixtures::bytesOf({Fixtures::relearnHeader()}) + Fixtures::missedBytes(s, 1);
        act = [&] {
            p.answer(Answer::Yes);  // save?
            p.answer(Answer::Ok);   // "Saving to"
            f.click("cmdExit");
        };
    } else if (writer == "copy, new file") {
        written = f.path("To.vdb");
        expected = Fixtures::bytesOf({VocabRecord{}}) + QByteArray(f.state().RecordTable[3].bytes().data(), 126);
        f.window().fileUtilities().copyEntry().runChooser = [&f, written] { f.select(written); };
        act = [&] { f.click("cmdTransfer"); };
    } else {
        written = f.path("Both.vdb");
        if (writer.endsWith(QStringLiteral("over a file")))
            Fixtures::writeFile(written, Fixtures::bytesOf({Fixtures::header(QStringLiteral("Old"))}));
        const QByteArray a = Fixtures::bytesOf(Fixtures::numberedFile(1));
        const QByteArray b = Fixtures::bytesOf(Fixtures::numberedFile(2));
        Fixtures::writeFile(f.path("A.vdb"), a);
        Fixtures::writeFile(f.path("B.vdb"), b);
        expected = a + b;
        act = [&] {
            f.click("cmdConcantenate");
            CombineWindow* w = f.window().fileUtilities().combineWindow();
            QVERIFY(w);
            PickerDriver picks(f.window().fileUtilities().picker());
            picks.actions = {PickerDriver::typed(f.path("A.vdb")), PickerDriver::typed(f.path("B.vdb"))};
            p.type(QStringLiteral("Both.vdb"));
            if (QFileInfo::exists(written))
                p.answer(Answer::Yes);  // overwrite?
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdGetAFile")), Qt::LeftButton);
            auto* target = w->findChild<QLineEdit*>(QStringLiteral("txtListTarget"));
            QVERIFY(target && target->isVisible());
            target->setText(written);
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        };
    }
    p.clear();
    {
        VdbFile::FaultInjection fault(Step::FolderFlush, FaultSetup::injectedReason());
        act();
        QCOMPARE(fault.failed(), 1);
    }
    verifyReported(p, written, FaultSetup::injectedReason());
    for (const QString& t : p.texts()) {
        QVERIFY2(!t.startsWith(QStringLiteral("Want to")), qPrintable(t));
        QVERIFY2(!t.startsWith(QStringLiteral("Put a disk")), qPrintable(t));
    }
    // The change is in the file, and a retry would not make it twice.
    if (!expected.isEmpty())
        QCOMPARE(Fixtures::readFile(written), expected);
    else
        QCOMPARE(FieldText::trimBlanks(CodePage::decodeField(VdbFile::recordAt(Fixtures::readFile(written), 3).L21)),
                 QStringLiteral("cambiado"));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    FaultSetup::verifyTablesMatch(f.state(), Fixtures::readFile(f.path("words.vdb")));
}

QTEST_MAIN(WriterFaultsTest)
#include "test_writer_faults.moc"
