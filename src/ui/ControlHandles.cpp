// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlHandles.h"

#include <QWidget>
#include <QtGlobal>

namespace ControlTable {

void Handles::fail(const char* name, const char* expected, const QWidget* found) const {
    const QByteArray window = window_.objectName().toLatin1();
    if (!found)
        qFatal("%s has no control named %s (a %s was expected)", window.constData(), name, expected);
    qFatal("%s: the control %s is a %s, not a %s", window.constData(), name, found->metaObject()->className(),
           expected);
}

}  // namespace ControlTable
