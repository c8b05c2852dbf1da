// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ActiveFileSession;
class FileChooser;
class FormContext;

// "Select File": clears what was shown of the previous file, lets the user choose the active file in
// the chooser, and has the session load it.
class FileSelection final : public QObject {
    Q_OBJECT

public:
    FileSelection(FormContext& form, ActiveFileSession& session);

    // "Select File" (cmdSelectFile).
    void selectFile();
    // The chooser, created the first time it is needed.
    FileChooser& chooser();
    // Hides the chooser where one is loaded.
    void hideChooser();

signals:
    // "Select File" has begun: what was shown of the previous file is over.
    void selectionStarted();
    // The active file's name as the windows are to show it (empty: none).
    void activeFileNamed(const QString& name);

private:
    FormContext& form_;
    ActiveFileSession& session_;
    QPointer<FileChooser> chooser_;
};
