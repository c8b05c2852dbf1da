// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include "browser/Browser.h"
#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FileUtilities.h"
#include "form/MainLayout.h"
#include "hangman/Hangman.h"
#include "practice/Practice.h"
#include "printing/Printing.h"
#include "session/ActiveFileSession.h"
#include "shell/ExitHandler.h"
#include "shell/Help.h"
#include "shell/Shell.h"
#include "shell/SpeechKeys.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/TabOrder.h"
#include "ui/WindowFocus.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

MainWindow::MainWindow(const Services& services, QWidget* parent) : QWidget(parent), form_(*this, services) {
    // Fixed now, so that each control's font is resolved against this screen rather than by looking
    // the screen up from the window's position a hundred times before it is shown.
    if (QScreen* where = QGuiApplication::screenAt(geometry().center()))
        setScreen(where);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Palabrix QX7"));
    QFont font(Fonts::installedFamily(QStringLiteral("Times New Roman")));
    font.setPointSizeF(14.25);
    font.setBold(true);
    setFont(font);
}

void MainWindow::build() {
    if (built_)
        return;
    built_ = true;
    form_.setCommands(*this);
    form_.buildMainLayout();
    // The icon, F1 and the focus keeper wait for the first paint too: the icon's sizes handed to the
    // window system, and filters that see every event, would delay the window's mapping. The windows
    // made later take the icon from the application.
    form_.whenBuilt([this] {
        setProgramIcon();
        HelpWindow::installKey(this);
        new SpeechKeys(form_, this);
        WindowFocus::install();
        FocusRing::install();
    });

    // Each feature fills its own frames, then connects its handlers.
    session_ = new ActiveFileSession(form_, this);
    shell_ = new Shell(form_, *session_);
    files_ = new FileSelection(form_, *session_);
    browser_ = new Browser(form_, *session_);
    practice_ = new Practice(form_);
    hangman_ = new Hangman(form_);
    printing_ = new Printing(form_);
    fileUtilities_ = new FileUtilities(form_, *session_);
    // Copy to another file names its receiving file in the same chooser.
    fileUtilities_->copyEntry().runChooser = [this] { files_->chooser().run(); };

    // What one feature tells the others happened.
    connect(shell_, &Shell::sessionStarting, practice_, &Practice::resetSessionScore);
    connect(shell_, &Shell::practiceScreenLeft, practice_, &Practice::leavePracticeScreen);
    connect(&shell_->exitHandler(), &ExitHandler::programEnded, this, &MainWindow::programEnded);
    connect(files_, &FileSelection::selectionStarted, hangman_, &Hangman::resetForNewFile);
    connect(files_, &FileSelection::activeFileNamed, hangman_, &Hangman::setActiveFileLabel);
    connect(session_, &ActiveFileSession::activeFileNamed, hangman_, &Hangman::setActiveFileLabel);
    connect(&fileUtilities_->copyEntry(), &CopyEntry::activeFileNamed, hangman_, &Hangman::setActiveFileLabel);
    connect(fileUtilities_, &FileUtilities::activeFileReplaced, hangman_, [this](const QString& name) {
        hangman_->resetForNewFile();
        hangman_->setActiveFileLabel(name);
    });
    connect(session_, &ActiveFileSession::loadedWithoutFile, files_, &FileSelection::hideChooser);

    // The entry's boxes are held back: their typing order waits for them.
    TabOrder::byLayout(this);
    form_.whenBuilt([this] { TabOrder::byLayout(this, form_.entry().typingOrder()); });
}

void MainWindow::finishBuilding() {
    build();
    form_.finishBuilding();
}

void MainWindow::manageFile() {
    browser_->manageFile();
}

void MainWindow::goToMainMenu() {
    shell_->goToMainMenu();
}

void MainWindow::returnToMainMenu() {
    shell_->returnToMainMenu();
}

bool MainWindow::hangmanOpen() const {
    return hangman_->isOpen();
}

bool MainWindow::event(QEvent* event) {
    // After the first paint has gone to the screen, the rest of the window is built.
    if (event->type() == QEvent::Paint && !finishQueued_ && form_.holdsBack()) {
        finishQueued_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::finishBuilding, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::firstPainted, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

MainWindow::~MainWindow() = default;

void MainWindow::start() {
    // Placed before it is shown, so that the window system maps it where it belongs.
    MainLayout::place(this);
    if (!built_) {
        // Mapped first, built after: the window system has the window while its controls are made
        // and their captions measured, and its first paint, which waits for the event loop, still
        // shows every one of them.
        show();
        build();
        // A child added to a window on the screen is not shown with it.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    shell_->load();
    show();
    practice_->focusSetSizeOk();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    shell().refuseClose();
}
