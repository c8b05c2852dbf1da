// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/MainLayout.h"

#include "ui/Placement.h"

namespace {

using ControlTable::Font;
using ControlTable::Kind;
using ControlTable::Row;
using namespace ControlTable;  // flags

// Lays out the main window as a constant table, one row per control, and gives the window its
// starting place. controls() hands the rows out and nothing here creates a widget, so a change of
// position, caption, font or starting state is a change of data. Controls are known by name:
// parent and labelledBy name other rows, and MainLayout.h and MenuStates.h list some of the same
// names, so a row renamed here has to be renamed there too. Rows that start hidden may overlap
// others, as cmdUpdate and cmdCorrectRecord do, so check which ones can be on screen together
// before showing another.
constexpr Font Sans = MsSansSerif825;
// A font is written as face, size in points and bold. One row uses this one, lblActiveFile, whose
// text sits in a bordered box 255 high, so a larger size needs a taller row as well. Rows that
// leave out .font, such as fraEditFrame and frFind, get whatever Row gives by default; where that
// does not suit, the row has to name a font, as fraMyInput does.
constexpr Font Times975{"Times New Roman", 9.75, false};
// The bold variant is for the titles of fraMenu and Frame1, the two title lines Label1 and
// Label11, and cmdLaunchDictionary. Qt hands a parent's font down to children that have none of
// their own; the buttons inside fraMenu each name Sans, which keeps the frame's bold face on its
// title alone.
constexpr Font Times975Bold{"Times New Roman", 9.75, true};
// The window's own 14.25 point face is too tall for the entry boxes' heights.
constexpr Font EntryFont{"Times New Roman", 12, true};

// clang-format off
const Row kControls[] = {
    // The main menu.
    {.kind = Kind::Frame, .name = "fraMenu", .caption = "Main Menu", .x = 120, .y = 240, .width = 1215, .height = 4455, .font = Times975Bold},
    {.kind = Kind::Button, .name = "cmdSizeOfSet", .parent = "fraMenu", .caption = "Size of Set", .x = 120, .y = 240, .width = 975, .height = 495, .font = Sans},
    {.kind = Kind::Button, .name = "cmdSelectFile", .parent = "fraMenu", .caption = "Select File", .x = 120, .y = 720, .width = 975, .height = 495, .font = Sans, .tooltip = "Select a *.VDB file", .enabled = false},
    {.kind = Kind::Button, .name = "cmdScroll", .parent = "fraMenu", .caption = "Manage File", .x = 120, .y = 1200, .width = 975, .height = 495, .font = Sans, .tooltip = "Browse and edit files", .enabled = false},
    {.kind = Kind::Button, .name = "cmdRunASet", .parent = "fraMenu", .caption = "&Play a Set", .x = 120, .y = 1680, .width = 975, .height = 495, .font = Sans, .tooltip = "Learn or review words", .enabled = false},
    {.kind = Kind::Button, .name = "cmdHangman", .parent = "fraMenu", .caption = "Hangman", .x = 120, .y = 2160, .width = 975, .height = 495, .font = Sans, .tooltip = "Learn or review words", .enabled = false},
    {.kind = Kind::Button, .name = "cmdPrint", .parent = "fraMenu", .caption = "Print File", .x = 120, .y = 2640, .width = 975, .height = 525, .font = Sans, .enabled = false},
    {.kind = Kind::Button, .name = "cmdCloseScroll", .parent = "fraMenu", .caption = "Return to Main Menu", .x = 120, .y = 3360, .width = 975, .height = 495, .font = Sans, .enabled = false, .flags = WordWrap},
    {.kind = Kind::Button, .name = "cmdExit", .parent = "fraMenu", .caption = "E&xit", .x = 120, .y = 3840, .width = 975, .height = 495, .font = Sans},

    // Other buttons of the shell.
    {.kind = Kind::Button, .name = "cmdGoToMainMenu", .caption = "Main Menu", .x = 240, .y = 4800, .width = 975, .height = 495, .font = Sans, .visible = false},
    {.kind = Kind::Button, .name = "cmdLaunchDictionary", .caption = "Dictionary", .x = 1320, .y = 4800, .width = 1215, .height = 495, .font = Times975Bold, .tooltip = "Launches your dictionary.  See readme files"},
    {.kind = Kind::Button, .name = "cmdLoadFile", .caption = "Load File", .x = 1320, .y = 5040, .width = 1215, .height = 495, .font = Sans, .visible = false, .enabled = false},

    // The status area.
    {.kind = Kind::Label, .name = "Label6", .caption = "Active File", .x = 2280, .y = 0, .width = 1035, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblActiveFile", .caption = "None Selected", .x = 3360, .y = 0, .width = 1935, .height = 255, .font = Times975, .flags = Bordered | Centred, .labelledBy = "Label6"},
    {.kind = Kind::Label, .name = "Label1", .x = 3360, .y = 360, .width = 2295, .height = 255, .font = Times975Bold, .tooltip = "To set: click show first then show previous", .accessibleName = "File title"},
    {.kind = Kind::Label, .name = "Label11", .x = 3360, .y = 600, .width = 2295, .height = 255, .font = Times975Bold, .accessibleName = "Second title line"},
    {.kind = Kind::Label, .name = "Label3", .caption = "Total Entries in DataBase", .x = 5880, .y = 0, .width = 1995, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblRecordsInFile", .caption = "***", .x = 7920, .y = 0, .width = 735, .height = 255, .font = Sans, .flags = Centred, .labelledBy = "Label3"},
    {.kind = Kind::Label, .name = "Label10", .caption = "Remaining Entries", .x = 6420, .y = 240, .width = 1455, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblEntriesLeftInDatabase", .caption = "***", .x = 7920, .y = 240, .width = 735, .height = 255, .font = Sans, .flags = Centred, .labelledBy = "Label10"},
    {.kind = Kind::Label, .name = "Label4", .caption = "Remaining Entries  in Set", .x = 5880, .y = 480, .width = 1995, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblRecordsInPuz", .caption = "***", .x = 7920, .y = 480, .width = 735, .height = 255, .font = Sans, .flags = Centred, .labelledBy = "Label4"},
    {.kind = Kind::Label, .name = "lblCurrentRecord", .caption = "Current Record Number", .x = 6000, .y = 720, .width = 1785, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblR1", .caption = "***", .x = 7800, .y = 720, .width = 735, .height = 255, .font = Sans, .flags = Bordered | Centred, .labelledBy = "lblCurrentRecord"},
    {.kind = Kind::Label, .name = "lblWrongSign", .caption = "Number Wrong this set", .x = 6000, .y = 960, .width = 1785, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblNumberWrong", .caption = "***", .x = 7800, .y = 960, .width = 735, .height = 255, .font = Sans, .flags = Centred, .labelledBy = "lblWrongSign"},
    {.kind = Kind::Label, .name = "lblSessScoreSign", .caption = "Session Score", .x = 6360, .y = 1320, .width = 1395, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "LblSessScore", .caption = "0", .x = 7800, .y = 1200, .width = 735, .height = 375, .font = {"MS Sans Serif", 13.5, false}, .flags = Bordered | Centred, .labelledBy = "lblSessScoreSign"},

    // The banner.
    {.kind = Kind::Label, .name = "Label8", .caption = "Palabrix...", .x = 120, .y = 5400, .width = 5295, .height = 900, .font = {"Arial", 36, true}},
    // A line under the banner that says what a step did where nothing else shows it.
    {.kind = Kind::Label, .name = "lblStatus", .x = 120, .y = 6420, .width = 8400, .height = 255, .font = Sans, .accessibleName = "Status"},

    // The frames of the other screens, where start-up leaves them.
    {.kind = Kind::Frame, .name = "fraGetPuzSize", .caption = "Palabrix", .x = 2520, .y = 960, .width = 2895, .height = 3375},
    {.kind = Kind::Button, .name = "cmdResetRS", .caption = "&Reset Session Score", .x = 7320, .y = 1680, .width = 1215, .height = 495, .font = Sans, .tooltip = "Set score to zero"},
    {.kind = Kind::Frame, .name = "Frame1", .caption = "Browser", .x = 1320, .y = 240, .width = 1215, .height = 4455, .font = Times975Bold, .visible = false},
    {.kind = Kind::Frame, .name = "fraEditFrame", .caption = "Edit Options", .x = 2640, .y = 4560, .width = 3135, .height = 855, .visible = false},
    {.kind = Kind::Frame, .name = "frFind", .caption = "Find ", .x = 6120, .y = 2280, .width = 2415, .height = 4095, .visible = false},
    {.kind = Kind::Frame, .name = "fraPartsOfSpeech", .caption = "Parts of Speech", .x = 6120, .y = 2280, .width = 2415, .height = 3975, .visible = false},
    {.kind = Kind::Frame, .name = "fraMyMsgBox", .caption = "Title", .x = 6000, .y = 1920, .width = 1335, .height = 1575, .visible = false},
    // The window's 14.25-point font would cut "Enter Your Translation" off at the frame's width.
    {.kind = Kind::Frame, .name = "fraMyInput", .caption = "Palabrix", .x = 3360, .y = 840, .width = 2655, .height = 2535, .font = {"Times New Roman", 12, true}, .visible = false},
    {.kind = Kind::Frame, .name = "fraPrintOptions", .caption = "Printing Options", .x = 3740, .y = 1800, .width = 2895, .height = 3325, .font = {"Times New Roman", 12, false}, .visible = false},

    // The entry boxes and their labels.
    {.kind = Kind::Label, .name = "lblKeyWord", .caption = "Key Word", .x = 2640, .y = 1200, .width = 795, .height = 255, .font = Sans, .visible = false},
    {.kind = Kind::Label, .name = "Label12", .caption = "Part of Speech", .x = 2520, .y = 1680, .width = 915, .height = 390, .font = Sans, .visible = false, .flags = WordWrap},
    {.kind = Kind::Label, .name = "lblTranslation1", .caption = "Meaning 1", .x = 2640, .y = 2160, .width = 795, .height = 255, .font = Sans, .visible = false},
    {.kind = Kind::Label, .name = "lblTranslation2", .caption = "meaning 2", .x = 2640, .y = 2520, .width = 795, .height = 255, .font = Sans, .visible = false},
    {.kind = Kind::TextBox, .name = "txtL1", .x = 3480, .y = 1080, .width = 2535, .height = 360, .font = EntryFont, .visible = false, .flags = Locked, .maxLength = 20, .accessibleName = "Key Word"},
    {.kind = Kind::TextBox, .name = "txtPartOfSpeech", .x = 3480, .y = 1560, .width = 615, .height = 360, .font = EntryFont, .visible = false, .flags = Locked, .accessibleName = "Part of Speech"},
    {.kind = Kind::TextBox, .name = "txtL21", .x = 3480, .y = 2040, .width = 2535, .height = 360, .font = EntryFont, .visible = false, .flags = Locked, .maxLength = 20, .accessibleName = "Meaning 1"},
    {.kind = Kind::TextBox, .name = "txtL22", .x = 3480, .y = 2400, .width = 2535, .height = 360, .font = EntryFont, .visible = false, .flags = Locked, .maxLength = 20, .accessibleName = "Meaning 2"},
    {.kind = Kind::TextBox, .name = "txtL1Example", .caption = "Example 1", .x = 2880, .y = 3600, .width = 3135, .height = 375, .font = EntryFont, .visible = false, .flags = Locked, .maxLength = 30, .accessibleName = "Example 1"},
    {.kind = Kind::TextBox, .name = "txtL2Example", .caption = "Example 2", .x = 2880, .y = 3960, .width = 3135, .height = 375, .font = EntryFont, .visible = false, .flags = Locked, .maxLength = 30, .accessibleName = "Example 2"},
    {.kind = Kind::Button, .name = "cmdUpdate", .caption = "Finish Add", .x = 3480, .y = 3000, .width = 1095, .height = 375, .font = Sans, .visible = false},
    {.kind = Kind::Button, .name = "cmdCorrectRecord", .caption = "Confirm Edit", .x = 4080, .y = 3000, .width = 1095, .height = 375, .font = Sans, .visible = false},
    {.kind = Kind::Button, .name = "cmdCancelNew", .caption = "Cancel ", .x = 4680, .y = 3000, .width = 1095, .height = 375, .font = Sans, .visible = false},
    {.kind = Kind::Label, .name = "lblYouEnteredSign", .caption = "You entered", .x = 2520, .y = 3000, .width = 915, .height = 255, .font = Sans, .visible = false},
    {.kind = Kind::TextBox, .name = "txtWrongAnswer", .x = 3480, .y = 3000, .width = 2535, .height = 360, .font = EntryFont, .visible = false, .flags = Locked, .accessibleName = "You entered"},
};
// clang-format on

}  // namespace

namespace MainLayout {

// The view points into an array with static storage, so it stays valid for the whole run, nobody
// has to free it, and the rows cannot be changed through it. The starting states in the menu rows
// agree with the StartUp row in MenuStates.cpp: cmdSizeOfSet and cmdExit start enabled and the six
// buttons between them start disabled. Change both places together, or the menu will look
// different before and after that event is applied.
std::span<const ControlTable::Row> controls() {
    // The span takes its length from the array, so adding or removing a row needs no count
    // changed. A new row must give its members in the order Row declares them, because C++20
    // rejects designators out of order: .visible comes before .enabled, and .flags before
    // .maxLength. Positions of rows with a parent fit the parent's own box: cmdExit ends at 3840 +
    // 495 = 4335, inside the 4455 height of fraMenu.
    return kControls;
}

// Kept beside the table because the window's size and the rows' positions have to change together;
// nothing computes one from the other, so a control moved outwards does not make the window grow.
void place(QWidget* window) {
    // The last two numbers leave room for the outermost rows. lblStatus, the lowest one, ends at
    // 6420 + 255 = 6675 of 6900, and it reaches 120 + 8400 = 8520 of 8640 across. That leaves 225
    // below it, too little for another line with the same spacing, so a further row at the bottom
    // needs a larger height here.
    placeWindow(window, 0, 525, 8640, 6900);
}

}  // namespace MainLayout
