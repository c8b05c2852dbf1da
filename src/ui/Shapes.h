// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QWidget>

// A straight line between two points of its parent, drawn with a given width.
class LineWidget final : public QWidget {
    Q_OBJECT

public:
    // Points in twips, in the parent's client area.
    LineWidget(QWidget* parent, QPoint fromTwips, QPoint toTwips, int penWidth);

    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    int penWidth() const { return penWidth_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_;  // pixels, in the parent
    QPoint to_;
    int penWidth_;
};

// An oval filling its rectangle, outlined with a given width.
class OvalWidget final : public QWidget {
    Q_OBJECT

public:
    OvalWidget(QWidget* parent, int penWidth);
    int penWidth() const { return penWidth_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int penWidth_;
};
