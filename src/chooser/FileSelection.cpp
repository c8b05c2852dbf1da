// SPDX-License-Identifier: GPL-3.0-or-later
#include "chooser/FileSelection.h"

#include "chooser/FileChooser.h"
#include "form/FormContext.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

FileSelection::FileSelection(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()), form_(form), session_(session) {
    connect(form.control<QAbstractButton>("cmdSelectFile"), &QAbstractButton::clicked, this,
            &FileSelection::selectFile);
}

FileChooser& FileSelection::chooser() {
    // A chooser closed by its close box is discarded; the next one starts afresh.
    if (chooser_ && chooser_->discarded())
        delete chooser_;
    if (!chooser_) {
        chooser_ = new FileChooser(form_);
        connect(chooser_, &FileChooser::activeFileNamed, this, &FileSelection::activeFileNamed);
    }
    return *chooser_;
}

void FileSelection::hideChooser() {
    if (chooser_)
        chooser_->hide();
}

void FileSelection::selectFile() {
    AppState& s = form_.state();
    // Step one of the old procedure closed every open file; no file stays open here between actions.
    form_.control("Frame1")->hide();
    for (const char* name : {"txtL1", "txtL21", "txtL22"}) form_.control<QLineEdit>(name)->clear();
    form_.control<QLabel>("lblR1")->setText(QStringLiteral("1"));
    s.HangmanPosition = 1;
    s.HomeFileHeld = false;
    emit selectionStarted();
    // The chooser's OK blanks the practice counters; a file that then fails to load gives them back.
    auto* left = form_.control<QLabel>("lblEntriesLeftInDatabase");
    auto* inSet = form_.control<QLabel>("lblRecordsInPuz");
    const QString leftBefore = left->text();
    const QString inSetBefore = inSet->text();
    chooser().run();
    s.CurrentRecord = 0;
    form_.control<QLabel>("Label1")->setText(QStringLiteral("Specific"));
    form_.control<QLabel>("Label11")->setText(QStringLiteral("Instructions"));
    if (!session_.loadFile() && !s.ActiveFilePath.isEmpty()) {
        left->setText(leftBefore);
        inSet->setText(inSetBefore);
    }
}
