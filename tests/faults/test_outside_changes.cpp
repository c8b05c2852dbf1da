// SPDX-License-Identifier: GPL-3.0-or-later
// The active file changed, replaced or removed by someone else between two user actions (another
// running copy of the program, another program), files that end in a part record, text that never
// passed the boxes' validator, and a full file system: every writer writes nothing it must not, says
// why, and loses nothing it held.

#include "FaultSetup.h"
#include "Fixtures.h"
#include "PickerDriver.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/LockedFile.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Fixtures::box;
using Fixtures::Form;
using Answer = Prompter::Answer;

namespace {

constexpr qsizetype kRecord = static_cast<qsizetype>(VocabRecord::Size);

QString changedMessage(const QString& path) {
    return QStringLiteral(
               "%1 was changed by another program since it was loaded; it has been loaded again. Your "
               "change was not saved.")
        .arg(QDir::toNativeSeparators(path));
}

QString goneQuestion(const QString& path, int entries) {
    return QStringLiteral(
               "%1 no longer exists: another program removed it since it was loaded. Your change was "
               "not saved.\n\nWrite the %2 entries this program holds back to it?")
        .arg(QDir::toNativeSeparators(path))
        .arg(entries);
}

QString racedMessage(const QString& path) {
    return QStringLiteral(
               "%1 was changed by another program while your change was being written; it has been loaded "
               "again. Your change was not saved.")
        .arg(QDir::toNativeSeparators(path));
}

QString partRecordMessage(const QString& path, qint64 length) {
    return QStringLiteral(
               "%1 is %2 bytes long, not a whole number of 126-byte records: its last bytes are not part "
               "of any entry, and a write could cover them. Nothing was written.")
        .arg(QDir::toNativeSeparators(path))
        .arg(length);
}

// The key words of a file's records, in order (the header's title first).
QStringList keyWords(const QByteArray& bytes) {
    QStringList out;
    for (qsizetype n = 1; (n - 1) * kRecord < bytes.size(); ++n)
        out << FieldText::trimBlanks(CodePage::decodeField(VdbFile::recordAt(bytes, n).L1));
    return out;
}

// One writer of the active file, as a user works it: `prepare` brings up what is to be saved (typed
// boxes, a record on display), `commit` is the click that writes, and `answers` are the replies a
// successful write is asked for. `effect` maps the file's key words before to those after it.
struct Writer {
    std::function<void(Form&)> prepare;
    std::function<void(Form&)> commit;
    std::vector<Answer> answers;
    std::function<QStringList(QStringList)> effect;
    bool keepsTyping = false;  // the boxes hold typed text that a refused write must leave there
    bool again = true;         // a second commit after the refusal is what a user would do
};

enum class Op { Add, Edit, Delete, Copy, Combine, Relearn };

// The writers act on record 3 of a file loaded from `file`.
Writer writer(Op op, const QString& file) {
    switch (op) {
        case Op::Add:
            return {[](Form& f) {
                        f.click("cmdScroll");
                        f.click("cmdAddNewEntry");
                        box(f, "txtL1")->setText(QStringLiteral("nuevo"));
                        box(f, "txtL21")->setText(QStringLiteral("new"));
                    },
                    [](Form& f) { f.click("cmdUpdate"); },
                    {Answer::No},
                    [](QStringList words) {
                        words << QStringLiteral("nuevo");
                        return words;
                    },
                    true};
        case Op::Edit:
            return {[](Form& f) {
                        f.click("cmdScroll");
                        f.click("cmdShowNext");
                        f.click("cmdEditEntry");
                        box(f, "txtL1")->setText(QStringLiteral("cambiado"));
                    },
                    [](Form& f) { f.click("cmdCorrectRecord"); },
                    {Answer::No},
                    [](QStringList words) {
                        words[2] = QStringLiteral("cambiado");
                        return words;
                    },
                    true};
        case Op::Delete:
            return {[](Form& f) {
                        f.click("cmdScroll");
                        f.click("cmdShowNext");
                    },
                    [](Form& f) {
                        f.sv().prompter.answers.push_front(Answer::Yes);
                        f.click("cmdDeleteEntry");
                    },
                    {},
                    [](QStringList words) {
                        words.removeAt(2);
                        return words;
                    }};
        case Op::Copy:
            return {[file](Form& f) {
                        f.click("cmdScroll");
                        f.click("cmdShowNext");
                        f.window().fileUtilities().copyEntry().runChooser = [&f, file] { f.select(file); };
                    },
                    [](Form& f) { f.click("cmdTransfer"); },
                    {},
                    [](QStringList words) {
                        words << words[2];
                        return words;
                    }};
        case Op::Combine:
            return {[](Form& f) {
                        Fixtures::writeFile(f.path("A.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));
                        Fixtures::writeFile(f.path("B.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
                        f.click("cmdScroll");
                    },
                    [file](Form& f) {
                        f.click("cmdConcantenate");
                        CombineWindow* w = f.window().fileUtilities().combineWindow();
                        QVERIFY(w);
                        PickerDriver picks(f.window().fileUtilities().picker());
                        picks.actions = {PickerDriver::typed(f.path("A.vdb")), PickerDriver::typed(f.path("B.vdb"))};
                        f.sv().prompter.inputs.push_front(QStringLiteral("Both.vdb"));
                        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdGetAFile")),
                                          Qt::LeftButton);
                        auto* target = w->findChild<QLineEdit*>(QStringLiteral("txtListTarget"));
                        QVERIFY(target && target->isVisible());
                        target->setText(file);
                        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
                    },
                    {Answer::No},  // erase the sources?
                    [](QStringList) {
                        return QStringList{"Numbered", "word2", "Numbered", "word2", "word3"};
                    },
                    false,
                    false};
        case Op::Relearn:
            return {[](Form& f) {
                        AppState& s = f.state();
                        s.MissedWords[1] = s.RecordTable[2];
                        s.MissedCount = 1;
                    },
                    [](Form& f) {
                        f.sv().prompter.answers.push_front(Answer::Yes);  // save the missed words?
                        f.click("cmdExit");
                    },
                    {Answer::Ok, Answer::No},  // "Saving to", and not to quit
                    [](QStringList words) {
                        words << words[1];
                        return words;
                    }};
    }
    return {};
}

const char* opName(Op op) {
    static const char* const names[] = {"add", "edit", "delete", "copy", "combine", "relearn"};
    return names[static_cast<int>(op)];
}

constexpr std::initializer_list<Op> kEveryWriter = {Op::Add, Op::Edit, Op::Delete, Op::Copy, Op::Combine, Op::Relearn};

// A row for each of `ops`, named after it.
void opRows(std::initializer_list<Op> ops) {
    QTest::addColumn<Op>("op");
    for (Op op : ops) QTest::newRow(opName(op)) << op;
}

// The file every writer row works on: a header and three entries, named Relearn.vdb so that the
// exit's save writes into it too.
QString activeName() {
    return QStringLiteral("Relearn.vdb");
}

// $XDG_RUNTIME_DIR pointed at a folder of the test's own for as long as this lives.
struct RuntimeFolder {
    QString path = QDir::tempPath() + QStringLiteral("/palabrix-mark-test");
    RuntimeFolder() {
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~RuntimeFolder() {
        qunsetenv("XDG_RUNTIME_DIR");
        QDir(path).removeRecursively();
    }
    // Where the program marks `file` as open.
    QString markOf(const QString& file) const {
        const QByteArray key =
            QCryptographicHash::hash(QFileInfo(file).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32);
        return path + QStringLiteral("/palabrix-") + QString::fromLatin1(key) + QStringLiteral(".lock");
    }
};

QString openElsewhereMessage(const QString& file) {
    return QStringLiteral(
               "%1 is open in another running copy of this program as well. It has been loaded here all "
               "the same; each copy checks the file before it writes to it, so neither writes over the "
               "other's changes.")
        .arg(QDir::toNativeSeparators(file));
}

}  // namespace

Q_DECLARE_METATYPE(Op)

class OutsideChangesTest : public QObject {
    Q_OBJECT

private slots:
    void secondCopy_data();
    void secondCopy();
    void otherProgram_data();
    void otherProgram();
    void goneFileWrittenBack_data();
    void goneFileWrittenBack();
    void partRecord_data();
    void partRecord();
    void wayOut_data();
    void wayOut();
    void copyIntoAnotherPartRecordFile();
    void relearnLinkToText();
    void textPastTheValidator_data();
    void textPastTheValidator();
    void fullFileSystem_data();
    void fullFileSystem();
    void readOnlyFileSystem_data();
    void readOnlyFileSystem();
    void openMark();
    void markTakenBackOnReload();
    void openMarkLookalikes_data();
    void openMarkLookalikes();
    void duringTheWrite_data();
    void duringTheWrite();
    void twoCopiesSaveMissedWordsAtOnce();
    void retriedEdit_data();
    void retriedEdit();
    void grownPastTheLimit();
    void longFileName_data();
    void longFileName();
    void ownerAndLinks_data();
    void ownerAndLinks();
};

// Two copies of the program on one file: B adds an entry, then A, whose tables are older, writes.
// A's first write is refused and reloads; its second goes in beside B's entry.
void OutsideChangesTest::secondCopy_data() {
    opRows(kEveryWriter);
}

void OutsideChangesTest::secondCopy() {
    QFETCH(Op, op);
    Form a;
    a.load(activeName(), Fixtures::numberedFile(3));
    const QString file = a.path(activeName());
    const Writer w = writer(op, file);
    w.prepare(a);

    Form b;
    // B is told that A has the file open, and loads it all the same.
    b.sv().prompter.answer(Answer::Ok);
    QVERIFY(b.loadPath(file));
    QCOMPARE(b.sv().prompter.texts(), QStringList{openElsewhereMessage(file)});
    b.click("cmdScroll");
    b.click("cmdAddNewEntry");
    box(b, "txtL1")->setText(QStringLiteral("deB"));
    b.sv().prompter.answer(Answer::No);
    b.click("cmdUpdate");
    QCOMPARE(b.sv().prompter.texts().last(), QStringLiteral("Want to add another one?"));
    const QByteArray afterB = Fixtures::readFile(file);
    QCOMPARE(keyWords(afterB).last(), QStringLiteral("deB"));

    auto& p = a.sv().prompter;
    p.clear();
    p.answer(Answer::Ok);
    w.commit(a);
    QVERIFY2(p.texts().contains(changedMessage(file)), qPrintable(p.texts().join('|')));
    QCOMPARE(Fixtures::readFile(file), afterB);
    Fixtures::verifyTablesMatch(a.state(), afterB);
    QCOMPARE(p.unexpected, 0);
    if (w.keepsTyping)
        QCOMPARE(box(a, "txtL1")->text(), op == Op::Add ? QStringLiteral("nuevo") : QStringLiteral("cambiado"));
    if (!w.again)
        return;

    p.clear();
    for (Answer answer : w.answers) p.answer(answer);
    w.commit(a);
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(keyWords(afterB)));
    QVERIFY(keyWords(Fixtures::readFile(file)).contains(QStringLiteral("deB")));
}

// Another program between two user actions: the change is caught whatever it is, however small;
// a file rewritten with its own bytes lets the write through.
void OutsideChangesTest::otherProgram_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("change");
    for (Op op : kEveryWriter)
        for (const char* change :
             {"truncated", "one byte, same length", "record appended", "replaced", "removed", "rewritten as it was"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(opName(op), change)))
                << op << QString::fromLatin1(change);
}

void OutsideChangesTest::otherProgram() {
    QFETCH(Op, op);
    QFETCH(QString, change);
    Form f;
    f.load(activeName(), Fixtures::numberedFile(3));
    const QString file = f.path(activeName());
    const QByteArray loaded = Fixtures::readFile(file);
    const Writer w = writer(op, file);
    w.prepare(f);
    const std::vector<VocabRecord> tablesBefore(f.state().RecordTable.begin(), f.state().RecordTable.begin() + 5);

    QByteArray outside = loaded;
    if (change == "truncated")
        outside.clear();
    else if (change == "one byte, same length")
        outside[2 * kRecord + 5] = 'X';
    else if (change == "record appended")
        outside += Fixtures::bytesOf({Fixtures::record(QStringLiteral("otro"))});
    else if (change == "replaced")
        outside = Fixtures::bytesOf(Fixtures::numberedFile(5));
    const bool removed = change == "removed";
    if (removed) {
        QVERIFY(QFile::remove(file));
    } else {
        // In place, and with the time stamp it had: only the bytes tell.
        const QDateTime stamp = QFileInfo(file).lastModified();
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(outside), outside.size());
        QVERIFY(out.flush());
        QVERIFY(out.setFileTime(stamp, QFileDevice::FileModificationTime));
        out.close();
    }

    auto& p = f.sv().prompter;
    p.clear();
    if (change == "rewritten as it was") {
        for (Answer answer : w.answers) p.answer(answer);
        w.commit(f);
        QCOMPARE(p.unexpected, 0);
        QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(keyWords(loaded)));
        return;
    }
    if (removed && op == Op::Combine) {
        // Gone already: the combined file is made under that name, as asked.
        for (Answer answer : w.answers) p.answer(answer);
        w.commit(f);
        QCOMPARE(p.unexpected, 0);
        QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect({}));
        return;
    }
    if (removed) {
        p.answer(Answer::No);
        w.commit(f);
        QCOMPARE(p.texts().last(), goneQuestion(file, 3));
        QCOMPARE(p.messages.last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(p.unexpected, 0);
        // Nothing made again, nothing dropped.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(std::equal(tablesBefore.begin(), tablesBefore.end(), f.state().RecordTable.begin()));
        QCOMPARE(f.state().RecordCount, 4);
        if (w.keepsTyping)
            QVERIFY(!box(f, "txtL1")->text().startsWith(QStringLiteral("word")));
        return;
    }
    p.answer(Answer::Ok);
    w.commit(f);
    QCOMPARE(p.unexpected, 0);
    QVERIFY2(p.texts().contains(changedMessage(file)), qPrintable(p.texts().join('|')));
    QCOMPARE(Fixtures::readFile(file), outside);
    Fixtures::verifyTablesMatch(f.state(), outside);
    if (w.keepsTyping) {
        QCOMPARE(box(f, "txtL1")->text(), op == Op::Add ? QStringLiteral("nuevo") : QStringLiteral("cambiado"));
        QVERIFY(!box(f, "txtL1")->isReadOnly());
    }
    // What was typed is saved by the next click, into the file as it now is.
    if (op == Op::Add) {
        p.clear();
        p.answer(Answer::No);
        w.commit(f);
        QCOMPARE(p.unexpected, 0);
        QCOMPARE(keyWords(Fixtures::readFile(file)),
                 w.effect(keyWords(outside.isEmpty() ? QByteArray(kRecord, '\0') : outside)));
    }
}

