#include "browser/Browser.h"

#include "shell/MainWindow.h"

Browser::Browser(MainWindow& form) : QObject(&form), form_(form) {}

void Browser::manageFile() {}

void Browser::showRecord() {}
