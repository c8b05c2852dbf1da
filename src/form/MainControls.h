// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Complete types, so that a handle passes for a QWidget wherever the features use one.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace ControlTable {
class Handles;
}

// The main window's own controls (MainLayout) that the features work with, each member named after its
// control. Resolved once by FormContext; a feature's own frames have structs of their own.

// What the first paint shows (the menu, the status area, the banner) and the frames of the other
// screens, which are built hidden: these exist as soon as the window's controls are made.
struct MainControls {
    // The main menu.
    QGroupBox* fraMenu;
    QAbstractButton* cmdSizeOfSet;
    QAbstractButton* cmdSelectFile;
    QAbstractButton* cmdScroll;
    QAbstractButton* cmdRunASet;
    QAbstractButton* cmdHangman;
    QAbstractButton* cmdPrint;
    QAbstractButton* cmdCloseScroll;
    QAbstractButton* cmdExit;
    QAbstractButton* cmdLaunchDictionary;

    // The status area.
    QLabel* lblActiveFile;
    QLabel* Label1;
    QLabel* Label11;
    QLabel* Label3;
    QLabel* lblRecordsInFile;
    QLabel* Label10;
    QLabel* lblEntriesLeftInDatabase;
    QLabel* Label4;
    QLabel* lblRecordsInPuz;
    QLabel* lblR1;
    QLabel* lblWrongSign;
    QLabel* lblNumberWrong;
    QLabel* LblSessScore;
    QAbstractButton* cmdResetRS;
    QLabel* Label8;
    QLabel* lblStatus;

    // The frames of the other screens.
    QGroupBox* fraGetPuzSize;
    QGroupBox* Frame1;
    QGroupBox* fraEditFrame;
    QGroupBox* frFind;
    QGroupBox* fraPartsOfSpeech;
    QGroupBox* fraMyMsgBox;
    QGroupBox* fraMyInput;
    QGroupBox* fraPrintOptions;

    // The eight buttons MenuStates turns on and off, in the order of MenuStates::kButtons.
    std::array<QAbstractButton*, 8> menuButtons() const {
        return {cmdSizeOfSet, cmdSelectFile, cmdScroll, cmdRunASet, cmdHangman, cmdPrint, cmdCloseScroll, cmdExit};
    }

    static MainControls resolve(const ControlTable::Handles& from);
};

// The controls of the entry, held back until the first paint (see FormContext): its boxes and their
// labels, the buttons of add and edit mode, the wrong answer with its sign, and "Main Menu" of the
// practice screen.
struct EntryControls {
    QLabel* lblKeyWord;
    QLabel* Label12;
    QLabel* lblTranslation1;
    QLabel* lblTranslation2;
    QLineEdit* txtL1;
    QLineEdit* txtPartOfSpeech;
    QLineEdit* txtL21;
    QLineEdit* txtL22;
    QLineEdit* txtL1Example;
    QLineEdit* txtL2Example;
    QAbstractButton* cmdUpdate;
    QAbstractButton* cmdCorrectRecord;
    QAbstractButton* cmdCancelNew;
    QLabel* lblYouEnteredSign;
    QLineEdit* txtWrongAnswer;
    QAbstractButton* cmdGoToMainMenu;

    // The six boxes that show and feed a record, in the order of MainLayout::kEntryBoxes.
    std::array<QLineEdit*, 6> boxes() const {
        return {txtL1, txtL21, txtL22, txtL1Example, txtL2Example, txtPartOfSpeech};
    }
    // The same boxes in the order an entry is typed, then the buttons of add and edit mode (each mode
    // shows its own), which the tab order follows whatever sits between them: Tab from the last box
    // reaches the action the screen is for, never another button that Enter would press.
    std::array<QWidget*, 9> typingOrder() const {
        return {txtL1,        txtPartOfSpeech, txtL21,       txtL22,          txtL1Example,
                txtL2Example, cmdUpdate,       cmdCancelNew, cmdCorrectRecord};
    }

    static EntryControls resolve(const ControlTable::Handles& from);
};
