// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileDigest.h"
#include "core/FileResult.h"

#include <QByteArray>
#include <QString>

#include <chrono>

#include <sys/stat.h>

// A file held open, under the advisory lock (flock) that every copy of the program and vdbtool takes
// on a file across the check before a write and the write itself, so that two of them never
// interleave. What is checked is read through the descriptor the write then uses, and the file it
// holds is made sure to be the one at the path: a file replaced while the lock was awaited is opened
// again. A device or a pipe is never opened for writing; nothing waits for the lock for ever.
class LockedFile {
public:
    // `shown` is the path the messages name (a link to the file, say); by default `path`.
    explicit LockedFile(QString path, QString shown = {});
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Opens and locks the file (for reading and writing, or reading alone where writing is not allowed).
    // A file that is not there fails with Kind::Missing; one that is not an ordinary file, and a lock
    // another program holds too long, are refused.
    FileResult open();
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool writable() const { return writable_; }
    const QString& path() const { return path_; }
    const QString& shownPath() const { return shown_; }
    // The errno of the attempt to open it for writing, when it could only be read.
    int writeError() const { return writeError_; }
    // As fstat() found the file when it was opened, or at the last refresh().
    const struct stat& status() const { return status_; }
    FileResult refresh();
    // Whether the path still leads to the file held.
    bool stillAtPath() const;

    // The whole file, read through the descriptor.
    FileResult readAll(QByteArray& bytes) const;
    // Whether it holds what `known` says, read through the descriptor; a read that fails is the
    // reason the check could not be made.
    FileCheck::Result compare(const FileDigest& known) const;

    // How long a lock held elsewhere is waited for, for tests that hold one themselves.
    class PatienceForTests {
    public:
        explicit PatienceForTests(std::chrono::milliseconds wait);
        ~PatienceForTests();

    private:
        std::chrono::milliseconds before_;
    };

private:
    QString path_;
    QString shown_;
    int fd_ = -1;
    int writeError_ = 0;
    bool writable_ = false;
    struct stat status_ {};
};
