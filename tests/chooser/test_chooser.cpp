// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "session/ActiveFileSession.h"
#include "ui/FileLists.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <functional>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Fixtures::Form;

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Looks a control up by object name and type together, at any depth below the chooser. A missing
// name or a wrong T aborts the whole run through qFatal, so callers use the result without a null
// check. The default T of QWidget fits any control and serves where only focus or geometry
// matters.
template <class T = QWidget>
T* part(FileChooser& c, const char* name) {
    T* w = c.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s in the chooser", name);
    return w;
}

// Picks a row with a real mouse click at its centre, so the list's own selection handling fills
// the name box. It relies on names() having the same order as the rows. A failed QVERIFY2 returns
// only from this helper; the caller runs on with nothing picked.
void clickFile(FileChooser& c, const QString& name) {
    auto* list = part<FileList>(c, "filFiles");
    // Lets the list lay out its rows first; visualItemRect is only useful once they have their
    // places.
    QCoreApplication::processEvents();
    const QStringList names = list->names();
    const auto row = names.indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(int(row))).center());
}

// Replaces the whole name through key events. The old text is selected and deleted first because
// keyClicks inserts at the cursor: after a pick of Words.vdb the new text would otherwise be
// joined to it. An empty text just leaves the box empty.
void typeName(FileChooser& c, const QString& text) {
    auto* box = part<QLineEdit>(c, "txtFileName");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void press(FileChooser& c, const char* name) {
    QTest::mouseClick(part<QAbstractButton>(c, name), Qt::LeftButton);
}

// Clicks "Select File" and runs `act` on the modal chooser.
void selectFile(Form& f, const std::function<void(FileChooser&)>& act) {
    QVERIFY2(f.clickWithChooser("cmdSelectFile", act), "the chooser was not shown modally");
}

}  // namespace

// Drives the file chooser through mouse and key events and then checks what the choice left in
// AppState, in the main window's labels and buttons, and on disk. Each test makes its own Form,
// whose folder is also the working directory the chooser starts in. Work on the open chooser
// happens in the callback given to selectFile, since the dialog is modal; the results are mostly
// checked after that call returns. Qt Test runs each private slot as a test, and a slot ending in
// _data supplies the rows for its namesake.
class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void fileTypes();
    void okRules_data();
    void okRules();
    void newFileLoadsEmpty();
    void emptyNameThenCancel();
    void doubleClickActsAsOk();
    void keepsStateAndCloseBoxDiscards();
    void driveError();
    void failedLoadKeepsPreviousFile_data();
    void failedLoadKeepsPreviousFile();
    void failedReloadKeepsMenu();
    void firstKeyInTheFileListSelects_data();
    void firstKeyInTheFileListSelects();
    void keyboardOnlyOpensAFolderAndAFile();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void removedFolderOpensOnItsParent();
    void nameThatIsNoUtf8();
};

// One row for each control in the frame. The caption is compared only for labels and buttons, so
// it stays empty for lists and boxes. Position is checked for every row, size only where the width
// is above 0.
void ChooserTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");  // 0 size: sized to its text
    QTest::newRow("Label4") << "Label4"
                            << "File Name" << QRect(120, 240, 0, 0);
    QTest::newRow("txtFileName") << "txtFileName"
                                 << "" << QRect(120, 480, 2655, 375);
    QTest::newRow("filFiles") << "filFiles"
                              << "" << QRect(120, 960, 2655, 1650);
    QTest::newRow("Label1") << "Label1"
                            << "File Type" << QRect(120, 3000, 0, 0);
    QTest::newRow("cboFileType") << "cboFileType"
                                 << "" << QRect(120, 3240, 2655, 315);
    QTest::newRow("Label2") << "Label2"
                            << "Directories:" << QRect(3000, 240, 0, 0);
    QTest::newRow("dirDirectory") << "dirDirectory"
                                  << "" << QRect(3000, 480, 2775, 2280);
    QTest::newRow("Label3") << "Label3"
                            << "Drive" << QRect(3000, 3000, 0, 0);
    QTest::newRow("drvDrive") << "drvDrive"
                              << "" << QRect(3000, 3240, 2775, 315);
    QTest::newRow("cmdOkay") << "cmdOkay"
                             << "O&K" << QRect(6000, 2280, 855, 495);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QRect(6000, 3000, 855, 495);
}

