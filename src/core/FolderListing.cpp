// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FolderListing.h"

#include "core/FilePath.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FolderListing {

QStringList files(const QString& folder) {
    QStringList out;
    DIR* dir = ::opendir(FilePath::encode(folder).constData());
    if (!dir)
        return out;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool file = entry->d_type == DT_REG;
        // The entry's type where the folder does not tell it, and what a link leads to.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            file = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (file)
            out.append(FilePath::decode(entry->d_name, static_cast<qsizetype>(std::strlen(entry->d_name))));
    }
    ::closedir(dir);
    return out;
}

}  // namespace FolderListing
