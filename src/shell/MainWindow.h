// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppState.h"
#include "platform/Services.h"
#include "ui/ControlTable.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class Shell;
class FileSelection;
class Browser;
class Practice;
class Hangman;
class Printing;
class FileUtilities;

// The main window, Form1: it owns the program's state, the platform services and one controller per
// subsystem (each a child QObject). Every control is created from a table with its name as objectName.
//
// start() maps the window before it builds any control, and builds the controls that start hidden
// (the panels of the other screens) right after its first paint. A control or a subsystem asked for
// before then is built at once, so nothing can reach one that does not exist yet. Whatever a subsystem
// does to the controls that start hidden goes into whenBuilt().
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up procedure: places and shows the window, runs the load handler and focuses the set-size OK.
    void start();

    AppState& state() { return state_; }
    const Services& services() const { return services_; }

    // Creates controls from a table on this window (the subsystems add their frames this way); those that
    // start hidden wait for finishBuilding().
    void buildControls(std::span<const ControlTable::Row> rows) {
        ControlTable::build(this, rows, &controls_, &heldBack_);
    }
    // Runs `wire` once every control exists: at once if they do, else when they are built.
    void whenBuilt(std::function<void()> wire);
    // Builds the controls still held back, then runs what waits for them. Does nothing once done.
    void finishBuilding();
    bool fullyBuilt() const { return built_ && heldBack_.empty(); }

    // A control of this window by name; it must exist.
    template <class T = QWidget>
    T* control(const char* name) const {
        built();
        T* w = qobject_cast<T*>(controls_.find(name));
        if (!w && !heldBack_.empty()) {
            // Asking for a control builds the rest; the window is not otherwise changed by it.
            const_cast<MainWindow*>(this)->finishBuilding();
            w = qobject_cast<T*>(controls_.find(name));
        }
        if (!w)
            w = findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT_X(w, "MainWindow::control", name);
        return w;
    }

    Shell& shell() { return *built().shell_; }
    FileSelection& files() { return *built().files_; }
    Browser& browser() { return *built().browser_; }
    Practice& practice() { return *built().practice_; }
    Hangman& hangman() { return *built().hangman_; }
    Printing& printing() { return *built().printing_; }
    FileUtilities& fileUtilities() { return *built().fileUtilities_; }

signals:
    // "E&xit" confirmed: the program ends at once, without close handlers.
    void programEnded();
    // Once, just after the window's first paint: what start-up can leave till then waits for it.
    void firstPainted();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's controls and subsystems, made once: by start(), or by the first that is asked for.
    void build();
    MainWindow& built() const {
        auto* self = const_cast<MainWindow*>(this);
        self->build();
        return *self;
    }

    // Every control made from a table lives as long as the window, so the index never dangles.
    ControlTable::Index controls_;
    ControlTable::HeldBack heldBack_;
    std::vector<std::function<void()>> whenBuilt_;
    bool built_ = false;
    bool finishQueued_ = false;
    bool painted_ = false;
    AppState state_;
    Services services_;
    Shell* shell_ = nullptr;
    FileSelection* files_ = nullptr;
    Browser* browser_ = nullptr;
    Practice* practice_ = nullptr;
    Hangman* hangman_ = nullptr;
    Printing* printing_ = nullptr;
    FileUtilities* fileUtilities_ = nullptr;
};
