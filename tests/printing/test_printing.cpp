// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "platform/ModulePrintService.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using Fixtures::Form;

namespace {

std::vector<VocabRecord> verbs() {
    using Fixtures::record;
    return {
        Fixtures::header(QStringLiteral("Spanish Verbs"), QStringLiteral("Lesson 3")),
        record(QStringLiteral("comer"), QStringLiteral("to eat"), QStringLiteral("eat")),
        record(QStringLiteral("beber"), QStringLiteral("to drink"), QStringLiteral("drink")),
        record(QStringLiteral("abrir"), QStringLiteral("to open"), QStringLiteral("open"),
               QStringLiteral("Abre la puerta."), QStringLiteral("Open the door.")),
    };
}

const char* const kMenu[] = {"cmdSizeOfSet", "cmdSelectFile", "cmdRunASet", "cmdScroll", "cmdHangman", "cmdExit"};

bool checked(Form& f, const char* name) {
    return f.control<QCheckBox>(name)->isChecked();
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void panelLayout();
    void pairs_data();
    void pairs();
    void pressUnchecksPartner();
    void okPrintsChoices_data();
    void okPrintsChoices();
    void cancelKeepsChoices();
    void menuDuringRequest();
    void sizeLimit_data();
    void sizeLimit();
    void noPrinter_data();
    void noPrinter();
    void printerFailures_data();
    void printerFailures();
    void printModuleMissing();
};

void PrintingTest::panelLayout() {
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    auto* panel = f.control<QGroupBox>("fraPrintOptions");
    QVERIFY(!panel->isVisible());
    f.printFile([&] {
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->title(), QStringLiteral("Printing Options"));
        QCOMPARE(panel->geometry(), Fixtures::pixels(3740, 1800, 2895, 3325));
        QCOMPARE(f.control<QCheckBox>("chkWordsOnly")->text(), QStringLiteral("Print words only"));
        QCOMPARE(f.control<QCheckBox>("chkWordsAndExamples")->text(), QStringLiteral("Print words && examples"));
        QCOMPARE(f.control<QCheckBox>("chkAlphabetic")->text(), QStringLiteral("Alphabetic order"));
        QCOMPARE(f.control<QCheckBox>("chkRecordOrder")->text(), QStringLiteral("Record No. order"));
        QCOMPARE(f.control<QLabel>("Label26")->text(), QStringLiteral("Verify that printer is ready"));
        QVERIFY(f.control<QLabel>("Label26")->font().bold());
        QCOMPARE(f.control<QAbstractButton>("cmdPrintOptionsOK")->text(), QStringLiteral("&OK"));
        QCOMPARE(f.control<QAbstractButton>("cmdPrintOptionCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(f.control("chkWordsAndExamples")->geometry(), Fixtures::pixels(360, 720, 2295, 330));
        QCOMPARE(f.control("cmdPrintOptionCancel")->geometry(), Fixtures::pixels(1680, 2760, 735, 375));
        // The first request of a run: words only, alphabetic.
        QVERIFY(checked(f, "chkWordsOnly"));
        QVERIFY(!checked(f, "chkWordsAndExamples"));
        QVERIFY(checked(f, "chkAlphabetic"));
        QVERIFY(!checked(f, "chkRecordOrder"));
        // The access key of OK ends the wait like a click (an animated one, after a short delay).
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        QTest::keyClick(&f.window(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(f.state().WaitEnded);
    });
    QVERIFY(!panel->isVisible());
    QCOMPARE(f.sv().print.documents.size(), 1);
}

void PrintingTest::pairs_data() {
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("partner");
    QTest::addColumn<QString>("how");
    const std::pair<const char*, const char*> pairs[] = {
        {"chkWordsOnly", "chkWordsAndExamples"},
        {"chkWordsAndExamples", "chkWordsOnly"},
        {"chkAlphabetic", "chkRecordOrder"},
        {"chkRecordOrder", "chkAlphabetic"},
    };
    for (const auto& [box, partner] : pairs)
        for (const char* how : {"left", "right", "middle", "double", "dragged away", "space"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(box), QLatin1String(how))))
                << QByteArray(box) << QByteArray(partner) << QString::fromLatin1(how);
}

void PrintingTest::pairs() {
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, partner);
    QFETCH(QString, how);
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    f.printFile([&] {
        auto* target = f.control<QCheckBox>(box.constData());
        // Twice: onto an unchecked box (or off its partner), then onto the box already checked.
        for (int round = 0; round < 2; ++round) {
            if (how == QLatin1String("left"))
                QTest::mouseClick(target, Qt::LeftButton);
            else if (how == QLatin1String("right"))
                QTest::mouseClick(target, Qt::RightButton);
            else if (how == QLatin1String("middle"))
                QTest::mouseClick(target, Qt::MiddleButton);
            else if (how == QLatin1String("double")) {
                // As the system sends one: press, release, double-click, release.
                QTest::mouseClick(target, Qt::LeftButton);
                QTest::mouseDClick(target, Qt::LeftButton);
                QTest::mouseRelease(target, Qt::LeftButton);
            } else if (how == QLatin1String("dragged away")) {
                QTest::mousePress(target, Qt::LeftButton);
                QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 40, -30));
            } else {
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Space);
            }
            QVERIFY2(target->isChecked(), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY2(!f.control<QCheckBox>(partner.constData())->isChecked(),
                     qPrintable(QStringLiteral("round %1").arg(round)));
        }
        f.click("cmdPrintOptionCancel");
    });
}

