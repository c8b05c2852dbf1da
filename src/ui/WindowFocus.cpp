// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool canTakeFocus(const QWidget* w) {
    return w && w->isVisible() && w->isWindow() && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus) &&
           w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

// The window that should have the keyboard once `owner`'s child window has gone.
QWidget* successor(QWidget* owner) {
    if (QWidget* modal = QApplication::activeModalWidget(); canTakeFocus(modal))
        return modal;
    if (canTakeFocus(owner))
        return owner;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (canTakeFocus(w))
            return w;
    }
    return nullptr;
}

class Keeper final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        QWidget* ownerWidget = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!ownerWidget) {
            // A window without a parent widget may still belong to another through its transient parent.
            const QWindow* handle = window->windowHandle();
            const QWindow* transient = handle ? handle->transientParent() : nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (transient && w->windowHandle() == transient)
                    ownerWidget = w;
            }
        }
        // A message box put up while no window was active has no owner: the window in front takes
        // the keyboard after it.
        if (!ownerWidget && window->windowType() != Qt::Dialog)
            return false;
        // Once the hide has gone through: a window shown in its place meanwhile keeps the keyboard.
        QTimer::singleShot(0, this, [owner = QPointer<QWidget>(ownerWidget)] {
            if (QApplication::activeWindow() || QApplication::activePopupWidget())
                return;
            if (QWidget* next = successor(owner.data()))
                next->activateWindow();
        });
        return false;
    }
};

}  // namespace

namespace WindowFocus {

void install() {
    static QPointer<QObject> keeper;
    if (keeper || !qApp)
        return;
    keeper = new Keeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace WindowFocus
