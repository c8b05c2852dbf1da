// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileutil/FileUtilities.h"

#include "fileutil/CombineWindow.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FilePicker.h"
#include "form/FormContext.h"

#include <QAbstractButton>

FileUtilityButtons FileUtilityButtons::resolve(const ControlTable::Handles& from) {
    return {PALABRIX_TAKE(from, cmdTransfer), PALABRIX_TAKE(from, cmdConcantenate)};
}

FileUtilities::FileUtilities(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()),
      form_(form),
      buttons_(form, &FileUtilityButtons::resolve),
      session_(session),
      copyEntry_(new CopyEntry(form, session)) {
    form.whenBuilt([this] {
        connect(buttons_->cmdTransfer, &QAbstractButton::clicked, copyEntry_, &CopyEntry::run);
        connect(buttons_->cmdConcantenate, &QAbstractButton::clicked, this, &FileUtilities::openCombine);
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
        connect(combine_, &CombineWindow::activeFileReplaced, this, &FileUtilities::activeFileReplaced);
    }
    combine_->show();
    combine_->activateWindow();
    form_.window().hide();
}
