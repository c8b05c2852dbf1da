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
    connect(form.main().cmdSelectFile, &QAbstractButton::clicked, this, &FileSelection::selectFile);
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
    form_.main().Frame1->hide();
    const EntryControls& e = form_.entry();
    for (QLineEdit* box : {e.txtL1, e.txtL21, e.txtL22}) box->clear();
    form_.main().lblR1->setText(QStringLiteral("1"));
    s.HangmanPosition = 1;
    s.HomeFileHeld = false;
    emit selectionStarted();
    // The chooser's OK blanks the practice counters; a file that then fails to load gives them back.
    auto* left = form_.main().lblEntriesLeftInDatabase;
    auto* inSet = form_.main().lblRecordsInPuz;
    const QString leftBefore = left->text();
    const QString inSetBefore = inSet->text();
    chooser().run();
    s.CurrentRecord = 0;
    form_.main().Label1->setText(QStringLiteral("Specific"));
    form_.main().Label11->setText(QStringLiteral("Instructions"));
    if (!session_.loadFile() && !s.ActiveFilePath.isEmpty()) {
        left->setText(leftBefore);
        inSet->setText(inSetBefore);
    }
}
