// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "PickerDriver.h"
#include "core/FileCombine.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "ui/FileLists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

using Fixtures::Form;
using Answer = Prompter::Answer;

namespace {

std::vector<VocabRecord> fileB() {
    std::vector<VocabRecord> b = Fixtures::numberedFile(4);
    b[0] = Fixtures::header(QStringLiteral("Second file"), QStringLiteral("its header"));
    return b;
}

// A main window in browse mode with two source files A.vdb (3 records) and B.vdb (5 records).
class CombineForm {
public:
    CombineForm() : driver(f.window().fileUtilities().picker()) {
        f.load(QStringLiteral("Active.vdb"), Fixtures::numberedFile(3));
        Fixtures::writeFile(a(), Fixtures::bytesOf(Fixtures::numberedFile(2)));
        Fixtures::writeFile(b(), Fixtures::bytesOf(fileB()));
        f.click("cmdScroll");
    }

    QString a() const { return f.path(QStringLiteral("A.vdb")); }
    QString b() const { return f.path(QStringLiteral("B.vdb")); }
    QString dir() const { return QDir::toNativeSeparators(QDir::currentPath() + QLatin1Char('/')); }

    void open() {
        f.click("cmdConcantenate");
        QVERIFY(window());
    }
    CombineWindow* window() const { return f.window().fileUtilities().combineWindow(); }
    template <class T = QWidget>
    T* control(const char* name) const {
        return window() ? window()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(const char* name) { PickerDriver::click(*window(), name); }

    // Opens the window, picks A then B, and names the combined file `name`.
    void pickAndName(const std::optional<QString>& name) {
        open();
        driver.actions = {PickerDriver::typed(a()), PickerDriver::typed(b())};
        f.sv().prompter.type(name);
        click("cmdGetAFile");
    }
    // Whether the window has gone, the next opening starting afresh.
    bool unloaded() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window() && !f.window().findChild<CombineWindow*>(QStringLiteral("frmSelect"));
    }

    mutable Form f;
    PickerDriver driver;
};

}  // namespace

class CombineTest : public QObject {
    Q_OBJECT

private slots:
    void openingShowsTheWindowAndHidesTheMain();
    void combinesFirstThenSecond();
    void sameFileInOtherLetterCaseIsRefused();
    void noFileSelected_data();
    void noFileSelected();
    void pickerNeedsAName();
    void emptyNameReturnsToMainWindow_data();
    void emptyNameReturnsToMainWindow();
    void overwriteNoAsksAgainAndYesReplacesWhole();
    void combinedPathOntoASourceAborts_data();
    void combinedPathOntoASourceAborts();
    void eraseYes_data();
    void eraseYes();
    void combiningOverTheActiveFileReloadsIt();
    void combinedActiveFileMustStayLoadable_data();
    void combinedActiveFileMustStayLoadable();
    void failedWriteRetried();
    void failedWriteCancelled();
    void unreadableSourceWritesNothing();
    void cancelHidesAndKeepsTheWindow();
    void doubleClickOnPickerActsAsOk();
    void keyboardPicksTwoFilesInARow();
    void unreadableDriveGoesBack();
    void yesLosingFocusShowsMainWindow();
};

