// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <optional>

class ListingSink;

// The printer behind a listing: the system's default printer, or a PDF file where none is set up.
class PrintService {
public:
    virtual ~PrintService() = default;

    // The name of the system's default printer; empty when none is set up.
    virtual QString defaultPrinter() const = 0;
    // The save dialog for a PDF copy of a listing; nothing when the user cancels it.
    virtual std::optional<QString> askPdfPath(const QString& suggestedPath) = 0;
    // Starts a document on the default printer (pdfPath empty) or into the PDF file pdfPath.
    // Nothing when it cannot be started; *error then says why.
    virtual std::unique_ptr<ListingSink> open(const QString& documentName, const QString& pdfPath, QString* error) = 0;
    // Why nothing can be printed here at all, neither on a printer nor into a PDF file; empty when it can.
    virtual QString unavailable() const { return {}; }
};