// Sizes are written in twips and divided by 15, the number of twips in a pixel at 96 dpi. The
// chooser's 7755 by 4020 thus becomes 517 by 268 pixels, and txtFileName at (120, 480) sits at
// pixel (8, 32). All values divide evenly, so the integer division loses nothing.
void ChooserTest::layout() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Form f;
    FileChooser& c = f.window().files().chooser();
    QCOMPARE(c.objectName(), QStringLiteral("frmFileRoutine"));
    QCOMPARE(c.windowTitle(), QStringLiteral("File Routines (Directories)"));
    QCOMPARE(c.size(), QSize(7755 / 15, 4020 / 15));
    auto* frame = part<QGroupBox>(c, "fraFileRoutines");
    QCOMPARE(frame->title(), QStringLiteral("Directories"));
    QCOMPARE(frame->geometry(), QRect(240 / 15, 120 / 15, 7095 / 15, 3855 / 15));

    // The search starts at the frame, and the parent check after it matters because pos() is
    // relative to the parent: a control nested deeper would be measured from another origin.
    auto* w = frame->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), frame);
    QCOMPARE(w->pos(), QPoint(twips.x() / 15, twips.y() / 15));
    if (twips.width() > 0)
        QCOMPARE(w->size(), QSize(twips.width() / 15, twips.height() / 15));
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), caption);
}

// Checks that the type box sets the file list's pattern. With "*.vdb" only a.vdb is listed; with
// "*.*" b.txt joins it.
void ChooserTest::fileTypes() {
    Form f;
    Fixtures::writeFile(f.path("a.vdb"), {});
    Fixtures::writeFile(f.path("b.txt"), {});
    FileChooser& c = f.window().files().chooser();
    auto* types = part<QComboBox>(c, "cboFileType");
    auto* files = part<FileList>(c, "filFiles");
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->itemText(0), QStringLiteral("Vocab files (*.vdb)"));
    QCOMPARE(types->itemText(1), QStringLiteral("All files(*.*)"));
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(files->pattern(), QStringLiteral("*.vdb"));
    QCOMPARE(files->path(), QDir::cleanPath(QDir::currentPath()));
    QCOMPARE(files->names(), QStringList{"a.vdb"});
    types->setCurrentIndex(1);
    QCOMPARE(files->pattern(), QStringLiteral("*.*"));
    QCOMPARE(files->names(), (QStringList{"a.vdb", "b.txt"}));
    // No type selected (index -1) leaves the last pattern in force instead of clearing it.
    types->setCurrentIndex(-1);
    QCOMPARE(files->pattern(), QStringLiteral("*.*"));
}

// Each row combines a pick, a typed name and a folder shown. The typed text wins when both are
// given, a bare name belongs to the folder shown, and a full path stands by itself. "Fresh.vdb"
// and "words.vdb" name files that do not exist yet, so they load with 0 entries; the second row
// needs a file system that tells upper from lower case.
void ChooserTest::okRules_data() {
    QTest::addColumn<QString>("pick");   // file clicked in the list first, or none
    QTest::addColumn<QString>("typed");  // then typed over the name; "@" stands for the temporary folder
    QTest::addColumn<QString>("path");   // the file loaded, under the temporary folder
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("shown");  // the folder the chooser shows
    QTest::newRow("picked") << "Words.vdb"
                            << ""
                            << "lists/Words.vdb" << 2 << "@/lists";
    QTest::newRow("typed in other case") << "Words.vdb"
                                         << "words.vdb"
                                         << "lists/words.vdb" << 0 << "@/lists";
    QTest::newRow("bare name") << ""
                               << "Words.vdb"
                               << "lists/Words.vdb" << 2 << "@/lists";
    QTest::newRow("bare new name") << ""
                                   << "Fresh.vdb"
                                   << "lists/Fresh.vdb" << 0 << "@/lists";
    QTest::newRow("full path") << "Words.vdb"
                               << "@/Other.vdb"
                               << "Other.vdb" << 1 << "@/lists";
    QTest::newRow("full path at the root") << ""
                                           << "@/Other.vdb"
                                           << "Other.vdb" << 1 << "/";
}

