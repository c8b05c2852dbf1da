// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedServices.h"
#include "platform/QtLauncher.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A dictionary stand-in: it says it started, then waits for "go" (at most about ten seconds) and
// says it finished.
const char kScript[] =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "touch \"$here/started\"\n"
    "i=0\n"
    "while [ ! -e \"$here/go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
    "touch \"$here/finished\"\n";

void writeScript(const QString& path, bool executable) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kScript);
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    QVERIFY(f.setPermissions(p));
}

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class LauncherTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithoutWaiting();
    void failsToStart_data();
    void failsToStart();
    void dictionaryButtonInTheHomeFolder();
};

void LauncherTest::startsWithoutWaiting() {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("spdict.exe"));
    writeScript(program, true);
    QtLauncher launcher;
    QVERIFY(launcher.start(program));
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("started"))));
    // Still running, waiting for us: start() did not wait for it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("finished"))));
    touch(dir.filePath(QStringLiteral("go")));
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("finished"))));
}

void LauncherTest::failsToStart_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << "missing";
    QTest::newRow("in a missing folder") << "missing folder";
    QTest::newRow("not executable") << "not executable";
    QTest::newRow("a folder") << "folder";
}

void LauncherTest::failsToStart() {
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("spdict.exe"));
    if (what == QLatin1String("missing folder"))
        program = dir.filePath(QStringLiteral("SPANISH/spdict.exe"));
    else if (what == QLatin1String("not executable"))
        writeScript(program, false);
    else if (what == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("spdict.exe")));
    QVERIFY(!QtLauncher().start(program));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("started"))));
}

void LauncherTest::dictionaryButtonInTheHomeFolder() {
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard([&] { qputenv("HOME", previousHome); });

    ScriptedServices sv;
    QtLauncher launcher;
    Services services = sv.services();
    services.launcher = &launcher;
    MainWindow w(services);
    w.start();
    auto* dictionary = w.control<QAbstractButton>("cmdLaunchDictionary");

    // Nothing there yet: the three-line message.
    sv.prompter.answer(Prompter::Answer::Ok);
    QTest::mouseClick(dictionary, Qt::LeftButton);
    QCOMPARE(sv.prompter.texts(), QStringList{QStringLiteral("Dictionary not found\rYou must provide your own "
                                                             "dictionary.\rInstructions are in Read.Me files")});

    // The user's program in ~/SPANISH: it starts, and nothing is said.
    sv.prompter.clear();
    const QString folder = home.filePath(QStringLiteral("SPANISH"));
    writeScript(folder + QStringLiteral("/spdict.exe"), true);
    QTest::mouseClick(dictionary, Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/started")));
    QCOMPARE(sv.prompter.messages.size(), 0);
    touch(folder + QStringLiteral("/go"));
    QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/finished")));
}

QTEST_MAIN(LauncherTest)
#include "test_launcher.moc"
