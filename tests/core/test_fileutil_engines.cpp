// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "core/FileCombine.h"
#include "core/ReceivingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Exercises appending an entry to another record file, joining two files, comparing paths and
// erasing a file. init() gives each run a fresh folder; a test sets up files there, calls one
// operation and reads the disk back, checking what had to stay untouched as well as the result. A
// file's header counts as record 1, so record n starts at byte 126 * (n - 1). The entry built here
// is the one appended, chosen so that any conversion or renumbering on the way would show.
VocabRecord oddEntry() {
    // Blank fill, bytes above 0x7F and counters that a load would renumber: all must survive as they are.
    VocabRecord r = Fixtures::record(QStringLiteral("ñandú"), QStringLiteral("rhea"), {},
                                     QStringLiteral("el ñandú corre"), {}, 32, Fixtures::Fill::Blank);
    r.R1 = 7;
    r.R2 = -3;
    return r;
}

QByteArray zeros(qsizetype n) {
    return QByteArray(n, '\0');
}

}  // namespace

class FileUtilEnginesTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test and again before each data row, so no row sees files of
    // the one before. Replacing the pointer destroys the old folder object, which removes that
    // folder from the disk.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void appendsAfterTheLastRecord_data();
    void appendsAfterTheLastRecord();
    void appendToMissingFileLeavesZeroHeader();
    void fullFileIsRefused_data();
    void fullFileIsRefused();
    void appendFailureNamesTheFile();

    void combinesBytesInOrder_data();
    void combinesBytesInOrder();
    void combineReplacesLongerOldFileWhole();
    void combineFailureLeavesNothing();
    void missingSourceIsReportedAndNotCreated();
    void samePath_data();
    void samePath();
    void fileExists();
    void eraseGoesToTheTrash_data();
    void eraseGoesToTheTrash();

private:
    // Only forms the name and creates nothing, so it also serves for files and folders that must
    // not exist.
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void FileUtilEnginesTest::appendsAfterTheLastRecord_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("recordNumber");
    // The header's place is kept even when the file has none: the entry becomes record 2 and the
    // file grows from 0 to 252 bytes.
    QTest::newRow("empty: after the unstored header") << 0 << 2;
    QTest::newRow("header only") << 126 << 2;
    // 1260 / 126 = 10 whole records, so the new one is number 11.
    QTest::newRow("10 records") << 1260 << 11;
    // A file ending in a part record takes nothing: the record would cover bytes of no entry, or
    // leave them between two records. (0: refused, the file untouched.)
    QTest::newRow("half a record") << 63 << 0;
    QTest::newRow("1.5 records") << 189 << 0;
    QTest::newRow("2.5 records") << 315 << 0;
    QTest::newRow("1.59 records") << 200 << 0;
}

void FileUtilEnginesTest::appendsAfterTheLastRecord() {
    QFETCH(int, length);
    QFETCH(int, recordNumber);
    // The old bytes are not zero, so they can be told from a zero-filled gap and from bytes
    // overwritten by mistake.
    QByteArray old(length, '\x5A');
    const QString file = path(QStringLiteral("to.vdb"));
    Fixtures::writeFile(file, old);
    const VocabRecord entry = oddEntry();
    qint64 written = 0;
    const FileResult r = ReceivingFile::append(file, entry, &written);
    if (recordNumber == 0) {
        QVERIFY(!r);
        QVERIFY2(r.message.contains(QStringLiteral("not a whole number of 126-byte records")), qPrintable(r.message));
        // Compares the whole file, so a refusal that had already written or padded something would
        // be caught.
        QCOMPARE(Fixtures::readFile(file), old);
        return;
    }
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(written, recordNumber);

    const QByteArray now = Fixtures::readFile(file);
    // For 10 records this is 1260, the old end of the file; for an empty file it is 126, just past
    // the header's place.
    const qsizetype at = 126 * (recordNumber - 1);
    QCOMPARE(now.size(), at + 126);
    const auto raw = entry.bytes();
    QCOMPARE(now.mid(at), QByteArray(raw.data(), 126));
    // What lay before the new record is untouched; a gap up to it is zero bytes.
    const qsizetype kept = std::min<qsizetype>(length, at);
    // Both checks hold for every accepted row: with 1260 old bytes all are kept and the gap is
    // empty, with none nothing is kept and the gap is 126 bytes.
    QCOMPARE(now.left(kept), old.left(kept));
    QCOMPARE(now.mid(kept, at - kept), zeros(at - kept));
}

