// SPDX-License-Identifier: GPL-3.0-or-later
// vdbtool as a command: its options, operands, messages and exit status, odd files, and a standard
// output that fails.
#include "CoreFixtures.h"
#include "VdbToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A folder of the files the invocations name: a.vdb (one entry), b.vdb (two), -odd.vdb, words.csv,
// the named pipe p.vdb and the folder d.
struct Workplace {
    QTemporaryDir dir;
    Workplace() {
        Fixtures::writeFile(dir.filePath(QStringLiteral("a.vdb")), Fixtures::bytesOf(Fixtures::numberedFile(1)));
        Fixtures::writeFile(dir.filePath(QStringLiteral("b.vdb")), Fixtures::bytesOf(Fixtures::numberedFile(2)));
        Fixtures::writeFile(dir.filePath(QStringLiteral("-odd.vdb")),
                            Fixtures::bytesOf({Fixtures::header(QStringLiteral("T"))}));
        Fixtures::writeFile(dir.filePath(QStringLiteral("words.csv")), "English,Spanish\nhouse,casa\ncat,gato\n");
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("p.vdb"))).constData(), 0600);
        QDir(dir.path()).mkdir(QStringLiteral("d"));
    }
};

const QString kTryHelp = QStringLiteral("Try 'vdbtool --help' for more information.");

}  // namespace

class VdbToolMannersTest : public QObject {
    Q_OBJECT

private slots:
    void invocations_data();
    void invocations();
    void standardInputAndOutput();
    void aFullStandardOutputIsAnError_data();
    void aFullStandardOutputIsAnError();
    void importNeverWritesIntoAnOddFile();
};

void VdbToolMannersTest::invocations_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outLine");   // the first line of standard output
    QTest::addColumn<QString>("errLines");  // standard error, line breaks as "|"

    const auto row = [](const char* name, QStringList args, int exit, const QString& out, const QString& err,
                        const QByteArray& input = {}) { QTest::newRow(name) << args << input << exit << out << err; };
    row("--version", {"--version"}, 0, "vdbtool (Palabrix) 1.0", "");
    row("--help", {"--help"}, 0, "Usage: vdbtool COMMAND [OPTION]... FILE...", "");
    row("-h", {"-h"}, 0, "Usage: vdbtool COMMAND [OPTION]... FILE...", "");
    row("help import", {"help", "import"}, 0, "Usage: vdbtool import [OPTION]... INPUT NEW.vdb", "");
    row("export --help", {"export", "--help"}, 0, "Usage: vdbtool export [OPTION]... FILE.vdb", "");
    row("check a.vdb --help", {"check", "a.vdb", "--help"}, 0, "Usage: vdbtool check FILE.vdb...", "");
    row("nothing", {}, 2, "", "vdbtool: no command given|" + kTryHelp);
    row("unknown command", {"convert", "a.vdb"}, 2, "", "vdbtool: unknown command 'convert'|" + kTryHelp);
    row("unknown option first", {"--verbose"}, 2, "", "vdbtool: unknown option '--verbose'|" + kTryHelp);
    row("unknown option", {"check", "--fix", "a.vdb"}, 2, "",
        "vdbtool: unknown option '--fix'|Try 'vdbtool check --help' for more information.");
    row("unknown short option", {"export", "-x", "a.vdb"}, 2, "",
        "vdbtool: unknown option '-x'|Try 'vdbtool export --help' for more information.");
    row("value missing", {"import", "words.csv", "n.vdb", "--title"}, 2, "",
        "vdbtool: option '--title' needs a value|Try 'vdbtool import --help' for more information.");
    row("value given to a flag", {"export", "--header=yes", "a.vdb"}, 2, "",
        "vdbtool: option '--header' takes no value|Try 'vdbtool export --help' for more information.");
    row("unknown format", {"export", "--format=pdf", "a.vdb"}, 2, "",
        "vdbtool: unknown format 'pdf' (csv, tsv, anki or kvtml)|Try 'vdbtool export --help' for more information.");
    row("export without a file", {"export"}, 2, "",
        "vdbtool: export needs a VDB file|Try 'vdbtool export --help' for more information.");
    row("import with one file", {"import", "words.csv"}, 2, "",
        "vdbtool: import takes an input file and a new VDB file, not 1 operand|Try 'vdbtool import --help' for more "
        "information.");
    row("--title=T", {"import", "--title=Casa y gato", "words.csv", "n.vdb"}, 0, "n.vdb: 2 entries written", "");
    row("--title T after the files", {"import", "words.csv", "n.vdb", "--title", "Casa"}, 0, "n.vdb: 2 entries written",
        "");
    row("one entry", {"import", "-", "n.vdb"}, 0, "n.vdb: 1 entry written", "", "dog,perro\n");
    row("Windows-1252 text is noted", {"import", "-", "n.vdb"}, 0, "n.vdb: 1 entry written",
        "vdbtool: note: standard input is not UTF-8; it was read as Windows-1252", "ni\xF1o,boy\n");
    row("a line number past Excel's separator line", {"import", "-", "n.vdb"}, 1, "",
        "standard input:3: 1 field; the first line has 2|vdbtool: nothing written", "sep=,\na,b\nc\n");
    row("lines but no entry: column names", {"import", "-", "n.vdb"}, 0, "n.vdb: 0 entries written",
        "vdbtool: note: standard input gave no entry: line 1 names the columns and no entry follows it",
        "English,Spanish\r\n");
    row("lines but no entry: Excel's separator line", {"import", "-", "n.vdb"}, 0, "n.vdb: 0 entries written",
        "vdbtool: note: standard input gave no entry: its one line names the separator", "sep=;\r");
    row("-- ends the options", {"check", "--", "-odd.vdb"}, 0, "-odd.vdb: 126 bytes, 1 record (0 entries)", "");
    row("check takes several files", {"check", "a.vdb", "b.vdb"}, 0, "a.vdb: 252 bytes, 2 records (1 entry)", "");
    row("check reads standard input", {"check", "-"}, 0, "standard input: 126 bytes, 1 record (0 entries)", "",
        Fixtures::bytesOf({Fixtures::header(QStringLiteral("T"))}));
    row("check goes on past a missing file", {"check", "missing.vdb", "b.vdb"}, 1,
        "b.vdb: 378 bytes, 3 records (2 entries)", "vdbtool: cannot read missing.vdb: No such file or directory");
    row("check of a named pipe", {"check", "p.vdb"}, 1, "",
        "vdbtool: cannot read p.vdb: it is a named pipe, not an ordinary file");
    row("export of a named pipe", {"export", "p.vdb"}, 1, "",
        "vdbtool: cannot read p.vdb: it is a named pipe, not an ordinary file");
    row("import of a named pipe", {"import", "p.vdb", "n.vdb"}, 1, "",
        "vdbtool: cannot read p.vdb: it is a named pipe, not an ordinary file");
    row("check of a folder", {"check", "d"}, 1, "", "vdbtool: cannot read d: it is a folder, not a file");
    row("check of a device", {"check", "/dev/zero"}, 1, "",
        "vdbtool: cannot read /dev/zero: it is a device, not an ordinary file");
    row("import into an existing file", {"import", "words.csv", "a.vdb"}, 1, "",
        "vdbtool: a.vdb exists already (--force replaces it)|vdbtool: nothing written");
    row("import into a named pipe", {"import", "--force", "words.csv", "p.vdb"}, 1, "",
        "vdbtool: cannot write p.vdb: it is a named pipe, not an ordinary file|vdbtool: nothing written");
    row("export as CSV", {"export", "b.vdb"}, 0, "2,word2,palabra2,voz2,example 2,ejemplo 2,3", "");
    row("export as TSV with column names", {"export", "--format=tsv", "--column-names", "a.vdb"}, 0,
        "record\tkey word\tmeaning 1\tmeaning 2\texample 1\texample 2\tpart of speech", "");
    row("export with a separator", {"export", "--separator", "semicolon", "a.vdb"}, 0,
        "2;word2;palabra2;voz2;example 2;ejemplo 2;3", "");
    row("export as Anki notes", {"export", "--format", "anki", "a.vdb"}, 0, "#separator:tab", "");
    row("export as KVTML", {"export", "--format=KVTML", "a.vdb"}, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "");
}

