#include "platform/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const kAnswerProperty = "palabrixAnswer";

QMessageBox::Icon toQt(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

void addButton(QMessageBox& box, const QString& caption, QMessageBox::ButtonRole role, Prompter::Answer answer) {
    QPushButton* b = box.addButton(caption, role);
    b->setProperty(kAnswerProperty, static_cast<int>(answer));
}

}  // namespace

void QtPrompter::setUp(QMessageBox& box, const QString& text, const QString& title, Buttons buttons, Icon icon) {
    using A = Answer;
    // A carriage return alone separates lines in the program's texts; Qt breaks lines on \n.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setIcon(toQt(icon));
    switch (buttons) {
    case Buttons::Ok: addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, A::Ok); break;
    case Buttons::OkCancel:
        addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, A::Ok);
        addButton(box, QStringLiteral("Cancel"), QMessageBox::RejectRole, A::Cancel);
        break;
    case Buttons::YesNo:
        addButton(box, QStringLiteral("&Yes"), QMessageBox::YesRole, A::Yes);
        addButton(box, QStringLiteral("&No"), QMessageBox::NoRole, A::No);
        break;
    case Buttons::RetryCancel:
        addButton(box, QStringLiteral("&Retry"), QMessageBox::AcceptRole, A::Retry);
        addButton(box, QStringLiteral("Cancel"), QMessageBox::RejectRole, A::Cancel);
        break;
    case Buttons::CancelTryAgainContinue:
        // Qt has no such standard set; the three are custom buttons in this order.
        addButton(box, QStringLiteral("Cancel"), QMessageBox::RejectRole, A::Cancel);
        addButton(box, QStringLiteral("&Try Again"), QMessageBox::AcceptRole, A::TryAgain);
        addButton(box, QStringLiteral("&Continue"), QMessageBox::AcceptRole, A::Continue);
        break;
    }
    const auto list = box.buttons();
    if (!list.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(list.first()));
    if (buttons != Buttons::YesNo)  // Yes/No boxes have no way out but the two answers
        for (QAbstractButton* b : list)
            if (box.buttonRole(b) == QMessageBox::RejectRole)
                box.setEscapeButton(b);
}

Prompter::Answer QtPrompter::answerOf(const QMessageBox& box) {
    if (const QAbstractButton* b = box.clickedButton()) {
        const QVariant v = b->property(kAnswerProperty);
        if (v.isValid())
            return static_cast<Answer>(v.toInt());
    }
    // Closed without a button: the escape button's answer, else the first button's.
    const auto list = box.buttons();
    if (const QAbstractButton* esc = box.escapeButton())
        return static_cast<Answer>(esc->property(kAnswerProperty).toInt());
    return list.isEmpty() ? Answer::Ok : static_cast<Answer>(list.first()->property(kAnswerProperty).toInt());
}

Prompter::Answer QtPrompter::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    QMessageBox box(QApplication::activeWindow());
    setUp(box, text, title, buttons, icon);
    box.exec();
    return answerOf(box);
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? applicationTitle() : title,
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