void FileUtilEnginesTest::appendToMissingFileLeavesZeroHeader() {
    const QString file = path(QStringLiteral("new.vdb"));
    QVERIFY(!QFile::exists(file));
    // The file is created on the way, and the pointer for the record number may be left out.
    QVERIFY(ReceivingFile::append(file, oddEntry()));
    const QByteArray now = Fixtures::readFile(file);
    QCOMPARE(now.size(), 252);
    QCOMPARE(now.left(126), zeros(126));
    // Reading the record back gives an equal one, so the blank fill, the accented bytes and the
    // counters 7 and -3 came through.
    QCOMPARE(VocabRecord::unpack(now.constData() + 126), oddEntry());
}

void FileUtilEnginesTest::fullFileIsRefused_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<bool>("accepted");
    // The limit is 32767 records with the header counted: 32766 leaves room for exactly one more.
    QTest::newRow("32766 takes one more") << qint64{32766} << true;
    QTest::newRow("32767 is full") << qint64{32767} << false;
    QTest::newRow("40000 is full") << qint64{40000} << false;
}

void FileUtilEnginesTest::fullFileIsRefused() {
    QFETCH(qint64, records);
    QFETCH(bool, accepted);
    const QString file = path(QStringLiteral("big.vdb"));
    {
        // Opened in a block of its own, so the file is closed again before append() opens it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Sets the size without writing records. It is a whole multiple of 126, so a refusal can
        // only be about the file being full and not about a part record.
        QVERIFY(f.resize(records * 126));
    }
    qint64 written = 0;
    const FileResult r = ReceivingFile::append(file, oddEntry(), &written);
    QCOMPARE(bool(r), accepted);
    if (accepted) {
        QCOMPARE(written, records + 1);
        QCOMPARE(QFileInfo(file).size(), (records + 1) * 126);
    } else {
        // The message must name the file in the form the platform shows and must give the reason.
        QVERIFY(r.message.contains(QDir::toNativeSeparators(file)));
        QVERIFY(r.message.contains(QStringLiteral("full")));
        // A full file keeps its size: nothing is added before the refusal.
        QCOMPARE(QFileInfo(file).size(), records * 126);
    }
}

void FileUtilEnginesTest::appendFailureNamesTheFile() {
    // The folder "missing" is never made, so the file cannot be created; append() is expected to
    // report that and not to make the folder.
    const QString file = path(QStringLiteral("missing/to.vdb"));
    const FileResult r = ReceivingFile::append(file, oddEntry());
    QVERIFY(!r);
    QVERIFY(r.message.contains(QDir::toNativeSeparators(file)));
    QVERIFY(!QFile::exists(file));
}

void FileUtilEnginesTest::combinesBytesInOrder_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    const auto a = Fixtures::numberedFile(2);
    // numberedFile(2) holds 3 records and numberedFile(4) holds 5, as the header is counted too.
    QTest::newRow("3 + 5 records") << Fixtures::bytesOf(a) << Fixtures::bytesOf(Fixtures::numberedFile(4));
    // The length is given because the data starts with a NUL; taken as a C string it would be
    // empty.
    QTest::newRow("part records") << QByteArray(100, 'x') << QByteArray("\0\1\2\3\4\5\6", 7);
    QTest::newRow("empty first") << QByteArray() << Fixtures::bytesOf(a);
    QTest::newRow("both empty") << QByteArray() << QByteArray();
}

void FileUtilEnginesTest::combinesBytesInOrder() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    const QString target = path(QStringLiteral("Comb.vdb"));
    QVERIFY(FileCombine::writeCombined(target, first, second));
    // The files are joined byte for byte, with no padding to whole records (100 + 7 bytes give
    // 107) and with the second file's header left in.
    QCOMPARE(Fixtures::readFile(target), first + second);
    // Nothing is left beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("Comb.vdb")});
}

