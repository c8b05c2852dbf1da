// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "core/AppState.h"
#include "shell/ExitHandler.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using Fixtures::Form;
using Answer = Prompter::Answer;

namespace {

// Two missed entries with the fields practice leaves in them: their file's record numbers, the counter
// of practice and a blank-filled example, all to be saved byte for byte.
void collectTwo(AppState& s) {
    VocabRecord a = Fixtures::record(QStringLiteral("año"), "year", {}, "un buen año", {}, 3);
    a.R1 = 7;
    a.R2 = 2;
    VocabRecord b = Fixtures::record("perro", "dog", "hound", "el perro", "  ", 32, Fixtures::Fill::Blank);
    b.R1 = 12;
    b.R2 = 1;
    s.MissedWords[1] = a;
    s.MissedWords[2] = b;
    s.MissedCount = 2;
}

QByteArray relearnHeader() {
    return Fixtures::bytesOf({Fixtures::relearnHeader()});
}

using Fixtures::missedBytes;

// Runs `hook` at the message with this index (0-based) among those still to come.
void atMessage(ScriptedPrompter& p, int index, std::function<void()> hook) {
    if (index == 0) {
        p.onMessage = [hook](const ScriptedPrompter::Message&) { hook(); };
        return;
    }
    p.onMessage = [&p, index, hook](const ScriptedPrompter::Message&) { atMessage(p, index - 1, hook); };
}

}  // namespace

class ExitTest : public QObject {
    Q_OBJECT

private slots:
    void noMissedWords_data();
    void noMissedWords();
    void newRelearnFile();
    void existingRelearnFile_data();
    void existingRelearnFile();
    void relearnFileInAReadOnlyFolder();
    void declined();
    void driveErrorRetried();
    void driveErrorCancelled_data();
    void driveErrorCancelled();
    void relearnFileFull();
    void savedIntoTheActiveFile();
    void activeRelearnFileReloaded();
};

void ExitTest::noMissedWords_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("ended");
    QTest::newRow("yes") << Answer::Yes << 1;
    QTest::newRow("no") << Answer::No << 0;
}

void ExitTest::noMissedWords() {
    QFETCH(Answer, answer);
    QFETCH(int, ended);
    Form f;
    QSignalSpy spy(&f.window(), &MainWindow::programEnded);
    f.sv().prompter.answer(answer);
    f.click("cmdExit");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Really want to quit"});
    QCOMPARE(f.sv().prompter.messages[0].buttons, Prompter::Buttons::YesNo);
    QCOMPARE(f.sv().prompter.messages[0].icon, Prompter::Icon::Question);
    QCOMPARE(f.sv().prompter.messages[0].title, QStringLiteral("PALABRIX"));
    QCOMPARE(spy.count(), ended);
    QVERIFY(f.window().isVisible() || ended);
}

void ExitTest::newRelearnFile() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    collectTwo(f.state());
    QSignalSpy spy(&f.window(), &MainWindow::programEnded);
    auto& p = f.sv().prompter;
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::Yes}) p.answer(a);
    f.click("cmdExit");

    const QString path = f.state().ActiveDirectory + QStringLiteral("Relearn.vdb");
    QCOMPARE(p.texts(),
             (QStringList{"Save missed words to Relearn File?", "Saving to " + path, "Really want to quit"}));
    QCOMPARE(p.messages[0].buttons, Prompter::Buttons::YesNo);
    QCOMPARE(p.messages[0].icon, Prompter::Icon::Question);
    QCOMPARE(p.messages[1].buttons, Prompter::Buttons::Ok);
    QCOMPARE(p.messages[1].icon, Prompter::Icon::None);
    QCOMPARE(p.messages[1].title, QStringLiteral("PALABRIX"));
    QCOMPARE(Fixtures::readFile(f.path("Relearn.vdb")), relearnHeader() + missedBytes(f.state(), 2));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    QCOMPARE(spy.count(), 1);
}

void ExitTest::existingRelearnFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("kept");  // the bytes the entries follow; empty: refused, nothing written
    const QByteArray three = Fixtures::bytesOf(Fixtures::numberedFile(2));
    QTest::newRow("3 records") << three << three;
    QTest::newRow("no bytes") << QByteArray() << relearnHeader();
    // A part record at the end is no record: an entry written after it, or the header written over
    // it, would cover bytes that are not the program's.
    QTest::newRow("189 bytes") << three.left(189) << QByteArray();
    QTest::newRow("63 bytes") << three.left(63) << QByteArray();
    QTest::newRow("932 bytes of text") << QByteArray(932, 'T') << QByteArray();
}

