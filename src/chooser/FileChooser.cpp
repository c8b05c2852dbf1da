// SPDX-License-Identifier: GPL-3.0-or-later
#include "chooser/FileChooser.h"

#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/Prompter.h"
#include "ui/ControlHandles.h"
#include "ui/ControlTable.h"
#include "ui/FileLists.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <iterator>
#include <utility>

namespace {

using ControlTable::Kind;
using ControlTable::Row;

constexpr auto Sans = ControlTable::MsSansSerif825;

const Row kControls[] = {
    {.kind = Kind::Frame,
     .name = "fraFileRoutines",
     .caption = "Directories",
     .x = 240,
     .y = 120,
     .width = 7095,
     .height = 3855,
     .font = Sans},
    {.kind = Kind::Label, .name = "Label4", .parent = "fraFileRoutines", .caption = "File Name", .x = 120, .y = 240},
    {.kind = Kind::TextBox,
     .name = "txtFileName",
     .parent = "fraFileRoutines",
     .x = 120,
     .y = 480,
     .width = 2655,
     .height = 375,
     .accessibleName = "File Name"},
    {.kind = Kind::Label, .name = "Label1", .parent = "fraFileRoutines", .caption = "File Type", .x = 120, .y = 3000},
    {.kind = Kind::ComboBox,
     .name = "cboFileType",
     .parent = "fraFileRoutines",
     .x = 120,
     .y = 3240,
     .width = 2655,
     .height = 315,
     .accessibleName = "File Type"},
    {.kind = Kind::Label,
     .name = "Label2",
     .parent = "fraFileRoutines",
     .caption = "Directories:",
     .x = 3000,
     .y = 240},
    {.kind = Kind::Label, .name = "Label3", .parent = "fraFileRoutines", .caption = "Drive", .x = 3000, .y = 3000},
    {.kind = Kind::Button,
     .name = "cmdOkay",
     .parent = "fraFileRoutines",
     .caption = "O&K",
     .x = 6000,
     .y = 2280,
     .width = 855,
     .height = 495},
    {.kind = Kind::Button,
     .name = "cmdCancel",
     .parent = "fraFileRoutines",
     .caption = "&Cancel",
     .x = 6000,
     .y = 3000,
     .width = 855,
     .height = 495},
};

struct FileType {
    const char* entry;
    const char* filter;
};
constexpr FileType kFileTypes[] = {
    {"Vocab files (*.vdb)", "*.vdb"},
    {"All files(*.*)", "*.*"},
};

}  // namespace

ChooserControls ChooserControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, fraFileRoutines), PALABRIX_TAKE(from, Label4),      PALABRIX_TAKE(from, txtFileName),
        PALABRIX_TAKE(from, Label1),          PALABRIX_TAKE(from, cboFileType), PALABRIX_TAKE(from, Label2),
        PALABRIX_TAKE(from, Label3),          PALABRIX_TAKE(from, cmdOkay),     PALABRIX_TAKE(from, cmdCancel),
    };
}

FileChooser::FileChooser(FormContext& form) : QDialog(&form.window()), form_(form) {
    setObjectName(QStringLiteral("frmFileRoutine"));
    setWindowTitle(QStringLiteral("File Routines (Directories)"));
    Fonts::apply(this, Sans);
    move(Twips::toPixels(1335), Twips::toPixels(1815));
    setFixedSize(Twips::toPixels(7755), Twips::toPixels(4020));

    ControlTable::Index index;
    ControlTable::build(this, kControls, &index);
    c_ = ChooserControls::resolve(ControlTable::Handles(index, *this));

    lists_ = new FileListGroup(
        c_.fraFileRoutines,
        {.files = {120, 960, 2655, 1650}, .directories = {3000, 480, 2775, 2280}, .drive = {3000, 3240, 2775, 315}},
        *form_.services().prompter);
    // A drop-down is named by its entry; its label reaches a screen reader through the buddy.
    const std::pair<QLabel*, QWidget*> buddies[] = {{c_.Label4, c_.txtFileName},
                                                    {c_.Label1, c_.cboFileType},
                                                    {c_.Label2, lists_->directories()},
                                                    {c_.Label3, lists_->drive()}};
    for (const auto& [label, box] : buddies) label->setBuddy(box);

    lists_->attach(c_.txtFileName, c_.cboFileType, c_.cmdOkay, c_.cmdCancel);
    connect(c_.cmdOkay, &QAbstractButton::clicked, this, &FileChooser::okay);
    connect(c_.cmdCancel, &QAbstractButton::clicked, this, &FileChooser::cancel);
    connect(c_.cboFileType, &QComboBox::currentIndexChanged, this, &FileChooser::fileTypeChanged);

    // First showing: the two file types, the first selected, and the working directory.
    for (const FileType& t : kFileTypes) c_.cboFileType->addItem(QString::fromLatin1(t.entry));
    c_.cboFileType->setCurrentIndex(0);
    lists_->show(QDir::currentPath());
}

void FileChooser::run() {
    // What is on disk may have changed since the last use (a new file made by Load File, a new volume).
    lists_->refresh();
    c_.txtFileName->setFocus();
    exec();
}

void FileChooser::fileTypeChanged(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kFileTypes)))
        return;
    lists_->files()->setPattern(QString::fromLatin1(kFileTypes[index].filter));
}

void FileChooser::okay() {
    AppState& s = form_.state();
    const QString typed = c_.txtFileName->text();
    s.ActiveFileName = typed;
    if (typed.isEmpty()) {
        form_.services().prompter->message(QStringLiteral("You must first select a file!"));
        return;
    }
    s.ActiveDirectory = lists_->directory();
    s.ActiveFilePath = lists_->pathFor(typed);
    done(QDialog::Accepted);
    form_.main().lblActiveFile->setText(s.ActiveFileName);
    emit activeFileNamed(s.ActiveFileName);
    form_.main().lblEntriesLeftInDatabase->setText(QStringLiteral("***"));
    form_.main().lblRecordsInPuz->setText(QStringLiteral("***"));
}

void FileChooser::cancel() {
    done(QDialog::Rejected);
    form_.window().show();
    MenuStates::apply(form_, MenuStates::Event::LoadWithoutFile);
}

void FileChooser::reject() {
    cancel();
}

void FileChooser::closeEvent(QCloseEvent* event) {
    discarded_ = true;
    cancel();
    event->accept();
}