void CombineTest::openingShowsTheWindowAndHidesTheMain() {
    CombineForm c;
    c.open();
    CombineWindow* w = c.window();
    QVERIFY(w->isVisible());
    QVERIFY(!c.f.window().isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("frmSelect"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Combine Two Files Into One File"));
    QVERIFY(!(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QVERIFY(!w->isModal());
    QCOMPARE(w->frameGeometry(), QRect(82, 139, 385, 289));  // 5775 x 4335 at 1230, 2085 twips, 96 DPI

    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } expected[] = {
        {"lblFixed1", "Two files to be concantenated:", false},
        {"lblListFiles", "", false},
        {"lblFixed2", "Combined file. Edit path/name if needed: ", false},
        {"fraCombine", "Is path/name of combined file OK?", false},
        {"cmdCopy", "Yes.  Complete the operation", false},
        {"cmdCancelPath", "No.  Cancel the operation", false},
        {"cmdGetAFile", "Select files to concantenate", true},
        {"cmdCancelCombine", "Cancel", true},
    };
    for (const auto& e : expected) {
        QWidget* control = c.control(e.name);
        QVERIFY2(control, e.name);
        QCOMPARE(control->isVisible(), e.visible);
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(control))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            caption = frame->title();
        QCOMPARE(caption, QString::fromUtf8(e.caption));
    }
    QVERIFY(!c.control("txtListTarget")->isVisible());

    FilePicker& picker = c.f.window().fileUtilities().picker();
    QCOMPARE(picker.objectName(), QStringLiteral("frmGetFile"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Hilight 1st & click OK then hilight 2nd & click OK"));
    for (const char* name : {"txtFileName", "filFiles", "cboFileType", "dirDirectory", "drvDrive", "lblDirName"})
        QVERIFY2(picker.findChild<QWidget*>(QString::fromLatin1(name)), name);
    const struct {
        const char* name;
        const char* caption;
    } pickerCaptions[] = {{"lblFileName", "File Name:"},
                          {"lblFileType", "File Type:"},
                          {"lblDirectories", "Directories:"},
                          {"lblDrive", "Drive:"},
                          {"lblDirName", ""}};
    for (const auto& e : pickerCaptions)
        QCOMPARE(picker.findChild<QLabel*>(QString::fromLatin1(e.name))->text(), QString::fromLatin1(e.caption));
    QCOMPARE(picker.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(picker.findChild<QAbstractButton*>(QStringLiteral("cmdCancelFile"))->text(), QStringLiteral("Cancel"));
    auto* types = picker.findChild<QComboBox*>(QStringLiteral("cboFileType"));
    const QStringList twoTypes{QStringLiteral("Vocab files (*.vdb)"), QStringLiteral("All files (*.*)")};
    QStringList shown;
    for (int i = 0; i < types->count(); ++i) shown.append(types->itemText(i));
    QCOMPARE(shown, twoTypes);
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(picker.findChild<FileList*>(QStringLiteral("filFiles"))->pattern(), QStringLiteral("*.vdb"));
    types->setCurrentIndex(1);
    QCOMPARE(picker.findChild<FileList*>(QStringLiteral("filFiles"))->pattern(), QStringLiteral("*.*"));

    // A fresh window after an unload finds the same picker, its types neither doubled nor lost.
    c.click("cmdGetAFile");  // the picker is cancelled by the driver: no actions queued
    c.driver.overruns = 0;
    QCOMPARE(picker.frameGeometry(), QRect(308, 110, 446, 298));  // 6690 x 4470 at 4620, 1650 twips
    c.f.sv().prompter.clear();
    c.window()->cancelPath();
    QVERIFY(c.unloaded());
    c.open();
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(&c.f.window().fileUtilities().picker(), &picker);
}

void CombineTest::combinesFirstThenSecond() {
    CombineForm c;
    c.open();
    // The first file picked from the list, the second typed as a full path.
    c.driver.actions = {PickerDriver::listed(QStringLiteral("A.vdb")), PickerDriver::typed(c.b())};
    c.f.sv().prompter.type(QStringLiteral("Both.vdb"));
    c.click("cmdGetAFile");

    QCOMPARE(c.driver.shown, 2);
    CombineWindow* w = c.window();
    QVERIFY(w);
    QCOMPARE(w->FirstFilePath, c.dir() + QStringLiteral("A.vdb"));
    QCOMPARE(w->SecondFilePath, c.b());
    QCOMPARE(c.control<QLabel>("lblListFiles")->text(), w->FirstFilePath + QStringLiteral(" +  ") + c.b());
    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 1);
    const auto& box = c.f.sv().prompter.inputBoxes[0];
    QCOMPARE(box.prompt, QStringLiteral("Enter filename only (Select path next screen)."));
    QCOMPARE(box.title, QStringLiteral("Name the combined file"));
    QCOMPARE(box.defaultText, QStringLiteral("CombFile.vdb"));
    QVERIFY(c.control("txtListTarget")->isVisible());
    QCOMPARE(c.control<QLineEdit>("txtListTarget")->text(), c.dir() + QStringLiteral("Both.vdb"));
    QCOMPARE(w->focusWidget(), c.control("txtListTarget"));
    QVERIFY(c.control("fraCombine")->isVisible());
    QVERIFY(c.control("lblFixed2")->isVisible());
    QVERIFY(!c.control("cmdGetAFile")->isVisible());
    QVERIFY(!c.control("cmdCancelCombine")->isVisible());
    QVERIFY(!c.f.window().isVisible());

    c.f.sv().prompter.answer(Answer::No);
    c.click("cmdCopy");

    const QByteArray a = Fixtures::bytesOf(Fixtures::numberedFile(2));
    const QByteArray b = Fixtures::bytesOf(fileB());
    const QByteArray both = Fixtures::readFile(c.f.path(QStringLiteral("Both.vdb")));
    QCOMPARE(both.size(), 8 * 126);
    QCOMPARE(both, a + b);
    QCOMPARE(VocabRecord::unpack(both.constData() + 3 * 126), fileB()[0]);
    QCOMPARE(Fixtures::readFile(c.a()), a);
    QCOMPARE(Fixtures::readFile(c.b()), b);
    const auto& erase = c.f.sv().prompter.messages.last();
    QCOMPARE(erase.text, QStringLiteral("Want to erase the two original files?"));
    QCOMPARE(erase.title, QStringLiteral("Erase Old Files?"));
    QCOMPARE(erase.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(erase.icon, Prompter::Icon::None);
    QCOMPARE(c.f.sv().prompter.messages.size(), 1);
    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    // The active file is not touched.
    QCOMPARE(c.f.state().ActiveFilePath, c.f.path(QStringLiteral("Active.vdb")));
    QCOMPARE(c.f.state().RecordCount, 4);
}

void CombineTest::sameFileInOtherLetterCaseIsRefused() {
    CombineForm c;
    c.open();
    c.driver.actions = {PickerDriver::typed(c.a()), PickerDriver::typed(c.f.path(QStringLiteral("a.VDB"))),
                        PickerDriver::typed(c.a()), PickerDriver::typed(c.b())};
    c.f.sv().prompter.answer(Answer::Ok);
    c.f.sv().prompter.type(std::nullopt);
    c.click("cmdGetAFile");

    QCOMPARE(c.driver.shown, 4);
    QCOMPARE(c.f.sv().prompter.texts(), QStringList{QStringLiteral("You can not concantenate a file onto itself")});
    QCOMPARE(c.f.sv().prompter.messages[0].title, QStringLiteral("PALABRIX"));
    // The second round got as far as naming.
    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 1);
    QCOMPARE(c.f.sv().prompter.unexpected, 0);
}

void CombineTest::noFileSelected_data() {
    QTest::addColumn<int>("atPick");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel at the first pick") << 1 << false;
    QTest::newRow("Cancel at the second pick") << 2 << false;
    QTest::newRow("close box at the first pick") << 1 << true;
    QTest::newRow("close box at the second pick") << 2 << true;
}

void CombineTest::noFileSelected() {
    QFETCH(int, atPick);
    QFETCH(bool, closeBox);
    CombineForm c;
    c.open();
    if (atPick == 2)
        c.driver.actions.push_back(PickerDriver::typed(c.a()));
    c.driver.actions.push_back(closeBox ? PickerDriver::closed() : PickerDriver::cancelled());
    c.f.sv().prompter.answer(Answer::Ok);
    c.click("cmdGetAFile");

    QCOMPARE(c.driver.shown, atPick);
    QCOMPARE(c.f.sv().prompter.messages.size(), 1);
    const auto& m = c.f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("No file was selected"));
    QCOMPARE(m.title, QStringLiteral("PALABRIX"));
    QCOMPARE(m.buttons, Prompter::Buttons::Ok);
    QCOMPARE(m.icon, Prompter::Icon::None);
    QVERIFY(c.f.sv().prompter.inputBoxes.isEmpty());
    QVERIFY(c.window() && c.window()->isVisible());
    QVERIFY(!c.f.window().isVisible());
    QVERIFY(c.control("cmdGetAFile")->isVisible());
    // The picker's Cancel clears what the picks showed; its close box leaves it.
    QCOMPARE(c.control("lblFixed1")->isVisible(), closeBox);
    QCOMPARE(c.control("lblListFiles")->isVisible(), closeBox);
    QCOMPARE(c.control<QLabel>("lblListFiles")->text(), closeBox && atPick == 2 ? c.a() : QString());
}

void CombineTest::pickerNeedsAName() {
    CombineForm c;
    c.open();
    c.driver.actions = {PickerDriver::typed(QString()), PickerDriver::typed(c.a()), PickerDriver::typed(c.b())};
    c.f.sv().prompter.answer(Answer::Ok);
    c.f.sv().prompter.type(std::nullopt);
    c.click("cmdGetAFile");

    QCOMPARE(c.driver.shown, 2);
    const auto& m = c.f.sv().prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("No file selected!"));
    QCOMPARE(m.title, QStringLiteral("Error"));
    QCOMPARE(m.icon, Prompter::Icon::Exclamation);
    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 1);
}

void CombineTest::emptyNameReturnsToMainWindow_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("empty answer") << false;
    QTest::newRow("input box cancelled") << true;
}

