// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileutil/CombineWindow.h"

#include "core/AppState.h"
#include "core/FileCombine.h"
#include "core/FilePath.h"
#include "core/VdbFile.h"
#include "fileutil/FilePicker.h"
#include "form/FormContext.h"
#include "form/SharedCommands.h"
#include "platform/Prompter.h"
#include "session/ActiveFileSession.h"
#include "ui/ControlHandles.h"
#include "ui/ControlTable.h"
#include "ui/Placement.h"
#include "ui/TabOrder.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

using ControlTable::Kind;
using ControlTable::Row;

// clang-format off
const Row kCombineControls[] = {
    {.kind = Kind::Label, .name = "lblFixed1", .caption = "Two files to be concantenated:", .x = 360, .y = 240, .width = 2295, .height = 255, .visible = false},
    {.kind = Kind::Label, .name = "lblListFiles", .x = 240, .y = 480, .width = 5295, .height = 615, .visible = false, .flags = ControlTable::Bordered | ControlTable::WordWrap, .labelledBy = "lblFixed1"},
    {.kind = Kind::Label, .name = "lblFixed2", .caption = "Combined file. Edit path/name if needed: ", .x = 360, .y = 1200, .width = 3015, .height = 255, .visible = false},
    {.kind = Kind::TextBox, .name = "txtListTarget", .x = 240, .y = 1440, .width = 5295, .height = 375, .visible = false, .accessibleName = "Combined file"},
    {.kind = Kind::Frame, .name = "fraCombine", .caption = "Is path/name of combined file OK?", .x = 120, .y = 1920, .width = 5415, .height = 1095, .visible = false},
    {.kind = Kind::Button, .name = "cmdCopy", .parent = "fraCombine", .caption = "Yes.  Complete the operation", .x = 600, .y = 360, .width = 1695, .height = 495},
    {.kind = Kind::Button, .name = "cmdCancelPath", .parent = "fraCombine", .caption = "No.  Cancel the operation", .x = 3000, .y = 360, .width = 1695, .height = 495},
    {.kind = Kind::Button, .name = "cmdGetAFile", .caption = "Select files to concantenate", .x = 1680, .y = 3120, .width = 2295, .height = 495},
    {.kind = Kind::Button, .name = "cmdCancelCombine", .caption = "Cancel", .x = 2400, .y = 3720, .width = 855, .height = 375},
};
// clang-format on

}  // namespace

CombineControls CombineControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, lblFixed1),     PALABRIX_TAKE(from, lblListFiles), PALABRIX_TAKE(from, lblFixed2),
        PALABRIX_TAKE(from, txtListTarget), PALABRIX_TAKE(from, fraCombine),   PALABRIX_TAKE(from, cmdCopy),
        PALABRIX_TAKE(from, cmdCancelPath), PALABRIX_TAKE(from, cmdGetAFile),  PALABRIX_TAKE(from, cmdCancelCombine),
    };
}

