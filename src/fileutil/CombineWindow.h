// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileCombine.h"
#include "core/FileResult.h"

#include <QString>
#include <QWidget>

#include <functional>

class ActiveFileSession;
class FormContext;
class FilePicker;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ControlTable {
class Handles;
}

// The combine window's controls, each named after its control.
struct CombineControls {
    QLabel* lblFixed1;
    QLabel* lblListFiles;
    QLabel* lblFixed2;
    QLineEdit* txtListTarget;
    QGroupBox* fraCombine;
    QAbstractButton* cmdCopy;
    QAbstractButton* cmdCancelPath;
    QAbstractButton* cmdGetAFile;
    QAbstractButton* cmdCancelCombine;

    static CombineControls resolve(const ControlTable::Handles& from);
};

// The combine window, frmSelect: pick two files, name the combined file, confirm, and the combined
// file is written as the bytes of the first then the second. Non-modal; the main window is hidden
// while it is up.
class CombineWindow final : public QWidget {
    Q_OBJECT

public:
    CombineWindow(FormContext& form, FilePicker& picker, ActiveFileSession& session);

    // The paths as picked or typed; compared without regard to case, opened as they are.
    QString FirstFilePath;
    QString SecondFilePath;
    QString CombinedFilePath;

    // "Select files to concantenate" (cmdGetAFile).
    void selectFiles();
    // "Yes.  Complete the operation" (cmdCopy).
    void complete();
    // "No.  Cancel the operation" (cmdCancelPath).
    void cancelPath();
    // "Cancel" (cmdCancelCombine): hides the window, keeping it loaded as it is.
    void cancelCombine();

signals:
    // The window is going away; the next opening loads a fresh one.
    void unloaded();
    // The active file was one of the two erased: the combined file, named `name`, is active now.
    void activeFileReplaced(const QString& name);

protected:
    // Placed again once shown, when the size of the window frame is known.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window has no control box: a close request from the system is refused, since the main
    // window would otherwise stay hidden.
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
    void nameCombinedFile();
    // The picker's Cancel clears what the picks showed.
    void pickerCancelled();
    // Runs `step` until it succeeds or the user gives up at "Can't locate file".
    bool withRecovery(const std::function<FileResult()>& step);
    // Shows the main window and lets this window go.
    void unload();
    // After the active file was erased as a source: the combined file becomes the active file, and
    // the user is told where the erased files went.
    void adoptCombined(const QString& erasedActive, FileCombine::Erased how);

    FormContext& form_;
    FilePicker& picker_;
    ActiveFileSession& session_;
    CombineControls c_{};
};