void PrintingTest::pressUnchecksPartner() {
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    f.printFile([&] {
        auto* examples = f.control<QCheckBox>("chkWordsAndExamples");
        QTest::mousePress(examples, Qt::RightButton);
        QVERIFY(!checked(f, "chkWordsOnly"));
        QVERIFY(!examples->isChecked());
        QTest::mouseRelease(examples, Qt::RightButton);
        QVERIFY(examples->isChecked());
        QVERIFY(!checked(f, "chkWordsOnly"));
        f.click("cmdPrintOptionCancel");
    });
}

void PrintingTest::okPrintsChoices_data() {
    QTest::addColumn<QByteArray>("density");
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QStringList>("expected");
    const QString heading = QStringLiteral("     Page  1   Spanish Verbs        Lesson 3              File: verbs.vdb");
    const QString columns =
        QStringLiteral("     Key Word               1st Meaning            2nd Meaning          No.");
    const QString abrir =
        QStringLiteral("     abrir                  to open                open                    4");
    const QString beber =
        QStringLiteral("     beber                  to drink               drink                   3");
    const QString comer =
        QStringLiteral("     comer                  to eat                 eat                     2");
    const QString abrirExamples =
        QStringLiteral("         Abre la puerta.                  Open the door.                ");
    const QString noExamples = QString(72, QLatin1Char(' '));
    QTest::newRow("words, alphabetic") << QByteArray("chkWordsOnly") << QByteArray("chkAlphabetic")
                                       << QStringList{heading, columns, {}, abrir, beber, comer};
    QTest::newRow("words, record order") << QByteArray("chkWordsOnly") << QByteArray("chkRecordOrder")
                                         << QStringList{heading, columns, {}, comer, beber, abrir};
    QTest::newRow("examples, record order")
        << QByteArray("chkWordsAndExamples") << QByteArray("chkRecordOrder")
        << QStringList{heading, columns, {}, comer, noExamples, beber, noExamples, abrir, abrirExamples};
}

