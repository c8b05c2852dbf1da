// SPDX-License-Identifier: GPL-3.0-or-later
// Crash consistency: each writer runs in a process of its own that is killed with SIGKILL just before
// each step it takes on the disk (a preloaded shim counts the writes, renames, links, syncs and
// creations). After every kill each file is its old bytes or its complete new bytes, no visible file
// is left that was not there before or after, and a hidden temporary file that the kill left goes
// the next time that file is loaded or written.
//
// Power loss: the same shim records what each writer asked of the file system, the bytes included,
// and the test builds every state a journaling file system in ordered mode may be found in after the
// power failed at any point: the names (made, renamed, linked, removed) as a prefix of the order they
// were changed in, down to the last flush of their folder; each file's writes since its last flush
// as a prefix of them, the last one cut at a 512-byte sector where it wrote over bytes the file had
// (a file grows only once what it grows by is written, the length being committed after the data).
// Each state is loaded with the program's own Load File: every file the writer touches holds the old
// bytes or the new ones, and once the writer reported its work done, the new ones.

#include "Fixtures.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/FileDigest.h"
#include "core/VdbFile.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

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
    QByteArray record;  // what the shim recorded, for the power-loss model
};

// One call the shim recorded (see kill_shim.c for the lines).
struct Call {
    char kind = 0;
    QString file;   // W, T, S: the file, as DEV:INO; C: the file made
    QString name;   // C, R, L, U: the name (R, L: the one renamed or linked from); D: the folder
    QString other;  // R, L: the new name
    qint64 at = 0;  // W: the offset; T: the length
    QByteArray bytes;
    unsigned flags = 0;
};

std::vector<Call> parseRecord(const QByteArray& text) {
    std::vector<Call> out;
    for (const QByteArray& line : text.split('\n')) {
        if (line.size() < 3)
            continue;
        const QList<QByteArray> f = line.mid(2).split(' ');
        Call c;
        c.kind = line.at(0);
        switch (c.kind) {
            case 'W':
                c.file = QString::fromLatin1(f.value(0));
                c.at = f.value(1).toLongLong();
                c.bytes = QByteArray::fromHex(f.value(2));
                break;
            case 'T':
                c.file = QString::fromLatin1(f.value(0));
                c.at = f.value(1).toLongLong();
                break;
            case 'S':
                c.file = QString::fromLatin1(f.value(0));
                break;
            case 'D':
            case 'U':
                c.name = QString::fromUtf8(line.mid(2));
                break;
            case 'C':
                c.name = QString::fromUtf8(f.value(0));
                c.file = QString::fromLatin1(f.value(1));
                break;
            case 'R':
            case 'L':
                c.name = QString::fromUtf8(f.value(0));
                c.other = QString::fromUtf8(f.value(1));
                c.flags = f.value(2).toUInt();
                break;
            case 'M':
                break;
            default:
                continue;
        }
        out.push_back(c);
    }
    return out;
}

QString idOf(const struct stat& st) {
    return QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
}

// The files of a folder by absolute path, each with the file it names (DEV:INO), and its links.
struct Names {
    std::map<QString, QString> files;
    std::map<QString, QString> links;  // path -> target, unchanged by the writers
};

Names namesIn(const QString& root) {
    Names out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
            out.links[path] = it.fileInfo().symLinkTarget();
        else if (S_ISREG(st.st_mode))
            out.files[path] = idOf(st);
    }
    return out;
}

// A name's change, applied to the names of a state.
void applyName(std::map<QString, QString>& names, const Call& c) {
    switch (c.kind) {
        case 'C':
            names[c.name] = c.file;
            break;
        case 'U':
            names.erase(c.name);
            break;
        case 'L':
            if (names.count(c.name))
                names[c.other] = names[c.name];
            break;
        case 'R':
            if (c.flags & RENAME_EXCHANGE) {
                std::swap(names[c.name], names[c.other]);
            } else if (names.count(c.name)) {
                names[c.other] = names[c.name];
                names.erase(c.name);
            }
            break;
        default:
            break;
    }
}

