// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/ReceivingFile.h"
#include "core/VdbFile.h"
#include "core/VocabRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length is passed explicitly because a field may hold NULs; built from the pointer alone, the
// array would end at the first NUL and the fill could not be compared.
QByteArray field(const VocabRecord::Word& w) {
    return QByteArray(w.data(), static_cast<qsizetype>(w.size()));
}

// Only widens: the caller must pass a width of at least value.size(). For example "casa" with
// width 20 gets 16 fill bytes after its 4 letters.
QByteArray padded(QByteArray value, int width, char fill) {
    value.append(QByteArray(width - value.size(), fill));
    return value;
}

// What makes a folder entry beside a file in staleTemporariesRemoved.
enum class Entry { File, Folder, Link, LockedFile };
// What comes next to the file after a killed write.
enum class Next { Load, Replace, RecordWrite, Append };

}  // namespace

// QTest columns carry their values as Qt meta types, so both enums must be declared to Qt before
// addColumn and QFETCH can use them. The macro specialises a Qt template and has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Next)

class VdbFileTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init();
    void packing();
    void fillRules_data();
    void fillRules();
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void codePageRefuses_data();
    void codePageRefuses();
    void recordCountRule_data();
    void recordCountRule();
    void partRecordReadsAsZeros();
    void renumbersOnLoad();
    void tenThousandRecords();
    void tooManyRecordsRefused();
    void oddFilesLoad_data();
    void oddFilesLoad();
    void readOnlyFileLoads();
    void writeRecordExtendsWithZeros();
    void recordTablesStartZeroAndCopyWhole();
    void staleTemporariesRemoved_data();
    void staleTemporariesRemoved();
    void replaceKeepsLinkAndPermissions();
    void createLeavesAFileThatIsThere();

private:
    // Owns the folder the tests write in. Replacing the pointer destroys the old QTemporaryDir,
    // which deletes its folder with the contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Loads `bytes` as the active file of a fresh state.
    FileResult load(AppState& s, const QByteArray& bytes, const QString& name = QStringLiteral("f.vdb")) {
        // The file is written first and the path stored in the state next, because
        // ActiveFile::read is given nothing but the state. The rest of the state stays as the
        // caller left it, so a test can set options beforehand or load several files in turn over
        // the same tables.
        Fixtures::writeFile(path(name), bytes);
        s.ActiveFilePath = path(name);
        return ActiveFile::read(s);
    }
};

void VdbFileTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
}

// Pins the byte layout of a record: three 20-byte words, two 16-bit numbers at 60 and 62, two
// 30-byte examples at 64 and 94, and a 16-bit number at 124. That is 60 + 4 + 60 + 2 = 126 bytes,
// with no padding between the fields.
void VdbFileTest::packing() {
    VocabRecord r = Fixtures::record("casa", "house", "home", "La casa es roja.", "Mi casa", 31);
    // The two bytes of this number differ, so a swapped byte order would show; -2 does the same
    // for a negative number.
    r.R1 = 0x1234;
    r.R2 = -2;
    const VocabRecord::Bytes b = r.bytes();
    QCOMPARE(b.size(), std::size_t{126});
    const QByteArray raw(b.data(), 126);
    QCOMPARE(raw.mid(0, 20), padded("casa", 20, '\0'));
    QCOMPARE(raw.mid(20, 20), padded("house", 20, '\0'));
    QCOMPARE(raw.mid(40, 20), padded("home", 20, '\0'));
    // Numbers are stored low byte first: 0x1234 becomes 34 12, and -2, which is 0xFFFE, becomes FE
    // FF.
    QCOMPARE(raw.mid(60, 4), QByteArray("\x34\x12\xFE\xFF", 4));
    QCOMPARE(raw.mid(64, 30), padded("La casa es roja.", 30, '\0'));
    QCOMPARE(raw.mid(94, 30), padded("Mi casa", 30, '\0'));
    // 31 is 0x1F. The length 2 is given because the second byte is NUL and would otherwise end the
    // literal.
    QCOMPARE(raw.mid(124, 2), QByteArray("\x1F\x00", 2));
    QVERIFY(VocabRecord::unpack(b.data()) == r);

    // Every byte pattern survives unpack then pack.
    VocabRecord::Bytes all;
    // Gives each of the 126 bytes its own value, from 255 down to 130, so fields or bytes that
    // changed places could not compare equal.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(255 - i);
    QVERIFY(VocabRecord::unpack(all.data()).bytes() == all);
    // Bytes 124 and 125 hold 255 - 124 = 0x83 and 255 - 125 = 0x82. Low byte first that is 0x8283,
    // and as a signed 16-bit number 33411 - 65536 = -32125.
    QCOMPARE(VocabRecord::unpack(all.data()).PartOfSpeech, std::int16_t(0x8283 - 0x10000));
}

