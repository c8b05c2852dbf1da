// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>

#include <memory>

class MainWindow;
class FileChooser;

// "Select File" and Load File: choosing the active file and reading it into the record tables.
class FileSelection final : public QObject {
    Q_OBJECT

public:
    explicit FileSelection(MainWindow& form);

    // "Select File" (cmdSelectFile).
    void selectFile();
    // Load File: (re)loads the active file and updates the main window. A file that cannot be read
    // leaves the previous active file, its tables and the menu as they were, after a message.
    // Returns whether a file was loaded.
    bool loadFile();
    // The chooser, created the first time it is needed.
    FileChooser& chooser();

    // Asked before every write to the active file: whether it still holds what this program last
    // read or wrote there. When not, nothing may be written: a file another program changed is
    // loaded again after a message (the boxes keep what was typed), and for a file that is gone the
    // user may have the entries held here written back to it, or leave disk and tables alone.
    bool activeFileUnchanged();

    ~FileSelection() override;

signals:
    // "Select File" has begun: what was shown of the previous file is over.
    void selectionStarted();
    // The active file's name as the windows are to show it (empty: none).
    void activeFileNamed(const QString& name);

private:
    // Marks the loaded file as open in this copy of the program and says so when another running
    // copy has it open already. The mark lives outside the user's folders.
    void markOpen(const QString& path);
    QLockFile::LockError tryMark(const QString& canonical);

    MainWindow& form_;
    QPointer<FileChooser> chooser_;
    // The last file that loaded, to fall back on when a load fails.
    QString loadedPath_;
    QString loadedName_;
    QString loadedDirectory_;
    std::unique_ptr<QLockFile> openMark_;
    QString markedPath_;
};
