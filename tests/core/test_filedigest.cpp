// SPDX-License-Identifier: GPL-3.0-or-later
// The digest a load keeps of the active file, and the check against the disk before a write.

#include "CoreFixtures.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/FileDigest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using FileCheck::Verdict;

// Compares digests of record files with FileDigest::of() over the bytes expected. A changed byte
// or a changed order must give another digest, while a record noted with noteRecord() or a load
// through ActiveFile::read() must give the digest of the resulting file. FileCheck::compare() then
// sets a known digest against a path and answers with a verdict. Tests that need the disk work in
// a temporary folder of their own. The verdict is declared as a metatype so that test rows can
// carry it.
Q_DECLARE_METATYPE(FileCheck::Verdict)

namespace {

// Kept in the signed type that QByteArray uses for sizes, so offsets can be computed and compared
// without casts.
constexpr qsizetype kRecord = static_cast<qsizetype>(VocabRecord::Size);

// The result is one record longer than the number of entries because a header comes first:
// sample(3) holds 4 records.
QByteArray sample(int entries) {
    return Fixtures::bytesOf(Fixtures::numberedFile(entries));
}

}  // namespace

class FileDigestTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteCounts();
    void ownWritesFollowed_data();
    void ownWritesFollowed();
    void verdicts_data();
    void verdicts();
    void loadDigestsTheBytesAsRead_data();
    void loadDigestsTheBytesAsRead();
};

// One byte changed anywhere, to any other value, at the same length: never the same digest.
void FileDigestTest::everyByteCounts() {
    // The second length ends 40 bytes into a record, so the bytes of a part record are put to the
    // test as well.
    for (const qsizetype length : {3 * kRecord, 3 * kRecord + 40}) {
        const QByteArray bytes = sample(3).left(length);
        const FileDigest known = FileDigest::of(bytes.constData(), bytes.size());
        for (qsizetype at = 0; at < bytes.size(); ++at)
            for (int delta : {1, 0x80, 0xFF}) {
                QByteArray changed = bytes;
                // The sum wraps at 256: the three steps are one up, 128 away and, with 0xFF, one
                // down. None is a multiple of 256, so the byte really changes.
                changed[at] = static_cast<char>(changed[at] + delta);
                QVERIFY2(FileDigest::of(changed.constData(), changed.size()) != known,
                         qPrintable(QStringLiteral("byte %1 of %2, +%3").arg(at).arg(length).arg(delta)));
            }
        // Two records changing places.
        QByteArray swapped = bytes.left(kRecord) + bytes.mid(2 * kRecord, kRecord) + bytes.mid(kRecord, kRecord) +
                             bytes.mid(3 * kRecord);
        // Length and records are the same and only their order differs, which a plain sum over the
        // records would not notice.
        QVERIFY(FileDigest::of(swapped.constData(), swapped.size()) != known);
    }
}

// A record written by the program itself: the digest then is the new file's, as a reload would make it.
void FileDigestTest::ownWritesFollowed_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("n");
    // sample(3) has 4 records, so number 3 is replaced and the length stays, while number 5 in the
    // next row extends the file by exactly one.
    QTest::newRow("record written over") << sample(3) << 3;
    QTest::newRow("record after the last") << sample(3) << 5;
    QTest::newRow("past the end of an empty file") << QByteArray() << 2;
    // The file has 2 records and number 4 is written, so record 3 becomes a gap that the digest
    // must count as zero bytes.
    QTest::newRow("two past the last") << sample(1) << 4;
}

void FileDigestTest::ownWritesFollowed() {
    QFETCH(QByteArray, before);
    QFETCH(int, n);
    // Taken once, so the digest and the expected file are given the very same bytes.
    const auto raw = Fixtures::record(QStringLiteral("nuevo"), QStringLiteral("new")).bytes();
    FileDigest digest = FileDigest::of(before.constData(), before.size());
    digest.noteRecord(n, raw.data());
    QByteArray after = before;
    // Builds the file as the write would leave it: going from 2 records to number 4, it grows to 4
    // and record 3 stays zero.
    if (after.size() < n * kRecord)
        after.resize(n * kRecord, '\0');
    // Records count from 1 here, so number n begins at (n - 1) * kRecord.
    after.replace((n - 1) * kRecord, kRecord, QByteArray(raw.data(), kRecord));
    QCOMPARE(digest, FileDigest::of(after.constData(), after.size()));
    QCOMPARE(digest.length(), after.size());

    // A file ending in a part record is not written to: its digest, if it were, knows nothing.
    const QByteArray ragged = sample(2).left(2 * kRecord + 10);
    FileDigest part = FileDigest::of(ragged.constData(), ragged.size());
    part.noteRecord(4, raw.data());
    QVERIFY(!part.known());
}

