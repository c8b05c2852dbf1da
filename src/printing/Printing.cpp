// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/Printing.h"

#include "core/FilePath.h"
#include "core/Listing.h"
#include "core/ListingSink.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/PrintService.h"
#include "platform/Prompter.h"
#include "printing/PrintOptions.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>

Printing::Printing(FormContext& form) : QObject(&form.window()), form_(form) {
    options_ = new PrintOptions(form);
    connect(form.main().cmdPrint, &QAbstractButton::clicked, this, &Printing::printFile);
}

void Printing::printFile() {
    MenuStates::apply(form_, MenuStates::Event::PrintFile);
    if (form_.state().RecordCount > Listing::MaxRecords) {
        form_.services().prompter->message(QStringLiteral("File too large. Max: ") +
                                           QString::number(Listing::MaxRecords));
    } else if (options_->ask()) {
        printListing();
    }
    MenuStates::apply(form_, MenuStates::Event::PrintRequestEnded);
}

void Printing::printListing() {
    PrintService* service = form_.services().printer;
    Prompter* prompter = form_.services().prompter;
    if (!service) {
        prompter->message(QStringLiteral("No printer is set up. Nothing was printed."), Prompter::applicationTitle(),
                          Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    if (const QString why = service->unavailable(); !why.isEmpty()) {
        prompter->message(why, Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    const AppState& state = form_.state();

    QString pdfPath;
    // Asked of the print system once: the status line below names the same printer.
    const QString printer = service->defaultPrinter();
    if (printer.isEmpty()) {
        const auto answer = prompter->message(
            QStringLiteral("No printer is set up on this computer. Save the listing as a PDF file instead?"),
            Prompter::applicationTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (answer != Prompter::Answer::Yes)
            return;
        const QString suggested =
            QDir(state.ActiveDirectory)
                .filePath(QFileInfo(state.ActiveFileName).completeBaseName() + QStringLiteral(".pdf"));
        const std::optional<QString> chosen = service->askPdfPath(suggested);
        if (!chosen || chosen->isEmpty())
            return;
        pdfPath = *chosen;
    }

    QString error;
    const std::unique_ptr<ListingSink> sink =
        service->open(QStringLiteral("Palabrix - ") + state.ActiveFileName, pdfPath, &error);
    if (!sink) {
        prompter->message(error, Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    Listing::Request request;
    request.table = state.RecordTable;
    request.recordCount = state.RecordCount;
    request.fileName = state.ActiveFileName;
    request.wordsOnly = options_->wordsOnly();
    request.alphabetic = options_->alphabetic();
    if (!Listing::write(*sink, request)) {
        prompter->message(sink->error(), Prompter::applicationTitle(), Prompter::Buttons::Ok,
                          Prompter::Icon::Exclamation);
        return;
    }
    form_.showStatus(pdfPath.isEmpty() ? QStringLiteral("The listing went to the printer %1.").arg(printer)
                                       : QStringLiteral("The listing was saved as %1.").arg(FilePath::shown(pdfPath)));
}