// Each row gives a fill rule, the text put in, the exact 20 bytes expected in the field, and the
// text expected back.
void VdbFileTest::fillRules_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("value");  // what reads back up to the first NUL
    QTest::newRow("trimmed, NUL") << "trim-nul"
                                  << "  casa " << padded("casa", 20, '\0') << "casa";
    // Blanks are not an end mark, so the value read back keeps the 16 fill blanks and is 20
    // characters long.
    QTest::newRow("blank fill") << "blank"
                                << "casa" << padded("casa", 20, ' ') << "casa                ";
    QTest::newRow("NUL keeps inner blank") << "trim-nul"
                                           << " de nada " << padded("de nada", 20, '\0') << "de nada";
    // The 20 letters that fit leave no room for a NUL, so reading back has to stop at the width of
    // the field.
    QTest::newRow("cut to width") << "nul"
                                  << "abcdefghijklmnopqrstuvwxyz" << QByteArray("abcdefghijklmnopqrst")
                                  << "abcdefghijklmnopqrst";
    // The ñ takes one byte here, not the two of UTF-8, so 4 bytes are text and 16 are fill. The
    // escape \xF1 ends by itself before the o, which is not a hex digit.
    QTest::newRow("accent is one byte") << "trim-nul"
                                        << "niño" << padded("ni\xF1o", 20, '\0') << "niño";
    QTest::newRow("empty is all fill") << "nul"
                                       << "" << QByteArray(20, '\0') << "";
    QTest::newRow("only blanks trim to empty") << "trim-nul"
                                               << "   " << QByteArray(20, '\0') << "";
}

void VdbFileTest::fillRules() {
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, value);
    VocabRecord::Word w;
    // A rule name other than the two tested here gets the blank fill, so a new rule in the table
    // needs its own branch.
    if (rule == "trim-nul")
        w = FieldText::nulFilled<20>(FieldText::trimBlanks(text));
    else if (rule == "nul")
        w = FieldText::nulFilled<20>(text);
    else
        w = FieldText::blankFilled<20>(text);
    // The whole field is compared first, because decoding stops at the first NUL and would not
    // show wrong bytes after it.
    QCOMPARE(field(w), stored);
    QCOMPARE(CodePage::decodeField(w), value);
}

// Pairs of text and stored bytes, one byte for each character. In the accent and mark rows the
// byte equals the Unicode number, as with á, U+00E1, stored as E1.
void VdbFileTest::codePageRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "Hola" << QByteArray("Hola");
    QTest::newRow("lower accents") << "áéíóúñü" << QByteArray("\xE1\xE9\xED\xF3\xFA\xF1\xFC");
    QTest::newRow("upper accents") << "ÁÉÍÓÚÑÜ" << QByteArray("\xC1\xC9\xCD\xD3\xDA\xD1\xDC");
    QTest::newRow("marks") << "¿¡«»" << QByteArray("\xBF\xA1\xAB\xBB");
    // Here byte and Unicode number differ: € is U+20AC but is stored as 80. A plain cast to a byte
    // would pass the rows above and fail this one.
    QTest::newRow("0x80 block") << "€‘’“”…œŸ" << QByteArray("\x80\x91\x92\x93\x94\x85\x9C\x9F");
}

void VdbFileTest::codePageRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QVERIFY(CodePage::canEncode(text));
    QCOMPARE(CodePage::encode(text), bytes);
    QCOMPARE(CodePage::decode(bytes.constData(), std::size_t(bytes.size())), text);

    // Through a file and a load: the bytes are kept as they are.
    AppState s;
    // The text goes into a 20-byte word and a 30-byte example, hence the cut to 20 for the word.
    // The header before it takes slot 1, so this record is read back from slot 2.
    const VocabRecord r = Fixtures::record("x", text.left(20), {}, text);
    QVERIFY(load(s, Fixtures::bytesOf({Fixtures::header("h"), r})));
    QCOMPARE(CodePage::decodeField(s.RecordTable[2].L21), text.left(20));
    QCOMPARE(CodePage::decodeField(s.RecordTable[2].L1Example), text);
}

