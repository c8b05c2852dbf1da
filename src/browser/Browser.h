// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>

class MainWindow;
class Finder;
class Editor;

// "Manage File": browse mode and navigation. It owns the find panel and the editor.
class Browser final : public QObject {
public:
    // The six entry boxes that show and feed a record.
    static constexpr std::array<const char*, 6> kEntryBoxes = {"txtL1",        "txtL21",       "txtL22",
                                                               "txtL1Example", "txtL2Example", "txtPartOfSpeech"};

    explicit Browser(MainWindow& form);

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

    void setBoxesLocked(bool locked);

    Finder& finder() { return *finder_; }
    Editor& editor() { return *editor_; }

private:
    MainWindow& form_;
    Finder* finder_ = nullptr;
    Editor* editor_ = nullptr;
};
