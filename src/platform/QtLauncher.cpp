// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtLauncher.h"

#include <QFileInfo>
#include <QProcess>

bool QtLauncher::start(const QString& program) {
    const QFileInfo info(program);
    return QProcess::startDetached(program, {}, info.absolutePath());
}