void PrintingTest::okPrintsChoices() {
    QFETCH(QByteArray, density);
    QFETCH(QByteArray, order);
    QFETCH(QStringList, expected);
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    f.printFile([&] {
        QTest::mouseClick(f.control(density.constData()), Qt::LeftButton);
        QTest::mouseClick(f.control(order.constData()), Qt::LeftButton);
        f.click("cmdPrintOptionsOK");
    });
    QCOMPARE(f.sv().print.documents.size(), 1);
    QCOMPARE(f.sv().print.openedPaths, QStringList{QString()});
    const RecordingSink& doc = *f.sv().print.last();
    QVERIFY(doc.ended);
    QCOMPARE(doc.transcript.mid(0, 2), (QStringList{QStringLiteral("~font Courier New"), QStringLiteral("~size 12")}));
    QCOMPARE(doc.pages(), QList<QStringList>{expected});
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

void PrintingTest::cancelKeepsChoices() {
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    f.printFile([&] {
        QTest::mouseClick(f.control("chkWordsAndExamples"), Qt::LeftButton);
        QTest::mouseClick(f.control("chkRecordOrder"), Qt::RightButton);
        f.click("cmdPrintOptionCancel");
    });
    QVERIFY(f.sv().print.documents.isEmpty());
    QVERIFY(f.sv().print.openedPaths.isEmpty());
    QVERIFY(!f.control("fraPrintOptions")->isVisible());
    QVERIFY(f.control("cmdPrint")->isEnabled());

    f.printFile([&] {
        QVERIFY(f.control("fraPrintOptions")->isVisible());
        QVERIFY(!checked(f, "chkWordsOnly"));
        QVERIFY(checked(f, "chkWordsAndExamples"));
        QVERIFY(!checked(f, "chkAlphabetic"));
        QVERIFY(checked(f, "chkRecordOrder"));
        f.click("cmdPrintOptionsOK");
    });
    QCOMPARE(f.sv().print.documents.size(), 1);
    // Record order, with examples: the italic examples line follows the first entry.
    const QStringList& t = f.sv().print.last()->transcript;
    QVERIFY(
        t.contains(QStringLiteral("---|     comer                  to eat                 eat                     2")));
    QVERIFY(t.contains(QStringLiteral("-I-|") + QString(72, QLatin1Char(' '))));
}

void PrintingTest::menuDuringRequest() {
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    QList<bool> waiting;
    QList<bool> afterOk;
    bool printAfterOk = true;
    f.sv().print.onOpen = [&] {
        for (const char* name : kMenu) afterOk.append(f.control(name)->isEnabled());
        printAfterOk = f.control("cmdPrint")->isEnabled();
    };
    f.printFile([&] {
        for (const char* name : kMenu) waiting.append(f.control(name)->isEnabled());
        waiting.append(f.control("cmdPrint")->isEnabled());
        f.click("cmdPrintOptionsOK");
    });
    QCOMPARE(waiting, QList<bool>(7, false));
    QCOMPARE(afterOk, QList<bool>(6, true));
    QVERIFY(!printAfterOk);
    for (const char* name : kMenu) QVERIFY(f.control(name)->isEnabled());
    QVERIFY(f.control("cmdPrint")->isEnabled());
    QVERIFY(f.state().WaitEnded);
}

void PrintingTest::sizeLimit_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("printed");
    QTest::newRow("500 records") << 499 << true;
    QTest::newRow("501 records") << 500 << false;
}

void PrintingTest::sizeLimit() {
    QFETCH(int, entries);
    QFETCH(bool, printed);
    Form f;
    f.load(QStringLiteral("big.vdb"), Fixtures::numberedFile(entries));
    QCOMPARE(f.state().RecordCount, entries + 1);
    if (!printed)
        f.sv().prompter.answer(Prompter::Answer::Ok);
    bool panelShown = false;
    f.printFile([&] {
        panelShown = f.control("fraPrintOptions")->isVisible();
        f.click("cmdPrintOptionsOK");
    });
    QCOMPARE(panelShown, printed);
    QCOMPARE(f.sv().prompter.unexpected, 0);
    QVERIFY(f.control("cmdPrint")->isEnabled());
    QVERIFY(f.control("cmdExit")->isEnabled());
    if (!printed) {
        QCOMPARE(f.sv().prompter.texts(), QStringList{QStringLiteral("File too large. Max: 500")});
        QCOMPARE(f.sv().prompter.messages.first().title, QStringLiteral("PALABRIX"));
        QCOMPARE(f.sv().prompter.messages.first().buttons, Prompter::Buttons::Ok);
        QCOMPARE(f.sv().prompter.messages.first().icon, Prompter::Icon::None);
        QVERIFY(f.sv().print.documents.isEmpty());
        return;
    }
    QVERIFY(f.sv().prompter.messages.isEmpty());
    QVERIFY(f.sv().print.last());
    const QList<QStringList> pages = f.sv().print.last()->pages();
    QCOMPARE(pages.size(), 12);  // 11 full pages of 45 and 4 entries
    QCOMPARE(pages.last().size(), 3 + 4);
    // Alphabetic by characters: word99 comes last, the numbers out of sequence.
    QCOMPARE(pages.last().last(),
             QStringLiteral("     word99                 palabra99              voz99                  99"));
}

