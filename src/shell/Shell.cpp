// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Shell.h"

#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/CuePlayer.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"
#include "shell/ExitHandler.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

Shell::Shell(FormContext& form, ActiveFileSession& session) : QObject(&form.window()), form_(form) {
    exit_ = new ExitHandler(form, session);
    exit_->setParent(this);
    form.whenBuilt(
        [this] { connect(form_.entry().cmdGoToMainMenu, &QAbstractButton::clicked, this, &Shell::goToMainMenu); });
    connect(form.main().cmdCloseScroll, &QAbstractButton::clicked, this, &Shell::returnToMainMenu);
    connect(form.main().cmdLaunchDictionary, &QAbstractButton::clicked, this, &Shell::launchDictionary);
}

void Shell::load() {
    form_.services().cues->play(CuePlayer::Cue::Boops);
    form_.services().cues->beep();
    form_.state().ActiveFilePath.clear();
    const MainControls& c = form_.main();
    c.fraPrintOptions->setGeometry(Twips::rect(3740, 1800, 2895, 3325));
    c.fraMyMsgBox->setGeometry(Twips::rect(6000, 1920, 1335, 1575));
    c.Label8->setGeometry(Twips::rect(120, 5400, 5295, 900));
    c.fraGetPuzSize->setTitle(QStringLiteral("Palabrix"));
    c.fraGetPuzSize->show();
    c.fraGetPuzSize->setGeometry(Twips::rect(2520, 960, 2895, 3375));
    c.frFind->setGeometry(Twips::rect(6120, 2280, 2415, 4095));
    c.fraMyInput->setGeometry(Twips::rect(3360, 840, 2655, 2535));
    c.fraPartsOfSpeech->move(Twips::toPixels(6120), Twips::toPixels(2280));
    emit sessionStarting();
    MenuStates::apply(form_, MenuStates::Event::StartUp);
}

void Shell::goToMainMenu() {
    const MainControls& c = form_.main();
    c.fraMenu->show();
    for (QWidget* frame : ControlTable::Widgets{c.Frame1, c.fraMyInput, c.fraMyMsgBox}) frame->hide();
    emit practiceScreenLeft();
    form_.entry().cmdGoToMainMenu->hide();
    c.lblR1->setText(QStringLiteral("0"));
    c.cmdSelectFile->setFocus();
}

void Shell::returnToMainMenu() {
    const MainControls& c = form_.main();
    c.frFind->hide();
    const EntryControls& e = form_.entry();
    for (QWidget* w :
         ControlTable::Widgets{e.lblKeyWord, e.txtL1, e.lblTranslation1, e.txtL21, e.lblTranslation2, e.txtL22,
                               e.txtL1Example, e.txtL2Example, e.txtPartOfSpeech, e.Label12, c.fraPartsOfSpeech})
        w->hide();
    c.Frame1->hide();
    c.fraEditFrame->hide();
    // Enables the other seven and, last, takes this button itself away.
    MenuStates::apply(form_, MenuStates::Event::ReturnToMainMenu);
}

void Shell::refuseClose() {
    form_.services().prompter->message(QStringLiteral("Please Exit through Main Menu"), QStringLiteral("Want to quit?"),
                                       Prompter::Buttons::CancelTryAgainContinue, Prompter::Icon::None);
}

QString Shell::dictionaryPath() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\SPANISH\\spdict.exe");
#else
    // The drive C: stands for the user's home folder here.
    return QDir(QDir::homePath()).filePath(QStringLiteral("SPANISH/spdict.exe"));
#endif
}

void Shell::launchDictionary() {
    if (!form_.services().launcher->start(dictionaryPath()))
        form_.services().prompter->message(
            QStringLiteral("Dictionary not found\rYou must provide your own "
                           "dictionary.\rInstructions are in Read.Me files"));
}
