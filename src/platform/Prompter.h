// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Message boxes and input boxes. A box that names no title carries the application title.
class Prompter {
public:
    enum class Buttons { Ok, OkCancel, YesNo, RetryCancel, CancelTryAgainContinue };
    enum class Icon { None, Question, Information, Exclamation };
    enum class Answer { Ok, Cancel, Yes, No, Retry, TryAgain, Continue };

    static QString applicationTitle() { return QStringLiteral("PALABRIX"); }

    virtual ~Prompter() = default;
    virtual Answer message(const QString& text, const QString& title = applicationTitle(),
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
    // The text typed, or nothing when the box was cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = applicationTitle(),
                                         const QString& defaultText = QString()) = 0;
};
