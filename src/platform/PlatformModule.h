// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// One of the program's own shared modules (sound, printing), loaded on first use so that start-up maps
// neither Qt Multimedia nor Qt PrintSupport and what they pull in. A module is looked for beside the
// executable (the build folder), then in the module folder of the install, by its absolute path fixed
// at build time, then in that folder relative to the executable.
class PlatformModule {
public:
    // `name` is the file name without its suffix, e.g. "palabrix_sound"; `folders`, when given, are the
    // places it is looked for, else programFolders() of the running executable's folder.
    explicit PlatformModule(const char* name, QStringList folders = {});

    // Where the modules of a program in `binFolder` are looked for, in order: that folder, the install's
    // module folder, and the module folder relative to `binFolder` where that is another one.
    static QStringList programFolders(const QString& binFolder);

    // The module's entry point `symbol`, loading the module the first time; nullptr when the module is
    // missing or unloadable, error() then says why.
    QFunctionPointer resolve(const char* symbol);
    const QString& error() const { return error_; }
    // After resolve(): whether a file of the module was there to load, loaded or not.
    bool found() const { return found_; }

    // Where the module is looked for, in order.
    QStringList candidates() const;

private:
    QString name_;
    QStringList folders_;
    QLibrary library_;
    QString error_;
    bool tried_ = false;
    bool found_ = false;
};
