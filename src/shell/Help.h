// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextBrowser;

// A short help of our own, opened by F1 in any window of the program, over the window that has the
// keyboard (a modal one included, so that it can be read and scrolled there).
class HelpWindow final : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent);

    // F1 anywhere in the application opens the help; `fallback` is its parent where no window is active.
    static void installKey(QWidget* fallback);
    // Opens the help over `over` (or brings it forward there) and returns it.
    static HelpWindow* open(QWidget* over);
    // The help window open now, or nullptr.
    static HelpWindow* current();

    QTextBrowser* text() const { return text_; }

private:
    QTextBrowser* text_;
};

// The program's icon, from the SVG it is installed with, on every window: the title bars, the task switcher.
void setProgramIcon();
