// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormContext.h"

#include "form/MainLayout.h"

#include <QLineEdit>

FormContext::FormContext(QWidget& window, const Services& services)
    : window_(window), services_(services), wait_(new PanelWait(state_, &window)) {}

SharedCommands& FormContext::commands() const {
    Q_ASSERT_X(commands_, "FormContext::commands", "no commands set");
    return *commands_;
}

void FormContext::whenBuilt(std::function<void()> wire) {
    if (heldBack_.empty())
        wire();
    else
        whenBuilt_.push_back(std::move(wire));
}

void FormContext::finishBuilding() {
    if (heldBack_.empty())
        return;
    ControlTable::buildHeldBack(&window_, heldBack_, &controls_);
    // Taken first: wiring may ask for controls, which must not run it again.
    const std::vector<std::function<void()>> wiring = std::move(whenBuilt_);
    whenBuilt_.clear();
    for (const auto& wire : wiring) wire();
}

void FormContext::addSpoken(QWidget* window, Spoken spoken) {
    spoken_.emplace_back(window, std::move(spoken));
}

std::optional<QList<Speaker::Text>> FormContext::spokenIn(const QWidget* window) const {
    for (const auto& [owner, spoken] : spoken_) {
        if (!owner || owner != window)
            continue;
        if (std::optional<QList<Speaker::Text>> texts = spoken())
            return texts;
    }
    return std::nullopt;
}

void FormContext::setEntryBoxesLocked(bool locked) {
    for (const char* name : MainLayout::kEntryBoxes) control<QLineEdit>(name)->setReadOnly(locked);
}
