// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SpeechKeys.h"

#include "form/FormContext.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "platform/VoicesWindow.h"
#include "ui/SayIt.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Catches the speech key across the application and turns it into speech or the Voices window.
// Without a speaker the constructor stops before recording the object or installing the filter, so
// the key stays with the controls. Otherwise the newest object is remembered here, in a pointer
// that turns null when it is destroyed. The words to say come from the form, asked about the
// active window.
QPointer<SpeechKeys>& latest() {
    static QPointer<SpeechKeys> keys;
    return keys;
}

}  // namespace

SpeechKeys::SpeechKeys(FormContext& form, QWidget* mainWindow)
    : QObject(mainWindow), form_(form), mainWindow_(mainWindow) {
    Speaker* speaker = form.services().speaker;
    if (!speaker)
        return;
    latest() = this;
    qApp->installEventFilter(this);
    // Once, at the first request that meets it, in a box of its own: the user asked to hear something.
    speaker->setNotice([prompter = form.services().prompter](const QString& sentence) {
        prompter->message(sentence, Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Information);
    });
}

SpeechKeys::~SpeechKeys() {
    // The speaker may outlive the window and its prompter.
    if (Speaker* speaker = form_.services().speaker)
        speaker->setNotice({});
}

SpeechKeys* SpeechKeys::current() {
    return latest().data();
}

// Returns nullptr only without a speaker. Closing the window deletes it and clears voices_, so a
// later call builds a new one.
VoicesWindow* SpeechKeys::openVoices() {
    Speaker* speaker = form_.services().speaker;
    if (!speaker)
        return nullptr;
    if (!voices_) {
        voices_ = new VoicesWindow(*speaker, mainWindow_);
        voices_->setAttribute(Qt::WA_DeleteOnClose);
    }
    voices_->show();
    voices_->raise();
    voices_->activateWindow();
    return voices_;
}

bool SpeechKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != SayIt::kKey || key->isAutoRepeat())
        return false;
    // The modifiers are compared as a whole, so a keypad flag would spoil the match and is removed
    // first. Ctrl+Shift matches none of the cases and goes on to the control.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        openVoices();
        return true;
    }
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        window = static_cast<QWidget*>(watched)->window();
    // No value means the form has nothing to do with this window, and the key passes on. An empty
    // list still uses up the key, but in silence.
    const std::optional<QList<Speaker::Text>> texts = form_.spokenIn(window);
    if (!texts)
        return false;
    // The speaker needs no null test here, since the filter is installed only when there is one.
    if (!texts->isEmpty())
        form_.services().speaker->say(*texts,
                                      modifiers == Qt::ShiftModifier ? Speaker::Pace::Slow : Speaker::Pace::Normal);
    return true;
}
