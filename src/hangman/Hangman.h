// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class FormContext;
class HangmanWindow;

// Hangman: its window, the choice of a word and the guessing.
class Hangman final : public QObject {
public:
    explicit Hangman(FormContext& form);
    ~Hangman() override;

    // "Hangman" (cmdHangman) on the main menu.
    void open();
    // Select File: back to "Click New Word to start".
    void resetForNewFile();
    // The chooser's OK names the active file in the Hangman window too.
    void setActiveFileLabel(const QString& name);

    // The window, built the first time it is needed.
    HangmanWindow& window();
    // Whether the window is on the screen; never builds it.
    bool isOpen() const;

private:
    FormContext& form_;
    // A top-level window of its own rather than a child of the main window, so that looking up the
    // main window's controls by name never meets the Hangman window's Label1, Label8, lblActiveFile...
    // Built on first use: start-up then pays only for the main window.
    std::unique_ptr<HangmanWindow> window_;
    // What happened to the window before it was built, replayed when it is.
    bool resetPending_ = false;
    bool labelPending_ = false;
    QString pendingLabel_;
};
