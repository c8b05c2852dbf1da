// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CoreFixtures.h"
#include "ScriptedServices.h"
#include "shell/MainWindow.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class FileChooser;
class HangmanWindow;
class QLineEdit;
class Speaker;

// The window fixtures, over the core ones.
namespace Fixtures {

// Twips to pixels as the offscreen platform shows them (96 DPI: 15 twips a pixel), worked out apart
// from the program's own conversion so that a wrong conversion there cannot pass.
int pixels(int twips);
QPoint pixels(QPoint twips);
QRect pixels(int x, int y, int width, int height);

// A main window with scripted services, started, in a temporary folder that is also the working
// directory, with the set size confirmed. `speaker`, when given, is its speaker; otherwise it has none.
class Form {
public:
    explicit Form(Speaker* speaker = nullptr);
    ~Form();

    MainWindow& window() { return *window_; }
    AppState& state() { return window_->state(); }
    ScriptedServices& sv() { return services_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window_->control<T>(name);
    }

    // Writes `records` to `name` in the folder and loads it as the active file, as a chooser OK would.
    void load(const QString& name, const std::vector<VocabRecord>& records);
    // Makes `path` the active file, as the chooser's OK does (without its labels).
    void select(const QString& path, const QString& shownName = {});
    // select(), then Load File.
    bool loadPath(const QString& path, const QString& shownName = {});
    // Clicks a button of the main window by name.
    void click(const char* name);
    // Clicks `button` and, once the modal file chooser it opens is up, runs `act` on it; a chooser
    // still up afterwards is cancelled, so that a failing test cannot hang. Whether the chooser came up.
    bool clickWithChooser(const char* button, const std::function<void(FileChooser&)>& act);

    // Clicks Print File; `onPanel` runs while the request waits for the options panel and should end
    // it. A wait it leaves pending is cancelled, so a failing check cannot hang the test.
    void printFile(const std::function<void()>& onPanel);

    // Runs `check` from the event loop while a practice set waits at its first question (`atVerdict`
    // false) or at its first verdict, then abandons the set with "Main Menu". The loaded file needs
    // at least nine entries.
    void duringPractice(bool atVerdict, const std::function<void()>& check);

    // Opens the Hangman window from the main menu and waits until it is the active window.
    HangmanWindow& openHangman();

private:
    QTemporaryDir dir_;
    QString previousDir_;
    ScriptedServices services_;
    std::unique_ptr<MainWindow> window_;
};

// A text box of the main window by name.
QLineEdit* box(Form& f, const char* name);

}  // namespace Fixtures
