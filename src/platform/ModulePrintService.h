// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PlatformModule.h"
#include "platform/PrintService.h"

#include <memory>

class QWidget;

// The print service of the print module (QtPrintService on Qt PrintSupport), loaded when a listing is
// first printed. Without the module there is no printer, and starting a document says why.
class ModulePrintService final : public PrintService {
public:
    // `moduleFolders`, when given, are where the module is looked for.
    explicit ModulePrintService(QWidget* dialogParent = nullptr, QStringList moduleFolders = {});
    ~ModulePrintService() override;

    QString defaultPrinter() const override;
    std::optional<QString> askPdfPath(const QString& suggestedPath) override;
    std::unique_ptr<ListingSink> open(const QString& documentName, const QString& pdfPath, QString* error) override;
    // Loads the module to find out.
    QString unavailable() const override;

    // Before the first print: the window the save dialog opens over.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

    // The module's service, loading it the first time; nullptr when it could not be loaded.
    PrintService* service() const;
    const QString& error() const { return module_.error(); }

private:
    QWidget* dialogParent_;
    mutable PlatformModule module_;
    mutable std::unique_ptr<PrintService> service_;
    mutable bool loaded_ = false;
};
