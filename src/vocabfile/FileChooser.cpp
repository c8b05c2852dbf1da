#include "vocabfile/FileChooser.h"

#include "hangman/Hangman.h"
#include "platform/Prompter.h"
#include "shell/MainWindow.h"
#include "shell/MenuStates.h"
#include "ui/ControlTable.h"
#include "ui/FileLists.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <utility>

namespace {

using ControlTable::Kind;
using ControlTable::Spec;

constexpr auto Sans = ControlTable::MsSansSerif825;

const Spec kControls[] = {
    {.kind = Kind::Frame, .name = "fraFileRoutines", .caption = "Directories", .x = 240, .y = 120, .width = 7095, .height = 3855, .font = Sans},
    {.kind = Kind::Label, .name = "Label4", .parent = "fraFileRoutines", .caption = "File Name", .x = 120, .y = 240},
    {.kind = Kind::TextBox, .name = "txtFileName", .parent = "fraFileRoutines", .x = 120, .y = 480, .width = 2655, .height = 375, .accessibleName = "File Name"},
    {.kind = Kind::Label, .name = "Label1", .parent = "fraFileRoutines", .caption = "File Type", .x = 120, .y = 3000},
    {.kind = Kind::ComboBox, .name = "cboFileType", .parent = "fraFileRoutines", .x = 120, .y = 3240, .width = 2655, .height = 315, .accessibleName = "File Type"},
    {.kind = Kind::Label, .name = "Label2", .parent = "fraFileRoutines", .caption = "Directories:", .x = 3000, .y = 240},
    {.kind = Kind::Label, .name = "Label3", .parent = "fraFileRoutines", .caption = "Drive", .x = 3000, .y = 3000},
    {.kind = Kind::Button, .name = "cmdOkay", .parent = "fraFileRoutines", .caption = "O&K", .x = 6000, .y = 2280, .width = 855, .height = 495},
    {.kind = Kind::Button, .name = "cmdCancel", .parent = "fraFileRoutines", .caption = "&Cancel", .x = 6000, .y = 3000, .width = 855, .height = 495},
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

FileChooser::FileChooser(MainWindow& form) : QDialog(&form), form_(form) {
    setObjectName(QStringLiteral("frmFileRoutine"));
    setWindowTitle(QStringLiteral("File Routines (Directories)"));
    ControlTable::applyFont(this, Sans);
    move(Twips::toPixels(1335), Twips::toPixels(1815));
    setFixedSize(Twips::toPixels(7755), Twips::toPixels(4020));

    ControlTable::build(this, kControls);
    auto* frame = findChild<QWidget*>(QStringLiteral("fraFileRoutines"));
    txtFileName_ = findChild<QLineEdit*>(QStringLiteral("txtFileName"));
    cboFileType_ = findChild<QComboBox*>(QStringLiteral("cboFileType"));

    filFiles_ = new FileList(frame);
    filFiles_->setObjectName(QStringLiteral("filFiles"));
    filFiles_->setGeometry(Twips::rect(120, 960, 2655, 1650));
    dirDirectory_ = new DirectoryList(frame);
    dirDirectory_->setObjectName(QStringLiteral("dirDirectory"));
    dirDirectory_->setGeometry(Twips::rect(3000, 480, 2775, 2280));
    drvDrive_ = new DriveList(frame);
    drvDrive_->setObjectName(QStringLiteral("drvDrive"));
    drvDrive_->setGeometry(Twips::rect(3000, 3240, 2775, 315));
    // Named after the labels above them.
    filFiles_->setAccessibleName(QStringLiteral("Files"));
    dirDirectory_->setAccessibleName(QStringLiteral("Directories"));
    drvDrive_->setAccessibleName(QStringLiteral("Drive"));
    // A drop-down is named by its entry; its label reaches a screen reader through the buddy.
    const std::pair<const char*, QWidget*> buddies[] = {
        {"Label4", txtFileName_}, {"Label1", cboFileType_}, {"Label2", dirDirectory_}, {"Label3", drvDrive_}};
    for (const auto& [label, box] : buddies)
        findChild<QLabel*>(QString::fromLatin1(label))->setBuddy(box);

    // The keys go through the controls as the eye reads them: name, files, type, folders, drive, buttons.
    auto* okButton = findChild<QAbstractButton*>(QStringLiteral("cmdOkay"));
    auto* cancelButton = findChild<QAbstractButton*>(QStringLiteral("cmdCancel"));
    setTabOrder(txtFileName_, filFiles_);
    setTabOrder(filFiles_, cboFileType_);
    setTabOrder(cboFileType_, dirDirectory_);
    setTabOrder(dirDirectory_, drvDrive_);
    setTabOrder(drvDrive_, okButton);
    setTabOrder(okButton, cancelButton);

    if (auto* ok = qobject_cast<QPushButton*>(okButton))
        ok->setDefault(true);  // Enter in the name box is "O&K"
    connect(okButton, &QAbstractButton::clicked, this, &FileChooser::okay);
    connect(cancelButton, &QAbstractButton::clicked, this, &FileChooser::cancel);
    connect(cboFileType_, &QComboBox::currentIndexChanged, this, &FileChooser::fileTypeChanged);
    connect(drvDrive_, &DriveList::driveChanged, this, &FileChooser::driveChanged);
    connect(dirDirectory_, &DirectoryList::pathChanged, this, &FileChooser::directoryChanged);
    connect(filFiles_, &FileList::fileSelected, txtFileName_, &QLineEdit::setText);
    connect(filFiles_, &FileList::fileActivated, this, [this](const QString& name) {
        txtFileName_->setText(name);
        okay();
    });

    // First showing: the two file types, the first selected, and the working directory.
    for (const FileType& t : kFileTypes)
        cboFileType_->addItem(QString::fromLatin1(t.entry));
    cboFileType_->setCurrentIndex(0);
    dirDirectory_->setPath(QDir::currentPath());
}

void FileChooser::run() {
    // What is on disk may have changed since the last use (a new file made by Load File, a new volume).
    drvDrive_->refresh();
    drvDrive_->setDriveFor(dirDirectory_->path());
    dirDirectory_->refresh();
    filFiles_->refresh();
    txtFileName_->setFocus();
    exec();
}

void FileChooser::fileTypeChanged(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kFileTypes)))
        return;
    filFiles_->setPattern(QString::fromLatin1(kFileTypes[index].filter));
}

