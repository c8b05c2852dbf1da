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

Shell::Shell(FormContext& form, ActiveFileSession& session) : QObject(&form.window()), form_(form) {
    exit_ = new ExitHandler(form, session);
    exit_->setParent(this);
    form.whenBuilt([this] {
        connect(form_.control<QAbstractButton>("cmdGoToMainMenu"), &QAbstractButton::clicked, this,
                &Shell::goToMainMenu);
    });
    connect(form.control<QAbstractButton>("cmdCloseScroll"), &QAbstractButton::clicked, this, &Shell::returnToMainMenu);
    connect(form.control<QAbstractButton>("cmdLaunchDictionary"), &QAbstractButton::clicked, this,
            &Shell::launchDictionary);
}

void Shell::load() {
    form_.services().cues->play(CuePlayer::Cue::Boops);
    form_.services().cues->beep();
    form_.state().ActiveFilePath.clear();
    form_.control("fraPrintOptions")->setGeometry(Twips::rect(3740, 1800, 2895, 3325));
    form_.control("fraMyMsgBox")->setGeometry(Twips::rect(6000, 1920, 1335, 1575));
    form_.control("Label8")->setGeometry(Twips::rect(120, 5400, 5295, 900));
    auto* sizePanel = form_.control<QGroupBox>("fraGetPuzSize");
    sizePanel->setTitle(QStringLiteral("Palabrix"));
    sizePanel->show();
    sizePanel->setGeometry(Twips::rect(2520, 960, 2895, 3375));
    form_.control("frFind")->setGeometry(Twips::rect(6120, 2280, 2415, 4095));
    form_.control("fraMyInput")->setGeometry(Twips::rect(3360, 840, 2655, 2535));
    form_.control("fraPartsOfSpeech")->move(Twips::toPixels(6120), Twips::toPixels(2280));
    emit sessionStarting();
    MenuStates::apply(form_, MenuStates::Event::StartUp);
}

void Shell::goToMainMenu() {
    form_.control("fraMenu")->show();
    for (const char* name : {"Frame1", "fraMyInput", "fraMyMsgBox"}) form_.control(name)->hide();
    emit practiceScreenLeft();
    form_.control("cmdGoToMainMenu")->hide();
    form_.control<QLabel>("lblR1")->setText(QStringLiteral("0"));
    form_.control("cmdSelectFile")->setFocus();
}

void Shell::returnToMainMenu() {
    form_.control("frFind")->hide();
    for (const char* name : {"lblKeyWord", "txtL1", "lblTranslation1", "txtL21", "lblTranslation2", "txtL22",
                             "txtL1Example", "txtL2Example", "txtPartOfSpeech", "Label12", "fraPartsOfSpeech"})
        form_.control(name)->hide();
    form_.control("Frame1")->hide();
    form_.control("fraEditFrame")->hide();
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
