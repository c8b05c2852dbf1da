#include "ScriptedServices.h"

Prompter::Answer ScriptedPrompter::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    const Message m{text, title.isEmpty() ? applicationTitle() : title, buttons, icon};
    messages.append(m);
    if (onMessage) {
        auto hook = std::move(onMessage);
        onMessage = nullptr;
        hook(m);
    }
    if (answers.empty()) {
        ++unexpected;
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::RetryCancel: return Answer::Cancel;
        case Buttons::CancelTryAgainContinue: return Answer::Cancel;
        }
        return Answer::Ok;
    }
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title, const QString& defaultText) {
    inputBoxes.append({prompt, title.isEmpty() ? applicationTitle() : title, defaultText});
    if (inputs.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    const bool cancelled = !inputs.front().has_value();
    const QString text = cancelled ? QString() : *inputs.front();
    inputs.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const Message& m : messages)
        out.append(m.text);
    return out;
}

void ScriptedPrompter::clear() {
    messages.clear();
    inputBoxes.clear();
    answers.clear();
    inputs.clear();
    unexpected = 0;
}
