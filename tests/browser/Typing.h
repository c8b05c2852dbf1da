#pragma once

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
    for (qsizetype i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
}
