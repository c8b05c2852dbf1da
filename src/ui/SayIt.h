// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Speaker.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Hearing the Spanish: one key, the same in every window, says what the window has on display (F8;
// with Shift, slowly; with Ctrl, the Voices window opens), and every box and label that holds a text
// of an entry says it from its context menu ("Say it", "Say it slowly").
namespace SayIt {

// No other part of the program uses it: F1 is help; Tab, Enter, Space, Esc, the arrows, Alt with a
// letter and the letters themselves are taken; F4 opens a drop-down.
inline constexpr int kKey = Qt::Key_F8;

// The keys as the tooltips and the help name them.
QString hint();

using Texts = std::function<QList<Speaker::Text>()>;

// "Say it" and "Say it slowly" on the context menu of `control` (after a text box's own items), said
// by `speaker` and greyed while `texts` gives nothing; the keys go into the control's tooltip. Opening
// the menu gets the speaker ready. Without a speaker, nothing changes.
void attach(QWidget* control, Speaker* speaker, Texts texts);
// The same for the control's own text (a text box's or a label's), said in `language`.
void attach(QWidget* control, Speaker* speaker, Speaker::Language language);

// Texts of `language`, one for each non-blank text of `texts`, in order.
QList<Speaker::Text> in(Speaker::Language language, std::initializer_list<QString> texts);

}  // namespace SayIt
