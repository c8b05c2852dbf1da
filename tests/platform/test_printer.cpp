// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "core/Listing.h"
#include "core/ListingSink.h"
#include "core/RecordingSink.h"
#include "form/PanelWait.h"
#include "platform/QtPrintService.h"
#include "practice/Practice.h"
#include "ui/ControlTable.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

using Fixtures::inCi;

// A header and six entries, deliberately out of alphabetical order so that sorted and record order
// give different listings. Two words carry accents, which must survive the trip into the PDF and
// back, and three entries have no example sentences, so entries of different heights are mixed.
std::vector<VocabRecord> verbs() {
    using Fixtures::record;
    return {
        Fixtures::header(QStringLiteral("Spanish Verbs"), QStringLiteral("Lesson 3")),
        record(QStringLiteral("comer"), QStringLiteral("to eat"), QStringLiteral("eat"),
               QStringLiteral("Quiero comer."), QStringLiteral("I want to eat.")),
        record(QStringLiteral("árbol"), QStringLiteral("tree"), {}, QStringLiteral("El árbol es alto."),
               QStringLiteral("The tree is tall.")),
        record(QStringLiteral("beber"), QStringLiteral("to drink"), QStringLiteral("drink")),
        record(QStringLiteral("niño"), QStringLiteral("child"), QStringLiteral("boy"), QStringLiteral("El niño juega."),
               QStringLiteral("The boy plays.")),
        record(QStringLiteral("arroz"), QStringLiteral("rice")),
        record(QStringLiteral("dar"), QStringLiteral("to give"), QStringLiteral("give")),
    };
}

// A RecordTable as a load leaves it.
std::vector<VocabRecord> tableOf(std::vector<VocabRecord> records) {
    // Slot 0 is a blank filler, so a record's index equals its number. The seven records of
    // verbs() give a table of eight, with the header at 1 and the entries at 2 to 7, and R1 holds
    // that same index.
    records.insert(records.begin(), VocabRecord{});
    for (std::size_t p = 1; p < records.size(); ++p) records[p].R1 = static_cast<std::int16_t>(p);
    return records;
}

Listing::Request requestFor(const std::vector<VocabRecord>& table, bool wordsOnly, bool alphabetic) {
    Listing::Request r;
    r.table = table;
    // Slot 0 is not counted, but the header is: verbs() gives a table of 8 and a count of 7.
    r.recordCount = static_cast<std::int32_t>(table.size()) - 1;
    r.fileName = QStringLiteral("verbs.vdb");
    r.wordsOnly = wordsOnly;
    r.alphabetic = alphabetic;
    return r;
}

// Pages of text without empty lines or trailing blanks, each shifted left by its smallest indent, so
// the paper's margin drops out and the columns can be compared.
QList<QStringList> normalized(const QList<QStringList>& pages) {
    // Both sides of a comparison must go through here, since the recorded pages and the text read
    // back from a PDF differ in margin and blank lines even when the listing is the same.
    QList<QStringList> out;
    for (const QStringList& page : pages) {
        QStringList lines;
        for (QString line : page) {
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            if (!line.isEmpty())
                lines.append(line);
        }
        // A starting value above the indent of any listing line. A page with no lines left keeps
        // it harmlessly, as there is nothing to shift.
        qsizetype indent = 1000;
        for (const QString& line : lines)
            indent =
                std::min(indent, line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size());
        // The same amount is cut from every line of the page, so distances between columns are
        // kept: with a smallest indent of 5, text at position 72 moves to 67.
        for (QString& line : lines) line = line.mid(indent);
        out.append(lines);
    }
    return out;
}

// The text of a PDF by pages, in fixed 12-point Courier columns; empty when pdftotext failed.
QList<QStringList> pdfText(const QString& pdf) {
    // A Courier character is 0.6 of the font size wide, so 12-point text advances 12 x 0.6 = 7.2
    // points. Giving pdftotext that pitch makes one character of output stand for one column of
    // the listing. The final "-" sends the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("7.2"),
                                          QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so two pages split into three pieces. The blank
    // last piece is dropped, or the page count would be one too high.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<QStringList> out;
    for (const QString& page : pages) out.append(page.split(QLatin1Char('\n')));
    return out;
}

bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Gives standard output alone and does not look at the exit code. A program that cannot start or
// takes over 30 seconds gives an empty string, the same as one that prints nothing.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The exit status is checked as well as the code, because the code means nothing after a crash.
bool succeeds(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// The PDF and dialog tests need no printer and work in temporary folders. The last two talk to
// CUPS; where its setup is lacking they skip on an ordinary machine but fail in CI, so a broken CI
// setup cannot pass as a skip.
class PrinterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfColumns_data();
    void pdfColumns();
    void pdfIntoMissingFolder();
    void saveDialog_data();
    void saveDialog();
    void defaultPrinter();
    void refusedJobIsReported();
};

void PrinterTest::initTestCase() {
    // Qt Test runs this once before the other tests, so the substitutions are in place before any
    // listing or window is laid out. The column checks rely on the fixed pitch that pdfText()
    // assumes.
    Fonts::installSubstitutions();
}

void PrinterTest::pdfColumns_data() {
    QTest::addColumn<int>("entries");  // 0: the small verbs file
    QTest::addColumn<bool>("wordsOnly");
    QTest::addColumn<bool>("alphabetic");
    QTest::newRow("examples, alphabetic") << 0 << false << true;
    QTest::newRow("46 words, record order") << 46 << true << false;
    QTest::newRow("26 with examples: a full page") << 26 << false << true;
}

// Sends one request to two sinks, the real PDF and a RecordingSink, and compares the text. The
// expected pages come from the same Listing::write(), so this checks what the PDF does with the
// lines, not the wording of the listing.
void PrinterTest::pdfColumns() {
    QFETCH(int, entries);
    QFETCH(bool, wordsOnly);
    QFETCH(bool, alphabetic);
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read back");
    const std::vector<VocabRecord> table = tableOf(entries ? Fixtures::numberedFile(entries) : verbs());
    const Listing::Request request = requestFor(table, wordsOnly, alphabetic);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    QtPrintService service;
    QString error;
    std::unique_ptr<ListingSink> sink = service.open(QStringLiteral("listing"), pdf, &error);
    QVERIFY2(sink, qPrintable(error));
    QVERIFY2(Listing::write(*sink, request), qPrintable(sink->error()));
    // The sink is destroyed before the file is examined, so anything it does on destruction has
    // happened by the time the size and the folder's contents are checked.
    sink.reset();
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Only the listing is left in the folder: the scratch copy is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("listing.pdf")});

    RecordingSink expected;
    Listing::write(expected, request);
    const QList<QStringList> want = normalized(expected.pages());
    const QList<QStringList> got = normalized(pdfText(pdf));
    // The page count comes first: it keeps got[i] within range below, and it is where a failed
    // pdftotext shows, since pdfText() then returns no pages.
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) QCOMPARE(got[i], want[i]);
    // The columns of the heading, the first page's first entry and its examples, counted from the left edge.
    QCOMPARE(got[0][1].indexOf(QLatin1String("1st Meaning")), 28 - 5);
    // Positions count from the leftmost column, because normalized() has cut the margin: 28 - 5 =
    // 23 for the first meaning and 72 - 5 = 67 for the number.
    QCOMPARE(got[0][1].indexOf(QLatin1String("No.")), 72 - 5);
}

void PrinterTest::pdfIntoMissingFolder() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("missing/listing.pdf"));
    QtPrintService service;
    QString error;
    // The failure must come from open() itself, before any line is printed, with a message that
    // names the path.
    QVERIFY(!service.open(QStringLiteral("listing"), pdf, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(pdf)), qPrintable(error));
    QVERIFY(!QFileInfo::exists(pdf));
}

