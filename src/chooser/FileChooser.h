// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class FormContext;
class FileListGroup;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ControlTable {
class Handles;
}

// The chooser's own controls, each named after its control (the lists are FileListGroup's).
struct ChooserControls {
    QGroupBox* fraFileRoutines;
    QLabel* Label4;
    QLineEdit* txtFileName;
    QLabel* Label1;
    QComboBox* cboFileType;
    QLabel* Label2;
    QLabel* Label3;
    QAbstractButton* cmdOkay;
    QAbstractButton* cmdCancel;

    static ChooserControls resolve(const ControlTable::Handles& from);
};

// The file chooser, frmFileRoutine: drive, directory and file lists, the file type and the name.
// Created once and only hidden between uses, so it keeps its state; its close box discards it
// (FileSelection::chooser() then makes a fresh one).
class FileChooser final : public QDialog {
    Q_OBJECT

public:
    explicit FileChooser(FormContext& form);

    // Shows the chooser modally and returns once it is hidden ("O&K", "&Cancel" or the close box).
    void run();
    // True once the close box has closed it: it is not to be shown again.
    bool discarded() const { return discarded_; }

    // "O&K" and "&Cancel".
    void okay();
    void cancel();

signals:
    // "O&K" took a name: the active file is now called this.
    void activeFileNamed(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape acts as "&Cancel".
    void reject() override;

private:
    void fileTypeChanged(int index);

    FormContext& form_;
    ChooserControls c_{};
    FileListGroup* lists_ = nullptr;
    bool discarded_ = false;
};
