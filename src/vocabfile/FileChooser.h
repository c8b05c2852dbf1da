#pragma once

#include <QDialog>

class MainWindow;

// The file chooser, frmFileRoutine: drive, directory and file lists, the file type and the name.
// Created once and only hidden between uses, so it keeps its state.
class FileChooser final : public QDialog {
    Q_OBJECT

public:
    explicit FileChooser(MainWindow& form);

    // Shows the chooser modally and returns once it is hidden ("O&K" or "&Cancel").
    void run();

private:
    MainWindow& form_;
};
