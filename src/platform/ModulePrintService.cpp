// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModulePrintService.h"

#include "core/ListingSink.h"
#include "platform/PrintModuleContract.h"

ModulePrintService::ModulePrintService(QWidget* dialogParent, QStringList moduleFolders)
    : dialogParent_(dialogParent), module_("palabrix_print", std::move(moduleFolders)) {}

ModulePrintService::~ModulePrintService() = default;

PrintService* ModulePrintService::service() const {
    if (!loaded_) {
        loaded_ = true;
        if (auto make = reinterpret_cast<PrintModule::MakePrintService>(module_.resolve(PrintModule::EntryPoint)))
            service_.reset(make(dialogParent_));
    }
    return service_.get();
}

QString ModulePrintService::defaultPrinter() const {
    PrintService* s = service();
    return s ? s->defaultPrinter() : QString();
}

std::optional<QString> ModulePrintService::askPdfPath(const QString& suggestedPath) {
    // Without the module there is no dialog either; open() then says what is missing.
    PrintService* s = service();
    return s ? s->askPdfPath(suggestedPath) : std::optional<QString>(suggestedPath);
}

QString ModulePrintService::unavailable() const {
    if (service())
        return {};
    return QStringLiteral("Printing is not available: %1. Nothing was printed.").arg(module_.error());
}

std::unique_ptr<ListingSink> ModulePrintService::open(const QString& documentName, const QString& pdfPath,
                                                      QString* error) {
    if (PrintService* s = service())
        return s->open(documentName, pdfPath, error);
    *error = unavailable();
    return nullptr;
}
