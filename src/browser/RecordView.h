// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the find panel and the editor ask of browse mode, which owns them.
class RecordView {
public:
    // Manage File: (re)enters browse mode.
    virtual void manageFile() = 0;
    // Shows record CurrentRecord in the six entry boxes.
    virtual void showRecord() = 0;
    // Whether a record of the active file is on display: the record Edit, Delete and Copy act on.
    virtual bool hasRecordOnDisplay() const = 0;

protected:
    ~RecordView() = default;
};
