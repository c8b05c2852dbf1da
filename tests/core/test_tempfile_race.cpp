// SPDX-License-Identifier: GPL-3.0-or-later
// A whole-file write and another copy's clean-up of left temporary files, at the one instant where they
// meet: the temporary file exists but its write has not locked it yet. This program's own flock() runs
// the clean-up there, as another process may, and the write must still end well.

#include "CoreFixtures.h"
#include "core/VdbFile.h"
#include "core/WholeFileWrite.h"

#include <QTemporaryDir>
#include <QTest>

#include <span>
#include <utility>

#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// While set, the next blocking lock first runs the clean-up for this file.
QString cleanBeforeLock;

}  // namespace

extern "C" int flock(int fd, int operation) {
    if (operation == LOCK_EX && !cleanBeforeLock.isEmpty()) {
        const QString path = std::exchange(cleanBeforeLock, QString());
        WholeFileWrite::removeStaleTemporaries(path);
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

enum class Write { Replace, Create, Append };
Q_DECLARE_METATYPE(Write)

class TempFileRaceTest : public QObject {
    Q_OBJECT

private slots:
    void cleanUpBeforeTheLock_data() {
        QTest::addColumn<Write>("write");
        QTest::newRow("replace") << Write::Replace;
        QTest::newRow("new file") << Write::Create;
        QTest::newRow("relearn append") << Write::Append;
    }

    void cleanUpBeforeTheLock() {
        QFETCH(Write, write);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.vdb"));
        const std::vector<VocabRecord> records = Fixtures::numberedFile(3);
        const QByteArray bytes = Fixtures::bytesOf(records);
        if (write != Write::Create)
            Fixtures::writeFile(path, Fixtures::bytesOf(Fixtures::numberedFile(1)));

        cleanBeforeLock = path;
        FileResult r;
        switch (write) {
            case Write::Replace:
                r = VdbFile::replaceAll(path, bytes);
                break;
            case Write::Create:
                r = VdbFile::createAll(path, bytes);
                break;
            case Write::Append:
                r = VdbFile::appendRecords(path, std::span(records).subspan(2), records.front());
                break;
        }
        QVERIFY2(cleanBeforeLock.isEmpty(), "the write took no lock");
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(Fixtures::readFile(path), bytes);
        QCOMPARE(Fixtures::folderEntries(dir.path()), QStringList{"f.vdb"});
    }
};

QTEST_MAIN(TempFileRaceTest)
#include "test_tempfile_race.moc"
