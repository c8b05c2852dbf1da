// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileutil/FileUtilities.h"

#include "fileutil/CombineWindow.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FilePicker.h"
#include "form/FormContext.h"

#include <QAbstractButton>

FileUtilities::FileUtilities(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()), form_(form), session_(session), copyEntry_(new CopyEntry(form, session)) {
    form.whenBuilt([this] {
        connect(form_.control<QAbstractButton>("cmdTransfer"), &QAbstractButton::clicked, copyEntry_, &CopyEntry::run);
        connect(form_.control<QAbstractButton>("cmdConcantenate"), &QAbstractButton::clicked, this,
                &FileUtilities::openCombine);
    });
}

CombineWindow* FileUtilities::combineWindow() const {
    return combine_;
}

FilePicker& FileUtilities::picker() {
    if (!picker_)
        picker_ = new FilePicker(form_);
    return *picker_;
}

void FileUtilities::openCombine() {
    if (!combine_) {
        combine_ = new CombineWindow(form_, picker(), session_);
        connect(combine_, &CombineWindow::unloaded, this, [this] { combine_ = nullptr; });
    }
    combine_->show();
    combine_->activateWindow();
    form_.window().hide();
}