void PrintingTest::noPrinter_data() {
    QTest::addColumn<bool>("saveAsPdf");
    QTest::addColumn<bool>("dialogGivesPath");
    QTest::newRow("declined") << false << false;
    QTest::newRow("dialog cancelled") << true << false;
    QTest::newRow("saved") << true << true;
}

void PrintingTest::noPrinter() {
    QFETCH(bool, saveAsPdf);
    QFETCH(bool, dialogGivesPath);
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    f.sv().print.printer.clear();
    f.sv().prompter.answer(saveAsPdf ? Prompter::Answer::Yes : Prompter::Answer::No);
    const QString pdf = f.path(QStringLiteral("listing.pdf"));
    if (dialogGivesPath)
        f.sv().print.pdfPaths.push_back(pdf);
    f.printFile([&] { f.click("cmdPrintOptionsOK"); });

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& asked = f.sv().prompter.messages.first();
    QVERIFY(asked.text.contains(QLatin1String("No printer")));
    QCOMPARE(asked.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(
        f.sv().print.suggestedPaths,
        saveAsPdf ? QStringList{QDir(f.state().ActiveDirectory).filePath(QStringLiteral("verbs.pdf"))} : QStringList{});
    const QString status = f.control<QLabel>("lblStatus")->text();
    if (!dialogGivesPath) {
        QVERIFY(f.sv().print.openedPaths.isEmpty());
        QVERIFY(f.sv().print.documents.isEmpty());
        QCOMPARE(status, QString());
    } else {
        QCOMPARE(f.sv().print.openedPaths, QStringList{pdf});
        QVERIFY(f.sv().print.last()->ended);
        // Saved, which the window shows nowhere else: said on its status line, no box to dismiss.
        QCOMPARE(status, QStringLiteral("The listing was saved as %1.").arg(QDir::toNativeSeparators(pdf)));
    }
    QVERIFY(f.control("cmdPrint")->isEnabled());
}

void PrintingTest::printerFailures_data() {
    QTest::addColumn<bool>("atStart");
    QTest::newRow("cannot start") << true;
    QTest::newRow("fails at the end") << false;
}

void PrintingTest::printerFailures() {
    QFETCH(bool, atStart);
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    const QString failure =
        QStringLiteral("The printer Scripted reported an error. The listing may not have been printed.");
    (atStart ? f.sv().print.openFailure : f.sv().print.endFailure) = failure;
    f.sv().prompter.answer(Prompter::Answer::Ok);
    f.printFile([&] { f.click("cmdPrintOptionsOK"); });
    QCOMPARE(f.sv().prompter.texts(), QStringList{failure});
    QCOMPARE(f.sv().prompter.messages.first().icon, Prompter::Icon::Exclamation);
    QCOMPARE(f.sv().print.documents.size(), atStart ? 0 : 1);
    QVERIFY(f.control("cmdPrint")->isEnabled());
}

void PrintingTest::printModuleMissing() {
    // Without the print module there is neither printer nor PDF file: the user is told that, not asked
    // about a PDF file that cannot be written.
    Form f;
    f.load(QStringLiteral("verbs.vdb"), verbs());
    QTemporaryDir empty;
    ModulePrintService missing(nullptr, {empty.path()});
    f.sv().print.delegate = &missing;
    f.sv().prompter.answer(Prompter::Answer::Yes);
    f.printFile([&] { f.click("cmdPrintOptionsOK"); });

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    const auto& told = f.sv().prompter.messages.first();
    QVERIFY2(
        told.text.contains(QLatin1String("palabrix_print")) && told.text.contains(QLatin1String("Nothing was printed")),
        qPrintable(told.text));
    QCOMPARE(told.buttons, Prompter::Buttons::Ok);
    QVERIFY(f.sv().print.suggestedPaths.isEmpty());
    QVERIFY(f.control("cmdPrint")->isEnabled());
}

QTEST_MAIN(PrintingTest)
#include "test_printing.moc"