// One character without a byte is enough to refuse a text: "Ωmega" fails on its first letter
// alone, and "łódź" fails although its ó can be stored. The emoji is two UTF-16 units in a
// QString.
void VdbFileTest::codePageRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("greek") << "Ωmega";
    QTest::newRow("cjk") << "字";
    QTest::newRow("emoji") << "hi 😀";
    QTest::newRow("polish") << "łódź";
}

void VdbFileTest::codePageRefuses() {
    QFETCH(QString, text);
    QVERIFY(!CodePage::canEncode(text));
}

// The pool count is the length divided by 126, rounded to nearest with halves going to the even
// number: 189 / 126 = 1.5 gives 2, and 315 / 126 = 2.5 also gives 2. The record count is the same
// number but at least 1, so an empty file still has its header.
void VdbFileTest::recordCountRule_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("records");
    QTest::newRow("0") << 0 << 0 << 1;
    QTest::newRow("63 (half, to even 0)") << 63 << 0 << 1;
    QTest::newRow("126") << 126 << 1 << 1;
    QTest::newRow("189 (half, to even 2)") << 189 << 2 << 2;
    QTest::newRow("200") << 200 << 2 << 2;
    QTest::newRow("252") << 252 << 2 << 2;
    QTest::newRow("315 (half, to even 2)") << 315 << 2 << 2;
    QTest::newRow("441 (half, to even 4)") << 441 << 4 << 4;
    // 1260063 bytes are 10000.5 records, and the half goes down to the even 10000. This is the
    // longest file that still loads; tooManyRecordsRefused uses one byte more.
    QTest::newRow("10000 and a half") << 126 * 10000 + 63 << 10000 << 10000;
}

// Checks the rule twice: in the two functions that compute it, and in the counts a real load
// leaves in the state.
void VdbFileTest::recordCountRule() {
    QFETCH(int, length);
    QFETCH(int, pool);
    QFETCH(int, records);
    QCOMPARE(VdbFile::roundedRecords(length), qint64(pool));
    QCOMPARE(VdbFile::recordCount(length), qint64(records));
    AppState s;
    s.SetSize = 5;
    QVERIFY(load(s, QByteArray(length, 'a')));
    QCOMPARE(s.PoolCount, pool);
    QCOMPARE(s.RecordCount, records);
    // The set size asked for is capped by the records there are: 5 stays 5 for the 10000-record
    // row, while a 441-byte file with 4 records gives 4.
    QCOMPARE(s.EffectiveSetSize, std::int16_t(std::min(5, records)));
}

// Bytes past the end of a file must read as zeros and not as what an earlier load left in the same
// slot, so one state is used for every load here.
void VdbFileTest::partRecordReadsAsZeros() {
    AppState s;
    // Earlier loads leave bytes in every table a load may read into: a header in slot 1 and an entry
    // in slot 2, and before them three records of 0xEE.
    QVERIFY(load(s, QByteArray(3 * 126, '\xEE'), "junk.vdb"));
    QVERIFY(load(s, Fixtures::bytesOf({Fixtures::header("Old title"), Fixtures::record("viejo", "old")}), "a.vdb"));

    // 200 bytes: record 2 is 74 bytes of 0xFF, then zeros.
    QVERIFY(load(s, QByteArray(126, 'h') + QByteArray(74, '\xFF'), "b.vdb"));
    QCOMPARE(s.RecordCount, 2);
    const VocabRecord::Bytes b = s.RecordTable[2].bytes();
    // Stops at 60, the end of the three words, because the next four bytes are R1 and R2, which a
    // load overwrites with its own numbers.
    for (std::size_t i = 0; i < 60; ++i) QCOMPARE(static_cast<unsigned char>(b[i]), 0xFFu);
    // L1Example starts at byte 64 of the record, so index 9 is byte 73. In the file that is 126 +
    // 73 = 199, the last of the 200 bytes.
    QCOMPARE(s.RecordTable[2].L1Example[9], '\xFF');  // byte 73
    QCOMPARE(s.RecordTable[2].L1Example[10], '\0');   // byte 74, past the end
    QCOMPARE(s.RecordTable[2].PartOfSpeech, std::int16_t(0));
    QCOMPARE(CodePage::decodeField(s.RecordTable[2].L2Example), QString());

    // An empty file: its header is all zeros, whatever the last loads left.
    QVERIFY(load(s, {}, "c.vdb"));
    // The second load starts from the state the first one left, so an empty file loaded over an
    // empty one is covered too.
    QVERIFY(load(s, {}, "c.vdb"));
    QCOMPARE(s.RecordCount, 1);
    VocabRecord header{};
    // Both numbers are set by the load even when the file has no header bytes, so the expected
    // header is zeros apart from these two.
    header.R1 = 1;
    header.R2 = 1;
    QVERIFY(s.RecordTable[1] == header);
    // The pool slot is filled as well, though the pool count for an empty file is 0.
    QVERIFY(s.RecordPool[1] == header);
    // Records count from 1. One record of data has no record 2, and number 0 lies before the
    // first; both give a zero record and no read outside the array.
    QVERIFY(VdbFile::recordAt(QByteArray(126, 'x'), 2) == VocabRecord{});
    QVERIFY(VdbFile::recordAt(QByteArray(126, 'x'), 0) == VocabRecord{});
}

