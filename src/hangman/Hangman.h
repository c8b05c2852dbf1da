#pragma once

#include <QObject>
#include <QString>

#include <memory>

class MainWindow;
class HangmanWindow;

// Hangman: its window, the choice of a word and the guessing.
class Hangman final : public QObject {
public:
    explicit Hangman(MainWindow& form);
    ~Hangman() override;

    // "Hangman" (cmdHangman) on the main menu.
    void open();
    // Select File: back to "Click New Word to start".
    void resetForNewFile();
    // The chooser's OK names the active file in the Hangman window too.
    void setActiveFileLabel(const QString& name);

    HangmanWindow& window() { return *window_; }

private:
    // A top-level window of its own rather than a child of the main window, so that looking up the
    // main window's controls by name never meets the Hangman window's Label1, Label8, lblActiveFile...
    std::unique_ptr<HangmanWindow> window_;
};