void ChooserTest::okRules() {
    QFETCH(QString, pick);
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(int, entries);
    QFETCH(QString, shown);
    Form f;
    // cleanPath drops a trailing separator, so that "@/lists" and root + "/" + path do not get a
    // double one.
    const QString root = QDir::cleanPath(f.path(QString()));
    typed.replace(QLatin1Char('@'), root);
    shown.replace(QLatin1Char('@'), root);
    QVERIFY(QDir(root).mkdir("lists"));
    Fixtures::writeFile(f.path("lists/Words.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
    Fixtures::writeFile(f.path("Other.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(1)));
    // The folder is set before the chooser is opened, so the rows also rely on opening it without
    // losing the folder shown.
    part<DirectoryList>(f.window().files().chooser(), "dirDirectory")->setPath(shown);
    // As a set in progress leaves them, so that the "***" below is the choice's doing.
    f.control<QLabel>("lblEntriesLeftInDatabase")->setText(QStringLiteral("4"));
    f.control<QLabel>("lblRecordsInPuz")->setText(QStringLiteral("3"));

    selectFile(f, [&](FileChooser& c) {
        if (!pick.isEmpty())
            clickFile(c, pick);
        if (!pick.isEmpty())
            QCOMPARE(part<QLineEdit>(c, "txtFileName")->text(), pick);
        if (!typed.isEmpty())
            typeName(c, typed);
        press(c, "cmdOkay");
        QVERIFY(!c.isVisible());
    });

    // The active name is the text as entered, not the last part of the path. In the "full path"
    // row it is the whole path to Other.vdb, while ActiveDirectory remains the lists folder shown
    // and only ActiveFilePath tells where the file is.
    const QString expectedName = typed.isEmpty() ? pick : typed;
    AppState& s = f.state();
    QCOMPARE(s.ActiveFileName, expectedName);
    // One separator at the end, also where the folder shown is the root.
    QCOMPARE(s.ActiveDirectory, shown == "/" ? native("/") : native(shown) + QDir::separator());
    QCOMPARE(s.ActiveFilePath, native(root + "/" + path));
    QVERIFY(QFile::exists(root + "/" + path));
    QVERIFY(!QFile::exists(root + "/" + expectedName));  // nothing made in the working directory
    // RecordCount runs one ahead of the entries: Words.vdb with 2 entries gives 3, and a new file
    // with none gives 1. The label shows the entries themselves.
    QCOMPARE(s.RecordCount, entries + 1);
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), expectedName);
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QString::number(entries));
    QCOMPARE(f.control<QLabel>("lblEntriesLeftInDatabase")->text(), QStringLiteral("***"));
    QCOMPARE(f.control<QLabel>("lblRecordsInPuz")->text(), QStringLiteral("***"));
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

// Return in the name box acts as O&K, and a name that does not exist creates a file of 0 bytes.
// Loading it must still bring up the menu, because entries can only be added from there.
void ChooserTest::newFileLoadsEmpty() {
    Form f;
    f.control<QLabel>("lblEntriesLeftInDatabase")->setText("4");
    selectFile(f, [&](FileChooser& c) {
        typeName(c, "Nuevo.vdb");
        QTest::keyClick(part<QLineEdit>(c, "txtFileName"), Qt::Key_Return);
    });
    QVERIFY(QFile::exists(f.path("Nuevo.vdb")));
    QCOMPARE(QFileInfo(f.path("Nuevo.vdb")).size(), 0);
    QCOMPARE(f.state().RecordCount, 1);
    // An empty file has RecordCount 1 but an empty pool, unlike a file of 3 entries, where both
    // are 4.
    QCOMPARE(f.state().PoolCount, 0);
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("0"));
    QVERIFY(f.control("lblRecordsInFile")->isVisible());
    QVERIFY(f.control("Label3")->isVisible());
    for (const char* name : {"cmdScroll", "cmdRunASet", "cmdHangman", "cmdPrint"})
        QVERIFY2(f.control(name)->isEnabled(), name);
    // Focus lands on cmdScroll, the way to the screen where entries are added.
    QCOMPARE(f.window().focusWidget(), f.control("cmdScroll"));
    QCOMPARE(f.control<QLabel>("lblEntriesLeftInDatabase")->text(), QStringLiteral("***"));
}

// Covers two steps in one visit: O&K without a name is refused and leaves the chooser open, and
// Cancel then closes it and reloads the file that was active. PoolCount is set to 2 beforehand so
// that the reload shows: it comes back as 4.
void ChooserTest::emptyNameThenCancel() {
    Form f;
    f.load("old.vdb", Fixtures::numberedFile(3));
    f.state().PoolCount = 2;  // as if practice had drawn from it
    const QString oldPath = f.state().ActiveFilePath;
    const QString oldDirectory = f.state().ActiveDirectory;
    // The answer is queued before the box appears, since the box comes up in the middle of the
    // press on O&K.
    f.sv().prompter.answer(Prompter::Answer::Ok);

    selectFile(f, [&](FileChooser& c) {
        typeName(c, "");
        press(c, "cmdOkay");
        QVERIFY(c.isVisible());
        QCOMPARE(f.sv().prompter.texts(), QStringList{"You must first select a file!"});
        const auto& m = f.sv().prompter.messages.first();
        QCOMPARE(m.title, QStringLiteral("PALABRIX"));
        QCOMPARE(m.buttons, Prompter::Buttons::Ok);
        QCOMPARE(m.icon, Prompter::Icon::None);
        // Disabled by hand so that the check after Cancel proves the reload enabled it again.
        f.control("cmdSizeOfSet")->setEnabled(false);
        press(c, "cmdCancel");
        QVERIFY(!c.isVisible());
    });
    AppState& s = f.state();
    QCOMPARE(s.ActiveFilePath, oldPath);
    QCOMPARE(s.ActiveDirectory, oldDirectory);
    // The empty name stays in the state and the label after Cancel, but path and directory still
    // point to old.vdb. The reload goes by the path, so its 3 entries are found.
    QCOMPARE(s.ActiveFileName, QString());
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QString());
    QCOMPARE(s.PoolCount, 4);  // reloaded from disk
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("3"));
    QVERIFY(f.control("cmdSizeOfSet")->isEnabled());
    QVERIFY(!f.control("Frame1")->isVisible());
    QCOMPARE(f.sv().prompter.unexpected, 0);
    // The main window's labels of the same names as the chooser's are the ones set.
    QCOMPARE(f.control<QLabel>("Label1")->text(), QStringLiteral("Specific"));
    QCOMPARE(f.control<QLabel>("Label11")->text(), QStringLiteral("Instructions"));
    QCOMPARE(part<QLabel>(f.window().files().chooser(), "Label1")->text(), QStringLiteral("File Type"));
}

