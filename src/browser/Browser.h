// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/RecordView.h"
#include "form/FormContext.h"
#include "form/MainLayout.h"

#include <QObject>

#include <array>

class ActiveFileSession;
class Finder;
class Editor;
class QAbstractButton;
class QLineEdit;

// The browser's buttons in Frame1 that it works itself (Find and the file utilities have their own).
struct BrowserButtons {
    QAbstractButton* cmdShowFirst;
    QAbstractButton* cmdShowNext;
    QAbstractButton* cmdGoTo;
    QAbstractButton* cmdShowPrevious;
    QAbstractButton* cmdShowLast;
    QAbstractButton* cmdTransfer;

    static BrowserButtons resolve(const ControlTable::Handles& from);
};

// "Manage File": browse mode and navigation. It owns the find panel and the editor.
class Browser final : public QObject, public RecordView {
public:
    // The six entry boxes that show and feed a record, by name (EntryControls::boxes() holds them).
    static constexpr const auto& kEntryBoxes = MainLayout::kEntryBoxes;

    Browser(FormContext& form, ActiveFileSession& session);

    // Manage File (cmdScroll): enters browse mode.
    void manageFile() override;
    // Shows record CurrentRecord of RecordTable in the six entry boxes.
    void showRecord() override;
    // Whether a record of the active file is on display: the record Edit, Delete and Copy act on.
    bool hasRecordOnDisplay() const override;

    void showFirst();
    void showNext();
    void showPrevious();
    void showLast();
    // "Go To # ...": asks for a record number.
    void goTo();

    Finder& finder() { return *finder_; }
    Editor& editor() { return *editor_; }

private:
    // Says once, beside the box and on the status line, why a key typed into it did nothing.
    void explainRefusal(QLineEdit* box);

    FormContext& form_;
    HeldBackControls<BrowserButtons> buttons_;
    Finder* finder_ = nullptr;
    Editor* editor_ = nullptr;
};
