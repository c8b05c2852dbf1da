// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "VdbToolRun.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Fixtures::Fill;

namespace {

using Run = VdbToolRun;

Run vdbtool(const QStringList& args) {
    return runVdbtool(args);
}

// The header as Confirm Edit leaves it after the user typed the two title lines.
VocabRecord editedHeader(const QString& title, const QString& second) {
    VocabRecord h = Fixtures::header(title, second);
    h.R1 = 1;
    return h;
}

// Entries as Finish Add (blank-filled examples) or Confirm Edit (NUL-filled) stores them, R1 = record number.
std::vector<VocabRecord> editorFile(Fill exampleFill) {
    std::vector<VocabRecord> recs{editedHeader(QStringLiteral("Viaje"), QStringLiteral("Type the Spanish"))};
    const auto add = [&](const QString& l1, const QString& l21, const QString& l22, const QString& ex1,
                         const QString& ex2, std::int16_t pos) {
        VocabRecord r = Fixtures::record(l1, l21, l22, {}, {}, pos);
        r.L1Example = FieldText::filled<30>(CodePage::encode(ex1), exampleFill == Fill::Nul ? '\0' : ' ');
        r.L2Example = FieldText::filled<30>(CodePage::encode(ex2), exampleFill == Fill::Nul ? '\0' : ' ');
        r.R1 = static_cast<std::int16_t>(recs.size() + 1);
        recs.push_back(r);
    };
    add(QStringLiteral("year"), QStringLiteral("año"), QStringLiteral("curso"), QStringLiteral("Feliz año, \"amigo\""),
        QStringLiteral("Happy new year "), 32);
    add(QStringLiteral("to be"), QStringLiteral("ser"), QStringLiteral("estar"), QStringLiteral("Soy yo"), {}, 4);
    add(QStringLiteral("what"), QStringLiteral("¿qué?"), {}, QStringLiteral("line\nbreak"), QStringLiteral("€ – œ"), 0);
    add(QStringLiteral("return"), QStringLiteral("volver"), {}, QStringLiteral("a lone\rCR"), QStringLiteral("\r"), 4);
    add(QStringLiteral("twentycharacterslong"), QStringLiteral("veinticaracteresmuy"), {},
        QString(30, QLatin1Char('x')), {}, -7);
    add({}, {}, {}, {}, {}, 0);
    return recs;
}

QString writeTemp(QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    Fixtures::writeFile(path, bytes);
    return path;
}

}  // namespace

class VdbToolTest : public QObject {
    Q_OBJECT

private slots:
    void exportThenImportGivesTheSameBytes_data();
    void exportThenImportGivesTheSameBytes();
    void exportWritesQuotedUtf8Csv();
    void exportOfAPartRecord_data();
    void exportOfAPartRecord();
    void importStoresAsTheEditor();
    void importRefusesWithTheLine_data();
    void importRefusesWithTheLine();
    void importKeepsAnExistingFile();
    void importWarnsOfAnExportCutShort_data();
    void importWarnsOfAnExportCutShort();
    void importKeepsOwnerAndLinks();
    void checkReports_data();
    void checkReports();
    void usageErrors_data();
    void usageErrors();
};

void VdbToolTest::exportThenImportGivesTheSameBytes_data() {
    QTest::addColumn<int>("exampleFill");
    QTest::addColumn<bool>("headerFromOptions");
    QTest::newRow("added, header line") << int(Fill::Blank) << false;
    QTest::newRow("edited, header line") << int(Fill::Nul) << false;
    QTest::newRow("added, header options") << int(Fill::Blank) << true;
    QTest::newRow("edited, header options") << int(Fill::Nul) << true;
}

void VdbToolTest::exportThenImportGivesTheSameBytes() {
    QFETCH(int, exampleFill);
    QFETCH(bool, headerFromOptions);
    QTemporaryDir dir;
    const QByteArray original = Fixtures::bytesOf(editorFile(Fill(exampleFill)));
    const QString vdb = writeTemp(dir, QStringLiteral("in.vdb"), original);

    const Run exported = headerFromOptions ? vdbtool({QStringLiteral("export"), vdb})
                                           : vdbtool({QStringLiteral("export"), QStringLiteral("--header"), vdb});
    QCOMPARE(exported.exitCode, 0);
    const QString csv = writeTemp(dir, QStringLiteral("out.csv"), exported.out);
    const QString back = dir.filePath(QStringLiteral("back.vdb"));
    QStringList args{QStringLiteral("import"), csv, back};
    if (headerFromOptions)
        args << QStringLiteral("--title") << QStringLiteral("Viaje") << QStringLiteral("--subtitle")
             << QStringLiteral("Type the Spanish");
    const Run imported = vdbtool(args);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QCOMPARE(Fixtures::readFile(back), original);
}

