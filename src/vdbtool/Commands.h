// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The three commands; each takes the arguments after its name and returns the exit status.
int exportCommand(const QStringList& args);
int importCommand(const QStringList& args);
int checkCommand(const QStringList& args);