// A load ignores the stored R1 and R2: R1 becomes the slot number and R2 becomes 1. The values 77
// and -5 match neither, so a number kept from the file would show.
void VdbFileTest::renumbersOnLoad() {
    std::vector<VocabRecord> records = Fixtures::numberedFile(3);
    for (VocabRecord& r : records) {
        r.R1 = 77;
        r.R2 = -5;
    }
    AppState s;
    QVERIFY(load(s, Fixtures::bytesOf(records)));
    // Three numbered entries plus the header make four records.
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(s.RecordTable[n].R1, std::int16_t(n));
        QCOMPARE(s.RecordTable[n].R2, std::int16_t(1));
        QVERIFY(s.RecordPool[n] == s.RecordTable[n]);
    }
    QCOMPARE(CodePage::decodeField(s.RecordPool[3].L1), QStringLiteral("word3"));
    // The file itself is not touched.
    QCOMPARE(Fixtures::readFile(s.ActiveFilePath), Fixtures::bytesOf(records));
}

// The largest count that loads: 9999 entries plus the header.
void VdbFileTest::tenThousandRecords() {
    AppState s;
    QVERIFY(load(s, Fixtures::bytesOf(Fixtures::numberedFile(9999))));
    QCOMPARE(s.RecordCount, 10000);
    QCOMPARE(s.PoolCount, 10000);
    for (int n = 2; n <= 10000; ++n) {
        // A plain test with QFAIL names the record that went wrong, which a bare comparison in a
        // loop this long would not.
        if (CodePage::decodeField(s.RecordTable[n].L1) != QStringLiteral("word%1").arg(n) || s.RecordPool[n].R1 != n)
            QFAIL(qPrintable(QStringLiteral("record %1 not loaded").arg(n)));
    }
}

// A refused load must leave the counts and both tables as they were, so a small file is loaded
// first to give them contents worth keeping.
void VdbFileTest::tooManyRecordsRefused() {
    AppState s;
    QVERIFY(load(s, Fixtures::bytesOf(Fixtures::numberedFile(2)), "small.vdb"));
    const AppState before = s;
    // 1260064 bytes are just over 10000.5 records, which rounds to 10001, the number the message
    // has to give.
    const FileResult r = load(s, QByteArray(126 * 10000 + 64, 'z'), "big.vdb");
    QVERIFY(!r);
    QVERIFY2(r.message.contains(QDir::toNativeSeparators(path("big.vdb"))), qPrintable(r.message));
    QVERIFY(r.message.contains("10001"));
    QCOMPARE(s.RecordCount, before.RecordCount);
    QCOMPARE(s.PoolCount, before.PoolCount);
    QVERIFY(s.RecordTable == before.RecordTable);
    QVERIFY(s.RecordPool == before.RecordPool);
}