// The file gone, Yes at the question: every entry held is written back, and the change can then be saved.
void OutsideChangesTest::goneFileWrittenBack_data() {
    QTest::addColumn<bool>("folderToo");
    QTest::newRow("file removed") << false;
    QTest::newRow("folder removed") << true;
}

void OutsideChangesTest::goneFileWrittenBack() {
    QFETCH(bool, folderToo);
    Form f;
    QVERIFY(QDir(f.path(".")).mkdir("sub"));
    const QString file = f.path("sub/words.vdb");
    Fixtures::writeFile(file, Fixtures::bytesOf(Fixtures::numberedFile(3)));
    QVERIFY(f.loadPath(file));
    const Writer w = writer(Op::Add, file);
    w.prepare(f);
    if (folderToo)
        QVERIFY(QDir(f.path("sub")).removeRecursively());
    else
        QVERIFY(QFile::remove(file));

    auto& p = f.sv().prompter;
    p.clear();
    p.answer(Answer::Yes);
    if (folderToo)
        p.answer(Answer::Ok);
    w.commit(f);
    QCOMPARE(p.texts().first(), goneQuestion(file, 3));
    QCOMPARE(p.unexpected, 0);
    if (folderToo) {
        // The write back fails as any write does, with the reason; still nothing is dropped.
        QCOMPARE(p.texts().size(), 2);
        QVERIFY2(p.texts().last().contains(QStringLiteral("No such file or directory")), qPrintable(p.texts().last()));
        QVERIFY(p.texts().last().contains(QDir::toNativeSeparators(file)));
        QVERIFY(!QFileInfo::exists(f.path("sub")));
        QCOMPARE(f.state().RecordCount, 4);
        return;
    }
    QCOMPARE(p.texts().size(), 1);
    // Written back as the tables hold the records, the load's record numbers included, as Delete does.
    const QByteArray back = Fixtures::readFile(file);
    Fixtures::verifyTablesMatch(f.state(), back);
    QCOMPARE(keyWords(back), (QStringList{"Numbered", "word2", "word3", "word4"}));
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("nuevo"));
    QCOMPARE(Fixtures::folderEntries(f.path("sub")), QStringList{"words.vdb"});

    p.clear();
    p.answer(Answer::No);
    w.commit(f);
    QCOMPARE(p.texts(), QStringList{"Want to add another one?"});
    QCOMPARE(keyWords(Fixtures::readFile(file)), (QStringList{"Numbered", "word2", "word3", "word4", "nuevo"}));
}

