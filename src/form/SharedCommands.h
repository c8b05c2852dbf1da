// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands that more than one feature runs, each carried out by the feature it belongs to; the main
// window, which puts the features together, answers them.
class SharedCommands {
public:
    virtual ~SharedCommands() = default;

    // "Manage File": (re)enters browse mode.
    virtual void manageFile() = 0;
    // "Main Menu": ends the practice screen.
    virtual void goToMainMenu() = 0;
    // "Return to Main Menu": ends the browser screen.
    virtual void returnToMainMenu() = 0;
    // Whether the Hangman window is on the screen.
    virtual bool hangmanOpen() const = 0;
};
