// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TabOrder.h"

#include "ui/Twips.h"

#include <QGroupBox>
#include <QList>
#include <QWidget>

#include <algorithm>

namespace TabOrder {

namespace {

// A frame takes its place in the order with its controls together.
bool holdsControls(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) != nullptr;
}

// Appends to out, going down into group boxes alone; another kind of container counts as one
// control, or none, by its own focus policy. Positions are relative to the parent, so siblings are
// sorted among themselves at each level.
void collectInReadingOrder(QWidget* container, QList<QWidget*>& out) {
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // A child that is a window has a tab chain of its own.
        if (w && !w->isWindow())
            children.append(w);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Controls whose tops lie within a few pixels of the first of a row read as one row, left to right.
    const int rowSlack = Twips::toPixels(60);
    // A row is measured from its first control, not from the one before, so a staircase does not
    // merge into one row: with a slack of 4 pixels, tops at 10, 13 and 16 give the row 10, 13 and
    // a new row at 16.
    for (qsizetype start = 0; start < children.size();) {
        qsizetype end = start + 1;
        while (end < children.size() && children[end]->y() - children[start]->y() <= rowSlack) ++end;
        std::stable_sort(children.begin() + start, children.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
    for (QWidget* w : children) {
        if (holdsControls(w))
            collectInReadingOrder(w, out);
        else if (w->focusPolicy() & Qt::TabFocus)
            out.append(w);
    }
}

}  // namespace

void byLayout(QWidget* window, std::span<QWidget* const> together) {
    QList<QWidget*> order;
    collectInReadingOrder(window, order);
    if (!together.empty()) {
        QList<QWidget*> block;
        // A control that was not collected, such as one Tab does not reach, is left out of the
        // block, so that it does not enter the order this way.
        for (QWidget* w : together) {
            if (order.contains(w))
                block.append(w);
        }
        qsizetype at = -1;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (block.contains(order[i])) {
                // Nothing has been removed before the first match, so its index stays right as the
                // place to insert. With the order A, x, B and together = B, A, at is 0 and the
                // result is B, A, x.
                if (at < 0)
                    at = i;
                // Stepping back makes the loop look at the control that has just moved into this
                // index.
                order.removeAt(i--);
            }
        }
        if (at >= 0) {
            for (qsizetype i = 0; i < block.size(); ++i) order.insert(at + i, block[i]);
        }
    }
    // Goes front to back, as each call puts the second control after the first.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace TabOrder