// A file whose length is no whole number of records still loads; no record is written to it.
void OutsideChangesTest::partRecord_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("extra");  // bytes past the last whole record
    for (Op op : {Op::Add, Op::Edit, Op::Copy, Op::Relearn})
        for (int extra : {1, 50, 62, 63, 64, 125})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 bytes over").arg(opName(op)).arg(extra))) << op << extra;
}

void OutsideChangesTest::partRecord() {
    QFETCH(Op, op);
    QFETCH(int, extra);
    Form f;
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(4)).left(4 * kRecord + extra);
    const QString file = f.path(activeName());
    Fixtures::writeFile(file, bytes);
    QVERIFY(f.loadPath(file));
    const Writer w = writer(op, file);
    w.prepare(f);
    auto& p = f.sv().prompter;
    p.clear();
    p.answer(Answer::Ok);
    w.commit(f);
    QCOMPARE(p.texts().last(), partRecordMessage(file, bytes.size()));
    QCOMPARE(p.messages.last().icon, Prompter::Icon::Exclamation);
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(Fixtures::readFile(file), bytes);
    QCOMPARE(Fixtures::folderEntries(f.path(".")), QStringList{activeName()});
    if (op == Op::Relearn)
        QCOMPARE(f.state().MissedCount, std::int16_t{1});
}

// A refused write leaves the user a way back to the main menu and out through Exit, and what was
// typed is still on display: no writer's refusal is a trap.
enum class Refusal { GoneNotWrittenBack, PartRecord, WriteFails };
Q_DECLARE_METATYPE(Refusal)