void CombineTest::emptyNameReturnsToMainWindow() {
    QFETCH(bool, cancelled);
    CombineForm c;
    const QStringList before = QDir(c.f.path(QString())).entryList(QDir::Files);
    c.pickAndName(cancelled ? std::nullopt : std::optional<QString>(QString()));
    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 1);
    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    QCOMPARE(QDir(c.f.path(QString())).entryList(QDir::Files), before);
    QVERIFY(c.f.sv().prompter.messages.isEmpty());
}

void CombineTest::overwriteNoAsksAgainAndYesReplacesWhole() {
    CombineForm c;
    const QString old = c.f.path(QStringLiteral("Comb.vdb"));
    Fixtures::writeFile(old, QByteArray(126 * 20, 'Z'));
    c.f.sv().prompter.answer(Answer::No);
    c.f.sv().prompter.type(QStringLiteral("Comb.vdb"));
    c.f.sv().prompter.answer(Answer::Yes);
    c.pickAndName(QStringLiteral("Comb.vdb"));

    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 2);
    QCOMPARE(c.f.sv().prompter.messages.size(), 2);
    for (const auto& m : c.f.sv().prompter.messages) {
        QCOMPARE(m.text, QStringLiteral("The File Already Exists. Do you want to overwrite it?"));
        QCOMPARE(m.title, QStringLiteral("Caution! Overwriting Existing File"));
        QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m.icon, Prompter::Icon::None);
    }
    QCOMPARE(c.control<QLineEdit>("txtListTarget")->text(), c.dir() + QStringLiteral("Comb.vdb"));
    QCOMPARE(Fixtures::readFile(old).size(), 126 * 20);  // nothing written before the Yes button

    c.f.sv().prompter.answer(Answer::No);
    c.click("cmdCopy");
    QCOMPARE(Fixtures::readFile(old), Fixtures::bytesOf(Fixtures::numberedFile(2)) + Fixtures::bytesOf(fileB()));
    QCOMPARE(c.f.sv().prompter.unexpected, 0);
}

