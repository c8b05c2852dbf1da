// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class FormContext;
class FileListGroup;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ControlTable {
class Handles;
}

// The picker's own controls, each named after its control (the lists are FileListGroup's).
struct PickerControls {
    QLabel* lblFileName;
    QLineEdit* txtFileName;
    QLabel* lblFileType;
    QComboBox* cboFileType;
    QLabel* lblDrive;
    QAbstractButton* cmdOK;
    QAbstractButton* cmdCancelFile;

    static PickerControls resolve(const ControlTable::Handles& from);
};

// The two-file picker, frmGetFile: drive, directory and file lists, the file type and the name.
// Loaded once and afterwards only hidden, so it keeps its directory, type and typed name.
class FilePicker final : public QDialog {
    Q_OBJECT

public:
    explicit FilePicker(FormContext& form);

    // Shows the picker modally; returns PickerResult once it is hidden (empty: no file chosen).
    QString run();
    // Back to the first file type, as each fresh combine window asks.
    void selectFirstType();

    // The path chosen at the last OK, or empty after Cancel or the close box.
    QString PickerResult;
    // The directory shown at the last OK, ending in a separator.
    QString PickerDirectory;

signals:
    // "Cancel" (cmdCancelFile) was pressed; the close box does not count.
    void cancelPressed();

protected:
    // Placed again once shown, when the size of the window frame is known.
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool placed_ = false;
    // Where the focus was at the last OK: the second pick starts there, so the arrow keys move on
    // from the file just picked rather than the name box offering it again.
    QPointer<QWidget> focusAtOk_;
    void ok();
    void cancel();
    void typeChanged(int index);

    FormContext& form_;
    PickerControls c_{};
    FileListGroup* lists_ = nullptr;
};
