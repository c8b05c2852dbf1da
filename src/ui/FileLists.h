// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class Prompter;

// The three list controls of a file window: drives, directories, files. They know nothing of each
// other; the window connects them (drive -> directory -> file list) and decides what to do on errors.
//
// Paths go in and come out in Qt form ('/' separators, absolute, cleaned); convert with
// QDir::toNativeSeparators for display or for names the program keeps.

// A drop-down of the mounted volumes, the root volume first, then the others by path.
//
// Typical use:
//     connect(drv, &DriveList::driveChanged, [=](const QString& root) {
//         if (!DriveList::canRead(root) || !dir->setPath(root)) {
//             prompter.message("Drive Error!", ...);
//             drv->setDriveFor(dir->path());   // back to the directory's drive, no signal
//         }
//     });
class DriveList final : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // Re-reads the mounted volumes, keeping the selected one when it is still there.
    void refresh();
    // Replaces the volumes shown (root paths), e.g. to offer one that is not mounted. Keeps the
    // given order except that the root volume "/" (when present) comes first.
    void setRoots(const QStringList& roots);
    QStringList roots() const;

    // The root path of the volume selected, or empty when there is none.
    QString drive() const;
    // Selects the volume that holds `path` (the longest root that is a prefix of it). Does not emit
    // driveChanged. Returns false when no volume shown holds it (the selection then stays).
    bool setDriveFor(const QString& path);
    // The root shown that holds `path`, or empty.
    QString rootFor(const QString& path) const;

    // Whether a volume root can be listed now (exists, is a readable folder).
    static bool canRead(const QString& root);

signals:
    // The user chose another volume (by mouse, keyboard, or setCurrentIndex from outside).
    void driveChanged(const QString& root);

private:
    void fill(QStringList roots);
    bool quiet_ = false;
};

// A directory list in the classic manner: the current directory's ancestors from the file-system root
// down to it, each one level deeper, and the current directory's subfolders below it, indented once
// more. Arrow keys move the highlight; double-click or Enter on an entry makes it the current
// directory. Hidden folders are not listed.
class DirectoryList final : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The current directory.
    QString path() const { return path_; }
    // Makes `dir` the current directory and emits pathChanged. A folder that does not exist or cannot
    // be read leaves everything as it was and returns false.
    bool setPath(const QString& dir);
    // Lists the current directory again (its subfolders may have changed).
    void refresh();

    // The paths shown, top to bottom (ancestors, the current directory, then its subfolders).
    QStringList entries() const;
    // The path of the highlighted entry, or empty.
    QString highlightedPath() const;

signals:
    void pathChanged(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate(QTreeWidgetItem* item);
    void rebuild();
    QString path_;
};

// The files of one directory that match a pattern, sorted by name without regard to case. Folders and
// hidden files are not listed; every other file is, whatever the bytes of its name. A click (or moving the highlight
// with the keys) selects a file and emits fileSelected; a double-click or Enter emits fileActivated.
class FileList final : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // The directory listed; empty until set.
    QString path() const { return path_; }
    // Lists `dir` (the selection is cleared). A folder that cannot be read shows no files and
    // returns false; path() is then still `dir`.
    bool setPath(const QString& dir);

    // One or more patterns separated by ';', matched without regard to case: "*.vdb", "*.*".
    // "*.*" means every file, also those without an extension.
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);

    // Lists the directory again, keeping the selected name when it is still there.
    void refresh();

    // The selected file's name (without directory) as shown, or empty. A name whose bytes are no
    // UTF-8 is shown with a replacement mark for each such byte.
    QString selectedName() const;
    // The selected file's own name, as a path to it is to end (see FilePath), or empty.
    QString selectedFileName() const;
    // Selects the file of that exact name; returns false (and clears the selection) when not listed.
    bool selectName(const QString& name);
    // The names listed, in order.
    QStringList names() const;

signals:
    void fileSelected(const QString& name);
    void fileActivated(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void list(const QString& keep);
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    // The files' own names, row by row (what is shown may differ).
    QStringList names_;
};

// The three lists of a file window wired together: choosing a drive moves the directory list to the
// folder last shown on that drive (else its root); a new directory lists its files and moves the drive
// list with it. A drive that cannot be read says "Drive Error!", then the drive list goes back to the
// directory's drive. The lists are children of `parent`, placed by twips, named filFiles, dirDirectory
// and drvDrive, and named for a screen reader after the labels that stand above them.
class FileListGroup final : public QObject {
public:
    struct Places {
        QRect files;  // twips
        QRect directories;
        QRect drive;
    };

    FileListGroup(QWidget* parent, const Places& places, Prompter& prompter);

    FileList* files() const { return files_; }
    DirectoryList* directories() const { return directories_; }
    DriveList* drive() const { return drive_; }

    // Shows `dir` (the working directory on first showing).
    void show(const QString& dir);
    // Joins the window's name box, type list and buttons to the lists: the keys go through the window as
    // the eye reads it (name, files, type, folders, drive, buttons), Enter in the name box is OK, a file
    // picked puts its name in the box and one activated (double-click, Enter) then presses OK.
    void attach(QLineEdit* name, QWidget* type, QAbstractButton* ok, QAbstractButton* cancel) const;
    // Reads drives, folders and files again: what is on disk may have changed since the last use.
    void refresh();
    // The directory shown, in native form, ending in a separator.
    QString directory() const;
    // What a name typed or picked names: a picked name or a bare typed name, a file in the directory
    // shown; a full path, itself.
    QString pathFor(const QString& typed) const;

private:
    void driveChanged(const QString& root);
    void directoryChanged(const QString& path);

    FileList* files_;
    DirectoryList* directories_;
    DriveList* drive_;
    Prompter& prompter_;
    QHash<QString, QString> directoryOnDrive_;
};
