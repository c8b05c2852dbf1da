// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FolderListing.h"

#include "core/FilePath.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace FolderListing {

namespace {

enum class Kind { File, Folder };

QStringList entries(const QString& folder, Kind kind) {
    QStringList out;
    DIR* dir = ::opendir(FilePath::encode(folder).constData());
    if (!dir)
        return out;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const unsigned char wanted = kind == Kind::File ? DT_REG : DT_DIR;
        bool take = entry->d_type == wanted;
        // The entry's type where the folder does not tell it, and what a link leads to.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            take = ::fstatat(fd, entry->d_name, &st, 0) == 0 &&
                   (kind == Kind::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode));
        }
        if (!take)
            continue;
        const auto length = static_cast<qsizetype>(std::strlen(entry->d_name));
        QString name = FilePath::decode(entry->d_name, length);
        // A folder is opened by the path Qt makes of its name, which must be its own.
        if (kind == Kind::Folder && name.toUtf8() != QByteArray(entry->d_name, length))
            continue;
        out.append(std::move(name));
    }
    ::closedir(dir);
    return out;
}

}  // namespace

QStringList files(const QString& folder) {
    return entries(folder, Kind::File);
}

QStringList folders(const QString& folder) {
    return entries(folder, Kind::Folder);
}

}  // namespace FolderListing
