// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/OpenFileMark.h"

#include <QObject>
#include <QString>

class FormContext;

// The active file between the user's actions: Load File, which reads it into the record tables and
// updates the main window, and the guard every writer of it runs first.
class ActiveFileSession final : public QObject {
    Q_OBJECT

public:
    ActiveFileSession(FormContext& form, QObject* parent);

    // Load File: (re)loads the active file and updates the main window. A file that cannot be read
    // leaves the previous active file, its tables and the menu as they were, after a message.
    // Returns whether a file was loaded.
    bool loadFile();

    // Run before every write to the active file: true when it still holds what this program last read
    // or wrote there, and the write may go ahead. Otherwise nothing may be written, and the user is
    // told why: a file another program changed is loaded again (the boxes keep what was typed), and
    // for a file that is gone the user may have the entries held here written back to it, or leave
    // disk and tables alone.
    bool verifyBeforeWrite();

signals:
    // The active file's name as the windows are to show it (empty: none), after a load that failed.
    void activeFileNamed(const QString& name);
    // Load File found no file chosen yet: the chooser goes and the main window is back.
    void loadedWithoutFile();

private:
    FormContext& form_;
    OpenFileMark mark_;
    // The last file that loaded, to fall back on when a load fails.
    QString loadedPath_;
    QString loadedName_;
    QString loadedDirectory_;
};