void FileDigestTest::verdicts_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("as loaded") << "none" << Verdict::Same;
    // The file is written anew but its content is equal: the verdict rests on the bytes, not on
    // the time of the write.
    QTest::newRow("rewritten with its own bytes") << "same bytes" << Verdict::Same;
    QTest::newRow("one byte") << "one byte" << Verdict::Changed;
    QTest::newRow("last byte") << "last byte" << Verdict::Changed;
    QTest::newRow("truncated") << "truncated" << Verdict::Changed;
    QTest::newRow("appended") << "appended" << Verdict::Changed;
    QTest::newRow("removed") << "removed" << Verdict::Missing;
    // The link itself is there, but what it leads to is not, and that counts as missing.
    QTest::newRow("link to nothing") << "dangling link" << Verdict::Missing;
    QTest::newRow("folder in its place") << "folder" << Verdict::NotReadable;
    // The file is untouched; it is the empty digest that must not pass for a match.
    QTest::newRow("never loaded") << "unknown" << Verdict::Changed;
}

void FileDigestTest::verdicts() {
    QFETCH(QString, change);
    QFETCH(Verdict, verdict);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.vdb");
    QByteArray bytes = sample(20);
    Fixtures::writeFile(path, bytes);
    // Taken before any change below, since the branches alter the same byte array. "none" and
    // "unknown" match no branch and leave the file as written.
    const FileDigest known = change == "unknown" ? FileDigest() : FileDigest::of(bytes.constData(), bytes.size());
    if (change == "same bytes") {
        Fixtures::writeFile(path, bytes);
    } else if (change == "one byte" || change == "last byte") {
        // Flips a single bit and keeps the length, so only the content can give the change away:
        // byte 3 of the eighth record, or the very last byte.
        bytes[change == "one byte" ? 7 * kRecord + 3 : bytes.size() - 1] ^= 0x20;
        Fixtures::writeFile(path, bytes);
    } else if (change == "truncated") {
        Fixtures::writeFile(path, {});
    } else if (change == "appended") {
        Fixtures::writeFile(path, bytes + QByteArray(kRecord, 'x'));
    } else if (change == "removed") {
        QVERIFY(QFile::remove(path));
    } else if (change == "dangling link") {
        QVERIFY(QFile::remove(path));
        // The file has to go first because QFile::link() does not replace an existing one;
        // gone.vdb is never created.
        QVERIFY(QFile::link(dir.filePath("gone.vdb"), path));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir("a.vdb"));
    }
    const FileCheck::Result r = FileCheck::compare(path, known);
    QCOMPARE(r.verdict, verdict);
    if (verdict == Verdict::NotReadable)
        QCOMPARE(r.reason, QStringLiteral("It is a folder, not a file."));
}

void FileDigestTest::loadDigestsTheBytesAsRead_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one record") << kRecord;
    // The rows sit on and around blocks of 32 records: exactly one, one record more, a part record
    // after other records (100 = 3 * 32 + 4), and a single byte alone after two full blocks.
    QTest::newRow("one block") << 32 * kRecord;
    QTest::newRow("a block and one") << 33 * kRecord;
    QTest::newRow("part record in the last block") << 100 * kRecord + 50;
    QTest::newRow("part record alone in a block") << 64 * kRecord + 1;
}

// A load digests the records as the file holds them, before it numbers them in the tables: the same
// digest as of the file's bytes, block boundaries and a part record at the end included.
void FileDigestTest::loadDigestsTheBytesAsRead() {
    QFETCH(qsizetype, length);
    QByteArray bytes(length, Qt::Uninitialized);
    // Seeded with the length, so each row gets the same bytes on every run and a failure can be
    // repeated.
    QRandomGenerator random(static_cast<quint32>(length));
    // With random bytes the counters in the records will hardly equal their positions, so a digest
    // taken after the numbering would differ.
    for (char& c : bytes) c = static_cast<char>(random.bounded(256));
    QTemporaryDir dir;
    AppState state;
    state.ActiveFilePath = dir.filePath(QStringLiteral("words.vdb"));
    QFile file(state.ActiveFilePath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == length);
    // Closing writes out what is still buffered; without it the load could see a shorter file.
    file.close();
    // The load must succeed for an empty file and for one ending in a part record too.
    QVERIFY(ActiveFile::read(state));
    QCOMPARE(state.ActiveFileDigest, FileDigest::of(bytes.constData(), bytes.size()));
    // The kept digest must also agree with what the check reads from the disk by itself.
    QVERIFY(FileCheck::compare(state.ActiveFilePath, state.ActiveFileDigest).verdict == Verdict::Same);
}

QTEST_MAIN(FileDigestTest)
#include "test_filedigest.moc"
