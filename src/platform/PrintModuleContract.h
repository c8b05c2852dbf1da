// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PrintService;
class QWidget;

// The print module's one entry point: a new print service whose save dialog opens over `dialogParent`,
// owned by the caller.
namespace PrintModule {
using MakePrintService = PrintService* (*)(QWidget* dialogParent);
inline constexpr const char* EntryPoint = "palabrix_make_print_service";
}  // namespace PrintModule
