#pragma once

#include <QObject>

class MainWindow;

// "E&xit": offers to save the missed words to the relearn file, then ends the program.
class ExitHandler final : public QObject {
public:
    explicit ExitHandler(MainWindow& form);

    void exitClicked();

private:
    MainWindow& form_;
};
