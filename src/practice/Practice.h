#pragma once

#include <QObject>

class MainWindow;
class PanelWait;

// Practice: the set-size panel, the session score, the in-window panels and playing a set.
class Practice final : public QObject {
public:
    explicit Practice(MainWindow& form);

    void focusSetSizeOk();
    // "Size of Set".
    void sizeOfSetClicked();
    // The set-size panel's OK.
    void setSizeOk();
    // Session counters and score back to zero (start-up).
    void resetSessionScore();
    // "Main Menu" during a wait: the set ends as abandoned.
    void abandonWait();

    PanelWait& panelWait() { return *wait_; }

private:
    MainWindow& form_;
    PanelWait* wait_ = nullptr;
};
