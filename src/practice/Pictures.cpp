// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>
#include <numbers>

namespace {

constexpr int kSide = 32;

// Drawn in 32 x 32 logical units on as many device pixels as the screen has: sharp at any scale.
QPixmap blank(qreal ratio) {
    const int side = qRound(kSide * ratio);
    QPixmap p(side, side);
    p.setDevicePixelRatio(ratio);
    p.fill(Qt::transparent);
    return p;
}

// Each picture is drawn once for each scale and then shared: every main window shows the same three.
QPixmap cached(const QString& key, QPixmap (*draw)(qreal), qreal ratio) {
    ratio = ratio > 0 ? ratio : 1;
    const QString scaledKey = key + QLatin1Char('@') + QString::number(ratio);
    QPixmap p;
    if (!QPixmapCache::find(scaledKey, &p)) {
        p = draw(ratio);
        QPixmapCache::insert(scaledKey, p);
    }
    return p;
}

// The sky behind the sun and the cloud: their colours are fixed, so is the colour they stand on,
// and they read alike on a light or a dark colour scheme.
void drawSky(QPainter& g) {
    g.setPen(QPen(QColor(0x70, 0x80, 0x90), 1));
    g.setBrush(QColor(0xe8, 0xf0, 0xf8));
    g.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 4, 4);
}

QPixmap drawSun(qreal ratio) {
    QPixmap p = blank(ratio);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    drawSky(g);
    const QPointF centre(16, 16);
    g.setPen(QPen(QColor(0xf0, 0x90, 0x00), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        g.drawLine(centre + QPointF(10 * std::cos(a), 10 * std::sin(a)),
                   centre + QPointF(15 * std::cos(a), 15 * std::sin(a)));
    }
    g.setPen(QPen(QColor(0xe0, 0x80, 0x00), 1));
    g.setBrush(QColor(0xff, 0xd0, 0x20));
    g.drawEllipse(centre, 8, 8);
    return p;
}

QPixmap drawCloud(qreal ratio) {
    QPixmap p = blank(ratio);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    drawSky(g);
    QPainterPath shape;
    shape.addEllipse(QPointF(11, 18), 7, 6);
    shape.addEllipse(QPointF(17, 13), 8, 8);
    shape.addEllipse(QPointF(23, 18), 7, 6);
    shape.addRect(QRectF(11, 16, 12, 8));
    g.setPen(QPen(QColor(0x50, 0x58, 0x68), 1.5));
    g.setBrush(QColor(0xa8, 0xb0, 0xbc));
    g.drawPath(shape.simplified());
    // Rain under it.
    g.setPen(QPen(QColor(0x30, 0x60, 0xc0), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {11.0, 17.0, 23.0}) g.drawLine(QPointF(x, 26), QPointF(x - 2, 30));
    return p;
}

QPixmap drawPencil(qreal ratio) {
    QPixmap p = blank(ratio);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(4.5, 3.5, 20, 25));
    g.setPen(QPen(QColor(0x90, 0xa8, 0xd0), 1));
    for (int y = 9; y <= 24; y += 5) g.drawLine(QPointF(7, y), QPointF(22, y));
    // The pencil, laid across the sheet.
    g.translate(19, 19);
    g.rotate(-45);
    g.setPen(QPen(QColor(0x40, 0x30, 0x10), 1));
    g.setBrush(QColor(0xf4, 0xc0, 0x30));
    g.drawRect(QRectF(-4, -2.5, 14, 5));
    g.setBrush(QColor(0xf0, 0xd8, 0xb0));
    QPolygonF tip;
    tip << QPointF(-4, -2.5) << QPointF(-9, 0) << QPointF(-4, 2.5);
    g.drawPolygon(tip);
    g.setBrush(QColor(0xe0, 0x70, 0x80));
    g.drawRect(QRectF(10, -2.5, 3, 5));
    return p;
}

}  // namespace

namespace Pictures {

QPixmap sun(qreal devicePixelRatio) {
    return cached(QStringLiteral("palabrix-sun"), drawSun, devicePixelRatio);
}

QPixmap cloud(qreal devicePixelRatio) {
    return cached(QStringLiteral("palabrix-cloud"), drawCloud, devicePixelRatio);
}

QPixmap pencil(qreal devicePixelRatio) {
    return cached(QStringLiteral("palabrix-pencil"), drawPencil, devicePixelRatio);
}

}  // namespace Pictures
