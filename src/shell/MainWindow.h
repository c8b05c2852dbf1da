// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/FormContext.h"
#include "form/SharedCommands.h"
#include "platform/Services.h"

#include <QWidget>

class ActiveFileSession;
class Browser;
class FileSelection;
class FileUtilities;
class Hangman;
class Practice;
class Printing;
class Shell;

// The main window, Form1, and where the program is put together: it owns the form that every feature
// is given (the controls, the state, the services), the active-file session and one controller per
// feature (each a child QObject), and connects what one feature tells the others. Every control is
// created from a table with its name as objectName.
//
// start() maps the window before it builds any control, and builds the controls that start hidden
// (the panels of the other screens) right after its first paint. A control or a feature asked for
// before then is built at once, so nothing can reach one that does not exist yet.
class MainWindow final : public QWidget, private SharedCommands {
    Q_OBJECT

public:
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up procedure: places and shows the window, runs the load handler and focuses the set-size OK.
    void start();

    AppState& state() { return form_.state(); }
    const Services& services() const { return form_.services(); }
    FormContext& form() { return built().form_; }

    // Builds the controls still held back, then runs what waits for them. Does nothing once done.
    void finishBuilding();
    bool fullyBuilt() const { return built_ && !form_.holdsBack(); }

    // A control of this window by name; it must exist. For tests, which find controls by objectName.
    template <class T = QWidget>
    T* control(const char* name) const {
        return built().form_.control<T>(name);
    }

    Shell& shell() { return *built().shell_; }
    ActiveFileSession& session() { return *built().session_; }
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
    // The window's controls and features, made once: by start(), or by the first that is asked for.
    void build();
    MainWindow& built() const {
        auto* self = const_cast<MainWindow*>(this);
        self->build();
        return *self;
    }

    // What one feature asks of another.
    void manageFile() override;
    void goToMainMenu() override;
    void returnToMainMenu() override;
    bool hangmanOpen() const override;

    FormContext form_;
    bool built_ = false;
    bool finishQueued_ = false;
    bool painted_ = false;
    ActiveFileSession* session_ = nullptr;
    Shell* shell_ = nullptr;
    FileSelection* files_ = nullptr;
    Browser* browser_ = nullptr;
    Practice* practice_ = nullptr;
    Hangman* hangman_ = nullptr;
    Printing* printing_ = nullptr;
    FileUtilities* fileUtilities_ = nullptr;
};