void PrinterTest::saveDialog_data() {
    QTest::addColumn<QString>("typed");  // empty: the dialog is cancelled
    QTest::addColumn<QString>("chosen");
    QTest::newRow("suggested name") << "verbs.pdf"
                                    << "verbs.pdf";
    QTest::newRow("suffix added") << "lesson3"
                                  << "lesson3.pdf";
    QTest::newRow("cancelled") << QString() << QString();
}

void PrinterTest::saveDialog() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QString suggested;
    QTimer poll;
    // askPdfPath() does not return until its dialog closes, so the dialog is answered from a timer
    // that fires inside the dialog's own event loop. The captured locals outlive that call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is touched, so that a further tick cannot answer it a second
        // time.
        poll.stop();
        suggested = dialog->selectedFiles().value(0);
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name box, as the user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        // QFileDialog's accept() is protected, but the one in QDialog is public and virtual, so
        // the call through the base still reaches the override.
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept checks the name
    });
    poll.start(20);
    QtPrintService service;
    const std::optional<QString> path = service.askPdfPath(dir.filePath(QStringLiteral("verbs.pdf")));
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("verbs.pdf"));
    if (chosen.isEmpty()) {
        QVERIFY(!path);
    } else {
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).absoluteFilePath(), QFileInfo(dir.filePath(chosen)).absoluteFilePath());
    }
    // Asking for a path only chooses a name; no file may be created, whether the dialog was
    // accepted or cancelled.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Prints through the program's own path onto the system's default printer, which must be a cups-pdf
// queue (tools/print-server.sh sets one up), and reads the PDF it leaves in ~/PDF of the user's account.
void PrinterTest::defaultPrinter() {
    QtPrintService service;
    const QString printer = service.defaultPrinter();
    if (printer.isEmpty()) {
        if (inCi())
            QFAIL("No default printer in CI: tools/print-server.sh should have set up cupsd with a cups-pdf queue");
        QSKIP("No default printer is set up (no cupsd with a cups-pdf queue); tools/print-server.sh sets one up");
    }
    // lpstat -v shows the device behind the queue. Its scheme tells a cups-pdf queue from real
    // hardware before anything is sent.
    const QString device = run(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer});
    if (!device.contains(QLatin1String("cups-pdf:"))) {
        if (inCi())
            QFAIL(
                qPrintable(QStringLiteral("The default printer %1 is not a cups-pdf queue: %2").arg(printer, device)));
        QSKIP("The default printer is not a cups-pdf queue; a real printer is not sent a test page");
    }
    if (!havePdfToText()) {
        if (inCi())
            QFAIL("pdftotext (poppler-utils) is missing in CI");
        QSKIP("pdftotext (poppler-utils) is not installed: the printed PDF cannot be read back");
    }

    // cups-pdf writes into the home of the user's account, whatever HOME says (a package build sets
    // HOME to a folder of its own).
    const passwd* account = getpwuid(getuid());
    QVERIFY(account);
    const QDir outDir(QDir(QString::fromLocal8Bit(account->pw_dir)).filePath(QStringLiteral("PDF")));
    // One second of slack, for file times that may be coarser than the clock: a file stamped
    // 12:00:05 still counts when the test began at 12:00:05.4.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

    Fixtures::Form f;
    // The form's scripted print service passes the work on to the real one and still records the
    // paths it was opened with, which are checked below.
    f.sv().print.delegate = &service;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    // The click on cmdPrint waits in the options panel, so the answers are scheduled beforehand
    // and run from the event loop of that wait.
    QTimer::singleShot(0, &f.window(), [&] {
        QTest::mouseClick(f.control("chkWordsAndExamples"), Qt::LeftButton);
        f.click("cmdPrintOptionsOK");
        // If OK did not end the wait, it is cancelled here, so the test fails on its later checks
        // instead of hanging.
        if (!f.state().WaitEnded)
            f.window().practice().panelWait().end(PanelWait::Outcome::Cancelled);
    });
    f.click("cmdPrint");
    QCOMPARE(f.sv().prompter.texts(), QStringList());
    QCOMPARE(f.sv().print.openedPaths, QStringList{QString()});

    // The queue empties once cups-pdf has written the file; then take the newest PDF.
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty(), 120000);
    QString newest;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Sorted newest first, so only the first file needs a look. One older than the start
            // was left by an earlier run, and an empty one is still being written.
            const QFileInfoList files = outDir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
            if (files.isEmpty() || files.first().lastModified() < started || files.first().size() == 0)
                return false;
            newest = files.first().absoluteFilePath();
            return true;
        }(),
        30000);

    const std::vector<VocabRecord> table = tableOf(verbs());
    RecordingSink expected;
    // Matches the choices made in the panel: examples were ticked, so wordsOnly is false, and the
    // order was left alphabetic.
    Listing::write(expected, requestFor(table, false, true));
    // The file is read again on each try, because a PDF that already has some bytes may not be
    // complete yet.
    QTRY_COMPARE_WITH_TIMEOUT(normalized(pdfText(newest)), normalized(expected.pages()), 10000);
    // This is the account's real PDF folder, so the test removes its own output. A failed
    // comparison returns earlier and leaves the file there for inspection.
    QFile::remove(newest);
}

