// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileDigest.h"
#include "core/VocabRecord.h"
#include "form/FormContext.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class ActiveFileSession;
class QAbstractButton;
class RecordView;
struct FileResult;

// The buttons of the edit frame, fraEditFrame.
struct EditButtons {
    QAbstractButton* cmdAddNewEntry;
    QAbstractButton* cmdEditEntry;
    QAbstractButton* cmdDeleteEntry;

    static EditButtons resolve(const ControlTable::Handles& from);
};

// Adding, editing and deleting entries of the active file.
class Editor final : public QObject {
public:
    enum class Mode { Browse, Adding, Editing };

    Editor(FormContext& form, RecordView& browser, ActiveFileSession& session, QObject* parent);

    // "New Entry" (cmdAddNewEntry).
    void newEntry();
    // "Finish Add" (cmdUpdate): appends the boxes as a new last record.
    void finishAdd();
    // "Cancel " (cmdCancelNew).
    void cancelAdd();
    // "Edit Entry" (cmdEditEntry).
    void editEntry();
    // "Confirm Edit" (cmdCorrectRecord): rewrites the record on display.
    void confirmEdit();
    // "Delete  Entry" (cmdDeleteEntry).
    void deleteEntry();
    // Ctrl+Z in browse mode: the entry the last Delete Entry took away is put back where it was, the
    // file rewritten whole as it was before, provided nobody changed it since. One level. Refused
    // because another program changed the file, the file is loaded again and the next Ctrl+Z puts the
    // entry back into it as it now is.
    void undoDelete();
    bool canUndoDelete() const;

    // The key filter of txtPartOfSpeech: Backspace and the digits 1 to 6 pass.
    static bool partOfSpeechKey(int code) { return code == 8 || (code >= '1' && code <= '6'); }

    Mode mode() const { return mode_; }
    bool editing() const { return mode_ == Mode::Editing; }
    // Puts back the unlocked boxes and disabled buttons of edit mode after browse mode was entered.
    void resumeEditing();

private:
    // The record in the boxes, or nothing (after a message) when the part of speech does not fit.
    std::optional<VocabRecord> recordFromBoxes(std::int16_t number, char exampleFill) const;
    void setEditButtonsEnabled(bool enabled);
    void hideAddControls();
    void endAdd();
    void endEdit();
    // Browse mode after a refused Confirm Edit, the boxes locked on what was typed.
    void leaveEditKeepingText();
    // Whether a write to the active file would now get past the checks: it is as last read or
    // written, and holds whole records only.
    bool writableNow() const;
    // A refusal that the same Confirm Edit would meet again leaves edit mode (leaveEditKeepingText).
    void leaveEditIfRefusedAgain();
    void reportWriteFailure(const QString& message);
    // After a write that did not go in because of another program: the mode and the boxes kept.
    void keepMode();
    // What a record write came to: true when written; otherwise false, the user told. A refusal or a
    // reload keeps the mode where trying again can work; a failure says `notDone` and keeps add mode
    // with its entry, or leaves edit mode with what was typed on display.
    bool settled(const FileResult& result, const QString& notDone);
    void findEditedAgain();

    // What the status line says when another program's change kept the deleted entry from going back.
    QString entryNotPutBack(std::int32_t record) const;

    // What the last deletion needs to be undone: the file as it was (empty once another program changed
    // it: the entry then goes into the file as it is), the entry's own bytes, and the file as known since.
    struct DeletedEntry {
        QString path;
        std::int32_t record = 0;
        QByteArray before;
        QByteArray entry;
        FileDigest after;
    };
    std::optional<DeletedEntry> deleted_;

    FormContext& form_;
    HeldBackControls<EditButtons> buttons_;
    RecordView& browser_;
    ActiveFileSession& session_;
    Mode mode_ = Mode::Browse;
    // The record being written by Confirm Edit, as the tables held it, to be found again after a reload.
    VocabRecord edited_;
    // Another program took it away: Confirm Edit says so until another record is on display.
    bool editedGone_ = false;
};
