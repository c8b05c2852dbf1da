#pragma once

#include <QObject>

class MainWindow;

// Copying the shown entry to another file, and combining two files into one.
class FileUtilities final : public QObject {
public:
    explicit FileUtilities(MainWindow& form);

private:
    MainWindow& form_;
};
