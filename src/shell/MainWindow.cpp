// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include "browser/Browser.h"
#include "chooser/FileSelection.h"
#include "fileutil/FileUtilities.h"
#include "hangman/Hangman.h"
#include "practice/Practice.h"
#include "printing/Printing.h"
#include "shell/Help.h"
#include "shell/MainWindowLayout.h"
#include "shell/Shell.h"
#include "ui/ControlTable.h"
#include "ui/TabOrder.h"
#include "ui/WindowFocus.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

namespace {

// The boxes of an entry, in the order it is typed.
constexpr const char* kEntryBoxes[] = {"txtL1", "txtPartOfSpeech", "txtL21", "txtL22", "txtL1Example", "txtL2Example"};

}  // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent) : QWidget(parent), services_(services) {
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
    buildControls(mainWindowControls());

    // Each subsystem fills its own frames, then connects its handlers.
    shell_ = new Shell(*this);
    files_ = new FileSelection(*this);
    browser_ = new Browser(*this);
    practice_ = new Practice(*this);
    hangman_ = new Hangman(*this);
    printing_ = new Printing(*this);
    fileUtilities_ = new FileUtilities(*this);
    // What one subsystem tells the others happened.
    connect(shell_, &Shell::sessionStarting, practice_, &Practice::resetSessionScore);
    connect(shell_, &Shell::practiceScreenLeft, practice_, &Practice::leavePracticeScreen);
    connect(files_, &FileSelection::selectionStarted, hangman_, &Hangman::resetForNewFile);
    connect(files_, &FileSelection::activeFileNamed, hangman_, &Hangman::setActiveFileLabel);
    TabOrder::byLayout(this, kEntryBoxes);
}

void MainWindow::whenBuilt(std::function<void()> wire) {
    build();
    if (heldBack_.empty())
        wire();
    else
        whenBuilt_.push_back(std::move(wire));
}

void MainWindow::finishBuilding() {
    build();
    // The icon, F1 and the focus keeper wait for the first paint too: the icon's sizes handed to the
    // window system, and filters that see every event, would delay the window's mapping. The windows
    // made later take the icon from the application.
    setProgramIcon();
    HelpWindow::installKey(this);
    WindowFocus::install();
    if (heldBack_.empty())
        return;
    ControlTable::buildHeldBack(this, heldBack_, &controls_);
    // Taken first: wiring may ask for controls, which must not run it again.
    const std::vector<std::function<void()>> wiring = std::move(whenBuilt_);
    whenBuilt_.clear();
    for (const auto& wire : wiring) wire();
    TabOrder::byLayout(this, kEntryBoxes);
}

bool MainWindow::event(QEvent* event) {
    // After the first paint has gone to the screen, the rest of the window is built.
    if (event->type() == QEvent::Paint && !finishQueued_ && !heldBack_.empty()) {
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
    placeMainWindow(this);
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
