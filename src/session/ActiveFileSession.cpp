// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ActiveFileSession.h"

#include "core/ActiveFile.h"
#include "core/FileDigest.h"
#include "core/RecordDeletion.h"
#include "core/VdbFile.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

ActiveFileSession::ActiveFileSession(FormContext& form, QObject* parent) : QObject(parent), form_(form) {}

bool ActiveFileSession::loadFile() {
    AppState& s = form_.state();
    if (s.ActiveFilePath.isEmpty()) {
        emit loadedWithoutFile();
        form_.window().show();
        MenuStates::apply(form_, MenuStates::Event::LoadWithoutFile);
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
        form_.main().lblActiveFile->setText(shown);
        emit activeFileNamed(loadedPath_.isEmpty() ? QString() : loadedName_);
        // The menu stays as it was while the previous file stays loaded; a reload from the browser
        // screen must not open "Size of Set" there.
        if (loadedPath_.isEmpty())
            MenuStates::apply(form_, MenuStates::Event::LoadWithoutFile);
        return false;
    }
    mark_.markOpen(s.ActiveFilePath, *form_.services().prompter);
    loadedPath_ = s.ActiveFilePath;
    loadedName_ = s.ActiveFileName;
    loadedDirectory_ = s.ActiveDirectory;
    form_.main().lblActiveFile->setText(s.ActiveFileName);
    form_.main().lblRecordsInFile->setText(QString::number(s.RecordCount - 1));
    form_.main().Label3->show();
    form_.main().lblRecordsInFile->show();
    MenuStates::apply(form_, MenuStates::Event::LoadWithFile);
    form_.main().cmdScroll->setFocus();
    return true;
}

bool ActiveFileSession::verifyBeforeWrite() {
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
