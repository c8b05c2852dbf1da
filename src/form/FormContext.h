// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppState.h"
#include "form/PanelWait.h"
#include "platform/Services.h"
#include "platform/Speaker.h"
#include "ui/ControlTable.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class SharedCommands;

// What every feature of the main window is given: the window and its controls by name, the program's
// state, the platform services, the wait of the in-window panels and the commands that more than one
// feature runs. The main window owns it and puts the features together on it.
//
// Controls that start hidden are held back until the window's first paint (see ControlTable::HeldBack):
// asking for one of them builds them all first, so nothing can reach a control that does not exist yet.
// Whatever a feature does to those controls goes into whenBuilt().
class FormContext {
public:
    FormContext(QWidget& window, const Services& services);
    FormContext(const FormContext&) = delete;
    FormContext& operator=(const FormContext&) = delete;

    // The main window, Form1.
    QWidget& window() const { return window_; }
    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    const Services& services() const { return services_; }
    PanelWait& panelWait() { return *wait_; }

    // The commands of other features, set once by whoever puts the features together.
    SharedCommands& commands() const;
    void setCommands(SharedCommands& commands) { commands_ = &commands; }

    // Creates controls from a table on the window (each feature adds its frames this way); those that
    // start hidden wait for finishBuilding().
    void buildControls(std::span<const ControlTable::Row> rows) {
        ControlTable::build(&window_, rows, &controls_, &heldBack_);
    }
    // Runs `wire` once every control exists: at once if they do, else when they are built.
    void whenBuilt(std::function<void()> wire);
    // Builds the controls still held back, then runs what waits for them. Does nothing once done.
    void finishBuilding();
    bool holdsBack() const { return !heldBack_.empty(); }

    // A control of the window by name; it must exist.
    template <class T = QWidget>
    T* control(const char* name) const {
        T* w = qobject_cast<T*>(controls_.find(name));
        if (!w && !heldBack_.empty()) {
            // Asking for a control builds the rest; the window is not otherwise changed by it.
            const_cast<FormContext*>(this)->finishBuilding();
            w = qobject_cast<T*>(controls_.find(name));
        }
        if (!w)
            w = window_.findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT_X(w, "FormContext::control", name);
        return w;
    }

    // The six boxes of an entry made read-only (browse mode, practice) or typed into (add and edit mode).
    void setEntryBoxesLocked(bool locked);

    // What the speech key says in a window. Each feature adds what its screen says there: nothing while
    // its screen is not up, an empty list while it is up with nothing to say (a question in practice
    // has no Spanish to give away). The first feature whose screen is up has the say.
    using Spoken = std::function<std::optional<QList<Speaker::Text>>()>;
    void addSpoken(QWidget* window, Spoken spoken);
    // Nothing when no feature's screen is up in `window`.
    std::optional<QList<Speaker::Text>> spokenIn(const QWidget* window) const;

private:
    QWidget& window_;
    AppState state_;
    Services services_;
    PanelWait* wait_ = nullptr;
    SharedCommands* commands_ = nullptr;
    // Every control made from a table lives as long as the window, so the index never dangles.
    ControlTable::Index controls_;
    ControlTable::HeldBack heldBack_;
    std::vector<std::function<void()>> whenBuilt_;
    // A window may go before the form does (the Hangman window is a top-level of its own).
    std::vector<std::pair<QPointer<QWidget>, Spoken>> spoken_;
};