void FileUtilEnginesTest::combineReplacesLongerOldFileWhole() {
    const QString target = path(QStringLiteral("Comb.vdb"));
    // The old file has 20 records and the new one 8. Written over in place, 12 old records would
    // remain at the end.
    Fixtures::writeFile(target, QByteArray(126 * 20, '\x7F'));
    const QByteArray a = Fixtures::bytesOf(Fixtures::numberedFile(2));
    const QByteArray b = Fixtures::bytesOf(Fixtures::numberedFile(4));
    QVERIFY(FileCombine::writeCombined(target, a, b));
    const QByteArray now = Fixtures::readFile(target);
    QCOMPARE(now.size(), 8 * 126);
    QCOMPARE(now, a + b);
}

void FileUtilEnginesTest::combineFailureLeavesNothing() {
    const QString target = path(QStringLiteral("missing/Comb.vdb"));
    const FileResult r = FileCombine::writeCombined(target, QByteArray(126, 'a'), QByteArray(126, 'b'));
    QVERIFY(!r);
    QVERIFY(r.message.contains(QDir::toNativeSeparators(target)));
    // The folder must not appear either, since a failed call leaves no trace on the disk.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing"))));
}

void FileUtilEnginesTest::missingSourceIsReportedAndNotCreated() {
    const QString file = path(QStringLiteral("Gone.vdb"));
    // Filled beforehand so that a failed read which cleared or partly filled the output would be
    // seen.
    QByteArray bytes("left alone");
    const FileResult r = FileCombine::readSource(file, bytes);
    QVERIFY(!r);
    QVERIFY(r.message.contains(QDir::toNativeSeparators(file)));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(bytes, QByteArray("left alone"));
    // A folder can be named as a source but not read as one, so it has to fail as well.
    QVERIFY(!FileCombine::readSource(dir_->path(), bytes));
    // A link to a device, put where a source was: refused, not read without end.
    const QString device = path(QStringLiteral("Zero.vdb"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
    const FileResult zero = FileCombine::readSource(device, bytes);
    QVERIFY(!zero);
    // Checks the reason and not just the failure, as the link could also have been refused for
    // something else.
    QVERIFY2(zero.message.contains(FileReason::notOrdinary()), qPrintable(zero.message));
    QCOMPARE(bytes, QByteArray("left alone"));
}

void FileUtilEnginesTest::samePath_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("identical") << "/x/a.vdb"
                               << "/x/a.vdb" << true;
    // Letter case is ignored in the folders as well as in the name, and neither path has to exist.
    QTest::newRow("letter case") << "/x/Words.vdb"
                                 << "/X/wORDS.VDB" << true;
    QTest::newRow("other name") << "/x/a.vdb"
                                << "/x/b.vdb" << false;
    QTest::newRow("other folder") << "/x/a.vdb"
                                  << "/y/a.vdb" << false;
    // The @ stands for the temporary folder, which cannot be named here: it is made by init()
    // after the rows are set up.
    QTest::newRow("two spellings of one file") << "@/a.vdb"
                                               << "@/./sub/../a.vdb" << true;
}

void FileUtilEnginesTest::samePath() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // The folder has to exist for "./sub/../a.vdb" to lead to the file on disk.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("sub")));
    Fixtures::writeFile(path(QStringLiteral("a.vdb")), "x");
    a.replace(QLatin1Char('@'), dir_->path());
    b.replace(QLatin1Char('@'), dir_->path());
    QCOMPARE(FileCombine::samePath(a, b), same);
}

