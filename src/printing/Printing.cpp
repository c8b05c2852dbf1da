#include "printing/Printing.h"

#include "shell/MainWindow.h"

Printing::Printing(MainWindow& form) : QObject(&form), form_(form) {}
