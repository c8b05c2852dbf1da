// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"

#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "form/PanelWait.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "practice/Practice.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace Fixtures {

int pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

QPoint pixels(QPoint twips) {
    return QPoint(pixels(twips.x()), pixels(twips.y()));
}

QRect pixels(int x, int y, int width, int height) {
    return QRect(pixels(x), pixels(y), pixels(width), pixels(height));
}

Form::Form(Speaker* speaker) : previousDir_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    Services services = services_.services();
    services.speaker = speaker;
    window_ = std::make_unique<MainWindow>(services);
    window_->start();
    // As a user finds it: painted, and with it the rest of the window built.
    if (!QTest::qWaitFor([this] { return window_->fullyBuilt(); }))
        qFatal("the main window was never built whole");
    // Keys behave as in the active window a user types into (Tab passes over an unchecked option).
    if (!QTest::qWaitForWindowActive(window_.get()))
        qFatal("the main window never became active");
    services_.cues.played.clear();
    services_.cues.beeps = 0;
    click("cmdPuzSizeOK");
}

Form::~Form() {
    window_.reset();
    QDir::setCurrent(previousDir_);
}

void Form::load(const QString& name, const std::vector<VocabRecord>& records) {
    writeFile(path(name), bytesOf(records));
    loadPath(path(name), name);
}

void Form::select(const QString& p, const QString& shownName) {
    AppState& s = state();
    s.ActiveFilePath = p;
    s.ActiveFileName = shownName.isEmpty() ? QFileInfo(p).fileName() : shownName;
    s.ActiveDirectory = QDir::toNativeSeparators(QFileInfo(p).absolutePath() + QLatin1Char('/'));
}

bool Form::loadPath(const QString& p, const QString& shownName) {
    select(p, shownName);
    return window_->session().loadFile();
}

HangmanWindow& Form::openHangman() {
    click("cmdHangman");
    HangmanWindow& w = window_->hangman().window();
    // The window system's activation arrives as an event of its own.
    if (!QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }))
        qWarning("the Hangman window did not become active");
    return w;
}

void Form::click(const char* name) {
    auto* b = window_->control<QAbstractButton>(name);
    QTest::mouseClick(b, Qt::LeftButton);
}

void Form::printFile(const std::function<void()>& onPanel) {
    QTimer::singleShot(0, window_.get(), [this, onPanel] {
        if (state().WaitEnded)  // the request ended without waiting for the panel
            return;
        if (onPanel)
            onPanel();
        if (!state().WaitEnded)
            window_->practice().panelWait().end(PanelWait::Outcome::Cancelled);
    });
    click("cmdPrint");
    QCoreApplication::processEvents();
}

void Form::duringPractice(bool atVerdict, const std::function<void()>& check) {
    QTimer stepper;
    bool done = false;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (done || !window_->practice().panelWait().waiting())
            return;
        if (control("fraMyInput")->isVisible() && atVerdict) {
            auto* guess = control<QLineEdit>("txtMyInputBoxGuess");
            QTest::keyClicks(guess, QStringLiteral("xx"));
            QTest::keyClick(guess, Qt::Key_Return);
            return;
        }
        done = true;
        check();
        click("cmdGoToMainMenu");
    });
    stepper.start(0);
    // Five draws out of a pool of nine: slot 2, the first entry, each time, the pool shrinking.
    for (int left = 9; left > 4; --left) services_.random.draws.push_back(1.5 / left);
    click("cmdRunASet");
    QVERIFY(done);
}

QLineEdit* box(Form& f, const char* name) {
    return f.control<QLineEdit>(name);
}

bool Form::clickWithChooser(const char* button, const std::function<void(FileChooser&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<FileChooser*>(QApplication::activeModalWidget());
        if (!c)
            return;
        ran = true;
        act(*c);
        if (c->isVisible())
            c->cancel();
    });
    click(button);
    return ran;
}

}  // namespace Fixtures
