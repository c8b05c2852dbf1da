// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppState.h"
#include "form/MainControls.h"
#include "form/PanelWait.h"
#include "platform/Services.h"
#include "platform/Speaker.h"
#include "ui/ControlHandles.h"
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

// What every feature of the main window is given: the window and its controls, the program's state,
// the platform services, the wait of the in-window panels and the commands that more than one feature
// runs. The main window owns it and puts the features together on it.
//
// Controls are reached through structs of typed handles resolved once (MainControls, EntryControls and
// each feature's own, see ControlTable::Handles), never by name at a click. Controls that start hidden
// are held back until the window's first paint (see ControlTable::HeldBack): their structs are resolved
// as they are built, before whatever waits in whenBuilt(), and reaching one earlier builds them all
// first, so nothing can reach a control that does not exist yet (see HeldBackControls below).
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

    // Creates the main window's own controls (MainLayout) and resolves those the first paint shows.
    void buildMainLayout();
    // Creates controls from a table on the window (each feature adds its frames this way); those that
    // start hidden wait for finishBuilding().
    void buildControls(std::span<const ControlTable::Row> rows) {
        ControlTable::build(&window_, rows, &controls_, &heldBack_);
    }
    // The window's controls built so far, to resolve a struct of handles from.
    ControlTable::Handles handles() const { return {controls_, window_}; }
    // Runs `resolve` once every control exists, before anything that waits in whenBuilt(): at once if
    // they do, else when they are built.
    void resolveWhenBuilt(std::function<void(const ControlTable::Handles&)> resolve);
    // Runs `wire` once every control exists: at once if they do, else when they are built.
    void whenBuilt(std::function<void()> wire);
    // Builds the controls still held back, resolves their handles, then runs what waits for them. Does
    // nothing once done.
    void finishBuilding();
    bool holdsBack() const { return !heldBack_.empty(); }

    // The main window's own controls that exist from the start.
    const MainControls& main() const { return main_; }
    // The entry's controls, built first if they are still held back.
    const EntryControls& entry() {
        finishBuilding();
        return entry_;
    }

    // A control of the window by name; it must exist. For tests, which find controls by objectName: the
    // program itself uses the handles above.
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
    // Says on the window's status line what a step did that nothing else on the screen shows (a copy
    // made, a listing saved, a set over), where it costs the user nothing: no box to dismiss. A screen
    // reader hears the line's new name. The user's next click, key or shortcut clears it.
    void showStatus(const QString& text);
    // Why `box` refused a key: beside it, and on the status line, the first time since it took the focus.
    void explainRefusal(QWidget* box, const QString& why);

private:
    QWidget& window_;
    AppState state_;
    Services services_;
    PanelWait* wait_ = nullptr;
    SharedCommands* commands_ = nullptr;
    // Every control made from a table lives as long as the window, so the index never dangles.
    ControlTable::Index controls_;
    ControlTable::HeldBack heldBack_;
    MainControls main_{};
    EntryControls entry_{};
    std::vector<std::function<void(const ControlTable::Handles&)>> resolvers_;
    std::vector<std::function<void()>> whenBuilt_;
    // A window may go before the form does (the Hangman window is a top-level of its own).
    std::vector<std::pair<QPointer<QWidget>, Spoken>> spoken_;
};

// A feature's struct of handles to controls that start held back: resolved the moment they are built,
// before any wiring runs; reaching it earlier builds them first, as FormContext::entry() does.
template <class Controls>
class HeldBackControls {
public:
    HeldBackControls(FormContext& form, Controls (*resolve)(const ControlTable::Handles&)) : form_(form) {
        form.resolveWhenBuilt([this, resolve](const ControlTable::Handles& from) { controls_ = resolve(from); });
    }
    HeldBackControls(const HeldBackControls&) = delete;
    HeldBackControls& operator=(const HeldBackControls&) = delete;

    const Controls& operator*() const {
        form_.finishBuilding();
        return controls_;
    }
    const Controls* operator->() const { return &**this; }

private:
    FormContext& form_;
    Controls controls_{};
};
