// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlatformModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef PALABRIX_MODULE_DIR
#error "PALABRIX_MODULE_DIR: the absolute folder the install puts the modules in"
#endif
#ifndef PALABRIX_MODULE_DIR_FROM_BIN
#define PALABRIX_MODULE_DIR_FROM_BIN "../lib/palabrix"
#endif

PlatformModule::PlatformModule(const char* name, QStringList folders)
    : name_(QString::fromLatin1(name)), folders_(std::move(folders)) {}

QStringList PlatformModule::programFolders(const QString& binFolder) {
    const QDir bin(binFolder);
    QStringList folders{bin.path(), QStringLiteral(PALABRIX_MODULE_DIR)};
    // The prefix may still be chosen at install time (cmake --install --prefix), so the same folder
    // relative to the executable comes last.
    const QString relative = QDir::cleanPath(bin.filePath(QStringLiteral(PALABRIX_MODULE_DIR_FROM_BIN)));
    if (!folders.contains(relative))
        folders << relative;
    return folders;
}

QStringList PlatformModule::candidates() const {
    const QStringList folders = folders_.isEmpty() ? programFolders(QCoreApplication::applicationDirPath()) : folders_;
    QStringList paths;
    for (const QString& folder : folders) paths << QDir(folder).filePath(name_ + QStringLiteral(".so"));
    return paths;
}

QFunctionPointer PlatformModule::resolve(const char* symbol) {
    if (!tried_) {
        tried_ = true;
        const QStringList paths = candidates();
        for (const QString& path : paths) {
            if (!QFileInfo(path).isFile())
                continue;
            found_ = true;
            library_.setFileName(path);
            if (library_.load())
                break;
            error_ = library_.errorString();
        }
        if (!library_.isLoaded() && error_.isEmpty())
            error_ = QStringLiteral("%1 is not installed (looked for %2)").arg(name_, paths.join(QStringLiteral(", ")));
    }
    if (!library_.isLoaded())
        return nullptr;
    QFunctionPointer entry = library_.resolve(symbol);
    if (!entry)
        error_ = library_.errorString();
    return entry;
}
