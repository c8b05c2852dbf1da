// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExitHandler.h"

#include "core/FieldText.h"
#include "core/FileCombine.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/VdbFile.h"
#include "form/FormContext.h"
#include "platform/Prompter.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QDir>

#include <span>

ExitHandler::ExitHandler(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()), form_(form), session_(session) {
    connect(form.main().cmdExit, &QAbstractButton::clicked, this, &ExitHandler::exitClicked);
}

QString ExitHandler::relearnPath() const {
    return form_.state().ActiveDirectory + QStringLiteral("Relearn.vdb");
}

void ExitHandler::exitClicked() {
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    bool activeFileGrew = false;
    if (s.MissedCount > 0) {
        const auto save =
            prompter.message(QStringLiteral("Save missed words to Relearn File?"), Prompter::applicationTitle(),
                             Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (save == Prompter::Answer::Yes) {
            if (!saveMissedWords())
                return;
            activeFileGrew = FileCombine::sameFile(QDir::fromNativeSeparators(relearnPath()), s.ActiveFilePath);
        }
        s.MissedCount = 0;
    }
    const auto quit = prompter.message(QStringLiteral("Really want to quit"), Prompter::applicationTitle(),
                                       Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (quit == Prompter::Answer::Yes) {
        emit programEnded();
        return;
    }
    // The relearn file may be the very file being practised: the tables must know of the entries
    // appended to it, or the editor's next write would land on the first of them.
    if (activeFileGrew)
        session_.loadFile();
}

bool ExitHandler::withRetry(const std::function<FileResult()>& step) {
    Prompter& prompter = *form_.services().prompter;
    for (;;) {
        const FileResult r = step();
        if (r)
            return true;
        // Saved, but not confirmed on the disk: said, and not saved a second time.
        if (r.kind == FileResult::Kind::Unflushed) {
            prompter.message(r.message, Prompter::applicationTitle(), Prompter::Buttons::Ok,
                             Prompter::Icon::Exclamation);
            return true;
        }
        // The active file, changed or removed by another program: said as for any of its writers.
        if (r.kind != FileResult::Kind::Failed && r.kind != FileResult::Kind::Refused) {
            session_.settle(r);
            return false;
        }
        // Which file failed and why, before the old drive message that says neither.
        prompter.message(r.message, Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        const auto answer =
            prompter.message(QStringLiteral("Put a disk in Drive A: and start over"), QStringLiteral("Drive Error"),
                             Prompter::Buttons::OkCancel, Prompter::Icon::None);
        if (answer != Prompter::Answer::Ok)
            return false;
    }
}

bool ExitHandler::saveMissedWords() {
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    const QString path = relearnPath();
    if (!relearnFileWritable())
        return false;
    prompter.message(QStringLiteral("Saving to ") + path);

    const QString file = QDir::fromNativeSeparators(path);
    const FilePath::Status info = FilePath::status(file);
    const qint64 size = info.file ? info.size : 0;
    const qint64 count = s.MissedCount;

    // Nothing is written unless every entry fits under the 16-bit record numbers.
    if (VdbFile::recordCount(size) + count > MaxRelearnRecords) {
        prompter.message(QStringLiteral("The relearn file %1 is full: it can hold %2 records. "
                                        "Nothing was saved; the missed words are kept.")
                             .arg(QDir::toNativeSeparators(path), QString::number(MaxRelearnRecords)),
                         Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }

    // All the missed words in one step, or none: they stay counted when the user gives up, so saving
    // them at a later exit must not find some of them in the file already.
    VocabRecord& header = s.MissedWords[0];
    header.L1 = FieldText::blankFilled<VocabRecord::WordWidth>(QStringLiteral("Missed Words"));
    const std::span<const VocabRecord> missed(s.MissedWords.data() + 1, static_cast<std::size_t>(count));
    if (!withRetry([&] { return VdbFile::appendRecords(file, missed, header, session_.expectationFor(file)); }))
        return false;
    s.MissedCount = 0;
    return true;
}

bool ExitHandler::relearnFileWritable() {
    Prompter& prompter = *form_.services().prompter;
    const QString path = QDir::fromNativeSeparators(relearnPath());
    // The relearn file may be the active file, which another program may have changed meanwhile: told
    // before anything else is asked. (The save checks it again, on the file, as it writes.)
    if (!session_.unchangedSoFar(path))
        return false;
    // A link to some other file, or a file ending in a part record: an entry appended would cover its
    // last bytes. (The save checks again, on the file, as it writes.)
    if (const FilePath::Status info = FilePath::status(path); info.file && !FileCheck::wholeRecords(info.size)) {
        prompter.message(FileCheck::partRecordRefusal(path, info.size), Prompter::applicationTitle(),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }
    return true;
}