void OutsideChangesTest::wayOut_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<std::vector<Answer>>("answers");  // to the messages of the refusal
    const auto row = [](Op op, Refusal refusal, const char* name, std::vector<Answer> answers) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(opName(op), name))) << op << refusal << answers;
    };
    for (Op op : {Op::Add, Op::Edit, Op::Delete, Op::Copy, Op::Relearn})
        row(op, Refusal::GoneNotWrittenBack, "file gone, not written back", {Answer::No});
    for (Op op : {Op::Add, Op::Edit, Op::Copy, Op::Relearn}) row(op, Refusal::PartRecord, "part record", {Answer::Ok});
    for (Op op : {Op::Add, Op::Edit, Op::Delete, Op::Copy}) row(op, Refusal::WriteFails, "write fails", {Answer::Ok});
    // The failure, then the old message's Cancel.
    row(Op::Combine, Refusal::WriteFails, "write fails", {Answer::Ok, Answer::Cancel});
    row(Op::Relearn, Refusal::WriteFails, "write fails", {Answer::Ok, Answer::Ok, Answer::Cancel});
}

void OutsideChangesTest::wayOut() {
    QFETCH(Op, op);
    QFETCH(Refusal, refusal);
    QFETCH(std::vector<Answer>, answers);
    Form f;
    const QString file = f.path(activeName());
    QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(3));
    if (refusal == Refusal::PartRecord)
        bytes += QByteArray(40, 'z');
    Fixtures::writeFile(file, bytes);
    QVERIFY(f.loadPath(file));
    const Writer w = writer(op, file);
    w.prepare(f);
    if (refusal == Refusal::GoneNotWrittenBack)
        QVERIFY(QFile::remove(file));

    auto& p = f.sv().prompter;
    p.clear();
    // The click that writes, refused as the row says.
    const auto commitRefused = [&] {
        for (Answer a : answers) p.answer(a);
        std::optional<VdbFile::FaultInjection> fault;
        if (refusal == Refusal::WriteFails)
            fault.emplace(VdbFile::Step::Write, FaultSetup::injectedReason());
        w.commit(f);
    };
    commitRefused();
    QCOMPARE(p.unexpected, 0);
    QVERIFY2(p.answers.empty(), qPrintable(p.texts().join('|')));
    for (const QString& t : p.texts()) QVERIFY2(!t.startsWith(QStringLiteral("Want to")), qPrintable(t));

    const auto enabled = [&f](const char* name) {
        auto* b = f.control<QAbstractButton>(name);
        return b->isVisible() && b->isEnabled();
    };
    if (w.keepsTyping) {
        const QString typed = op == Op::Add ? QStringLiteral("nuevo") : QStringLiteral("cambiado");
        QCOMPARE(box(f, "txtL1")->text(), typed);
    }
    switch (op) {
        case Op::Add:
            // Add mode goes on: Finish Add can try again, Cancel leaves it.
            QVERIFY(enabled("cmdUpdate"));
            QVERIFY(enabled("cmdCancelNew"));
            f.click("cmdCancelNew");
            break;
        case Op::Edit:
            // Edit mode is over, the typed text locked in the boxes; Edit Entry takes it up again.
            QVERIFY(!f.control("cmdCorrectRecord")->isVisible());
            QCOMPARE(f.control<QLabel>("lblStatus")->text(),
                     QStringLiteral("The change was not saved. It is still on display: Edit Entry takes it up again."));
            QVERIFY(box(f, "txtL1")->isReadOnly());
            QVERIFY(enabled("cmdEditEntry"));
            f.click("cmdEditEntry");
            QVERIFY(!box(f, "txtL1")->isReadOnly());
            QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("cambiado"));
            QVERIFY(enabled("cmdCorrectRecord"));
            QVERIFY(!enabled("cmdCloseScroll"));
            // The same refusal again leaves edit mode again.
            commitRefused();
            QCOMPARE(p.unexpected, 0);
            QVERIFY(!f.control("cmdCorrectRecord")->isVisible());
            break;
        case Op::Combine: {
            CombineWindow* combine = f.window().fileUtilities().combineWindow();
            QVERIFY(combine && combine->isVisible());
            auto* no = combine->findChild<QAbstractButton*>(QStringLiteral("cmdCancelPath"));
            QVERIFY(no->isVisible() && no->isEnabled());
            QTest::mouseClick(no, Qt::LeftButton);
            QVERIFY(f.window().isVisible());
            break;
        }
        case Op::Delete:
        case Op::Copy:
        case Op::Relearn:
            break;
    }
    if (op != Op::Relearn) {
        QVERIFY(enabled("cmdCloseScroll"));
        f.click("cmdCloseScroll");
    }
    QVERIFY(enabled("cmdExit"));
    QSignalSpy ended(&f.window(), &MainWindow::programEnded);
    p.clear();
    if (f.state().MissedCount > 0)
        p.answer(Answer::No);  // the missed words are not saved this time
    p.answer(Answer::Yes);     // really quit
    f.click("cmdExit");
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(ended.count(), 1);
}

// A receiving file that is not the active one, ending in a part record: the copy is refused too.
void OutsideChangesTest::copyIntoAnotherPartRecordFile() {
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    const QString to = f.path("To.vdb");
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(1)) + QByteArray(40, 'z');
    Fixtures::writeFile(to, bytes);
    f.click("cmdScroll");
    f.window().fileUtilities().copyEntry().runChooser = [&f, to] { f.select(to); };
    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdTransfer");
    QCOMPARE(f.sv().prompter.texts(), QStringList{partRecordMessage(to, bytes.size())});
    QCOMPARE(Fixtures::readFile(to), bytes);
    QCOMPARE(f.state().ActiveFilePath, f.path("words.vdb"));
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

// Relearn.vdb a link to a text file that is no VDB file at all: the save leaves the text alone.
void OutsideChangesTest::relearnLinkToText() {
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    QByteArray text;
    for (int i = 0; text.size() < 932; ++i) text += QByteArray("line ") + QByteArray::number(i) + '\n';
    text.truncate(932);
    Fixtures::writeFile(f.path("notes.txt"), text);
    QVERIFY(QFile::link(f.path("notes.txt"), f.path("Relearn.vdb")));
    AppState& s = f.state();
    s.MissedWords[1] = s.RecordTable[2];
    s.MissedCount = 1;
    f.sv().prompter.answer(Answer::Yes);
    f.sv().prompter.answer(Answer::Ok);
    f.click("cmdExit");
    QCOMPARE(f.sv().prompter.texts().last(), partRecordMessage(f.path("Relearn.vdb"), 932));
    QCOMPARE(Fixtures::readFile(f.path("notes.txt")), text);
    QVERIFY(QFileInfo(f.path("Relearn.vdb")).isSymLink());
    QCOMPARE(s.MissedCount, std::int16_t{1});
    QCOMPARE(f.sv().prompter.unexpected, 0);
}

