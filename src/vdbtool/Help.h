// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts of --help and --version, and the two lines of a usage error.
namespace Help {

QString overall();
// Empty for a command that does not exist.
QString of(const QString& command);
QString version();

// Writes a help or version text to standard output; the exit status, 1 when the write failed.
int show(const QString& text);

// "vdbtool: PROBLEM" and a line pointing at the help of `command` (the overall help when empty), on
// standard error; returns the exit status of a usage error.
int usageError(const QString& problem, const QString& command = {});

}  // namespace Help
