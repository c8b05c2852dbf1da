#include "fileutil/FilePicker.h"

#include "platform/Prompter.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowLayout.h"
#include "ui/ControlTable.h"
#include "ui/FileLists.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QShowEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using ControlTable::Kind;
using ControlTable::Spec;

// clang-format off
const Spec kPickerControls[] = {
    {.kind = Kind::Label, .name = "lblFileName", .caption = "File Name:", .x = 120, .y = 120, .width = 2655, .height = 255},
    {.kind = Kind::TextBox, .name = "txtFileName", .x = 120, .y = 360, .width = 2655, .height = 375},
    {.kind = Kind::Label, .name = "lblFileType", .caption = "File Type:", .x = 120, .y = 2880, .width = 2655, .height = 255},
    {.kind = Kind::ComboBox, .name = "cboFileType", .x = 120, .y = 3120, .width = 2655, .height = 315},
    {.kind = Kind::Label, .name = "lblDirectories", .caption = "Directories:", .x = 3000, .y = 120, .width = 2295, .height = 255},
    {.kind = Kind::Label, .name = "lblDirName", .x = 3000, .y = 360, .width = 2295, .height = 375, .flags = ControlTable::Bordered},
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

FilePicker::FilePicker(MainWindow& form) : QDialog(&form), form_(form) {
    setObjectName(QStringLiteral("frmGetFile"));
    setWindowTitle(QStringLiteral("Hilight 1st & click OK then hilight 2nd & click OK"));
    setModal(true);
    ControlTable::applyFont(this, ControlTable::MsSansSerif825);
    ControlTable::build(this, kPickerControls);
    txtFileName_ = findChild<QLineEdit*>(QStringLiteral("txtFileName"));
    cboFileType_ = findChild<QComboBox*>(QStringLiteral("cboFileType"));
    filFiles_ = new FileList(this);
    filFiles_->setObjectName(QStringLiteral("filFiles"));
    filFiles_->setGeometry(Twips::rect(120, 840, 2655, 1890));
    dirDirectory_ = new DirectoryList(this);
    dirDirectory_->setObjectName(QStringLiteral("dirDirectory"));
    dirDirectory_->setGeometry(Twips::rect(3000, 840, 2295, 1890));
    drvDrive_ = new DriveList(this);
    drvDrive_->setObjectName(QStringLiteral("drvDrive"));
    drvDrive_->setGeometry(Twips::rect(3000, 3120, 2295, 315));

    auto* okButton = findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
    auto* cancelButton = findChild<QAbstractButton*>(QStringLiteral("cmdCancelFile"));
    setTabOrder(txtFileName_, filFiles_);
    setTabOrder(filFiles_, cboFileType_);
    setTabOrder(cboFileType_, dirDirectory_);
    setTabOrder(dirDirectory_, drvDrive_);
    setTabOrder(drvDrive_, okButton);
    setTabOrder(okButton, cancelButton);
    if (auto* button = qobject_cast<QPushButton*>(okButton))
        button->setDefault(true);  // Enter in the name box is OK

    connect(okButton, &QAbstractButton::clicked, this, &FilePicker::ok);
    connect(cancelButton, &QAbstractButton::clicked, this, &FilePicker::cancel);
    connect(cboFileType_, &QComboBox::currentIndexChanged, this, &FilePicker::typeChanged);
    connect(drvDrive_, &DriveList::driveChanged, this, &FilePicker::driveChanged);
    connect(dirDirectory_, &DirectoryList::pathChanged, this, &FilePicker::directoryChanged);
    connect(filFiles_, &FileList::fileSelected, txtFileName_, &QLineEdit::setText);
    connect(filFiles_, &FileList::fileActivated, this, [this](const QString& name) {
        txtFileName_->setText(name);
        ok();
    });

    cboFileType_->addItems({kVdbType, kAllType});
    selectFirstType();
    dirDirectory_->setPath(QDir::currentPath());
    placeWindow(this, 4620, 1650, 6690, 4470);
}

void FilePicker::selectFirstType() {
    cboFileType_->setCurrentIndex(0);
    typeChanged(0);
}

QString FilePicker::run() {
    // The close box, like Cancel, leaves no result.
    PickerResult.clear();
    // What is on disk may have changed since the last use, not least by a combine.
    drvDrive_->refresh();
    drvDrive_->setDriveFor(dirDirectory_->path());
    dirDirectory_->refresh();
    filFiles_->refresh();
    txtFileName_->setFocus();
    exec();
    return PickerResult;
}

void FilePicker::typeChanged(int index) {
    if (index < 0)
        return;
    filFiles_->setPattern(patternOf(cboFileType_->itemText(index)));
}

void FilePicker::driveChanged(const QString& root) {
    if (DriveList::canRead(root) && dirDirectory_->setPath(root))
        return;
    form_.services().prompter->message(QStringLiteral("Drive Error!"), QStringLiteral("Error"), Prompter::Buttons::Ok,
                                       Prompter::Icon::Exclamation);
    drvDrive_->setDriveFor(dirDirectory_->path());
}

void FilePicker::directoryChanged(const QString& path) {
    filFiles_->setPath(path);
    drvDrive_->setDriveFor(path);
}

void FilePicker::ok() {
    const QString typed = txtFileName_->text();
    if (typed.isEmpty()) {
        form_.services().prompter->message(QStringLiteral("No file selected!"), QStringLiteral("Error"),
                                           Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    PickerDirectory = QDir::toNativeSeparators(filFiles_->path());
    if (!PickerDirectory.endsWith(QDir::separator()))
        PickerDirectory += QDir::separator();
    // As in the file chooser, a bare typed name names a file in the directory shown; a full path is
    // taken as typed.
    PickerResult =
        (typed == filFiles_->selectedName() || QDir::isRelativePath(typed)) ? PickerDirectory + typed : typed;
    accept();
}

void FilePicker::cancel() {
    PickerResult.clear();
    reject();
    emit cancelPressed();
}

void FilePicker::mouseDoubleClickEvent(QMouseEvent* event) {
    // Outside the lists and boxes: take the highlighted file and act as OK.
    txtFileName_->setText(filFiles_->selectedName());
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