// Text that reached a box without the keyboard (the accessibility interface sets it whole): the
// record is not made, the box named.
void OutsideChangesTest::textPastTheValidator_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    const struct {
        const char* name;
        const char* label;
    } boxes[] = {{"txtL1", "Key Word"},         {"txtL21", "Meaning 1"},       {"txtL22", "Meaning 2"},
                 {"txtL1Example", "Example 1"}, {"txtL2Example", "Example 2"}, {"txtPartOfSpeech", "Part of Speech"}};
    for (Op op : {Op::Add, Op::Edit})
        for (const auto& b : boxes) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, emoji").arg(opName(op), b.name)))
                << op << b.name << b.label << QStringLiteral("gato\U0001F431x") << QStringLiteral("\U0001F431");
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, Greek").arg(opName(op), b.name)))
                << op << b.name << b.label << QStringLiteral("\u03a9") << QStringLiteral("\u03a9");
        }
}

void OutsideChangesTest::textPastTheValidator() {
    QFETCH(Op, op);
    QFETCH(QString, boxName);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, character);
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    const QByteArray before = Fixtures::readFile(f.path("words.vdb"));
    const Writer w = writer(op, f.path("words.vdb"));
    w.prepare(f);
    box(f, qPrintable(boxName))->setText(text);
    auto& p = f.sv().prompter;
    p.clear();
    p.answer(Answer::Ok);
    w.commit(f);
    QCOMPARE(p.texts(), QStringList{QStringLiteral("The %1 box holds \"%2\", a character a VDB file cannot store. "
                                                   "Nothing was written; change the text and try again.")
                                        .arg(label, character)});
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(Fixtures::readFile(f.path("words.vdb")), before);
    QCOMPARE(box(f, qPrintable(boxName))->text(), text);
    QCOMPARE(f.window().focusWidget(), box(f, qPrintable(boxName)));
}

// A file system that is full: the message gives the system's reason, and the file is as it was.
void OutsideChangesTest::fullFileSystem_data() {
    opRows({Op::Add, Op::Delete, Op::Copy, Op::Relearn});
}

void OutsideChangesTest::fullFileSystem() {
    QFETCH(Op, op);
    Form f;
    const QString mountPoint = f.path("small");
    QVERIFY(QDir(f.path(".")).mkdir("small"));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs can be mounted here (needs root and a system that allows it)");
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    // A file that ends where a page of the file system ends: one more record needs another page.
    const QString file = mountPoint + QLatin1Char('/') + activeName();
    constexpr int records = 65;  // 8190 bytes: the next record crosses 8192
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(records - 1));
    Fixtures::writeFile(file, bytes);
    QVERIFY(f.loadPath(file));
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const Writer w = writer(op, file);
    w.prepare(f);
    auto& p = f.sv().prompter;
    p.clear();
    // The failure, then (at the exit's save) the drive message, Cancel.
    p.answer(Answer::Ok);
    p.answer(Answer::Ok);
    p.answer(Answer::Cancel);
    w.commit(f);
    const QStringList texts = p.texts();
    QVERIFY2(std::any_of(texts.begin(), texts.end(),
                         [&](const QString& t) {
                             return t.contains(QDir::toNativeSeparators(file)) &&
                                    t.contains(QStringLiteral("No space left on device"));
                         }),
             qPrintable(texts.join('|')));
    for (const QString& t : texts) QVERIFY2(!t.contains(QStringLiteral("Unknown error")), qPrintable(t));
    QCOMPARE(Fixtures::readFile(file), bytes);
}

// A file system mounted read-only: the file loads as before (the mark is made elsewhere), and every
// writer says why it cannot write.
void OutsideChangesTest::readOnlyFileSystem_data() {
    opRows(kEveryWriter);
}

void OutsideChangesTest::readOnlyFileSystem() {
    QFETCH(Op, op);
    Form f;
    const QString mountPoint = f.path("ro");
    QVERIFY(QDir(f.path(".")).mkdir("ro"));
    const QByteArray at = QFile::encodeName(mountPoint);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs can be mounted here (needs root and a system that allows it)");
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{at};
    const QString file = mountPoint + QLatin1Char('/') + activeName();
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(3));
    Fixtures::writeFile(file, bytes);
    QVERIFY(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0);
    QVERIFY(f.loadPath(file));
    QCOMPARE(f.state().RecordCount, 4);

    const Writer w = writer(op, file);
    w.prepare(f);
    auto& p = f.sv().prompter;
    p.clear();
    for (Answer a : {Answer::Ok, Answer::Ok, Answer::Cancel}) p.answer(a);
    w.commit(f);
    const QStringList texts = p.texts();
    QVERIFY2(std::any_of(texts.begin(), texts.end(),
                         [&](const QString& t) {
                             return t.contains(QDir::toNativeSeparators(file)) &&
                                    t.contains(QStringLiteral("Read-only file system"));
                         }),
             qPrintable(texts.join('|')));
    QCOMPARE(Fixtures::readFile(file), bytes);
    QCOMPARE(Fixtures::folderEntries(mountPoint), QStringList{activeName()});
}

