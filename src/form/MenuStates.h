// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class FormContext;

// Every event that turns the eight main-menu buttons on or off, as one table of data.
namespace MenuStates {

enum class Event {
    StartUp,
    SizeOfSetPressed,
    SetSizeOk,
    LoadWithFile,
    LoadWithoutFile,  // also the chooser's Cancel
    ManageFile,
    ReturnToMainMenu,
    NewOrEditPressed,
    AddOrEditEnded,  // "Finish Add", "Confirm Edit" or "Cancel "
    HangmanOpened,
    HangmanMainMenu,
    PrintFile,
    PrintOptionsEnded,  // the options panel's OK or Cancel
    PrintRequestEnded,
};

enum class Change { Unchanged, Enable, Disable };

// In this order: Size of Set, Select File, Manage File, Play a Set, Hangman, Print File,
// Return to Main Menu, Exit; by name (the program reaches them through MainControls::menuButtons()).
inline constexpr std::array<const char*, 8> kButtons = {
    "cmdSizeOfSet", "cmdSelectFile", "cmdScroll", "cmdRunASet", "cmdHangman", "cmdPrint", "cmdCloseScroll", "cmdExit",
};

std::array<Change, 8> changesFor(Event event);

// Applies the row of `event` to the buttons of the main window.
void apply(FormContext& form, Event event);

}  // namespace MenuStates
