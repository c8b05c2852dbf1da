// SPDX-License-Identifier: GPL-3.0-or-later
// vdbtool's KVTML and CSV as the peers see them: the judge (judge/, on the library KWordQuiz and Parley
// read and write with) opens what vdbtool writes and holds every entry to vdbtool's own listing of the
// same file, saves it again as a peer would, and writes files as Parley keeps them for vdbtool to read.
#include "CoreFixtures.h"
#include "VdbToolRecords.h"
#include "VdbToolRun.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using VdbToolRecords::fileOf;
using VdbToolRecords::stored;

// Every part-of-speech code and one of none, with what KVTML must escape, both fills of the examples.
QByteArray everyCode() {
    // Sixteen codes give sixteen entries numbered from 1, and the header goes in front of them, so
    // entry n becomes record n + 1. That is why -7, the sixteenth code, is named as record 17 in
    // the expected note.
    std::vector<VocabRecord> entries;
    int n = 0;
    for (std::int16_t code : {1, 11, 12, 2, 3, 31, 32, 4, 41, 42, 5, 51, 52, 6, 0, -7}) {
        ++n;
        // Numbers divisible by 3 get a second meaning, so entries 3, 6, 9, 12 and 15 have one and
        // the rest leave that field empty.
        entries.push_back(stored(0, QStringLiteral("word %1").arg(n), QStringLiteral("palabra %1").arg(n),
                                 n % 3 ? QString() : QStringLiteral("voz %1").arg(n),
                                 QStringLiteral("Ejemplo <%1> & \"más\"").arg(n), QStringLiteral("Example %1").arg(n),
                                 code));
    }
    // Index 3 is the entry numbered 4. Only its first example is replaced, and its trailing blanks
    // are what withoutExampleFill later has to take off the expected bytes.
    entries[3].L1Example = FieldText::blankFilled<VocabRecord::ExampleWidth>(QStringLiteral("con blancos"));
    return fileOf(stored(1, QStringLiteral("Todo"), QStringLiteral("Ana")), entries);
}

QString judge() {
    return QStringLiteral(PALABRIX_KVTML_JUDGE);
}

// The outcome of one judge run. An exit code of -1 stands for a judge that did not start, ran out
// of time or crashed, so a test for 0 rules these out as well.
struct Judged {
    int exitCode = -1;
    QString verdict;  // the last line it wrote
    QString all;
};

// Runs the judge to its end and collects what it wrote on standard error; standard output is not
// read. The folder for the runtime files is static, so one serves the whole test program and is
// removed when that ends.
Judged runJudge(const QStringList& args) {
    QProcess p;
    // The library asks for a runtime folder, and says so on standard error without one.
    static QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder already set in the environment is left as it is. Otherwise the temporary
    // one is handed over, open to its owner alone, as the XDG rules ask of such a folder.
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")) && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    p.setProcessEnvironment(env);
    p.start(judge(), args);
    Judged j;
    // After a failed start or 60 seconds without an end, the defaults go back: -1 and empty texts.
    // A process still running is killed when p goes out of scope.
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return j;
    j.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    j.all = QString::fromUtf8(p.readAllStandardError());
    // Trimming comes first, since the newline at the end would otherwise make the last section an
    // empty one.
    j.verdict = j.all.trimmed().section(QLatin1Char('\n'), -1);
    return j;
}

// The records of a file as the library gives them back: an example's blank fill is no text to it.
QByteArray withoutExampleFill(const QByteArray& bytes) {
    std::vector<VocabRecord> records;
    // Record numbers start at 1 and a record takes 126 bytes, so the 17 records of everyCode are
    // 2142 bytes and the loop ends at 17. The header record passes through here too.
    for (qint64 n = 1; n <= bytes.size() / 126; ++n) {
        VocabRecord r = VdbFile::recordAt(bytes, n);
        for (auto* field : {&r.L1Example, &r.L2Example}) {
            // Decodes the example, drops the blanks at its end and fills the field again with
            // NULs. "con blancos" followed by blanks thus becomes the same text followed by NULs,
            // while blanks inside the text stay.
            QString text = CodePage::decodeField(*field);
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
            *field = FieldText::nulFilled<VocabRecord::ExampleWidth>(text);
        }
        records.push_back(r);
    }
    return Fixtures::bytesOf(records);
}

}  // namespace

