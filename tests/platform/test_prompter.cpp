// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(Prompter::Buttons)
Q_DECLARE_METATYPE(Prompter::Icon)
Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

// The buttons as the box lays them out, left to right.
QList<QAbstractButton*> shownButtons(const QMessageBox& box) {
    QList<QAbstractButton*> out;
    const auto* buttonBox = box.findChild<QDialogButtonBox*>();
    if (!buttonBox || !buttonBox->layout())
        return out;
    for (int i = 0; i < buttonBox->layout()->count(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(buttonBox->layout()->itemAt(i)->widget()))
            out << b;
    return out;
}

QStringList captions(const QList<QAbstractButton*>& buttons) {
    QStringList out;
    for (const QAbstractButton* b : buttons) out << b->text();
    return out;
}

}  // namespace

class PrompterTest : public QObject {
    Q_OBJECT

private slots:
    void buildsTheBox_data();
    void buildsTheBox();
    void answerOfClickedButton_data();
    void answerOfClickedButton();
    void closedWithoutAButton_data();
    void closedWithoutAButton();
    void opensOverTheProgramsWindow_data();
    void opensOverTheProgramsWindow();
};

void PrompterTest::buildsTheBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Prompter::Buttons>("buttons");
    QTest::addColumn<Prompter::Icon>("icon");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QStringList>("shownButtons");
    QTest::addColumn<int>("qtIcon");

    using B = Prompter::Buttons;
    using I = Prompter::Icon;
    QTest::newRow("OK, lines split by CR, no title")
        << "Dictionary not found\rYou must provide your own dictionary.\rInstructions are in Read.Me files"
        << "" << B::Ok << I::None
        << "Dictionary not found\nYou must provide your own dictionary.\nInstructions are in Read.Me files"
        << "PALABRIX" << QStringList{"OK"} << int(QMessageBox::NoIcon);
    QTest::newRow("OK and Cancel, own title")
        << "Put a disk in Drive A: and start over"
        << "Drive Error" << B::OkCancel << I::None << "Put a disk in Drive A: and start over"
        << "Drive Error" << QStringList{"OK", "Cancel"} << int(QMessageBox::NoIcon);
    QTest::newRow("Yes and No, question") << "Really want to quit"
                                          << "PALABRIX" << B::YesNo << I::Question << "Really want to quit"
                                          << "PALABRIX" << QStringList{"&Yes", "&No"} << int(QMessageBox::Question);
    QTest::newRow("Retry and Cancel, information")
        << "Drive Error!"
        << "" << B::RetryCancel << I::Information << "Drive Error!"
        << "PALABRIX" << QStringList{"&Retry", "Cancel"} << int(QMessageBox::Information);
    QTest::newRow("Cancel, Try Again, Continue")
        << "Please Exit through Main Menu"
        << "Want to quit?" << B::CancelTryAgainContinue << I::None << "Please Exit through Main Menu"
        << "Want to quit?" << QStringList{"Cancel", "&Try Again", "&Continue"} << int(QMessageBox::NoIcon);
    QTest::newRow("exclamation, CR LF") << "a\r\nb"
                                        << "" << B::Ok << I::Exclamation << "a\nb"
                                        << "PALABRIX" << QStringList{"OK"} << int(QMessageBox::Warning);
    QTest::newRow("a name that looks like markup") << "Can't open <b>x</b>.vdb"
                                                   << "" << B::Ok << I::None << "Can't open <b>x</b>.vdb"
                                                   << "PALABRIX" << QStringList{"OK"} << int(QMessageBox::NoIcon);
}

void PrompterTest::buildsTheBox() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(Prompter::Buttons, buttons);
    QFETCH(Prompter::Icon, icon);
    QFETCH(QString, shownText);
    QFETCH(QString, shownTitle);
    QFETCH(QStringList, shownButtons);
    QFETCH(int, qtIcon);

    QMessageBox box;
    QtPrompter::setUp(box, text, title, buttons, icon);
    QCOMPARE(box.text(), shownText);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(box.windowTitle(), shownTitle);
    QCOMPARE(captions(::shownButtons(box)), shownButtons);
    QCOMPARE(box.buttons().size(), shownButtons.size());
    QCOMPARE(int(box.icon()), qtIcon);
    // Enter presses the first button.
    QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()), ::shownButtons(box).first());
}

void PrompterTest::answerOfClickedButton_data() {
    QTest::addColumn<Prompter::Buttons>("buttons");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<Prompter::Answer>("answer");
    using B = Prompter::Buttons;
    using A = Prompter::Answer;
    QTest::newRow("OK") << B::Ok << 0 << A::Ok;
    QTest::newRow("OK of OK Cancel") << B::OkCancel << 0 << A::Ok;
    QTest::newRow("Cancel of OK Cancel") << B::OkCancel << 1 << A::Cancel;
    QTest::newRow("Yes") << B::YesNo << 0 << A::Yes;
    QTest::newRow("No") << B::YesNo << 1 << A::No;
    QTest::newRow("Retry") << B::RetryCancel << 0 << A::Retry;
    QTest::newRow("Cancel of Retry Cancel") << B::RetryCancel << 1 << A::Cancel;
    QTest::newRow("Cancel of three") << B::CancelTryAgainContinue << 0 << A::Cancel;
    QTest::newRow("Try Again") << B::CancelTryAgainContinue << 1 << A::TryAgain;
    QTest::newRow("Continue") << B::CancelTryAgainContinue << 2 << A::Continue;
}