void ChooserTest::doubleClickActsAsOk() {
    Form f;
    // 252 bytes are two records of 126, which gives the RecordCount of 2 checked at the end.
    Fixtures::writeFile(f.path("notes.txt"), QByteArray(252, 'x'));
    selectFile(f, [&](FileChooser& c) {
        // notes.txt is hidden under the default "*.vdb" type, so the type must change before row 0
        // exists.
        part<QComboBox>(c, "cboFileType")->setCurrentIndex(1);
        auto* list = part<FileList>(c, "filFiles");
        QCoreApplication::processEvents();
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!c.isVisible());
    });
    QCOMPARE(f.state().ActiveFilePath, native(QDir::cleanPath(f.path("notes.txt"))));
    QCOMPARE(f.state().RecordCount, 2);  // any file reads as records
}

// Opens the chooser three times. Escape only hides it, so the second visit finds the same object
// with its type, folder and half-typed name. The close box throws that state away, so the third
// visit starts with the first type, the working directory and no name.
void ChooserTest::keepsStateAndCloseBoxDiscards() {
    Form f;
    QVERIFY(QDir(f.path(QString())).mkdir("lists"));
    FileChooser* first = nullptr;
    selectFile(f, [&](FileChooser& c) {
        first = &c;
        part<QComboBox>(c, "cboFileType")->setCurrentIndex(1);
        // The keyboard into the only subfolder: Enter opens it and does not close the chooser.
        auto* dirs = part<DirectoryList>(c, "dirDirectory");
        dirs->setFocus();
        // The subfolder is the last row, below the folders that lead to it, so End reaches it
        // however deep the temporary folder lies.
        QTest::keyClick(dirs, Qt::Key_End);
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(dirs->path(), QDir::cleanPath(f.path("lists")));
        QVERIFY(c.isVisible());
        typeName(c, "half typed");
        QTest::keyClick(&c, Qt::Key_Escape);  // as "&Cancel"
        QVERIFY(!c.isVisible());
    });
    QCOMPARE(f.state().ActiveFilePath, QString());
    selectFile(f, [&](FileChooser& c) {
        QCOMPARE(&c, first);
        QCOMPARE(part<QComboBox>(c, "cboFileType")->currentIndex(), 1);
        QCOMPARE(part<FileList>(c, "filFiles")->path(), QDir::cleanPath(f.path("lists")));
        QCOMPARE(part<QLineEdit>(c, "txtFileName")->text(), QStringLiteral("half typed"));
        // Disabled here to show that the close box, like Cancel, gives the main menu back.
        f.control("cmdSizeOfSet")->setEnabled(false);
        c.close();  // the close box
        QVERIFY(!c.isVisible());
    });
    QVERIFY(f.control("cmdSizeOfSet")->isEnabled());
    QCOMPARE(f.state().ActiveFilePath, QString());
    selectFile(f, [&](FileChooser& c) {
        QCOMPARE(part<QComboBox>(c, "cboFileType")->currentIndex(), 0);
        QCOMPARE(part<FileList>(c, "filFiles")->path(), QDir::cleanPath(QDir::currentPath()));
        QCOMPARE(part<QLineEdit>(c, "txtFileName")->text(), QString());
        press(c, "cmdCancel");
    });
}

