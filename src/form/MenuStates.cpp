// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/MenuStates.h"

#include "form/FormContext.h"

#include <QAbstractButton>

namespace MenuStates {

namespace {

// Switches the eight main-menu buttons by looking an event up in a table and applying its row.
// apply() takes the row from changesFor() and matches it by position with menuButtons(), so the
// table's columns and that list must keep one order. A row holds changes, not full states: an
// unchanged button stays as earlier events left it.
constexpr Change U = Change::Unchanged;
constexpr Change E = Change::Enable;
constexpr Change D = Change::Disable;

struct Row {
    Event event;
    std::array<Change, 8> changes;  // SS SF MF PS HM PF RM EX
};

// ManageFile, for example, enables only the seventh button, cmdCloseScroll, and disables the rest;
// ReturnToMainMenu reverses all eight.
constexpr Row kTable[] = {
    {Event::StartUp, {E, D, D, D, D, D, D, E}},           {Event::SizeOfSetPressed, {U, D, U, U, U, U, U, U}},
    {Event::SetSizeOk, {E, E, U, U, U, U, U, U}},         {Event::LoadWithFile, {U, U, E, E, E, E, U, U}},
    {Event::LoadWithoutFile, {E, U, U, U, U, U, U, U}},   {Event::ManageFile, {D, D, D, D, D, D, E, D}},
    {Event::ReturnToMainMenu, {E, E, E, E, E, E, D, E}},  {Event::NewOrEditPressed, {U, U, U, U, U, U, D, U}},
    {Event::AddOrEditEnded, {U, U, U, U, U, U, E, U}},    {Event::HangmanOpened, {D, D, D, D, U, D, U, D}},
    {Event::HangmanMainMenu, {E, E, E, E, U, E, D, E}},   {Event::PrintFile, {D, D, D, D, D, D, U, D}},
    {Event::PrintOptionsEnded, {E, E, E, E, E, U, U, E}}, {Event::PrintRequestEnded, {E, E, E, E, E, E, U, E}},
};

}  // namespace

std::array<Change, 8> changesFor(Event event) {
    for (const Row& row : kTable)
        if (row.event == event)
            return row.changes;
    // An event without a row changes nothing.
    return {U, U, U, U, U, U, U, U};
}

void apply(FormContext& form, Event event) {
    const std::array<Change, 8> changes = changesFor(event);
    const std::array<QAbstractButton*, 8> buttons = form.main().menuButtons();
    // Enabling first lets the focus leave a button being disabled for one that is usable again.
    for (const Change wanted : {Change::Enable, Change::Disable})
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (changes[i] == wanted)
                buttons[i]->setEnabled(wanted == Change::Enable);
}

}  // namespace MenuStates
