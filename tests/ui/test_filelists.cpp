// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileLists.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the file, directory and drive lists of the dialog widgets against a real folder tree on
// disk. Before each test, init builds a fresh temporary tree and keeps its path in root_, from
// which the tests derive the paths they expect. The widgets are driven by calls such as setPath
// and by simulated keys and clicks, while signal spies count what is emitted. A spy counts from
// its construction on, so where it stands in a test decides which changes are included.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class FileListsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fileListFiltersAndSorts_data();
    void fileListFiltersAndSorts();
    void fileListClickSelectsDoubleClickActivates();
    void fileListKeys();
    void directoryListShowsAncestorsThenSubfolders();
    void directoryListActivationChangesDirectory();
    void directoryListRefusesMissingFolder();
    void driveListRootFirstAndLookup();
    void driveListSignalsOnlyUserChanges();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString root_;
};

// Runs before each test and each data row. Assigning a new QTemporaryDir destroys the previous
// one, which removes its folder, so no test sees files another has left.
void FileListsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = QDir::cleanPath(dir_->path());
    // The mixed case matters: gamma.VDB must match *.vdb, and README must sort after notes.txt,
    // where a plain comparison of character codes would put it before beta.vdb.
    for (const char* name : {"beta.vdb", "Alpha.vdb", "gamma.VDB", "notes.txt", "README", ".hidden.vdb"})
        touch(root_ + "/" + name);
    QVERIFY(QDir(root_).mkdir("sub"));
    QVERIFY(QDir(root_).mkdir("Another"));
    touch(root_ + "/sub/inner.vdb");
}

void FileListsTest::fileListFiltersAndSorts_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("vdb") << "*.vdb" << QStringList{"Alpha.vdb", "beta.vdb", "gamma.VDB"};
    // README has no dot and is still listed under *.*, while .hidden.vdb is left out here and
    // under *.vdb.
    QTest::newRow("all") << "*.*" << QStringList{"Alpha.vdb", "beta.vdb", "gamma.VDB", "notes.txt", "README"};
    QTest::newRow("two") << "*.txt;README" << QStringList{"notes.txt", "README"};
}

void FileListsTest::fileListFiltersAndSorts() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    FileList list;
    list.setPattern(pattern);
    QVERIFY(list.setPath(root_));
    QCOMPARE(list.names(), names);
    QCOMPARE(list.path(), root_);
    QCOMPARE(list.pattern(), pattern);
}

void FileListsTest::fileListClickSelectsDoubleClickActivates() {
    FileList list;
    list.setPattern("*.vdb");
    list.setPath(root_);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy selected(&list, &FileList::fileSelected);
    QSignalSpy activated(&list, &FileList::fileActivated);

    // Row 1 is beta.vdb, as the sorted matches are Alpha.vdb, beta.vdb, gamma.VDB. The rectangle
    // is in viewport coordinates, so the clicks go to the viewport and not to the list itself.
    const QRect r = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(list.selectedName(), QStringLiteral("beta.vdb"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("beta.vdb"));
    QCOMPARE(activated.count(), 0);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().at(0).toString(), QStringLiteral("beta.vdb"));

    // A new pattern keeps the selection when the file is still listed, a new folder clears it.
    list.setPattern("*.*");
    QCOMPARE(list.selectedName(), QStringLiteral("beta.vdb"));
    // The pattern *.* stays in force across the change of folder, and inner.vdb is the one file in
    // sub.
    list.setPath(root_ + "/sub");
    QCOMPARE(list.selectedName(), QString());
    QCOMPARE(list.names(), QStringList{"inner.vdb"});
}

void FileListsTest::fileListKeys() {
    FileList list;
    list.setPattern("*.vdb");
    list.setPath(root_);
    list.show();
    list.setFocus();
    // Selected before the spies exist, so the count of 1 below belongs to the Down key alone.
    QVERIFY(list.selectName("Alpha.vdb"));
    QSignalSpy selected(&list, &FileList::fileSelected);
    QSignalSpy activated(&list, &FileList::fileActivated);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedName(), QStringLiteral("beta.vdb"));
    QCOMPARE(selected.count(), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().at(0).toString(), QStringLiteral("beta.vdb"));
}

