// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CodePageValidator.h"

#include "core/CodePage.h"

QValidator::State CodePageValidator::validate(QString& input, int&) const {
    return CodePage::canEncode(input) ? Acceptable : Invalid;
}