void ExitTest::existingRelearnFile() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, kept);
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    Fixtures::writeFile(f.path("Relearn.vdb"), before);
    collectTwo(f.state());
    if (kept.isEmpty()) {
        f.sv().prompter.answer(Answer::Yes);
        f.click("cmdExit");
        const QString path = QDir::toNativeSeparators(f.path("Relearn.vdb"));
        QCOMPARE(f.sv().prompter.texts(),
                 (QStringList{"Save missed words to Relearn File?",
                              QStringLiteral("%1 is %2 bytes long, not a whole number of 126-byte records: its last "
                                             "bytes are not part of any entry, and a write could cover them. Nothing "
                                             "was written.")
                                  .arg(path)
                                  .arg(before.size())}));
        QCOMPARE(Fixtures::readFile(f.path("Relearn.vdb")), before);
        // Still held, for a save once the file is put right.
        QCOMPARE(f.state().MissedCount, std::int16_t{2});
        return;
    }
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) f.sv().prompter.answer(a);
    f.click("cmdExit");
    QCOMPARE(Fixtures::readFile(f.path("Relearn.vdb")), kept + missedBytes(f.state(), 2));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    QCOMPARE(f.sv().prompter.unexpected, 0);

    // A later exit offers only what was collected since.
    f.sv().prompter.clear();
    f.sv().prompter.answer(Answer::No);
    f.click("cmdExit");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Really want to quit"});
}

void ExitTest::relearnFileInAReadOnlyFolder() {
    // No temporary file can be made beside it, but the file itself takes the entries.
    if (::geteuid() == 0) {
        // Root may write in any folder: the check means something only as an ordinary user.
        Fixtures::rerunUnprivileged();
        return;
    }
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    QVERIFY(QDir(f.path({})).mkdir("ro"));
    const QString relearn = f.path("ro/Relearn.vdb");
    const QByteArray before = relearnHeader();
    Fixtures::writeFile(relearn, before);
    QVERIFY(QFile::setPermissions(f.path("ro"), QFile::ReadOwner | QFile::ExeOwner));
    f.state().ActiveDirectory = QDir::toNativeSeparators(f.path("ro/"));
    collectTwo(f.state());
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) f.sv().prompter.answer(a);
    f.click("cmdExit");
    QFile::setPermissions(f.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(Fixtures::readFile(relearn), before + missedBytes(f.state(), 2));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    QCOMPARE(f.sv().prompter.unexpected, 0);
    QCOMPARE(Fixtures::folderEntries(f.path("ro")), QStringList{"Relearn.vdb"});
}

void ExitTest::declined() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    collectTwo(f.state());
    QSignalSpy spy(&f.window(), &MainWindow::programEnded);
    f.sv().prompter.answer(Answer::No);
    f.sv().prompter.answer(Answer::No);
    f.click("cmdExit");
    QCOMPARE(f.sv().prompter.texts(), (QStringList{"Save missed words to Relearn File?", "Really want to quit"}));
    QVERIFY(!QFile::exists(f.path("Relearn.vdb")));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
    QCOMPARE(spy.count(), 0);
}

void ExitTest::driveErrorRetried() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    collectTwo(f.state());
    f.state().ActiveDirectory = QDir::toNativeSeparators(f.path("later/"));
    auto& p = f.sv().prompter;
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::No}) p.answer(a);
    // The folder appears while the second drive-error message is up.
    atMessage(p, 5, [&] { QVERIFY(QDir(f.path({})).mkdir("later")); });
    f.click("cmdExit");

    // Each failure names the file and its reason, then asks the drive question.
    const QString failure = QStringLiteral("Cannot open %1:\nNo such file or directory")
                                .arg(QDir::toNativeSeparators(f.path("later/Relearn.vdb")));
    const QString drive = QStringLiteral("Put a disk in Drive A: and start over");
    QCOMPARE(p.texts().mid(2, 4), (QStringList{failure, drive, failure, drive}));
    QCOMPARE(p.messages[2].icon, Prompter::Icon::Exclamation);
    QCOMPARE(p.messages[2].buttons, Prompter::Buttons::Ok);
    QCOMPARE(p.messages[3].title, QStringLiteral("Drive Error"));
    QCOMPARE(p.messages[3].buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(p.messages[3].icon, Prompter::Icon::None);
    QCOMPARE(p.texts().last(), QStringLiteral("Really want to quit"));
    QCOMPARE(p.messages.size(), 7);
    QCOMPARE(Fixtures::readFile(f.path("later/Relearn.vdb")), relearnHeader() + missedBytes(f.state(), 2));
    QCOMPARE(f.state().MissedCount, std::int16_t{0});
}

void ExitTest::driveErrorCancelled_data() {
    QTest::addColumn<bool>("fullDevice");
    QTest::newRow("missing folder") << false;
    QTest::newRow("full device") << true;
}

