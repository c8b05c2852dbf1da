#include "shell/ExitHandler.h"

#include "platform/Prompter.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>

ExitHandler::ExitHandler(MainWindow& form) : QObject(&form), form_(form) {
    connect(form.control<QAbstractButton>("cmdExit"), &QAbstractButton::clicked, this, &ExitHandler::exitClicked);
}

void ExitHandler::exitClicked() {
    const auto answer = form_.services().prompter->message(QStringLiteral("Really want to quit"),
                                                           Prompter::applicationTitle(), Prompter::Buttons::YesNo,
                                                           Prompter::Icon::Question);
    if (answer == Prompter::Answer::Yes)
        emit form_.programEnded();
}
