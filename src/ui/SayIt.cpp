// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SayIt.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace SayIt {

// Gives a control's context menu two items that speak its text at normal and slow pace, and names
// their keys in the tooltip. One attach overload wraps the control's own text in a callback and
// hands it to the other, which makes the connection. The callback runs at each menu request, so
// the items say what the control shows at that moment. The connections hold the speaker as a bare
// pointer, so it must live as long as a control can ask for its menu.
QString hint() {
    return QStringLiteral("F8 says it, Shift+F8 says it slowly");
}

// Blank texts are dropped here, so an empty list means there is nothing to say; addItems greys its
// items on that.
QList<Speaker::Text> in(Speaker::Language language, std::initializer_list<QString> texts) {
    QList<Speaker::Text> out;
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty())
            out.append({text.trimmed(), language});
    return out;
}

namespace {

void addItems(QMenu* menu, Speaker* speaker, const QList<Speaker::Text>& texts) {
    const auto item = [&](const QString& name, const QKeySequence& keys, Speaker::Pace pace) {
        QAction* action = menu->addAction(name);
        action->setObjectName(pace == Speaker::Pace::Slow ? QStringLiteral("actSayItSlowly")
                                                          : QStringLiteral("actSayIt"));
        // Shown beside the item as a reminder; the key itself works in every window.
        action->setShortcut(keys);
        // The narrowest context keeps these actions from claiming the key for the whole window,
        // where Qt would treat a second claim to it as ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(!texts.isEmpty());
        // Captured by value: the action fires after this lambda's caller has its references only
        // on loan, and the list must last as long as the connection.
        QObject::connect(action, &QAction::triggered, menu, [speaker, texts, pace] { speaker->say(texts, pace); });
    };
    item(QStringLiteral("Say it"), QKeySequence(kKey), Speaker::Pace::Normal);
    item(QStringLiteral("Say it slowly"), QKeySequence(Qt::SHIFT | kKey), Speaker::Pace::Slow);
}

}  // namespace

void attach(QWidget* control, Speaker* speaker, Texts texts) {
    if (!control || !speaker)
        return;
    // The hint goes on a line of its own below a tooltip set earlier; one set after this call
    // replaces it.
    control->setToolTip(control->toolTip().isEmpty() ? hint() : control->toolTip() + QLatin1Char('\n') + hint());
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control, speaker, texts = std::move(texts)](const QPoint& at) {
                         speaker->prepare();
                         // A text box keeps its own items (Copy, Select All) above ours.
                         auto* box = qobject_cast<QLineEdit*>(control);
                         QPointer<QMenu> menu = box ? box->createStandardContextMenu() : new QMenu(control);
                         if (box)
                             menu->addSeparator();
                         menu->setObjectName(QStringLiteral("mnuSayIt"));
                         addItems(menu, speaker, texts());
                         menu->exec(control->mapToGlobal(at));
                         // exec runs its own event loop, in which the control may be destroyed and
                         // its child menu with it. The guarded pointer is then null and the delete
                         // does nothing.
                         delete menu.data();
                     });
}

void attach(QWidget* control, Speaker* speaker, Speaker::Language language) {
    attach(control, speaker, [control, language]() -> QList<Speaker::Text> {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            return in(language, {box->text()});
        if (auto* label = qobject_cast<QLabel*>(control))
            return in(language, {label->text()});
        // A control of another class gives no text, so its menu opens with both items greyed.
        return {};
    });
}

}  // namespace SayIt
