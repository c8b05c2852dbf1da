#pragma once

#include <QObject>

class MainWindow;

// "Print File": the print options panel and the listing.
class Printing final : public QObject {
public:
    explicit Printing(MainWindow& form);

private:
    MainWindow& form_;
};