void FileUtilEnginesTest::fileExists() {
    Fixtures::writeFile(path(QStringLiteral("plain.vdb")), "x");
    Fixtures::writeFile(path(QStringLiteral(".hidden.vdb")), "x");
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("folder.vdb")));
    QVERIFY(FileCombine::fileExists(path(QStringLiteral("plain.vdb"))));
    // The name must match in letter case, unlike in samePath(); the test relies on a file system
    // that tells the two apart.
    QVERIFY(!FileCombine::fileExists(path(QStringLiteral("Plain.vdb"))));
    // A hidden file counts as not there, and so does a folder with a fitting name.
    QVERIFY(!FileCombine::fileExists(path(QStringLiteral(".hidden.vdb"))));
    QVERIFY(!FileCombine::fileExists(path(QStringLiteral("folder.vdb"))));
    QVERIFY(!FileCombine::fileExists(path(QStringLiteral("none.vdb"))));
}

// An erased file goes to the home Trash, where a file manager can restore it; where none can be
// made it is deleted; a folder put in a file's place is refused, never trashed. Nothing lands in the
// working folder, where Qt itself puts a file it cannot trash otherwise.
void FileUtilEnginesTest::eraseGoesToTheTrash_data() {
    QTest::addColumn<QString>("data");  // the home's data folder, under the test's folder
    QTest::addColumn<bool>("folder");   // a folder stands at the path
    QTest::addColumn<int>("result");    // 0 to the Trash, 1 deleted, 2 refused
    QTest::newRow("data folder there") << "home/data" << false << 0;
    // Neither "home/new" nor the data folder in it exists yet, so both have to be made before the
    // file can be moved.
    QTest::newRow("data folder still to make") << "home/new/data" << false << 0;
    // "blocked" is an ordinary file, so no folder can be made beneath it and erasing falls back to
    // deletion.
    QTest::newRow("no Trash can be made") << "blocked/data" << false << 1;
    QTest::newRow("a folder in the file's place") << "home/data" << true << 2;
}

void FileUtilEnginesTest::eraseGoesToTheTrash() {
    QFETCH(QString, data);
    QFETCH(bool, folder);
    QFETCH(int, result);
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("home/data")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("work")));
    Fixtures::writeFile(path(QStringLiteral("blocked")), "a file where a folder must be");
    // Points the home and its data folder into the test's folder, so the Trash looked at below is
    // not that of the user running the test.
    const Fixtures::ScopedHome scoped(path(QStringLiteral("home")), path(data));
    const QString oldWork = QDir::currentPath();
    QDir::setCurrent(path(QStringLiteral("work")));
    // QVERIFY and QCOMPARE return from the test on failure, so the old working folder is put back
    // by a destructor; a plain call at the end would be skipped.
    struct Back {
        QString work;
        ~Back() { QDir::setCurrent(work); }
    } back{oldWork};

    const QString file = path(QStringLiteral("words.vdb"));
    if (folder)
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("words.vdb")));
    else
        Fixtures::writeFile(file, "the words");
    FileCombine::Erased how{};
    const FileResult r = FileCombine::erase(file, &how);
    // Only result 2 is a failure: deleting for want of a Trash still counts as success, and only
    // the second argument tells the two apart.
    QCOMPARE(bool(r), result != 2);
    const QString trashed = path(data + QStringLiteral("/Trash/files/words.vdb"));
    switch (result) {
        case 0:
            QCOMPARE(how, FileCombine::Erased::ToTrash);
            QVERIFY(!QFileInfo::exists(file));
            QCOMPARE(Fixtures::readFile(trashed), QByteArray("the words"));
            // The Trash keeps this note beside the file with the place it came from; without it a
            // file manager could not restore it.
            QVERIFY(QFileInfo::exists(path(data + QStringLiteral("/Trash/info/words.vdb.trashinfo"))));
            break;
        case 1:
            QCOMPARE(how, FileCombine::Erased::Deleted);
            QVERIFY(!QFileInfo::exists(file));
            break;
        case 2:
            // The folder must still stand at its path after the refusal, and the message must name
            // it.
            QVERIFY(QFileInfo(file).isDir());
            QVERIFY2(r.message.contains(QDir::toNativeSeparators(file)), qPrintable(r.message));
            break;
    }
    // Hidden entries are listed too, since a Trash folder with a leading dot would otherwise go
    // unnoticed.
    QCOMPARE(QDir(path(QStringLiteral("work"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

QTEST_MAIN(FileUtilEnginesTest)
#include "test_fileutil_engines.moc"