CombineWindow::CombineWindow(FormContext& form, FilePicker& picker, ActiveFileSession& session)
    : QWidget(&form.window(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(form),
      picker_(picker),
      session_(session) {
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("Combine Two Files Into One File"));
    Fonts::apply(this, ControlTable::MsSansSerif825);
    ControlTable::Index index;
    ControlTable::build(this, kCombineControls, &index);
    c_ = CombineControls::resolve(ControlTable::Handles(index, *this));
    connect(c_.cmdGetAFile, &QAbstractButton::clicked, this, &CombineWindow::selectFiles);
    connect(c_.cmdCopy, &QAbstractButton::clicked, this, &CombineWindow::complete);
    connect(c_.cmdCancelPath, &QAbstractButton::clicked, this, &CombineWindow::cancelPath);
    connect(c_.cmdCancelCombine, &QAbstractButton::clicked, this, &CombineWindow::cancelCombine);
    c_.cmdCopy->installEventFilter(this);
    TabOrder::byLayout(this);
    connect(&picker, &FilePicker::cancelPressed, this, &CombineWindow::pickerCancelled);
    picker.selectFirstType();
    placeWindow(this, 1230, 2085, 5775, 4335);
}

void CombineWindow::selectFiles() {
    Prompter& prompter = *form_.services().prompter;
    c_.lblFixed1->show();
    c_.lblListFiles->show();
    c_.lblListFiles->clear();
    c_.txtListTarget->clear();
    for (;;) {
        QString picked = picker_.run();
        if (picked.isEmpty()) {
            prompter.message(QStringLiteral("No file was selected"));
            return;
        }
        FirstFilePath = picked;
        c_.lblListFiles->setText(FirstFilePath);
        picked = picker_.run();
        if (picked.isEmpty()) {
            prompter.message(QStringLiteral("No file was selected"));
            return;
        }
        SecondFilePath = picked;
        if (!FileCombine::samePath(SecondFilePath, FirstFilePath))
            break;
        prompter.message(QStringLiteral("You can not concantenate a file onto itself"));
    }
    c_.lblListFiles->setText(FirstFilePath + QStringLiteral(" +  ") + SecondFilePath);
    nameCombinedFile();
}

void CombineWindow::nameCombinedFile() {
    Prompter& prompter = *form_.services().prompter;
    for (;;) {
        const std::optional<QString> name =
            prompter.input(QStringLiteral("Enter filename only (Select path next screen)."),
                           QStringLiteral("Name the combined file"), QStringLiteral("CombFile.vdb"));
        if (!name || name->isEmpty()) {
            unload();
            return;
        }
        CombinedFilePath = picker_.PickerDirectory + *name;
        if (!FileCombine::fileExists(CombinedFilePath))
            break;
        if (prompter.message(QStringLiteral("The File Already Exists. Do you want to overwrite it?"),
                             QStringLiteral("Caution! Overwriting Existing File"), Prompter::Buttons::YesNo,
                             Prompter::Icon::None) == Prompter::Answer::Yes)
            break;
    }
    c_.lblFixed2->show();
    c_.txtListTarget->show();
    c_.txtListTarget->setFocus();
    c_.txtListTarget->setText(CombinedFilePath);
    c_.cmdGetAFile->hide();
    c_.cmdCancelCombine->hide();
    c_.fraCombine->show();
}

void CombineWindow::complete() {
    Prompter& prompter = *form_.services().prompter;
    QByteArray first;
    QByteArray second;
    for (const auto& [path, bytes] : {std::pair{FirstFilePath, &first}, std::pair{SecondFilePath, &second}}) {
        // A source that cannot be read stops here: nothing is written and nothing is created.
        if (const FileResult r = FileCombine::readSource(path, *bytes); !r) {
            prompter.message(r.message, QStringLiteral("Error!"), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
            return;
        }
    }
    CombinedFilePath = c_.txtListTarget->text();
    if (FileCombine::samePath(CombinedFilePath, FirstFilePath) ||
        FileCombine::samePath(CombinedFilePath, SecondFilePath)) {
        prompter.message(QStringLiteral("You can not copy a file onto itself.  Aborting..."));
        unload();
        return;
    }
    const QString& active = form_.state().ActiveFilePath;
    // The active file may be missing on disk (erased by an earlier combine): compare the paths too.
    const bool overActiveFile = FileCombine::sameFileOrPlace(CombinedFilePath, active);
    if (const qint64 records = VdbFile::roundedRecords(first.size() + second.size());
        overActiveFile && records > AppState::MaxRecords) {
        // It could not be loaded again, and the next edit or deletion would write the old tables over it.
        prompter.message(QStringLiteral("%1 is the active file, and the combined file would hold %2 records: more "
                                        "than the %3 that can be loaded. Nothing was written; choose another name.")
                             .arg(QDir::toNativeSeparators(CombinedFilePath), QString::number(records),
                                  QString::number(AppState::MaxRecords)),
                         QStringLiteral("Error!"), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    // Another program's change to the active file is not written over unseen. A file already gone
    // is simply made, as the user asked.
    const FileDigest* expected =
        overActiveFile && FilePath::status(active).exists ? session_.expectationFor(active) : nullptr;
    FileResult written;
    if (!withRecovery(
            [&] { return written = FileCombine::writeCombined(CombinedFilePath, first, second, expected); })) {
        if (written.kind == FileResult::Kind::Failed)
            return;
        if (expected && session_.settle(written) != ActiveFileSession::Settled::Failed) {
            form_.commands().manageFile();
            return;
        }
        // Written, but not confirmed on the disk; or refused. Either way the sources stay.
        prompter.message(written.message, QStringLiteral("Error!"), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        if (written.kind == FileResult::Kind::Unflushed && FileCombine::sameFile(CombinedFilePath, active) &&
            session_.loadFile())
            form_.commands().manageFile();
        unload();
        return;
    }
    if (FileCombine::sameFile(CombinedFilePath, form_.state().ActiveFilePath)) {
        // The active file was replaced: reload it, or a later edit would write over the combined file.
        if (session_.loadFile())
            form_.commands().manageFile();
    }
    const Prompter::Answer erase =
        prompter.message(QStringLiteral("Want to erase the two original files?"), QStringLiteral("Erase Old Files?"),
                         Prompter::Buttons::YesNo, Prompter::Icon::None);
    if (erase == Prompter::Answer::Yes) {
        // Told apart before they go: once erased, neither path names the active file any more.
        const QString& active = form_.state().ActiveFilePath;
        const bool firstActive = FileCombine::sameFile(FirstFilePath, active);
        const bool secondActive = FileCombine::sameFile(SecondFilePath, active);
        FileCombine::Erased how = FileCombine::Erased::Deleted;
        if (!withRecovery([this, &how] { return FileCombine::erase(FirstFilePath, &how); }))
            return;
        const FileCombine::Erased firstWent = how;
        const bool secondGone = withRecovery([this, &how] { return FileCombine::erase(SecondFilePath, &how); });
        if (firstActive)
            adoptCombined(FirstFilePath, firstWent);
        else if (secondActive && secondGone)
            adoptCombined(SecondFilePath, how);
        if (!secondGone)
            return;
    }
    unload();
}

void CombineWindow::adoptCombined(const QString& erasedActive, FileCombine::Erased how) {
    AppState& s = form_.state();
    const QFileInfo combined(CombinedFilePath);
    s.ActiveFilePath = CombinedFilePath;
    s.ActiveFileName = combined.fileName();
    s.ActiveDirectory = QDir::toNativeSeparators(combined.absolutePath());
    if (!s.ActiveDirectory.endsWith(QDir::separator()))
        s.ActiveDirectory += QDir::separator();
    // As a Select File would: no file held aside, Hangman from the start of the new file.
    s.HomeFileHeld = false;
    s.HangmanPosition = 1;
    emit activeFileReplaced(s.ActiveFileName);
    form_.services().prompter->message(
        QStringLiteral("%1, the active file, %2. The combined file %3 is the active file now.")
            .arg(FilePath::shown(erasedActive),
                 how == FileCombine::Erased::ToTrash ? QStringLiteral("went to the Trash")
                                                     : QStringLiteral("was erased (no Trash was at hand)"),
                 FilePath::shown(CombinedFilePath)),
        Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Information);
    if (session_.loadFile())
        form_.commands().manageFile();
}

bool CombineWindow::withRecovery(const std::function<FileResult()>& step) {
    for (;;) {
        const FileResult r = step();
        if (r)
            return true;
        // What is not a step failing is for the caller to say.
        if (r.kind != FileResult::Kind::Failed)
            return false;
        // Which file failed and why, before the old message that says neither.
        form_.services().prompter->message(r.message, QStringLiteral("Error!"), Prompter::Buttons::Ok,
                                           Prompter::Icon::Exclamation);
        if (form_.services().prompter->message(QStringLiteral("Can't locate file"), QStringLiteral("Error!"),
                                               Prompter::Buttons::RetryCancel,
                                               Prompter::Icon::None) != Prompter::Answer::Retry)
            return false;
    }
}

void CombineWindow::cancelPath() {
    unload();
}

void CombineWindow::cancelCombine() {
    hide();
    form_.window().show();
}

void CombineWindow::pickerCancelled() {
    c_.fraCombine->hide();
    c_.lblListFiles->clear();
    c_.txtListTarget->clear();
    for (QWidget* w : ControlTable::Widgets{c_.lblFixed1, c_.lblFixed2, c_.lblListFiles, c_.txtListTarget}) w->hide();
}

void CombineWindow::unload() {
    form_.window().show();
    hide();
    emit unloaded();
    deleteLater();
}

bool CombineWindow::eventFilter(QObject* watched, QEvent* event) {
    // The Yes button losing the focus to another control brings the main window back; a box or
    // another window taking the focus for a moment does not.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            form_.window().show();
    }
    return QWidget::eventFilter(watched, event);
}

void CombineWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void CombineWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        placeWindow(this, 1230, 2085, 5775, 4335);
    }
}
