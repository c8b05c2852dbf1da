// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Shapes.h"

#include "ui/Twips.h"

#include <QPainter>

#include <algorithm>

LineWidget::LineWidget(QWidget* parent, QPoint fromTwips, QPoint toTwips, int penWidth)
    : QWidget(parent),
      from_(Twips::toPixels(fromTwips.x()), Twips::toPixels(fromTwips.y())),
      to_(Twips::toPixels(toTwips.x()), Twips::toPixels(toTwips.y())),
      penWidth_(penWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int pad = std::max(1, penWidth);
    setGeometry(QRect(from_, to_).normalized().adjusted(-pad, -pad, pad, pad));
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), penWidth_, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from_ - pos(), to_ - pos());
}

OvalWidget::OvalWidget(QWidget* parent, int penWidth) : QWidget(parent), penWidth_(penWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvalWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), penWidth_));
    const int inset = (penWidth_ + 1) / 2;
    p.drawEllipse(rect().adjusted(inset, inset, -inset, -inset));
}
