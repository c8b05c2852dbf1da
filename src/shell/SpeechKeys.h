// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class FormContext;
class QWidget;
class VoicesWindow;

// The speech key of every window (SayIt::kKey, F8): alone it says what the active window's screen has
// on display, with Shift slowly, with Ctrl it opens the Voices window. Seen before any control, since a
// text box would take the key for itself. Also where the speaker's one sentence about what to install
// goes: a message box.
class SpeechKeys final : public QObject {
public:
    // Goes with `mainWindow`; does nothing without a speaker among the form's services.
    SpeechKeys(FormContext& form, QWidget* mainWindow);
    ~SpeechKeys() override;

    // The Voices window, opened (or brought forward) over the main window.
    VoicesWindow* openVoices();
    // The keys of the main window made last, for the help window's "Voices..." button; nullptr before.
    static SpeechKeys* current();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormContext& form_;
    QWidget* mainWindow_;
    QPointer<VoicesWindow> voices_;
};