// A drive that cannot be read must put both the drive box and the folder list back where they
// were, with one message. The second half shows that each drive remembers its folder: going back
// to "/" returns to the starting folder and not to the root itself.
void ChooserTest::driveError() {
    Form f;
    FileChooser& c = f.window().files().chooser();
    auto* drives = part<DriveList>(c, "drvDrive");
    auto* dirs = part<DirectoryList>(c, "dirDirectory");
    const QString start = dirs->path();
    const QString missing = QDir::cleanPath(f.path("unplugged"));
    drives->setRoots({"/", missing});
    // Selects "/" as the drive holding the start folder, so that the move to index 1 is a real
    // change and there is a drive to fall back to.
    drives->setDriveFor(start);
    drives->setCurrentIndex(1);
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Drive Error!"});
    const auto& m = f.sv().prompter.messages.first();
    QCOMPARE(m.title, QStringLiteral("Error"));
    QCOMPARE(m.buttons, Prompter::Buttons::Ok);
    QCOMPARE(m.icon, Prompter::Icon::Exclamation);
    QCOMPARE(drives->drive(), QStringLiteral("/"));
    QCOMPARE(dirs->path(), start);

    // A readable drive goes to the folder last shown there.
    QVERIFY(QDir(f.path(QString())).mkdir("vol"));
    const QString vol = QDir::cleanPath(f.path("vol"));
    drives->setRoots({"/", vol});
    drives->setCurrentIndex(1);
    QCOMPARE(dirs->path(), vol);
    QCOMPARE(part<FileList>(c, "filFiles")->path(), vol);
    drives->setCurrentIndex(0);
    QCOMPARE(dirs->path(), start);
    // Still only the first message: neither the fallback to "/" nor the two moves between readable
    // drives raised another.
    QCOMPARE(f.sv().prompter.messages.size(), 1);
}

// Each row names a path that cannot be loaded, with a piece of text the message must contain. The
// limit is 10000 records, so 10001 is the smallest count that fails.
void ChooserTest::failedLoadKeepsPreviousFile_data() {
    QTest::addColumn<QString>("typed");  // a full path; "@" stands for the temporary folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "@/nowhere/x.vdb"
                                    << "No such file";
    QTest::newRow("a folder") << "@/lists"
                              << "folder";
    QTest::newRow("10001 records") << "@/big.vdb"
                                   << "10001 records";
    // Neither is read at all: the one far larger than memory, the others never end.
    QTest::newRow("64 GB") << "@/huge.vdb"
                           << "at most 10000";
#ifdef Q_OS_UNIX
    QTest::newRow("a device") << "/dev/null"
                              << "not an ordinary file";
    QTest::newRow("a pipe") << "@/pipe.vdb"
                            << "not an ordinary file";
#endif
}

// A refused file must leave no trace: the state, labels and buttons stay those of old.vdb, loaded
// just before. All the bad files are made for each row, though a row types only one of them.
void ChooserTest::failedLoadKeepsPreviousFile() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    Form f;
    const QString root = QDir::cleanPath(f.path(QString()));
    typed.replace(QLatin1Char('@'), root);
    QVERIFY(QDir(root).mkdir("lists"));
    // 126 bytes to a record makes 1260126 bytes, exactly one record over the limit.
    Fixtures::writeFile(f.path("big.vdb"), QByteArray(126 * 10001, '\0'));
    // resize only sets the length, so a file system with sparse files stores almost nothing. Where
    // that is refused the row is skipped, not failed.
    if (QFile huge(f.path("huge.vdb")); !huge.open(QIODevice::WriteOnly) || !huge.resize(qint64{64} << 30))
        QSKIP("no room for a sparse 64 GB file here");
#ifdef Q_OS_UNIX
    // Opening a pipe for reading normally waits for a writer, and none comes here. If the file
    // type were not checked before opening, this row would hang and not fail.
    QCOMPARE(::mkfifo(QFile::encodeName(f.path("pipe.vdb")).constData(), 0600), 0);
