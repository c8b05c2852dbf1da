// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>

QLabel* NamedLabel::caption() const {
    if (!captionName_)
        return nullptr;
    return window()->findChild<QLabel*>(QString::fromLatin1(captionName_));
}

namespace {

class NamedLabelInterface final : public QAccessibleWidget {
public:
    explicit NamedLabelInterface(NamedLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        auto* label = static_cast<NamedLabel*>(widget());
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!label->accessibleName().isEmpty())
            return label->accessibleName();
        QString name = label->ownName();
        if (const QLabel* caption = label->caption())
            name = caption->text();
        const QString own = label->text();
        // Plain text: an "&" is said as it is shown.
        return (name.isEmpty() ? own : own.isEmpty() ? name : name + QLatin1Char(' ') + own).simplified();
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QLabel* caption = static_cast<NamedLabel*>(widget())->caption()) {
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(caption))
                    out.append({iface, QAccessible::Label});
            }
        }
        return out;
    }
};

class KeyBoxInterface final : public QAccessibleWidget {
public:
    explicit KeyBoxInterface(KeyBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<KeyBox*>(widget())->keyName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Typed on the keyboard, never focused: the keys are not editable text.
        s.focusable = false;
        s.editable = false;
        s.readOnly = false;
        return s;
    }

    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override {
        QWidget* box = widget();
        if (action != pressAction() || !box->isEnabled())
            return;
        // As the mouse would: the window takes a key on the release of a button over it.
        const QPointF at = QPointF(box->rect().center());
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
};

// A picture, line or oval: its own name or none. Qt would name a widget without a name after the
// frame it stands in, which says nothing of the picture.
class DecorationInterface final : public QAccessibleWidget {
public:
    DecorationInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("Picture") || className == QLatin1String("OvalWidget"))
        return new DecorationInterface(static_cast<QWidget*>(object), QAccessible::Graphic);
    // The ring around the focused control is no part of the window to read.
    if (object->objectName() == QLatin1String("focusRing"))
        return new DecorationInterface(static_cast<QWidget*>(object), QAccessible::Border);
    if (className == QLatin1String("LineWidget"))
        return new DecorationInterface(static_cast<QWidget*>(object), QAccessible::Separator);
    if (className == QLatin1String("NamedLabel"))
        return new NamedLabelInterface(static_cast<NamedLabel*>(object));
    if (className == QLatin1String("KeyBox"))
        return new KeyBoxInterface(static_cast<KeyBox*>(object));
    return nullptr;
}

}  // namespace

namespace Accessibility {

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

QString spoken(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // "&&" is an "&"; a single one marks the access key.
        if (c == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out.append(caption.at(++i));
            continue;
        }
        out.append(c);
    }
    return out.simplified();
}

}  // namespace Accessibility