// A default printer whose queue rejects jobs: the job never reaches the paper, and the listing must
// say so rather than end as if printed. Needs a running cupsd that lets this user add a queue.
void PrinterTest::refusedJobIsReported() {
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty() || !QFileInfo::exists(ppd) ||
        !run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running"))) {
        if (inCi())
            QFAIL("No running cupsd with cups-pdf in CI: tools/print-server.sh should have set it up");
        QSKIP("No cupsd with cups-pdf here (tools/print-server.sh sets one up)");
    }
    // The process number keeps two test runs on one machine from sharing, or removing, each
    // other's queue.
    const QString queue = QStringLiteral("palabrix-rejecting-%1").arg(QCoreApplication::applicationPid());
    if (!succeeds(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd})) {
        if (inCi())
            QFAIL("CI's user cannot add a print queue to cupsd");
        QSKIP("This user cannot add a print queue");
    }
    // Set up as soon as the queue exists, so every later way out removes it. Locals go in reverse
    // order: the sink and service first, then LPDEST is restored, and the queue is removed last.
    const auto removeQueue = qScopeGuard([&] { succeeds(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); });
    // The -E above enabled the queue and made it accept jobs; this takes back only the accepting,
    // leaving a queue that looks usable but turns each job away.
    QVERIFY(succeeds(QStringLiteral("cupsreject"), {queue}));
    const QByteArray previous = qgetenv("LPDEST");
    // CUPS takes LPDEST as the default destination, so the new queue becomes the default for this
    // process without changing the system's setting.
    qputenv("LPDEST", queue.toLocal8Bit());
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again rather than set to an empty string.
    const auto restoreDest = qScopeGuard([&] {
        if (previous.isNull())
            qunsetenv("LPDEST");
        else
            qputenv("LPDEST", previous);
    });

    QtPrintService service;
    QCOMPARE(service.defaultPrinter(), queue);
    const std::vector<VocabRecord> table = tableOf(verbs());
    QString error;
    std::unique_ptr<ListingSink> sink = service.open(QStringLiteral("listing"), QString(), &error);
    QVERIFY2(sink, qPrintable(error));
    // Opening succeeds even though the queue rejects jobs; the refusal has to come out as a false
    // result here, with an error that names the queue.
    QVERIFY(!Listing::write(*sink, requestFor(table, true, true)));
    QVERIFY2(sink->error().contains(queue), qPrintable(sink->error()));
    QVERIFY2(sink->error().contains(QLatin1String("Nothing was printed")), qPrintable(sink->error()));
}

QTEST_MAIN(PrinterTest)
#include "test_printer.moc"
