// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QEventLoop;
struct AppState;

// The wait of the in-window panels: a nested event loop that sleeps until an event comes, ended by a
// panel's Ok (confirmed), a Cancel (cancelled) or "Main Menu" (abandoned). WaitEnded mirrors it.
class PanelWait final : public QObject {
public:
    enum class Outcome { Confirmed, Cancelled, Abandoned };

    PanelWait(AppState& state, QObject* parent);

    // Clears WaitEnded and waits until end() is called.
    Outcome wait();
    // Sets WaitEnded and ends a pending wait with `outcome`; without a pending wait only sets the flag.
    void end(Outcome outcome);
    bool waiting() const { return loop_ != nullptr; }

private:
    AppState& state_;
    QEventLoop* loop_ = nullptr;
    Outcome outcome_ = Outcome::Confirmed;
};