void FileChooser::driveChanged(const QString& root) {
    const QString there = directoryOnDrive_.value(root, root);
    if (DriveList::canRead(root) && (dirDirectory_->setPath(there) || dirDirectory_->setPath(root)))
        return;
    form_.services().prompter->message(QStringLiteral("Drive Error!"), QStringLiteral("Error"), Prompter::Buttons::Ok,
                                       Prompter::Icon::Exclamation);
    drvDrive_->setDriveFor(dirDirectory_->path());
}

void FileChooser::directoryChanged(const QString& path) {
    filFiles_->setPath(path);
    // Going up may cross onto another volume: the drive list follows the directory.
    drvDrive_->setDriveFor(path);
    if (const QString root = drvDrive_->rootFor(path); !root.isEmpty())
        directoryOnDrive_.insert(root, path);
}

void FileChooser::okay() {
    AppState& s = form_.state();
    const QString typed = txtFileName_->text();
    s.ActiveFileName = typed;
    if (typed.isEmpty()) {
        form_.services().prompter->message(QStringLiteral("You must first select a file!"));
        return;
    }
    QString directory = QDir::toNativeSeparators(filFiles_->path());
    if (!directory.endsWith(QDir::separator()))
        directory += QDir::separator();
    s.ActiveDirectory = directory;
    // A picked name and a bare typed name both name a file in the directory shown; a full path is
    // taken as typed.
    if (typed == filFiles_->selectedName() || QDir::isRelativePath(typed))
        s.ActiveFilePath = directory + typed;
    else
        s.ActiveFilePath = typed;
    done(QDialog::Accepted);
    form_.control<QLabel>("lblActiveFile")->setText(s.ActiveFileName);
    form_.hangman().setActiveFileLabel(s.ActiveFileName);
    form_.control<QLabel>("lblEntriesLeftInDatabase")->setText(QStringLiteral("***"));
    form_.control<QLabel>("lblRecordsInPuz")->setText(QStringLiteral("***"));
}

void FileChooser::cancel() {
    done(QDialog::Rejected);
    form_.show();
    MenuStates::apply(&form_, MenuStates::Event::LoadWithoutFile);
}

void FileChooser::reject() {
    cancel();
}

void FileChooser::closeEvent(QCloseEvent* event) {
    discarded_ = true;
    cancel();
    event->accept();
}