void CombineTest::combinedPathOntoASourceAborts_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("upperCase");
    QTest::newRow("first") << 1 << false;
    QTest::newRow("first in upper case") << 1 << true;
    QTest::newRow("second in upper case") << 2 << true;
}

void CombineTest::combinedPathOntoASourceAborts() {
    QFETCH(int, source);
    QFETCH(bool, upperCase);
    CombineForm c;
    c.pickAndName(QStringLiteral("Both.vdb"));
    const QByteArray a = Fixtures::readFile(c.a());
    const QByteArray b = Fixtures::readFile(c.b());
    QString edited = source == 1 ? c.a() : c.b();
    if (upperCase)
        edited = edited.toUpper();
    auto* box = c.control<QLineEdit>("txtListTarget");
    box->clear();
    QTest::keyClicks(box, edited);
    c.f.sv().prompter.answer(Answer::Ok);
    c.click("cmdCopy");

    QCOMPARE(c.f.sv().prompter.texts(),
             QStringList{QStringLiteral("You can not copy a file onto itself.  Aborting...")});
    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    QCOMPARE(Fixtures::readFile(c.a()), a);
    QCOMPARE(Fixtures::readFile(c.b()), b);
    QVERIFY(!QFile::exists(c.f.path(QStringLiteral("Both.vdb"))));
    QVERIFY(!QFile::exists(edited) || !upperCase);
}

