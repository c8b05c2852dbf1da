// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fixtures.h"
#include "core/AppState.h"
#include "core/FaultInjection.h"
#include "core/VdbFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

// The ways a write can be made to fail here, all of which hold for root too.
enum class Way {
    MissingFolder,  // the file's folder is gone
    MissingFile,    // the file is gone, its folder is still there
    FolderInPlace,  // a folder stands where the file was
    FullDevice,     // the file is a link to /dev/full
    Injected,       // the file layer fails at a chosen step
};
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(VdbFile::Step)

namespace FaultSetup {

// A reason no system would give, so a message that shows it shows the injected failure's own.
inline QString injectedReason() {
    return QStringLiteral("Input/output error (injected)");
}

using Fixtures::folderEntries;
using Fixtures::verifyTablesMatch;

inline bool fullDeviceHere() {
    struct stat st {};
    return ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode);
}

// Puts the failure in place of the file at `path` (a file in a folder of its own).
inline void breakFile(Way way, const QString& path) {
    const QFileInfo info(path);
    switch (way) {
        case Way::MissingFolder:
            QVERIFY(QDir(info.absolutePath()).removeRecursively());
            break;
        case Way::MissingFile:
            QVERIFY(QFile::remove(path));
            break;
        case Way::FolderInPlace:
            QVERIFY(!info.exists() || QFile::remove(path));
            QVERIFY(QDir(info.absolutePath()).mkdir(info.fileName()));
            break;
        case Way::FullDevice:
            QVERIFY(!info.exists() || QFile::remove(path));
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
            break;
        case Way::Injected:
            break;
    }
}

// The failure is still what it was: nothing was created, removed or written in its place, and
// /dev/full is still the device (a rewrite through a link must never replace it).
inline void verifyBrokenFileUntouched(Way way, const QString& path) {
    const QFileInfo info(path);
    switch (way) {
        case Way::MissingFolder:
            QVERIFY(!QFileInfo::exists(info.absolutePath()));
            break;
        case Way::MissingFile:
            QCOMPARE(folderEntries(info.absolutePath()), QStringList{});
            break;
        case Way::FolderInPlace:
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(folderEntries(path), QStringList{});
            QCOMPARE(folderEntries(info.absolutePath()), QStringList{info.fileName()});
            break;
        case Way::FullDevice:
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/full"));
            QVERIFY(fullDeviceHere());
            QCOMPARE(
                QDir(QStringLiteral("/dev")).entryList({QStringLiteral("full.*")}, QDir::AllEntries | QDir::System),
                QStringList{});
            QCOMPARE(folderEntries(info.absolutePath()), QStringList{info.fileName()});
            break;
        case Way::Injected:
            break;
    }
}

// The fault a row asks for, alive for as long as the returned object.
inline std::unique_ptr<VdbFile::FaultInjection> inject(Way way, VdbFile::Step step, int passes = 0,
                                                       qint64 shortWrite = 0, int failures = -1) {
    if (way != Way::Injected)
        return nullptr;
    auto fault = std::make_unique<VdbFile::FaultInjection>(step, injectedReason());
    fault->afterPasses(passes).shortWrite(shortWrite).failures(failures);
    return fault;
}

}  // namespace FaultSetup