#endif
    f.load("old.vdb", Fixtures::numberedFile(3));
    f.control<QLabel>("lblEntriesLeftInDatabase")->setText("2");
    // Taken after old.vdb is loaded and before the failing choice, as the reference for the
    // comparisons below.
    const AppState before = f.state();

    selectFile(f, [&](FileChooser& c) {
        typeName(c, typed);
        press(c, "cmdOkay");
    });
    const QStringList texts = f.sv().prompter.texts();
    QCOMPARE(texts.size(), 1);
    // The message must name the file in the platform's own separators, the form in which the state
    // holds paths.
    QVERIFY2(texts.first().contains(native(typed)), qPrintable(texts.first()));
    QVERIFY2(texts.first().contains(reason), qPrintable(texts.first()));
    QCOMPARE(f.sv().prompter.messages.first().icon, Prompter::Icon::Exclamation);

    AppState& s = f.state();
    QCOMPARE(s.ActiveFilePath, before.ActiveFilePath);
    QCOMPARE(s.ActiveFileName, before.ActiveFileName);
    QCOMPARE(s.ActiveDirectory, before.ActiveDirectory);
    QCOMPARE(s.RecordCount, 4);
    QCOMPARE(s.PoolCount, 4);
    QVERIFY(s.RecordTable == before.RecordTable);
    QVERIFY(s.RecordPool == before.RecordPool);
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("old.vdb"));
    QCOMPARE(f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("3"));
    // A successful load would have put "***" here, so the "2" shows that the labels were not
    // touched before the failure was known.
    QCOMPARE(f.control<QLabel>("lblEntriesLeftInDatabase")->text(), QStringLiteral("2"));
    for (const char* name : {"cmdScroll", "cmdRunASet", "cmdHangman", "cmdPrint", "cmdSizeOfSet"})
        QVERIFY2(f.control(name)->isEnabled(), name);
    // Creating a missing file must not extend to creating its missing folder.
    QVERIFY(!QFile::exists(root + "/nowhere"));
}

// A reload that fails while another screen is up must not switch the menu back on. The session is
// called directly here, without the chooser.
void ChooserTest::failedReloadKeepsMenu() {
    Form f;
    f.load("old.vdb", Fixtures::numberedFile(3));
    f.click("cmdScroll");  // the browser screen: only "Return to Main Menu" is usable
    // Writes the buttons as one string, E for enabled and D for disabled, in the order of the
    // names. "DDDDDDED" means that only cmdCloseScroll, the seventh, can be used.
    const auto menu = [&] {
        QString row;
        for (const char* name : {"cmdSizeOfSet", "cmdSelectFile", "cmdScroll", "cmdRunASet", "cmdHangman", "cmdPrint",
                                 "cmdCloseScroll", "cmdExit"})
            row += f.control(name)->isEnabled() ? QLatin1Char('E') : QLatin1Char('D');
        return row;
    };
    QCOMPARE(menu(), QStringLiteral("DDDDDDED"));
    // The file grows past what can be loaded, as a writer elsewhere may make it do.
    Fixtures::writeFile(f.path("old.vdb"), QByteArray(126 * 10001, '\0'));
    f.sv().prompter.answer(Prompter::Answer::Ok);

    QVERIFY(!f.window().session().loadFile());

    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(menu(), QStringLiteral("DDDDDDED"));
    // The old count stays: 3 entries and one more, not the 10001 records now on disk.
    QCOMPARE(f.state().RecordCount, 4);
}

