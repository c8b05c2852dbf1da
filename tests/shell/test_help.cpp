// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"
#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "shell/Help.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTextBrowser>

using Fixtures::Form;

namespace {

// Presses F1 on `target` and checks that the help opened over `window`, then closes it with Esc.
void helpOpensOver(QWidget* target, QWidget* window) {
    QVERIFY(!HelpWindow::current());
    QTest::keyClick(target, Qt::Key_F1);
    HelpWindow* help = HelpWindow::current();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->parentWidget(), window);
    QCOMPARE(help->windowTitle(), QStringLiteral("Palabrix Help"));
    // The text is the one built in, not the stand-in for a missing one.
    QVERIFY(help->text()->toPlainText().contains(QStringLiteral("F1")));
    // F1 again keeps the one window.
    QTest::keyClick(help->text(), Qt::Key_F1);
    QCOMPARE(HelpWindow::current(), help);
    QTRY_COMPARE(QApplication::activeWindow(), help);
    QTest::keyClick(help->text(), Qt::Key_Escape);
    QTRY_VERIFY(!HelpWindow::current());
}

bool drawn(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull() || image.width() < size)
        return false;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    return opaque > image.width() * image.height() / 2;
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void f1OpensTheHelpInEveryWindow_data();
    void f1OpensTheHelpInEveryWindow();
    void f1InAModalWindow();
    void everyWindowHasTheProgramIcon();
    void theKeyboardComesBackWhenAWindowCloses();
    void theKeyboardGoesBackToTheWindowTheDialogCameFrom();
};

void HelpTest::f1OpensTheHelpInEveryWindow_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("main menu button") << "menu";
    QTest::newRow("a text box of the browser") << "browser";
    QTest::newRow("Hangman") << "hangman";
    QTest::newRow("combine window") << "combine";
}

void HelpTest::f1OpensTheHelpInEveryWindow() {
    QFETCH(QString, where);
    Form f;
    f.load(QStringLiteral("words.vdb"), Fixtures::numberedFile(3));
    if (where == QLatin1String("menu")) {
        f.window().activateWindow();
        helpOpensOver(f.control("cmdScroll"), &f.window());
    } else if (where == QLatin1String("browser")) {
        f.click("cmdScroll");
        f.click("cmdBroswerFind");
        auto* find = f.control<QLineEdit>("txtFind");
        f.window().activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &f.window());
        helpOpensOver(find, &f.window());
        // The key typed nothing into the box.
        QCOMPARE(find->text(), QString());
    } else if (where == QLatin1String("hangman")) {
        HangmanWindow& w = f.openHangman();
        helpOpensOver(w.control("cmdNewWord"), &w);
    } else {
        f.click("cmdScroll");
        f.click("cmdConcantenate");
        CombineWindow* combine = f.window().fileUtilities().combineWindow();
        QVERIFY(combine && combine->isVisible());
        combine->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), combine);
        helpOpensOver(combine->findChild<QWidget*>(QStringLiteral("cmdGetAFile")), combine);
    }
}

void HelpTest::f1InAModalWindow() {
    // Over the modal chooser the help is its child, so that it can be read and scrolled there.
    Form f;
    QVERIFY(f.clickWithChooser("cmdSelectFile", [](FileChooser& c) {
        helpOpensOver(c.findChild<QWidget*>(QStringLiteral("txtFileName")), &c);
    }));
}

void HelpTest::everyWindowHasTheProgramIcon() {
    Form f;
    QVERIFY2(drawn(QApplication::windowIcon(), 32), "the icon is not drawn");
    QVERIFY(drawn(QApplication::windowIcon(), 16));
    const QWidget* windows[] = {&f.window(), &f.window().hangman().window(), &f.window().files().chooser(),
                                &f.window().fileUtilities().picker()};
    for (const QWidget* w : windows) QCOMPARE(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// With the help left open beside the main window, two windows could take the keyboard: it goes back
// to the one the closed dialog came from.
void HelpTest::theKeyboardGoesBackToTheWindowTheDialogCameFrom() {
    Form f;
    f.window().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    HelpWindow* help = HelpWindow::open(&f.window());
    QVERIFY(help && help->isVisible());
    for (QWidget* owner :
         {static_cast<QWidget*>(help), static_cast<QWidget*>(&f.window()), static_cast<QWidget*>(help)}) {
        QDialog dialog(owner);
        dialog.show();
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        dialog.hide();
        QTRY_COMPARE(QApplication::activeWindow(), owner);
    }
    help->close();
}

void HelpTest::theKeyboardComesBackWhenAWindowCloses() {
    Form f;
    f.window().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // A dialog of the main window, then one put up while no window was active: each time the window
    // in front gets the keyboard back.
    for (QWidget* parent : {static_cast<QWidget*>(&f.window()), static_cast<QWidget*>(nullptr)}) {
        QDialog dialog(parent);
        dialog.show();
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        dialog.hide();
        QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    }
}

QTEST_MAIN(HelpTest)
#include "test_help.moc"
