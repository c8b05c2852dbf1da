// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/KeyCodeFilter.h"

#include "core/CodePage.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

KeyCodeFilter::KeyCodeFilter(QObject* watched, Handler handler) : QObject(watched), handler_(std::move(handler)) {
    watched->installEventFilter(this);
}

bool KeyCodeFilter::eventFilter(QObject* watched, QEvent* event) {
    // Dead keys and input methods deliver the finished characters as a commit, not as key presses:
    // each character goes through the handler, and only those it takes reach the widget.
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = input->commitString();
        QString taken;
        auto* widget = qobject_cast<QWidget*>(watched);
        for (const QChar ch : commit) {
            // The handler may have closed the widget's panel; the rest of the commit goes with it.
            if (widget && !widget->isVisible())
                break;
            if (handler_(CodePage::fromUnicode(ch)))
                taken.append(ch);
        }
        if (taken != commit)
            input->setCommitString(taken, input->replacementStart(), input->replacementLength());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Delete types the DEL control code on some systems; it edits the box and is no character.
    // Tab and Shift+Tab move the focus on; they type nothing into the box.
    if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return !handler_(enter ? 13 : CodePage::fromUnicode(text.at(0)));
}
