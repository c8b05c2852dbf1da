// SPDX-License-Identifier: GPL-3.0-or-later
#include "hangman/Hangman.h"

#include "form/FormContext.h"
#include "hangman/HangmanWindow.h"

#include <QAbstractButton>

Hangman::Hangman(FormContext& form) : QObject(&form.window()), form_(form) {
    connect(form.main().cmdHangman, &QAbstractButton::clicked, this, &Hangman::open);
}

Hangman::~Hangman() = default;

HangmanWindow& Hangman::window() {
    if (!window_) {
        window_ = std::make_unique<HangmanWindow>(form_);
        if (resetPending_)
            window_->resetForNewFile();
        if (labelPending_)
            window_->setActiveFileLabel(pendingLabel_);
        pendingLabel_.clear();
    }
    return *window_;
}

bool Hangman::isOpen() const {
    return window_ && window_->isVisible();
}

void Hangman::open() {
    window().open();
}

void Hangman::resetForNewFile() {
    if (window_)
        window_->resetForNewFile();
    else
        resetPending_ = true;
}

void Hangman::setActiveFileLabel(const QString& name) {
    if (window_) {
        window_->setActiveFileLabel(name);
    } else {
        labelPending_ = true;
        pendingLabel_ = name;
    }
}