// The erase goes to the desktop's Trash (a home of the test's own here), or, where there is none,
// erases as before. When one of the two was the active file, the program says so and the combined
// file becomes the active file, loaded and browsed.
void CombineTest::eraseYes_data() {
    QTest::addColumn<int>("active");  // which source is the active file: 0 neither, 1 the first, 2 the second
    QTest::addColumn<bool>("trash");  // a Trash can be had
    QTest::newRow("to the Trash") << 0 << true;
    QTest::newRow("no Trash: erased") << 0 << false;
    QTest::newRow("the first is active, to the Trash") << 1 << true;
    QTest::newRow("the second is active, no Trash") << 2 << false;
}

void CombineTest::eraseYes() {
    QFETCH(int, active);
    QFETCH(bool, trash);
    CombineForm c;
    // The Trash lives in the home's data folder; without one, a file stands where its folder must be.
    QTemporaryDir home;
    const QString data = home.filePath(trash ? QStringLiteral("data") : QStringLiteral("file/data"));
    if (!trash)
        Fixtures::writeFile(home.filePath(QStringLiteral("file")), "not a folder");
    const Fixtures::ScopedHome scoped(home.path(), data);

    const QByteArray a = Fixtures::readFile(c.a());
    const QByteArray b = Fixtures::readFile(c.b());
    if (active > 0) {
        QVERIFY(c.f.loadPath(active == 1 ? c.a() : c.b()));
        c.f.click("cmdScroll");
    }
    c.pickAndName(QStringLiteral("Both.vdb"));
    auto& p = c.f.sv().prompter;
    p.clear();
    p.answer(Answer::Yes);  // erase
    if (active > 0)
        p.answer(Answer::Ok);  // the combined file is the active file now
    c.click("cmdCopy");
    QCOMPARE(p.unexpected, 0);

    QVERIFY(!QFile::exists(c.a()));
    QVERIFY(!QFile::exists(c.b()));
    const QString both = c.f.path(QStringLiteral("Both.vdb"));
    QCOMPARE(Fixtures::readFile(both).size(), 8 * 126);
    // Where a file manager finds them again, with what it needs to put them back.
    const QString files = data + QStringLiteral("/Trash/files/");
    const QString info = data + QStringLiteral("/Trash/info/");
    QCOMPARE(QFile::exists(files + QStringLiteral("A.vdb")), trash);
    QCOMPARE(QFile::exists(files + QStringLiteral("B.vdb")), trash);
    if (trash) {
        QCOMPARE(Fixtures::readFile(files + QStringLiteral("A.vdb")), a);
        QCOMPARE(Fixtures::readFile(files + QStringLiteral("B.vdb")), b);
        QVERIFY(Fixtures::readFile(info + QStringLiteral("A.vdb.trashinfo")).contains("Path="));
    }

    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    const AppState& s = c.f.state();
    if (active == 0) {
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(s.ActiveFilePath, c.f.path(QStringLiteral("Active.vdb")));
        return;
    }
    const QString gone = active == 1 ? c.a() : c.b();
    QCOMPARE(p.texts().last(),
             QStringLiteral("%1, the active file, %2. The combined file %3 is the active file now.")
                 .arg(QDir::toNativeSeparators(gone),
                      trash ? QStringLiteral("went to the Trash") : QStringLiteral("was erased (no Trash was at hand)"),
                      QDir::toNativeSeparators(both)));
    QCOMPARE(p.messages.last().icon, Prompter::Icon::Information);
    QCOMPARE(s.ActiveFilePath, both);
    QCOMPARE(s.ActiveFileName, QStringLiteral("Both.vdb"));
    QCOMPARE(s.ActiveDirectory, c.dir());
    QCOMPARE(s.RecordCount, 8);
    QCOMPARE(c.f.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Both.vdb"));
    QCOMPARE(c.f.control<QLabel>("lblRecordsInFile")->text(), QStringLiteral("7"));
    QVERIFY(c.f.control("Frame1")->isVisible());
    // The next write goes to the combined file, with no word of another program.
    p.clear();
    c.f.click("cmdAddNewEntry");
    Fixtures::box(c.f, "txtL1")->setText(QStringLiteral("nuevo"));
    p.answer(Answer::No);
    c.f.click("cmdUpdate");
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Want to add another one?")});
    QCOMPARE(Fixtures::readFile(both).size(), 9 * 126);
    // Hangman takes its words from the combined file, and says so.
    c.f.click("cmdCloseScroll");
    HangmanWindow& hangman = c.f.openHangman();
    QCOMPARE(hangman.control<QLabel>("lblActiveFile")->text(), QStringLiteral("Both.vdb"));
    QCOMPARE(hangman.control<QLineEdit>("txtDefinition")->text(), QStringLiteral("Click New Word to start"));
}

void CombineTest::combiningOverTheActiveFileReloadsIt() {
    CombineForm c;
    c.f.sv().prompter.answer(Answer::Yes);  // overwrite
    c.pickAndName(QStringLiteral("Active.vdb"));
    QCOMPARE(c.f.sv().prompter.messages.size(), 1);
    c.f.sv().prompter.answer(Answer::No);  // keep the sources
    c.click("cmdCopy");

    QCOMPARE(Fixtures::readFile(c.f.path(QStringLiteral("Active.vdb"))).size(), 8 * 126);
    QCOMPARE(c.f.state().RecordCount, 8);
    QCOMPARE(c.f.state().RecordTable[4].L1, fileB()[0].L1);
    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    QVERIFY(c.f.control("Frame1")->isVisible());  // back in browse mode
}

void CombineTest::combinedActiveFileMustStayLoadable_data() {
    QTest::addColumn<int>("records");  // of the two sources together
    QTest::addColumn<bool>("written");
    QTest::newRow("10000 records: loaded") << 10000 << true;
    QTest::newRow("10001 records: refused") << 10001 << false;
}

void CombineTest::combinedActiveFileMustStayLoadable() {
    QFETCH(int, records);
    QFETCH(bool, written);
    CombineForm c;
    const QByteArray a = Fixtures::bytesOf(Fixtures::numberedFile(4999));
    const QByteArray b = QByteArray((records - 5000) * 126, 'b');
    Fixtures::writeFile(c.a(), a);
    Fixtures::writeFile(c.b(), b);
    const QString active = c.f.path(QStringLiteral("Active.vdb"));
    const QByteArray before = Fixtures::readFile(active);
    c.f.sv().prompter.answer(Answer::Yes);  // overwrite
    c.pickAndName(QStringLiteral("Active.vdb"));
    c.f.sv().prompter.clear();
    if (written)
        c.f.sv().prompter.answer(Answer::No);  // keep the sources
    else
        c.f.sv().prompter.answer(Answer::Ok);
    c.click("cmdCopy");

    QCOMPARE(c.f.sv().prompter.unexpected, 0);
    if (written) {
        QCOMPARE(Fixtures::readFile(active), a + b);
        QCOMPARE(c.f.state().RecordCount, records);
        QVERIFY(c.unloaded());
        return;
    }
    // A file too large to load would leave the tables of the old one, and the next edit or deletion
    // would write them over the combined file.
    QCOMPARE(c.f.sv().prompter.messages.size(), 1);
    const QString text = c.f.sv().prompter.messages[0].text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(active)), qPrintable(text));
    QVERIFY2(text.contains(QString::number(records)), qPrintable(text));
    QCOMPARE(Fixtures::readFile(active), before);
    QCOMPARE(c.f.state().RecordCount, 4);
    QCOMPARE(Fixtures::readFile(c.a()), a);
    QCOMPARE(Fixtures::readFile(c.b()), b);
    QVERIFY(c.window() && c.control("fraCombine")->isVisible());
    QVERIFY(!c.f.window().isVisible());
}

