// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/OpenFileMark.h"

#include "core/FilePath.h"
#include "platform/Prompter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Whether what stands at a mark's place is something no running copy made: a link, or a file that
// says no owner (looked at twice, as a copy making its mark writes it just after making the file).
bool isNoMark(const QLockFile& mark, const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return true;
    if (!info.isFile())
        return false;
    qint64 pid = 0;
    QString host;
    QString app;
    if (mark.getLockInfo(&pid, &host, &app))
        return false;
    QThread::msleep(20);
    return !mark.getLockInfo(&pid, &host, &app);
}

}  // namespace

QLockFile::LockError OpenFileMark::tryMark(const QString& canonical) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Else a folder in memory where there is one: QLockFile flushes the mark to its disk, which on a
    // temporary folder on disk took milliseconds of every load, and a mark need not outlive a boot.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QFileInfo(QStringLiteral("/dev/shm")).isDir() && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                     ? QStringLiteral("/dev/shm")
                     : QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(FilePath::encode(canonical), QCryptographicHash::Sha256).toHex().left(32);
    const QString path = folder + QStringLiteral("/palabrix-") + QString::fromLatin1(key) + QStringLiteral(".lock");
    auto mark = std::make_unique<QLockFile>(path);
    // Held for as long as the file is loaded: only a dead owner makes a mark stale, never its age.
    mark->setStaleLockTime(0);
    if (mark->tryLock(0) || (mark->error() == QLockFile::LockFailedError && isNoMark(*mark, path) &&
                             QFile::remove(path) && mark->tryLock(0))) {
        mark_ = std::move(mark);
        return QLockFile::NoError;
    }
    // (A folder where no mark can be made only loses the warning.)
    return mark->error();
}

void OpenFileMark::markOpen(const QString& path, Prompter& prompter) {
    const QString canonical = FilePath::canonical(path);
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
            .arg(FilePath::shown(path)),
        Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Information);
}