// The mark that tells a second copy: kept out of the user's folder, taken over from a dead owner,
// moved when another file is loaded.
void OutsideChangesTest::openMark() {
    const RuntimeFolder marks;
    const QString runtime = marks.path;
    QVERIFY(QFileInfo(runtime).isDir());

    Form f;
    Fixtures::writeFile(f.path("one.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));
    Fixtures::writeFile(f.path("two.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
    auto markOf = [&](const QString& name) {
        const QByteArray key =
            QCryptographicHash::hash(QFileInfo(f.path(name)).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32);
        return runtime + QStringLiteral("/palabrix-") + QString::fromLatin1(key) + QStringLiteral(".lock");
    };

    // A mark left by a process that is gone: taken over without a word.
    {
        QProcess dead;
        dead.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(dead.waitForStarted());
        const qint64 pid = dead.processId();
        dead.kill();
        QVERIFY(dead.waitForFinished());
        QFile stale(markOf("one.vdb"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(pid) + "\npalabrix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QVERIFY(f.loadPath(f.path("one.vdb")));
    QCOMPARE(f.sv().prompter.texts(), QStringList{});
    QCOMPARE(Fixtures::folderEntries(f.path(".")), (QStringList{"one.vdb", "two.vdb"}));
    QVERIFY(QFileInfo::exists(markOf("one.vdb")));
    {
        QLockFile other(markOf("one.vdb"));
        QVERIFY(!other.tryLock(0));
    }
    // Another file loaded: the first is free again.
    QVERIFY(f.loadPath(f.path("two.vdb")));
    QVERIFY(!QFileInfo::exists(markOf("one.vdb")));
    QVERIFY(QFileInfo::exists(markOf("two.vdb")));
    QCOMPARE(f.sv().prompter.unexpected, 0);
    // And at the end, free again.
    {
        Form other;
        QVERIFY(other.loadPath(f.path("one.vdb")));
        QVERIFY(QFileInfo::exists(markOf("one.vdb")));
    }
    QVERIFY(!QFileInfo::exists(markOf("one.vdb")));

    // Without a runtime folder, the mark goes to the folder in memory where there is one.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString inMemory = QStringLiteral("/dev/shm") + markOf("one.vdb").mid(runtime.size());
        {
            Form other;
            QVERIFY(other.loadPath(f.path("one.vdb")));
            QVERIFY2(QFileInfo::exists(inMemory), qPrintable(inMemory));
        }
        QVERIFY(!QFileInfo::exists(inMemory));
    }
}

// A copy that was told another had the file takes the mark once that one lets go, at its next load of
// the file: a third copy is then told of it.
void OutsideChangesTest::markTakenBackOnReload() {
    const RuntimeFolder marks;
    Form a;
    a.load(activeName(), Fixtures::numberedFile(2));
    const QString file = a.path(activeName());
    Fixtures::writeFile(a.path("other.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));

    Form b;
    b.sv().prompter.answer(Answer::Ok);
    QVERIFY(b.loadPath(file));
    QCOMPARE(b.sv().prompter.texts(), QStringList{openElsewhereMessage(file)});
    QVERIFY(a.loadPath(a.path("other.vdb")));
    b.sv().prompter.clear();
    QVERIFY(b.window().session().loadFile());
    QCOMPARE(b.sv().prompter.texts(), QStringList{});

    Form c;
    c.sv().prompter.answer(Answer::Ok);
    QVERIFY(c.loadPath(file));
    QCOMPARE(c.sv().prompter.texts(), QStringList{openElsewhereMessage(file)});
    QCOMPARE(c.sv().prompter.unexpected, 0);
}

// Something at the mark's place that no running copy made: the file loads without a word, and whatever
// a link there leads to is left alone.
void OutsideChangesTest::openMarkLookalikes_data() {
    QTest::addColumn<QString>("lookalike");
    QTest::newRow("link to an ordinary file") << "link to an ordinary file";
    QTest::newRow("link to nothing") << "link to nothing";
    QTest::newRow("empty file") << "empty file";
    QTest::newRow("text of no mark") << "text of no mark";
}

void OutsideChangesTest::openMarkLookalikes() {
    QFETCH(QString, lookalike);
    const RuntimeFolder runtime;
    Form f;
    Fixtures::writeFile(f.path("one.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));
    const QString mark = runtime.markOf(f.path("one.vdb"));
    const QString notes = f.path("notes.txt");
    const QByteArray noteBytes = "my notes\n";
    Fixtures::writeFile(notes, noteBytes);
    if (lookalike == "link to an ordinary file")
        QVERIFY(QFile::link(notes, mark));
    else if (lookalike == "link to nothing")
        QVERIFY(QFile::link(f.path("nowhere"), mark));
    else if (lookalike == "empty file")
        Fixtures::writeFile(mark, {});
    else
        Fixtures::writeFile(mark, "not a lock at all\n");

    QVERIFY(f.loadPath(f.path("one.vdb")));
    QCOMPARE(f.sv().prompter.texts(), QStringList{});
    QCOMPARE(Fixtures::readFile(notes), noteBytes);
    QVERIFY(!QFileInfo::exists(f.path("nowhere")));
    // The mark holds now: a second copy is told.
    Form other;
    other.sv().prompter.answer(Answer::Ok);
    QVERIFY(other.loadPath(f.path("one.vdb")));
    QCOMPARE(other.sv().prompter.texts(), QStringList{openElsewhereMessage(f.path("one.vdb"))});
}

// Another program at the active file in the instant between the writer's last check and the step that
// makes its write visible: none of its bytes is lost. Either the write went in beside its change and is
// reported done, or it is undone and the user told, the typed text kept for the next click.
void OutsideChangesTest::duringTheWrite_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("kind");
    for (Op op : kEveryWriter)
        for (const char* kind : {"record appended", "record rewritten", "replaced", "removed"}) {
            if (op == Op::Combine && QByteArray(kind) == "removed")
                continue;  // a combined file is made where it went, as asked
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(opName(op), kind)))
                << op << QString::fromLatin1(kind);
        }
}

void OutsideChangesTest::duringTheWrite() {
    QFETCH(Op, op);
    QFETCH(QString, kind);
    Form f;
    f.load(activeName(), Fixtures::numberedFile(6));
    const QString file = f.path(activeName());
    const Writer w = writer(op, file);
    w.prepare(f);
    const std::vector<VocabRecord> tablesBefore(f.state().RecordTable.begin(), f.state().RecordTable.begin() + 8);

    QByteArray outside;
    bool acted = false;
    auto otherProgram = [&] {
        acted = true;
        if (kind == "record appended") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Append));
            out.write(Fixtures::bytesOf({Fixtures::record(QStringLiteral("ajeno"))}));
        } else if (kind == "record rewritten") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::ReadWrite));
            QVERIFY(out.seek(5 * kRecord));
            out.write(Fixtures::bytesOf({Fixtures::record(QStringLiteral("otro"))}));
        } else if (kind == "replaced") {
            Fixtures::writeFile(file + QStringLiteral(".new"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
            QVERIFY(::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                             QFile::encodeName(file).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(file));
        }
        outside = Fixtures::readFile(file);
    };
    // An append goes in beside a record rewritten elsewhere; every other write is undone.
    const bool appends = op == Op::Add || op == Op::Copy;
    const bool done = appends && kind == "record rewritten";
    auto& p = f.sv().prompter;
    p.clear();
    if (done) {
        for (Answer answer : w.answers) p.answer(answer);
    } else {
        if (op == Op::Relearn)
            p.answer(Answer::Ok);  // "Saving to"
        p.answer(kind == "removed" ? Answer::No : Answer::Ok);
    }
    {
        VdbFile::FaultInjection fault(VdbFile::Step::Commit, {});
        fault.meanwhile(otherProgram).failures(1);
        w.commit(f);
    }
    QVERIFY(acted);
    QCOMPARE(p.unexpected, 0);
    if (done) {
        QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(keyWords(outside)));
        for (const QString& t : p.texts()) QVERIFY2(!t.contains(QStringLiteral("another program")), qPrintable(t));
        return;
    }
    if (kind == "removed") {
        QVERIFY2(!p.texts().isEmpty() && p.texts().last() == goneQuestion(file, 6), qPrintable(p.texts().join('|')));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(std::equal(tablesBefore.begin(), tablesBefore.end(), f.state().RecordTable.begin()));
        QCOMPARE(f.state().RecordCount, 7);
        return;
    }
    QVERIFY2(p.texts().contains(racedMessage(file)), qPrintable(p.texts().join('|')));
    QCOMPARE(Fixtures::readFile(file), outside);
    Fixtures::verifyTablesMatch(f.state(), outside);
    if (w.keepsTyping)
        QCOMPARE(box(f, "txtL1")->text(), op == Op::Add ? QStringLiteral("nuevo") : QStringLiteral("cambiado"));
    if (!w.again)
        return;
    p.clear();
    for (Answer answer : w.answers) p.answer(answer);
    w.commit(f);
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(keyWords(outside)));
}

// Two copies of the program save their missed words into one relearn file at the same instant: the
// second waits for the first, or gives up with a message and keeps its words for another try. No word
// of either is lost.
void OutsideChangesTest::twoCopiesSaveMissedWordsAtOnce() {
    // A copy that holds the file is given up on sooner than a user would wait.
    const LockedFile::PatienceForTests shortWait(std::chrono::milliseconds(200));
    Form a;
    a.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(8));
    Fixtures::writeFile(a.path("Relearn.vdb"),
                        Fixtures::bytesOf({Fixtures::relearnHeader(), Fixtures::record(QStringLiteral("gato"))}));
    Form b;
    b.sv().prompter.answer(Answer::Ok);  // open in another copy
    QVERIFY(b.loadPath(a.path("words.vdb")));
    auto miss = [](Form& f, int first) {
        AppState& s = f.state();
        for (int i = 1; i <= 3; ++i) s.MissedWords[static_cast<std::size_t>(i)] = s.RecordTable[first + i - 1];
        s.MissedCount = 3;
    };
    miss(a, 2);
    miss(b, 5);
    auto exitAndSave = [](Form& f, std::initializer_list<Answer> answers) {
        for (Answer answer : answers) f.sv().prompter.answer(answer);
        f.click("cmdExit");
    };
    {
        VdbFile::FaultInjection fault(VdbFile::Step::Commit, {});
        // Save?, "Saving to", then (when it has to give up) its reason and the drive message, or the question to quit.
        fault.meanwhile([&] {
                 exitAndSave(b, {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Cancel, Answer::No});
             })
            .failures(1);
        exitAndSave(a, {Answer::Yes, Answer::Ok, Answer::No});
    }
    QCOMPARE(a.state().MissedCount, std::int16_t{0});
    if (b.state().MissedCount > 0) {
        b.sv().prompter.clear();
        exitAndSave(b, {Answer::Yes, Answer::Ok, Answer::No});
    }
    QCOMPARE(b.state().MissedCount, std::int16_t{0});
    QStringList saved = keyWords(Fixtures::readFile(a.path("Relearn.vdb")));
    QCOMPARE(saved.takeFirst(), QStringLiteral("Missed Words"));
    saved.sort();
    QCOMPARE(saved, (QStringList{"gato", "word2", "word3", "word4", "word5", "word6", "word7"}));
}