QByteArray applyData(QByteArray bytes, const Call& c) {
    if (c.kind == 'T') {
        bytes.resize(c.at, '\0');
    } else {
        if (bytes.size() < c.at + c.bytes.size())
            bytes.resize(c.at + c.bytes.size(), '\0');
        bytes.replace(c.at, c.bytes.size(), c.bytes);
    }
    return bytes;
}

// What a file may hold after the power failed: what it held at its last flush with a prefix of the
// writes since, the last of them cut at a sector where it wrote over bytes the file had.
std::vector<QByteArray> possibleContents(const QByteArray& flushed, const std::vector<const Call*>& since) {
    std::vector<QByteArray> out{flushed};
    QByteArray now = flushed;
    for (const Call* c : since) {
        if (c->kind == 'W') {
            const qint64 overEnd = std::min<qint64>(now.size(), c->at + c->bytes.size());
            for (qint64 cut = (c->at / 512 + 1) * 512; cut < overEnd; cut += 512) {
                QByteArray torn = now;
                torn.replace(c->at, cut - c->at, c->bytes.left(cut - c->at));
                out.push_back(torn);
            }
            // Over bytes it had, and past its end: the length may not have followed.
            if (c->at < now.size() && c->at + c->bytes.size() > now.size()) {
                QByteArray over = now;
                over.replace(c->at, now.size() - c->at, c->bytes.left(now.size() - c->at));
                out.push_back(over);
            }
        }
        now = applyData(now, *c);
        out.push_back(now);
    }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Writer)

class CrashTest : public QObject {
    Q_OBJECT

private slots:
    void everyStepOfEveryWriter_data();
    void everyStepOfEveryWriter();
    void everyPowerLossOfEveryWriter_data() { everyStepOfEveryWriter_data(); }
    void everyPowerLossOfEveryWriter();
    void twoCopiesAtOnce_data();
    void twoCopiesAtOnce();

private:
    Run runOnce(const QTemporaryDir& dir, const Writer& w, long killAt);
};

Run CrashTest::runOnce(const QTemporaryDir& dir, const Writer& w, long killAt) {
    const QString log = dir.filePath(QStringLiteral("shim.log"));
    const QString record = dir.filePath(QStringLiteral("shim.record"));
    QFile::remove(log);
    QFile::remove(record);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_SHIM));
    env.insert(QStringLiteral("CRASH_LOG"), log);
    if (killAt < 0)
        env.insert(QStringLiteral("CRASH_RECORD"), record);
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
    r.record = Fixtures::readFile(record);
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
    QTest::newRow("Confirm Edit") << Writer{base, driver(QStringLiteral("edit"))} << QStringList{"words.vdb"} << none;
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