// Tests both directions: files vdbtool exports, opened and saved again by the library, and files
// the library writes, imported by vdbtool. Each test takes its rows from the _data function of the
// same name.
class VdbToolPeersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theLibraryReadsEveryExport_data();
    void theLibraryReadsEveryExport();
    void whatTheLibraryWrites_data();
    void whatTheLibraryWrites();
};

// Qt Test calls this before each data row, and a failure or skip here keeps the row from running.
// A missing judge is an error where CI is "true", so the build there can't pass without these
// tests; elsewhere it only skips them.
void VdbToolPeersTest::init() {
    if (QFile::exists(judge()))
        return;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        QFAIL("the judge was not built: tools/deps.sh installs qtbase5-dev and libkeduvocdocument-dev");
    QSKIP("no judge: it needs qtbase5-dev and libkeduvocdocument-dev (tools/deps.sh installs them)");
}

void VdbToolPeersTest::theLibraryReadsEveryExport_data() {
    QTest::addColumn<QByteArray>("vdb");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("note");     // what export says it did not carry
    QTest::addColumn<QByteArray>("back");  // what comes back once the library saved it again
    const QByteArray starter = Fixtures::readFile(QStringLiteral(PALABRIX_STARTER_VDB));
    // The empty note is a demand as well: this export must write nothing on standard error.
    QTest::newRow("Starter.vdb") << starter << 449 << QString() << withoutExampleFill(starter);
    QByteArray uncoded = withoutExampleFill(everyCode());
    // Record 17 starts at byte 16 * 126 = 2016 and its code fills the last two bytes, 2140 and
    // 2141. Both are cleared because the code is lost in KVTML and the entry comes back with 0.
    uncoded[16 * 126 + 124] = 0;  // -7 has no word type
    uncoded[16 * 126 + 125] = 0;
    QTest::newRow("every part of speech")
        << everyCode() << 16
        << "vdbtool: note: in.vdb: not carried: part-of-speech codes no KVTML word type stands for: -7 in record 17\n"
        << uncoded;
}

// Every entry as the library opens it, both languages, the examples, the word types and their flags;
// saved again by the library, it imports as it was.
void VdbToolPeersTest::theLibraryReadsEveryExport() {
    QFETCH(QByteArray, vdb);
    QFETCH(int, entries);
    QFETCH(QString, note);
    QFETCH(QByteArray, back);
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(QStringLiteral("in.vdb")), vdb);
    // vdbtool is given bare file names here, so its notes name in.vdb without the temporary folder
    // and can be compared word for word.
    const VdbToolStart here{dir.path(), {}, {}};
    const VdbToolRun kvtml =
        runVdbtool({QStringLiteral("export"), QStringLiteral("--format=kvtml"), QStringLiteral("in.vdb")}, here);
    QCOMPARE(kvtml.exitCode, 0);
    QCOMPARE(kvtml.err, note);
    Fixtures::writeFile(dir.filePath(QStringLiteral("out.kvtml")), kvtml.out);
    // The listing comes from the same in.vdb and is the yardstick for the judge, which compares
    // the KVTML against it entry by entry.
    const VdbToolRun listing = runVdbtool({QStringLiteral("export"), QStringLiteral("--format=tsv"),
                                           QStringLiteral("--header"), QStringLiteral("in.vdb")},
                                          here);
    QCOMPARE(listing.exitCode, 0);
    Fixtures::writeFile(dir.filePath(QStringLiteral("listing.tsv")), listing.out);

    const Judged verdict = runJudge({QStringLiteral("check"), dir.filePath(QStringLiteral("out.kvtml")),
                                     dir.filePath(QStringLiteral("listing.tsv"))});
    QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.all));
    // The exit code alone would not show how many entries were looked at. Comparing the whole line
    // also fails a run that found no mismatch but checked too few entries.
    QCOMPARE(verdict.verdict, QStringLiteral("%1 entries checked, 0 mismatches").arg(entries));

    const Judged saved = runJudge({QStringLiteral("resave"), dir.filePath(QStringLiteral("out.kvtml")),
                                   dir.filePath(QStringLiteral("again.kvtml"))});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.all));
    const VdbToolRun imported = runVdbtool({QStringLiteral("import"), QStringLiteral("--strict"),
                                            QStringLiteral("again.kvtml"), QStringLiteral("back.vdb")},
                                           here);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QCOMPARE(imported.err, QString());
    // The comparison is by bytes, so the header, the fill after the texts and the numbers in the
    // records must agree too, not just the visible words.
    QCOMPARE(Fixtures::readFile(dir.filePath(QStringLiteral("back.vdb"))), back);
}

