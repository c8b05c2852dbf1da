// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ActiveFileSession.h"

#include "core/ActiveFile.h"
#include "core/FileCombine.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/RecordDeletion.h"
#include "core/VdbFile.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QLabel>

// Loads the active file into the shared AppState and guards it against changes made by other
// programs. load() reads the file, updates the main window and remembers the path, name and
// directory as the fallback for a later failure. Writers get the expected digest from
// expectationFor(), can check the disk with unchangedSoFar() before they start, and hand a write's
// result to settle(), which reloads a changed file or offers to write back one that has gone.
ActiveFileSession::ActiveFileSession(FormContext& form, QObject* parent) : QObject(parent), form_(form) {}

bool ActiveFileSession::loadFile() {
    return load(nullptr);
}

// With a null failure, a read error is shown here; otherwise its text goes to the caller, which
// words its own message. Returns true only when a file was read.
bool ActiveFileSession::load(QString* failure) {
    AppState& s = form_.state();
    // Nothing has been chosen yet: this is no error, so no message appears and failure is left
    // untouched.
    if (s.ActiveFilePath.isEmpty()) {
        emit loadedWithoutFile();
        form_.window().show();
        MenuStates::apply(form_, MenuStates::Event::LoadWithoutFile);
        return false;
    }
    if (const FileResult r = ActiveFile::read(s); !r) {
        if (failure)
            *failure = r.message;
        else
            form_.services().prompter->message(r.message, Prompter::applicationTitle(), Prompter::Buttons::Ok,
                                               Prompter::Icon::Exclamation);
        // Back to the file that was active before, as it was.
        s.ActiveFilePath = loadedPath_;
        // Only the path, name and directory are put back. The tables are not restored here, so the
        // fallback relies on a failed read having left them alone.
        s.ActiveFileName = loadedName_;
        // Without an earlier file there is no directory to return to, so the current one stays.
        if (!loadedPath_.isEmpty())
            s.ActiveDirectory = loadedDirectory_;
        const QString shown = loadedPath_.isEmpty() ? QStringLiteral("None Selected") : loadedName_;
        form_.main().lblActiveFile->setText(shown);
        emit activeFileNamed(loadedPath_.isEmpty() ? QString() : loadedName_);
        // The menu stays as it was while the previous file stays loaded; a reload from the browser
        // screen must not open "Size of Set" there.
        if (loadedPath_.isEmpty())
            MenuStates::apply(form_, MenuStates::Event::LoadWithoutFile);
        return false;
    }
    // Marked only after a successful read: marking another path gives up the previous file's mark,
    // which must be kept while that file remains loaded.
    mark_.markOpen(s.ActiveFilePath, *form_.services().prompter);
    loadedPath_ = s.ActiveFilePath;
    loadedName_ = s.ActiveFileName;
    loadedDirectory_ = s.ActiveDirectory;
    form_.main().lblActiveFile->setText(s.ActiveFileName);
    // RecordCount is one higher than the number of entries, so a count of 51 is shown as 50.
    form_.main().lblRecordsInFile->setText(QString::number(s.RecordCount - 1));
    form_.main().Label3->show();
    form_.main().lblRecordsInFile->show();
    MenuStates::apply(form_, MenuStates::Event::LoadWithFile);
    form_.main().cmdScroll->setFocus();
    return true;
}

// Null means that the path is not the active file and no particular content is expected. Otherwise
// the pointer leads into AppState, so it follows every later load and write-back instead of
// keeping the digest of this moment.
const FileDigest* ActiveFileSession::expectationFor(const QString& path) const {
    const AppState& s = form_.state();
    if (s.ActiveFilePath.isEmpty() || !FileCombine::sameFileOrPlace(path, s.ActiveFilePath))
        return nullptr;
    return &s.ActiveFileDigest;
}