// Files whose length or contents no writer would produce still load. The counts follow the
// rounding rule: 1 / 126 rounds to 0 and is raised to 1, and 5000 / 126 = 39.7 gives 40.
void VdbFileTest::oddFilesLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::newRow("one 0xFF") << QByteArray(1, '\xFF') << 1;
    QTest::newRow("125 0xFF") << QByteArray(125, '\xFF') << 1;
    QTest::newRow("127 0xFF") << QByteArray(127, '\xFF') << 1;
    // Three records are 378 bytes, so the one byte left over adds no record.
    QTest::newRow("379 0xFF") << QByteArray(379, '\xFF') << 3;
    QTest::newRow("5000 0xFF") << QByteArray(5000, '\xFF') << 40;
    QByteArray noise(3001, '\0');
    // Repeatable noise: byte 0 is 13 and byte 1 is 7932 & 0xFF = 252. The factor is odd, so 256
    // bytes in a row take every value once.
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
    QTest::newRow("noise") << noise << 24;
}

void VdbFileTest::oddFilesLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    AppState s;
    QVERIFY(load(s, bytes));
    QCOMPARE(s.RecordCount, records);
    // The decoded texts are thrown away; what counts is that decoding arbitrary bytes returns at
    // all.
    for (int n = 1; n <= records; ++n) {
        QCOMPARE(s.RecordTable[n].R1, std::int16_t(n));
        (void)CodePage::decodeField(s.RecordTable[n].L1);
        (void)CodePage::decodeField(s.RecordTable[n].L2Example);
    }
    QCOMPARE(Fixtures::readFile(s.ActiveFilePath), bytes);
}

void VdbFileTest::readOnlyFileLoads() {
    // Root passes the permission checks, so the refusals below could not be seen; as root the
    // steps after this do not run in this process.
    if (::geteuid() == 0) {
        Fixtures::rerunUnprivileged();
        return;
    }
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(1));
    Fixtures::writeFile(path("ro.vdb"), bytes);
    QFile::setPermissions(path("ro.vdb"), QFile::ReadOwner);
    AppState s;
    // The load() helper is not used, because it would write the file again, which its permissions
    // now forbid.
    s.ActiveFilePath = path("ro.vdb");
    QVERIFY(ActiveFile::read(s));
    QCOMPARE(s.RecordCount, 2);
    const FileResult w = VdbFile::writeRecord(path("ro.vdb"), 2, VocabRecord{});
    QVERIFY(!w);
    QVERIFY(w.message.contains(QDir::toNativeSeparators(path("ro.vdb"))));
    QCOMPARE(Fixtures::readFile(path("ro.vdb")), bytes);
    // Nor is it replaced by renaming another file over it.
    const FileResult replaced = VdbFile::replaceAll(path("ro.vdb"), QByteArray(126, 'x'));
    // A rename needs write permission on the folder only, so the system alone would let a
    // read-only file be replaced. The refusal has to come from replaceAll looking at the file
    // itself.
    QVERIFY(!replaced);
    QVERIFY(replaced.message.contains(QStringLiteral("Permission denied")));
    QCOMPARE(Fixtures::readFile(path("ro.vdb")), bytes);
    QCOMPARE(Fixtures::folderEntries(dir_->path()), QStringList{"ro.vdb"});
}

// Record n starts at (n - 1) * 126. Writing record 3 to a path with no file creates one, puts the
// record at byte 252 and leaves zeros for the two records before it.
void VdbFileTest::writeRecordExtendsWithZeros() {
    const VocabRecord r = Fixtures::record("tres", "three");
    QVERIFY(VdbFile::writeRecord(path("w.vdb"), 3, r));
    const QByteArray bytes = Fixtures::readFile(path("w.vdb"));
    QCOMPARE(bytes.size(), 3 * 126);
    QCOMPARE(bytes.left(252), QByteArray(252, '\0'));
    QVERIFY(VdbFile::recordAt(bytes, 3) == r);

    // A folder cannot be opened for writing, which gives a failure whose message must name the
    // path.
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    const FileResult folder = VdbFile::writeRecord(path("folder"), 1, r);
    QVERIFY(!folder);
    QVERIFY(folder.message.contains(QDir::toNativeSeparators(path("folder"))));
}

