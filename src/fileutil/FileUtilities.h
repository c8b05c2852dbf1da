// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/FormContext.h"

#include <QObject>
#include <QPointer>

class ActiveFileSession;
class CopyEntry;
class CombineWindow;
class FilePicker;
class QAbstractButton;

// The two file utilities' buttons among the browser's, in Frame1.
struct FileUtilityButtons {
    QAbstractButton* cmdTransfer;
    QAbstractButton* cmdConcantenate;

    static FileUtilityButtons resolve(const ControlTable::Handles& from);
};

// Copying the shown entry to another file, and combining two files into one.
class FileUtilities final : public QObject {
    Q_OBJECT

public:
    FileUtilities(FormContext& form, ActiveFileSession& session);

    // "Copy to another file" (cmdTransfer).
    CopyEntry& copyEntry() { return *copyEntry_; }
    // "Two files into one file" (cmdConcantenate): the combine window, non-modal, the main window hidden.
    void openCombine();
    // The combine window while it is loaded (shown or only hidden), else null.
    CombineWindow* combineWindow() const;
    // The two-file picker, loaded with the first combine window and then only hidden.
    FilePicker& picker();

signals:
    // A combine erased the active file: the combined file, named `name`, is active now.
    void activeFileReplaced(const QString& name);

private:
    FormContext& form_;
    HeldBackControls<FileUtilityButtons> buttons_;
    ActiveFileSession& session_;
    CopyEntry* copyEntry_ = nullptr;
    QPointer<CombineWindow> combine_;
    QPointer<FilePicker> picker_;
};