void CombineTest::failedWriteRetried() {
    CombineForm c;
    c.pickAndName(QStringLiteral("Both.vdb"));
    // A folder that does not exist: the write fails whatever the user's rights.
    const QString target = c.f.path(QStringLiteral("later/Both.vdb"));
    auto* box = c.control<QLineEdit>("txtListTarget");
    box->clear();
    QTest::keyClicks(box, target);
    c.f.sv().prompter.onMessage = [&](const ScriptedPrompter::Message&) {
        QDir().mkpath(c.f.path(QStringLiteral("later")));
    };
    c.f.sv().prompter.answer(Answer::Ok);
    c.f.sv().prompter.answer(Answer::Retry);
    c.f.sv().prompter.answer(Answer::No);
    c.click("cmdCopy");

    // The file and the reason first, then the question whether to try again.
    QCOMPARE(c.f.sv().prompter.messages.size(), 3);
    const auto& failure = c.f.sv().prompter.messages[0];
    QCOMPARE(failure.text,
             QStringLiteral("Cannot write %1:\nNo such file or directory").arg(QDir::toNativeSeparators(target)));
    QCOMPARE(failure.icon, Prompter::Icon::Exclamation);
    const auto& m = c.f.sv().prompter.messages[1];
    QCOMPARE(m.text, QStringLiteral("Can't locate file"));
    QCOMPARE(m.title, QStringLiteral("Error!"));
    QCOMPARE(m.buttons, Prompter::Buttons::RetryCancel);
    QCOMPARE(m.icon, Prompter::Icon::None);
    QCOMPARE(c.f.sv().prompter.messages[2].text, QStringLiteral("Want to erase the two original files?"));
    QCOMPARE(Fixtures::readFile(target), Fixtures::bytesOf(Fixtures::numberedFile(2)) + Fixtures::bytesOf(fileB()));
    QCOMPARE(QDir(c.f.path(QStringLiteral("later"))).entryList(QDir::Files), QStringList{QStringLiteral("Both.vdb")});
    QVERIFY(c.unloaded());
}

