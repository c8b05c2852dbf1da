// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ListingSink.h"
#include "platform/ModuleCuePlayer.h"
#include "platform/ModulePrintService.h"
#include "platform/PlatformModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The program's sound and print modules as the program loads them: from the build, where they lie
// beside the executable, and not at all from a folder that lacks them.
class ModulesTest : public QObject {
    Q_OBJECT

private slots:
    void cuePlayerMadeOnLoad();
    void cuePlayerWithoutModule();
    void cueAskedBeforeLoadPlaysOnLoad();
    void printServiceWritesPdf();
    void printServiceWithoutModule();
    void programFoldersLookBesideFirst_data();
    void programFoldersLookBesideFirst();
};

namespace {
const QStringList kBuilt{QStringLiteral(PALABRIX_PROGRAM_DIR)};
}

void ModulesTest::cuePlayerMadeOnLoad() {
    ModuleCuePlayer cues(kBuilt, kBuilt);
    // Nothing is loaded before the first paint asks for it; a cue asked for meanwhile waits.
    cues.play(CuePlayer::Cue::Boops);
    QVERIFY(!cues.player());
    cues.load();
    QVERIFY2(cues.player(), qPrintable(cues.error()));
    CuePlayer* made = cues.player();
    cues.load();
    QCOMPARE(cues.player(), made);
    cues.play(CuePlayer::Cue::Tada);
}

namespace {

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString cueLine(CuePlayer::Cue cue) {
    return QString::number(static_cast<int>(cue));
}

}  // namespace

void ModulesTest::cueAskedBeforeLoadPlaysOnLoad() {
    // The module records what reaches it: the start-up cue, asked for before the first paint, plays once
    // the module is there; of two asked for meanwhile, the later (it would have cut the earlier off).
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("cues.log"));
    ModuleCuePlayer cues({log}, {QStringLiteral(FAKE_MODULE_DIR)});
    cues.play(CuePlayer::Cue::Beeps);
    cues.play(CuePlayer::Cue::Boops);
    QVERIFY(linesOf(log).isEmpty());
    cues.load();
    QVERIFY2(cues.player(), qPrintable(cues.error()));
    QCOMPARE(linesOf(log), QStringList{cueLine(CuePlayer::Cue::Boops)});
    cues.load();
    cues.play(CuePlayer::Cue::Tada);
    cues.beep();
    QCOMPARE(linesOf(log),
             (QStringList{cueLine(CuePlayer::Cue::Boops), cueLine(CuePlayer::Cue::Tada), QStringLiteral("beep")}));
}

void ModulesTest::cuePlayerWithoutModule() {
    QTemporaryDir empty;
    ModuleCuePlayer cues(kBuilt, {empty.path()});
    cues.play(CuePlayer::Cue::Beeps);
    cues.load();
    QVERIFY(!cues.player());
    QVERIFY2(cues.error().contains(QLatin1String("palabrix_sound")), qPrintable(cues.error()));
    QVERIFY2(cues.error().contains(empty.path()), qPrintable(cues.error()));
    // Every cue is the beep now; nothing breaks.
    cues.play(CuePlayer::Cue::Tada);
}

void ModulesTest::printServiceWritesPdf() {
    ModulePrintService printer(nullptr, kBuilt);
    QVERIFY2(printer.service(), qPrintable(printer.error()));
    QVERIFY2(printer.unavailable().isEmpty(), qPrintable(printer.unavailable()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    QString error;
    std::unique_ptr<ListingSink> sink = printer.open(QStringLiteral("listing"), pdf, &error);
    QVERIFY2(sink, qPrintable(error));
    sink->printLine(QStringLiteral("casa"));
    QVERIFY2(sink->endDocument(), qPrintable(sink->error()));
    sink.reset();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

void ModulesTest::printServiceWithoutModule() {
    QTemporaryDir empty;
    ModulePrintService printer(nullptr, {empty.path()});
    QVERIFY(printer.defaultPrinter().isEmpty());
    const QString pdf = QDir(empty.path()).filePath(QStringLiteral("listing.pdf"));
    QCOMPARE(printer.askPdfPath(pdf), std::optional<QString>(pdf));
    QString error;
    QVERIFY(!printer.open(QStringLiteral("listing"), pdf, &error));
    QVERIFY2(error.contains(QLatin1String("palabrix_print")) && error.contains(QLatin1String("Nothing was printed")),
             qPrintable(error));
    QCOMPARE(printer.unavailable(), error);
    QVERIFY(!QFileInfo::exists(pdf));
}

void ModulesTest::programFoldersLookBesideFirst_data() {
    QTest::addColumn<QString>("bin");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the build tree, or a prefix chosen at install time") << QStringLiteral("/opt/x/bin") << false;
    QTest::newRow("the configured prefix") << QStringLiteral(PALABRIX_INSTALL_BIN_DIR) << true;
}

void ModulesTest::programFoldersLookBesideFirst() {
    QFETCH(QString, bin);
    QFETCH(bool, installed);
    const QStringList folders = PlatformModule::programFolders(bin);
    // Beside the executable, then the install's module folder by its absolute path, then that folder
    // relative to the executable unless it is the same one.
    QCOMPARE(folders.value(0), bin);
    QCOMPARE(folders.value(1), QStringLiteral(PALABRIX_INSTALL_MODULE_DIR));
    if (installed) {
        QCOMPARE(folders.size(), 2);
        return;
    }
    QCOMPARE(folders.size(), 3);
    QVERIFY2(folders[2].startsWith(QLatin1String("/opt/x/")) && folders[2].endsWith(QLatin1String("/palabrix")),
             qPrintable(folders[2]));
}

QTEST_MAIN(ModulesTest)
#include "test_modules.moc"
