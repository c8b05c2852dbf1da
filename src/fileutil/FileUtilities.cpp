#include "fileutil/FileUtilities.h"

#include "shell/MainWindow.h"

FileUtilities::FileUtilities(MainWindow& form) : QObject(&form), form_(form) {}
