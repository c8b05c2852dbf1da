// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/OpenFileMark.h"

#include <QObject>
#include <QString>

class FileDigest;
class FormContext;
struct FileResult;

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

    // What a write to `path` must find the file holding when it is the active file (or its place):
    // what this program last read or wrote there. Nothing for any other file. Every writer checks
    // this itself, on the file, at the last moment before its write becomes visible.
    const FileDigest* expectationFor(const QString& path) const;

    // An early look at `path`, when it is the active file, for a writer that asks the user more before
    // it writes: a change already made there is told at once, as settle() tells it, and false returned.
    bool unchangedSoFar(const QString& path);

    // What a write to the active file came to.
    enum class Settled {
        Done,        // written
        NotWritten,  // refused, with the reason said; the file is as it was and was not loaded again
        Reloaded,    // another program's doing, said: the file was loaded again (or, gone, the entries
                     // offered back); the boxes keep what was typed
        Failed,      // a step failed: the writer says so with what it did not do
    };
    // Tells the user what a writer's result means when another program is behind it: a file changed
    // before or during the write is loaded again, and for a file that is gone the user may have the
    // entries held here written back to it, or leave disk and tables alone.
    Settled settle(const FileResult& result);

signals:
    // The active file's name as the windows are to show it (empty: none), after a load that failed.
    void activeFileNamed(const QString& name);
    // Load File found no file chosen yet: the chooser goes and the main window is back.
    void loadedWithoutFile();

private:
    // Load File; a file that cannot be loaded gives its reason in `failure` instead of a message, when given.
    bool load(QString* failure);
    // The file gone: the question whether to write the entries held back to it.
    void offerWriteBack();

    FormContext& form_;
    OpenFileMark mark_;
    // The last file that loaded, to fall back on when a load fails.
    QString loadedPath_;
    QString loadedName_;
    QString loadedDirectory_;
};
