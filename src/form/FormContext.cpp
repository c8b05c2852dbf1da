// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormContext.h"

#include "form/MainLayout.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

FormContext::FormContext(QWidget& window, const Services& services)
    : window_(window), services_(services), wait_(new PanelWait(state_, &window)) {}

SharedCommands& FormContext::commands() const {
    Q_ASSERT_X(commands_, "FormContext::commands", "no commands set");
    return *commands_;
}

void FormContext::buildMainLayout() {
    buildControls(MainLayout::controls());
    main_ = MainControls::resolve(handles());
    resolveWhenBuilt([this](const ControlTable::Handles& from) { entry_ = EntryControls::resolve(from); });
}

void FormContext::resolveWhenBuilt(std::function<void(const ControlTable::Handles&)> resolve) {
    if (heldBack_.empty())
        resolve(handles());
    else
        resolvers_.push_back(std::move(resolve));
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
    const ControlTable::Handles from = handles();
    for (const auto& resolve : std::exchange(resolvers_, {})) resolve(from);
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

void FormContext::showStatus(const QString& text) {
    main_.lblStatus->setText(text);
}

void FormContext::setEntryBoxesLocked(bool locked) {
    for (QLineEdit* box : entry().boxes()) box->setReadOnly(locked);
}
