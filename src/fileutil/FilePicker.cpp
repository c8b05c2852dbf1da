// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileutil/FilePicker.h"

#include "form/FormContext.h"
#include "platform/Prompter.h"
#include "ui/ControlHandles.h"
#include "ui/ControlTable.h"
#include "ui/FileLists.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

namespace {

using ControlTable::Kind;
using ControlTable::Row;

// clang-format off
const Row kPickerControls[] = {
    {.kind = Kind::Label, .name = "lblFileName", .caption = "File Name:", .x = 120, .y = 120, .width = 2655, .height = 255},
    {.kind = Kind::TextBox, .name = "txtFileName", .x = 120, .y = 360, .width = 2655, .height = 375, .accessibleName = "File Name"},
    {.kind = Kind::Label, .name = "lblFileType", .caption = "File Type:", .x = 120, .y = 2880, .width = 2655, .height = 255},
    {.kind = Kind::ComboBox, .name = "cboFileType", .x = 120, .y = 3120, .width = 2655, .height = 315},
    {.kind = Kind::Label, .name = "lblDirectories", .caption = "Directories:", .x = 3000, .y = 120, .width = 2295, .height = 255},
    {.kind = Kind::Label, .name = "lblDirName", .x = 3000, .y = 360, .width = 2295, .height = 375, .flags = ControlTable::Bordered, .labelledBy = "lblDirectories"},
    {.kind = Kind::Label, .name = "lblDrive", .caption = "Drive:", .x = 3000, .y = 2880, .width = 2295, .height = 255},
    {.kind = Kind::Button, .name = "cmdOK", .caption = "OK", .x = 5520, .y = 840, .width = 855, .height = 495},
    {.kind = Kind::Button, .name = "cmdCancelFile", .caption = "Cancel", .x = 5520, .y = 1560, .width = 855, .height = 495},
};
// clang-format on

const QString kVdbType = QStringLiteral("Vocab files (*.vdb)");
const QString kAllType = QStringLiteral("All files (*.*)");

// The pattern of a file-type entry: the text between its first "(" and its first ")".
QString patternOf(const QString& item) {
    const qsizetype open = item.indexOf(QLatin1Char('('));
    const qsizetype close = item.indexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return QStringLiteral("*.*");
    return item.mid(open + 1, close - open - 1);
}

}  // namespace

PickerControls PickerControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, lblFileName),   PALABRIX_TAKE(from, txtFileName), PALABRIX_TAKE(from, lblFileType),
        PALABRIX_TAKE(from, cboFileType),   PALABRIX_TAKE(from, lblDrive),    PALABRIX_TAKE(from, cmdOK),
        PALABRIX_TAKE(from, cmdCancelFile),
    };
}

FilePicker::FilePicker(FormContext& form) : QDialog(&form.window()), form_(form) {
    setObjectName(QStringLiteral("frmGetFile"));
    setWindowTitle(QStringLiteral("Hilight 1st & click OK then hilight 2nd & click OK"));
    setModal(true);
    Fonts::apply(this, ControlTable::MsSansSerif825);
    ControlTable::Index index;
    ControlTable::build(this, kPickerControls, &index);
    c_ = PickerControls::resolve(ControlTable::Handles(index, *this));
    lists_ = new FileListGroup(
        this,
        {.files = {120, 840, 2655, 1890}, .directories = {3000, 840, 2295, 1890}, .drive = {3000, 3120, 2295, 315}},
        *form_.services().prompter);

    // A drop-down is named by its entry; its label is its buddy.
    c_.lblFileType->setBuddy(c_.cboFileType);
    c_.lblDrive->setBuddy(lists_->drive());
    c_.lblFileName->setBuddy(c_.txtFileName);

    lists_->attach(c_.txtFileName, c_.cboFileType, c_.cmdOK, c_.cmdCancelFile);
    connect(c_.cmdOK, &QAbstractButton::clicked, this, &FilePicker::ok);
    connect(c_.cmdCancelFile, &QAbstractButton::clicked, this, &FilePicker::cancel);
    connect(c_.cboFileType, &QComboBox::currentIndexChanged, this, &FilePicker::typeChanged);

    c_.cboFileType->addItems({kVdbType, kAllType});
    selectFirstType();
    lists_->show(QDir::currentPath());
    placeWindow(this, 4620, 1650, 6690, 4470);
}

void FilePicker::selectFirstType() {
    c_.cboFileType->setCurrentIndex(0);
    typeChanged(0);
}

QString FilePicker::run() {
    // The close box, like Cancel, leaves no result.
    PickerResult.clear();
    // What is on disk may have changed since the last use, not least by a combine.
    lists_->refresh();
    if (focusAtOk_ == lists_->files())
        lists_->files()->setFocus();
    else
        c_.txtFileName->setFocus();
    // Owned by the main window, which is hidden while the combine window asks: a window manager stacks
    // a dialog over the window it is transient for, so it is made so for the window it was opened from.
    if (QWidget* from = QApplication::activeWindow(); from && from != this && from->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(from->windowHandle());
    }
    exec();
    return PickerResult;
}

void FilePicker::typeChanged(int index) {
    if (index < 0)
        return;
    lists_->files()->setPattern(patternOf(c_.cboFileType->itemText(index)));
}

void FilePicker::ok() {
    const QString typed = c_.txtFileName->text();
    if (typed.isEmpty()) {
        form_.services().prompter->message(QStringLiteral("No file selected!"), QStringLiteral("Error"),
                                           Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    focusAtOk_ = focusWidget();
    PickerDirectory = lists_->directory();
    // As in the file chooser, a bare typed name names a file in the directory shown.
    PickerResult = lists_->pathFor(typed);
    accept();
}

void FilePicker::cancel() {
    PickerResult.clear();
    reject();
    emit cancelPressed();
}

void FilePicker::mouseDoubleClickEvent(QMouseEvent* event) {
    // Outside the lists and boxes: take the highlighted file and act as OK.
    c_.txtFileName->setText(lists_->files()->selectedName());
    ok();
    event->accept();
}

void FilePicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        placeWindow(this, 4620, 1650, 6690, 4470);
    }
}