void VdbToolMannersTest::invocations() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, outLine);
    QFETCH(QString, errLines);
    Workplace w;
    const VdbToolRun r = runVdbtool(args, {w.dir.path(), input, {}});
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.firstOutLine(), outLine);
    QString err = r.err;
    err.chop(err.endsWith(QLatin1Char('\n')) ? 1 : 0);
    QCOMPARE(err.replace(QLatin1Char('\n'), QLatin1Char('|')), errLines);
}

void VdbToolMannersTest::standardInputAndOutput() {
    Workplace w;
    const VdbToolRun built =
        runVdbtool({QStringLiteral("import"), QStringLiteral("--title=Casa"), QStringLiteral("-"), QStringLiteral("-")},
                   {w.dir.path(), "house;casa\n", {}});
    QCOMPARE(built.exitCode, 0);
    QCOMPARE(built.err, QStringLiteral("standard output: 1 entry written\n"));
    VocabRecord header = Fixtures::header(QStringLiteral("Casa"));
    header.R1 = 1;
    VocabRecord entry = Fixtures::record(QStringLiteral("house"), QStringLiteral("casa"));
    entry.R1 = 2;
    QCOMPARE(built.out, Fixtures::bytesOf({header, entry}));

    const VdbToolRun exported =
        runVdbtool({QStringLiteral("export"), QStringLiteral("-")}, {w.dir.path(), built.out, {}});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, QByteArray("2,house,casa,,,,0\r\n"));
}

void VdbToolMannersTest::aFullStandardOutputIsAnError_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("export") << QStringList{"export", "b.vdb"};
    QTest::newRow("export as KVTML") << QStringList{"export", "--format=kvtml", "b.vdb"};
    QTest::newRow("check") << QStringList{"check", "a.vdb", "b.vdb"};
    QTest::newRow("import to standard output") << QStringList{"import", "words.csv", "-"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

void VdbToolMannersTest::aFullStandardOutputIsAnError() {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QFETCH(QStringList, args);
    Workplace w;
    const VdbToolRun r = runVdbtool(args, {w.dir.path(), {}, QStringLiteral("/dev/full")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.firstErrLine(), QStringLiteral("vdbtool: cannot write to standard output: No space left on device"));
}

void VdbToolMannersTest::importNeverWritesIntoAnOddFile() {
    // A folder named as the new file is left alone, and so is the pipe; neither a file nor a temporary
    // one appears.
    Workplace w;
    const QStringList before = Fixtures::folderEntries(w.dir.path());
    for (const char* target : {"d", "p.vdb"}) {
        const VdbToolRun r = runVdbtool({QStringLiteral("import"), QStringLiteral("--force"),
                                         QStringLiteral("words.csv"), QString::fromLatin1(target)},
                                        {w.dir.path(), {}, {}});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("not")), qPrintable(r.err));
    }
    QCOMPARE(Fixtures::folderEntries(w.dir.path()), before);
    QVERIFY(QFileInfo(w.dir.filePath(QStringLiteral("d"))).isDir());
}

QTEST_GUILESS_MAIN(VdbToolMannersTest)
#include "test_vdbtool_manners.moc"
