#include "browser/KeyCodeFilter.h"

#include "vocabfile/CodePage.h"

#include <QKeyEvent>

KeyCodeFilter::KeyCodeFilter(QObject* watched, Handler handler) : QObject(watched), handler_(std::move(handler)) {
    watched->installEventFilter(this);
}

bool KeyCodeFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Delete types the DEL control code on some systems; it edits the box and is no character.
    // Tab moves the focus on, as everywhere else.
    if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return !handler_(enter ? 13 : CodePage::fromUnicode(text.at(0)));
}
