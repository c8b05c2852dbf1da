// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/PanelWait.h"

#include "core/AppState.h"

#include <QEventLoop>

PanelWait::PanelWait(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

PanelWait::Outcome PanelWait::wait() {
    QEventLoop loop;
    loop_ = &loop;
    state_.WaitEnded = false;
    // A loop ended from outside (the application quitting) counts as abandoned, so no caller goes on
    // asking while every further wait would return at once.
    outcome_ = Outcome::Abandoned;
    loop.exec();
    loop_ = nullptr;
    return outcome_;
}

void PanelWait::end(Outcome outcome) {
    state_.WaitEnded = true;
    if (!loop_)
        return;
    outcome_ = outcome;
    loop_->quit();
}
