#include "hangman/Hangman.h"

#include "hangman/HangmanWindow.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>

Hangman::Hangman(MainWindow& form) : QObject(&form), window_(std::make_unique<HangmanWindow>(form)) {
    connect(form.control<QAbstractButton>("cmdHangman"), &QAbstractButton::clicked, this, &Hangman::open);
}

Hangman::~Hangman() = default;

void Hangman::open() {
    window_->open();
}

void Hangman::resetForNewFile() {
    window_->resetForNewFile();
}

void Hangman::setActiveFileLabel(const QString& name) {
    window_->setActiveFileLabel(name);
}