void CrashTest::everyPowerLossOfEveryWriter() {
    QFETCH(Writer, writer);
    QFETCH(QStringList, touched);
    QTemporaryDir dir;
    const QString files = dir.filePath(QStringLiteral("files"));
    writer.setup(files);
    const Snapshot before = snapshot(files);
    const Names initial = namesIn(files);
    std::map<QString, QByteArray> contents;
    for (const auto& [path, id] : initial.files) contents[id] = Fixtures::readFile(path);
    const Run whole = runOnce(dir, writer, -1);
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
    const Snapshot after = snapshot(files);
    std::vector<Call> calls = parseRecord(whole.record);
    QVERIFY2(!calls.empty(), "the shim recorded nothing");
    // vdbtool says it is done by ending.
    if (writer.armedAtStart) {
        Call end;
        end.kind = 'M';
        calls.push_back(end);
    }

    // Every file at its last flush, and the writes since; the names changed, and how many of those
    // changes their folders' flushes have made lasting.
    std::map<QString, QByteArray> flushed = contents;
    std::map<QString, std::vector<const Call*>> since;
    std::vector<const Call*> nameChanges;
    std::size_t lasting = 0;
    bool done = false;
    int states = 0;
    const QString prefix = files + QLatin1Char('/');
    auto inFiles = [&](const QString& path) { return path.startsWith(prefix); };
    AppState loaded;
    const QString there = dir.filePath(QStringLiteral("state"));
    for (std::size_t i = 0; i <= calls.size(); ++i) {
        // Each state the disk may be in now, if the power failed.
        for (std::size_t k = lasting; k <= nameChanges.size(); ++k) {
            std::map<QString, QString> names = initial.files;
            for (std::size_t n = 0; n < k; ++n) applyName(names, *nameChanges[n]);
            // The files these names lead to, and what each may hold.
            std::vector<QString> ids;
            std::vector<std::vector<QByteArray>> choices;
            for (const auto& [path, id] : names)
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                    ids.push_back(id);
                    choices.push_back(possibleContents(flushed[id], since[id]));
                }
            std::vector<std::size_t> pick(ids.size(), 0);
            for (;;) {
                ++states;
                QVERIFY(QDir(there).removeRecursively() || !QFileInfo::exists(there));
                for (const auto& [path, id] : names) {
                    const QString to = there + QLatin1Char('/') + QDir(files).relativeFilePath(path);
                    QDir().mkpath(QFileInfo(to).absolutePath());
                    const auto at = std::find(ids.begin(), ids.end(), id) - ids.begin();
                    Fixtures::writeFile(to, choices[static_cast<std::size_t>(at)][pick[static_cast<std::size_t>(at)]]);
                }
                for (const auto& [path, target] : initial.links) {
                    const QString to = there + QLatin1Char('/') + QDir(files).relativeFilePath(path);
                    QDir().mkpath(QFileInfo(to).absolutePath());
                    QFile::link(QDir(files).relativeFilePath(target).prepend(there + QLatin1Char('/')), to);
                }
                for (const QString& t : touched) {
                    const QString at = QStringLiteral("power lost after call %1 of %2 (%3 names changed of %4)")
                                           .arg(i)
                                           .arg(calls.size())
                                           .arg(k)
                                           .arg(nameChanges.size());
                    const QString path = there + QLatin1Char('/') + t;
                    const bool exists = QFileInfo::exists(path);
                    if (exists) {
                        loaded.ActiveFilePath = path;
                        QVERIFY2(ActiveFile::read(loaded), qPrintable(at));
                    }
                    auto holds = [&](const Snapshot& s) {
                        if (!s.contains(t))
                            return !exists;
                        const QByteArray image = s.value(t).mid(5);  // "file " and the bytes
                        return exists && loaded.ActiveFileDigest == FileDigest::of(image.constData(), image.size());
                    };
                    QVERIFY2(holds(before) || holds(after),
                             qPrintable(at + QStringLiteral(": ") + t + QStringLiteral(" is neither old nor new")));
                    if (done)
                        QVERIFY2(holds(after), qPrintable(at + QStringLiteral(", after the writer said it was done: ") +
                                                          t + QStringLiteral(" is not new")));
                }
                // The next choice of contents.
                std::size_t n = 0;
                while (n < pick.size() && ++pick[n] == choices[n].size()) pick[n++] = 0;
                if (n == pick.size())
                    break;
            }
        }
        if (i == calls.size())
            break;
        const Call& c = calls[i];
        switch (c.kind) {
            case 'W':
            case 'T':
                since[c.file].push_back(&c);
                break;
            case 'S': {
                QByteArray now = flushed[c.file];
                for (const Call* w : since[c.file]) now = applyData(now, *w);
                flushed[c.file] = now;
                since[c.file].clear();
                break;
            }
            case 'D':
                // The folder's names, as changed so far, last.
                for (std::size_t n = 0; n < nameChanges.size(); ++n) {
                    const Call& change = *nameChanges[n];
                    if (QFileInfo(change.name).absolutePath() == c.name ||
                        (!change.other.isEmpty() && QFileInfo(change.other).absolutePath() == c.name))
                        lasting = std::max(lasting, n + 1);
                }
                break;
            case 'C':
                if (!flushed.count(c.file))
                    flushed[c.file] = QByteArray();
                [[fallthrough]];
            case 'U':
            case 'L':
            case 'R':
                if (inFiles(c.name) || inFiles(c.other))
                    nameChanges.push_back(&c);
                break;
            case 'M':
                done = true;
                break;
        }
    }
    QVERIFY(done);
    qInfo("%d states after %zu calls", states, calls.size());
}