// False tells the caller to drop its write, even if the file has been loaded again in the
// meantime, because the change was based on the old contents. The user has been told why by then.
bool ActiveFileSession::unchangedSoFar(const QString& path) {
    const FileDigest* known = expectationFor(path);
    if (!known)
        return true;
    const QString& active = form_.state().ActiveFilePath;
    // The comparison uses the active path, as the given one may be another way of naming the same
    // file.
    const FileCheck::Result check = FileCheck::compare(active, *known);
    switch (check.verdict) {
        case FileCheck::Verdict::Same:
            return true;
        case FileCheck::Verdict::Changed:
            settle(FileResult::changed(active));
            return false;
        case FileCheck::Verdict::Missing:
            settle(FileResult::missing(active));
            return false;
        case FileCheck::Verdict::NotReadable:
            break;
    }
    form_.services().prompter->message(FileResult::failure(QStringLiteral("read"), active, check.reason).message,
                                       Prompter::applicationTitle(), Prompter::Buttons::Ok,
                                       Prompter::Icon::Exclamation);
    return false;
}

// Decides what follows a write. Failed and Unflushed are returned without a message, so the caller
// has to report them. Reloaded means that the result was dealt with here; it is also returned when
// the user declined the write-back or the reload failed.
ActiveFileSession::Settled ActiveFileSession::settle(const FileResult& result) {
    using Kind = FileResult::Kind;
    if (result)
        return Settled::Done;
    AppState& s = form_.state();
    // Taken before load(), which can replace ActiveFilePath when it fails.
    const QString shown = FilePath::shown(s.ActiveFilePath);
    Prompter& prompter = *form_.services().prompter;
    auto warn = [&](const QString& text) {
        prompter.message(text, Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
    };
    switch (result.kind) {
        case Kind::Failed:
        case Kind::Unflushed:
            return Settled::Failed;
        case Kind::Refused:
            warn(result.message);
            return Settled::NotWritten;
        case Kind::Missing:
            offerWriteBack();
            return Settled::Reloaded;
        case Kind::Raced:
            // Gone in that instant: the entries held here may be the only copy left.
            if (!FilePath::status(s.ActiveFilePath).exists) {
                offerWriteBack();
                return Settled::Reloaded;
            }
            // The file is still there, so a race is treated like any other change; only the
            // wording of the message differs.
            [[fallthrough]];
        case Kind::Changed:
            break;
    }
    const QString when = result.kind == Kind::Raced ? QStringLiteral("while your change was being written")
                                                    : QStringLiteral("since it was loaded");
    // Loaded again before it is said, so that one message tells a file that can no longer be loaded.
    QString failure;
    // Passing failure keeps load() from showing a message of its own.
    if (!load(&failure)) {
        warn(QStringLiteral("%1 was changed by another program %2, and it cannot be loaded again. Your change was not "
                            "saved.\n\n%3")
                 .arg(shown, when, failure));
        return Settled::Reloaded;
    }
    // Both values go into one arg() call, so a "%2" inside a file name is not mistaken for a
    // placeholder.
    warn(QStringLiteral("%1 was changed by another program %2; it has been loaded again. Your change was not saved.")
             .arg(shown, when));
    return Settled::Reloaded;
}

void ActiveFileSession::offerWriteBack() {
    AppState& s = form_.state();
    const QString path = s.ActiveFilePath;
    Prompter& prompter = *form_.services().prompter;
    // Gone: a reload would make it again empty, and the tables here may be the only copy left.
    const auto answer = prompter.message(
        QStringLiteral("%1 no longer exists: another program removed it since it was loaded. Your change was not "
                       "saved.\n\nWrite the %2 entries this program holds back to it?")
            .arg(FilePath::shown(path), QString::number(std::max(0, s.RecordCount - 1))),
        Prompter::applicationTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Exclamation);
    // Declining changes neither the disk nor the tables, so the question returns at the next
    // checked write if the file is still missing.
    if (answer != Prompter::Answer::Yes)
        return;
    // The whole file is rebuilt from the tables in memory, since there is nothing left on disk to
    // add to.
    const QByteArray image = RecordDeletion::remainingBytes(s.RecordTable, s.RecordCount, 0);
    if (const FileResult r = VdbFile::replaceAll(path, image); !r) {
        prompter.message(r.message + QStringLiteral("\nThe entries are still held here."), Prompter::applicationTitle(),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    // The digest must match what was just written, or the next check would take this program's own
    // file for one changed by another. It is updated only after a successful write.
    s.ActiveFileDigest = FileDigest::of(image.constData(), image.size());
}
