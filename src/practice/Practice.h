// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PracticeSet.h"
#include "form/FormContext.h"
#include "form/PanelWait.h"

#include <QObject>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct VocabRecord;

// The set-size panel's controls, fraGetPuzSize, on the screen from the start.
struct SetSizePanel {
    QPlainTextEdit* txtInstructions;
    QRadioButton* optFive;
    QRadioButton* OptTwenty;
    QAbstractButton* cmdPuzSizeOK;

    static SetSizePanel resolve(const ControlTable::Handles& from);
};

// The controls of the input panel, fraMyInput, and the message panel, fraMyMsgBox.
struct PracticePanels {
    QLabel* lblMyInputL1;
    QLabel* lblPartOfSpeech;
    QLineEdit* txtMyInputBoxGuess;
    QLabel* imaMyInput1;
    QAbstractButton* cmdInputOkay;
    QLabel* lblmymsgbox;
    QLabel* imaSun;
    QLabel* imaCloud;
    QPushButton* cmdMyMsgBoxOkay;

    static PracticePanels resolve(const ControlTable::Handles& from);
};

// Practice: the set-size panel, the session score, the in-window panels and playing a set.
class Practice final : public QObject {
public:
    explicit Practice(FormContext& form);

    void focusSetSizeOk();
    // "Size of Set".
    void sizeOfSetClicked();
    // The set-size panel's OK.
    void setSizeOk();
    // Session counters and score back to zero (start-up).
    void resetSessionScore();
    // "&Reset Session Score": asks first, unless the score shows zero.
    void resetScoreClicked();
    // "Main Menu" took the practice screen away: the entry goes, and a set waiting for an answer ends as
    // abandoned, asking and scoring nothing more.
    void leavePracticeScreen();
    // "&Play a Set": runs one whole set, or refuses, and returns when the set is over.
    void runASet();

    PanelWait& panelWait();
    bool setRunning() const { return running_; }

private:
    enum class Verdict { Right, Wrong };

    void enterPracticeMode();
    // Hides the entry's boxes and labels and the wrong answer with its sign.
    void hideEntry();
    // Both return false when the set was left through "Main Menu" meanwhile.
    bool askForAnswer(const VocabRecord& entry, QString& answer);
    bool showVerdict(Verdict verdict);
    void showEntry(const VocabRecord& entry, bool withWrongAnswer, const QString& answer);
    void showScore();
    void inputOkay();
    void msgBoxOkay();
    void endSet();

    FormContext& form_;
    SetSizePanel setSize_{};
    HeldBackControls<PracticePanels> panels_;
    PracticeSet set_;
    bool running_ = false;
};