// Two copies of the program at one file, their writes started in the same instant, many times over:
// the advisory lock takes them one after the other. Every entry a copy reported saved is in the file,
// and the file is whole; a copy that found the file changed by the other says so and saves nothing.
void CrashTest::twoCopiesAtOnce_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("file");  // the file both write, in files/
    QTest::newRow("relearn save, file there") << "exit"
                                              << "Relearn.vdb";
    QTest::newRow("Finish Add") << "add"
                                << "words.vdb";
    QTest::newRow("copy into one file") << "copy"
                                        << "To.vdb";
}

void CrashTest::twoCopiesAtOnce() {
    QFETCH(QString, writer);
    QFETCH(QString, file);
    const QByteArray words = Fixtures::bytesOf(Fixtures::numberedFile(8));
    const QByteArray relearn = Fixtures::bytesOf({Fixtures::relearnHeader(), Fixtures::record(QStringLiteral("gato"))});
    for (int round = 0; round < 8; ++round) {
        QTemporaryDir dir;
        const QString files = dir.filePath(QStringLiteral("files"));
        QDir().mkpath(files);
        QDir().mkpath(dir.filePath(QStringLiteral("scratch")));
        Fixtures::writeFile(files + QStringLiteral("/words.vdb"), words);
        Fixtures::writeFile(files + QStringLiteral("/Relearn.vdb"), relearn);
        Fixtures::writeFile(files + QStringLiteral("/To.vdb"), relearn);
        const QString go = dir.filePath(QStringLiteral("go"));
        QProcess copies[2];
        for (int c = 0; c < 2; ++c) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("scratch")));
            env.insert(QStringLiteral("CRASH_GO"), go);
            env.insert(QStringLiteral("CRASH_COPY"), QString::number(c + 1));
            copies[c].setProcessEnvironment(env);
            copies[c].start(QStringLiteral(CRASH_DRIVER), {writer, files});
        }
        // Both ready, then both go.
        QVERIFY(QTest::qWaitFor(
            [&] { return QDir(dir.path()).entryList({QStringLiteral("go.ready.*")}, QDir::Files).size() == 2; },
            30000));
        Fixtures::writeFile(go, {});
        bool saved[2];
        for (int c = 0; c < 2; ++c) {
            QVERIFY(copies[c].waitForFinished(30000));
            saved[c] = copies[c].exitStatus() == QProcess::NormalExit && copies[c].exitCode() == 0;
        }
        const QByteArray now = Fixtures::readFile(files + QLatin1Char('/') + file);
        QVERIFY2(now.size() % 126 == 0, qPrintable(QStringLiteral("round %1: not whole records").arg(round)));
        QStringList keys;
        for (qsizetype at = 0; at < now.size(); at += 126)
            keys << FieldText::trimBlanks(CodePage::decodeField(VdbFile::recordAt(now.mid(at, 126), 1).L1));
        QStringList expected =
            writer == QLatin1String("add")
                ? QStringList{"Numbered", "word2", "word3", "word4", "word5", "word6", "word7", "word8", "word9"}
                : QStringList{"Missed Words", "gato"};
        const QStringList byCopy[2] = {writer == QLatin1String("exit")  ? QStringList{"word2", "word3", "word4"}
                                       : writer == QLatin1String("add") ? QStringList{"nuevo"}
                                                                        : QStringList{"word3"},
                                       writer == QLatin1String("exit")  ? QStringList{"word5", "word6", "word7"}
                                       : writer == QLatin1String("add") ? QStringList{"otro"}
                                                                        : QStringList{"word3"}};
        for (int c = 0; c < 2; ++c)
            if (saved[c])
                expected << byCopy[c];
        QVERIFY2(saved[0] || saved[1], qPrintable(QString::fromUtf8(copies[0].readAllStandardError())));
        keys.sort();
        expected.sort();
        QVERIFY2(keys == expected, qPrintable(QStringLiteral("round %1: %2, not %3")
                                                  .arg(round)
                                                  .arg(keys.join(QLatin1Char(',')), expected.join(QLatin1Char(',')))));
        // Where the relearn file and a copy's receiving file are not the active file, both always save.
        if (writer != QLatin1String("add"))
            QVERIFY2(saved[0] && saved[1], qPrintable(QString::fromUtf8(copies[1].readAllStandardError())));
    }
}

QTEST_MAIN(CrashTest)
#include "test_crash.moc"
