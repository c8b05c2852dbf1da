// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What a folder holds, read as the system's bytes (see FilePath), so that no name is left out.
namespace FolderListing {

// The names of the ordinary files in `folder` (a link to one counts), hidden ones left out, in the
// order the system gives them. Empty when the folder cannot be read.
QStringList files(const QString& folder);
// The names of its folders (a link to one counts), hidden ones and those whose names are no UTF-8
// left out, in the order the system gives them.
QStringList folders(const QString& folder);

}  // namespace FolderListing
