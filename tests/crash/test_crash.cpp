// SPDX-License-Identifier: GPL-3.0-or-later
// Crash consistency: each writer runs in a process of its own that is killed with SIGKILL just before
// each step it takes on the disk (a preloaded shim counts the writes, renames, links, syncs and
// creations). After every kill each file is its old bytes or its complete new bytes, no visible file
// is left that was not there before or after, and a hidden temporary file that the kill left goes
// the next time that file is loaded or written.

#include "Fixtures.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A folder's entries by relative path, hidden ones too: a file's bytes, a link's target, a folder.
using Snapshot = QMap<QString, QByteArray>;

Snapshot snapshot(const QString& root) {
    Snapshot out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            out[name] = "link " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            out[name] = "folder";
        else
            out[name] = "file " + Fixtures::readFile(path);
    }
    return out;
}

bool isHidden(const QString& relative) {
    return QFileInfo(relative).fileName().startsWith(QLatin1Char('.'));
}

// The hidden temporary file of a whole-file write, named after the file it stands in for.
bool isOurTemporary(const QString& relative) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.palabrix-tmp(-[0-9])?$"));
    return pattern.match(QFileInfo(relative).fileName()).hasMatch();
}

struct Writer {
    // Fills the folder with the files the writer starts from.
    std::function<void(const QString& folder)> setup;
    // The command that runs it in the folder: the driver, or vdbtool.
    std::function<QStringList(const QString& folder)> command;
    // Whether it counts from the process's start (vdbtool) or from the driver's arming.
    bool armedAtStart = false;
};

struct Run {
    bool killed = false;
    int exitCode = 0;
    QString err;
    QStringList steps;  // the shim's log
};

}  // namespace

Q_DECLARE_METATYPE(Writer)

class CrashTest : public QObject {
    Q_OBJECT

private slots:
    void everyStepOfEveryWriter_data();
    void everyStepOfEveryWriter();

private:
    Run runOnce(const QTemporaryDir& dir, const Writer& w, long killAt);
};

Run CrashTest::runOnce(const QTemporaryDir& dir, const Writer& w, long killAt) {
    const QString log = dir.filePath(QStringLiteral("shim.log"));
    QFile::remove(log);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_SHIM));
    env.insert(QStringLiteral("CRASH_LOG"), log);
    env.insert(QStringLiteral("CRASH_ARMED"), w.armedAtStart ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("CRASH_KILL_AT"), QString::number(killAt));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The driver's own scratch folder goes where the test cleans up after it.
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("scratch")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("scratch")));
    // Under AddressSanitizer the shim comes before its run-time library, which it then calls.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    QDir(dir.path()).mkpath(QStringLiteral("scratch"));

    QStringList args = w.command(dir.filePath(QStringLiteral("files")));
    const QString program = args.takeFirst();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        r.exitCode = -1;
        return r;
    }
    r.killed = p.exitStatus() == QProcess::CrashExit && p.exitCode() == 9;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    const QString text = QString::fromUtf8(Fixtures::readFile(log));
    r.steps = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

