// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/FormContext.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>

class RecordView;
class QAbstractButton;
class QLabel;
class QLineEdit;

// "&Find" among the browser's buttons and the find panel's controls.
struct FindPanel {
    QAbstractButton* cmdBroswerFind;
    QLineEdit* txtFind;
    QLabel* lblFindEntry;
    QLabel* lblFindRN;
    QAbstractButton* cmdCloseFind;

    static FindPanel resolve(const ControlTable::Handles& from);
};

// The find panel frFind: an incremental search by the beginning of the key word or a meaning.
class Finder final : public QObject {
public:
    Finder(FormContext& form, RecordView& browser, QObject* parent);

    // "&Find" (cmdBroswerFind): opens the panel for a new search.
    void find();
    // "Close" (cmdCloseFind): back to the record shown before Find.
    void close();
    // A character typed into txtFind, by its code; returns whether it reaches the box.
    bool keyTyped(int code);
    // The browser showed a record: the next search begins there.
    void recordShown() { startPending_ = false; }

    const QByteArray& searchText() const { return SearchText; }

private:
    FormContext& form_;
    HeldBackControls<FindPanel> panel_;
    RecordView& browser_;
    QByteArray SearchText;  // Windows-1252 bytes
    bool NewSearch = false;
    std::int16_t SavedRecord = 0;
    // After Find the search begins at record 2, while CurrentRecord stays the record on display
    // until the first hit or a move of the browser.
    bool startPending_ = false;
};
