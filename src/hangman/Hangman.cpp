#include "hangman/Hangman.h"

#include "shell/MainWindow.h"

Hangman::Hangman(MainWindow& form) : QObject(&form), form_(form) {}

void Hangman::resetForNewFile() {}

void Hangman::setActiveFileLabel(const QString&) {}
