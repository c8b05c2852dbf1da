// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class FormContext;
class PrintOptions;

// "Print File": the print options panel and the listing on the default printer (or a PDF file).
class Printing final : public QObject {
public:
    explicit Printing(FormContext& form);

    // The click of cmdPrint: waits for the options panel, then prints the active file's listing.
    void printFile();

    PrintOptions& options() { return *options_; }

private:
    void printListing();

    FormContext& form_;
    PrintOptions* options_ = nullptr;
};
