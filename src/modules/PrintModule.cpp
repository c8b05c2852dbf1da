// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PrintModuleContract.h"
#include "platform/QtPrintService.h"

extern "C" Q_DECL_EXPORT PrintService* palabrix_make_print_service(QWidget* dialogParent) {
    return new QtPrintService(dialogParent);
}
