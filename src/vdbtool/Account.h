// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QString>
#include <QStringList>

#include <vector>

// The account of what an import did not carry into the records: on standard error a line for each
// kind of thing, counted, with its first cases; in a report every case.
namespace Account {

// "a third meaning in 2 entries (line 14 "auto", line 31 "moto")", one a kind, in the order of the
// kinds; a thing of the whole file ("the language "French" (fr)") is a line of its own.
QStringList summary(const std::vector<Loss>& losses);

// Whether a summary line leaves out cases that a report lists.
bool summaryLeavesOut(const std::vector<Loss>& losses);

// Every case, one a line: "FILE:LINE: a third meaning: "auto"", or "FILE: the language ..." for the
// whole file; `lead` goes before what the case is ("not carried: ").
QString report(const QString& file, const std::vector<Loss>& losses, const QString& lead = {});

}  // namespace Account
