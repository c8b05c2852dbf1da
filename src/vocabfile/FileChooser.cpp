#include "vocabfile/FileChooser.h"

#include "shell/MainWindow.h"

FileChooser::FileChooser(MainWindow& form) : QDialog(&form), form_(form) {
    setObjectName(QStringLiteral("frmFileRoutine"));
    setWindowTitle(QStringLiteral("File Routines (Directories)"));
}

void FileChooser::run() {
    exec();
}
