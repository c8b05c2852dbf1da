// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/OpenFileMark.h"

#include "platform/Prompter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QLockFile::LockError OpenFileMark::tryMark(const QString& canonical) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    auto mark = std::make_unique<QLockFile>(folder + QStringLiteral("/palabrix-") + QString::fromLatin1(key) +
                                            QStringLiteral(".lock"));
    // Held for as long as the file is loaded: only a dead owner makes a mark stale, never its age.
    mark->setStaleLockTime(0);
    if (mark->tryLock(0)) {
        mark_ = std::move(mark);
        return QLockFile::NoError;
    }
    // (A folder where no mark can be made only loses the warning.)
    return mark->error();
}

void OpenFileMark::markOpen(const QString& path, Prompter& prompter) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical == markedPath_ && !canonical.isEmpty()) {
        // A reload of the same file: told once. The mark is taken once the other copy let go of it.
        if (!mark_)
            tryMark(canonical);
        return;
    }
    mark_.reset();
    markedPath_ = canonical;
    if (canonical.isEmpty())
        return;
    if (tryMark(canonical) != QLockFile::LockFailedError)
        return;
    prompter.message(
        QStringLiteral("%1 is open in another running copy of this program as well. It has been loaded here all "
                       "the same; each copy checks the file before it writes to it, so neither writes over the "
                       "other's changes.")
            .arg(QDir::toNativeSeparators(path)),
        Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Information);
}
