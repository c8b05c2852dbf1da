// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// HTML's character entities, which Anki's notes and hand-made KVTML files use.
namespace HtmlEntities {

// The text of the entity `name` (as between '&' and ';': "eacute", "#233", "#xE9"), or a null string
// for one it does not know.
QString text(const QString& name);

}  // namespace HtmlEntities
