// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Prompter.h"

#include <memory>

class QWidget;
class QMessageBox;

// Prompter through QMessageBox and QInputDialog, each over the program's window the user is in.
class QtPrompter final : public Prompter {
public:
    // Made once the application is.
    QtPrompter();
    ~QtPrompter() override;
    QtPrompter(const QtPrompter&) = delete;
    QtPrompter& operator=(const QtPrompter&) = delete;

    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

    // The program's main window: the box's parent when no other window of the program is to be had.
    void setOwner(QWidget* window);
    // The window a box opens over: the active one; else the one the user was last in that is still
    // shown, such as a window whose dialog has just closed (the window system gives it the focus back
    // only later); else the owner. Never none while a window of the program is shown, so no box
    // opens in the middle of the screen, away from the program.
    QWidget* parentWindow() const;

    // Fills a box as message() would show it; a test looks at it without showing it.
    static void setUp(QMessageBox& box, const QString& text, const QString& title, Buttons buttons, Icon icon);
    static Answer answerOf(const QMessageBox& box);

private:
    struct Recent;
    std::unique_ptr<Recent> recent_;
};
