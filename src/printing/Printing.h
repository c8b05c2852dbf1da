// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class MainWindow;
class PrintOptions;

// "Print File": the print options panel and the listing on the default printer (or a PDF file).
class Printing final : public QObject {
public:
    explicit Printing(MainWindow& form);

    // The click of cmdPrint: waits for the options panel, then prints the active file's listing.
    void printFile();

    PrintOptions& options() { return *options_; }

private:
    void printListing();

    MainWindow& form_;
    PrintOptions* options_ = nullptr;
};
