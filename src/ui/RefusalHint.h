// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace RefusalHint {

// Shows `why` beside `box`, as its tooltip does, the first time it refuses a key since it took the
// focus: the user learns once why a key did nothing, with no box to dismiss. Whether it was shown now.
bool show(QWidget* box, const QString& why);

}  // namespace RefusalHint
