// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormContext.h"

#include "form/MainLayout.h"
#include "ui/RefusalHint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

// The status line says what the last step did, and only until the user takes the next: a click, a
// key that acts or a shortcut anywhere in the program clears it before that step runs, which then says
// its own. Moving the focus, typing into a box and modifiers alone leave it.
class StatusClearer final : public QObject {
public:
    explicit StatusClearer(QLabel* line) : QObject(line), line_(line) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Shortcut:
                clear();
                break;
            case QEvent::KeyPress:
                // Judged where it first goes: one a box leaves untaken goes on to the box's frame.
                if (const QWidget* focus = QApplication::focusWidget(); focus && receiver != focus)
                    break;
                if (acts(receiver, static_cast<QKeyEvent*>(event)))
                    clear();
                break;
            default:
                break;
        }
        return false;
    }

private:
    static bool acts(QObject* receiver, const QKeyEvent* key) {
        // Typing into a box is no step of its own: a refused key's explanation stays while the user types.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && qobject_cast<QLineEdit*>(receiver) &&
            (!key->text().isEmpty() || key->key() == Qt::Key_Backspace) && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            return false;
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
            case Qt::Key_Super_L:
            case Qt::Key_Super_R:
                return false;
            default:
                return true;
        }
    }
    void clear() {
        if (!line_->text().isEmpty())
            line_->clear();
    }

    QLabel* line_;
};

}  // namespace

FormContext::FormContext(QWidget& window, const Services& services)
    : window_(window), services_(services), wait_(new PanelWait(state_, &window)) {}

SharedCommands& FormContext::commands() const {
    Q_ASSERT_X(commands_, "FormContext::commands", "no commands set");
    return *commands_;
}

void FormContext::buildMainLayout() {
    buildControls(MainLayout::controls());
    main_ = MainControls::resolve(handles());
    new StatusClearer(main_.lblStatus);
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

void FormContext::explainRefusal(QWidget* box, const QString& why) {
    if (RefusalHint::show(box, why))
        showStatus(why);
}

void FormContext::setEntryBoxesLocked(bool locked) {
    for (QLineEdit* box : entry().boxes()) box->setReadOnly(locked);
}
