// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/MainLayout.h"

#include <QObject>

#include <array>

class ActiveFileSession;
class FormContext;
class Finder;
class Editor;

// "Manage File": browse mode and navigation. It owns the find panel and the editor.
class Browser final : public QObject {
public:
    // The six entry boxes that show and feed a record.
    static constexpr const auto& kEntryBoxes = MainLayout::kEntryBoxes;

    Browser(FormContext& form, ActiveFileSession& session);

    // Manage File (cmdScroll): enters browse mode.
    void manageFile();
    // Shows record CurrentRecord of RecordTable in the six entry boxes.
    void showRecord();
    // Whether a record of the active file is on display: the record Edit, Delete and Copy act on.
    bool hasRecordOnDisplay() const;

    void showFirst();
    void showNext();
    void showPrevious();
    void showLast();
    // "Go To # ...": asks for a record number.
    void goTo();

    Finder& finder() { return *finder_; }
    Editor& editor() { return *editor_; }

private:
    FormContext& form_;
    Finder* finder_ = nullptr;
    Editor* editor_ = nullptr;
};