void CombineTest::failedWriteCancelled() {
    CombineForm c;
    c.pickAndName(QStringLiteral("Both.vdb"));
    const QString target = c.f.path(QStringLiteral("nowhere/Both.vdb"));
    auto* box = c.control<QLineEdit>("txtListTarget");
    box->clear();
    QTest::keyClicks(box, target);
    for (Answer a : {Answer::Ok, Answer::Retry, Answer::Ok, Answer::Cancel}) c.f.sv().prompter.answer(a);
    c.click("cmdCopy");

    const QString failure =
        QStringLiteral("Cannot write %1:\nNo such file or directory").arg(QDir::toNativeSeparators(target));
    QCOMPARE(c.f.sv().prompter.texts(),
             (QStringList{failure, QStringLiteral("Can't locate file"), failure, QStringLiteral("Can't locate file")}));
    QVERIFY(!QFileInfo::exists(c.f.path(QStringLiteral("nowhere"))));
    QVERIFY(c.window() && c.window()->isVisible());
    QVERIFY(c.control("fraCombine")->isVisible());
    QVERIFY(!c.f.window().isVisible());
    QCOMPARE(Fixtures::readFile(c.a()), Fixtures::bytesOf(Fixtures::numberedFile(2)));

    c.click("cmdCancelPath");
    QVERIFY(c.unloaded());
    QVERIFY(c.f.window().isVisible());
    QCOMPARE(c.f.sv().prompter.unexpected, 0);
}

void CombineTest::unreadableSourceWritesNothing() {
    CombineForm c;
    c.pickAndName(QStringLiteral("Both.vdb"));
    QVERIFY(QFile::remove(c.a()));
    c.f.sv().prompter.answer(Answer::Ok);
    c.click("cmdCopy");

    QCOMPARE(c.f.sv().prompter.messages.size(), 1);
    QVERIFY(c.f.sv().prompter.messages[0].text.contains(QDir::toNativeSeparators(c.a())));
    QVERIFY(!QFile::exists(c.a()));
    QVERIFY(!QFile::exists(c.f.path(QStringLiteral("Both.vdb"))));
    QVERIFY(c.window() && c.control("fraCombine")->isVisible());
}

