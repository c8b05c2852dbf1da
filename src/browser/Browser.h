#pragma once

#include <QObject>

class MainWindow;

// "Manage File": browse mode, find, and adding, editing and deleting entries.
class Browser final : public QObject {
public:
    explicit Browser(MainWindow& form);

    // Manage File (cmdScroll): enters browse mode.
    void manageFile();
    // Shows record CurrentRecord of RecordTable in the six entry boxes.
    void showRecord();

private:
    MainWindow& form_;
};
