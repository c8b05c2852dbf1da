// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class ActiveFileSession;
class FormContext;

// "Copy to another file" (cmdTransfer): appends the shown entry to a VDB file named in the chooser,
// keeping the active file active.
class CopyEntry final : public QObject {
    Q_OBJECT

public:
    CopyEntry(FormContext& form, ActiveFileSession& session);

    void run();

    // Shows the chooser and returns once it is hidden; its OK sets ActiveFilePath, its Cancel leaves it.
    // Set by whoever puts the features together.
    std::function<void()> runChooser;

signals:
    // The active file's name once the chooser, which names the receiving file to every window, is done.
    void activeFileNamed(const QString& name);

private:
    // Makes the home file the active file again and names it on the main window.
    void restoreHome();

    FormContext& form_;
    ActiveFileSession& session_;
};
