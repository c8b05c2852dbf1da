// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Prompter.h"

class QWidget;
class QMessageBox;

// Prompter through QMessageBox and QInputDialog, over the active window.
class QtPrompter final : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

    // Fills a box as message() would show it; a test looks at it without showing it.
    static void setUp(QMessageBox& box, const QString& text, const QString& title, Buttons buttons, Icon icon);
    static Answer answerOf(const QMessageBox& box);
};