void PrompterTest::answerOfClickedButton() {
    QFETCH(Prompter::Buttons, buttons);
    QFETCH(int, clicked);
    QFETCH(Prompter::Answer, answer);
    QMessageBox box;
    QtPrompter::setUp(box, QStringLiteral("?"), QString(), buttons, Prompter::Icon::None);
    shownButtons(box).at(clicked)->click();
    QCOMPARE(box.clickedButton(), shownButtons(box).at(clicked));
    QCOMPARE(QtPrompter::answerOf(box), answer);
}

void PrompterTest::closedWithoutAButton_data() {
    QTest::addColumn<Prompter::Buttons>("buttons");
    QTest::addColumn<QString>("escape");  // the button Esc and the close box press; empty: none
    QTest::addColumn<Prompter::Answer>("answer");
    using B = Prompter::Buttons;
    using A = Prompter::Answer;
    QTest::newRow("OK") << B::Ok << "OK" << A::Ok;
    QTest::newRow("OK Cancel") << B::OkCancel << "Cancel" << A::Cancel;
    QTest::newRow("Yes No: must be answered") << B::YesNo << "" << A::No;
    QTest::newRow("Retry Cancel") << B::RetryCancel << "Cancel" << A::Cancel;
    QTest::newRow("Cancel, Try Again, Continue") << B::CancelTryAgainContinue << "Cancel" << A::Cancel;
}

void PrompterTest::closedWithoutAButton() {
    QFETCH(Prompter::Buttons, buttons);
    QFETCH(QString, escape);
    QFETCH(Prompter::Answer, answer);
    QMessageBox box;
    QtPrompter::setUp(box, QStringLiteral("?"), QString(), buttons, Prompter::Icon::None);
    QCOMPARE(box.escapeButton() ? box.escapeButton()->text() : QString(), escape);
    QCOMPARE(QtPrompter::answerOf(box), answer);
}

// A box opens over the window the user is in, even in the moment after a dialog closed when the
// window system has not yet given the focus back: the main window, or the window in its stead while
// it is hidden (the combine window). Only with no window of the program shown is there no parent.
void PrompterTest::opensOverTheProgramsWindow_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("parent");
    QTest::newRow("the main window active") << "main"
                                            << "main";
    QTest::newRow("just after a dialog over the main window closed") << "main, dialog closed"
                                                                     << "main";
    QTest::newRow("just after a dialog over another window closed, the main hidden")
        << "other, dialog closed, main hidden"
        << "other";
    QTest::newRow("a dialog up") << "dialog"
                                 << "dialog";
    QTest::newRow("no window active, none used yet") << "none active"
                                                     << "main";
    QTest::newRow("nothing shown") << "nothing shown"
                                   << "";
}

void PrompterTest::opensOverTheProgramsWindow() {
    QFETCH(QString, scene);
    QFETCH(QString, parent);
    QtPrompter prompter;
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    // Modal, as the file chooser and the two-file picker are.
    QDialog dialog(&other);
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.setModal(true);
    prompter.setOwner(&main);
    const auto activate = [](QWidget* w) {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A window the user is in has a focus in it.
        w->setFocus();
    };
    if (scene != QLatin1String("nothing shown"))
        main.show();
    if (scene == QLatin1String("main") || scene == QLatin1String("main, dialog closed"))
        activate(&main);
    if (scene.startsWith(QLatin1String("other")) || scene == QLatin1String("dialog")) {
        activate(&other);
        auto* box = new QWidget(&dialog);
        box->setFocusPolicy(Qt::StrongFocus);
        activate(&dialog);
        box->setFocus();
    }
    if (scene.contains(QLatin1String("dialog closed"))) {
        dialog.hide();
        QApplication::setActiveWindow(nullptr);
    }
    if (scene.endsWith(QLatin1String("main hidden")))
        main.hide();
    if (scene == QLatin1String("none active"))
        QApplication::setActiveWindow(nullptr);
    QString shownOver = QStringLiteral("(no box)");
    QTimer::singleShot(0, [&shownOver] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownOver = box->parentWidget() ? box->parentWidget()->objectName() : QString();
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
    });
    prompter.message(QStringLiteral("Over which window?"), Prompter::applicationTitle(), Prompter::Buttons::Ok,
                     Prompter::Icon::None);
    QCOMPARE(shownOver, parent);
}

QTEST_MAIN(PrompterTest)
#include "test_prompter.moc"