void CrashTest::everyStepOfEveryWriter_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QStringList>("touched");             // the files the writer changes or makes, below files/
    QTest::addColumn<QRegularExpression>("appendWrite");  // when valid: the one write a single-record append is

    const QByteArray words = Fixtures::bytesOf(Fixtures::numberedFile(5));
    auto base = [words](const QString& folder) {
        QDir().mkpath(folder);
        Fixtures::writeFile(folder + QStringLiteral("/words.vdb"), words);
    };
    auto driver = [](const QString& writer) {
        return [writer](const QString& folder) { return QStringList{QStringLiteral(CRASH_DRIVER), writer, folder}; };
    };
    const QRegularExpression none;

    QTest::newRow("Finish Add") << Writer{base, driver(QStringLiteral("add"))} << QStringList{"words.vdb"}
                                << QRegularExpression(QStringLiteral("^write 126 .*/words\\.vdb$"));
    QTest::newRow("Delete Entry") << Writer{base, driver(QStringLiteral("delete"))} << QStringList{"words.vdb"} << none;
    const QByteArray relearn = Fixtures::bytesOf({Fixtures::relearnHeader(), Fixtures::record(QStringLiteral("gato"))});
    QTest::newRow("relearn save, new file")
        << Writer{base, driver(QStringLiteral("exit"))} << QStringList{"Relearn.vdb"} << none;
    QTest::newRow("relearn save, file there")
        << Writer{[=](const QString& folder) {
                      base(folder);
                      Fixtures::writeFile(folder + QStringLiteral("/Relearn.vdb"), relearn);
                  },
                  driver(QStringLiteral("exit"))}
        << QStringList{"Relearn.vdb"} << none;
    QTest::newRow("relearn save, through a link")
        << Writer{[=](const QString& folder) {
                      base(folder);
                      QDir().mkpath(folder + QStringLiteral("/shared"));
                      Fixtures::writeFile(folder + QStringLiteral("/shared/Missed.vdb"), relearn);
                      QFile::link(QStringLiteral("shared/Missed.vdb"), folder + QStringLiteral("/Relearn.vdb"));
                  },
                  driver(QStringLiteral("exit"))}
        << QStringList{"shared/Missed.vdb"} << none;
    QTest::newRow("copy, new receiving file")
        << Writer{base, driver(QStringLiteral("copy"))} << QStringList{"To.vdb"} << none;
    QTest::newRow("copy, receiving file there")
        << Writer{[=](const QString& folder) {
                      base(folder);
                      Fixtures::writeFile(folder + QStringLiteral("/To.vdb"), relearn);
                  },
                  driver(QStringLiteral("copy"))}
        << QStringList{"To.vdb"} << QRegularExpression(QStringLiteral("^write 126 .*/To\\.vdb$"));
    auto sources = [=](const QString& folder) {
        base(folder);
        Fixtures::writeFile(folder + QStringLiteral("/A.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
        Fixtures::writeFile(folder + QStringLiteral("/B.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(3)));
    };
    QTest::newRow("combine, new file") << Writer{sources, driver(QStringLiteral("combine"))} << QStringList{"Both.vdb"}
                                       << none;
    QTest::newRow("combine, over a file")
        << Writer{[=](const QString& folder) {
                      sources(folder);
                      Fixtures::writeFile(folder + QStringLiteral("/Both.vdb"), relearn);
                  },
                  driver(QStringLiteral("combine"))}
        << QStringList{"Both.vdb"} << none;
    QTest::newRow("vdbtool import --force")
        << Writer{[=](const QString& folder) {
                      base(folder);
                      Fixtures::writeFile(folder + QStringLiteral("/in.csv"), "2,uno,one,,,,0\r\n3,dos,two,,,,0\r\n");
                  },
                  [](const QString& folder) {
                      return QStringList{QStringLiteral(PALABRIX_VDBTOOL), QStringLiteral("import"),
                                         QStringLiteral("--force"), folder + QStringLiteral("/in.csv"),
                                         folder + QStringLiteral("/words.vdb")};
                  },
                  true}
        << QStringList{"words.vdb"} << none;
}

void CrashTest::everyStepOfEveryWriter() {
    QFETCH(Writer, writer);
    QFETCH(QStringList, touched);
    QFETCH(QRegularExpression, appendWrite);

    // The writer run whole: what the files are before and after, and how many steps it takes.
    QTemporaryDir dir;
    const QString files = dir.filePath(QStringLiteral("files"));
    writer.setup(files);
    const Snapshot before = snapshot(files);
    const Run whole = runOnce(dir, writer, -1);
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
    const Snapshot after = snapshot(files);
    for (const QString& t : touched)
        QVERIFY2(before.value(t) != after.value(t), qPrintable(t + QStringLiteral(" did not change")));
    QVERIFY2(!whole.steps.isEmpty(), "the shim counted nothing");
    qInfo("%s", qPrintable(whole.steps.join(QStringLiteral("; "))));
    if (!appendWrite.pattern().isEmpty()) {
        // An append of one record to a file that is there is one write, which a kill cannot split;
        // the rest is opening files that are there, flushing it to the disk, and the open-file mark in
        // the scratch folder.
        QStringList writes = whole.steps.filter(QRegularExpression(QStringLiteral("^(?!open |fsync )")));
        writes.removeIf([&](const QString& step) { return step.contains(dir.filePath(QStringLiteral("scratch/"))); });
        QCOMPARE(writes.size(), 1);
        QVERIFY2(appendWrite.match(writes.first()).hasMatch(), qPrintable(writes.first()));
    }
    for (auto it = after.begin(); it != after.end(); ++it) QVERIFY2(!isHidden(it.key()), qPrintable(it.key()));

    bool sawOld = false;
    bool sawNew = false;
    bool sawTemporary = false;
    for (long k = 1; k <= whole.steps.size(); ++k) {
        const QString at = QStringLiteral("killed before step %1 (%2)").arg(k).arg(whole.steps.at(k - 1));
        QVERIFY(QDir(files).removeRecursively());
        writer.setup(files);
        const Run killed = runOnce(dir, writer, k);
        QVERIFY2(killed.killed, qPrintable(at + QStringLiteral(": not killed: ") + killed.err));
        const Snapshot now = snapshot(files);

        // Every entry is as before or as after; a hidden one is only our temporary file.
        QStringList temporaries;
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (isHidden(it.key()) && !before.contains(it.key())) {
                QVERIFY2(isOurTemporary(it.key()), qPrintable(at + QStringLiteral(": stray ") + it.key()));
                temporaries << it.key();
                continue;
            }
            const bool asBefore = before.contains(it.key()) && before.value(it.key()) == it.value();
            const bool asAfter = after.contains(it.key()) && after.value(it.key()) == it.value();
            QVERIFY2(asBefore || asAfter,
                     qPrintable(at + QStringLiteral(": ") + it.key() + QStringLiteral(" is neither")));
        }
        for (const Snapshot* s : {&before, &after})
            for (auto it = s->begin(); it != s->end(); ++it)
                if (!now.contains(it.key()))
                    QVERIFY2(!before.contains(it.key()) || !after.contains(it.key()),
                             qPrintable(at + QStringLiteral(": ") + it.key() + QStringLiteral(" is gone")));
        // All the files the writer touched went over together, or none did.
        bool allOld = true;
        bool allNew = true;
        for (const QString& t : touched) {
            allOld = allOld && now.value(t) == before.value(t);
            allNew = allNew && now.value(t) == after.value(t);
        }
        QVERIFY2(allOld || allNew, qPrintable(at));
        sawOld = sawOld || allOld;
        sawNew = sawNew || allNew;

        if (temporaries.isEmpty())
            continue;
        sawTemporary = true;
        // The next load of the file removes what the kill left, and so does the next write to it.
        if (k % 2 == 1) {
            Fixtures::Form f;
            for (const QString& t : touched) QVERIFY(f.loadPath(QDir(files).filePath(t)));
        } else {
            const Run again = runOnce(dir, writer, -1);
            QVERIFY2(again.exitCode == 0, qPrintable(at + QStringLiteral(", run again: ") + again.err));
        }
        for (const QString& t : temporaries)
            QVERIFY2(!QFileInfo::exists(QDir(files).filePath(t)), qPrintable(at + QStringLiteral(": ") + t + " left"));
    }
    QVERIFY(sawOld);
    if (appendWrite.pattern().isEmpty()) {
        // The kills landed on both sides of the commit, and in the middle of it.
        QVERIFY(sawNew);
        QVERIFY2(sawTemporary, "no kill left a temporary file");
    }
}

QTEST_MAIN(CrashTest)
#include "test_crash.moc"
