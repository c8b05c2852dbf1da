// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Types each character as one key press carrying its text, accented letters included (QTest's own
// keyClicks takes ASCII only).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        const Qt::Key key = u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
    }
}

// Empties a box the way a user does: End, then Backspace over every character.
inline void clearBox(QLineEdit* box) {
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype i = box->text().size(); i > 0; --i) QTest::keyClick(box, Qt::Key_Backspace);
}

// What a dead key or an input method delivers: the finished characters as one commit, no key press.
inline void commitText(QWidget* w, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(w, &commit);
}
