// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PrintService.h"

class QWidget;

// Listings on the system's default printer through QPrinter, or into a PDF file; the save dialog is a
// QFileDialog over `dialogParent`.
class QtPrintService final : public PrintService {
public:
    explicit QtPrintService(QWidget* dialogParent = nullptr) : dialogParent_(dialogParent) {}

    QString defaultPrinter() const override;
    std::optional<QString> askPdfPath(const QString& suggestedPath) override;
    std::unique_ptr<ListingSink> open(const QString& documentName, const QString& pdfPath, QString* error) override;

    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

private:
    QWidget* dialogParent_ = nullptr;
};