void VdbToolTest::exportWritesQuotedUtf8Csv() {
    QTemporaryDir dir;
    std::vector<VocabRecord> recs{editedHeader(QStringLiteral("T"), QStringLiteral("S"))};
    recs.push_back(Fixtures::record(QStringLiteral("year"), QStringLiteral("año"), {}, QStringLiteral("a, \"b\""),
                                    QStringLiteral("x"), 32));
    recs.back().L21[10] = 'Z';  // a stray byte behind the fill is not part of the value
    recs.push_back(Fixtures::record(QStringLiteral("hi"), QStringLiteral("hola"), {}, QStringLiteral("one "), {}, 51,
                                    Fill::Blank));
    // Blanks the editor kept before a value, NUL-filled behind it: only the leading blank calls for quotes.
    recs.push_back(Fixtures::record(QStringLiteral("lead"), {}, {}, {}, {}, 0));
    recs.back().L21 = FieldText::nulFilled<VocabRecord::WordWidth>(QStringLiteral(" hola"));
    recs.back().L1Example = FieldText::nulFilled<VocabRecord::ExampleWidth>(QStringLiteral("  dos"));
    // A CR alone ends a line for the reader, as LF does.
    recs.push_back(Fixtures::record(QStringLiteral("cr"), QStringLiteral("a\rb"), {}, {}, {}, 0));
    const QString vdb = writeTemp(dir, QStringLiteral("in.vdb"), Fixtures::bytesOf(recs));

    const Run r = vdbtool({QStringLiteral("export"), vdb});
    QCOMPARE(r.exitCode, 0);
    // A record with blank fill everywhere: every value runs to the end of its field and is quoted.
    const auto padded = [](const char* text, int width) {
        return QLatin1Char('"') + QString::fromLatin1(text).leftJustified(width, QLatin1Char(' ')) + QLatin1Char('"');
    };
    const QString expected =
        QStringLiteral("2,year,año,,\"a, \"\"b\"\"\",x,32\r\n") +
        QStringLiteral("3,%1,%2,%3,%4,%5,51\r\n")
            .arg(padded("hi", 20), padded("hola", 20), padded("", 20), padded("one", 30), padded("", 30)) +
        QStringLiteral("4,lead,\" hola\",,\"  dos\",,0\r\n") + QStringLiteral("5,cr,\"a\rb\",,,,0\r\n");
    QCOMPARE(QString::fromUtf8(r.out), expected);
}

void VdbToolTest::exportOfAPartRecord_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("note");
    // Three entries, records 2 to 4; the program counts a part record of half a record or more.
    const QString two = QStringLiteral("2,word2,palabra2,voz2,example 2,ejemplo 2,3\r\n");
    const QString three = two + QStringLiteral("3,word3,palabra3,voz3,example 3,ejemplo 3,3\r\n");
    const auto left = [](int bytes) {
        return QStringLiteral(
                   "vdbtool: note: file.vdb is not a whole number of records; the %1 bytes after its last "
                   "whole record, less than half a record, were left out\n")
            .arg(bytes);
    };
    const auto part = [](int bytes) {
        return QStringLiteral(
                   "vdbtool: note: file.vdb is not a whole number of records; its last record was read from a part "
                   "record of %1 bytes\n")
            .arg(bytes);
    };
    QTest::newRow("whole records") << 4 * 126 << three + "4,word4,palabra4,voz4,example 4,ejemplo 4,3\r\n"
                                   << "";
    QTest::newRow("ten stray bytes") << 3 * 126 + 10 << three << left(10);
    QTest::newRow("62 stray bytes") << 3 * 126 + 62 << three << left(62);
    QTest::newRow("63 bytes after an even count") << 2 * 126 + 63 << two << left(63);
    QTest::newRow("63 bytes after an odd count") << 3 * 126 + 63 << three + "4,word4,palabra4,voz4,,,0\r\n" << part(63);
    QTest::newRow("a part record of 64 bytes") << 3 * 126 + 64 << three + "4,word4,palabra4,voz4,,,0\r\n" << part(64);
    QTest::newRow("a part record of 125 bytes")
        << 3 * 126 + 125 << three + "4,word4,palabra4,voz4,example 4,ejemplo 4,3\r\n"
        << part(125);
}

