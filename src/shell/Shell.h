// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class ActiveFileSession;
class FormContext;
class ExitHandler;

// The application shell: the load handler, "Main Menu", "Return to Main Menu", the refused close,
// "Dictionary" and the exit.
class Shell final : public QObject {
    Q_OBJECT

public:
    Shell(FormContext& form, ActiveFileSession& session);

    // The load handler of the main window.
    void load();
    // "Main Menu" (cmdGoToMainMenu): ends the practice screen.
    void goToMainMenu();
    // "Return to Main Menu" (cmdCloseScroll): ends the browser screen.
    void returnToMainMenu();
    // The close request, always refused.
    void refuseClose();
    // "Dictionary".
    void launchDictionary();

    static QString dictionaryPath();

    ExitHandler& exitHandler() { return *exit_; }

signals:
    // The load handler has reached the step where a new session starts counting.
    void sessionStarting();
    // "Main Menu" has taken the practice screen away; a set waiting for an answer ends with it.
    void practiceScreenLeft();

private:
    FormContext& form_;
    ExitHandler* exit_ = nullptr;
};
