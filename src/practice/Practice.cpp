#include "practice/Practice.h"

#include "practice/PanelWait.h"
#include "shell/MainWindow.h"
#include "shell/MenuStates.h"
#include "ui/ControlTable.h"
#include "vocabfile/ActiveFile.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace {

using ControlTable::Kind;
using ControlTable::Spec;
using namespace ControlTable;

// clang-format off
const Spec kSetSizeControls[] = {
    {.kind = Kind::MultiLineText, .name = "txtInstructions", .parent = "fraGetPuzSize",
     .caption = "Instructions:\r\n1.  Select Size of Set (Below)\r\n2.  Select File (Main Menu)\r\n3.  Select Manage, Play or \r\n     Hangman (Main Menu)\r\n",
     .x = 120, .y = 360, .width = 2655, .height = 1455, .font = {"MS Sans Serif", 8.25, true}, .flags = Locked | NoBorder},
    {.kind = Kind::Line, .name = "Line1", .parent = "fraGetPuzSize", .x = 120, .y = 1920, .width = 2775, .height = 1920},
    {.kind = Kind::Label, .name = "Label9", .parent = "fraGetPuzSize", .caption = "Select Size of Set", .x = 240, .y = 2040, .width = 2415, .height = 255, .font = MsSansSerif825},
    {.kind = Kind::Option, .name = "optFive", .parent = "fraGetPuzSize", .caption = "  5  (Best for learning)", .x = 240, .y = 2340, .width = 2535, .height = 255, .font = MsSansSerif825, .flags = Checked},
    {.kind = Kind::Option, .name = "OptTwenty", .parent = "fraGetPuzSize", .caption = "20  (Best for review)", .x = 240, .y = 2640, .width = 2535, .height = 255, .font = MsSansSerif825},
    {.kind = Kind::Button, .name = "cmdPuzSizeOK", .parent = "fraGetPuzSize", .caption = "OK", .x = 960, .y = 2940, .width = 975, .height = 375, .font = MsSansSerif825},
};
// clang-format on

}  // namespace

Practice::Practice(MainWindow& form) : QObject(&form), form_(form) {
    wait_ = new PanelWait(form.state(), this);
    ControlTable::build(&form, kSetSizeControls);
    connect(form.control<QAbstractButton>("cmdSizeOfSet"), &QAbstractButton::clicked, this, &Practice::sizeOfSetClicked);
    connect(form.control<QAbstractButton>("cmdPuzSizeOK"), &QAbstractButton::clicked, this, &Practice::setSizeOk);
    for (const char* option : {"optFive", "OptTwenty"})
        connect(form.control<QAbstractButton>(option), &QAbstractButton::clicked, this, &Practice::focusSetSizeOk);
}

void Practice::focusSetSizeOk() {
    form_.control("cmdPuzSizeOK")->setFocus();
}

void Practice::sizeOfSetClicked() {
    form_.control("fraGetPuzSize")->show();
    MenuStates::apply(&form_, MenuStates::Event::SizeOfSetPressed);
}

void Practice::setSizeOk() {
    AppState& s = form_.state();
    s.SetSize = form_.control<QRadioButton>("optFive")->isChecked() ? 5 : 20;
    ActiveFile::updateEffectiveSetSize(s);
    form_.control("fraGetPuzSize")->hide();
    MenuStates::apply(&form_, MenuStates::Event::SetSizeOk);
    form_.control("cmdSelectFile")->setFocus();
}

void Practice::resetSessionScore() {
    AppState& s = form_.state();
    s.SessionRight = 0;
    s.SessionWrong = 0;
    s.SessionScore = 0.0;
}

void Practice::abandonWait() {
    if (wait_->waiting())
        wait_->end(PanelWait::Outcome::Abandoned);
}
