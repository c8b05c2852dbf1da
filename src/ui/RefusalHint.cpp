// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RefusalHint.h"

#include <QApplication>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace RefusalHint {

bool show(QWidget* box, const QString& why) {
    static QPointer<QWidget> shownFor;
    static const bool watching = [] {
        // A box that loses the focus and takes it again explains itself again.
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { shownFor = nullptr; });
        return true;
    }();
    (void)watching;
    if (shownFor == box)
        return false;
    shownFor = box;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), why, box);
    return true;
}

}  // namespace RefusalHint
