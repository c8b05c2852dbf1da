#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// Hangman: its window, the choice of a word and the guessing.
class Hangman final : public QObject {
public:
    explicit Hangman(MainWindow& form);

    // Select File: back to "Click New Word to start".
    void resetForNewFile();
    // The chooser's OK names the active file in the Hangman window too.
    void setActiveFileLabel(const QString& name);

private:
    MainWindow& form_;
};