void FileListsTest::directoryListShowsAncestorsThenSubfolders() {
    DirectoryList list;
    QSignalSpy changed(&list, &DirectoryList::pathChanged);
    // The path must come back cleaned: root_/sub/.. is root_, both from path() and in the signal.
    QVERIFY(list.setPath(root_ + "/sub/.."));
    QCOMPARE(list.path(), root_);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), root_);

    QStringList expected;
    // Walks up from root_ and prepends each folder, so /tmp/x gives /, /tmp, /tmp/x. The loop ends
    // at the file system root, or earlier if cdUp fails.
    for (QDir d(root_);;) {
        expected.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    expected << root_ + "/Another" << root_ + "/sub";
    QCOMPARE(list.entries(), expected);
    QCOMPARE(list.highlightedPath(), root_);
}

void FileListsTest::directoryListActivationChangesDirectory() {
    DirectoryList list;
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setPath(root_);
    QSignalSpy changed(&list, &DirectoryList::pathChanged);

    // The keyboard: down to the last subfolder, Enter.
    list.setFocus();
    // End moves the highlight to sub, the last row, without entering it; the path changes and the
    // signal comes with Return.
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(list.highlightedPath(), root_ + "/sub");
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.path(), root_ + "/sub");
    QCOMPARE(changed.count(), 1);

    // The mouse: double-click an ancestor.
    QTreeWidgetItem* parentItem = list.currentItem()->parent();
    QVERIFY(parentItem);
    QCoreApplication::processEvents();  // the view lays out its new rows
    // Asked for after the events are processed, since the rows were rebuilt when the path changed
    // and an earlier rectangle could miss the item.
    const QRect r = list.visualItemRect(parentItem);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(list.path(), root_ + "/sub");
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(list.path(), root_);
    QCOMPARE(changed.count(), 2);
}

void FileListsTest::directoryListRefusesMissingFolder() {
    DirectoryList list;
    list.setPath(root_);
    QSignalSpy changed(&list, &DirectoryList::pathChanged);
    // A path that does not exist and one that names a plain file are both refused, with the old
    // path kept and no signal sent.
    QVERIFY(!list.setPath(root_ + "/missing"));
    QVERIFY(!list.setPath(root_ + "/notes.txt"));
    QCOMPARE(list.path(), root_);
    QCOMPARE(changed.count(), 0);
}

void FileListsTest::driveListRootFirstAndLookup() {
    DriveList drives;
    QVERIFY(drives.count() >= 1);
    QCOMPARE(drives.roots().first(), QDir::rootPath());
    QCOMPARE(drives.drive(), QDir::rootPath());

    drives.setRoots({root_ + "/sub", "/", root_});
    // The file system root moves to the front and the others keep the order they were given in.
    // The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(drives.roots(), (QStringList{"/", root_ + "/sub", root_}));
    // All three roots contain this path; the deepest one wins.
    QCOMPARE(drives.rootFor(root_ + "/sub/x"), root_ + "/sub");
    // root_/subway begins with the same characters as root_/sub but does not lie under it, so
    // whole folder names have to be compared.
    QCOMPARE(drives.rootFor(root_ + "/subway"), root_);
    QCOMPARE(drives.rootFor("/etc"), QStringLiteral("/"));
    QVERIFY(DriveList::canRead(root_));
    QVERIFY(!DriveList::canRead(root_ + "/missing"));
}

void FileListsTest::driveListSignalsOnlyUserChanges() {
    DriveList drives;
    drives.setRoots({"/", root_, root_ + "/missing"});
    QSignalSpy changed(&drives, &DriveList::driveChanged);
    QVERIFY(drives.setDriveFor(root_ + "/sub"));
    QCOMPARE(drives.drive(), root_);
    QCOMPARE(changed.count(), 0);

    drives.show();
    drives.setFocus();
    // Down goes from root_ to the missing folder. The signal is sent for an unreadable drive as
    // well, so a receiver has to ask canRead itself.
    QTest::keyClick(&drives, Qt::Key_Down);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), root_ + "/missing");
    QVERIFY(!DriveList::canRead(drives.drive()));
}

QTEST_MAIN(FileListsTest)
#include "test_filelists.moc"
