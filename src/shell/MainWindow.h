#pragma once

#include "platform/Services.h"
#include "shell/AppState.h"
#include "ui/ControlTable.h"

#include <QString>
#include <QWidget>

class Shell;
class FileSelection;
class Browser;
class Practice;
class Hangman;
class Printing;
class FileUtilities;

// The main window, Form1: it owns the program's state, the platform services and one controller per
// subsystem (each a child QObject). Every control is created from a table with its name as objectName.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up procedure: runs the load handler, shows the window and focuses the set-size OK.
    void start();

    AppState& state() { return state_; }
    const Services& services() const { return services_; }

    // Creates controls from a table on this window (the subsystems add their frames this way).
    void buildControls(std::span<const ControlTable::Row> rows) { ControlTable::build(this, rows, &controls_); }

    // A control of this window by name; it must exist.
    template <class T = QWidget>
    T* control(const char* name) const {
        T* w = qobject_cast<T*>(controls_.find(name));
        if (!w)
            w = findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT_X(w, "MainWindow::control", name);
        return w;
    }

    Shell& shell() { return *shell_; }
    FileSelection& files() { return *files_; }
    Browser& browser() { return *browser_; }
    Practice& practice() { return *practice_; }
    Hangman& hangman() { return *hangman_; }
    Printing& printing() { return *printing_; }
    FileUtilities& fileUtilities() { return *fileUtilities_; }

signals:
    // "E&xit" confirmed: the program ends at once, without close handlers.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Every control made from a table lives as long as the window, so the index never dangles.
    ControlTable::Index controls_;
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
