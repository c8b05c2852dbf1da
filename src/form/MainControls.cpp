// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/MainControls.h"

#include "ui/ControlHandles.h"

// Gathers the main window's controls into two structs of typed handles, so features reach them as
// members instead of looking up names. The two are filled at different times: buildMainLayout()
// resolves this one straight after the table is built, while EntryControls waits for the controls
// held back until later. A control that starts held back therefore belongs in the second struct.
// Each list follows the order in which its struct declares the members, as aggregate
// initialisation needs, so a new member goes at the same place in both.
MainControls MainControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, fraMenu),
        PALABRIX_TAKE(from, cmdSizeOfSet),
        PALABRIX_TAKE(from, cmdSelectFile),
        PALABRIX_TAKE(from, cmdScroll),
        PALABRIX_TAKE(from, cmdRunASet),
        PALABRIX_TAKE(from, cmdHangman),
        PALABRIX_TAKE(from, cmdPrint),
        PALABRIX_TAKE(from, cmdCloseScroll),
        PALABRIX_TAKE(from, cmdExit),
        PALABRIX_TAKE(from, cmdLaunchDictionary),
        PALABRIX_TAKE(from, lblActiveFile),
        PALABRIX_TAKE(from, Label1),
        PALABRIX_TAKE(from, Label11),
        PALABRIX_TAKE(from, Label3),
        PALABRIX_TAKE(from, lblRecordsInFile),
        PALABRIX_TAKE(from, Label10),
        PALABRIX_TAKE(from, lblEntriesLeftInDatabase),
        PALABRIX_TAKE(from, Label4),
        PALABRIX_TAKE(from, lblRecordsInPuz),
        PALABRIX_TAKE(from, lblR1),
        PALABRIX_TAKE(from, lblWrongSign),
        PALABRIX_TAKE(from, lblNumberWrong),
        PALABRIX_TAKE(from, LblSessScore),
        PALABRIX_TAKE(from, cmdResetRS),
        PALABRIX_TAKE(from, Label8),
        PALABRIX_TAKE(from, lblStatus),
        PALABRIX_TAKE(from, fraGetPuzSize),
        PALABRIX_TAKE(from, Frame1),
        PALABRIX_TAKE(from, fraEditFrame),
        PALABRIX_TAKE(from, frFind),
        PALABRIX_TAKE(from, fraPartsOfSpeech),
        PALABRIX_TAKE(from, fraMyMsgBox),
        PALABRIX_TAKE(from, fraMyInput),
        PALABRIX_TAKE(from, fraPrintOptions),
    };
}

// Runs through resolveWhenBuilt(), ahead of the wiring queued in whenBuilt(). FormContext::entry()
// finishes the building first, so its callers don't meet the null handles the struct starts with.
// Tab order doesn't depend on this list, since boxes() and typingOrder() name their members.
EntryControls EntryControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, lblKeyWord),      PALABRIX_TAKE(from, Label12),
        PALABRIX_TAKE(from, lblTranslation1), PALABRIX_TAKE(from, lblTranslation2),
        PALABRIX_TAKE(from, txtL1),           PALABRIX_TAKE(from, txtPartOfSpeech),
        PALABRIX_TAKE(from, txtL21),          PALABRIX_TAKE(from, txtL22),
        PALABRIX_TAKE(from, txtL1Example),    PALABRIX_TAKE(from, txtL2Example),
        PALABRIX_TAKE(from, cmdUpdate),       PALABRIX_TAKE(from, cmdCorrectRecord),
        PALABRIX_TAKE(from, cmdCancelNew),    PALABRIX_TAKE(from, lblYouEnteredSign),
        PALABRIX_TAKE(from, txtWrongAnswer),  PALABRIX_TAKE(from, cmdGoToMainMenu),
    };
}