void VdbToolTest::exportOfAPartRecord() {
    QFETCH(int, length);
    QFETCH(QString, csv);
    QFETCH(QString, note);
    QTemporaryDir dir;
    writeTemp(dir, QStringLiteral("file.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(3)).left(length));
    const Run r = runVdbtool({QStringLiteral("export"), QStringLiteral("file.vdb")}, {dir.path(), {}, {}});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), csv);
    QCOMPARE(r.err, note);
}

void VdbToolTest::importStoresAsTheEditor() {
    QTemporaryDir dir;
    const QString csv = writeTemp(dir, QStringLiteral("in.csv"),
                                  QByteArray("\xEF\xBB\xBF"
                                             "1,Viaje,Escribe,,,,\n"
                                             ",  casa  , house ,,\"ej, 1 \",,31\r\n"
                                             "\n"
                                             "99,ni\xC3\xB1o,boy,,\"two\nlines\",,\n"));
    const QString vdb = dir.filePath(QStringLiteral("out.vdb"));
    const Run r = vdbtool({QStringLiteral("import"), csv, vdb});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("2 entries"));

    const QByteArray bytes = Fixtures::readFile(vdb);
    QCOMPARE(bytes.size(), qsizetype{3 * 126});
    VocabRecord header = Fixtures::header(QStringLiteral("Viaje"), QStringLiteral("Escribe"));
    header.R1 = 1;
    QCOMPARE(VdbFile::recordAt(bytes, 1), header);

    const VocabRecord casa = VdbFile::recordAt(bytes, 2);
    QCOMPARE(QByteArray(casa.L1.data(), 20), QByteArray("casa") + QByteArray(16, '\0'));
    QCOMPARE(QByteArray(casa.L21.data(), 20), QByteArray("house") + QByteArray(15, '\0'));
    QCOMPARE(QByteArray(casa.L1Example.data(), 30), QByteArray("ej, 1 ") + QByteArray(24, '\0'));
    QCOMPARE(casa.R1, std::int16_t{2});
    QCOMPARE(casa.R2, std::int16_t{1});
    QCOMPARE(casa.PartOfSpeech, std::int16_t{31});

    // The record number column does not place a record: lines keep their order.
    const VocabRecord nino = VdbFile::recordAt(bytes, 3);
    QCOMPARE(QByteArray(nino.L1.data(), 5), QByteArray("ni\xF1o\0", 5));
    QCOMPARE(QByteArray(nino.L1Example.data(), 9), QByteArray("two\nlines"));
    QCOMPARE(nino.R1, std::int16_t{3});
    QCOMPARE(nino.PartOfSpeech, std::int16_t{0});
}

void VdbToolTest::importRefusesWithTheLine_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const QByteArray ok = "2,dog,perro,,,,32\r\n";
    QTest::newRow("key word of 21") << ok + ",abcdefghijklmnopqrstu,x,,,,3\r\n" << 2 << "key word";
    QTest::newRow("meaning outside the code page") << ok + ok + ",word,\xD1\x81\xD0\xBB,,,,3\n" << 3 << "Windows-1252";
    QTest::newRow("example of 31") << ok + ",w,p,,," + QByteArray(31, 'e') + ",3\n" << 2 << "example 2";
    QTest::newRow("code neither a number nor a name") << ok + ",w,p,,,,nouny\n" << 2 << "part of speech";
    QTest::newRow("code past 16 bits") << ok + ",w,p,,,,40000\n" << 2 << "part of speech";
    QTest::newRow("six fields") << ok + ",w,p,,,\n" << 2 << "6 fields";
    QTest::newRow("line after a two-line field") << ok + ",w,p,,\"a\nb\",,3\n,w,p,,,,x\n" << 4 << "part of speech";
    QTest::newRow("quote not closed") << ok + ",w,\"p,,,,3\n" << 2 << "not closed";
    QTest::newRow("header not first") << ok + "1,T,S,,,,\n" << 2 << "header";
    QTest::newRow("record number not a number") << ok + "x,w,p,,,,3\n" << 2 << "record number";
    QTest::newRow("not UTF-8 after a UTF-8 mark") << "\xEF\xBB\xBF" + ok + ",w,p\xE9,,,,3\n" << 2 << "UTF-8";
}