// An edit confirmed again after the check found the file changed by another copy: the entry is found
// again by what it holds, and written where it now is, or said to be gone and nothing written.
void OutsideChangesTest::retriedEdit_data() {
    QTest::addColumn<QString>("otherDoes");
    QTest::addColumn<QStringList>("after");  // the key words once the edit was confirmed twice
    QTest::addColumn<bool>("found");
    QTest::newRow("deletes the entry") << "deletes the entry" << QStringList{"Words", "Xavier", "Koran", "Zoe"}
                                       << false;
    QTest::newRow("deletes an entry before it")
        << "deletes an entry before it" << QStringList{"Words", "Adam", "Koran", "Zoe"} << true;
    QTest::newRow("changes the entry") << "changes the entry" << QStringList{"Words", "Xavier", "Adam", "Koran", "Zoe"}
                                       << false;
    QTest::newRow("adds an entry") << "adds an entry" << QStringList{"Words", "Xavier", "Adam", "Koran", "Zoe", "Nuevo"}
                                   << true;
}

void OutsideChangesTest::retriedEdit() {
    QFETCH(QString, otherDoes);
    QFETCH(QStringList, after);
    QFETCH(bool, found);
    Form a;
    a.load(QStringLiteral("words.vdb"),
           {Fixtures::header(QStringLiteral("Words")), Fixtures::record(QStringLiteral("Xavier"), QStringLiteral("x")),
            Fixtures::record(QStringLiteral("Adam"), QStringLiteral("a")),
            Fixtures::record(QStringLiteral("Koran"), QStringLiteral("k")),
            Fixtures::record(QStringLiteral("Zoe"), QStringLiteral("z"))});
    const QString file = a.path("words.vdb");
    a.click("cmdScroll");
    a.click("cmdShowNext");
    a.click("cmdEditEntry");
    box(a, "txtL21")->setText(QStringLiteral("primero"));

    Form b;
    b.sv().prompter.answer(Answer::Ok);  // open in another copy
    QVERIFY(b.loadPath(file));
    b.click("cmdScroll");
    if (otherDoes == "deletes the entry" || otherDoes == "changes the entry")
        b.click("cmdShowNext");
    if (otherDoes.startsWith(QStringLiteral("deletes"))) {
        b.sv().prompter.answer(Answer::Yes);
        b.click("cmdDeleteEntry");
    } else if (otherDoes == "changes the entry") {
        b.click("cmdEditEntry");
        box(b, "txtL21")->setText(QStringLiteral("otro"));
        b.sv().prompter.answer(Answer::No);
        b.click("cmdCorrectRecord");
    } else {
        b.click("cmdAddNewEntry");
        box(b, "txtL1")->setText(QStringLiteral("Nuevo"));
        b.sv().prompter.answer(Answer::No);
        b.click("cmdUpdate");
    }
    const QByteArray byB = Fixtures::readFile(file);

    auto& p = a.sv().prompter;
    p.clear();
    p.answer(Answer::Ok);
    a.click("cmdCorrectRecord");
    QVERIFY2(p.texts().first().startsWith(changedMessage(file)), qPrintable(p.texts().join('|')));
    QCOMPARE(Fixtures::readFile(file), byB);
    QCOMPARE(box(a, "txtL21")->text(), QStringLiteral("primero"));

    // Confirmed again, as the message invites.
    p.clear();
    p.answer(found ? Answer::No : Answer::Ok);
    a.click("cmdCorrectRecord");
    QCOMPARE(p.unexpected, 0);
    const QByteArray now = Fixtures::readFile(file);
    QCOMPARE(keyWords(now), after);
    if (!found) {
        QCOMPARE(now, byB);
        QVERIFY2(p.texts().last().contains(QStringLiteral("no longer in")), qPrintable(p.texts().join('|')));
        return;
    }
    QCOMPARE(p.texts(), QStringList{"Want to edit another?"});
    // Only the edited entry changed; every other record is byte for byte as the other copy left it.
    const qsizetype at = after.indexOf(QStringLiteral("Adam"));
    QCOMPARE(CodePage::decodeField(VdbFile::recordAt(now, at + 1).L21), QStringLiteral("primero"));
    for (qsizetype n = 1; n <= after.size(); ++n)
        if (n != at + 1)
            QCOMPARE(VdbFile::recordAt(now, n).bytes(), VdbFile::recordAt(byB, n).bytes());
}

