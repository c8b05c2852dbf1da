// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class FormContext;
class FileListGroup;
class QComboBox;
class QLineEdit;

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
    QLineEdit* txtFileName_ = nullptr;
    QComboBox* cboFileType_ = nullptr;
    FileListGroup* lists_ = nullptr;
    bool discarded_ = false;
};