void CombineTest::cancelHidesAndKeepsTheWindow() {
    CombineForm c;
    c.open();
    CombineWindow* first = c.window();
    c.click("cmdCancelCombine");
    QVERIFY(!first->isVisible());
    QVERIFY(c.f.window().isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(c.window(), first);
    c.f.click("cmdConcantenate");
    QCOMPARE(c.window(), first);
    QVERIFY(first->isVisible());
    QVERIFY(!c.f.window().isVisible());
}

void CombineTest::doubleClickOnPickerActsAsOk() {
    CombineForm c;
    c.open();
    auto doubleClickBackground = [](FilePicker& p) {
        auto* list = p.findChild<FileList*>(QStringLiteral("filFiles"));
        const auto items = list->findItems(QStringLiteral("B.vdb"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        p.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->clear();
        QVERIFY(!p.childAt(QPoint(3, 3)));
        QTest::mouseDClick(&p, Qt::LeftButton, {}, QPoint(3, 3));
    };
    c.driver.actions = {PickerDriver::typed(c.a()), doubleClickBackground};
    c.f.sv().prompter.type(std::nullopt);
    c.click("cmdGetAFile");
    QCOMPARE(c.driver.shown, 2);
    QCOMPARE(c.f.sv().prompter.inputBoxes.size(), 1);
    QVERIFY(c.f.sv().prompter.messages.isEmpty());
    QCOMPARE(c.f.window().fileUtilities().picker().PickerResult, c.b());
}

// From the keyboard: a file picked in the list with Down and Enter, then the next one the same way.
// The second pick starts where the first ended, in the list on the file just picked, so Down moves on
// to the next file rather than the name box offering the first again.
void CombineTest::keyboardPicksTwoFilesInARow() {
    CombineForm c;
    c.open();
    const auto pick = [](int downs) {
        return [downs](FilePicker& p) {
            auto* list = p.findChild<FileList*>(QStringLiteral("filFiles"));
            if (downs == 0) {
                // The first pick: the name box has the focus; Tab goes on to the list.
                QCOMPARE(p.focusWidget(), p.findChild<QWidget*>(QStringLiteral("txtFileName")));
                QTest::keyClick(p.focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(p.focusWidget(), list);
            for (int i = 0; i < std::max(downs, 1); ++i) QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        };
    };
    // A.vdb, Active.vdb, B.vdb in the list: the first Down selects A.vdb; two more reach B.vdb.
    c.driver.actions = {pick(0), pick(2)};
    c.f.sv().prompter.type(QStringLiteral("Both.vdb"));
    c.click("cmdGetAFile");
    QCOMPARE(c.driver.shown, 2);
    QCOMPARE(c.f.sv().prompter.unexpected, 0);
    QVERIFY2(c.f.sv().prompter.messages.isEmpty(), qPrintable(c.f.sv().prompter.texts().join('|')));
    QVERIFY(c.window());
    QVERIFY(FileCombine::samePath(c.window()->FirstFilePath, c.a()));
    QVERIFY(FileCombine::samePath(c.window()->SecondFilePath, c.b()));
    c.click("cmdCancelPath");
}

void CombineTest::unreadableDriveGoesBack() {
    CombineForm c;
    FilePicker& picker = c.f.window().fileUtilities().picker();
    auto* drives = picker.findChild<DriveList*>(QStringLiteral("drvDrive"));
    auto* dirs = picker.findChild<DirectoryList*>(QStringLiteral("dirDirectory"));
    const QString before = dirs->path();
    drives->setRoots({QStringLiteral("/"), c.f.path(QStringLiteral("no-such-volume"))});
    drives->setDriveFor(before);
    c.f.sv().prompter.answer(Answer::Ok);
    drives->setCurrentIndex(1);

    QCOMPARE(c.f.sv().prompter.texts(), QStringList{QStringLiteral("Drive Error!")});
    QCOMPARE(c.f.sv().prompter.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(c.f.sv().prompter.messages[0].icon, Prompter::Icon::Exclamation);
    QCOMPARE(dirs->path(), before);
    QCOMPARE(drives->drive(), drives->rootFor(before));
}

void CombineTest::yesLosingFocusShowsMainWindow() {
    CombineForm c;
    c.pickAndName(QStringLiteral("Both.vdb"));
    CombineWindow* w = c.window();
    QApplication::setActiveWindow(w);
    c.control("cmdCopy")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(w->focusWidget(), c.control("cmdCopy"));
    QVERIFY(!c.f.window().isVisible());
    c.control("txtListTarget")->setFocus(Qt::TabFocusReason);
    QVERIFY(c.f.window().isVisible());
    QVERIFY(w->isVisible());
}

QTEST_MAIN(CombineTest)
#include "test_combine.moc"