void VdbFileTest::recordTablesStartZeroAndCopyWhole() {
    AppState s;
    QCOMPARE(s.RecordTable.size(), std::size_t{AppState::TableSlots});
    QCOMPARE(s.RecordPool.size(), std::size_t{AppState::TableSlots});
    const VocabRecord zero{};
    // Slot 0 is checked too, though records count from 1.
    QVERIFY(std::all_of(s.RecordTable.begin(), s.RecordTable.end(), [&](const VocabRecord& r) { return r == zero; }));
    QVERIFY(std::all_of(s.RecordPool.begin(), s.RecordPool.end(), [&](const VocabRecord& r) { return r == zero; }));

    // A copy holds every slot, the last included, and is independent of the original.
    s.RecordTable[AppState::MaxRecords].L1 = FieldText::nulFilled<20>(QStringLiteral("último"));
    s.RecordTable[1].R1 = 7;
    AppState copy = s;
    QVERIFY(copy.RecordTable == s.RecordTable);
    copy.RecordTable[1].R1 = 8;
    QCOMPARE(s.RecordTable[1].R1, std::int16_t{7});
    QVERIFY(!(copy.RecordTable == s.RecordTable));

    // The copy differs in slot 1 by now, so this shows that assignment overwrites a table already
    // filled, where the copy above was freshly constructed.
    copy = s;
    QVERIFY(copy.RecordTable == s.RecordTable);
    AppState moved = std::move(copy);
    QVERIFY(moved.RecordTable == s.RecordTable);
}

// Ten kinds of folder entry, each met by four operations, make 40 rows. Each of the four must
// clean up by the same rule.
void VdbFileTest::staleTemporariesRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<Next>("next");
    QTest::addColumn<bool>("removed");
    const std::pair<const char*, Next> nexts[] = {{"load", Next::Load},
                                                  {"replace", Next::Replace},
                                                  {"record write", Next::RecordWrite},
                                                  {"append", Next::Append}};
    for (const auto& [when, next] : nexts) {
        auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(when))));
        };
        // The pattern is a dot, the file's name, ".tmp." and six letters or digits. The next rows
        // each break one part of the name; the last three keep the name and change what the entry
        // is.
        row("ours") << ".f.vdb.tmp.Ab12Cd" << Entry::File << next << true;
        // Only the exact pattern, and only a file no running write holds.
        row("five letters") << ".f.vdb.tmp.Ab12C" << Entry::File << next << false;
        row("seven letters") << ".f.vdb.tmp.Ab12Cde" << Entry::File << next << false;
        row("not a letter") << ".f.vdb.tmp.Ab-2Cd" << Entry::File << next << false;
        row("not hidden") << "f.vdb.tmp.Ab12Cd" << Entry::File << next << false;
        row("no mark") << ".f.vdb.Ab12Cd" << Entry::File << next << false;
        row("another file's") << ".g.vdb.tmp.Ab12Cd" << Entry::File << next << false;
        row("a folder") << ".f.vdb.tmp.Ab12Cd" << Entry::Folder << next << false;
        row("a link") << ".f.vdb.tmp.Ab12Cd" << Entry::Link << next << false;
        row("a running write's") << ".f.vdb.tmp.Ab12Cd" << Entry::LockedFile << next << false;
    }
}

void VdbFileTest::staleTemporariesRemoved() {
    QFETCH(QString, name);
    QFETCH(Entry, entry);
    QFETCH(Next, next);
    QFETCH(bool, removed);
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(2));
    Fixtures::writeFile(path("f.vdb"), bytes);
    // A bystander file that is also the target of the link row; it must survive with its contents
    // in every row.
    Fixtures::writeFile(path("other"), "other");
    int held = -1;
    switch (entry) {
        case Entry::File:
            Fixtures::writeFile(path(name), bytes);
            break;
        case Entry::Folder:
            QVERIFY(QDir(dir_->path()).mkdir(name));
            break;
        case Entry::Link:
            QVERIFY(QFile::link(path("other"), path(name)));
            break;
        case Entry::LockedFile:
            Fixtures::writeFile(path(name), bytes);
            // An flock lock belongs to the opened descriptor, not to the process, so this one
            // blocks a lock tried through another descriptor even in the same program. It must
            // stay open until the operation below has run.
            held = ::open(QFile::encodeName(path(name)).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
            break;
    }

    AppState s;
    switch (next) {
        case Next::Load:
            s.ActiveFilePath = path("f.vdb");
            QVERIFY(ActiveFile::read(s));
            break;
        case Next::Replace:
            QVERIFY(VdbFile::replaceAll(path("f.vdb"), bytes));
            break;
        case Next::RecordWrite:
            QVERIFY(VdbFile::writeRecord(path("f.vdb"), 2, VdbFile::recordAt(bytes, 2)));
            break;
        case Next::Append:
            QVERIFY(ReceivingFile::append(path("f.vdb"), VdbFile::recordAt(bytes, 2)));
            break;
    }
    if (held >= 0)
        ::close(held);
    // QFileInfo::exists follows links, so isSymLink is asked as well to see the link itself
    // whatever its target.
    QCOMPARE(QFileInfo(path(name)).isSymLink() || QFileInfo::exists(path(name)), !removed);
    QStringList left = Fixtures::folderEntries(dir_->path());
    // Whether the entry is still there was settled just above; taking its name out lets one
    // expected list serve every row.
    left.removeAll(name);
    QCOMPARE(left, (QStringList{"f.vdb", "other"}));
    QCOMPARE(Fixtures::readFile(path("other")), QByteArray("other"));
}