void ExitTest::driveErrorCancelled() {
    QFETCH(bool, fullDevice);
    if (fullDevice && !QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    collectTwo(f.state());
    if (fullDevice)
        QVERIFY(QFile::link("/dev/full", f.path("Relearn.vdb")));
    else
        f.state().ActiveDirectory = QDir::toNativeSeparators(f.path("missing/"));
    QSignalSpy spy(&f.window(), &MainWindow::programEnded);
    auto& p = f.sv().prompter;
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Cancel}) p.answer(a);
    f.click("cmdExit");

    // A failure that persists brings the messages back; Cancel ends the exit and keeps the missed words.
    const QString failure = fullDevice ? QStringLiteral("Cannot write to %1:\nNo space left on device")
                                             .arg(QDir::toNativeSeparators(f.path("Relearn.vdb")))
                                       : QStringLiteral("Cannot open %1:\nNo such file or directory")
                                             .arg(QDir::toNativeSeparators(f.path("missing/Relearn.vdb")));
    const QString drive = QStringLiteral("Put a disk in Drive A: and start over");
    QCOMPARE(p.texts().mid(2), (QStringList{failure, drive, failure, drive}));
    QCOMPARE(p.unexpected, 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.state().MissedCount, std::int16_t{2});
    QVERIFY(!QFile::exists(f.path("missing")));

    // A second exit offers them again.
    p.clear();
    p.answer(Answer::No);
    p.answer(Answer::No);
    f.click("cmdExit");
    QCOMPARE(p.texts(), (QStringList{"Save missed words to Relearn File?", "Really want to quit"}));
}

void ExitTest::relearnFileFull() {
    Form f;
    f.load("words.vdb", Fixtures::numberedFile(6));
    collectTwo(f.state());
    const QString path = f.path("Relearn.vdb");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(32766 * 126));  // room for one more record only
    }
    auto& p = f.sv().prompter;
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::Ok}) p.answer(a);
    f.click("cmdExit");
    QCOMPARE(p.messages.size(), 3);
    QVERIFY(p.messages[2].text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(p.messages[2].text.contains(QStringLiteral("full")));
    QCOMPARE(QFileInfo(path).size(), qint64{32766} * 126);
    QCOMPARE(f.state().MissedCount, std::int16_t{2});

    // One entry fits exactly: it becomes record 32767.
    f.state().MissedCount = 1;
    p.clear();
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) p.answer(a);
    f.click("cmdExit");
    QCOMPARE(p.texts().last(), QStringLiteral("Really want to quit"));
    QCOMPARE(QFileInfo(path).size(), qint64{32767} * 126);
    QCOMPARE(Fixtures::readFile(path).right(126), missedBytes(f.state(), 1));
}

void ExitTest::savedIntoTheActiveFile() {
    // Practising the relearn file itself: the saved entries land in the active file.
    Form f;
    f.load("Relearn.vdb", Fixtures::numberedFile(3));
    collectTwo(f.state());
    const QByteArray before = Fixtures::readFile(f.path("Relearn.vdb"));
    auto& p = f.sv().prompter;
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) p.answer(a);
    f.click("cmdExit");
    const QByteArray saved = before + missedBytes(f.state(), 2);
    QCOMPARE(Fixtures::readFile(f.path("Relearn.vdb")), saved);

    // The program goes on knowing of them.
    QCOMPARE(f.state().RecordCount, 6);
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("5"));

    // An entry added now goes after them, not over the first.
    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    QTest::keyClicks(f.control<QLineEdit>("txtL1"), QStringLiteral("nuevo"));
    QTest::keyClicks(f.control<QLineEdit>("txtL21"), QStringLiteral("new"));
    QTest::keyClicks(f.control<QLineEdit>("txtPartOfSpeech"), QStringLiteral("1"));
    p.answer(Answer::No);  // no other one to add
    f.click("cmdUpdate");
    const QByteArray after = Fixtures::readFile(f.path("Relearn.vdb"));
    QCOMPARE(after.size(), 7 * 126);
    QCOMPARE(after.left(6 * 126), saved);
    QCOMPARE(p.unexpected, 0);
}

// Saving into the relearn file while it is the active file: the tables take in the new records, so that
// the next entry added goes after them instead of over the first.
void ExitTest::activeRelearnFileReloaded() {
    Form f;
    f.load("Relearn.vdb", Fixtures::numberedFile(2));
    collectTwo(f.state());
    for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) f.sv().prompter.answer(a);
    f.click("cmdExit");
    QCOMPARE(f.sv().prompter.unexpected, 0);
    QCOMPARE(f.state().RecordCount, 5);
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("4"));
    const QByteArray saved = Fixtures::readFile(f.path("Relearn.vdb"));
    QCOMPARE(saved.size(), 5 * 126);
    Fixtures::verifyTablesMatch(f.state(), saved);
}

QTEST_MAIN(ExitTest)
#include "test_exit.moc"