void VdbToolPeersTest::whatTheLibraryWrites_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("notes");
    // Both rows expect this title pair and the same seven words in the same order. They differ in
    // what the format carries: the KVTML row also has examples, word types and second meanings for
    // "house" and "home".
    const VocabRecord header = stored(1, QStringLiteral("Casa y animales"), QStringLiteral("Ana"));
    const QString kvtml = QStringLiteral("vdbtool: note: rich.kvtml: ");
    QTest::newRow("KVTML, three languages, lessons, word types, notes")
        << "rich.kvtml"
        << fileOf(header,
                  {stored(0, "dog", "perro", {}, "El perro ladra.", "The dog barks.", 32),
                   stored(0, "car", "coche", "carro", {}, {}, 32), stored(0, "to open", "abrir", {}, {}, {}, 41),
                   stored(0, "big", "grande", {}, {}, {}, 11), stored(0, "house", "casa", "hogar", {}, {}, 31),
                   stored(0, "home", "hogar", "casa", {}, {}, 32), stored(0, "small", "pequeño", {}, {}, {}, 1)})
        << QStringList{kvtml + "1 entry without text on either side skipped",
                       kvtml + "not carried: a third meaning in 1 entry (line 40 \"auto\")",
                       kvtml + "not carried: comments in 1 entry (line 25 \"a pet\")",
                       kvtml + "not carried: pronunciations in 1 entry (line 25 \"PEH-rro\")",
                       kvtml + "not carried: paraphrases in 1 entry (line 62 \"de mucho tamaño\")",
                       kvtml + "not carried: antonyms in 2 entries (line 62 \"pequeño\", line 101 \"grande\")",
                       kvtml + "not carried: the language 3 \"French\" (fr), text in 7 entries",
                       kvtml + "not carried: the grouping into 2 lessons (\"Animales\", \"Casa\")"};
    const QString csv = QStringLiteral("vdbtool: note: rich.csv: ");
    QTest::newRow("the library's CSV, three languages")
        << "rich.csv"
        << fileOf(header, {stored(0, "dog", "perro"), stored(0, "car", "coche", "carro"), stored(0, "to open", "abrir"),
                           stored(0, "big", "grande"), stored(0, "house", "casa"), stored(0, "home", "hogar"),
                           stored(0, "small", "pequeño")})
        << QStringList{csv + "1 entry without text on either side skipped",
                       csv + "not carried: a third meaning in 1 entry (line 4 \"auto\")",
                       csv + "not carried: the column 3, text on 7 lines"};
}

void VdbToolPeersTest::whatTheLibraryWrites() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, notes);
    QTemporaryDir dir;
    // The judge gets the full path, but the import below gets the bare name, because the expected
    // notes begin with that.
    const Judged written = runJudge({QStringLiteral("write"), dir.filePath(name)});
    QVERIFY2(written.exitCode == 0, qPrintable(written.all));
    const VdbToolRun r = runVdbtool({QStringLiteral("import"), name, QStringLiteral("new.vdb")}, {dir.path(), {}, {}});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Skipping empty parts drops the one after the final newline, so a run without notes would
    // give an empty list.
    QCOMPARE(r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts), notes);
    const QByteArray got = Fixtures::readFile(dir.filePath(QStringLiteral("new.vdb")));
    // An empty text means the files agree; otherwise the text itself becomes the failure message.
    const QString difference = VdbToolRecords::difference(got, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The guiless main makes a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(VdbToolPeersTest)
#include "test_vdbtool_peers.moc"
