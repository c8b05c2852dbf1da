// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FocusRing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Text boxes show their focus by their frame and the cursor; the ring is for the rest.
bool ringed(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

constexpr int kWidth = 2;

// Drawn over the focused control's edge and just outside it, see-through inside, and no target for
// the mouse: a sibling of the control that follows it.
class Ring final : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
    }

    void follow(QWidget* target) {
        if (target_)
            target_->removeEventFilter(this);
        target_ = target;
        if (!target) {
            hide();
            return;
        }
        if (parentWidget() != target->parentWidget())
            setParent(target->parentWidget());
        target->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_) {
            switch (event->type()) {
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                case QEvent::EnabledChange:
                    place();
                    break;
                default:
                    break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor ink = palette().color(QPalette::WindowText);
        p.setPen(QPen(ink, kWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    void place() {
        if (!target_ || !target_->isVisible() || !target_->hasFocus()) {
            hide();
            return;
        }
        setGeometry(target_->geometry().adjusted(-1, -1, 1, 1));
        raise();
        show();
    }

    QPointer<QWidget> target_;
};

}  // namespace

namespace FocusRing {

void install() {
    static const bool installed = [] {
        // One ring, moved to whichever control has the focus once the keyboard has moved it in that
        // window (Tab, Shift+Tab), as the style's own mark does.
        auto ring = std::make_shared<QPointer<Ring>>();
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [ring](QWidget*, QWidget* now) {
            // The window learns that the keyboard moved the focus only after this signal.
            QMetaObject::invokeMethod(
                qApp,
                [ring, now = QPointer<QWidget>(now)] {
                    const bool wanted = now && now->hasFocus() && ringed(now) && !now->isWindow() &&
                                        now->parentWidget() && now->window()->testAttribute(Qt::WA_KeyboardFocusChange);
                    if (!wanted) {
                        if (*ring && QApplication::focusWidget() != nullptr)
                            (*ring)->follow(nullptr);
                        return;
                    }
                    if (!*ring)
                        *ring = new Ring(now->parentWidget());
                    (*ring)->follow(now);
                },
                Qt::QueuedConnection);
        });
        return true;
    }();
    (void)installed;
}

}  // namespace FocusRing
