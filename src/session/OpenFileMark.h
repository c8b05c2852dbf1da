// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class Prompter;

// Marks the loaded file as open in this copy of the program, and tells the user when another running
// copy has it open already. The mark lives outside the user's folders, under $XDG_RUNTIME_DIR (else
// the temporary folder), named after the file's canonical path.
class OpenFileMark {
public:
    // The file at `path` is now the loaded one; a reload of the same file is told only once, and takes
    // the mark once the other copy has let go of it.
    void markOpen(const QString& path, Prompter& prompter);

private:
    QLockFile::LockError tryMark(const QString& canonical);

    std::unique_ptr<QLockFile> mark_;
    QString markedPath_;
};