void VdbToolTest::importRefusesWithTheLine() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString in = writeTemp(dir, QStringLiteral("words.csv"), csv);
    const QString vdb = dir.filePath(QStringLiteral("new.vdb"));
    const Run r = vdbtool({QStringLiteral("import"), in, vdb});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("words.csv:%1:").arg(line)), qPrintable(r.err));
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QVERIFY(!QFile::exists(vdb));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left either
}

void VdbToolTest::importKeepsAnExistingFile() {
    QTemporaryDir dir;
    const QByteArray old = Fixtures::bytesOf(Fixtures::numberedFile(3));
    const QString vdb = writeTemp(dir, QStringLiteral("old.vdb"), old);
    const QString good = writeTemp(dir, QStringLiteral("good.csv"), "2,dog,perro,,,,32\n");
    const QString bad = writeTemp(dir, QStringLiteral("bad.csv"), "2,dog,perro,,,,32\n3,cat,gato,,,,cat\n");

    Run r = vdbtool({QStringLiteral("import"), good, vdb});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("exists")), qPrintable(r.err));
    QCOMPARE(Fixtures::readFile(vdb), old);

    r = vdbtool({QStringLiteral("import"), QStringLiteral("--force"), bad, vdb});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(Fixtures::readFile(vdb), old);

    r = vdbtool({QStringLiteral("import"), QStringLiteral("--force"), good, vdb});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(Fixtures::readFile(vdb).size(), qsizetype{252});
}

// vdbtool's own CSV ends every line with CR LF: a file of its shape that ends inside a line was cut
// short (a copy stopped, a disk full), and its last entry may be cut with it: said, with the line.
void VdbToolTest::importWarnsOfAnExportCutShort_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("warnedLine");  // 0: no warning
    const QByteArray two = "1,Words,Type,,,,0\r\n2,dog,perro,,,,32\r\n3,cat,gato,,,,51\r\n";
    QTest::newRow("whole") << two << 0;
    QTest::newRow("cut inside the last code") << two.left(two.size() - 3) << 3;
    QTest::newRow("cut between CR and LF") << two.left(two.size() - 1) << 3;
    QTest::newRow("lines ended by LF alone") << QByteArray(two).replace("\r\n", "\n") << 0;
    QTest::newRow("with column names, cut")
        << "Record,Key word,Meaning 1,Meaning 2,Example 1,Example 2,Part of speech\r\n" + two.left(two.size() - 2) << 4;
    // A spreadsheet's CSV often has no line end after its last line.
    QTest::newRow("a spreadsheet's, no last line end") << QByteArray("dog,perro\r\ncat,gato") << 0;
}

void VdbToolTest::importWarnsOfAnExportCutShort() {
    QFETCH(QByteArray, csv);
    QFETCH(int, warnedLine);
    QTemporaryDir dir;
    const QString in = writeTemp(dir, QStringLiteral("out.csv"), csv);
    const QString vdb = dir.filePath(QStringLiteral("new.vdb"));
    const Run r = vdbtool({QStringLiteral("import"), in, vdb});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFile::exists(vdb));
    if (warnedLine == 0) {
        QVERIFY2(!r.err.contains(QStringLiteral("warning")), qPrintable(r.err));
        return;
    }
    QVERIFY2(r.err.contains(QStringLiteral("vdbtool: warning: %1:%2: ").arg(in).arg(warnedLine)), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("cut short")), qPrintable(r.err));
}

