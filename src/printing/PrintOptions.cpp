// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintOptions.h"

#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "form/PanelWait.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>

namespace {

using ControlTable::Kind;
using ControlTable::Row;
constexpr ControlTable::Font Times975{"Times New Roman", 9.75, false};
constexpr ControlTable::Font Times975Bold{"Times New Roman", 9.75, true};

// clang-format off
const Row kPrintOptionsControls[] = {
    {.kind = Kind::CheckBox, .name = "chkWordsOnly", .parent = "fraPrintOptions", .caption = "Print words only", .x = 360, .y = 360, .width = 2055, .height = 330, .font = Times975, .flags = ControlTable::Checked},
    {.kind = Kind::CheckBox, .name = "chkWordsAndExamples", .parent = "fraPrintOptions", .caption = "Print words && examples", .x = 360, .y = 720, .width = 2295, .height = 330, .font = Times975},
    {.kind = Kind::Line, .name = "linPrintOptionsTop", .parent = "fraPrintOptions", .x = 720, .y = 1200, .width = 1680, .height = 1200},
    {.kind = Kind::Label, .name = "Label26", .parent = "fraPrintOptions", .caption = "Verify that printer is ready", .x = 240, .y = 1320, .width = 2415, .height = 495, .font = Times975Bold},
    {.kind = Kind::Line, .name = "linPrintOptionsBottom", .parent = "fraPrintOptions", .x = 720, .y = 1680, .width = 1680, .height = 1680},
    {.kind = Kind::CheckBox, .name = "chkAlphabetic", .parent = "fraPrintOptions", .caption = "Alphabetic order", .x = 360, .y = 1920, .width = 2055, .height = 330, .font = Times975, .flags = ControlTable::Checked},
    {.kind = Kind::CheckBox, .name = "chkRecordOrder", .parent = "fraPrintOptions", .caption = "Record No. order", .x = 360, .y = 2280, .width = 2055, .height = 330, .font = Times975},
    {.kind = Kind::Button, .name = "cmdPrintOptionsOK", .parent = "fraPrintOptions", .caption = "&OK", .x = 360, .y = 2760, .width = 735, .height = 375, .font = Times975Bold},
    {.kind = Kind::Button, .name = "cmdPrintOptionCancel", .parent = "fraPrintOptions", .caption = "Cancel", .x = 1680, .y = 2760, .width = 735, .height = 375, .font = Times975Bold},
};
// clang-format on

}  // namespace

PrintOptionsPanel PrintOptionsPanel::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, chkWordsOnly),      PALABRIX_TAKE(from, chkWordsAndExamples),
        PALABRIX_TAKE(from, chkAlphabetic),     PALABRIX_TAKE(from, chkRecordOrder),
        PALABRIX_TAKE(from, cmdPrintOptionsOK), PALABRIX_TAKE(from, cmdPrintOptionCancel),
    };
}

PrintOptions::PrintOptions(FormContext& form)
    : QObject(&form.window()), form_(form), panel_(form, &PrintOptionsPanel::resolve) {
    form.buildControls(kPrintOptionsControls);
    form.whenBuilt([this] {
        const PrintOptionsPanel& p = *panel_;
        for (QCheckBox* box : {p.chkWordsOnly, p.chkWordsAndExamples, p.chkAlphabetic, p.chkRecordOrder}) {
            box->installEventFilter(this);
            // The keyboard (space) toggles through click(); the mouse never gets that far.
            connect(box, &QAbstractButton::clicked, this, [this, box] { select(box); });
        }
        connect(p.cmdPrintOptionsOK, &QAbstractButton::clicked, this, &PrintOptions::ok);
        connect(p.cmdPrintOptionCancel, &QAbstractButton::clicked, this, &PrintOptions::cancel);
    });
}

bool PrintOptions::ask() {
    QWidget* panel = form_.main().fraPrintOptions;
    panel->show();
    panel->raise();
    panel_->cmdPrintOptionsOK->setFocus();
    const PanelWait::Outcome outcome = form_.panelWait().wait();
    // "Main Menu" ends the wait without the panel's buttons.
    panel->hide();
    return outcome == PanelWait::Outcome::Confirmed;
}

bool PrintOptions::wordsOnly() const {
    return panel_->chkWordsOnly->isChecked();
}

bool PrintOptions::alphabetic() const {
    return panel_->chkAlphabetic->isChecked();
}

bool PrintOptions::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QCheckBox*>(watched);
    if (!box)
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Any button: the partner goes off at once, the box itself on at the release. The toolkit's own
            // toggle never sees the click, so it cannot turn a checked box off.
            if (!box->isEnabled())
                return true;
            pressed_ = box;
            box->setFocus(Qt::MouseFocusReason);
            partner(box)->setChecked(false);
            return true;
        case QEvent::MouseButtonRelease:
            // Over the box or dragged away from it, the pressed box ends checked.
            if (pressed_ == box)
                select(box);
            pressed_ = nullptr;
            return true;
        default:
            return false;
    }
}

void PrintOptions::select(QCheckBox* box) {
    box->setChecked(true);
    partner(box)->setChecked(false);
}

QCheckBox* PrintOptions::partner(QCheckBox* box) const {
    const PrintOptionsPanel& p = *panel_;
    if (box == p.chkWordsOnly)
        return p.chkWordsAndExamples;
    if (box == p.chkWordsAndExamples)
        return p.chkWordsOnly;
    if (box == p.chkAlphabetic)
        return p.chkRecordOrder;
    return p.chkAlphabetic;
}

void PrintOptions::ok() {
    form_.panelWait().end(PanelWait::Outcome::Confirmed);
    endPanel();
}

void PrintOptions::cancel() {
    form_.panelWait().end(PanelWait::Outcome::Cancelled);
    endPanel();
}

void PrintOptions::endPanel() {
    MenuStates::apply(form_, MenuStates::Event::PrintOptionsEnded);
    form_.main().fraPrintOptions->hide();
}