// A file whose name is no UTF-8 (from an old disk, an archive): listed with a replacement mark, picked,
// loaded and written by the bytes of its name; no other file is made.
void ChooserTest::nameThatIsNoUtf8() {
    Form f;
    // The byte E9 would open a three-byte sequence in UTF-8, but a full stop follows, so the name
    // is invalid. The full stop also ends the hex escape, which would otherwise take in further
    // hex digits.
    const QByteArray name = "caf\xe9.vdb";
    const QByteArray path = QFile::encodeName(f.path(".")) + '/' + name;
    const QByteArray bytes = Fixtures::bytesOf(Fixtures::numberedFile(3));
    // Made with the system call because a QString cannot carry this byte unchanged. O_EXCL makes
    // the test fail if the file is already there.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
    // Reads the file by the bytes of its name, so it sees what is really stored under that name. A
    // file that cannot be opened gives an empty array, which the size checks then report.
    auto onDisk = [&] {
        QByteArray out;
        const int in = ::open(path.constData(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
        if (in >= 0)
            ::close(in);
        return out;
    };
    // The one invalid byte becomes one U+FFFD. This text is for display only: encoding it again
    // gives other bytes, so the path cannot be rebuilt from the name shown.
    const QString shown = QStringLiteral("caf\uFFFD.vdb");
    selectFile(f, [&](FileChooser& c) {
        QCOMPARE(part<FileList>(c, "filFiles")->names(), QStringList{shown});
        clickFile(c, shown);
        QCOMPARE(part<QLineEdit>(c, "txtFileName")->text(), shown);
        press(c, "cmdOkay");
    });
    QCOMPARE(f.state().RecordCount, 4);
    QCOMPARE(f.control<QLabel>("lblActiveFile")->text(), shown);
    QCOMPARE(f.sv().prompter.texts(), QStringList{});

    f.click("cmdScroll");
    f.click("cmdAddNewEntry");
    f.control<QLineEdit>("txtL1")->setText(QStringLiteral("nuevo"));
    // Queued before cmdUpdate, which asks whether to add another entry; No ends the adding after
    // one.
    f.sv().prompter.answer(Prompter::Answer::No);
    f.click("cmdUpdate");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Want to add another one?"});
    // The new entry takes the file to 5 records, 630 bytes; the delete below takes it back to 4,
    // or 504 bytes, and RecordCount follows both times.
    QCOMPARE(onDisk().size(), 5 * 126);
    f.sv().prompter.clear();
    f.sv().prompter.answer(Prompter::Answer::Yes);
    const QByteArray beforeDelete = onDisk();
    f.click("cmdDeleteEntry");
    QCOMPARE(f.sv().prompter.texts(), QStringList{"Delete this record?"});
    QCOMPARE(onDisk().size(), 4 * 126);
    QCOMPARE(f.state().RecordCount, 4);
    // And put back by Ctrl+Z, the file as it was.
    f.window().show();
    // Qt delivers a shortcut only in the active window, so the key must wait until the window
    // system has activated this one.
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(onDisk(), beforeDelete);
    QCOMPARE(f.state().RecordCount, 5);
    // Nothing else in the folder, hidden or not (read as bytes, which Qt's listing cannot): no file
    // of a name spelt otherwise, no temporary file left.
    QList<QByteArray> entries;
    if (DIR* dir = ::opendir(QFile::encodeName(f.path(".")).constData())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                entries.append(e->d_name);
        ::closedir(dir);
    }
    // One entry under the exact bytes shows that adding, deleting and undoing all wrote to the
    // original file.
    QCOMPARE(entries, QList<QByteArray>{name});
    ::unlink(path.constData());
}

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is declared in a .cpp file. Tests defined after this point still run, since moc works from the
// slots declared in the class.
QTEST_MAIN(ChooserTest)
#include "test_chooser.moc"

void ChooserTest::firstKeyInTheFileListSelects_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("picked");
    QTest::newRow("one file, Down") << QStringList{"Starter.vdb"} << int(Qt::Key_Down) << "Starter.vdb";
    QTest::newRow("one file, Up") << QStringList{"Starter.vdb"} << int(Qt::Key_Up) << "Starter.vdb";
    QTest::newRow("two files, Down takes the framed first")
        << QStringList{"a.vdb", "b.vdb"} << int(Qt::Key_Down) << "a.vdb";
    QTest::newRow("two files, End") << QStringList{"a.vdb", "b.vdb"} << int(Qt::Key_End) << "b.vdb";
    QTest::newRow("two files, type-ahead") << QStringList{"a.vdb", "b.vdb"} << int(Qt::Key_B) << "b.vdb";
}

// Goes from the name box to the list and on to O&K with the keyboard alone, checking that the
// first key both selects a row and fills in the name.
void ChooserTest::firstKeyInTheFileListSelects() {
    QFETCH(QStringList, files);
    QFETCH(int, key);
    QFETCH(QString, picked);
    Form f;
    for (const QString& name : files) Fixtures::writeFile(f.path(name), Fixtures::bytesOf(Fixtures::numberedFile(2)));
    selectFile(f, [&](FileChooser& c) {
        auto* name = part<QLineEdit>(c, "txtFileName");
        // The chooser opens with the focus in the name box, one Tab before the file list.
        QCOMPARE(c.focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Tab);
        auto* list = part<FileList>(c, "filFiles");
        QCOMPARE(c.focusWidget(), list);
        QCoreApplication::processEvents();  // the list lays out its rows
        const QString text = key == Qt::Key_B ? QStringLiteral("b") : QString();
        QTest::keyClick(list, Qt::Key(key), Qt::NoModifier);
        // The letter is sent again as text only if the key event selected nothing. Sending both
        // would make the list search for "bb", which matches neither file.
        if (!text.isEmpty() && list->selectedName().isEmpty())
            QTest::keyClicks(list, text);
        QCOMPARE(list->selectedName(), picked);
        QCOMPARE(name->text(), picked);
        // Tab on to O&K, and Enter there loads the file.
        for (int i = 0; i < 5 && c.focusWidget() != part<QWidget>(c, "cmdOkay"); ++i)
            QTest::keyClick(c.focusWidget(), Qt::Key_Tab);
        // The loop above gives up after five Tabs, so a broken tab order fails here and does not
        // loop forever.
        QCOMPARE(c.focusWidget(), part<QWidget>(c, "cmdOkay"));
        QTest::keyClick(c.focusWidget(), Qt::Key_Return);
        QVERIFY(!c.isVisible());
    });
    QCOMPARE(f.sv().prompter.messages.size(), 0);
    QCOMPARE(f.state().ActiveFileName, picked);
    QCOMPARE(f.state().RecordCount, 3);
}

void ChooserTest::keyboardOnlyOpensAFolderAndAFile() {
    Form f;
    QVERIFY(QDir(f.path(QString())).mkdir("lists"));
    Fixtures::writeFile(f.path("lists/Words.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(4)));
    selectFile(f, [&](FileChooser& c) {
        auto* dirs = part<DirectoryList>(c, "dirDirectory");
        dirs->setFocus(Qt::TabFocusReason);
        // The first move selects, as a click does; Enter opens the folder, as a double-click does.
        QTest::keyClick(dirs, Qt::Key_Down);
        QCOMPARE(dirs->highlightedPath(), QDir::cleanPath(f.path("lists")));
        QVERIFY(dirs->currentItem()->isSelected());
        // Moving the highlight must not open the folder: the path is still the old one until
        // Return is pressed.
        QCOMPARE(dirs->path(), QDir::cleanPath(f.path(QString())));
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(dirs->path(), QDir::cleanPath(f.path("lists")));
        auto* files = part<FileList>(c, "filFiles");
        QCOMPARE(files->names(), QStringList{"Words.vdb"});
        files->setFocus(Qt::TabFocusReason);
        QTest::keyClick(files, Qt::Key_Down);
        // Enter in the list is O&K on the file.
        QTest::keyClick(files, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!c.isVisible());
    });
    QCOMPARE(f.state().ActiveFilePath, native(QDir::cleanPath(f.path("lists/Words.vdb"))));
    QCOMPARE(f.state().RecordCount, 5);
}

void ChooserTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// Runs for both Enter keys, which Qt reports as different key codes; the keypad one also carries
// KeypadModifier.
void ChooserTest::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    Form f;
    Fixtures::writeFile(f.path("Words.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
    selectFile(f, [&](FileChooser& c) {
        typeName(c, "Words.vdb");
        // With a name typed, Enter on the focused Cancel cancels rather than pressing the default O&K.
        auto* cancel = part<QWidget>(c, "cmdCancel");
        cancel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cancel, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(!c.isVisible());
    });
    // Words.vdb was ready to load and would have given 3, so 0 shows that O&K was not pressed.
    QCOMPARE(f.state().RecordCount, 0);
    QCOMPARE(f.sv().prompter.messages.size(), 0);
}

// The folder shown disappears while the chooser is hidden. On opening, it must climb to the
// nearest folder that still exists: from a/b/c past the removed a/b to a, and the file list must
// follow.
void ChooserTest::removedFolderOpensOnItsParent() {
    Form f;
    const QString root = QDir::cleanPath(f.path(QString()));
    QVERIFY(QDir(root).mkpath("a/b/c"));
    Fixtures::writeFile(f.path("a/Words.vdb"), Fixtures::bytesOf(Fixtures::numberedFile(2)));
    // Set before the removal, while the folder still exists, so that the chooser is left holding a
    // path that has gone stale.
    part<DirectoryList>(f.window().files().chooser(), "dirDirectory")->setPath(root + "/a/b/c");
    QVERIFY(QDir(root + "/a/b").removeRecursively());
    selectFile(f, [&](FileChooser& c) {
        QCOMPARE(part<DirectoryList>(c, "dirDirectory")->path(), root + "/a");
        QCOMPARE(part<FileList>(c, "filFiles")->names(), QStringList{"Words.vdb"});
        QCOMPARE(part<FileList>(c, "filFiles")->path(), root + "/a");
    });
}