void VdbFileTest::replaceKeepsLinkAndPermissions() {
    // Through a link the file it leads to is replaced, beside itself, and keeps its permissions.
    QVERIFY(QDir(dir_->path()).mkdir("real"));
    const QString target = path("real/t.vdb");
    Fixtures::writeFile(target, "old");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // A relative link target is resolved from the folder that holds the link, so this leads to
    // real/t.vdb inside the test folder.
    QVERIFY(QFile::link(QStringLiteral("real/t.vdb"), path("l.vdb")));
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(1));
    QVERIFY(VdbFile::replaceAll(path("l.vdb"), bytes));
    QVERIFY(QFileInfo(path("l.vdb")).isSymLink());
    QCOMPARE(QFileInfo(path("l.vdb")).symLinkTarget(), target);
    QCOMPARE(Fixtures::readFile(target), bytes);
    // Qt reports the rights of the current user beside those of the owner. The test owns the file,
    // so the three flags set above come back as five.
    QCOMPARE(QFile::permissions(target),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
    // Neither the link's folder nor the target's may keep a temporary file.
    QCOMPARE(Fixtures::folderEntries(dir_->path()), (QStringList{"l.vdb", "real"}));
    QCOMPARE(Fixtures::folderEntries(path("real")), QStringList{"t.vdb"});

    // A new file gets what any new file gets.
    const mode_t mask = ::umask(022);
    // The mask is set for this one write only, and is process-wide, so it is put back straight
    // after.
    QVERIFY(VdbFile::replaceAll(path("new.vdb"), bytes));
    ::umask(mask);
    // The word struct is needed because the function stat has the same name.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path("new.vdb")).constData(), &st), 0);
    // 07777 drops the file type bits. The usual 0666 of a new file less the mask 022 leaves 0644.
    QCOMPARE(st.st_mode & 07777, mode_t{0644});
}

// Unlike replaceAll, createAll must fail when the file exists, and leave its contents and the
// folder as they were.
void VdbFileTest::createLeavesAFileThatIsThere() {
    Fixtures::writeFile(path("c.vdb"), "there");
    const FileResult r = VdbFile::createAll(path("c.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));
    QVERIFY(!r);
    QVERIFY(r.message.contains(QDir::toNativeSeparators(path("c.vdb"))));
    QCOMPARE(Fixtures::readFile(path("c.vdb")), QByteArray("there"));
    QCOMPARE(Fixtures::folderEntries(dir_->path()), QStringList{"c.vdb"});

    // A link that leads nowhere yet is made whole at the place it names, and stays a link.
    QVERIFY(QFile::link(path("later.vdb"), path("link.vdb")));
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(1));
    // The link exists but its target does not, so this counts as a new file. Writing over the
    // link's own path would turn it into a plain file, which the next check rules out.
    QVERIFY(VdbFile::createAll(path("link.vdb"), bytes));
    QVERIFY(QFileInfo(path("link.vdb")).isSymLink());
    QCOMPARE(Fixtures::readFile(path("later.vdb")), bytes);
}

// Supplies main(), which runs the private slots and feeds each test the rows of its _data slot.
// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(VdbFileTest)
#include "test_vdbfile.moc"