// --force over a file of another owner, or with a second hard link: the file keeps its owner, group,
// permissions and links.
void VdbToolTest::importKeepsOwnerAndLinks() {
    QTemporaryDir dir;
    const QString vdb = writeTemp(dir, QStringLiteral("old.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(3)));
    const QByteArray native = QFile::encodeName(vdb);
    const QString other = dir.filePath(QStringLiteral("other.vdb"));
    QVERIFY(::link(native.constData(), QFile::encodeName(other).constData()) == 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
    QVERIFY(::chmod(native.constData(), 0640) == 0);
    struct stat before {};
    QVERIFY(::stat(native.constData(), &before) == 0);
    const QString csv = writeTemp(dir, QStringLiteral("in.csv"), "2,dog,perro,,,,32\r\n");
    const Run r = vdbtool({QStringLiteral("import"), QStringLiteral("--force"), csv, vdb});
    QCOMPARE(r.exitCode, 0);
    struct stat now {};
    QVERIFY(::stat(native.constData(), &now) == 0);
    QCOMPARE(now.st_uid, before.st_uid);
    QCOMPARE(now.st_gid, before.st_gid);
    QCOMPARE(now.st_mode, before.st_mode);
    QCOMPARE(now.st_nlink, before.st_nlink);
    QCOMPARE(now.st_ino, before.st_ino);
    QCOMPARE(Fixtures::readFile(other).size(), qsizetype{252});
    if (!root)
        QSKIP("the owner was kept, but only root can give a file to another owner to try it with one");
}

void VdbToolTest::checkReports_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");

    const QByteArray clean = Fixtures::bytesOf(Fixtures::numberedFile(3));
    QTest::newRow("clean") << clean << 0 << QStringList{"504 bytes, 4 records (3 entries)", "no problems found"}
                           << QStringLiteral("file.vdb");
    QTest::newRow("empty") << QByteArray() << 0 << QStringList{"0 bytes, 1 record (0 entries)", "no problems found"}
                           << QStringLiteral("file.vdb");
    QTest::newRow("part record")
        << clean.left(441) << 1
        << QStringList{"441 bytes, 4 records (3 entries)",
                       "the length is not a whole number of 126-byte records: 3 whole records and 63 bytes more",
                       "1 problem found"}
        << QStringLiteral("file.vdb");
    QByteArray stray = clean;
    stray[126 + 20 + 12] = 'x';      // record 2, L21 "palabra2" ends at 8 characters
    stray[3 * 126 + 94 + 29] = 'y';  // record 4, last byte of L2Example "ejemplo 4"
    QTest::newRow("bytes after the fill")
        << stray << 1
        << QStringList{"record 2, L21: bytes after the NUL fill that begins at character 9",
                       "record 4, L2Example: bytes after the NUL fill that begins at character 10", "2 problems found"}
        << QStringLiteral("file.vdb");
    QByteArray blanks = Fixtures::bytesOf({Fixtures::header(QStringLiteral("Missed Words")),
                                           Fixtures::record(QStringLiteral("casa"), QStringLiteral("house"), {},
                                                            QStringLiteral("x"), {}, 31, Fill::Blank)});
    QTest::newRow("blank fill is no fault")
        << blanks << 0 << QStringList{"no problems found"} << QStringLiteral("file.vdb");
    QByteArray blanksAfterNul = clean;
    blanksAfterNul.replace(2 * 126 + 20 + 9, 3, "   ");        // record 3, L21 "palabra3": NUL, then blanks
    blanksAfterNul.replace(126 + 6, 14, QByteArray(14, ' '));  // record 2, L1 "word2": NUL, then blanks to its end
    QTest::newRow("blanks after the NUL fill")
        << blanksAfterNul << 1
        << QStringList{"record 2, L1: bytes after the NUL fill that begins at character 6",
                       "record 3, L21: bytes after the NUL fill that begins at character 9", "2 problems found"}
        << QStringLiteral("file.vdb");
    // A name is said as it stands, whatever it holds.
    QTest::newRow("a name holding a percent sign and digits")
        << stray.left(441) << 1
        << QStringList{"the length is not a whole number of 126-byte records: 3 whole records and 63 bytes more",
                       "record 2, L21: bytes after the NUL fill that begins at character 9"}
        << QStringLiteral("100%2 %3.vdb");
}

void VdbToolTest::checkReports() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString vdb = writeTemp(dir, name, bytes);
    const Run r = vdbtool({QStringLiteral("check"), vdb});
    QCOMPARE(r.exitCode, exitCode);
    const QString out = QString::fromUtf8(r.out);
    for (const QString& l : lines) QVERIFY2(out.contains(vdb + QStringLiteral(": ") + l), qPrintable(out));
    QCOMPARE(Fixtures::readFile(vdb), bytes);
}

void VdbToolTest::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("nothing") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"convert", "a.vdb"} << 2;
    QTest::newRow("export without file") << QStringList{"export"} << 2;
    QTest::newRow("import with one file") << QStringList{"import", "a.csv"} << 2;
    QTest::newRow("title without value") << QStringList{"import", "a.csv", "b.vdb", "--title"} << 2;
    QTest::newRow("unknown option") << QStringList{"check", "--fix", "a.vdb"} << 2;
    QTest::newRow("missing file") << QStringList{"check", "missing.vdb"} << 1;
    QTest::newRow("missing csv") << QStringList{"import", "missing.csv", "new.vdb"} << 1;
}

void VdbToolTest::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(PALABRIX_VDBTOOL), args);
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY(!p.readAllStandardError().isEmpty());
    // Nothing is created by a refused command, not even the file a check was asked about.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(VdbToolTest)
#include "test_vdbtool.moc"
