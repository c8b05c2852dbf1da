// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

const char* const kAnswerProperty = "palabrixAnswer";

QMessageBox::Icon toQt(Prompter::Icon icon) {
    switch (icon) {
        case Prompter::Icon::Question:
            return QMessageBox::Question;
        case Prompter::Icon::Information:
            return QMessageBox::Information;
        case Prompter::Icon::Exclamation:
            return QMessageBox::Warning;
        case Prompter::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QPushButton* addButton(QMessageBox& box, const QString& caption, Prompter::Answer answer) {
    // One role for all keeps the buttons in the order given on every desktop's button layout.
    QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
    b->setProperty(kAnswerProperty, static_cast<int>(answer));
    return b;
}

}  // namespace

void QtPrompter::setUp(QMessageBox& box, const QString& text, const QString& title, Buttons buttons, Icon icon) {
    using A = Answer;
    // A carriage return alone separates lines in the program's texts; Qt breaks lines on \n.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // File names are shown as they are, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setIcon(toQt(icon));
    QPushButton* first = nullptr;
    QPushButton* escape = nullptr;  // Esc and the close box; none: the box must be answered
    switch (buttons) {
        case Buttons::Ok:
            first = escape = addButton(box, QStringLiteral("OK"), A::Ok);
            break;
        case Buttons::OkCancel:
            first = addButton(box, QStringLiteral("OK"), A::Ok);
            escape = addButton(box, QStringLiteral("Cancel"), A::Cancel);
            break;
        case Buttons::YesNo:
            first = addButton(box, QStringLiteral("&Yes"), A::Yes);
            addButton(box, QStringLiteral("&No"), A::No);
            break;
        case Buttons::RetryCancel:
            first = addButton(box, QStringLiteral("&Retry"), A::Retry);
            escape = addButton(box, QStringLiteral("Cancel"), A::Cancel);
            break;
        case Buttons::CancelTryAgainContinue:
            // Qt has no such standard set: three custom buttons in this order.
            first = escape = addButton(box, QStringLiteral("Cancel"), A::Cancel);
            addButton(box, QStringLiteral("&Try Again"), A::TryAgain);
            addButton(box, QStringLiteral("&Continue"), A::Continue);
            break;
    }
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
}

Prompter::Answer QtPrompter::answerOf(const QMessageBox& box) {
    const auto answerOfButton = [](const QAbstractButton* b) {
        const QVariant v = b ? b->property(kAnswerProperty) : QVariant();
        return v.isValid() ? std::optional<Answer>(static_cast<Answer>(v.toInt())) : std::nullopt;
    };
    if (const auto a = answerOfButton(box.clickedButton()))
        return *a;
    if (const auto a = answerOfButton(box.escapeButton()))
        return *a;
    // Closed some other way: the answer that changes nothing.
    for (const QAbstractButton* b : box.buttons())
        if (const auto a = answerOfButton(b); a && (*a == Answer::No || *a == Answer::Cancel))
            return *a;
    return Answer::Ok;
}

// The program's windows the user was in, the latest last, and its main window.
struct QtPrompter::Recent {
    QList<QPointer<QWidget>> windows;
    QPointer<QWidget> owner;
    QMetaObject::Connection watch;
};

QtPrompter::QtPrompter() : recent_(std::make_unique<Recent>()) {
    Recent* recent = recent_.get();
    recent->watch = QObject::connect(qApp, &QApplication::focusChanged, qApp, [recent](QWidget*, QWidget* now) {
        QWidget* window = now ? now->window() : nullptr;
        // A box of this prompter is never a window to open the next one over.
        if (!window || qobject_cast<QMessageBox*>(window) || qobject_cast<QInputDialog*>(window))
            return;
        recent->windows.removeAll(window);
        recent->windows.removeAll(nullptr);
        recent->windows.append(window);
        // A handful is enough: the main window, a chooser or picker over another window.
        while (recent->windows.size() > 8) recent->windows.removeFirst();
    });
}

QtPrompter::~QtPrompter() {
    QObject::disconnect(recent_->watch);
}

void QtPrompter::setOwner(QWidget* window) {
    recent_->owner = window;
}

QWidget* QtPrompter::parentWindow() const {
    const auto shown = [](QWidget* w) { return w && w->isVisible() && !w->isMinimized(); };
    if (QWidget* modal = QApplication::activeModalWidget(); shown(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); shown(active))
        return active;
    for (auto it = recent_->windows.crbegin(); it != recent_->windows.crend(); ++it)
        if (shown(*it))
            return *it;
    if (shown(recent_->owner))
        return recent_->owner;
    return nullptr;
}

Prompter::Answer QtPrompter::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    QMessageBox box(parentWindow());
    setUp(box, text, title, buttons, icon);
    box.exec();
    return answerOf(box);
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), title.isEmpty() ? applicationTitle() : title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
