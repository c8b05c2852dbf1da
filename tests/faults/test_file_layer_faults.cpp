// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer on its own: each write failing at each of its steps leaves the file as it was and no
// temporary file behind, and says which file failed and why.

#include "FaultSetup.h"
#include "Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using FaultSetup::folderEntries;
using Step = VdbFile::Step;

namespace {

QByteArray fourRecords() {
    return Fixtures::bytesOf(Fixtures::numberedFile(3));
}

}  // namespace

class FileLayerFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dir_.emplace(); }

    void writeRecordFails_data();
    void writeRecordFails();
    void replaceAllFails_data();
    void replaceAllFails();
    void rollbackPutsBackEveryWrite_data();
    void rollbackPutsBackEveryWrite();
    void faultCountsItsArrivals();
    void deviceIsNeitherReadNorReplaced();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    // What writeRecordFails and replaceAllFails share: four records in a folder of their own, broken
    // as the row says, and `write` given the file and its bytes must fail and leave them as they were.
    void runFailingWrite(const std::function<FileResult(const QString&, const QByteArray&)>& write);
    std::optional<QTemporaryDir> dir_;
};

void FileLayerFaultsTest::runFailingWrite(const std::function<FileResult(const QString&, const QByteArray&)>& write) {
    QFETCH(Way, way);
    QFETCH(Step, step);
    QFETCH(qint64, shortWrite);
    QFETCH(QString, reason);
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    const QString file = path("sub/words.vdb");
    const QByteArray before = fourRecords();
    Fixtures::writeFile(file, before);
    FaultSetup::breakFile(way, file);

    const auto fault = FaultSetup::inject(way, step, 0, shortWrite);
    const FileResult r = write(file, before);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(QDir::toNativeSeparators(file)), qPrintable(r.message));
    QVERIFY2(r.message.contains(reason), qPrintable(r.message));
    FaultSetup::verifyBrokenFileUntouched(way, file);
    if (way == Way::Injected) {
        QCOMPARE(fault->failed(), 1);
        QCOMPARE(Fixtures::readFile(file), before);
    }
}

void FileLayerFaultsTest::writeRecordFails_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<int>("record");  // 2 to 4 rewrite a record, 5 appends, 7 appends past a gap
    QTest::addColumn<QString>("reason");
    const QString injected = FaultSetup::injectedReason();
    QTest::newRow("missing folder") << Way::MissingFolder << Step::Open << qint64{0} << 5
                                    << QStringLiteral("No such file or directory");
    QTest::newRow("folder in place") << Way::FolderInPlace << Step::Open << qint64{0} << 5
                                     << QStringLiteral("It is a folder, not a file.");
    QTest::newRow("missing file") << Way::MissingFile << Step::Open << qint64{0} << 5
                                  << QStringLiteral("No such file or directory");
    // A device is not written into: the record would be lost there.
    QTest::newRow("full device") << Way::FullDevice << Step::Open << qint64{0} << 5
                                 << QStringLiteral("It is not an ordinary file.");
    for (int record : {3, 5, 7}) {
        const QString at = QStringLiteral(" at record %1").arg(record);
        QTest::newRow(qPrintable("open" + at)) << Way::Injected << Step::Open << qint64{0} << record << injected;
        QTest::newRow(qPrintable("write" + at)) << Way::Injected << Step::Write << qint64{0} << record << injected;
        QTest::newRow(qPrintable("short write" + at))
            << Way::Injected << Step::Write << qint64{100} << record << injected;
        QTest::newRow(qPrintable("flush" + at)) << Way::Injected << Step::Flush << qint64{0} << record << injected;
    }
    QTest::newRow("short write of the last record") << Way::Injected << Step::Write << qint64{1} << 4 << injected;
}

void FileLayerFaultsTest::writeRecordFails() {
    QFETCH(Way, way);
    QFETCH(int, record);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");
    runFailingWrite([record](const QString& file, const QByteArray&) {
        return VdbFile::writeRecord(file, record, Fixtures::record(QStringLiteral("nuevo")), VdbFile::Missing::Fail);
    });
}

