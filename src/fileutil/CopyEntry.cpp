// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileutil/CopyEntry.h"

#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/FileCombine.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/ReceivingFile.h"
#include "core/VdbFile.h"
#include "form/FormContext.h"
#include "form/SharedCommands.h"
#include "platform/Prompter.h"
#include "session/ActiveFileSession.h"

#include <QLabel>

CopyEntry::CopyEntry(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()), form_(form), session_(session) {}

void CopyEntry::run() {
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    if (s.CurrentRecord < 1 || s.CurrentRecord > s.RecordCount) {
        // A number past the end of the file names no record of it, only a stale or empty slot.
        prompter.message(QStringLiteral("There is no entry on display to copy."));
        return;
    }
    const VocabRecord entry = s.RecordTable[static_cast<std::size_t>(s.CurrentRecord)];

    if (!s.HomeFileHeld) {
        s.HomeFilePath = s.ActiveFilePath;
        s.HomeFileName = s.ActiveFileName;
        s.HomeFileHeld = true;
    }

    QString receiving;
    for (;;) {
        // The chooser's Cancel leaves the path as it finds it: empty tells a Cancel from picking the
        // active file itself.
        s.ActiveFilePath.clear();
        runChooser();
        receiving = s.ActiveFilePath;
        if (receiving.isEmpty()) {
            restoreHome();
            return;
        }
        if (receiving.endsWith(QStringLiteral(".vdb"), Qt::CaseSensitive))
            break;
        prompter.message(QStringLiteral("Receiving file must have a VDB extention"),
                         QStringLiteral("Select or Create a VDB file"), Prompter::Buttons::Ok,
                         Prompter::Icon::Exclamation);
    }

    restoreHome();
    if (const qint64 length = FilePath::status(receiving).size;
        FileCombine::sameFile(receiving, s.HomeFilePath) &&
        ReceivingFile::nextRecordNumber(length) > AppState::MaxRecords) {
        // The active file could not be loaded again, and its tables would no longer match it.
        prompter.message(QStringLiteral("%1 is the active file and holds %2 records, the most that can be loaded. "
                                        "The entry was not copied.")
                             .arg(FilePath::shown(receiving), QString::number(VdbFile::roundedRecords(length))),
                         Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    // The active file may have been removed meanwhile: its path counts too, so it is not made again.
    // Its check comes first, then (for any file) the refusal of a part record.
    const FileDigest* expected = session_.expectationFor(receiving);
    if (const FilePath::Status info = FilePath::status(receiving);
        !expected && info.file && !FileCheck::wholeRecords(info.size)) {
        prompter.message(FileCheck::partRecordRefusal(receiving, info.size), Prompter::applicationTitle(),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    qint64 number = 0;
    const FileResult written = ReceivingFile::append(receiving, entry, &number, expected);
    if (!written) {
        if (expected && session_.settle(written) != ActiveFileSession::Settled::Failed) {
            form_.commands().manageFile();
            return;
        }
        prompter.message(written.message, Prompter::applicationTitle(), Prompter::Buttons::Ok,
                         Prompter::Icon::Exclamation);
        if (written.kind != FileResult::Kind::Unflushed)
            return;
    }
    form_.showStatus(QStringLiteral("Copied \"%1\" to %2 as its record %3.")
                         .arg(FieldText::trimBlanks(CodePage::decodeField(entry.L1)), FilePath::shown(receiving),
                              QString::number(number)));
    if (FileCombine::sameFile(receiving, s.HomeFilePath)) {
        // The active file grew: reload it so the tables and a later append know of the copy.
        if (session_.loadFile())
            form_.commands().manageFile();
    }
}

void CopyEntry::restoreHome() {
    AppState& s = form_.state();
    s.ActiveFilePath = s.HomeFilePath;
    s.ActiveFileName = s.HomeFileName;
    form_.main().lblActiveFile->setText(s.HomeFileName);
    emit activeFileNamed(s.HomeFileName);
}
