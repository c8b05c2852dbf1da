// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"
#include "core/ReceivingFile.h"

#include <QObject>
#include <QString>

#include <functional>

class ActiveFileSession;
class FormContext;

// "E&xit": offers to save the missed words to the relearn file, then ends the program.
class ExitHandler final : public QObject {
    Q_OBJECT

public:
    // Record numbers are 16-bit, so a relearn file holds at most this many records.
    static constexpr qint64 MaxRelearnRecords = ReceivingFile::FullAt;

    ExitHandler(FormContext& form, ActiveFileSession& session);

    void exitClicked();
    // ActiveDirectory followed by the relearn file's name.
    QString relearnPath() const;

signals:
    // "E&xit" confirmed: the program ends at once, without close handlers.
    void programEnded();

private:
    // Appends MissedWords to the relearn file. False when the user cancelled a drive error or the file
    // is full; MissedCount and the relearn file are then left as they were.
    bool saveMissedWords();
    // Before the save: the relearn file, when it is the active file, is as last read, and it ends
    // in a whole record. Otherwise false, after a message.
    bool relearnFileWritable();
    // Runs `step` until it succeeds or the user cancels the drive-error message; each failure is told
    // with the file and the reason first.
    bool withRetry(const std::function<FileResult()>& step);

    FormContext& form_;
    ActiveFileSession& session_;
};