void FileLayerFaultsTest::replaceAllFails_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint64>("shortWrite");
    QTest::addColumn<QString>("reason");
    const QString injected = FaultSetup::injectedReason();
    QTest::newRow("missing folder") << Way::MissingFolder << Step::Open << qint64{0}
                                    << QStringLiteral("No such file or directory");
    QTest::newRow("folder in place") << Way::FolderInPlace << Step::Open << qint64{0}
                                     << QStringLiteral("It is a folder, not a file.");
    QTest::newRow("full device") << Way::FullDevice << Step::Open << qint64{0}
                                 << QStringLiteral("It is not an ordinary file.");
    QTest::newRow("open") << Way::Injected << Step::Open << qint64{0} << injected;
    QTest::newRow("write") << Way::Injected << Step::Write << qint64{0} << injected;
    QTest::newRow("short write") << Way::Injected << Step::Write << qint64{300} << injected;
    QTest::newRow("flush") << Way::Injected << Step::Flush << qint64{0} << injected;
    QTest::newRow("rename") << Way::Injected << Step::Rename << qint64{0} << injected;
}

void FileLayerFaultsTest::replaceAllFails() {
    QFETCH(Way, way);
    if (way == Way::FullDevice && !FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");
    runFailingWrite(
        [](const QString& file, const QByteArray& before) { return VdbFile::replaceAll(file, before.left(3 * 126)); });
    // A check that failed in the helper only returned from it.
    if (QTest::currentTestFailed())
        return;
    // Nor is the temporary file left behind.
    if (way == Way::Injected)
        QCOMPARE(folderEntries(path("sub")), QStringList{"words.vdb"});
}

void FileLayerFaultsTest::rollbackPutsBackEveryWrite_data() {
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::newRow("no file") << std::optional<QByteArray>{};
    QTest::newRow("empty file") << std::optional<QByteArray>{QByteArray{}};
    QTest::newRow("63 bytes") << std::optional<QByteArray>{QByteArray(63, 'x')};
    QTest::newRow("four records") << std::optional<QByteArray>{fourRecords()};
}

void FileLayerFaultsTest::rollbackPutsBackEveryWrite() {
    QFETCH(std::optional<QByteArray>, before);
    const QString file = path("words.vdb");
    if (before)
        Fixtures::writeFile(file, *before);
    VdbFile::RecordWriter writer(file);
    QVERIFY(writer.open());
    // Over old bytes, twice over the same record, and past the end.
    QVERIFY(writer.write(1, Fixtures::record(QStringLiteral("uno"))));
    QVERIFY(writer.write(1, Fixtures::record(QStringLiteral("otra vez"))));
    QVERIFY(writer.write(3, Fixtures::record(QStringLiteral("tres"))));
    QVERIFY(writer.write(6, Fixtures::record(QStringLiteral("seis"))));
    {
        VdbFile::FaultInjection fault(Step::Write, FaultSetup::injectedReason());
        fault.shortWrite(50);
        QVERIFY(!writer.write(7, Fixtures::record(QStringLiteral("siete"))));
    }
    QCOMPARE(Fixtures::readFile(file).size(), 6 * 126);
    QVERIFY(writer.rollback());
    if (before)
        QCOMPARE(Fixtures::readFile(file), *before);
    else
        QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(folderEntries(dir_->path()), before ? QStringList{"words.vdb"} : QStringList{});
}

void FileLayerFaultsTest::faultCountsItsArrivals() {
    const QString file = path("words.vdb");
    VdbFile::FaultInjection fault(Step::Write, FaultSetup::injectedReason());
    fault.afterPasses(1).failures(2);
    const VocabRecord r = Fixtures::record(QStringLiteral("uno"));
    QVERIFY(VdbFile::writeRecord(file, 1, r));
    QVERIFY(!VdbFile::writeRecord(file, 2, r));
    QVERIFY(!VdbFile::writeRecord(file, 2, r));
    QVERIFY(VdbFile::writeRecord(file, 2, r));
    QCOMPARE(fault.reached(), 4);
    QCOMPARE(fault.failed(), 2);
    QCOMPARE(Fixtures::readFile(file), Fixtures::bytesOf({r, r}));
}

void FileLayerFaultsTest::deviceIsNeitherReadNorReplaced() {
    if (!FaultSetup::fullDeviceHere())
        QSKIP("no /dev/full here");
    const QString file = path("words.vdb");
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
    // Reading /dev/full never ends; a rewrite would put a temporary file in /dev and rename it over the device.
    QByteArray bytes;
    const FileResult read = VdbFile::readAll(file, bytes);
    QVERIFY(!read);
    QVERIFY2(read.message.contains(QStringLiteral("It is not an ordinary file.")), qPrintable(read.message));
    QVERIFY(!VdbFile::replaceAll(file, fourRecords()));
    FaultSetup::verifyBrokenFileUntouched(Way::FullDevice, file);
}

QTEST_MAIN(FileLayerFaultsTest)
#include "test_file_layer_faults.moc"