// A file another program made too large to load: one message says both what happened and why it
// cannot be loaded; the tables stay as they were.
void OutsideChangesTest::grownPastTheLimit() {
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    const QString file = f.path("words.vdb");
    const Writer w = writer(Op::Add, file);
    w.prepare(f);
    const QByteArray big = Fixtures::bytesOf(Fixtures::numberedFile(AppState::MaxRecords));
    Fixtures::writeFile(file, big);
    auto& p = f.sv().prompter;
    p.clear();
    p.answer(Answer::Ok);
    w.commit(f);
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(p.messages.size(), 1);
    const QString text = p.texts().first();
    QVERIFY2(text.contains(QStringLiteral("changed by another program")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("at most 10000 can be loaded")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Your change was not saved.")), qPrintable(text));
    QCOMPARE(Fixtures::readFile(file), big);
    QCOMPARE(f.state().RecordCount, 4);
    QCOMPARE(box(f, "txtL1")->text(), QStringLiteral("nuevo"));
}

// A file whose name is 250 bytes long, as long as a name may be but for a few: every writer writes it.
void OutsideChangesTest::longFileName_data() {
    opRows({Op::Add, Op::Edit, Op::Delete, Op::Copy, Op::Combine});
}

void OutsideChangesTest::longFileName() {
    QFETCH(Op, op);
    Form f;
    const QString name = QString(246, QLatin1Char('l')) + QStringLiteral(".vdb");
    f.load(name, Fixtures::numberedFile(3));
    const QString file = f.path(name);
    const QStringList before = keyWords(Fixtures::readFile(file));
    const Writer w = writer(op, file);
    w.prepare(f);
    auto& p = f.sv().prompter;
    p.clear();
    for (Answer answer : w.answers) p.answer(answer);
    w.commit(f);
    QCOMPARE(p.unexpected, 0);
    for (const auto& m : p.messages) QVERIFY2(m.icon != Prompter::Icon::Exclamation, qPrintable(m.text));
    QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(before));
    QCOMPARE(Fixtures::folderEntries(f.path(".")).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList{});
}

// A file of another owner (written as root), or with a second hard link: a writer that replaces it keeps
// its owner, group and permissions, and both names go on naming the one file.
void OutsideChangesTest::ownerAndLinks_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("otherOwner");
    for (Op op : {Op::Edit, Op::Delete, Op::Combine, Op::Relearn}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, owned by nobody").arg(opName(op)))) << op << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, a second hard link").arg(opName(op)))) << op << false;
    }
}

void OutsideChangesTest::ownerAndLinks() {
    QFETCH(Op, op);
    QFETCH(bool, otherOwner);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root can give a file to another owner");
    Form f;
    f.load(activeName(), Fixtures::numberedFile(3));
    const QString file = f.path(activeName());
    const QByteArray native = QFile::encodeName(file);
    const QString other = f.path("other name.vdb");
    if (otherOwner) {
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(native.constData(), 0640) == 0);
    } else {
        QVERIFY(::link(native.constData(), QFile::encodeName(other).constData()) == 0);
    }
    struct stat before {};
    QVERIFY(::stat(native.constData(), &before) == 0);
    const QStringList words = keyWords(Fixtures::readFile(file));
    const Writer w = writer(op, file);
    w.prepare(f);
    auto& p = f.sv().prompter;
    p.clear();
    for (Answer answer : w.answers) p.answer(answer);
    w.commit(f);
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(keyWords(Fixtures::readFile(file)), w.effect(words));
    struct stat now {};
    QVERIFY(::stat(native.constData(), &now) == 0);
    QCOMPARE(now.st_uid, before.st_uid);
    QCOMPARE(now.st_gid, before.st_gid);
    QCOMPARE(now.st_mode, before.st_mode);
    QCOMPARE(now.st_nlink, before.st_nlink);
    if (!otherOwner) {
        QCOMPARE(now.st_ino, before.st_ino);
        QCOMPARE(Fixtures::readFile(other), Fixtures::readFile(file));
    }
}

QTEST_MAIN(OutsideChangesTest)
#include "test_outside_changes.moc"
