// SPDX-License-Identifier: GPL-3.0-or-later
#include "chooser/FileSelection.h"

#include "chooser/FileChooser.h"
#include "core/ActiveFile.h"
#include "core/FileDigest.h"
#include "core/RecordDeletion.h"
#include "core/VdbFile.h"
#include "platform/Prompter.h"
#include "shell/MainWindow.h"
#include "shell/MenuStates.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>

FileSelection::FileSelection(MainWindow& form) : QObject(&form), form_(form) {
    connect(form.control<QAbstractButton>("cmdSelectFile"), &QAbstractButton::clicked, this,
            &FileSelection::selectFile);
}

FileSelection::~FileSelection() = default;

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
    if (!loadFile() && !s.ActiveFilePath.isEmpty()) {
        left->setText(leftBefore);
        inSet->setText(inSetBefore);
    }
}

bool FileSelection::loadFile() {
    AppState& s = form_.state();
    if (s.ActiveFilePath.isEmpty()) {
        if (chooser_)
            chooser_->hide();
        form_.show();
        MenuStates::apply(&form_, MenuStates::Event::LoadWithoutFile);
        return false;
    }
    if (const FileResult r = ActiveFile::read(s); !r) {
        form_.services().prompter->message(r.message, Prompter::applicationTitle(), Prompter::Buttons::Ok,
                                           Prompter::Icon::Exclamation);
        // Back to the file that was active before, as it was.
        s.ActiveFilePath = loadedPath_;
        s.ActiveFileName = loadedName_;
        if (!loadedPath_.isEmpty())
            s.ActiveDirectory = loadedDirectory_;
        const QString shown = loadedPath_.isEmpty() ? QStringLiteral("None Selected") : loadedName_;
        form_.control<QLabel>("lblActiveFile")->setText(shown);
        emit activeFileNamed(loadedPath_.isEmpty() ? QString() : loadedName_);
        // The menu stays as it was while the previous file stays loaded; a reload from the browser
        // screen must not open "Size of Set" there.
        if (loadedPath_.isEmpty())
            MenuStates::apply(&form_, MenuStates::Event::LoadWithoutFile);
        return false;
    }
    markOpen(s.ActiveFilePath);
    loadedPath_ = s.ActiveFilePath;
    loadedName_ = s.ActiveFileName;
    loadedDirectory_ = s.ActiveDirectory;
    form_.control<QLabel>("lblActiveFile")->setText(s.ActiveFileName);
    form_.control<QLabel>("lblRecordsInFile")->setText(QString::number(s.RecordCount - 1));
    form_.control("Label3")->show();
    form_.control("lblRecordsInFile")->show();
    MenuStates::apply(&form_, MenuStates::Event::LoadWithFile);
    form_.control("cmdScroll")->setFocus();
    return true;
}

QLockFile::LockError FileSelection::tryMark(const QString& canonical) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    auto mark = std::make_unique<QLockFile>(folder + QStringLiteral("/palabrix-") + QString::fromLatin1(key) +
                                            QStringLiteral(".lock"));
    // Held for as long as the file is loaded: only a dead owner makes a mark stale, never its age.
    mark->setStaleLockTime(0);
    if (mark->tryLock(0)) {
        openMark_ = std::move(mark);
        return QLockFile::NoError;
    }
    // (A folder where no mark can be made only loses the warning.)
    return mark->error();
}

void FileSelection::markOpen(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical == markedPath_ && !canonical.isEmpty()) {
        // A reload of the same file: told once. The mark is taken once the other copy let go of it.
        if (!openMark_)
            tryMark(canonical);
        return;
    }
    openMark_.reset();
    markedPath_ = canonical;
    if (canonical.isEmpty())
        return;
    if (tryMark(canonical) != QLockFile::LockFailedError)
        return;
    form_.services().prompter->message(
        QStringLiteral("%1 is open in another running copy of this program as well. It has been loaded here all "
                       "the same; each copy checks the file before it writes to it, so neither writes over the "
                       "other's changes.")
            .arg(QDir::toNativeSeparators(path)),
        Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Information);
}

bool FileSelection::activeFileUnchanged() {
    AppState& s = form_.state();
    const QString path = s.ActiveFilePath;
    const QString shown = QDir::toNativeSeparators(path);
    Prompter& prompter = *form_.services().prompter;
    const FileCheck::Result check = FileCheck::compare(path, s.ActiveFileDigest);
    switch (check.verdict) {
        case FileCheck::Verdict::Same:
        // A folder or device in its place, or a file that cannot be read: the write fails, with the reason.
        case FileCheck::Verdict::NotReadable:
            return true;
        case FileCheck::Verdict::Changed:
            prompter.message(QStringLiteral("%1 was changed by another program since it was loaded; it has been "
                                            "loaded again. Your change was not saved.")
                                 .arg(shown),
                             Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
            loadFile();
            return false;
        case FileCheck::Verdict::Missing:
            break;
    }
    // Gone: a reload would make it again empty, and the tables here may be the only copy left.
    const auto answer = prompter.message(
        QStringLiteral("%1 no longer exists: another program removed it since it was loaded. Your change was not "
                       "saved.\n\nWrite the %2 entries this program holds back to it?")
            .arg(shown)
            .arg(std::max(0, s.RecordCount - 1)),
        Prompter::applicationTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Exclamation);
    if (answer != Prompter::Answer::Yes)
        return false;
    const QByteArray image = RecordDeletion::remainingBytes(s.RecordTable, s.RecordCount, 0);
    if (const FileResult r = VdbFile::replaceAll(path, image); !r) {
        prompter.message(r.message + QStringLiteral("\nThe entries are still held here."), Prompter::applicationTitle(),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }
    s.ActiveFileDigest = FileDigest::of(image.constData(), image.size());
    return false;
}
