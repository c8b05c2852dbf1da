// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kWrapFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

QRect CaptionButton::captionRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    return rect().adjusted(margin, 0, -margin, 0);
}

bool CaptionButton::captionFits() const {
    const QRect area = captionRect();
    const QRect needed = fontMetrics().boundingRect(area, kWrapFlags, text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

void CaptionButton::paintEvent(QPaintEvent* event) {
    const QRect textRect = captionRect();
    if (fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) <= textRect.width()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter p(this);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, kWrapFlags, text());
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // In a dialog a focused button is its default one already, and QPushButton presses it.
    if (enter && !autoDefault() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
